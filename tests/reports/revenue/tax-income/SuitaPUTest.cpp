// The family suite over the tax-income report Rb-PDP ("P") and the
// lost-income request ("U") of the one-row family "PU", under the pl_PL
// locale: an amount typed into the form's field and saved by its frame,
// every template of the type printed from the form (the forms export no
// workbook).
#include "../../framework/rodzina/SuitaRodziny.h"
#include "../SesjaRodzin.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/revenue/tax-income/InpP2JB.h"
#include "reports/revenue/tax-income/InpU2JB.h"
#include "reports/revenue/tax-income/RejestracjaPU.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"

#include <QApplication>
#include <QLineEdit>

namespace {

template <class Forma>
class RodzinaRbPU : public SesjaRodzin {
protected:
    static constexpr bool dochody = std::is_same_v<Forma, TFrmInpP2JB>;
    static QString typ() { return dochody ? QStringLiteral("P") : QStringLiteral("U"); }
    void zadeklaruj() { ZadeklarujTypyPU(); }
    void zarejestruj() { ZarejestrujRodzinePU(&kontekst); }
    static constexpr const char *bezSkoroszytu = "the one-row forms of Rb-PDP and of the request have no workbook export";
    // The request is made in the fixture's period (the pre-built period table
    // lists it for the communes' half-year and year end only).
    bool otworzTyp()
    {
        if (!dochody && liczba(QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR WHERE TYPSPR='U' AND OKRES=?"), {kontekst.OKRES}) == 0)
            wykonaj(QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                   "VALUES ('U', ?, 0, 'GMPWZ', '1', '1', '1')"),
                    {kontekst.OKRES});
        return otworz(typ());
    }

    // An amount typed into its field (a decimal comma) and saved by the frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<Forma> f = forma();
        QLineEdit *e = nullptr;
        for (QLineEdit *p : f->PolaKwot())
            if (f->PoleKwoty(p) == poleKwoty())
                e = p;
        EXPECT_NE(e, nullptr) << poleKwoty().toStdString();
        if (!e)
            return {};
        wpiszDoPola(*e, QStringLiteral("1234567,89"));
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{poleKwoty(), 1234567.89}};
    }

    // The template printed from the form as its preview shows it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<Forma> f = forma();
        const QList<druk::PrzygotowanyWydruk> podglady = podgladyFormularza(okno, *f, plik);
        teksty = {dochody ? QStringLiteral("Rb-PDP") : QStringLiteral("WNIOSEK"), QStringLiteral("1 234 567,89")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

private:
    // The amount typed: the property tax's execution, the agricultural tax's lost income.
    static QString poleKwoty() { return dochody ? QStringLiteral("A5W") : QStringLiteral("G"); }
    // The form on the open session; it closes without saving.
    std::unique_ptr<Forma> forma()
    {
        auto f = std::make_unique<Forma>(*SesjaSprawozdania::Biezaca());
        f->show();
        QApplication::processEvents();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

using RodzinaP = RodzinaRbPU<TFrmInpP2JB>;
using RodzinaU = RodzinaRbPU<TFrmInpU2JB>;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbPDP, SuitaRodziny, RodzinaP);
INSTANTIATE_TYPED_TEST_SUITE_P(RbU, SuitaRodziny, RodzinaU);
