// The database session on both storages: the period repair of the start
// script, the session period chosen at start, the object versions, the
// grouping rules, the keep-alive and the keys the server fills. (The start's
// own steps are tested with the start, in tests/shell.)
#include "SesjaFixture.h"

#include "core/DBPingJB.h"
#include "core/StanSesji.h"
#include "core/ZDutils/Baza.h"
#include "core/ZDutils/Pomocnicze.h"
#include "core/ZDutils/TransferDBF.h"
#include "core/ZDutils/Wzory.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <limits>

namespace {

// Every test starts with a built database that holds one PARAMS row and no periods. The session is
// not open yet, so a test first inserts its rows and then calls otworzSesje itself.
class SesjaTest : public SesjaFixture {
protected:
    void SetUp() override
    {
        // The order matters: the base writes the INI file from which zbudujBaze reads where the
        // database goes, and the PARAMS row needs that database to exist.
        SesjaFixture::SetUp();
        zbudujBaze();
        wstawParams();
    }
    // Reads the session's in-memory record, not the database. The session pointer is not checked
    // here, so call it only after otworzSesje has returned non-null.
    QString pole(const char *nazwa) const
    {
        return dmMainJB::dtmMainJB()->MemMain->fieldByName(QLatin1String(nazwa)).asString();
    }
};

// The fixture writes OPZAM as "xxxx", so any code found afterwards comes from the start. The code
// is the quarter times 1000 minus OKRES2: quarter 2 with -200 gives 2200, quarter 4 with -50 gives
// 4050.
TEST_F(SesjaTest, PeriodRepairCodesEveryRowAndCopiesMissingQuarters)
{
    wstawOkresD("19", "2", 0, "B", {2019, 4, 1}, {2019, 6, 30});
    wstawOkresD("19", "2", -200, "B", {2019, 4, 1}, {2019, 4, 30});
    wstawOkresD("19", "2", -100, "B", {2019, 5, 1}, {2019, 5, 31});
    wstawOkresD("19", "2", -50, "B", {2019, 6, 1}, {2019, 6, 30});
    wstawOkresD("19", "4", -50, "AB", {2019, 12, 1}, {2019, 12, 31});
    // A quarter known only to OKRES, and one known to both.
    wstawOkresD("19", "3", 0, "B", {2019, 7, 1}, {2019, 9, 30}, "OKRES");
    // Quarter 2 is already in OKRESD, so it must not be added again, while quarter 3 has to be
    // copied over. Six rows are therefore expected from five in OKRESD and two in OKRES.
    wstawOkresD("19", "2", 0, "B", {2019, 4, 1}, {2019, 6, 30}, "OKRES");

    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // otworzSesje closed the helper connection, so this query opens a new one and reads what the
    // start has committed.
    const QList<QVariantList> w = wiersze("SELECT OKRES, OKRES2, OPZAM FROM OKRESD ORDER BY OKRES, OKRES2");
    QStringList kody;
    for (const QVariantList &r : w)
        kody << r[0].toString().trimmed() + QLatin1Char('/') + r[1].toString() + QLatin1Char('=') + r[2].toString();
    EXPECT_EQ(kody, QStringList({"2/-200=2200", "2/-100=2100", "2/-50=2050", "2/0=2000", "3/0=3000", "4/-50=4050"}));
}

TEST_F(SesjaTest, UnitsCurrentReportsAreMarkedWhereTheMarkIsMissing)
{
    // The units' rows (not the pseudo-units' from 90000 on) get RODZSPR "J":
    // on the server at every start where a row lacks it, locally once, when
    // the start adds the column (and KONS) to an older table.
    enum class Tabela { JakZbudowana, BezRodzsprIKons, BezRodzspr };
    // Each expected text is ID_JB, a bar and RODZSPR after the start. The server replaces even a
    // foreign "X", while a local table that already has the column keeps its values. With only
    // RODZSPR missing the column is added but the rows stay null.
    const struct {
        const char *opis;
        bool serwer;
        Tabela tabela;
        QStringList oczekiwane;
    } przypadki[] = {
        {"server", true, Tabela::JakZbudowana, {"1|J", "2|J", "3|J", "90000|<null>"}},
        {"local table with the columns", false, Tabela::JakZbudowana, {"1|<null>", "2|X", "3|J", "90000|<null>"}},
        {"local table without them", false, Tabela::BezRodzsprIKons, {"1|J", "2|J", "3|J", "90000|<null>"}},
        {"local table with KONS only", false, Tabela::BezRodzspr, {"1|<null>", "2|<null>", "3|<null>", "90000|<null>"}},
    };
    for (const auto &p : przypadki) {
        // Cases of the other storage are skipped: a Firebird run does the first one, a local run
        // the remaining three.
        if (p.serwer != serwer())
            continue;
        SCOPED_TRACE(p.opis);
        // The framework has already run SetUp, so it is undone by hand before each case. TearDown
        // closes the session and the helper connection before their folder is deleted. If the old
        // file stayed, zbudujBaze would return early and the rows of the previous case would
        // remain. The framework's own TearDown then pairs with the last SetUp.
        TearDown();
        QDir(folderDanych()).removeRecursively();   // a new database for each case
        SetUp();
        const bool zKolumna = p.tabela == Tabela::JakZbudowana;
        if (!zKolumna) {
            // The index has to go first, because SQLite refuses to drop a column that an index
            // still uses. Only local cases get here.
            sql("DROP INDEX JBSPRAWAKT_RODZSPR");
            sql("ALTER TABLE JBSPRAWAKT DROP COLUMN RODZSPR");
            if (p.tabela == Tabela::BezRodzsprIKons)
                sql("ALTER TABLE JBSPRAWAKT DROP COLUMN KONS");
        }
        // One row without a mark, one with another mark, one already marked "J", and one
        // pseudo-unit at the 90000 boundary, which must stay unmarked in each case.
        const struct {
            int jb;
            const char *typ;
            const char *rodzaj;
        } wiersze_[] = {{1, "D", nullptr}, {2, "W", "X"}, {3, "Z", "J"}, {90000, "D", nullptr}};
        // The column name, its placeholder and the third value are added or left out together, so
        // the parameter count always matches the statement. Without the column the marks above are
        // not stored, and all four rows start alike.
        for (const auto &w : wiersze_)
            sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST%1) "
                               "VALUES (?, 7, '19', '4', 0, ?, 0, 0%2)")
                    .arg(zKolumna ? QStringLiteral(", RODZSPR") : QString(), zKolumna ? QStringLiteral(", ?") : QString()),
                zKolumna ? QVariantList{w.jb, QString::fromLatin1(w.typ), w.rodzaj ? QVariant(QString::fromLatin1(w.rodzaj)) : QVariant()}
                         : QVariantList{w.jb, QString::fromLatin1(w.typ)});
        ASSERT_NE(otworzSesje(), nullptr);
        QStringList znaczniki;
        for (const QVariantList &w : wiersze("SELECT ID_JB, RODZSPR FROM JBSPRAWAKT ORDER BY ID_JB"))
            znaczniki << w[0].toString() + QLatin1Char('|') + testing_support::tekst(w[1]);
        EXPECT_EQ(znaczniki, p.oczekiwane);
        EXPECT_TRUE(testing_support::kolumny(baza(), QStringLiteral("JBSPRAWAKT")).contains(QStringLiteral("KONS")));
    }
}

