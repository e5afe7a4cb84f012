#pragma once
// Fixture of the profit and loss account and fund statement tests: the
// report-session fixture (the pre-built database with the shipped position
// dictionary, unit 100 of JST 1, the fourth quarter of 2019) with both
// families in the session and their modules on the fixture's context.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/statements/profit-loss-fund/dmSprawJB_FJ.h"
#include "reports/statements/profit-loss-fund/dmSprawJB_ZS.h"

class SesjaZSFJ : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // A session on the unit's report; `nowe`: it has none yet and is begun.
    TdtmSprawJB_ZS *otworzZS(bool nowe = true);
    TdtmSprawJB_FJ *otworzFJ(bool nowe = true);

    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
    // The position of the n-th row (from 1) of a table in its order.
    static int pozycjaWiersza(db::DataSet &t, int n);
    // A stored amount of a version's row.
    double zapisane(const char *tabela, int idSpraw, int poz, const char *pole = "CURR");
    int idSpraw(TdtmSprawJB &m) const;
};
