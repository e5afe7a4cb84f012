// The building blocks that the upgrade steps share, on the storage under
// test: the table check, column changes, table rebuilds of the local storage,
// field changes, template-version and rule rows, the query helpers, the
// position dictionary reload.
#include "PomocTestow.h"

#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/ApdejtObiektyWersje.h"
#include "dbupgrade/ApdejtSBledy.h"
#include "dbupgrade/BdeApiDodajPolePdx.h"
#include "dbupgrade/QueryFBapdejt.h"
#include "dbupgrade/dmMMutils.h"
#include "dbupgrade/uSprawS_sPRPOZ.h"
#include "dbupgrade/uUpgradeData.h"
#include "platform/base/Errors.h"

using pomoc::kolumny;
using pomoc::liczba;
using pomoc::tekst;
using pomoc::wartosc;
using pomoc::wiersze;
using pomoc::wykonaj;

namespace {

// Flattens the recorded dialog requests to their texts in the order they were shown, so a test can
// compare the whole list at once. An unexpected extra message then fails the comparison just as a
// wrong text does.
QStringList tekstyKomunikatow(const ui::ScriptedDialogService &d)
{
    QStringList out;
    for (const ui::MessageRequest &m : d.messages())
        out << m.text;
    return out;
}

} // namespace

// The shared fixture of these tests. Tests on small tables create their own, and tests that need
// the program's tables call zbudujBaze() first. The dialog messages add up over a test, so a size
// checked late in a test is the total since its start, not the count for the last call.
class Bloki : public TestAktualizacji {
protected:
    // A small table with three rows.
    void tabelaProbna()
    {
        // The inserts below leave B null in the three rows, and the column order ID, A, B is what
        // the later kolumny() comparisons start from. Changing either here changes the expected
        // values in several tests.
        wykonaj(baza(), QStringLiteral("CREATE TABLE TQ (ID INTEGER NOT NULL, A VARCHAR(10), B INTEGER, PRIMARY KEY (ID))"));
        for (int i = 1; i <= 3; ++i)
            wykonaj(baza(), QStringLiteral("INSERT INTO TQ (ID, A) VALUES (?, ?)"), {i, QStringLiteral("w%1").arg(i)});
    }
    // Sets nothing but the database pointer and leaves the other fields at their defaults. The
    // pointer refers to the fixture's database, so the context must not be used after the test
    // ends.
    TKontekstAktualizacji kontekst()
    {
        TKontekstAktualizacji k;
        k.DB_JB = &baza();
        return k;
    }
};

// ---- the table check --------------------------------------------------------------------------

TEST_F(Bloki, TheTableCheckFindsATableByAnyOfItsNames)
{
    wykonaj(baza(), QStringLiteral("CREATE TABLE T_PUSTA (A INTEGER)"));
    for (const char *n : {"T_PUSTA", "t_pusta", "T_Pusta", "t_pusta.db"})
        EXPECT_TRUE(uUpgradeData::TabelaIstnieje(QString::fromLatin1(n))) << n;
    // A table that does not exist and a null name are ordinary answers: both give false, and the
    // check of the messages below shows that neither is reported to the user.
    EXPECT_FALSE(uUpgradeData::TabelaIstnieje(QStringLiteral("BRAK_TABELI")));
    EXPECT_FALSE(uUpgradeData::TabelaIstnieje(QString()));
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // A database that cannot be reached: false and one message.
    baza().close();
    // T_PUSTA does exist, yet the answer is false because the check could not run. A caller cannot
    // tell the two cases apart by the result; the message is what marks the failure.
    EXPECT_FALSE(uUpgradeData::TabelaIstnieje(QStringLiteral("T_PUSTA")));
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("Błąd w trakcie sprawdzania istnienia tabeli T_PUSTA")));
    baza().open();
}

// ---- server column changes ------------------------------------------------------------------------