// The quarter row of 2019 must win over its own months, over the older year, and over the later
// 2020 row, whose OPOTW is "A".
TEST_F(SesjaTest, SessionTakesTheLatestPeriodOfThisProgram)
{
    wstawOkresD("18", "4", 0, "B", {2018, 10, 1}, {2018, 12, 31});
    wstawOkresD("19", "4", -200, "B", {2019, 10, 1}, {2019, 10, 31});
    wstawOkresD("19", "4", -100, "B", {2019, 11, 1}, {2019, 11, 30});
    wstawOkresD("19", "4", 0, "B", {2019, 10, 1}, {2019, 12, 31});
    wstawOkresD("20", "1", 0, "A", {2020, 1, 1}, {2020, 3, 31});   // the sibling program's only
    // The key repeats the period expected to be chosen and the IDJST 7 of the PARAMS row; the name
    // and district checked below come from this row.
    sql("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, WK, PK, GK, GT, PT, NAZWA, TYPJST, ZWK, WOJEWODZTWO, POWIAT, GMINA) "
        "VALUES ('19', '4', 0, 7, '02', '01', '01', '1', '1', 'Gmina Testowa', 'G', '0201', 'dolnośląskie', 'bolesławiecki', 'Bolesławiec')");

    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_EQ(pole("ROK"), "19");
    EXPECT_EQ(pole("OKRES"), "4");
    EXPECT_EQ(pole("OkresOkres2"), "4000");
    EXPECT_EQ(pole("OkresNazwa"), QStringLiteral("IV kwartał"));
    EXPECT_EQ(dmMainJB::dtmMainJB()->MemMain->fieldByName("DPOCZ").asDate(), QDate(2019, 10, 1));
    EXPECT_EQ(dmMainJB::dtmMainJB()->MemMain->fieldByName("DKON").asDate(), QDate(2019, 12, 31));
    // This value comes from the PARAMS row that SetUp inserted.
    EXPECT_EQ(pole("RioW"), QStringLiteral("RIO Testowe"));
    // The JST of the period.
    EXPECT_EQ(pole("ID_JST"), "7");
    EXPECT_EQ(pole("NAZWA"), "Gmina Testowa");
    EXPECT_EQ(pole("Powiat"), QStringLiteral("bolesławiecki"));
    EXPECT_FALSE(pole("TblTypNgmL").isEmpty());   // the commune type's short name
    EXPECT_TRUE(dmMainJB::JestRokOd2004());
}

