// The non-expiring expenditure module on both storages: repeated
// classifications kept, the remarks record saved with the rows in one
// transaction, approved versions never written, the group sums over the
// current reports of the period's real members, the import buffer read by
// its identifier, and the summaries by chapter and section.
#include "SesjaNWS.h"

#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

namespace {

class ModulNWS : public SesjaNWS {
protected:
    void SetUp() override
    {
        SesjaNWS::SetUp();
        modul = std::make_unique<TdtmSprawJB_NWS>(nullptr, &kontekst);
    }
    void TearDown() override
    {
        modul.reset();
        SesjaNWS::TearDown();
    }
    bool zapisz(int id) { return modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("NWS"))); }
    // One remarks record in memory, as the remarks editor leaves it.
    void uwagaWPamieci(const QString &tekst)
    {
        db::MemTable &u = *modul->MemUwagi;
        if (!u.active())
            u.open();
        u.append();
        u.fieldByName(QStringLiteral("UwagiA1")).setValue(tekst);
        u.post();
    }
    QStringList zapisaneUwagi(int id)
    {
        QStringList l;
        for (const QVariantList &w : db::selectRows(baza(), QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=? "
                                                                           "ORDER BY UWAGIA1"),
                                                    {id}))
            l << w.value(0).toString();
        return l;
    }

    std::unique_ptr<TdtmSprawJB_NWS> modul;
};

} // namespace

TEST_F(ModulNWS, RepeatedClassificationsAreKeptThroughALoadAndASave)
{
    const int id = raport(kJb, 0);
    wiersz(id, kJb, "60014", "421", "0", 100, 80, QStringLiteral("Przetarg nierozstrzygnięty"));
    wiersz(id, kJb, "60014", "421", "0", 50, 20);
    wiersz(id, kJb, "60014", "430", "0", 10, 0);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("NWS"), id)) << modul->OstatniBlad().toStdString();
    db::MemTable &mem = *modul->MemNWS;
    EXPECT_EQ(kolumna(mem, "PAR"), (QStringList{"421", "421", "430"}));   // no paragraph is suffixed
    EXPECT_EQ(kolumna(mem, "R1"), (QStringList{"100", "50", "10"}));
    // "U" only for a row with a remark.
    EXPECT_EQ(kolumna(mem, "JESTU"), (QStringList{"U", "", ""}));

    ASSERT_TRUE(zapisz(id)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBNWS WHERE IDSPRAW=? AND PAR='421'"), {id}), 2);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("NWS"), id));
    EXPECT_EQ(kolumna(mem, "R4"), (QStringList{"80", "20", "0"}));
    // Another type is none of this module's.
    EXPECT_FALSE(modul->Wczytaj(QStringLiteral("W"), id));
}

TEST_F(ModulNWS, TheRemarksRecordIsSavedWithTheRowsAsOneWholeOrNotAtAll)
{
    const int id = raport(kJb, 0);
    wiersz(id, kJb, "60014", "421", "0", 100, 80);
    uwagi(id, QStringLiteral("Stara uwaga"));
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("NWS"), id));
    ASSERT_EQ(modul->MemUwagi->recordCount(), 1);

    // Nothing in memory: the stored record stays.
    modul->MemUwagi->emptyTable();
    ASSERT_TRUE(zapisz(id)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(zapisaneUwagi(id), QStringList{"Stara uwaga"});
    // One record in memory: the version keeps exactly that one.
    uwagaWPamieci(QStringLiteral("Nowa uwaga"));
    ASSERT_TRUE(zapisz(id));
    EXPECT_EQ(zapisaneUwagi(id), QStringList{"Nowa uwaga"});

    // The remarks cannot be written: the rows written before them are not kept either.
    wpisz(*modul->MemNWS, "60016", "430", "0", 7, 7);
    wykonaj(QStringLiteral("DROP TABLE JBUWAGI"));
    EXPECT_FALSE(zapisz(id));
    EXPECT_FALSE(modul->OstatniBlad().isEmpty());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBNWS WHERE IDSPRAW=?"), {id}), 1);
}

