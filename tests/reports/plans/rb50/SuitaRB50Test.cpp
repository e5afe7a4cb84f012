// The family suite over Rb-50 keyed through its form: rows typed into the
// form's tables on two tabs and saved by its controller, every template of
// the type laid out from the saved version as the form's printout fills it,
// the form's workbook, the opener registered with the form's family.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaRB50.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb50/RejestracjaRB50.h"
#include "reports/plans/rb50/WydrukRB50.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "platform/db/MemTable.h"

namespace {

class RodzinaRB50Formularz : public SesjaRB50 {
protected:
    static QString typ() { return QStringLiteral("RB50"); }
    void zadeklaruj() { ZadeklarujTypyRB(); }
    void zarejestruj()
    {
        ZarejestrujRodzineRB(&kontekst);
        ZarejestrujRB50();
    }
    bool otworzTyp()
    {
        if (!otworz(typ(), m_podtyp))
            return false;
        if (TdtmSprawJB *m = SesjaSprawozdania::Biezaca()->Modul())
            m->WlaczNazwyPlanu();
        return true;
    }

    // Rows typed on the gmina's revenue and expenditure tabs, saved by the controller.
    QVariantMap wpisz()
    {
        std::unique_ptr<TfrmInpRB50JB> f = forma();
        SesjaRB50::wpisz(*f, "A", "01010", "201", "0", 10, 5);
        f->UstawFiltrZakladki(ZakladkiRB50::Indeks(QStringLiteral("W"), QStringLiteral("G")));
        SesjaRB50::wpisz(*f, "B", "75011", "401", "0", 1234.5, 1000.25);
        EXPECT_TRUE(f->Sterownik().Zmieniony());
        f->Sterownik().ZapiszDaneSprawozdania(false);
        EXPECT_FALSE(f->Sterownik().Zmieniony());
        return {{"SYMBOL", "W"}, {"KODN", "G"}, {"ROZDZIAL", "75011"}, {"PAR", "401"}, {"KW1", 1234.5}, {"KW2", 1000.25}};
    }

    // The template laid out over the stored rows as the form's printout fills it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int idSpraw, QStringList &teksty)
    {
        const bool zl = plik.contains(QLatin1String("_zl"));
        teksty = {QStringLiteral("SPRAWOZDANIE Rb-50"), QStringLiteral("75011"),
                  zl ? QStringLiteral("1 235") : QStringLiteral("1 234,50"), QStringLiteral("1 000")};
        TRaportJB r;
        EXPECT_TRUE(r.WczytajWydruk(plik));
        WydrukRB50::Parametry p;
        p.IDSPRAW = idSpraw;
        p.KODN = QStringLiteral("G");
        p.zaokraglony = zl;
        const bool uwagi = WydrukRB50::UstawZbiory(r.Silnik, baza(), p, nullptr);
        WydrukRB50::UstawStrony(r.Silnik.szablon(), false, uwagi);
        r.Silnik.ustawObslugeZmiennych([](const QString &nazwa, QVariant &wartosc) {
            return uRTUtilsJB::PodajZmiennaWydruku(nazwa, wartosc, QStringLiteral("RB50"));
        });
        return r.Silnik.przygotuj();
    }

    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TfrmInpRB50JB> f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportujXlsx(), plik);
    }

private:
    // The form on the open session; it closes without saving.
    std::unique_ptr<TfrmInpRB50JB> forma()
    {
        std::unique_ptr<TfrmInpRB50JB> f = pokaz();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RB50Formularz, SuitaRodziny, RodzinaRB50Formularz);
