// The controllers of the classification-grid forms (the frame's, saving
// only what was changed, with the grid's answering its hooks) over a real
// report session of the revenue report (both storages), with the form's
// hooks stubbed: saving only what was changed, never an approved version; the
// caption's modified mark; choosing a version; the approval refused while a
// partial report of the unit is not approved; deleting the only version;
// the way back to automatic sums refused.
#include "SesjaDW.h"

#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/sesja/ZatwWizJB.h"
#include "reports/framework/formularz/klasyfikacja/SterownikWierszyKlasyfikacji.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "core/ui/WizardNotebook.h"
#include "platform/base/Uslugi.h"

namespace {

struct HakiTestowe : HakiFormularzaKlasyfikacji {
    TdtmSprawJB_DW *m = nullptr;
    int przeliczenia = 0, zamkniecia = 0, drukowania = 0;
    QString tytul;
    StanFormularzaKlasyfikacji stan;

    void ZatwierdzWiersze() override
    {
        if (m->MemD2->isEditing())
            m->MemD2->post();
    }
    void PrzeliczWszystkieSumy() override
    {
        ++przeliczenia;
        m->PrzeliczSumy(QStringLiteral("D"), true);
    }
    void SumujCzastkowe() override {}
    void PrzeliczIZapisz() override {}
    bool PodwojoneWiersze() override { return false; }
    void ZastosujStan(const StanFormularzaKlasyfikacji &s) override { stan = s; }
    void PokazTytul(const QString &t) override { tytul = t; }
    void PokazZnaczniki(bool) override {}
    void Drukuj() override { ++drukowania; }
    void ZamknijFormularz() override { ++zamkniecia; }
};

// The form's two controllers, as the form holds them.
struct Sterowniki {
    SterownikWierszyKlasyfikacji k;
    SterownikInpJB r;
    Sterowniki(HakiFormularzaKlasyfikacji &haki, SesjaSprawozdania *sesja, TdtmSprawJB *m)
        : k(haki, r, sesja, m, QStringLiteral("D")), r(k)
    {
        k.PodlaczRamke();
    }
};

class SterownikFormularza : public SesjaDW {
protected:
    void TearDown() override
    {
        s.reset();
        SesjaDW::TearDown();
    }
    // Opens the session of the unit's revenue report and the controllers on it.
    SterownikWierszyKlasyfikacji &otworzD()
    {
        EXPECT_TRUE(otworz(QStringLiteral("D")));
        haki.m = modulDW();
        SesjaSprawozdania *sesja = SesjaSprawozdania::Biezaca();
        EXPECT_NE(sesja, nullptr);
        s = std::make_unique<Sterowniki>(haki, sesja, haki.m);
        s->r.PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{true, true};
        s->k.Utworz();
        s->r.Pokaz();
        return s->k;
    }
    void dopisz(const char *par, double r4)
    {
        db::MemTable &w = *haki.m->MemD2;
        w.append();
        for (const auto &[pole, kod] : {std::pair{"DZIAL", "756"}, {"ROZDZIAL", "75615"}, {"PAR", par}, {"PAR4", "0"}})
            w.fieldByName(QLatin1String(pole)).setValue(QString::fromLatin1(kod));
        w.fieldByName(QStringLiteral("R4")).setValue(r4);
        w.post();
    }
    int wierszy(int id) { return liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=? AND STATUS='0'"), {id}); }

    HakiTestowe haki;
    SterownikInpJB &ramka() { return s->r; }
    std::unique_ptr<Sterowniki> s;
};

} // namespace

TEST_F(SterownikFormularza, OnlyWhatChangedIsSavedAndNeverAnApprovedVersion)
{
    const int id = dodajWersje(QStringLiteral("D"), 0);
    otworzD();
    EXPECT_FALSE(ramka().Zmieniony());
    EXPECT_FALSE(haki.tytul.endsWith(QStringLiteral(" *")));
    EXPECT_FALSE(haki.stan.WierszeTylkoDoOdczytu);
    EXPECT_TRUE(haki.stan.Edycja);

    // Not modified: nothing is computed or written.
    dopisz("031", 10);
    ramka().ZapiszDaneSprawozdania(false);
    EXPECT_EQ(haki.przeliczenia, 0);
    EXPECT_EQ(wierszy(id), 0);
    // Modified: the sums, then the rows; the mark goes.
    ramka().UstawZmieniony(true);
    EXPECT_TRUE(haki.tytul.endsWith(QStringLiteral(" *")));
    ramka().ZapiszDaneSprawozdania(false);
    EXPECT_EQ(haki.przeliczenia, 1);
    EXPECT_EQ(wierszy(id), 1);
    EXPECT_FALSE(ramka().Zmieniony());
    EXPECT_FALSE(haki.tytul.endsWith(QStringLiteral(" *")));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT APAR FROM JBD2SUM WHERE IDSPRAW=?"), {id}).toString(),
              QString::number(756 + 75615 + 310));

