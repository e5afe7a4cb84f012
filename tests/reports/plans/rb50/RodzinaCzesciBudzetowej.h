#pragma once
// The family suite's adapter of a budget part's form (Rb-50, Rb-27ZZ) over
// the type's fixture: the Rb declarations and registration, the session
// opened as the opener opens it, the form shown (closing without saving),
// its workbook, a template laid out over the stored rows as the form's
// printout fills it. The type's adapter adds wpisz() and wydrukuj().
#include "../../framework/rodzina/SuitaRodziny.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"

#include <functional>

template <class Sesja, class Forma>
class RodzinaCzesciBudzetowej : public Sesja {
protected:
    void zadeklaruj() { ZadeklarujTypyRB(); }
    void zarejestruj()
    {
        ZarejestrujRodzineRB(&this->kontekst);
        this->zarejestrujTyp();
    }
    bool otworzTyp() { return this->otworzSesje(false) != nullptr; }

    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<Forma> f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        this->dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportujXlsx(), plik);
    }

    // The template file `plik` laid out, its data sets set by `zbiory`.
    druk::PrzygotowanyWydruk przygotuj(const QString &plik, const QString &typ, const std::function<void(TRaportJB &)> &zbiory)
    {
        TRaportJB r;
        EXPECT_TRUE(r.WczytajWydruk(plik));
        zbiory(r);
        r.Silnik.ustawObslugeZmiennych([typ](const QString &nazwa, QVariant &wartosc) {
            return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, typ);
        });
        return r.Silnik.przygotuj();
    }

    // The form on the open session; it closes without saving.
    std::unique_ptr<Forma> forma()
    {
        std::unique_ptr<Forma> f = this->pokaz();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};
