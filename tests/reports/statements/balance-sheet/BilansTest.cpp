// The balance-sheet data module and the combined balance sheet on both
// storages: the columns the save writes each field to, the approved version
// never written, the remark block (the last record, kept when none is in
// memory, never half-saved with the rows), the counts and states of a group's
// members, and the rebuild of the combined sheet from its members.
#include "../../framework/BazaTestowa.h"
#include "reports/statements/balance-sheet/ObliczeniaBilansu.h"
#include "reports/statements/balance-sheet/dmSprLaczneJB.h"
#include "reports/statements/balance-positions/ZnakKwoty.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/bilans/WeryfikacjaBilansowZestawDM.h"
#include "platform/base/Errors.h"
#include "reports/statements/balance-sheet/dmSprawJB_Bil.h"

#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <gtest/gtest.h>

namespace {

// Runs the balance-sheet data module, the combined sheet of a group and the helpers around the
// rows against a test database, seeded by plain SQL and mostly read back the same way. A typical
// test puts in a report header, loads it into the module's memory tables, changes those and saves
// through ZapiszWTransakcji. The group tests pass the same module to TdtmSprLaczne, which fills
// its tables from the members' stored rows. The module works on the fixture's kontekst, so a
// change there reaches it. The rebuild switch of dmSprLaczneJB outlives a test, so the tests that
// need it turn it on and TearDown turns it off.
class Bilans : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        ZadeklarujTypyBil();
        modul = std::make_unique<TdtmSprawJB_Bil>(nullptr, &kontekst);
    }
    // The module was built with a pointer to kontekst, so it goes before the base fixture is taken
    // down. The rebuild switch is cleared here because a refused rebuild leaves it on, as the test
    // without member rows shows, and it would leak into the next test.
    void TearDown() override
    {
        modul.reset();
        dmSprLaczneJB::UstawPrzeliczBilansLaczny(false);
        BazaTestowa::TearDown();
    }

    // Binds a date as a date on the server and as ISO text on the other storage, so QDate(2019,
    // 12, 31) becomes "2019-12-31" there.
    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }

    // A version of a balance sheet of the unit in the fixture's period; the current one when `biezaca`.
    int raport(const QString &typ, int idJb, int wersja, bool biezaca, const QDate &zatwierdzona = {})
    {
        // The counter goes up before use, so the first report of a test is 7001. The carry-over
        // test picks 8001 and 8002 by hand, beyond what a test reaches here.
        const int id = ++m_id;
        // An invalid `zatwierdzona` is bound as NULL in DATAZAK, and that is what makes the
        // version open; a valid date makes it approved.
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "DATAZAK, DAT_SKW, NODATA, AUTOSUM, CZAST, COUNTB, COUNTO, COUNTI) "
                               "VALUES (?, ?, ?, '19', '4', 0, ?, 0, ?, ?, ?, 'N', 'N', 0, 0, 0, 0)"),
                {id, idJb, kJst, typ, wersja, zatwierdzona.isValid() ? data(zatwierdzona) : QVariant(),
                 data(QDate(2019, 12, 31))});
        // JBSPRAWAKT names the current version. The old row goes first, so a unit has one current
        // report per type while the superseded header stays in JBSPRAWOZD. The delete looks at
        // unit and type only, which is enough because this helper writes just one period.
        if (biezaca) {
            wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=?"), {idJb, typ});
            wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                                   "IDSPRAW, CZAST) VALUES (?, ?, '19', '4', 0, ?, 0, ?, ?, 0)"),
                    {idJb, kJst, typ, wersja, id});
        }
        return id;
    }
    // Stores a row directly, past the module, so that a test can set up what a load or a rebuild
    // will find. The unit is passed apart from the report and has to be the one the report was
    // made for.
    void wiersz(int idSpraw, int idJb, int idBilPoz, double spocz, double skon, const QString &flag = QStringLiteral("G"))
    {
        wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, FLAG) "
                               "VALUES (?, ?, ?, '19', '4', ?, ?, ?, ?)"),
                {idSpraw, idJb, kJst, idBilPoz, spocz, skon, flag});
    }
    // With `idJb` 0 the position is common to the units, otherwise it is that unit's own; `parent`
    // 0 puts it at the top level. KOLEJ takes the id, so positions are ordered by their ids. Each
    // one starts active and visible, and a test that needs otherwise updates it afterwards.
    void pozycja(int id, int idJb, int parent, const QString &nazwa, const char *typ = "A")
    {
        wykonaj(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, KOLEJ, PARENT, "
                               "TYPSPR, STATUS, WIDOCZNE, ID_S_BILPOZ) VALUES (?, ?, ?, '19', '4', 0, ?, ?, ?, ?, 'BILJ', "
                               "'A', 'T', 0)"),
                {id, kJst, idJb, QString::fromLatin1(typ), nazwa, id, parent});
    }
    // Stores the remark block of a unit report: the type is fixed to BILJ, so it does not suit a
    // combined sheet.
    void uwagi(int idSpraw, int idJb, const QString &a1, double f1)
    {
        wykonaj(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, TYPSPR, IDU, UWAGIA1, UWAGIF1) "
                               "VALUES (?, ?, ?, '19', '4', 'BILJ', 0, ?, ?)"),
                {idSpraw, idJb, kJst, a1, f1});
    }
    // Puts the units into the group and creates each of them, since membership and the unit's own
    // record are separate.
    void czlonkowie(const QList<int> &ids)
    {
        grupa(kGrupa, ids);
        for (int id : ids)
            dodajJednostke(id);
    }
    db::Field &pole(db::MemTable &t, const char *n) { return t.fieldByName(QString::fromLatin1(n)); }
    // Appends a row to the module's memory table only; nothing is stored until the save. The unit,
    // office, REGON, year and quarter are left out on purpose: the save test finds them in the
    // stored row, so they are supplied by the module and not by the caller. SPOCZ and SKON are
    // given apart so that a swap of the two columns shows.
    void dopiszWiersz(db::MemTable &t, int idBilPoz, double spocz, double skon, const QString &uwagi = {})
    {
        t.append();
        pole(t, "DAT_SKW").setValue(QDate(2019, 12, 31));
        pole(t, "UWAGI").setValue(uwagi);
        pole(t, "DAT_SPR").setValue(QDate(2019, 12, 31));
        pole(t, "IDKLASYF").setValue(7);
        pole(t, "ID_BILPOZ").setValue(idBilPoz);
        pole(t, "ZESTAW").setValue(QStringLiteral("Z"));
        pole(t, "SPOCZ").setAsFloat(spocz);
        pole(t, "SKON").setAsFloat(skon);
        pole(t, "FLAG").setValue(QStringLiteral("RS"));
        pole(t, "ID_S_BILPOZ").setValue(93);
        t.post();
    }
    // Each call adds a further record, which is how a test gets two remark blocks into memory. The
    // table is opened when needed, because a record can be appended to an active table only.
    void dopiszUwagi(const QString &a1, double f1)
    {
        db::MemTable &u = *modul->MemUwagi;
        if (!u.active())
            u.open();
        u.append();
        pole(u, "UwagiA1").setValue(a1);
        pole(u, "UwagiF1").setAsFloat(f1);
        u.post();
    }

    // Serves as the group's number and also as the ID_JB of the combined report, whose header and
    // rows are stored under the group as if it were a unit.
    static constexpr int kGrupa = 90001;
    std::unique_ptr<TdtmSprawJB_Bil> modul;
    int m_id = 7000;
};

} // namespace

