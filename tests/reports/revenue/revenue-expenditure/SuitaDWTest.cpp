// The family suite over the revenue and expenditure reports Rb-27S ("D")
// and Rb-28S ("W"): rows typed into the form's grid and saved by its
// controller, every template of the type, the Excel export's workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaDW.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/excel/UslugiExcel.h"

namespace {

template <class Forma>
class RodzinaDW : public SesjaDW {
protected:
    static constexpr bool dochody = std::is_same_v<Forma, TfrmInpD2JB>;
    static QString typ() { return dochody ? QStringLiteral("D") : QStringLiteral("W"); }
    void zadeklaruj() { ZadeklarujTypyDW(); }
    void zarejestruj() { ZarejestrujRodzineDW(); }

    // One row typed into the grid (the classification, then the amounts) and saved by the controller.
    QVariantMap wpisz()
    {
        const QVariantMap wiersz = dochody ? QVariantMap{{"DZIAL", "756"}, {"ROZDZIAL", "75615"}, {"PAR", "031"},
                                                         {"PAR4", "0"}, {"R1", 1000.0}, {"R4", 400.5}}
                                           : QVariantMap{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "421"},
                                                         {"PAR4", "0"}, {"R1", 2000.0}, {"R4", 1500.25}};
        std::unique_ptr<Forma> f = forma();
        db::MemTable &w = *f->Wiersze();
        // A new report's blank row is keyed itself: a row begun on it puts it
        // in editing and adds none (the insertion aborted, as from the navigator).
        const int przed = w.recordCount();
        try {
            w.append();
        } catch (const EAbort &) {
            EXPECT_EQ(przed, 1);
            EXPECT_TRUE(w.isEditing());
        }
        for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it)
            w.fieldByName(it.key()).setValue(it.value());
        w.post();
        EXPECT_TRUE(f->Sterownik().Zmieniony());
        f->Sterownik().ZapiszDaneSprawozdania(false);
        EXPECT_FALSE(f->Sterownik().Zmieniony());
        return wiersz;
    }

    // The template over the saved version, as the form prints it; the
    // partial reports' template over two partial reports of the unit.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int idSpraw, QStringList &teksty)
    {
        TRaportJB r;
        EXPECT_TRUE(r.WczytajWydruk(plik));
        const QString t = typ();
        r.Silnik.ustawObslugeZmiennych([t](const QString &n, QVariant &v) { return uRTUtilsJB::PodajZmiennaWydruku(n, v, t); });
        if (plik.startsWith(QLatin1String("jb_czast"))) {
            czastkowe();
            const KluczSprawozdania klucz{.ID_JST = kontekst.ID_JST, .ID_JB = kontekst.ID_JB, .okres = kontekst.okres(),
                                          .TYPSPR = t};
            EXPECT_TRUE(modulDW()->RaportCzastkowych(t, klucz)) << modulDW()->OstatniBlad().toStdString();
            r.Silnik.ustawZbior(QStringLiteral("qrPrintPar"), TdtmDrukJB::ZbiorZDanych(*modulDW()->qrPrintPar));
            teksty = {"Raport sprawozdań cząstkowych", "Szkoła", "Przedszkole", "10,00", "20,00"};
            return r.Silnik.przygotuj();
        }
        dochody ? dmDrukJB::DtmDrukJB()->UwagiD2(r, idSpraw) : dmDrukJB::DtmDrukJB()->UwagiW2(r, idSpraw);
        teksty = dochody ? QStringList{"75615", "1 000,00", "400,50"} : QStringList{"80101", "2 000,00", "1 500,25"};
        return r.Silnik.przygotuj();
    }

    // The Excel export of the form into its template workbook.
    void skoroszyt(const QString &plik)
    {
        uslugi().daj<UslugiExcel>().PokazSkoroszyt = [](const QString &) { return true; };
        std::unique_ptr<Forma> f = forma();
        dialogs->answerFile(plik);
        f->EksportExcelClick(false);
    }

private:
    // Two partial reports of the unit ("Szkoła", "Przedszkole"), one row each.
    void czastkowe()
    {
        kontekst.Czastkowe = true;
        const QVariant od = data(QDate(2019, 1, 1)), doDnia = data(QDate(2019, 12, 31));
        wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (1, 'Szkoła', ?, ?)"), {od, doDnia});
        wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (CZAST, NAZWA, DPOCZ, DKON) VALUES (2, 'Przedszkole', ?, ?)"), {od, doDnia});
        for (const int czast : {1, 2}) {
            const int id = raport(typ(), kJb, 0, {}, QStringLiteral("T"), czast);
            wiersz(typ(), id, dochody ? "75615" : "80101", dochody ? QStringLiteral("031") : QStringLiteral("421"),
                   {{"R4", 10.0 * czast}});
        }
    }
    // The type's form on the open session; it closes without saving.
    std::unique_ptr<Forma> forma()
    {
        auto f = std::make_unique<Forma>(*SesjaSprawozdania::Biezaca());
        f->Sterownik().PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{true, true};
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        f->show();
        return f;
    }
};

using RodzinaD = RodzinaDW<TfrmInpD2JB>;
using RodzinaW = RodzinaDW<TfrmInpW2JB>;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbD, SuitaRodziny, RodzinaD);
INSTANTIATE_TYPED_TEST_SUITE_P(RbW, SuitaRodziny, RodzinaW);