TEST_F(ModulNWS, AnApprovedVersionIsNeverWritten)
{
    const struct {
        const char *opis;
        QDate zatwierdzona;
        bool zapisano;
    } przypadki[] = {
        {"open", {}, true},
        {"approved in 2019", QDate(2019, 2, 15), false},
        {"approved on the first day counted", QDate(1999, 1, 1), false},
    };
    int wersja = 0;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const int id = raport(kJb, wersja++, true, p.zatwierdzona);
        modul->MemNWS->emptyTable();
        wpisz(*modul->MemNWS, "60014", "421", "0", 1, 1);
        uwagaWPamieci(QStringLiteral("Uwaga"));
        EXPECT_EQ(zapisz(id), p.zapisano);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBNWS WHERE IDSPRAW=?"), {id}), p.zapisano ? 1 : 0);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE IDSPRAW=?"), {id}), p.zapisano ? 1 : 0);
        modul->MemUwagi->emptyTable();
    }
    // Asked for a control sum, the save gives 0, never one left by another report.
    const int id = raport(kJb, wersja);
    modul->SumaKwot = 123.45;
    ASSERT_TRUE(modul->ZapiszWTransakcji(id, true, klucz(QStringLiteral("NWS"))));
    EXPECT_EQ(modul->SumaKwot, 0.0);
}

TEST_F(ModulNWS, GroupSumsCountOnlyCurrentVersionsOfThePeriodsRealMembers)
{
    dodajJednostke(kGrupa, QStringLiteral("G"), QStringLiteral("G"));
    for (const int c : {101, 102, kGrupa})
        czlonek(c);
    czlonek(103, "3");   // a member of another period
    const int stara = raport(101, 0, false);
    wiersz(stara, 101, "60014", "421", "0", 1000, 1000);
    const int w101 = raport(101, 1);
    wiersz(w101, 101, "60014", "421", "0", 100.10, 80);
    wiersz(w101, 101, "60014", "421", "0", 10, 5);   // repeated: merged into one row
    wiersz(w101, 101, "80101", "401", "0", 1, 1);
    wiersz(raport(102, 0), 102, "60014", "421", "0", 200.20, 20);
    wiersz(raport(kGrupa, 0), kGrupa, "60014", "421", "0", 7000, 7000);   // the group's own report
    wiersz(raport(103, 0), 103, "60014", "421", "0", 3000, 3000);
    wiersz(raport(104, 0), 104, "60014", "421", "0", 9000, 9000);         // no member

    kontekst.ID_JB = kGrupa;
    ASSERT_TRUE(modul->LiczZbiorczeNWS()) << modul->OstatniBlad().toStdString();
    db::MemTable &mem = *modul->MemNWS;
    EXPECT_EQ(kolumna(mem, "ROZDZIAL"), (QStringList{"60014", "80101"}));
    EXPECT_EQ(kolumna(mem, "R1"), (QStringList{"310.3", "1"}));
    EXPECT_EQ(kolumna(mem, "R4"), (QStringList{"105", "1"}));
    EXPECT_EQ(kolumna(mem, "ID_JB"), (QStringList{"", ""}));   // the save fills the unit's columns

    // Members without reports give an empty report.
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE TYPSPR='NWS' AND ID_JB<>?"), {kGrupa});
    ASSERT_TRUE(modul->LiczZbiorczeNWS());
    EXPECT_TRUE(mem.isEmpty());
}

