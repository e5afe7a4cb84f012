// The family suite over the structural expenditure report Rb-WS ("WS"), in
// the fixture's fourth quarter of 2019: amounts typed into the tree's rows
// and saved by the form's frame, every template printed from the form as its
// preview shows it, the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaWS.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/structural-expenditure/RejestracjaWS.h"

#include <QApplication>

namespace {

class RodzinaRbWS : public SesjaWS {
protected:
    static QString typ() { return QStringLiteral("WS"); }
    void zadeklaruj() { ZadeklarujTypyWS(); }
    void zarejestruj() { ZarejestrujRbWS(); }

    // Amounts typed into two categories' rows (their parents summed) and saved by the frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<TfrmInpWS> f = forma();
        SesjaWS::wpisz(*ModulSprawozdan<TdtmSprawJB_WS>::Instancja()->MemWS, kKat01, 1234.5);
        SesjaWS::wpisz(*ModulSprawozdan<TdtmSprawJB_WS>::Instancja()->MemWS, kKat10, 0.25);
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{"ID_S_SPRPO", kOgolem}, {"CURR", 1234.75}};
    }

    // The template printed from the form as its preview shows it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<TfrmInpWS> f = forma();
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, plik);
        teksty = {QStringLiteral("o wydatkach strukturalnych"), QStringLiteral("1 234,50"), QStringLiteral("1 234,75")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TfrmInpWS> f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }

private:
    // The form on the open session; it closes without saving.
    std::unique_ptr<TfrmInpWS> forma()
    {
        auto f = std::make_unique<TfrmInpWS>(*SesjaSprawozdania::Biezaca());
        f->show();
        QApplication::processEvents();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbWS, SuitaRodziny, RodzinaRbWS);
