// The family suite over the liabilities report Rb-Z of the forms from 2008
// (the cell-form family "ZN"), under the pl_PL locale: an amount typed into
// the form's cell and saved by its frame, every template printed from the
// form, the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "BazaZobowiazan.h"

#include "reports/debt/liabilities/InpZ21JB.h"
#include "reports/debt/liabilities/Rejestracja.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"

#include <QApplication>

namespace {

class RodzinaZ : public BazaZobowiazan {
protected:
    static QString typ() { return QStringLiteral("Z"); }
    void zadeklaruj() { ZadeklarujTypyZN(); }
    void zarejestruj() { ZarejestrujZobowiazania(); }

    // An amount typed into a cell of section E and saved by the frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<TFrmInpZ21JB> f = forma();
        if (!f)
            return {};
        BazaZobowiazan::wpisz(*f, "E3KD", QStringLiteral("1234,5"));
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{"E3KD", 1234.5}};
    }

    // The template printed from the form as its preview shows it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<TFrmInpZ21JB> f = forma();
        if (!f)
            return {};
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, plik);
        teksty = {QStringLiteral("SPRAWOZDANIE Rb-Z"), QStringLiteral("1 234,50")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TFrmInpZ21JB> f = forma();
        if (!f)
            return;
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }

private:
    // The form on the module of the open session; it closes without saving.
    std::unique_ptr<TFrmInpZ21JB> forma()
    {
        EXPECT_NE(sesyjny(), nullptr);
        if (!sesyjny())
            return nullptr;
        auto f = std::make_unique<TFrmInpZ21JB>(*SesjaSprawozdania::Biezaca(), *sesyjny());
        f->JednostkaGrupowa = f->Logika().JednostkaGrupowa();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        f->show();
        QApplication::processEvents();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbZ, SuitaRodziny, RodzinaZ);
