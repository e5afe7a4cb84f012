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
#include "reports/plans/rb50/TabeleRozdzialow.h"

class TabeleRBZZ : public TabeleRozdzialow {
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

    // Every rozdział's sum row recomputed (made where missing): APAR and
    // AR1 .. AR6 always; PAR and R1 .. R6 too in automatic mode. An empty
    // report is left alone.
    void PrzeliczSumy(bool automatyczne) { TabeleRozdzialow::PrzeliczSumy(false, automatyczne); }
    void PrzeliczRozdzial(const QString &DZIAL, const QString &ROZDZIAL, bool automatyczne)
    {
        PrzeliczRozdzialu({DZIAL, ROZDZIAL}, automatyczne);
    }
    bool DoSumy(const QString &DZIAL, const QString &ROZDZIAL) { return DoSumyRozdzialu({DZIAL, ROZDZIAL}); }

protected:
    // PAR followed by PAR4, read as one integer.
    qint64 kontrolnaWiersza(const Rekord &r) const override;
    bool statusSumy(const QString &status) const override { return WartoscKodu(status) != 0; }
};