TEST_F(ModulNWS, ABufferedReportIsReadByItsBufferIdentifierOnly)
{
    const int id = raport(kJb, 0);
    wiersz(id, kJb, "60014", "421", "0", 1, 1, {}, 7);
    wiersz(id, kJb, "60014", "430", "0", 2, 2, QStringLiteral("Z bufora"), 7);
    wiersz(id, kJb, "80101", "401", "0", 9, 9, {}, 8);   // another workstation's buffer
    wiersz(id, kJb, "60016", "401", "0", 5, 5);          // the main table
    uwagi(id, QStringLiteral("Bufor 7"), 7);
    uwagi(id, QStringLiteral("Bufor 8"), 8);
    modul->TrybBufora = true;
    modul->BufId = 7;
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("NWS"), id)) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(kolumna(*modul->MemNWS, "PAR"), (QStringList{"421", "430"}));
    EXPECT_EQ(kolumna(*modul->MemNWS, "JESTU"), (QStringList{"", "U"}));
    EXPECT_EQ(kolumna(*modul->MemUwagi, "UwagiA1"), QStringList{"Bufor 7"});
    // Back on the main tables.
    modul->TrybBufora = false;
    modul->BufId = 0;
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("NWS"), id));
    EXPECT_EQ(kolumna(*modul->MemNWS, "PAR"), QStringList{"401"});
    EXPECT_TRUE(modul->MemUwagi->isEmpty());
}

TEST_F(ModulNWS, TheSummariesByChapterAndSection)
{
    db::MemTable &mem = *modul->MemNWS;
    mem.open();
    wpisz(mem, "60014", "421", "0", 100, 80);
    wpisz(mem, "60014", "430", "0", 50, 20);
    modul->LiczPodsumowania();
    db::MemTable &s = *modul->MemNWS_S;
    db::MemTable &d = *modul->MemNWS_Dzial;
    EXPECT_EQ(kolumna(s, "ROZDZIAL"), QStringList{"60014"});
    EXPECT_EQ(kolumna(s, "R1"), QStringList{"150"});
    EXPECT_EQ(kolumna(s, "R4"), QStringList{"100"});
    EXPECT_EQ(kolumna(s, "PAR"), QStringList{QString::number(600 + 60014 + 4210 + 4300)});
    EXPECT_EQ(kolumna(d, "DZIAL"), QStringList{"600"});
    EXPECT_EQ(kolumna(d, "R1"), QStringList{"150"});
    EXPECT_EQ(kolumna(d, "R4"), QStringList{"100"});

    // A second chapter of the section adds up in the section's row; another
    // section has its own; amounts go to the cent.
    wpisz(mem, "60016", "421", "2", 0.1, 0.2);
    wpisz(mem, "60016", "430", "", 0.2, 0.1);   // a paragraph without its digit counts as "430"
    wpisz(mem, "80101", "401", "0", 1, 1);
    modul->LiczPodsumowania();
    EXPECT_EQ(kolumna(s, "ROZDZIAL"), (QStringList{"60014", "60016", "80101"}));
    EXPECT_EQ(kolumna(s, "R1"), (QStringList{"150", "0.3", "1"}));
    EXPECT_EQ(kolumna(s, "PAR").value(1), QString::number(600 + 60016 + 4212 + 430));
    EXPECT_EQ(kolumna(d, "R1"), (QStringList{"150.3", "1"}));
    EXPECT_EQ(kolumna(d, "R4"), (QStringList{"100.3", "1"}));
    // The current row's chapter.
    ASSERT_TRUE(mem.locate(QStringLiteral("ROZDZIAL"), QStringLiteral("60016")));
    ASSERT_TRUE(modul->PokazPodsumowanieRozdzialu());
    EXPECT_EQ(s.fieldByName(QStringLiteral("ROZDZIAL")).asString(), QStringLiteral("60016"));

    // A chapter whose rows are all gone disappears at the next computation.
    while (mem.locate(QStringLiteral("ROZDZIAL"), QStringLiteral("60016")))
        mem.deleteRecord();
    modul->LiczPodsumowania();
    EXPECT_EQ(kolumna(s, "ROZDZIAL"), (QStringList{"60014", "80101"}));
    EXPECT_EQ(kolumna(d, "R1"), (QStringList{"150", "1"}));
    // Loading a version empties them: they belong to the version shown.
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("NWS"), raport(kJb, 0)));
    EXPECT_TRUE(s.isEmpty());
    EXPECT_TRUE(d.isEmpty());
}