// ---- the data module ---------------------------------------------------------------------------------------

TEST_F(Bilans, TheSaveWritesEveryFieldIntoItsOwnColumnAndTheLoadMarksRemarks)
{
    // Open and current, so the save is allowed to write it. It has no rows yet, and loading such a
    // report still succeeds.
    const int id = raport(QStringLiteral("BILJ"), kJb, 0, true);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILJ"), id)) << modul->OstatniBlad().toStdString();
    // One row with a remark and one without, so that the load below has to tell them apart.
    dopiszWiersz(*modul->MemBILJ, 501, 1.5, 2.25, QStringLiteral("uwaga"));
    dopiszWiersz(*modul->MemBILJ, 502, 0, 7);
    ASSERT_TRUE(modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("BILJ")))) << modul->OstatniBlad().toStdString();

    // The row is read by column names, so a value that landed in a wrong column fails by name.
    // Without a row, value(0) gives an empty map and the comparisons fail instead of reading past
    // the end.
    const QVariantMap w = db::selectMaps(baza(), QStringLiteral("SELECT * FROM JBBILJ WHERE IDSPRAW=? AND ID_BILPOZ=501"), {id}).value(0);
    EXPECT_EQ(w.value("ID_JB").toInt(), kJb);
    EXPECT_EQ(w.value("ID_JST").toInt(), kJst);
    EXPECT_EQ(w.value("REGON").toString(), QStringLiteral("123456789"));
    EXPECT_EQ(w.value("ROK").toString(), QStringLiteral("19"));
    EXPECT_EQ(w.value("KWARTAL").toString(), QStringLiteral("4"));
    EXPECT_EQ(w.value("DAT_SKW").toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(w.value("UWAGI").toString(), QStringLiteral("uwaga"));
    EXPECT_EQ(w.value("DAT_SPR").toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(w.value("IDKLASYF").toInt(), 7);
    EXPECT_EQ(w.value("ZESTAW").toString(), QStringLiteral("Z"));
    EXPECT_DOUBLE_EQ(w.value("SPOCZ").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(w.value("SKON").toDouble(), 2.25);
    EXPECT_EQ(w.value("FLAG").toString(), QStringLiteral("RS"));
    EXPECT_EQ(w.value("ID_S_BILPOZ").toInt(), 93);

    // Loaded again because the helper never sets JESTU. The load replaces what was in memory: the
    // count is 2, not the 4 that adding the stored rows to the old ones would give.
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILJ"), id));
    db::MemTable &m = *modul->MemBILJ;
    ASSERT_EQ(m.recordCount(), 2);
    ASSERT_TRUE(m.locate(QStringLiteral("ID_BILPOZ"), 501));
    EXPECT_EQ(pole(m, "JESTU").asString(), QStringLiteral("U"));
    ASSERT_TRUE(m.locate(QStringLiteral("ID_BILPOZ"), 502));
    EXPECT_EQ(pole(m, "JESTU").asString(), QString());
}

// The approval date alone decides, even one as early as 1999. Row 501 is stored beforehand, so a
// save that deleted first and refused later would be noticed as well.
TEST_F(Bilans, AnApprovedVersionIsNeverWritten)
{
    const int id = raport(QStringLiteral("BILJ"), kJb, 0, true, QDate(1999, 1, 2));
    wiersz(id, kJb, 501, 1, 1);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILJ"), id));
    // Both tables are changed, so the refusal has to cover the rows and the remark block alike.
    // Memory now holds 501 and 502, so a save that went through would leave two rows instead of
    // one.
    dopiszWiersz(*modul->MemBILJ, 502, 5, 5);
    dopiszUwagi(QStringLiteral("x"), 1);
    EXPECT_FALSE(modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("BILJ"))));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBILJ WHERE IDSPRAW=?"), {id}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE IDSPRAW=?"), {id}), 0);
}

