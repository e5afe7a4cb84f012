// The family suite over the receivables report Rb-N of the forms from 2008
// ("N", the position-list family "N21"): amounts typed into the form's
// parts and saved by its frame, every template printed from the form, the
// form's xlsx workbook.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "../SesjaPozycji.h"

#include "reports/debt/receivables/RejestracjaN21.h"
#include "platform/db/MemTable.h"

namespace {

class RodzinaN : public SesjaPozycji {
protected:
    static QString typ() { return QStringLiteral("N"); }
    void zadeklaruj() { ZadeklarujTypyN21(); }
    void zarejestruj() { ZarejestrujRbN(); }
    bool otworzTyp()
    {
        bool otwarta = false;
        zModulemN([&] { otwarta = otworz(QStringLiteral("N")); });
        return otwarta;
    }

    // An amount of each part typed into the form and saved by its frame.
    QVariantMap wpisz()
    {
        std::unique_ptr<TFrmInpN21JB> f = pokazN();
        TdtmSprawJB_N21 &m = *ModulSprawozdan<TdtmSprawJB_N21>::Instancja();
        SesjaTestowa::wpisz(*m.MemN21, kN11, "KR", 1234.5);
        SesjaTestowa::wpisz(*m.MemN21B, kN6, "Z", 77.0);
        f->Sterownik().ZapiszDaneSprawozdania(false);
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return {{"ID_S_SPRPO", kN11}, {"KR", 1234.5}};
    }

    // The template printed from the form (the addressee chosen), as the preview shows it.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        std::unique_ptr<TFrmInpN21JB> f = pokazN();
        QList<druk::PrzygotowanyWydruk> podglady;
        okno = podglad_testowy::Przechwytuj(podglady);
        f->Drukuj(plik, false);
        okno = nullptr;
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        teksty = {QStringLiteral("SPRAWOZDANIE Rb-N"), QStringLiteral("1 234,50"), QStringLiteral("77,00")};
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    // The form's xlsx export.
    void skoroszyt(const QString &plik)
    {
        std::unique_ptr<TFrmInpN21JB> f = pokazN();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
        f->Sterownik().ZapisujPrzyZamknieciu = false;
    }
};

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(RbN, SuitaRodziny, RodzinaN);