TEST_F(Bloki, ColumnChangesLookFirstAndChangeNothingTheSecondTime)
{
    tabelaProbna();
    TQueryFBapdejt q(baza());
    q.setTabela(QStringLiteral("TQ"));

    // Present, no fill value, no position: true and nothing else.
    q.setPole(QStringLiteral("a"));
    // The lower-case name matches column A, and no column type has been set yet: an existing
    // column needs none, because nothing has to be created.
    EXPECT_TRUE(q.DodajPole());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "A", "B"}));

    // Missing with a fill value: every row gets it.
    q.setPole(QStringLiteral("C"));
    q.TypPola = QStringLiteral("CHAR(1) CHARACTER SET WIN1250");
    q.WartoscDomyslna = QStringLiteral("'T'");
    EXPECT_TRUE(q.DodajPole());
    // The count of 3 is the number of rows from tabelaProbna(), so rows that were there before the
    // column was added have the value too.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM TQ WHERE C = 'T'")), 3);

    // Present: only the empty values are filled.
    wykonaj(baza(), QStringLiteral("UPDATE TQ SET C = 'N' WHERE ID = 1"));
    // The rows now hold N, null and T. The next DodajPole() must turn them into N, T, T: a value
    // the user has changed survives a repeated upgrade step, and a gap is closed.
    wykonaj(baza(), QStringLiteral("UPDATE TQ SET C = NULL WHERE ID = 2"));
    EXPECT_TRUE(q.DodajPole());
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT C FROM TQ WHERE ID = 1"))), QStringLiteral("N"));
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT C FROM TQ WHERE ID = 2"))), QStringLiteral("T"));

    // Filling and dropping a column that is not there: true, nothing done.
    q.setPole(QStringLiteral("BRAK"));
    // The type and fill value of column C are still set on q at this point, but WstawWartosc()
    // does not create the missing column with them, as the column list at the end confirms.
    EXPECT_TRUE(q.WstawWartosc());
    EXPECT_TRUE(q.UsunPole());
    q.setPole(QStringLiteral("C"));
    EXPECT_TRUE(q.UsunPole());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "A", "B"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Bloki, ARequiredColumnIsFilledBeforeItBecomesRequired)
{
    tabelaProbna();
    TQueryFBapdejt q(baza());
    q.setTabela(QStringLiteral("TQ"));
    q.setPole(QStringLiteral("WYM"));
    // A column cannot be required while existing rows hold null in it, so the zeros have to be
    // written before the NOT NULL takes effect.
    q.TypPola = QStringLiteral("INTEGER NOT NULL");
    q.WartoscDomyslna = QStringLiteral("0");
    EXPECT_TRUE(q.DodajPole());
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM TQ WHERE WYM = 0")), 3);
    // The insert names no WYM and is refused. That proves the column is required, and also that
    // the fill value 0 went into the existing rows without becoming a default for new ones.
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO TQ (ID) VALUES (4)")), EDBEngineError);

    // Without a fill value the rows that exist cannot give it values.
    q.setPole(QStringLiteral("WYM2"));
    // The fill value stays on q from one column to the next. Without this clear, WYM2 would be
    // filled with 0 like WYM and the failing case would not be reached.
    q.WartoscDomyslna.clear();
    EXPECT_FALSE(q.DodajPole());
    EXPECT_EQ(dialogs->messages().size(), 1);
    // A false result does not mean that the table is unchanged: the column was added and stays,
    // but as an optional one. The insert below gives no WYM2 and is accepted, while WYM is still
    // required and must be given.
    EXPECT_TRUE(kolumny(baza(), QStringLiteral("TQ")).contains(QStringLiteral("WYM2")));
    EXPECT_NO_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO TQ (ID, WYM) VALUES (5, 1)")));
}

TEST_F(Bloki, ColumnPositionsAreSetOnTheServerOnly)
{
    tabelaProbna();
    TQueryFBapdejt q(baza());
    q.setTabela(QStringLiteral("TQ"));
    q.setPole(QStringLiteral("N1"));
    q.TypPola = QStringLiteral("DOUBLE PRECISION");
    // Positions count from 1, so 2 places N1 directly after ID and moves A and B one place on.
    q.Pozycja = 2;
    if (!pomoc::serwer()) {
        // The local storage adds at the end and says so.
        EXPECT_FALSE(q.DodajPole());
        // The result is false because the position could not be honoured, although the column
        // itself was added. A caller that needs just the column must look at the table, not at the
        // result.
        EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "A", "B", "N1"}));
        EXPECT_FALSE(q.PrzesunPole());
        return;
    }
    EXPECT_TRUE(q.DodajPole());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "N1", "A", "B"}));
    // Already in place: nothing moves; a place beyond the end is the last one.
    EXPECT_TRUE(q.PrzesunPole());
    q.Pozycja = 99;
    // With four columns, 99 is treated as 4: N1 leaves place 2 and goes behind B. The repeated
    // call further down finds it already last and moves nothing, so a position beyond the end can
    // be applied again without effect.
    EXPECT_TRUE(q.PrzesunPole());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "A", "B", "N1"}));
    EXPECT_TRUE(q.PrzesunPole());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "A", "B", "N1"}));
    // A missing column is not moved.
    q.setPole(QStringLiteral("BRAK"));
    EXPECT_FALSE(q.PrzesunPole());
}

TEST_F(Bloki, EveryColumnChangeOfAMissingTableIsReportedAndFalse)
{
    TQueryFBapdejt q(baza());
    q.KontekstBledu = QStringLiteral("Test.Kroku");
    q.setTabela(QStringLiteral("BRAK_TABELI"));
    q.setPole(QStringLiteral("X"));
    q.TypPola = QStringLiteral("INTEGER");
    q.WartoscDomyslna = QStringLiteral("0");
    // A missing table is an error for the three calls, and each reports it once, which gives the
    // three messages. A missing column in an existing table is different: there WstawWartosc() and
    // UsunPole() return true and show nothing.
    EXPECT_FALSE(q.DodajPole());
    EXPECT_FALSE(q.WstawWartosc());
    EXPECT_FALSE(q.UsunPole());
    EXPECT_EQ(dialogs->messages().size(), 3);
}

