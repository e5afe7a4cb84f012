#pragma once
// The cells the rule set reported: the error list of the open report (rows
// of JBBLEDY with DZIAL, ROZDZIAL, PAR, POLE and OPIS) tells which field of
// which classification row is wrong; such cells are drawn aqua (green when
// highlighted) and their description is shown when an edit of the field gets
// the focus.
#include <QColor>
#include <QString>
#include <optional>

namespace db {
class DataSet;
} // namespace db

class BledneKomorki {
public:
    explicit BledneKomorki(db::DataSet *bledy) : m_bledy(bledy) {}

    bool Bledna(const QString &dzial, const QString &rozdzial, const QString &par, const QString &pole) const;
    // The field of the rows' current row.
    bool Bledna(const db::DataSet &wiersze, const QString &pole) const;
    // The background of a reported cell; nullopt leaves the cell as it is.
    std::optional<QColor> Kolor(const db::DataSet &wiersze, const QString &pole, bool podswietlona) const;
    static std::optional<QColor> Kolor(bool bledna, bool podswietlona);
    // The text of the error reported for the field in the rows' current row; empty when none.
    QString OpisBleduPola(const db::DataSet &wiersze, const QString &pole) const;

private:
    QVariant szukaj(const QString &dzial, const QString &rozdzial, const QString &par, const QString &pole,
                    const QString &wynik) const;
    db::DataSet *m_bledy;
};
