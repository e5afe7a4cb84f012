// The family suite over the State Treasury report Rb-ZN ("ZN", the
// position-list family "ZN2") of the plan row of part 85: amounts typed into
// both parts of the form and saved by its frame, every template printed from
// the form, the form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "../SesjaPozycji.h"

#include "reports/debt/state-treasury/RejestracjaZN2.h"
#include "platform/db/MemTable.h"

namespace {

class RodzinaZN : public SesjaPozycji {
protected:
    static QString typ() { return QStringLiteral("ZN"); }
    void zadeklaruj() { ZadeklarujTypyZN2(); }
    void zarejestruj() { ZarejestrujRbZN(); }
    // The report of the unit's plan row, as the opener chooses it.
    bool otworzTyp() { return otworz(QStringLiteral("ZN"), planZN()); }

    // An amount of each part typed into the form and saved by its frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<TFrmInpZN2JB> f = forma();
        TdtmSprawJB_ZN2 &m = *ModulSprawozdan<TdtmSprawJB_ZN2>::Instancja();
        SesjaTestowa::wpisz(*m.MemZN2, kE21, "KK", 1234.5);
        SesjaTestowa::wpisz(*m.MemZN2N, kN31, "ZZ", 3.5);
        f->Sterownik().ZapiszDaneSprawozdania(false);
        return {{"ID_S_SPRPO", kE21}, {"KK", 1234.5}};
    }

    // The template printed from the form (the addressee chosen), as the preview shows it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<TFrmInpZN2JB> f = forma();
        QList<druk::PrzygotowanyWydruk> podglady;
        okno = podglad_testowy::Przechwytuj(podglady);
        f->Drukuj(plik, false);
        okno = nullptr;
        teksty = {QStringLiteral("SPRAWOZDANIE Rb-ZN"), QStringLiteral("Część budżetowa: 85"), QStringLiteral("1 234,50"),
                  QStringLiteral("3,50")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TFrmInpZN2JB> f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }

private:
    // The form on the module of the open session; it closes without saving.
    std::unique_ptr<TFrmInpZN2JB> forma()
    {
        std::unique_ptr<TFrmInpZN2JB> f = pokazZN();
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbZN, SuitaRodziny, RodzinaZN);