// ---- table rebuilds of the local storage -----------------------------------------------------------

TEST_F(Bloki, ARebuildInsertsFieldsAtTheirPlacesAndKeepsRowsKeysIndexesAndTriggers)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "the local storage only";
    zbudujBaze();
    // JBSPRAWPLAN: generated key, unique index, generator trigger.
    const QString plan = QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2) "
                                        "VALUES (1, 2, '19', '1', 0, 'RB33', '750', '75023', ?, '')");
    // This row exists before the rebuild and takes the first generated key, PODTYP 1, by which it
    // is looked up afterwards. VAL1 is a parameter so that the same statement can later repeat the
    // row with x or make a new one with y.
    wykonaj(baza(), plan, {QStringLiteral("x")});
    // The view is created before the rebuild, because a rebuild that replaces the table must leave
    // the views on it working. It is read again at the end of this part.
    wykonaj(baza(), QStringLiteral("CREATE VIEW V_PLAN AS SELECT PODTYP, TYPSPR FROM JBSPRAWPLAN"));
    const QStringList przed = kolumny(baza(), QStringLiteral("JBSPRAWPLAN"));
    // Three cases in one call: NOWE1 at place 1 goes first, NOWE2 at place 99 goes last, and
    // TYPSPR is already in the table, so its entry is passed over and neither duplicates nor moves
    // the column.
    dmMMutils::DodajPolaPdx(baza(), QStringLiteral("JBSPRAWPLAN"),
                            {{QStringLiteral("NOWE1"), 1, 10, 1}, {QStringLiteral("NOWE2"), 6, 0, 99}, {QStringLiteral("TYPSPR"), 1, 4, 3}});
    // The expected list is built from the columns read before the rebuild, so the test needs no
    // change when the catalogue gives this table another column.
    QStringList oczekiwane = przed;
    oczekiwane.prepend(QStringLiteral("NOWE1"));
    oczekiwane.append(QStringLiteral("NOWE2"));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("JBSPRAWPLAN")), oczekiwane);
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT VAL1 FROM JBSPRAWPLAN WHERE PODTYP = 1"))), QStringLiteral("x"));
    // The unique index still refuses a repeated plan row; the key is still generated.
    EXPECT_THROW(wykonaj(baza(), plan, {QStringLiteral("x")}), EDBEngineError);
    wykonaj(baza(), plan, {QStringLiteral("y")});
    // The key goes on from 1 to 2: the rebuild has not reset the generator, and the refused insert
    // just before has not used up a number.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE VAL1 = 'y'")), 2);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM V_PLAN")), 2);

    // One field into a three-field table: at 1 it goes first, at 4 last.
    wykonaj(baza(), QStringLiteral("CREATE TABLE T3 (A INTEGER, B INTEGER, C INTEGER)"));
    // P1 makes this a four-field table, so the place 5 asked for P4 in the next call is the one
    // directly behind C. That call also names the table in lower case and still finds it.
    dmMMutils::DodajPolaPdx(baza(), QStringLiteral("T3"), {{QStringLiteral("P1"), 7, 0, 1}});
    dmMMutils::DodajPolaPdx(baza(), QStringLiteral("t3"), {{QStringLiteral("P4"), 5, 0, 5}});
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"P1", "A", "B", "C", "P4"}));
    // A is taken out of the second place and put at the end; the remaining columns keep their
    // order among themselves.
    dmMMutils::PrzeniesKolumneNaKoniec(baza(), QStringLiteral("T3"), QStringLiteral("A"));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"P1", "B", "C", "P4", "A"}));
}

