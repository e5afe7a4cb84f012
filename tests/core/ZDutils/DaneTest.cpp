// Dataset and query helpers, position keeping and the plain SQL objects on a
// real storage (both engines).
#include "../ScriptedUi.h"
#include "support/StanSesjiTestu.h"
#include "core/Appex.h"
#include "core/ZDutils/Baza.h"
#include "core/ZDutils/Dane.h"
#include "core/ZDutils/QueryJST.h"
#include "core/ZDutils/Zakladka.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ZDutils;

namespace {

// Drives the dataset helpers against a fresh temporary database whose JBD2 table holds four known
// rows. SetUp also hands that database to the session state, so objects built without a database
// of their own, such as TQueryJST, work on the same storage. Tests read results back through the
// datasets and read user messages from the scripted dialogs. TearDown clears the session before
// the database goes, because the session was given its address.
class Dane : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        tdb = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
        d().execute(QStringLiteral("CREATE TABLE JBD2 (IDD INTEGER NOT NULL, IDSPRAW INTEGER, PAR VARCHAR(4), "
                                   "NAZWA VARCHAR(40), R1 DOUBLE PRECISION, DATAWPR DATE, PRIMARY KEY (IDD))"));
        // The remainder splits the rows: IDD 1 and 3 get IDSPRAW 11, IDD 2 and 4 get 10. Row 3,
        // for instance, is (3, 11, '30', 'Wiersz ż3', 4.5). The counts expected in the tests
        // depend on this split; DATAWPR stays null.
        for (int i = 1; i <= 4; ++i)
            d().execute(QStringLiteral("INSERT INTO JBD2 (IDD, IDSPRAW, PAR, NAZWA, R1) VALUES (?, ?, ?, ?, ?)"),
                        {i, 10 + i % 2, QStringLiteral("%1").arg(i * 10), QStringLiteral("Wiersz ż%1").arg(i), i * 1.5});
        UstawSerwerSesji(d().isServer());
        UstawBazySesji(&d());
    }
    void TearDown() override
    {
        UstawStanSesji({});
        tdb.reset();
        ScriptedUi::TearDown();
    }
    db::Database &d() { return tdb->db(); }
    std::unique_ptr<testing_support::TempDatabase> tdb;
};

} // namespace

TEST_F(Dane, OtworzZapytanieReopensOnlyWhenGivenParameters)
{
    db::Query q(nullptr, &d());
    q.setObjectName("rxqrTest");
    q.setSql("select * from JBD2 where IDSPRAW = :ID and IDD > :OD");
    // IDSPRAW 11 matches rows 1 and 3, and the bound 0 excludes neither, hence two records.
    ASSERT_TRUE(OtworzZapytanie(&q, QVariantList{"ID", "OD"}, QVariantList{11, 0}));
    EXPECT_EQ(q.recordCount(), 2);
    // Moves off the first record, so that a needless reopening would show as recNo 1 instead of 2.
    q.last();
    // Open, nothing to change: stays open where it is.
    EXPECT_TRUE(OtworzZapytanie(&q, QVariant(), QVariant()));
    EXPECT_EQ(q.recNo(), 2);
    // New values do reopen the query: 10 selects rows 2 and 4, and the cursor is back on the first
    // of them.
    ASSERT_TRUE(OtworzZapytanie(&q, QVariantList{"ID", "OD"}, QVariantList{10, 0}));
    EXPECT_EQ(q.fieldByName("IDD").asInteger(), 2);
    // Arrays of unequal length: the message, false, and the query left as it was.
    EXPECT_FALSE(OtworzZapytanie(&q, QVariantList{"ID", "OD"}, QVariantList{11}));
    EXPECT_TRUE(q.active());
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().last().startsWith(
        QStringLiteral("Niezgodność nazw i wartości parametrów w trakcie pobierania danych z bazy.")));
}