// Takes the same report through two saves. The first has an empty remark table and must not be
// read as a wish to delete the block; the second has two records and must end with one stored
// block.
TEST_F(Bilans, TheRemarkBlockIsTheLastRecordAndStaysWhenNoneIsInMemory)
{
    const int id = raport(QStringLiteral("BILJ"), kJb, 0, true);
    uwagi(id, kJb, QStringLiteral("zapisana"), 9);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILJ"), id));
    // Nothing in memory: the stored block stays.
    modul->MemUwagi->emptyTable();
    ASSERT_TRUE(modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("BILJ"))));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(), QStringLiteral("zapisana"));

    // Two records: one block, with the second's values.
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILJ"), id));
    // Drops the block the load brought in, so that just the two records appended below are in
    // memory.
    modul->MemUwagi->emptyTable();
    dopiszUwagi(QStringLiteral("pierwsza"), 1);
    dopiszUwagi(QStringLiteral("druga"), 2.5);
    ASSERT_TRUE(modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("BILJ"))));
    // One block, not two or three: the save replaces the stored "zapisana" and does not add a
    // block for each record in memory.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE IDSPRAW=?"), {id}), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIA1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(), QStringLiteral("druga"));
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT UWAGIF1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toDouble(), 2.5);
    // The type is not set by dopiszUwagi, so the save has to fill it in.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT TYPSPR FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(), QStringLiteral("BILJ"));
}

// The rows and the remark block belong to one transaction. The failure is placed in its second
// half, when the rows in the table have already been replaced, so only a rollback can bring 501
// back.
TEST_F(Bilans, AFailedRemarkBlockLeavesTheRowsAsTheyWere)
{
    const int id = raport(QStringLiteral("BILJ"), kJb, 0, true);
    wiersz(id, kJb, 501, 1, 1);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILJ"), id));
    // Memory is left with 502 alone, so the row found afterwards tells which state survived: 501
    // is the old one, 502 the half-saved one.
    modul->MemBILJ->emptyTable();
    dopiszWiersz(*modul->MemBILJ, 502, 5, 5);
    // A record is needed here, because with none in memory the save leaves the stored block alone
    // and the failure would not be provoked.
    dopiszUwagi(QStringLiteral("x"), 1);
    // The remark table is gone: its insert fails after the rows were replaced.
    wykonaj(QStringLiteral("DROP TABLE JBUWAGI"));
    EXPECT_FALSE(modul->ZapiszWTransakcji(id, false, klucz(QStringLiteral("BILJ"))));
    EXPECT_FALSE(modul->OstatniBlad().isEmpty());
    // One row with the old id proves the rollback; a count alone would also be 1 if 502 had
    // stayed.
    const QList<QVariantList> w = db::selectRows(baza(), QStringLiteral("SELECT ID_BILPOZ FROM JBBILJ WHERE IDSPRAW=?"), {id});
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w.first().value(0).toInt(), 501);
}

// ---- the combined sheet ---------------------------------------------------------------------------------------