    // An approved version is never written, and its mark is cleared without a message.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"),
            {serwer() ? QVariant(QDate(2020, 1, 10)) : QVariant(QStringLiteral("2020-01-10")), id});
    db::MemTable &h = *haki.m->MemSprawozd;
    h.edit();
    h.fieldByName(QStringLiteral("DATAZAK")).setValue(QDate(2020, 1, 10));
    h.post();
    ramka().OdswiezStan();
    EXPECT_TRUE(haki.stan.WierszeTylkoDoOdczytu);
    EXPECT_EQ(haki.stan.Przyciski.NapisWeryfikacji, QStringLiteral("Błędy"));
    haki.m->MemD2->setReadOnly(false);
    dopisz("069", 5);
    dialogs->clear();
    ramka().UstawZmieniony(true);
    ramka().Zamykanie();
    EXPECT_EQ(wierszy(id), 1);
    EXPECT_FALSE(ramka().Zmieniony());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    zamknij(QStringLiteral("D"));
}

TEST_F(SterownikFormularza, ChoosingAVersionLoadsItAndMarksTheFormModified)
{
    const int pierwsza = dodajWersje(QStringLiteral("D"), 0, QDate(2020, 1, 10));
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R4) VALUES (?, '756', '75615', "
                           "'0', '031', '0', 7)"),
            {pierwsza});
    dodajWersje(QStringLiteral("D"), 1);
    SterownikWierszyKlasyfikacji &st = otworzD();
    EXPECT_TRUE(haki.m->MemD2->isEmpty());
    EXPECT_EQ(haki.stan.Przyciski.KorektaOpis, QStringLiteral("Korekta 1"));
    ramka().OtworzWybor();
    haki.m->MemSprawozd->first();
    st.ZmianaWersji();
    EXPECT_FALSE(haki.stan.Przyciski.ZatwierdzAktywny);
    EXPECT_FALSE(haki.stan.Przyciski.KorektaOpisWidoczny);
    ramka().WybierzWersje();
    EXPECT_EQ(haki.m->MemD2->recordCount(), 1);
    EXPECT_TRUE(ramka().Zmieniony());
    EXPECT_TRUE(haki.tytul.endsWith(QStringLiteral(" *")));
    // "Anuluj" goes back to the version remembered when the band opened.
    ramka().OtworzWybor();
    haki.m->MemSprawozd->last();
    ramka().AnulujWybor();
    EXPECT_EQ(haki.m->MemSprawozd->recNo(), 1);
    zamknij(QStringLiteral("D"));
}