TEST_F(Dane, FailedOpeningShowsShortMessageAndLogsTheStatement)
{
    QTemporaryDir dir;
    TAppException logger;
    logger.setErrorLog(dir.filePath("except.log"));
    UstawAppException(&logger);

    db::Table t(nullptr, &d(), "niema.db");
    t.setObjectName("tblNiema");
    EXPECT_FALSE(OtworzTabele(&t));
    ASSERT_EQ(dialogs->messages().size(), 1);
    // On the server the table's name was upper-cased without its extension before opening.
    EXPECT_EQ(dialogs->messages().last().text,
              QStringLiteral("Błąd otwarcia tabeli danych:\r\n%1\r\n(opis błędu logowany)")
                  .arg(d().isServer() ? QStringLiteral("NIEMA") : QStringLiteral("NIEMA.DB")));

    db::Query q(nullptr, &d());
    q.setObjectName("rxqrZle");
    // A date and a string parameter, to pin how each kind is written to the log.
    q.setSql("select * from NIEMA where DATA = :D and TYP = :T");
    q.paramByName("D").setAsDate(QDate(2019, 3, 31));
    q.paramByName("T").setAsString("D");
    TBladOtwarcia opcje;
    // With options passed, the caller also gets the error text back in TekstBledu.
    EXPECT_FALSE(OtworzTabele(&q, &opcje));
    EXPECT_FALSE(opcje.TekstBledu.isEmpty());
    EXPECT_EQ(dialogs->messages().last().text, QStringLiteral("Błąd otwarcia tabeli danych.\r\n(opis błędu logowany)"));
    QFile f(dir.filePath("except.log"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    // The context joins the database's name and the dataset's object name, which is why the query
    // was named above.
    EXPECT_TRUE(log.contains(QStringLiteral("Function: ZDutils.OtworzTabele(DB_JB.rxqrZle)")));
    // Values follow the order of the parameters in the statement, each quoted and closed by a
    // semicolon, with the date written month first.
    EXPECT_TRUE(log.contains(QStringLiteral("SQL:\r\nselect * from NIEMA where DATA = :D and TYP = :T\r\nParams: '03/31/2019';'D';")));
    // The logger is a local object registered by address, so the registration has to end before it
    // goes out of scope.
    UstawAppException(nullptr);
}

TEST_F(Dane, PostXResultBits)
{
    db::Table t(nullptr, &d(), "JBD2");
    ASSERT_TRUE(OtworzTabele(&t));
    EXPECT_EQ(PostX(&t), PostWynik::Zapisano);   // browse: only flushes
    // Two bits come back for a null dataset, so a caller that tests only Blad still notices the
    // failure.
    EXPECT_EQ(PostX(nullptr), PostWynik::BrakZbioru | PostWynik::Blad);
    t.edit();
    t.fieldByName("NAZWA").setAsString("nowa");
    EXPECT_EQ(PostX(&t, PostOpcja::OtworzPonownie), PostWynik::Zapisano);
    // A failing post: swallowed with 0x0080, raised again without it.
    t.append();
    // Row 1 exists already, so posting this one breaks the primary key.
    t.fieldByName("IDD").setAsInteger(1);
    EXPECT_EQ(PostX(&t, PostOpcja::WyciszBlad), PostWynik::Blad);
    // The swallowed failure left the new row pending, which is why the same post can fail a second
    // time. The cancel below discards it.
    EXPECT_THROW(PostX(&t), EDBEngineError);
    t.cancel();
}

TEST_F(Dane, EditXSuppressesHandlersAndRestoresThem)
{
    db::Table t(nullptr, &d(), "JBD2");
    t.open();
    int before = 0;
    // Counts the calls of the handler: none under flag 0x01, then one from the plain EditX, which
    // proves the handler was put back.
    t.beforeEdit = [&](db::DataSet &) { ++before; };
    EXPECT_TRUE(EditX(&t, 0x01));
    EXPECT_EQ(before, 0);
    // Back to browse, so that the next EditX really starts an edit.
    t.cancel();
    EXPECT_TRUE(EditX(&t));
    EXPECT_EQ(before, 1);
    t.cancel();
    EXPECT_FALSE(EditX(nullptr));
}

TEST_F(Dane, RefreshXReturnsToTheRowAndKeepsTheFilter)
{
    db::Query q(nullptr, &d());
    q.setSql("select * from JBD2 order by IDD");
    q.open();
    q.setFilter("IDSPRAW = 11");
    q.setFiltered(true);
    // The filter leaves rows 1 and 3, so the row to return to is IDD 3.
    q.last();
    const int idd = q.fieldByName("IDD").asInteger();
    // Changes the row behind the open query's back; the new name can be seen only if RefreshX
    // reads the data again.
    d().execute("UPDATE JBD2 SET NAZWA = 'x' WHERE IDD = 1");
    ASSERT_TRUE(RefreshX(&q, false, "IDD"));
    EXPECT_TRUE(q.filtered());
    EXPECT_EQ(q.fieldByName("IDD").asInteger(), idd);
    q.first();
    EXPECT_EQ(q.fieldByName("NAZWA").asString(), QStringLiteral("x"));
    EXPECT_FALSE(RefreshX(nullptr, true));
}

TEST_F(Dane, ZakladkaReturnsByKeyThenBookmark)
{
    db::Table t(nullptr, &d(), "JBD2");
    t.open();
    t.locate("IDD", 3);
    {
        // The key value is taken here, while the table stands on IDD 3; reopening then loses the
        // position, and Przywroc finds it by key.
        TZakladka z(&t, false, "IDD");
        EXPECT_EQ(z.PolaKlucza(), QStringLiteral("IDD"));
        t.close();
        t.open();
        EXPECT_TRUE(z.Przywroc());
        EXPECT_EQ(t.fieldByName("IDD").asInteger(), 3);
    }
    {
        // The second argument decides what a missing field does: false drops the whole key, true
        // keeps the fields that exist.
        TZakladka z(&t, false, "IDD;NIEMA");
        EXPECT_FALSE(z.MaPolaKlucza());
        TZakladka z2(&t, true, "IDD;NIEMA");
        EXPECT_EQ(z2.PolaKlucza(), QStringLiteral("IDD"));
        z.Przywroc();
        z2.Przywroc();
    }
    {
        // The row is deleted and the table reopened: neither key nor bookmark fits.
        TZakladka z(&t, false, "IDD");
        d().execute("DELETE FROM JBD2 WHERE IDD = 3");
        t.close();
        t.open();
        t.last();
        // Rows 1, 2 and 4 remain. A failed return leaves the cursor where last() put it, on IDD 4.
        EXPECT_FALSE(z.Przywroc());
        EXPECT_EQ(t.fieldByName("IDD").asInteger(), 4);
    }
    {
        TZakladka z(&t, false, "*");   // a table: its primary key
        EXPECT_EQ(z.PolaKlucza(), QStringLiteral("IDD"));
        z.Przywroc();
    }
    db::Query q(nullptr, &d());
    q.setSql("select IDD, NAZWA, R1 from JBD2");
    q.open();
    // For a query the asterisk means the selected fields, in the order of the select list.
    TZakladka zq(&q, false, "*");
    EXPECT_EQ(zq.PolaKlucza(), QStringLiteral("IDD;NAZWA;R1"));
}

TEST_F(Dane, UpperCasingForTheServer)
{
    // Keywords, names and parameters change case, but the quoted literal must not, or the
    // comparison would look for other data.
    EXPECT_EQ(SqlDuzymiLiterami("select * from jbd2 where nazwa = 'Łódź' and par = :par"),
              QStringLiteral("SELECT * FROM JBD2 WHERE NAZWA = 'Łódź' AND PAR = :PAR"));
    db::Query q(nullptr, &d());
    q.setSql("select * from jbd2 where nazwa <> 'a'");
    ZamienSqlNaDuzeLitery(&q);   // not live: unchanged
    EXPECT_EQ(q.sqlText(), QStringLiteral("select * from jbd2 where nazwa <> 'a'"));
}

TEST_F(Dane, QueryJSTAnswersInsteadOfRaising)
{
    TQueryJST q(nullptr, false, "select * from JBD2");
    ASSERT_TRUE(q.OtworzSQL());
    q.UstawSQL("SELECT * FROM jbd2");   // same statement in other case: stays open
    EXPECT_TRUE(q.active());
    EXPECT_EQ(q.IloscRekordow("select * from JBD2 where IDSPRAW = 11"), 2);
    // -1 marks a failed statement, as distinct from 0 for an empty result.
    EXPECT_EQ(q.IloscRekordow("select * from NIEMA"), -1);
    EXPECT_TRUE(q.BladOstatni);
    // A failed statement also counts as "no record", so true alone does not prove an empty result;
    // BladOstatni tells the two apart.
    EXPECT_TRUE(q.BrakRekordu("select * from NIEMA"));
    EXPECT_TRUE(q.UruchomSQL("update JBD2 set R1 = 0 where IDD = 1"));
    // A successful call clears the flag left by the failures above.
    EXPECT_FALSE(q.BladOstatni);
    EXPECT_FALSE(q.BrakRekordu("select * from JBD2 where R1 = 0"));

    TTableJST t(nullptr, "JBD2");
    ASSERT_TRUE(t.Otworz());
    struct Dup : TTableJST {
        using TTableJST::TTableJST;
        // Dopisz calls this to fill the new row; key 1 is taken, so the post must fail.
        bool UstawPola() override { fieldByName("IDD").setAsInteger(1); return true; }
    } dup(nullptr, "JBD2");
    ASSERT_TRUE(dup.Otworz());
    EXPECT_FALSE(dup.Dopisz());      // key violation: reported, writes refused from now on
    EXPECT_FALSE(dup.ZapisDozwolony);
    EXPECT_FALSE(dup.Wpisz());
    // The failed row was cancelled, not left pending in Insert.
    EXPECT_EQ(dup.state(), db::DataSetState::Browse);

    db::MemTable podpisy;
    podpisy.addField("IDSPRAW", db::FieldType::Integer);
    podpisy.createTable();
    // No row has IDSPRAW 77, so one is appended, and it is left unposted for the caller to finish
    // or cancel.
    EXPECT_TRUE(SprawozdPodpisyAppendEdit(&podpisy, 77));
    EXPECT_EQ(podpisy.state(), db::DataSetState::Insert);
    podpisy.cancel();
}