TEST_F(Bilans, TheMembersStatesAndTheCountsOfTheirReports)
{
    // 101 without a report, 102 open, 103 approved (a correction).
    czlonkowie({101, 102, 103});
    raport(QStringLiteral("BILJ"), 102, 0, true);
    // A superseded version: it has a header but no JBSPRAWAKT row, so it must appear neither in
    // the counts nor in the member list.
    raport(QStringLiteral("BILJ"), 103, 0, false, QDate(2020, 2, 1));
    const int id103 = raport(QStringLiteral("BILJ"), 103, 1, true, QDate(2020, 3, 1));
    TdtmSprLaczne laczne(baza(), kontekst, kGrupa);
    TdtmSprLaczne::Liczby l = laczne.PoliczSprawozdania();
    // The count goes by current reports, not by members or versions. 102 and 103 make 2, and the
    // older version of 103 adds nothing. 101 has no report at all and is not counted as missing;
    // the open one is 102.
    EXPECT_EQ(TdtmSprLaczne::KomunikatLiczb(l), QStringLiteral("Ilość sprawozdań - 2, brakujących - 0, nie zakończonych - 1"));

    const QVector<CzlonekGrupy> c = laczne.Czlonkowie();
    ASSERT_EQ(c.size(), 3);
    // The expected words by member. No report gives "Brak" twice and an empty type; version 0
    // reads "Pierwotne" and version 1 "Korekta 1"; the state follows from the approval date.
    const struct {
        int idJb;
        const char *typ, *stan, *wersja;
    } oczekiwane[] = {{101, "", "Brak", "Brak"}, {102, "BILJ", "Otwarte", "Pierwotne"}, {103, "BILJ", "Zatwierdzone", "Korekta 1"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(oczekiwane[i].idJb);
        EXPECT_EQ(c[i].ID_JB, oczekiwane[i].idJb);
        EXPECT_EQ(c[i].TypSpr, QString::fromLatin1(oczekiwane[i].typ));
        EXPECT_EQ(c[i].Stan, QString::fromLatin1(oczekiwane[i].stan));
        EXPECT_EQ(c[i].WersjaSl, QString::fromUtf8(oczekiwane[i].wersja));
        EXPECT_EQ(c[i].NazwaJB, QStringLiteral("Szkoła Podstawowa nr 1"));
    }
    // A member without a report has a null IDSPRAW, not 0, and still has its place in the list.
    EXPECT_TRUE(c[0].IDSPRAW.isNull());
    EXPECT_EQ(c[2].IDSPRAW.toInt(), id103);

    // A report expected but not made counts in all and in missing.
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, 104, ?, '19', '4', 0)"),
            {kGrupa, kJst});
    // Version -1 marks a report that is expected but not made. It raises all from 2 to 3 and
    // missing from 0 to 1. Its header has no approval date either, yet the open count stays at 1,
    // so the version is looked at before the date.
    raport(QStringLiteral("BILJ"), 104, -1, true);
    l = laczne.PoliczSprawozdania();
    EXPECT_EQ(l.wszystkie, 3);
    EXPECT_EQ(l.brakujace, 1);
    EXPECT_EQ(l.otwarte, 1);
}

