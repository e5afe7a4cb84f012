// The family suite over the supplementary annual reports Rb-UN ("UN") and
// Rb-UZ ("UZ"): amounts typed into a position's row (of the report's rows,
// of a page of Rb-UZ) and saved by the form's frame, every template printed
// from the form as its preview shows it, the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaUNZ.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/supplementary/RejestracjaUNZ.h"
#include "reports/revenue/supplementary/dmUZ.h"

#include <QApplication>

namespace {

template <bool Zobowiazania>
class RodzinaRbUNZ : public SesjaUNZ {
protected:
    static QString typ() { return Zobowiazania ? QStringLiteral("UZ") : QStringLiteral("UN"); }
    void zadeklaruj() { ZadeklarujTypyUNZ(); }
    void zarejestruj() { ZarejestrujRbUNZ(); }

    // Amounts typed into a position's row (its page's total, its parents summed) and saved by the frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<TfrmUNZ> f = forma();
        if (Zobowiazania) {
            SesjaUNZ::wpisz(*f->DaneStrony(TdtmUZ::Str1B), QStringLiteral("B03"), {{"KWOTA2", 1000}, {"KWOTA3", 234.5}});
            f->Sterownik().ZapiszDaneSprawozdania(false);
            return {{"KOD", "B03"}, {"KWOTA1", 1234.5}, {"KWOTA2", 1000.0}, {"KWOTA3", 234.5}};
        }
        SesjaUNZ::wpisz(*ModulSprawozdan<TdtmSprawJB_UNZ>::Instancja()->MemUNZ, QStringLiteral("A05"),
                        {{"KWOTA1", 1234.5}});
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{"KOD", "A05"}, {"KWOTA1", 1234.5}};
    }

    // The template printed from the form as its preview shows it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<TfrmUNZ> f = forma();
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, plik);
        teksty = {Zobowiazania ? QStringLiteral("Rb-UZ") : QStringLiteral("Rb-UN"), QStringLiteral("1 234,50")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TfrmUNZ> f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }

private:
    // The form on the open session; it closes without saving.
    std::unique_ptr<TfrmUNZ> forma()
    {
        auto f = std::make_unique<TfrmUNZ>(*SesjaSprawozdania::Biezaca());
        f->show();
        QApplication::processEvents();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

using RodzinaUN = RodzinaRbUNZ<false>;
using RodzinaUZ = RodzinaRbUNZ<true>;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbUN, SuitaRodziny, RodzinaUN);
INSTANTIATE_TYPED_TEST_SUITE_P(RbUZ, SuitaRodziny, RodzinaUZ);
