#pragma once
// The amounts of some columns of a data set's rows, read once into memory as
// fixed-point values of four decimals (the currency arithmetic of the
// reports), computed there (the tree's parents, the row and column totals)
// and written back into the rows that changed. What is computed can be
// looked at before anything is written: a total its cell does not hold is
// found before the first row is touched.
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class DataSet;
} // namespace db

namespace drzewo {

class KwotyWierszy {
public:
    // Amounts are added in ten-thousandths.
    static constexpr double kSkala = 10000.0;

    // The rows of `dane` (in its order) in the columns `pola`; an empty amount is 0.
    KwotyWierszy(const db::DataSet &dane, const QStringList &pola);

    int wierszy() const { return int(m_wiersze.size()); }
    const QStringList &pola() const { return m_pola; }
    // The column of a field among `pola` (-1: none).
    int kolumna(const QString &pole) const;
    qint64 kwota(int wiersz, int kolumna) const { return m_wiersze.at(wiersz).at(kolumna); }
    void ustaw(int wiersz, int kolumna, qint64 kwota) { m_wiersze[wiersz][kolumna] = kwota; }
    qint64 kwota(int wiersz, const QString &pole) const { return kwota(wiersz, kolumna(pole)); }
    void ustaw(int wiersz, const QString &pole, qint64 kwota) { ustaw(wiersz, kolumna(pole), kwota); }
    // The rows whose amounts differ from those read, in order.
    QVector<int> zmienione() const;

    // Why the changed rows cannot be written: the first amount whose cell in
    // `dane` (the data set they were read from) does not hold it, as
    // ZakresSum::Odmowa tells it with the row named by its field
    // `poleNazwy`; the row `pierwszy` (the one just typed) is looked at
    // first. Empty when every one fits.
    QString odmowa(const db::DataSet &dane, const QString &poleNazwy, int pierwszy = -1) const;

    // The changed rows written into `dane` (the data set they were read
    // from, not moved since; its handlers are the caller's to hold back):
    // each reached by its bookmark, since a sorted view may reorder them once
    // a row is posted, edited and posted; a row whose writing fails is given
    // up, so that no row stays in edit. The current row is kept. Answers how
    // many rows changed.
    int zapisz(db::DataSet &dane) const;

private:
    QStringList m_pola;
    QVector<QVector<qint64>> m_wiersze, m_poczatkowe;
};

} // namespace drzewo