TEST_F(SterownikFormularza, TheWholeReportIsNotApprovedWhileAPartialReportIsNot)
{
    kontekst.Czastkowe = true;
    const QVariant od = serwer() ? QVariant(QDate(2019, 1, 1)) : QVariant(QStringLiteral("2019-01-01"));
    const QVariant doDnia = serwer() ? QVariant(QDate(2019, 12, 31)) : QVariant(QStringLiteral("2019-12-31"));
    for (const int czast : {1, 2})
        wykonaj(QStringLiteral("INSERT INTO SPRCZAST_JB (CZAST, ID_JB, DPOCZ, DKON) VALUES (?, ?, ?, ?)"),
                {czast, kJb, od, doDnia});
    dodajWersje(QStringLiteral("D"), 0, QDate(2020, 1, 10), 0, 1);
    // A version of the second part that is open (its approval date before 1999) is not approved.
    dodajWersje(QStringLiteral("D"), 0, QDate(1899, 12, 30), 0, 2);
    const int calosc = dodajWersje(QStringLiteral("D"), 0);
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R4) VALUES (?, '756', '75615', "
                           "'0', '031', '0', 7)"),
            {calosc});
    SterownikWierszyKlasyfikacji &st = otworzD();
    EXPECT_TRUE(st.CaloscZCzastkami());
    EXPECT_TRUE(haki.stan.WierszeTylkoDoOdczytu);   // summed from the parts, not keyed in
    EXPECT_FALSE(haki.stan.Przyciski.OtworzWidoczny);
    EXPECT_EQ(st.NiezatwierdzoneCzastkowe(), 1);
    dialogs->clear();
    ramka().Zatwierdz();
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().at(0).caption, QStringLiteral("Błąd"));
    EXPECT_EQ(dialogs->messages().at(0).text, QStringLiteral("Musisz zatwierdzić wszystkie sprawozdania cząstkowe"));
    EXPECT_TRUE(wartosc(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"), {calosc}).isNull());

    // Every part approved: the approval goes on to its wizard.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE CZAST=2"),
            {serwer() ? QVariant(QDate(2020, 1, 11)) : QVariant(QStringLiteral("2020-01-11"))});
    EXPECT_EQ(st.NiezatwierdzoneCzastkowe(), 0);
    int kreatory = 0;
    okno = [&](QDialog &d) {
        ++kreatory;
        auto &w = static_cast<TfrmZatwWizJB &>(d);
        w.wzrdZatw->NextClick();
        w.wzrdZatw->NextClick();
        w.wzrdZatw->NextClick();
        return d.result();
    };
    dialogs->clear();
    dialogs->answerWith([](const ui::MessageRequest &m) {
        return m.buttons.contains(ui::Button::Yes) ? ui::Button::No : m.buttons.first();
    });
    ramka().Zatwierdz();
    EXPECT_EQ(kreatory, 1) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    okno = nullptr;
    zamknij(QStringLiteral("D"));
}

TEST_F(SterownikFormularza, DeletingTheOnlyVersionClosesTheForm)
{
    const int id = dodajWersje(QStringLiteral("D"), 0);
    otworzD();
    dialogs->answer(ui::Button::Yes);
    EXPECT_TRUE(ramka().UsunSprawozdanie());
    EXPECT_EQ(haki.zamkniecia, 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}), 0);
    // Closing afterwards saves nothing.
    ramka().UstawZmieniony(true);
    ramka().Zamykanie();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}), 0);
    zamknij(QStringLiteral("D"));
}

TEST_F(SterownikFormularza, NoToAutomaticSumsKeepsTheManualOnes)
{
    const int id = dodajWersje(QStringLiteral("D"), 0);
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET AUTOSUM='N' WHERE IDSPRAW=?"), {id});
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R4) VALUES (?, '756', '75615', "
                           "'0', '031', '0', 7)"),
            {id});
    // The sums kept by hand differ from the computed ones.
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R4) VALUES (?, '756', '75615', "
                           "'1', '99', '', 999)"),
            {id});
    SterownikWierszyKlasyfikacji &st = otworzD();
    ASSERT_TRUE(st.SumowanieReczne());
    db::MemTable &sumy = *haki.m->MemD2Sum;
    auto reczna = [&sumy] { return sumy.fieldByName(QStringLiteral("R4")).asFloat(); };
    auto autoSum = [this] { return haki.m->MemSprawozd->fieldByName(QStringLiteral("AutoSum")).asString(); };
    ASSERT_EQ(reczna(), 999.0);

    // No: the switch stays manual, the manual sums as they were, nothing recomputed.
    dialogs->clear();
    dialogs->answer(ui::Button::No);
    EXPECT_FALSE(st.UstawSumowanieReczne(false));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().at(0).text.startsWith(QStringLiteral("Przełączenie sumowania w tryb automatyczny\r")));
    EXPECT_TRUE(st.SumowanieReczne());
    EXPECT_EQ(autoSum(), "N");
    EXPECT_EQ(reczna(), 999.0);
    EXPECT_EQ(sumy.fieldByName(QStringLiteral("PAR")).asString(), "99");
    EXPECT_EQ(haki.przeliczenia, 0);

    // Yes: automatic, the manual sums replaced by the computed ones.
    dialogs->answer(ui::Button::Yes);
    EXPECT_TRUE(st.UstawSumowanieReczne(false));
    EXPECT_EQ(autoSum(), "T");
    EXPECT_EQ(reczna(), 7.0);
    EXPECT_EQ(sumy.fieldByName(QStringLiteral("PAR")).asString(), QString::number(756 + 75615 + 310));
    zamknij(QStringLiteral("D"));
}
