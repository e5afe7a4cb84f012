#pragma once
// The Rb-27ZZ form's own main rows, without widgets: the row table InpRBZZ
// (revenue classification rows with eight amounts, one classification once
// in the report) and the sum table InpRBZZSUM (one row per rozdział with the
// stored PAR and amounts and the computed APAR, AR1 .. AR6). Filled from the
// report module's MemRBZZ when a version is loaded (without any row check,
// so no stored row is lost) and written back into it before every save: each
// rozdział's sum row first, then its data rows, in the order DZIAL,
// ROZDZIAL, PAR, PAR4 whatever order the grid shows; a sum row whose
// rozdział has no data rows is dropped.
#include <QObject>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

class TabeleRBZZ : public QObject {
    Q_OBJECT
public:
    // `od2004`: the report year is 2004 or later (PAR4 shown and part of the key).
    explicit TabeleRBZZ(bool od2004, QObject *wlasciciel = nullptr);
    ~TabeleRBZZ() override;

    // The eight amounts in their column order.
    static const QStringList &Kwoty();

    db::MemTable *InpRBZZ = nullptr;
    db::MemTable *InpRBZZSUM = nullptr;
    db::DataSource *DSInpRBZZ = nullptr;
    db::DataSource *DSInpRBZZSUM = nullptr;

    bool Od2004() const { return m_od2004; }

    void Wczytaj(db::DataSet &MemRBZZ);
    void Zapisz(db::MemTable &MemRBZZ);
    // Every rozdział's sum row recomputed (made where missing): APAR and
    // AR1 .. AR6 always; PAR and R1 .. R6 too in automatic mode.
    void PrzeliczSumy(bool automatyczne);
    void PrzeliczRozdzial(const QString &DZIAL, const QString &ROZDZIAL, bool automatyczne);
    bool DoSumy(const QString &DZIAL, const QString &ROZDZIAL);
    void KopiujWyliczone();
    bool Liczy() const { return m_liczy; }

private:
    struct Rozdzial;
    void zapiszSume(const Rozdzial &r, bool automatyczne);
    bool m_od2004;
    bool m_liczy = false;
};