TEST_F(Bloki, ARebuildThatFailsLeavesTheTableAsItWas)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "the local storage only";
    wykonaj(baza(), QStringLiteral("CREATE TABLE T3 (A INTEGER, B INTEGER)"));
    wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A) VALUES (1)"));
    // B is empty in the row: it cannot be made required.
    EXPECT_THROW(dmMMutils::UstawKontrolePola(baza(), QStringLiteral("T3"), QStringLiteral("B"), std::nullopt, std::nullopt, std::nullopt, true),
                 EDBEngineError);
    EXPECT_EQ(kolumny(baza(), QStringLiteral("T3")), QStringList({"A", "B"}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM T3")), 1);
    // sqlite_master lists tables, indexes, triggers and views alike, so a count of 0 means that
    // the failed rebuild left none of its working objects under such a name.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE '%PRZEBUDOWA%'")), 0);
}

TEST_F(Bloki, AnIntegerFieldGetsItsValidityCheck)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "the local storage only";
    // In the calls below the three optional arguments are the lower bound, the upper bound and the
    // default, in that order, and the last argument makes the field required. std::nullopt means
    // that the field has no such setting afterwards.
    wykonaj(baza(), QStringLiteral("CREATE TABLE T3 (A INTEGER, B INTEGER)"));
    // A default alone: not required, no bounds.
    dmMMutils::UstawKontrolePola(baza(), QStringLiteral("T3"), QStringLiteral("B"), std::nullopt, std::nullopt, 0, false);
    EXPECT_EQ(dmMMutils::WartoscDomyslnaKolumny(baza(), QStringLiteral("T3"), QStringLiteral("B")), QStringLiteral("0"));
    wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A) VALUES (1)"));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT B FROM T3 WHERE A = 1")), 0);
    // With no bounds set, -50 is accepted. The row is deleted again because it would break the
    // bounds -1 to 1 that are set next on the existing rows.
    wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B) VALUES (2, -50)"));
    wykonaj(baza(), QStringLiteral("DELETE FROM T3 WHERE A = 2"));
    // Bounds replace the old check.
    dmMMutils::UstawKontrolePola(baza(), QStringLiteral("T3"), QStringLiteral("B"), -1, 1, std::nullopt, true);
    // The value 2 is above the upper bound 1. The next insert leaves B out and fails as well,
    // because the earlier default 0 is gone and the field is now required; 1 lies on the bound and
    // is accepted.
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B) VALUES (3, 2)")), EDBEngineError);
    EXPECT_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A) VALUES (3)")), EDBEngineError);
    EXPECT_NO_THROW(wykonaj(baza(), QStringLiteral("INSERT INTO T3 (A, B) VALUES (3, 1)")));
    // The call that set the bounds gave no default, and that removed the old one. A caller that
    // wants to keep a default has to pass it again.
    EXPECT_EQ(dmMMutils::WartoscDomyslnaKolumny(baza(), QStringLiteral("T3"), QStringLiteral("B")), QString());
}

// The conversion works on the text of a declaration and touches no table, so this test runs on
// both storages. NOT NULL and DEFAULT must survive, also behind a collation that is cut out, as in
// the VARCHAR(5) case. Subtype 1 is the server's number for text and becomes TEXT like the named
// form, while subtype 0 is binary and stays as it is.
TEST_F(Bloki, AServerColumnTypeIsDeclaredLocallyAsTheCatalogueDeclaresIt)
{
    // Character sets, segment sizes and the server's collations go; texts get
    // no collation (standard tools read the file); a memo is TEXT.
    const struct {
        const char *serwer;
        const char *lokalnie;
    } przypadki[] = {
        {"VARCHAR(10) CHARACTER SET WIN1250 COLLATE PXW_PLK", "VARCHAR(10)"},
        {"CHAR(2) NOT NULL", "CHAR(2) NOT NULL"},
        {"T_YESNO DEFAULT 'N'", "CHAR(1) DEFAULT 'N'"},
        {"BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET UTF8", "TEXT"},
        {"blob sub_type 1", "TEXT"},
        {"VARCHAR(5) COLLATE UNICODE NOT NULL", "VARCHAR(5) NOT NULL"},
        {"BLOB SUB_TYPE 0", "BLOB SUB_TYPE 0"},
        {"DOUBLE PRECISION DEFAULT 0", "DOUBLE PRECISION DEFAULT 0"},
        {"INTEGER NOT NULL", "INTEGER NOT NULL"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(dmMMutils::TypLokalny(QString::fromLatin1(p.serwer)), QString::fromLatin1(p.lokalnie)) << p.serwer;
}

// ---- field changes through the field adder ----------------------------------------------------------

TEST_F(Bloki, TheFieldAdderWorksOnTheLocalStorageAndAnswersAtOnceOnTheServer)
{
    tabelaProbna();
    TBdeApiDodajPolePdx p(baza());
    // The name is stored in upper case with the extension .DB added when it is missing; a name
    // that already has the extension does not get a second one.
    p.UstawNazweTabeli(QStringLiteral("tq"));
    EXPECT_EQ(p.PodajNazweTabeli(), QStringLiteral("TQ.DB"));
    p.UstawNazweTabeli(QStringLiteral("JBDOP.DB"));
    EXPECT_EQ(p.PodajNazweTabeli(), QStringLiteral("JBDOP.DB"));
    p.UstawNazweTabeli(QStringLiteral("buf_jbw2"));
    // The kind of buffer is asked for after the name is set and UstawKatalog() has run. It follows
    // from the name and not from the table itself: BUF_FJ does not exist in this database, as the
    // end of the test shows.
    p.UstawKatalog();
    EXPECT_TRUE(p.TabelaBuforaJB());
    p.UstawNazweTabeli(QStringLiteral("BUF_FJ"));
    p.UstawKatalog();
    EXPECT_TRUE(p.TabelaBuforaObca());

    p.UstawNazweTabeli(QStringLiteral("TQ"));
    p.NazwaPola = QStringLiteral("NOWE");
    p.TypPolaBDE = 6;
    p.PozycjaPola = 2;
    if (pomoc::serwer()) {
        // The answers of SprawdzPole() are 1 when the field is there, 0 when the table lacks it,
        // -1 when there is no such table, and -2 on the server. The other calls then return false
        // at once, which callers must not take for a failed change.
        EXPECT_EQ(p.SprawdzPole(), -2);
        EXPECT_FALSE(p.DodajPole());
        EXPECT_FALSE(p.ZmienValidInteger());
        EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "A", "B"}));
        return;
    }
    EXPECT_EQ(p.SprawdzPole(), 0);
    EXPECT_TRUE(p.DodajPole());
    EXPECT_EQ(kolumny(baza(), QStringLiteral("TQ")), QStringList({"ID", "NOWE", "A", "B"}));
    EXPECT_EQ(p.SprawdzPole(), 1);
    EXPECT_TRUE(p.DodajPole());   // present: nothing changes
    // The default counts when this flag is set together with the value. The insert below leaves
    // NOWE out and must read back 7.
    p.MaDomyslna = 1;
    p.WartoscDomyslnaPola = 7;
    EXPECT_TRUE(p.ZmienValidInteger());
    wykonaj(baza(), QStringLiteral("INSERT INTO TQ (ID) VALUES (9)"));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT NOWE FROM TQ WHERE ID = 9")), 7);
    // Not an integer field: refused, nothing changed.
    p.TypPolaBDE = 7;
    EXPECT_FALSE(p.ZmienValidInteger());
    // A table that is not there is passed over.
    p.UstawNazweTabeli(QStringLiteral("BUF_FJ"));
    EXPECT_EQ(p.SprawdzPole(), -1);
    // The type goes back to 6, which ZmienValidInteger() accepts as an integer; with the 7 of the
    // refused call, the result for the missing table could not be told from a refusal of the type.
    // A missing table gives true here, unlike in TQueryFBapdejt.
    p.TypPolaBDE = 6;
    EXPECT_TRUE(p.DodajPole());
    EXPECT_TRUE(p.ZmienValidInteger());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// ---- template versions -------------------------------------------------------------------------------

