#pragma once
// Fixture of the Rb-27ZZ form: the budget part's fixture (SesjaCzesciBudzetowej
// of the Rb-50 tests) with the Rb-27ZZ opener registered, a classification of
// the test's own (sections 010 and 756, revenue paragraphs 031 and 033) and
// the unit's Rb-27ZZ plan row.
#include "../rb50/SesjaCzesciBudzetowej.h"
#include "reports/plans/rbzz/InpRBZZJB.h"

class SesjaRBZZ : public SesjaCzesciBudzetowej {
protected:
    SesjaRBZZ() : SesjaCzesciBudzetowej("RBZZ", 9000) {}
    void zarejestrujTyp() override;
    void klasyfikacja() override;

    TdtmSprawJB_RB *otworzRBZZ(bool nowe = false) { return otworzSesje(nowe); }
    std::unique_ptr<TfrmInpRBZZJB> pokaz(bool edytowalny = true) { return pokazForme<TfrmInpRBZZJB>(edytowalny); }

    // A stored main row (budget part `czesc`) and a stored row of a supplementary part.
    void wiersz(int idSpraw, int idJb, const char *rozdzial, const char *par, const QVariant &par4, double r1, double r4,
                const char *czesc = "85");
    void wierszDU(int idSpraw, int idJb, const char *du, const char *status, const char *rozdzial, double r2);

    // Types a row into a table as a grid posts it.
    static void wpisz(db::MemTable &t, const char *rozdzial, const char *par, const char *par4, double r1, double r4);
    static void wpiszDU(db::MemTable &t, const char *rozdzial, double r2);
    // Stored rows as "STATUS DZIAL ROZDZIAL PAR PAR4 R1 R4" and "DU STATUS DZIAL ROZDZIAL R2".
    QStringList zapisane(int idSpraw);
    QStringList zapisaneDU(int idSpraw);
};