// Follows a combined sheet through its life: the rebuild from the members, the save, and the check
// of the member list before and after a correction. Rows are joined by common position, while the
// members' own positions are joined when both name and parent agree.
TEST_F(Bilans, TheCombinedSheetSumsTheMembersByPositionAndJoinsTheirRemarks)
{
    czlonkowie({102, 103});
    // 501 and 502 common; "Fundusz" own positions of both members under 501
    // (one row), and one of 103 under 502 (apart).
    pozycja(501, 0, 0, QStringLiteral("Aktywa trwałe"));
    pozycja(502, 0, 0, QStringLiteral("Aktywa obrotowe"));
    pozycja(601, 102, 501, QStringLiteral("Fundusz"));
    pozycja(602, 103, 501, QStringLiteral("Fundusz"));
    pozycja(603, 103, 502, QStringLiteral("Fundusz"));
    const int stary = raport(QStringLiteral("BILJ"), 102, 0, false);   // superseded: never counts
    const int a = raport(QStringLiteral("BILJ"), 102, 1, true);
    const int b = raport(QStringLiteral("BILJ"), 103, 0, true, QDate(2020, 3, 1));
    // The members' rows for the sums below. Position 501 gives 1.5 + 2 = 3.5 and 10 + 0.01 =
    // 10.01. The own positions 601 and 602 share a name and a parent and give 1 + 2 = 3, while 603
    // lies under another parent and keeps its 4.
    wiersz(a, 102, 501, 1.5, 10);
    wiersz(b, 103, 501, 2, 0.01, QStringLiteral("T"));
    // The large amounts make a mistake plain: with the superseded version added, SPOCZ of 501
    // would be 1003.5.
    wiersz(stary, 102, 501, 1000, 1000);
    wiersz(a, 102, 601, 1, 1);
    wiersz(b, 103, 602, 2, 2);
    wiersz(b, 103, 603, 4, 4);
    uwagi(a, 102, QStringLiteral("a"), 1.5);
    uwagi(b, 103, QStringLiteral("b"), 2);

    // The combined report is stored under the group's number and must be loaded into the module
    // first, because the rebuild fills that module's MemBILL and MemUwagi.
    const int bill = raport(QStringLiteral("BILL"), kGrupa, 0, true);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILL"), bill));
    TdtmSprLaczne laczne(baza(), kontekst, kGrupa);
    EXPECT_FALSE(laczne.SumujBilanse(*modul)) << "only while a rebuild is asked for";
    dmSprLaczneJB::UstawPrzeliczBilansLaczny(true);
    ASSERT_TRUE(laczne.SumujBilanse(*modul));
    // A successful rebuild clears the switch itself, so one request leads to one rebuild.
    EXPECT_FALSE(dmSprLaczneJB::PrzeliczBilansLaczny());

    db::MemTable &m = *modul->MemBILL;
    // Five current member rows become three. The joined own position is kept under 601, so 602 has
    // no row of its own.
    EXPECT_EQ(m.recordCount(), 3);
    const struct {
        int idBilPoz;
        double spocz, skon;
    } sumy[] = {{501, 3.5, 10.01}, {601, 3, 3}, {603, 4, 4}};
    for (const auto &s : sumy) {
        SCOPED_TRACE(s.idBilPoz);
        ASSERT_TRUE(m.locate(QStringLiteral("ID_BILPOZ"), s.idBilPoz));
        EXPECT_DOUBLE_EQ(pole(m, "SPOCZ").asFloat(), s.spocz);
        EXPECT_DOUBLE_EQ(pole(m, "SKON").asFloat(), s.skon);
    }
    ASSERT_TRUE(m.locate(QStringLiteral("ID_BILPOZ"), 501));
    EXPECT_EQ(pole(m, "FLAG").asString(), QStringLiteral("G"));   // the smallest of the members'
    db::MemTable &u = *modul->MemUwagi;
    ASSERT_EQ(u.recordCount(), 1);
    // Each member's text is added with a space before it, which is why the result begins with one.
    // The numeric remarks are added up: 1.5 + 2 = 3.5.
    EXPECT_EQ(pole(u, "UwagiA1").asString(), QStringLiteral(" a b"));
    EXPECT_DOUBLE_EQ(pole(u, "UwagiF1").asFloat(), 3.5);

    // Saved, the sheet knows its members' reports: no change to warn of
    // while they stay; an open member report is still told.
    ASSERT_TRUE(modul->ZapiszWTransakcji(bill, false, klucz(QStringLiteral("BILL"), kGrupa)))
        << modul->OstatniBlad().toStdString();
    // The one warning is about the report of 102, which has no approval date. The member list
    // itself agrees with what the sheet was saved with.
    QStringList ostrzezenia = laczne.SprawdzListe(*modul, bill);
    ASSERT_EQ(ostrzezenia.size(), 1);
    EXPECT_TRUE(ostrzezenia.first().startsWith(QStringLiteral("Uwaga !! W systemie są otwarte sprawozdania")));
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT SPOCZ FROM JBBILJ WHERE IDSPRAW=? AND ID_BILPOZ=501"), {bill}).toDouble(), 3.5);

    // A member's correction becomes current: the list changed.
    raport(QStringLiteral("BILJ"), 103, 1, true, QDate(2020, 4, 1));
    // The new version of 103 has a different IDSPRAW from the one summed into the sheet, so the
    // warning about the list comes first, and the one about the open report follows it.
    ostrzezenia = laczne.SprawdzListe(*modul, bill);
    ASSERT_EQ(ostrzezenia.size(), 2);
    EXPECT_TRUE(ostrzezenia.first().startsWith(QStringLiteral("Uwaga!!! Lista sprawozdań jednostkowych uległa zmianie.")));
}

// The member has a report header but no rows, so there is nothing to sum. The rebuild must then
// refuse before it empties the loaded sheet, whose row of 8 would otherwise be lost.
TEST_F(Bilans, ARebuildWithoutMemberRowsKeepsTheLoadedSheet)
{
    czlonkowie({102});
    raport(QStringLiteral("BILJ"), 102, 0, true);
    const int bill = raport(QStringLiteral("BILL"), kGrupa, 0, true);
    wiersz(bill, kGrupa, 501, 8, 8);
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILL"), bill));
    dmSprLaczneJB::UstawPrzeliczBilansLaczny(true);
    TdtmSprLaczne laczne(baza(), kontekst, kGrupa);
    EXPECT_FALSE(laczne.SumujBilanse(*modul));
    // The switch is cleared only by a rebuild that was done, so after this refusal the request
    // still stands.
    EXPECT_TRUE(dmSprLaczneJB::PrzeliczBilansLaczny());
    ASSERT_EQ(modul->MemBILL->recordCount(), 1);
    EXPECT_DOUBLE_EQ(pole(*modul->MemBILL, "SPOCZ").asFloat(), 8);
}