TEST_F(Bloki, ATemplateVersionRowIsFoundByItsNameInAnyCaseAndBroughtToTheValues)
{
    zbudujBaze();
    auto wiersz = [this](const QString &wersja) {
        // Both sides are compared in upper case, so the row is found however its name is spelled,
        // and a duplicate that differs only in letter case would show as a second entry. Dates are
        // cut to ten characters so that a time part does not matter.
        const auto w = wiersze(baza(), QStringLiteral("SELECT NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                                      "WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                               {wersja.toUpper()});
        QStringList out;
        for (const auto &r : w)
            out << QStringLiteral("%1|%2|%3|%4").arg(tekst(r[0]), tekst(r[1]), tekst(r[2]).left(10), tekst(r[3]).left(10));
        return out;
    };
    TApdejtObiektyWersje u(baza());
    u.NazwaObiektu = QStringLiteral("W2.xls");
    u.NazwaWersjiObiektu = QStringLiteral("W2_2009.xls");
    u.DataOd = QDate(2006, 6, 21);
    u.DataDo = QDate(2009, 12, 31);
    EXPECT_TRUE(u.Apdejt());
    // The second call must find the row of the first. The comparison with a one-element list below
    // would fail if it had inserted another.
    EXPECT_TRUE(u.Apdejt());
    EXPECT_EQ(wiersz(QStringLiteral("W2_2009.xls")), QStringList({"W2.xls|W2_2009.xls|2006-06-21|2009-12-31"}));

    // Found in other letter case; the stored letters stay; only the end differs.
    u.NazwaWersjiObiektu = QStringLiteral("w2_2009.XLS");
    u.DataDo = QDate(2010, 12, 31);
    EXPECT_TRUE(u.Apdejt());
    EXPECT_EQ(wiersz(QStringLiteral("W2_2009.xls")), QStringList({"W2.xls|W2_2009.xls|2006-06-21|2010-12-31"}));

    // Renaming: the old name exists → renamed letter for letter.
    u.NazwaWersjiObiektuPoprzednia = QStringLiteral("W2_2009.XLS");
    // The old name is given in yet another spelling and still finds the row. It stays set for the
    // later ZmienWersje() calls, which therefore keep looking for W2_2009 first, although it is
    // gone after this rename.
    u.NazwaWersjiObiektu = QStringLiteral("W2_1.xls");
    EXPECT_TRUE(u.ZmienWersje());
    EXPECT_EQ(wiersz(QStringLiteral("W2_1.xls")), QStringList({"W2.xls|W2_1.xls|2006-06-21|2010-12-31"}));
    // The old name no longer finds anything, so the rename changed the row in place instead of
    // adding a copy beside it.
    EXPECT_TRUE(wiersz(QStringLiteral("W2_2009.xls")).isEmpty());
    // The old name is missing and the new one exists: brought to the values.
    u.DataOd = QDate(2003, 1, 1);
    EXPECT_TRUE(u.ZmienWersje());
    EXPECT_EQ(wiersz(QStringLiteral("W2_1.xls")), QStringList({"W2.xls|W2_1.xls|2003-01-01|2010-12-31"}));
    // Neither exists: a new row.
    u.NazwaWersjiObiektu = QStringLiteral("W2_2.xls");
    EXPECT_TRUE(u.ZmienWersje());
    EXPECT_EQ(wiersz(QStringLiteral("W2_2.xls")).size(), 1);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(Bloki, ATemplateVersionOfAMissingTableIsReportedAndFalse)
{
    TApdejtObiektyWersje u(baza());
    u.KontekstBledu = QStringLiteral("uUpgradeData.probny");
    u.KomunikatBledu = QStringLiteral("Błąd w trakcie aktualizacji listy wydruków.");
    u.NazwaObiektu = u.NazwaWersjiObiektu = QStringLiteral("a.frf");
    // This test does not call zbudujBaze(), so the table of template versions is missing. Each of
    // the two calls returns false and shows its own message, which opens with the text the caller
    // supplied.
    EXPECT_FALSE(u.Apdejt());
    EXPECT_FALSE(u.ZmienWersje());
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_TRUE(dialogs->messages().first().text.startsWith(u.KomunikatBledu));
}

// ---- rule rows ---------------------------------------------------------------------------------------

TEST_F(Bloki, ARuleIsInsertedOnceAndOverwrittenByItsFourPartKey)
{
    zbudujBaze();
    TSBledyRec r;
    r.TYPSPR = QStringLiteral("F");
    r.POLE = QStringLiteral("A1P");
    r.KOLEJN = 100;
    r.FUNKCJA = QStringLiteral("F_A1P");
    r.TRESC = QStringLiteral("A1P;Plan dochodów ogółem");
    r.WARTOSC = true;
    r.ONLINE = false;
    r.TYP = QStringLiteral("B");
    r.DPOCZ = QDate(2010, 1, 1);
    r.DKON = QDate(2080, 12, 31);
    // The updaters read r when Apdejt() runs, not when they are built: the new TRESC set below
    // reaches the table through the same jb. The record must therefore outlive both updaters.
    TApdejtSBledyJB jb(baza(), r);
    TApdejtSBledyJST jst(baza(), r);
    EXPECT_TRUE(jb.Apdejt());
    r.TRESC = QStringLiteral("A1P;Plan dochodów razem");
    EXPECT_TRUE(jb.Apdejt());
    auto reguly = [this] {
        return wiersze(baza(), QStringLiteral("SELECT KOLEJN, TRESC, WARTOSC, ONLINE, DPOCZ FROM JBS_BLEDY WHERE FUNKCJA = 'F_A1P' ORDER BY KOLEJN"));
    };
    // TRESC is not part of the key, which consists of TYPSPR, POLE, KOLEJN and FUNKCJA, so the
    // second call overwrote the row. When KOLEJN changes to 101 further down, the key differs and
    // a second row appears beside the first.
    ASSERT_EQ(reguly().size(), 1);
    EXPECT_EQ(tekst(reguly()[0][1]), QStringLiteral("A1P;Plan dochodów razem"));
    // Logical values are stored as letters: true becomes T and false becomes N.
    EXPECT_EQ(tekst(reguly()[0][2]), QStringLiteral("T"));
    EXPECT_EQ(tekst(reguly()[0][3]), QStringLiteral("N"));
    EXPECT_EQ(tekst(reguly()[0][4]).left(10), QStringLiteral("2010-01-01"));
    // Another order number is another rule.
    r.KOLEJN = 101;
    EXPECT_TRUE(jb.Apdejt());
    EXPECT_EQ(reguly().size(), 2);
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // The shared rule table belongs to the sibling program: missing here.
    EXPECT_FALSE(jst.Apdejt());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("Tabela S_BLEDY")));
    EXPECT_TRUE(dialogs->messages().first().text.contains(QStringLiteral("nie istnieje.")));
    // The failure of the shared table stays with jst; the updater of the program's own table goes
    // on working afterwards.
    EXPECT_TRUE(jb.Apdejt());
}

