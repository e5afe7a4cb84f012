// The family suite over Rb-27ZZ keyed through its form: a main row and a row
// of part A typed into the form's tables and saved by its controller, every
// template of the type laid out from the saved version as the form's
// printout fills it, the form's workbook, the opener registered.
#include "../rb50/RodzinaCzesciBudzetowej.h"
#include "SesjaRBZZ.h"

#include "reports/plans/rbzz/WydrukRBZZ.h"
#include "platform/db/MemTable.h"

namespace {

class RodzinaRBZZFormularz : public RodzinaCzesciBudzetowej<SesjaRBZZ, TfrmInpRBZZJB> {
protected:
    static QString typ() { return QStringLiteral("RBZZ"); }

    QVariantMap wpisz()
    {
        std::unique_ptr<TfrmInpRBZZJB> f = forma();
        SesjaRBZZ::wpisz(*f->Wiersze(), "75615", "031", "0", 1234.5, 1000.25);
        wpiszDU(*f->DaneUzupelniajace().mtbDUA, "75601", 12.5);
        EXPECT_TRUE(f->Sterownik().Zmieniony());
        f->Sterownik().ZapiszDaneSprawozdania(false);
        EXPECT_FALSE(f->Sterownik().Zmieniony());
        return {{"ROZDZIAL", "75615"}, {"PAR", "031"}, {"R1", 1234.5}, {"R4", 1000.25}};
    }

    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int idSpraw, QStringList &teksty)
    {
        teksty = {QStringLiteral("SPRAWOZDANIE Rb-27ZZ"), QStringLiteral("75615"), QStringLiteral("1 234,50"),
                  QStringLiteral("12,50")};
        return przygotuj(plik, typ(), [&](TRaportJB &r) {
            WydrukRBZZ::Parametry p;
            p.IDSPRAW = idSpraw;
            const bool uwagi = WydrukRBZZ::UstawZbiory(r.Silnik, baza(), p, nullptr);
            WydrukRBZZ::UstawStrony(r.Silnik.szablon(), kontekst.DKON, uwagi);
        });
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RBZZFormularz, SuitaRodziny, RodzinaRBZZFormularz);
