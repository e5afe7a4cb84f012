#pragma once
// Fixture of the Rb-50 form: the budget part's fixture (SesjaCzesciBudzetowej)
// with the Rb-50 opener registered, a classification of the test's own
// (sections 010 and 750, revenue paragraph 201, expenditure paragraphs 201,
// 231, 401, fourth digits 0 and 2) and the unit's Rb-50 plan row.
#include "SesjaCzesciBudzetowej.h"
#include "reports/plans/rb50/InpRB50JB.h"

class SesjaRB50 : public SesjaCzesciBudzetowej {
protected:
    SesjaRB50() : SesjaCzesciBudzetowej("RB50", 8000) {}
    void zarejestrujTyp() override;
    void klasyfikacja() override;

    // A session on the plan row's Rb-50 (begun when `nowe`); the module.
    TdtmSprawJB_RB *otworzRB50(bool nowe = false) { return otworzSesje(nowe); }
    // The form on the open session, shown.
    std::unique_ptr<TfrmInpRB50JB> pokaz(bool edytowalny = true) { return pokazForme<TfrmInpRB50JB>(edytowalny); }
    void zamknijRB50() { zamknij(QStringLiteral("RB50")); }

    // A stored row.
    void wiersz(int idSpraw, int idJb, const char *symbol, const char *kodn, const char *rozdzial, const char *par,
                const char *par4, double kw1, double kw2, const char *status = "0", const QVariant &uwagi = {});

    // Types a row into the form's row table on the active tab as the grid posts it.
    static void wpisz(TfrmInpRB50JB &f, const char *kod, const char *rozdzial, const char *par, const char *par4, double kw1,
                      double kw2);
    // The stored rows of a report as "STATUS SYMBOL KODN DZIAL ROZDZIAL PAR PAR4 KW1 KW2", in the stored order.
    QStringList zapisane(int idSpraw);
};