TEST_F(Bloki, TheTableUpdaterWritesTheRuleAndStopsAfterAFailure)
{
    zbudujBaze();
    // A rule table whose columns carry the "S_" prefix.
    wykonaj(baza(), QStringLiteral("CREATE TABLE REGULY_S (TYPSPR VARCHAR(5), POLE VARCHAR(15), KOLEJN INTEGER, FUNKCJA VARCHAR(20), "
                                   "POLEOPIS VARCHAR(12), TRESC VARCHAR(255), WYRAZENIE VARCHAR(120), ZAZNACZ VARCHAR(80), "
                                   "S_SPRAWOZDAN VARCHAR(5), WARTOSC CHAR(1), LICZBA CHAR(1), S_TYP CHAR(1), ONLINE CHAR(1), "
                                   "DATA_MOD DATE, S_DPOCZ DATE, S_DKON DATE, PRIMARY KEY (TYPSPR, POLE, KOLEJN, FUNKCJA))"));
    {
        // The fields not assigned here keep the defaults of the updater, and the checks after the
        // block rely on them: GMPW, B and the start date 2007-10-01. They must arrive in
        // S_SPRAWOZDAN, S_TYP and S_DPOCZ, so the updater has to recognise the prefixed column
        // names.
        TSBledyUpdate u(baza(), QStringLiteral("REGULY_S"), QString());
        u.TYPSPR = QStringLiteral("Z");
        u.POLE = QStringLiteral("Z1");
        u.KOLEJN = 1;
        u.FUNKCJA = QStringLiteral("Z_1");
        EXPECT_TRUE(u.WpiszJB()) << tekstyKomunikatow(*dialogs).join(QLatin1Char('\n')).toStdString();
        u.TRESC = QStringLiteral("druga");
        EXPECT_TRUE(u.WpiszJB());
        u.FUNKCJA = QStringLiteral("z_1");   // letter case counts: another rule
        EXPECT_TRUE(u.WpiszJB());
    }
    const auto w = wiersze(baza(), QStringLiteral("SELECT FUNKCJA, TRESC, S_SPRAWOZDAN, S_TYP, S_DPOCZ FROM REGULY_S ORDER BY FUNKCJA"));
    // Three writes leave two rows, because the second had the key of the first. TRESC was still
    // set when the z_1 rule was written, so both rows hold the same text and the checks below hold
    // whichever of them sorts first.
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(tekst(w[0][1]), QStringLiteral("druga"));
    EXPECT_EQ(tekst(w[0][2]), QStringLiteral("GMPW"));
    EXPECT_EQ(tekst(w[0][3]), QStringLiteral("B"));
    EXPECT_EQ(tekst(w[0][4]).left(10), QStringLiteral("2007-10-01"));

    // The shared table cannot be opened: one message, and nothing is written.
    TSBledyUpdate u(baza(), QStringLiteral("JBS_BLEDY.DB"), QStringLiteral("S_BLEDY.DB"));
    // The outcome is settled when the updater is built: it is switched off and the message is
    // already there before the first WpiszJB(). Later calls return false even though JBS_BLEDY
    // itself exists, so a rule is not written to one table without the other.
    EXPECT_FALSE(u.Wlaczony());
    EXPECT_EQ(tekstyKomunikatow(*dialogs), QStringList({"Błąd w dostępie do procedur weryfikacji błędów."}));
    EXPECT_FALSE(u.WpiszJB());
    EXPECT_FALSE(u.WpiszJB());
}