// ---- the rows in step with the positions; the sign of an amount ------------------------------------------------

TEST_F(Bilans, RowsFollowThePositionsButRowsWithAmountsAreKeptAndNamed)
{
    // Each position stands for one case: 501 is shown but has no row, 502 will be hidden, 503 and
    // 505 withdrawn, and 504 belongs to another unit.
    pozycja(501, 0, 0, QStringLiteral("Aktywa trwałe"));
    pozycja(502, 0, 0, QStringLiteral("Należności ukryte"));
    pozycja(503, 0, 0, QStringLiteral("Wycofana bez kwot"));
    pozycja(504, 105, 0, QStringLiteral("Innej jednostki"));
    pozycja(505, 0, 0, QStringLiteral("Wycofana z kwotą"));
    wykonaj(QStringLiteral("UPDATE JBBILPOZ SET WIDOCZNE = 'N' WHERE ID_BILPOZ = 502"));
    wykonaj(QStringLiteral("UPDATE JBBILPOZ SET STATUS = 'D' WHERE ID_BILPOZ IN (503, 505)"));
    const int id = raport(QStringLiteral("BILJ"), kJb, 0, true);
    wiersz(id, kJb, 502, 5, 0);
    wiersz(id, kJb, 503, 0, 0);
    // One grosz below zero: the test for an amount must catch the smallest value, and a negative
    // one.
    wiersz(id, kJb, 505, 0, -0.01);
    wiersz(id, kJb, 999, 0, 0);   // no position at all
    ASSERT_TRUE(modul->Wczytaj(QStringLiteral("BILJ"), id));
    // Brings the loaded rows into step with the positions in memory only. It returns the names of
    // the positions that are no longer offered but whose rows were kept for their amounts.
    const QStringList zachowane = bilans::UzupelnijPozycje(baza(), kontekst, QStringLiteral("BILJ"), 0,
                                                           {id, QDate(2019, 12, 31), QStringLiteral("123456789")},
                                                           *modul->MemBILJ);
    EXPECT_EQ(zachowane, (QStringList{QStringLiteral("Należności ukryte"), QStringLiteral("Wycofana z kwotą")}));
    db::MemTable &m = *modul->MemBILJ;
    QList<int> ids;
    for (m.first(); !m.eof(); m.next())
        ids << pole(m, "ID_BILPOZ").asInteger();
    std::sort(ids.begin(), ids.end());
    // 501 was added. 502 and 505 stay because of their 5 and -0.01. 503 and 999 had zero amounts
    // and are gone, and 504 was never added because it is the own position of unit 105. The ids
    // are sorted first, so the order of the table does not matter.
    EXPECT_EQ(ids, (QList<int>{501, 502, 505}));
    ASSERT_TRUE(m.locate(QStringLiteral("ID_BILPOZ"), 501));
    EXPECT_DOUBLE_EQ(pole(m, "SPOCZ").asFloat(), 0);
    // The added row starts with a zero amount and a full key: the date and the report come from
    // the values passed in the braces, the quarter from the context.
    EXPECT_EQ(pole(m, "DAT_SPR").asDate(), QDate(2019, 12, 31));
    EXPECT_EQ(pole(m, "KWARTAL").asString(), QStringLiteral("4"));
    EXPECT_EQ(pole(m, "IDSPRAW").asInteger(), id);
}

