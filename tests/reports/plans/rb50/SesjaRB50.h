#pragma once
// Fixture of the Rb-50 form: the report-session fixture (a pre-built
// database, unit 100 of JST 1, the fourth quarter of 2019, a scripted dialog
// service, modal windows answered by `okno`) with the Rb family and the Rb-50
// opener registered as the program registers them on the fixture's context,
// the shipped print templates and the print module, a budget classification
// of the test's own, a budget part (S_CZESCIB, made here when the schema has
// none yet) and the unit's Rb-50 plan row of that part.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "reports/plans/rb50/InpRB50JB.h"

#include <memory>

class SesjaRB50 : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // The unit's Rb-50 plan row (budget part "85").
    int m_podtyp = 0;

    // A session on the plan row's Rb-50 (begun when `nowe`); the module.
    TdtmSprawJB_RB *otworzRB50(bool nowe = false);
    // The form on the open session, shown.
    std::unique_ptr<TfrmInpRB50JB> pokaz(bool edytowalny = true);
    void zamknijRB50() { zamknij(QStringLiteral("RB50")); }

    // A header of an Rb-50 of unit `idJb` for plan row `podtyp`, current,
    // approved on `zatwierdzona`, with ZRODLODAN; its IDSPRAW.
    int raport(int idJb, int podtyp, const QDate &zatwierdzona = {}, const QString &zrodlo = {});
    // A stored row.
    void wiersz(int idSpraw, int idJb, const char *symbol, const char *kodn, const char *rozdzial, const char *par,
                const char *par4, double kw1, double kw2, const char *status = "0", const QVariant &uwagi = {});
    // An Rb-50 plan row of another unit of the period for the same budget part.
    int planJednostki(int idJb, const QString &czesc = QStringLiteral("85"));

    // Types a row into the form's row table on the active tab as the grid posts it.
    static void wpisz(TfrmInpRB50JB &f, const char *kod, const char *rozdzial, const char *par, const char *par4, double kw1,
                      double kw2);
    // The stored rows of a report as "STATUS SYMBOL KODN DZIAL ROZDZIAL PAR PAR4 KW1 KW2", in the stored order.
    QStringList zapisane(int idSpraw);
    QVariant data(const QDate &d) const;

private:
    int m_id = 8000;
};