// ---- the query helpers ---------------------------------------------------------------------------------

TEST_F(Bloki, TheQueryHelpersReadOneValueAndTurnConflictsIntoWarnings)
{
    zbudujBaze();
    TAktualizacjaBazy a(kontekst());
    a.DodajWersjeObiektu(QStringLiteral("jb_frSprZN2.frf"), QStringLiteral("jb_frSprZN2.frf"), QDate(2010, 1, 1), QDate(2080, 12, 31));
    EXPECT_TRUE(a.IstniejeWersjaObiektu(QStringLiteral("JB_FRSPRZN2.FRF")));
    // The name asked for is the tail of the stored one. The lookup ignores letter case but
    // compares whole names, so a part does not match.
    EXPECT_FALSE(a.IstniejeWersjaObiektu(QStringLiteral("frSprZN2.frf")));
    const auto w = wiersze(baza(), QStringLiteral("SELECT DATAOD, DATADO, TYPOBIEKTU, IDWERSJIOBIEKTU FROM S_OBIEKTYWERSJE "
                                                  "WHERE NAZWAWERSJIOBIEKTU = 'jb_frSprZN2.frf'"));
    ASSERT_GE(w.size(), 1);
    EXPECT_EQ(tekst(w[0][0]).left(10), QStringLiteral("2010-01-01"));
    EXPECT_EQ(tekst(w[0][1]).left(10), QStringLiteral("2080-12-31"));
    EXPECT_EQ(tekst(w[0][2]), QStringLiteral("<null>"));

    // A query without rows gives a null value and not an error, so callers can tell a missing row
    // from a stored zero.
    EXPECT_TRUE(a.PobierzWartosc(QStringLiteral("SELECT KOD AS wartosc FROM CONF WHERE KOD = 'brak'")).isNull());
    EXPECT_EQ(a.PobierzWartosc(QStringLiteral("SELECT 1 AS inna, COUNT(*) AS wartosc FROM CONF WHERE KOD = 'WerPl'")).toInt(), 1);
    EXPECT_EQ(a.PobierzWartosc(QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = 'WerPl'")).toInt(), 1);

    // A statement that fails for a missing object: nothing shown, true.
    EXPECT_TRUE(a.WykonajPolecenie(QStringLiteral("DROP TRIGGER BRAK_WYZWALACZA")));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    // A key violation: the warning, false.
    EXPECT_FALSE(a.WykonajPolecenie(QStringLiteral("INSERT INTO S_TYPGM (GT, TYPGMINY) SELECT GT, TYPGMINY FROM S_TYPGM")));
    EXPECT_EQ(tekstyKomunikatow(*dialogs), QStringList({"Wartosc musi byc unikalna!"}));
    // Reading a value does not swallow errors: a missing table throws, whereas WykonajPolecenie()
    // treats a missing object as already dealt with and returns true.
    EXPECT_THROW(a.PobierzWartosc(QStringLiteral("SELECT X FROM BRAK_TABELI")), EDBEngineError);
}

// ---- the position dictionary ---------------------------------------------------------------------------

TEST_F(Bloki, ThePositionDictionaryIsReloadedWholeOrNotAtAll)
{
    zbudujBaze();
    using uSprawS_sPRPOZ::NazwaPozycji385Aktualna;
    EXPECT_TRUE(NazwaPozycji385Aktualna(baza()));
    // The size of the shipped dictionary is read and not written down as a number, and the later
    // steps compare with it. The lower limit below keeps those comparisons from passing on an
    // almost empty table.
    const int wszystkie = liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ"));
    ASSERT_GT(wszystkie, 50);

    // Named in other letter case: out of date.
    wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET NAZWA = ? WHERE ID_S_SPRPO = 385"),
            {uSprawS_sPRPOZ::NazwaPozycji385().toUpper()});
    EXPECT_FALSE(NazwaPozycji385Aktualna(baza()));

    // A source that is missing or has a bad row leaves the dictionary intact.
    EXPECT_THROW(uSprawS_sPRPOZ::WczytajS_SPRPOZ(baza(), std::nullopt), EAbstractError);
    // The first row is good and the second has its date as day.month.year, which the reader of the
    // dictionary refuses. The failure thus comes after a usable row, and the unchanged count below
    // shows that no part of the source was kept.
    const auto zle = db::schema::readCsv(QStringLiteral("ID_S_SPRPO;TYPSPR;NAZWA;DPOCZ\n1;ZS;A;2011-01-01\n2;ZS;B;31.12.2011\n"), QStringLiteral("s_SPRPOZ.csv"));
    EXPECT_THROW(uSprawS_sPRPOZ::WczytajS_SPRPOZ(baza(), zle), EConvertError);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ")), wszystkie);

    // The rows of the source replace the dictionary, keeping their identifiers.
    const auto dobre = db::schema::readCsv(QStringLiteral("ID_S_SPRPO;TYPSPR;NAZWA;PARENT;DPOCZ;DKON\n"
                                                          "385;FJZ;%1;382;2011-01-01;2080-12-31\n7;ZS;Przychody;0;;\n")
                                               .arg(uSprawS_sPRPOZ::NazwaPozycji385()),
                                           QStringLiteral("s_SPRPOZ.csv"));
    uSprawS_sPRPOZ::WczytajS_SPRPOZ(baza(), dobre);
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ")), 2);
    EXPECT_EQ(tekst(wartosc(baza(), QStringLiteral("SELECT NAZWA FROM S_SPRPOZ WHERE ID_S_SPRPO = 7"))), QStringLiteral("Przychody"));
    // The dictionary counts as current again although it has just two rows, because the check
    // looks at the name of position 385 and not at the rest.
    EXPECT_TRUE(NazwaPozycji385Aktualna(baza()));

    // A source without rows empties it.
    uSprawS_sPRPOZ::WczytajS_SPRPOZ(baza(), db::schema::readCsv(QStringLiteral("ID_S_SPRPO;NAZWA\n"), QString()));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ")), 0);

    // The ladder's step reloads only an out-of-date dictionary, from the shipped rows.
    TAktualizacjaBazy a(kontekst());
    // The table was emptied above, so position 385 is missing and the dictionary counts as out of
    // date; the reload brings back the full number of rows.
    EXPECT_TRUE(a.WczytajS_SPRPOZGdyNieaktualny());
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ")), wszystkie);
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO = 344"));
    EXPECT_TRUE(a.WczytajS_SPRPOZGdyNieaktualny());
    // Removing row 344 leaves position 385 untouched, so the step sees a current dictionary,
    // reloads nothing and still returns true. The gap stays: a change to other shipped rows alone
    // does not make this step run.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ")), wszystkie - 1);
}