TEST_F(Bilans, TheSignOfAnAmountIsCheckedAgainstItsPosition)
{
    pozycja(501, 0, 0, QStringLiteral("Dodatnia"));
    pozycja(502, 0, 0, QStringLiteral("Ujemna"));
    pozycja(503, 0, 0, QStringLiteral("Dowolna"));
    // 1 asks for a positive amount and -1 for a negative one. 503 is left as inserted, which
    // allows both signs.
    wykonaj(QStringLiteral("UPDATE JBBILPOZ SET DOPUSZCZAZNAK = 1 WHERE ID_BILPOZ = 501"));
    wykonaj(QStringLiteral("UPDATE JBBILPOZ SET DOPUSZCZAZNAK = -1 WHERE ID_BILPOZ = 502"));
    // The check needs no module, just a row with the fields of JBBILJ, so a bare memory table is
    // enough.
    db::MemTable w;
    w.addFieldDefs(TabeleSprawozdan::PolaPamieci(QStringLiteral("JBBILJ")));
    w.open();
    const struct {
        int idBilPoz;
        double kwota;
        // Zero passes for either sign, so the smallest wrong amounts are 0.01 off it. A position
        // that does not exist puts no condition on the amount.
        const char *ostrzezenie;   // nullptr: passes
    } przypadki[] = {
        {501, 0, nullptr},
        {501, -0.01, "Kwota wprowadzona w polu \"Stan na koniec roku\" powinna być dodatnia."},
        {502, 0, nullptr},
        {502, 0.01, "Kwota wprowadzona w polu \"Stan na koniec roku\" powinna być ujemna."},
        {503, -5, nullptr},   // any sign
        {999, -5, nullptr},   // no such position
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.idBilPoz);
        dialogs->clear();
        w.emptyTable();
        w.appendRecord({});
        // The amount is checked while the row is still being edited. The row is never posted, and
        // cancel at the end of the loop discards it before the next case.
        w.edit();
        pole(w, "ID_BILPOZ").setValue(p.idBilPoz);
        pole(w, "ID_JST").setValue(kJst);
        pole(w, "ROK").setValue(QStringLiteral("19"));
        pole(w, "KWARTAL").setValue(QStringLiteral("4"));
        pole(w, "SKON").setAsFloat(p.kwota);
        bool przerwane = false;
        try {
            ZDutils::SprawdzZnakKwotyBil(true, w, QStringLiteral("SKON"), QStringLiteral("Stan na koniec roku"), baza());
        } catch (const EAbort &) {
            przerwane = true;
        }
        // The warning and the abort belong together: a refused amount gives one text and an
        // EAbort, an accepted one gives neither.
        EXPECT_EQ(przerwane, p.ostrzezenie != nullptr);
        EXPECT_EQ(dialogs->texts(), p.ostrzezenie ? QStringList{QString::fromUtf8(p.ostrzezenie)} : QStringList());
        // Switched off, or without a caption: nothing is shown.
        dialogs->clear();
        EXPECT_NO_THROW(ZDutils::SprawdzZnakKwotyBil(false, w, QStringLiteral("SKON"), QStringLiteral("x"), baza()));
        // An empty caption silences only the message; the wrong amount is still refused with
        // EAbort. Switched off, the check does not refuse it either.
        if (p.ostrzezenie)
            EXPECT_THROW(ZDutils::SprawdzZnakKwotyBil(true, w, QStringLiteral("SKON"), QString(), baza()), EAbort);
        EXPECT_TRUE(dialogs->texts().isEmpty());
        w.cancel();
    }
}

