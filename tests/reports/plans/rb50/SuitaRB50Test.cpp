// The family suite over Rb-50 keyed through its form: rows typed into the
// form's tables on two tabs and saved by its controller, every template of
// the type laid out from the saved version as the form's printout fills it,
// the form's workbook, the opener registered with the form's family.
#include "RodzinaCzesciBudzetowej.h"
#include "SesjaRB50.h"

#include "reports/plans/rb50/WydrukRB50.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "platform/db/MemTable.h"

namespace {

class RodzinaRB50Formularz : public RodzinaCzesciBudzetowej<SesjaRB50, TfrmInpRB50JB> {
protected:
    static QString typ() { return QStringLiteral("RB50"); }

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
        return przygotuj(plik, typ(), [&](TRaportJB &r) {
            WydrukRB50::Parametry p;
            p.IDSPRAW = idSpraw;
            p.KODN = QStringLiteral("G");
            p.zaokraglony = zl;
            const bool uwagi = WydrukRB50::UstawZbiory(r.Silnik, baza(), p, nullptr);
            WydrukRB50::UstawStrony(r.Silnik.szablon(), false, uwagi);
        });
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RB50Formularz, SuitaRodziny, RodzinaRB50Formularz);