// The state is held by reference for the whole test, so each check shows how it follows the
// session: opened, edited, posted and finally released.
TEST_F(SesjaTest, TheSharedRoutinesWorkOnWhatTheSessionStandsOn)
{
    wstawOkresD("19", "4", 0, "B", {2019, 10, 1}, {2019, 12, 31});
    sql("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, NAZWA, TYPJST) VALUES ('19', '4', 0, 7, 'Gmina Testowa', 'G')");
    TdtmMainJB *sesja = otworzSesje();
    ASSERT_NE(sesja, nullptr);

    // The storage, the databases and the record's period, unit and JST.
    const TStanSesji &stan = StanSesji();
    EXPECT_EQ(stan.serwer, serwer());
    EXPECT_EQ(ZDutils::JestInterBase(), serwer());
    EXPECT_EQ(stan.DB_JB, sesja->DB_JB.get());
    EXPECT_EQ(ZDutils::BazaSesji(), sesja->DB_JB.get());
    EXPECT_EQ(ZDutils::BazaSesji(true), sesja->DBi_JB.get());
    EXPECT_TRUE(stan.jestRekord);
    EXPECT_EQ(stan.okres, OkresSprawozdawczy(Rok("19"), KodOkresu("4")));
    EXPECT_EQ(stan.ID_JST, 7);
    EXPECT_EQ(ZDutils::KoniecOkresuSesji(), QDate(2019, 12, 31));
    // With both dates left empty the answer follows the session period: true for the end of 2019,
    // and false below once the record moves to 2004.
    EXPECT_TRUE(ZDutils::JestWzor2010("D", {}, {}));
    EXPECT_EQ(ZDutils::PodajNrWerSpr("D", 0), -1);   // no current report of that unit

    // A change of the record is seen at once, before it is posted.
    sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
        "VALUES (3, 7, '19', '4', 0, 'D', 0, 2, 41, 0)");
    // The insert opened the helper connection again beside the session; it is closed before the
    // session's own queries go on.
    zamknijPomocnicza();
    db::MemTable &rekord = *sesja->MemMain;
    rekord.edit();
    // The record is still in edit mode for the next two checks. Unit 3 now matches the inserted
    // report, so its WERSJA 2 is returned.
    rekord.fieldByName("ID_JB").setValue(3);
    EXPECT_EQ(stan.ID_JB, 3);
    EXPECT_EQ(ZDutils::PodajNrWerSpr("D", 0), 2);
    rekord.fieldByName("ROK").setValue(QStringLiteral("04"));
    rekord.fieldByName("OKRES").setValue(QStringLiteral("1"));
    rekord.post();
    EXPECT_EQ(ZDutils::KoniecOkresuSesji(), QDate(2004, 3, 31));
    EXPECT_FALSE(ZDutils::JestWzor2010("D", {}, {}));
    // The report belongs to 2019 quarter 4, so after the move to 2004 quarter 1 the same unit has
    // none.
    EXPECT_EQ(ZDutils::PodajNrWerSpr("D", 0), -1);
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // Without the session: no databases, no record; the storage kind stays.
    dmMainJB::ZwolnijDtmMainJB();
    EXPECT_EQ(stan.DB_JB, nullptr);
    EXPECT_FALSE(stan.jestRekord);
    EXPECT_THROW(ZDutils::BazaSesji(), EDatabaseError);
    EXPECT_THROW(ZDutils::KoniecOkresuSesji(), EDatabaseError);
    EXPECT_EQ(ZDutils::JestInterBase(), serwer());
    // -2 means there is no session record, unlike -1 for a missing report. The two throwing calls
    // above show no message, so the single one counted next comes from this call.
    EXPECT_EQ(ZDutils::PodajNrWerSpr("D", 0), -2);
    EXPECT_EQ(dialogs->messages().size(), 1);   // "Brak rekordu sesji", reported
}