TEST_F(Bilans, TheCarryOverTakesLastYearsCurrentVersionOnly)
{
    // The shared helper writes year 19 and ID_S_BILPOZ 0, and here both matter. A position gets a
    // new ID_BILPOZ each year, so ID_S_BILPOZ is the link: 801 and 901 are the same position
    // through 10, 802 and 902 through 20.
    const auto poz = [this](int id, const char *rok, const char *typ, int idS) {
        wykonaj(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, KOLEJ, PARENT, "
                               "TYPSPR, STATUS, WIDOCZNE, ID_S_BILPOZ) VALUES (?, ?, 0, ?, '4', 0, ?, ?, ?, 0, 'BILJ', 'A', "
                               "'T', ?)"),
                {id, kJst, QString::fromLatin1(rok), QString::fromLatin1(typ), QStringLiteral("Pozycja %1").arg(idS), idS, idS});
    };
    poz(801, "18", "A", 10);
    poz(802, "18", "P", 20);
    poz(803, "18", "A", 30);   // not in this year's positions
    poz(901, "19", "A", 10);
    poz(902, "19", "P", 20);
    // Last year: version 0 superseded by the current version 1.
    const auto zeszloroczny = [this](int idSpraw, const QList<std::tuple<int, double, const char *>> &wiersze) {
        for (const auto &[id, skon, uwagi] : wiersze)
            wykonaj(QStringLiteral("INSERT INTO JBBILJ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, ID_BILPOZ, SPOCZ, SKON, UWAGI) "
                                   "VALUES (?, ?, ?, '18', '4', ?, 0, ?, ?)"),
                    {idSpraw, kJb, kJst, id, skon, QString::fromUtf8(uwagi)});
    };
    zeszloroczny(8001, {{801, 111, ""}, {802, 222, ""}});
    // These are the rows that must be carried. 111 and 222 of the superseded 8001 are far from
    // them, so a wrong version would be seen at once.
    zeszloroczny(8002, {{801, 5, ""}, {802, -7, "z uwagą"}, {803, 1, ""}});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                           "VALUES (?, ?, '18', '4', 0, 'BILJ', 0, 1, 8002, 0)"),
            {kJb, kJst});

    // One empty table for a side of the sheet, since the carry-over takes assets and liabilities
    // apart.
    auto strona = [] {
        auto t = std::make_unique<db::MemTable>();
        t->addFieldDefs(TabeleSprawozdan::PolaPamieci(QStringLiteral("JBBILJ")));
        t->open();
        return t;
    };
    auto aktywa = strona(), pasywa = strona();
    aktywa->appendRecord({});
    aktywa->edit();
    pole(*aktywa, "ID_BILPOZ").setValue(901);
    // An amount already typed for this year, to show below that the carry-over sets the closing
    // amount back to 0.
    pole(*aktywa, "SKON").setAsFloat(3);
    aktywa->post();
    pasywa->appendRecord({});
    pasywa->edit();
    pole(*pasywa, "ID_BILPOZ").setValue(902);
    pasywa->post();
    int kroki = 0;
    const bilans::Przeniesienie p =
        bilans::PrzeniesZPoprzedniegoRoku(baza(), kontekst, *aktywa, *pasywa, [&kroki](int) { ++kroki; });
    // Three rows in last year's current version; 803 has no counterpart with ID_S_BILPOZ 30 this
    // year and is counted as not found. The progress callback runs for each row read, found or
    // not, so it also comes to 3.
    EXPECT_EQ(p.wierszy, 3);
    EXPECT_EQ(p.nieZnalezionych, 1);
    EXPECT_EQ(kroki, 3);
    // Last year's closing amount becomes this year's opening amount. The sign is kept, as -7
    // shows, and the remark comes over together with its mark.
    EXPECT_DOUBLE_EQ(pole(*aktywa, "SPOCZ").asFloat(), 5);
    EXPECT_DOUBLE_EQ(pole(*aktywa, "SKON").asFloat(), 0);
    EXPECT_DOUBLE_EQ(pole(*pasywa, "SPOCZ").asFloat(), -7);
    EXPECT_EQ(pole(*pasywa, "UWAGI").asString(), QStringLiteral("z uwagą"));
    EXPECT_EQ(pole(*pasywa, "JESTU").asString(), QStringLiteral("U"));
    EXPECT_EQ(bilans::KomunikatPrzeniesienia(p),
              QStringLiteral("Import został zakończony.\r\nIlość pozycji w poprzednim roku nie znalezionych w bieżącym roku: "
                             "1 / 3\r\n(Wykonanie importu \"Pozycji bilansu\" z poprzedniego roku może zmniejszyć ilość "
                             "nie znalezionych pozycji)"));
    // With nothing unmatched, the message stops after its first sentence; the counts and the hint
    // are added only when a position was not found.
    EXPECT_EQ(bilans::KomunikatPrzeniesienia({3, 0}), QStringLiteral("Import został zakończony."));
}

TEST_F(Bilans, TheVerificationSummaryGoesThroughTheUnitsSavedBalanceSheets)
{
    // Three units: one keyed a balance sheet with amounts, one saved an
    // empty one, one only began it.
    for (int id : {101, 102, 103})
        dodajJednostke(id);
    // Saves one sheet for the given unit the way a user would, through a module of its own. The
    // context has to name the unit before that module is built, and the loop of calls leaves it
    // changed, so the test puts kJb back afterwards.
    const auto zapisz = [this](int idJb, double skon) {
        const int id = raport(QStringLiteral("BILJ"), idJb, 0, true);
        kontekst.ID_JB = idJb;
        TdtmSprawJB_Bil m(nullptr, &kontekst);
        EXPECT_TRUE(m.Wczytaj(QStringLiteral("BILJ"), id));
        dopiszWiersz(*m.MemBILJ, 501, 0, skon);
        EXPECT_TRUE(m.ZapiszWTransakcji(id, false, klucz(QStringLiteral("BILJ"), idJb))) << m.OstatniBlad().toStdString();
        return id;
    };
    const int zKwotami = zapisz(101, 1234.56);
    // A saved sheet whose single row holds zeros: it has a row, yet there is nothing in it to
    // verify.
    zapisz(102, 0);
    raport(QStringLiteral("BILJ"), 103, -1, true);
    kontekst.ID_JB = kJb;

    TdmWeryfikacjaBilansowZestaw zestaw(baza(), OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")}),
                                        kJst, QStringLiteral("definicjaJB.pas"));
    QList<int> sprawdzone;
    PostepWeryfikacji p;
    // Both callbacks answer true, so neither of them breaks off the run.
    p.krok = [] { return true; };
    EXPECT_TRUE(zestaw.ProcesWeryfikacji(p, [&sprawdzone](const SprawozdanieDoWeryfikacji &s, QString &) {
        sprawdzone << s.IDSPRAW;
        return true;
    }));
    // Only the report with amounts reaches the callback. The zero one of 102 and the version -1 of
    // 103 are passed over without being handed out.
    EXPECT_EQ(sprawdzone, QList<int>{zKwotami});
}
