// The family suite over the profit and loss account and the fund statement,
// each keyed through its form: an amount typed into a line of the form's
// grid and saved by the form's controller; every template of the type
// printed through the form's own print (the rounded templates from the view
// in whole złoty) and its amounts read in the PDF text; the form's workbook;
// the opener registered with the family.
#include "../../framework/rodzina/SuitaRodziny.h"
#include "SesjaZSFJ.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/statements/profit-loss-fund/InpFJJB.h"
#include "reports/statements/profit-loss-fund/InpZSJB.h"
#include "reports/statements/profit-loss-fund/RejestracjaZSFJ.h"
#include "platform/db/MemTable.h"

#include <QComboBox>

namespace {

// What differs between the two forms: the type, its typed line, the table
// the line is keyed into.
struct FormaSuityZS {
    using Forma = TFrmInpZSJB;
    static QString typ() { return QStringLiteral("ZS"); }
    static constexpr int pozycja = 414;   // "A.I", typed
    static db::MemTable *tabela() { return ModulSprawozdan<TdtmSprawJB_ZS>::Instancja()->MemZS; }
    static void przygotuj() { ModulSprawozdan<TdtmSprawJB_ZS>::Instancja()->PrzeliczanieWstrzymane = false; }
};

struct FormaSuityFJ {
    using Forma = TFrmInpFJJB;
    static QString typ() { return QStringLiteral("FJ"); }
    static constexpr int pozycja = 412;
    static db::MemTable *tabela() { return ModulSprawozdan<TdtmSprawJB_FJ>::Instancja()->MemFJ; }
    static void przygotuj() {}
};

template <class F>
class SuitaRodzinyZSFJ : public SesjaZSFJ {
public:
    static QString typ() { return F::typ(); }

protected:
    void zadeklaruj()
    {
        ZadeklarujTypyZS();
        ZadeklarujTypyFJ();
    }
    void zarejestruj() { ZarejestrujZSFJ(); }

    std::unique_ptr<typename F::Forma> forma()
    {
        auto f = pokazany(std::make_unique<typename F::Forma>(*SesjaSprawozdania::Biezaca()));
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }

    // One line's amounts typed into the form's grid and saved by its controller.
    QVariantMap wpisz()
    {
        auto f = forma();
        F::przygotuj();
        SesjaTestowa::wpisz(*F::tabela(), F::pozycja, "PREV", 1000.25);
        SesjaTestowa::wpisz(*F::tabela(), F::pozycja, "CURR", 1234.56);
        f->Sterownik().ZapiszDaneSprawozdania(false);
        EXPECT_FALSE(f->Sterownik().Zmieniony()) << komunikaty().join(QLatin1Char('|')).toStdString();
        return {{"ID_S_SPRPO", F::pozycja}, {"PREV", 1000.25}, {"CURR", 1234.56}};
    }

    // The template printed by the form's own print of its variant: "_1" from
    // the view in whole złoty, "a" with the report date, "_epodpis" e-signed.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        auto f = forma();
        const bool zaokraglone = plik.contains(QLatin1String("_1"));
        const bool zData = plik.contains(QLatin1String("a.frf")) || plik.contains(QLatin1String("a_epodpis"));
        const bool epodpis = plik.contains(QLatin1String("_epodpis"));
        if (zaokraglone) {
            f->RoundCombo->setCurrentIndex(1);
            f->RoundComboChange(1);
        }
        EXPECT_EQ(f->WczytajSzablonWydruku(zData, epodpis), plik);
        teksty = zaokraglone ? QStringList{QStringLiteral("1 000"), QStringLiteral("1 235")}
                             : QStringList{QStringLiteral("1 000,25"), QStringLiteral("1 234,56")};
        QList<druk::PrzygotowanyWydruk> podglady;
        okno = podglad_testowy::Przechwytuj(podglady);
        f->Drukuj(zData, epodpis);
        okno = nullptr;
        EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        return podglady.value(0);
    }

    void skoroszyt(const QString &plik)
    {
        auto f = forma();
        f->SzablonXlsx = odczyt_xlsx::szablon();
        dialogs->answerFile(plik);
        EXPECT_EQ(f->EksportXlsx(), plik);
    }
};

using SuitaRodzinyZS = SuitaRodzinyZSFJ<FormaSuityZS>;
using SuitaRodzinyFJ = SuitaRodzinyZSFJ<FormaSuityFJ>;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(ZS, SuitaRodziny, SuitaRodzinyZS);
INSTANTIATE_TYPED_TEST_SUITE_P(FJ, SuitaRodziny, SuitaRodzinyFJ);