// November (-100) beats October (-200) because the larger OKRES2 is the later month. The record
// then holds "K" and 0 instead of the row's own "4" and -100, and only OkresOkres2 still tells the
// month: 4000 + 100 = 4100.
TEST_F(SesjaTest, WithoutTheQuarterRowTheLatestMonthIsTheSessionPeriod)
{
    wstawOkresD("19", "4", -200, "B", {2019, 10, 1}, {2019, 10, 31});
    wstawOkresD("19", "4", -100, "B", {2019, 11, 1}, {2019, 11, 30});
    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_EQ(pole("OKRES"), "K");
    EXPECT_EQ(pole("OkresOkres2"), "4100");
    EXPECT_EQ(pole("Okres2"), "0");
}

// Only the PARAMS row exists. Having no period is not an error: the session opens, the fields are
// blank and nothing is reported.
TEST_F(SesjaTest, NoPeriodLeavesTheSessionPeriodEmpty)
{
    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_EQ(pole("ROK"), "");
    EXPECT_EQ(pole("OKRES"), "");
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// Both ends of a version's date range count: the last day of 2009 still gives the old name and the
// next day the new one. An object without a row gets its own name back.
TEST_F(SesjaTest, ObjectVersionValidOnADate)
{
    sql("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, ?, ?)",
        {"frSprW_csv.frf", "frSprW_csv_2009.frf", QDate(2000, 1, 1), QDate(2009, 12, 31)});
    sql("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, ?, ?)",
        {"frSprW_csv.frf", "frSprW_csv.frf", QDate(2010, 1, 1), QDate(2080, 12, 31)});
    wstawOkresD("09", "4", 0, "B", {2009, 10, 1}, {2009, 12, 31});
    ASSERT_NE(otworzSesje(), nullptr);
    using dmMainJB::PodajWersjeObiektu;
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf", "", "", QDate(2009, 12, 31)), "frSprW_csv_2009.frf");
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf", "", "", QDate(2010, 1, 1)), "frSprW_csv.frf");
    EXPECT_EQ(PodajWersjeObiektu("frInny.frf", "", "", QDate(2010, 1, 1)), "frInny.frf");
    // Without a date: the end of the session period (2009 quarter 4), or of the period given.
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf"), "frSprW_csv_2009.frf");
    // The given period overrides the session's, which still ends in 2009 and would select the
    // older version.
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf", "10", "A"), "frSprW_csv.frf");
}

TEST_F(SesjaTest, GroupingRulesNeedTheSwitchAndThePeriod)
{
    wstawOkresD("19", "1", 0, "B", {2019, 1, 1}, {2019, 3, 31});
    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_FALSE(dmMainJB::JestGrupowanieOd2019());   // the seed row has ParNum 0
    dmMainJB::dtmMainJB()->DB_JB->execute("UPDATE CONF SET PARNUM = 1 WHERE KOD = 'IsGrpw'");
    // The session opened TblConf before the update, so its rows are read again for the switch to
    // be seen.
    dmMainJB::dtmMainJB()->TblConf->refresh();
    EXPECT_TRUE(dmMainJB::JestGrupowanieOd2019());
}

// Minutes become milliseconds: 5 gives 300000. 40000 would give 2400000000, above the int limit of
// 2147483647, so the interval is held at that limit. Text that is not a number counts as no
// keep-alive.
TEST_F(SesjaTest, KeepAliveStartsForAnyPositiveIntervalAndNeverEndsTheStart)
{
    const struct {
        const char *minuty;
        int interwal;   // 0: no keep-alive
    } przypadki[] = {
        {"", 0}, {"0", 0}, {"-3", 0}, {"abc", 0}, {"5", 300000},
        {"40000", std::numeric_limits<int>::max()},          // more than the timer holds
        {"99999999999", std::numeric_limits<int>::max()},
    };
    for (const auto &p : przypadki) {
        ini("Settings", "timeoutMins", QString::fromLatin1(p.minuty));
        TdtmMainJB *sesja = otworzSesje();
        ASSERT_NE(sesja, nullptr) << p.minuty;
        EXPECT_FALSE(Main::ProgramZatrzymany()) << p.minuty;
        if (p.interwal == 0) {
            EXPECT_EQ(sesja->DBPing(), nullptr) << p.minuty;
        } else {
            ASSERT_NE(sesja->DBPing(), nullptr) << p.minuty;
            EXPECT_TRUE(sesja->DBPing()->Stoper.isActive());
            EXPECT_EQ(sesja->DBPing()->Stoper.interval(), p.interwal) << p.minuty;
            // Called directly, so the test does not wait for the timer; the message check below
            // covers this tick too.
            sesja->DBPing()->StoperTimer();   // a tick: the count query, nothing shown
        }
        EXPECT_TRUE(dialogs->messages().isEmpty()) << p.minuty;
        // Released in each round so that the next one opens a new session with the interval just
        // written.
        dmMainJB::ZwolnijDtmMainJB();
    }
}

// Where the server assigns the key the field must not be writable; on local storage it stays
// writable.
TEST_F(SesjaTest, KeysTheServerFillsAreReadOnlyThere)
{
    TdtmMainJB *sesja = otworzSesje();
    ASSERT_NE(sesja, nullptr);
    ASSERT_TRUE(sesja->TblConf->active());
    EXPECT_EQ(sesja->TblConf->fieldByName("IDPAR").readOnly(), serwer());
    db::Table naglowki(nullptr, sesja->DB_JB.get(), serwer() ? QStringLiteral("JBSPRAWOZD") : QStringLiteral("jbsprawozd.db"));
    // The handler must be set before open(), since it runs on opening and sets the key field's
    // read-only state. The tables borrow the session's database and, as locals, are gone before
    // TearDown releases it.
    naglowki.afterOpen = [sesja](db::DataSet &ds) { sesja->TabelaAfterOpen(ds); };
    naglowki.open();
    EXPECT_EQ(naglowki.fieldByName("IDSPRAW").readOnly(), serwer());
    // A table with no such key: nothing changes.
    db::Table okresy(nullptr, sesja->DB_JB.get(), QStringLiteral("OKRESD"));
    okresy.afterOpen = [sesja](db::DataSet &ds) { sesja->TabelaAfterOpen(ds); };
    okresy.open();
    for (int i = 0; i < okresy.fieldCount(); ++i)
        EXPECT_FALSE(okresy.fields(i).readOnly()) << okresy.fields(i).fieldName().toStdString();
}

} // namespace
