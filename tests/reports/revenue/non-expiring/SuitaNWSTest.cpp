// The family suite over the non-expiring expenditure report ("NWS"): rows
// typed into the form's grid and saved by its controller, every printout of
// the form read from its preview (the CSV layout as the CSV export lays it
// out), the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaNWS.h"

#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/revenue/non-expiring/RejestracjaNWS.h"
#include "reports/revenue/non-expiring/WydrukNWS.h"
#include "platform/db/MemTable.h"

namespace {

class RodzinaRbNWS : public SesjaNWS {
protected:
    static QString typ() { return QStringLiteral("NWS"); }
    void zadeklaruj() { ZadeklarujTypyNWS(); }
    void zarejestruj() { ZarejestrujRodzineNWS(&kontekst); }

    // Two rows typed into the grid and saved by the controller.
    QVariantMap wpisz()
    {
        std::unique_ptr<TfrmInpNWSJB> f = forma();
        SesjaNWS::wpisz(*f->Wiersze(), "60014", "421", "0", 100, 80);
        SesjaNWS::wpisz(*f->Wiersze(), "80101", "401", "0", 1234.5, 1000.25);
        EXPECT_TRUE(f->Sterownik().Zmieniony());
        f->Sterownik().ZapiszDaneSprawozdania(false);
        EXPECT_FALSE(f->Sterownik().Zmieniony());
        return {{"ROZDZIAL", "80101"}, {"PAR", "401"}, {"R1", 1234.5}, {"R4", 1000.25}};
    }

    // The printout of the template's variant as the form's preview shows it
    // (the addressee chosen); the CSV layout laid out as the CSV export does.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        using W = WydrukNWS::Wariant;
        std::unique_ptr<TfrmInpNWSJB> f = forma();
        teksty = {"60014", "80101", "1 234,50", "1 000,25"};
        if (plik == WydrukNWS::SzablonCsv()) {
            TRaportJB &r = f->frReport1;
            EXPECT_TRUE(r.WczytajWydruk(plik));
            ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy()->LiczPodsumowania();
            WydrukNWS::UstawZbiory(r, *ModulSprawozdan<TdtmSprawJB_NWS>::InstancjaLubBiezacy());
            r.Silnik.ustawBezPodzialuStron(true);
            return r.Silnik.przygotuj();
        }
        W wariant = W::Sprawozdanie;
        for (const W w : {W::EPodpis, W::PodsumowanieDzialow, W::SumyDzialow})
            if (WydrukNWS::Szablon(w) == plik)
                wariant = w;
        teksty << QStringLiteral("SPRAWOZDANIE Rb-28NWS");
        QList<druk::PrzygotowanyWydruk> podglady;
        okno = [&podglady](QDialog &d) {
            if (auto *p = qobject_cast<TPodgladForm *>(&d))
                podglady << p->wydruk();
            return int(qobject_cast<TfrmAdresat *>(&d) ? QDialog::Accepted : QDialog::Rejected);
        };
        f->DrukujWariant(wariant);
        okno = nullptr;
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TfrmInpNWSJB> f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }

private:
    // The form on the open session; it closes without saving.
    std::unique_ptr<TfrmInpNWSJB> forma()
    {
        std::unique_ptr<TfrmInpNWSJB> f = pokaz();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbNWS, SuitaRodziny, RodzinaRbNWS);
