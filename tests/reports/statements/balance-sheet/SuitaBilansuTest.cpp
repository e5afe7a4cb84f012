// The family suite over the unit balance sheet and a unit group's combined
// one, each keyed through the balance-sheet form: the year's positions taken
// from the dictionary as the opener takes them, an amount typed into a
// position without sub-positions on each side and saved by the form's
// controller; every template of the type printed through the form's own
// print (the rounded templates rounding to whole złoty) and its amounts read
// in the PDF text; the form's workbook; the opener registered with the family.
#include "../../framework/rodzina/SuitaRodziny.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/statements/balance-sheet/InpBilJJB.h"
#include "reports/statements/balance-positions/dmBilPozJB.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"

#include <QComboBox>
#include <QSet>

namespace {

constexpr char kSuitaBILJ[] = "BILJ";
constexpr char kSuitaBILL[] = "BILL";

template <const char *Typ>
class RodzinaBilansu : public SesjaTestowa {
public:
    static QString typ() { return QString::fromLatin1(Typ); }

protected:
    void SetUp() override
    {
        SesjaTestowa::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The combined sheet is a unit group's, the fixture's unit its member.
        if (typ() == QLatin1String("BILL"))
            grupa(kGrupaSuity, {kJb});
        ZarejestrujRodzineBil(&kontekst);
        // The year's positions from the dictionary's common ones, as the opener takes them.
        if (InpBilJJB::BrakPozycjiBilansu(baza(), kontekst)) {
            bilanse::TdtmBilPozJB pozycje(&kontekst);
            pozycje.Rok = kontekst.ROK;
            pozycje.Okres = QStringLiteral("4");
            pozycje.TypSpr = QStringLiteral("BILJ");
            pozycje.IdJst = kontekst.ID_JST;
            pozycje.IdJb = 0;
            pozycje.AktualizujBilPoz();
            pozycje.Zapisz();
        }
        ASSERT_FALSE(InpBilJJB::BrakPozycjiBilansu(baza(), kontekst));
    }
    void TearDown() override
    {
        while (ModulSprawozdan<TdtmSprawJB_Bil>::Instancja())
            ModulSprawozdan<TdtmSprawJB_Bil>::Release();
        ModulSprawozdan<TdtmSprawJB_Bil>::UstawKontekst(nullptr);
        SesjaTestowa::TearDown();
    }

    static constexpr int kGrupaSuity = 90001;

    void zadeklaruj() { ZadeklarujTypyBil(); }
    void zarejestruj() { ZarejestrujRodzineBil(&kontekst); }

    std::unique_ptr<TFrmInpBilJJB> forma()
    {
        auto f = pokazany(std::make_unique<TFrmInpBilJJB>(*SesjaSprawozdania::Biezaca()));
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        return f;
    }

    // The first position of a side that no other position sums.
    static int lisc(db::MemTable &t)
    {
        QSet<int> rodzice;
        const int id = t.fieldByName(QStringLiteral("ID_BILPOZ")).index(), parent = t.fieldByName(QStringLiteral("PARENT")).index();
        for (int r = 0; r < t.recordCount(); ++r)
            rodzice.insert(t.rowValue(r, parent).toInt());
        for (int r = 0; r < t.recordCount(); ++r)
            if (!rodzice.contains(t.rowValue(r, id).toInt()))
                return t.rowValue(r, id).toInt();
        return 0;
    }
    static void wpiszKwoty(db::MemTable &t, int idBilPoz, double spocz, double skon)
    {
        const int id = t.fieldByName(QStringLiteral("ID_BILPOZ")).index();
        for (int r = 0; r < t.recordCount(); ++r)
            if (t.rowValue(r, id).toInt() == idBilPoz) {
                t.setRecNo(r + 1);
                t.edit();
                t.fieldByName(QStringLiteral("SPOCZ")).setAsFloat(spocz);
                t.fieldByName(QStringLiteral("SKON")).setAsFloat(skon);
                t.post();
                return;
            }
        ADD_FAILURE() << "no row of the position " << idBilPoz;
    }

    // In groszy: an asset's and a liability's amounts typed, saved by the controller.
    QVariantMap wpisz()
    {
        auto f = forma();
        if (f->cbxFlag->currentIndex() != 0) {
            f->cbxFlag->setCurrentIndex(0);
            f->cbxFlagChange(0);
        }
        const int aktywo = lisc(*f->mtbAktywa), pasywo = lisc(*f->mtbPasywa);
        EXPECT_GT(aktywo, 0);
        EXPECT_GT(pasywo, 0);
        wpiszKwoty(*f->mtbAktywa, aktywo, 1000.25, 1234.56);
        wpiszKwoty(*f->mtbPasywa, pasywo, 1000.25, 1234.56);
        EXPECT_TRUE(f->Sterownik().Zmieniony());
        f->Sterownik().ZapiszDaneSprawozdania(false);
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT SKON FROM JBBILJ WHERE IDSPRAW=? AND ID_BILPOZ=?"),
                                 {pole("IDSPRAW"), pasywo})
                             .toDouble(),
                         1234.56)
            << komunikaty().join(QLatin1Char('|')).toStdString();
        return {{"ID_BILPOZ", aktywo}, {"SPOCZ", 1000.25}, {"SKON", 1234.56}};
    }

    // The template printed by the form's own print of its variant: "_ZL"
    // rounded to whole złoty, "a" with the report date, "_epodpis" e-signed.
    druk::PrzygotowanyWydruk wydrukuj(const QString &plik, int, QStringList &teksty)
    {
        auto f = forma();
        const bool zaokraglone = plik.contains(QLatin1String("_ZL"));
        const bool epodpis = plik.contains(QLatin1String("_epodpis"));
        const bool zData = plik.contains(QLatin1String(epodpis ? "a_epodpis" : "a.frf"));
        const int tryb = zaokraglone ? 1 : 0;
        EXPECT_EQ(TFrmInpBilJJB::SzablonWydruku(tryb, zData, epodpis), plik);
        teksty = zaokraglone ? QStringList{QStringLiteral("1 000"), QStringLiteral("1 235")}
                             : QStringList{QStringLiteral("1 000,25"), QStringLiteral("1 234,56")};
        QList<druk::PrzygotowanyWydruk> podglady;
        okno = podglad_testowy::Przechwytuj(podglady);
        f->Drukuj(tryb, zData, epodpis);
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

using RodzinaBILJ = RodzinaBilansu<kSuitaBILJ>;
using RodzinaBILL = RodzinaBilansu<kSuitaBILL>;

} // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(BILJ, SuitaRodziny, RodzinaBILJ);
INSTANTIATE_TYPED_TEST_SUITE_P(BILL, SuitaRodziny, RodzinaBILL);
