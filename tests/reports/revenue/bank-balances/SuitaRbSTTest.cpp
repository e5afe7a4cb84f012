// The family suite over the bank balances report Rb-ST (the one-row family
// "RbST"), under the pl_PL locale: an amount typed into the form's field and
// saved by its frame, every template printed from the form (the templates
// in thousands from its rounded view), the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "../SesjaRodzin.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/bank-balances/InpRbSTJB.h"
#include "reports/revenue/bank-balances/RejestracjaRbST.h"
#include "reports/revenue/bank-balances/dmSprawJB_RbST.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

class RodzinaST : public SesjaRodzin {
protected:
    static QString typ() { return QStringLiteral("ST"); }
    void zadeklaruj() { ZadeklarujTypyRbST(); }
    void zarejestruj() { ZarejestrujRodzineRbST(&kontekst); }

    // The budget account's balance typed into its field (a decimal comma) and saved by the frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<TFrmInpRbSTJB> f = forma();
        auto *e = f->findChild<QLineEdit *>(QStringLiteral("Ed_JST"));
        EXPECT_NE(e, nullptr);
        if (!e)
            return {};
        wpiszDoPola(*e, QStringLiteral("1234567,89"));
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{"RJST", 1234567.89}};
    }

    // The template printed from the form as its preview shows it; the
    // templates in thousands ("_1") from the form's view in thousands.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<TFrmInpRbSTJB> f = forma();
        const bool tysiace = plik.startsWith(QLatin1String("jb_frSprST_1"));
        if (tysiace)
            f->RoundCombo->setCurrentIndex(2);
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, plik);
        teksty = {QStringLiteral("Rb-ST"), tysiace ? QStringLiteral("1 235") : QStringLiteral("1 234 567,89")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TFrmInpRbSTJB> f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }

private:
    // The form on the open session; it closes without saving.
    std::unique_ptr<TFrmInpRbSTJB> forma()
    {
        auto f = std::make_unique<TFrmInpRbSTJB>(*SesjaSprawozdania::Biezaca());
        f->show();
        QApplication::processEvents();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbST, SuitaRodziny, RodzinaST);
