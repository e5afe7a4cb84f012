// The export archive writer on the storage under test: which reports go, the
// archive read back through unzip and an independent reader, the dispatch
// recorded only after a written and checked archive, the work folder of each
// export, the balance and debt-by-title archives.
#include "ArchiwumFixture.h"

#include "core/uTypySpr.h"
#include "platform/base/Errors.h"

#include <QDirIterator>
#include <QSet>

using namespace wysylka;

namespace {

// Adds a common data set of two units and a way to compare selections by report id. The tests
// build on its ids: 101 and 201 are ready to go, 102 is held back by the missing approval.
class ArchiwumTest : public ArchiwumFixture {
protected:
    // Two units; the first ("Alfa") has an approved D report with rows and an
    // unapproved W report; the second ("Beta") an approved Rb-27S.
    void dwieJednostki()
    {
        jednostka(11, QStringLiteral("Alfa – szkoła"), QStringLiteral("111111111"), QStringLiteral("00011"));
        jednostka(12, QStringLiteral("Beta"), QStringLiteral("222222222"), QStringLiteral("00012"));
        sprawozdanie({101, 11, QStringLiteral("D")});
        sprawozdanie({102, 11, QStringLiteral("W"), false});
        sprawozdanie({201, 12, QStringLiteral("RB30")});
        // The first row has both PAR and PAR4, a negative amount below one and Polish letters in
        // the remark; the second leaves PAR4 and UWAGI null. Together they show how the D member
        // joins, signs, encodes and leaves out values.
        wiersz(QStringLiteral("JBD2"), 101, 11,
               {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"STATUS", "0"}, {"PAR", "0750"}, {"PAR4", "1"}, {"R1", 1234.56},
                {"R4", -0.01}, {"UWAGI", QStringLiteral("Uwaga wiersza: źdźbło, ŻÓŁW")}});
        wiersz(QStringLiteral("JBD2"), 101, 11, {{"DZIAL", "900"}, {"ROZDZIAL", "90001"}, {"PAR", "0690"}, {"R1", 5.0}});
        wiersz(QStringLiteral("JBRB30"), 201, 12, {{"RODZ", "1"}, {"DZIAL", "600"}, {"PAR", "2010"}, {"R1", 10.0}});
        // Two of the three error rows have PRZEKAZ '1' and one has '0', so the error member must
        // end up with two. The 400 characters are more than the 254 that a dBASE character field
        // holds, which tests that a long text arrives whole.
        sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP, OPIS) VALUES ('D', 101, '1', ?, ?)"),
            {QStringLiteral("K"), QString(400, QLatin1Char('o'))});
        sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP) VALUES ('D', 101, '1', 'O')"));
        sql(QStringLiteral("INSERT INTO JBBLEDY (FORM, IDSPRAW, PRZEKAZ, TYP) VALUES ('D', 101, '0', 'B')"));
        sql(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (ID, IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (7, 101, 'Jan Kowalski', 'Łucja Nowak')"));
        sql(QStringLiteral("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC) VALUES (101, 'P1', 'wartość')"));
        // Rows 500 and 502 have a null IVAL4 and are expected in the plan member; 501 points to a
        // summary and is not.
        planRb(500, 11, QStringLiteral("D"), QStringLiteral("0"));
        planRb(501, 11, QStringLiteral("D"), QStringLiteral("0"), 5);   // part of a summary: not sent
        planRb(502, 12, QStringLiteral("RB30"), QStringLiteral("1"));
    }

    QSet<int> wybrane(const WyborSprawozdan &w)
    {
        // A set hides order and repeats; the test that uses it checks the size and the order of
        // the list separately.
        QSet<int> s;
        for (const SprawozdanieWysylki &x : w.sprawozdania)
            s << x.idSprawozdania;
        return s;
    }
};

// Runs one mixed set of reports through every case of a table. Of the basic set, 102 only adds to
// the unapproved count, 103 is held by PRZEKAZ '0', 105 by its CZAST of 3, and 106 and 107 belong
// to other modes. That leaves 101, 104, 108, 201 and 208 for a full basic export.
TEST_F(ArchiwumTest, ReportSelectionByKindModeApprovalAndTheRb34Lock)
{
    dwieJednostki();
    sprawozdanie({103, 11, QStringLiteral("Z"), true, QStringLiteral("0")});            // not to be passed on
    sprawozdanie({104, 11, QStringLiteral("N"), true, QStringLiteral("1"), true});      // sent already
    sprawozdanie({105, 11, QStringLiteral("P"), true, QStringLiteral("1"), false, 0, 3}); // a partial report
    sprawozdanie({106, 11, QStringLiteral("RB50")});                                    // another mode
    sprawozdanie({107, 11, QStringLiteral("BILJ")});
    // Rb-34 reports under the lock: unit 11's plan row is partial ("1"),
    // unit 12's is whole ("0"); each must be judged by its own unit's row.
    planRb(601, 11, QStringLiteral("RB34"), QStringLiteral("1"));
    // The two plan rows differ in unit and in VAL1. If the lock looked at the wrong unit's row, it
    // would drop 208 or keep 108, and both would show in the second case.
    planRb(602, 12, QStringLiteral("RB34"), QStringLiteral("0"));
    sprawozdanie({108, 11, QStringLiteral("RB34"), true, QStringLiteral("1"), false, 601});
    sprawozdanie({208, 12, QStringLiteral("RB34"), true, QStringLiteral("1"), false, 602});
    // Event 77 lists 104 and 106, which belong to different modes. Repeating it in the basic mode
    // must therefore give 104 alone, so the mode still filters a repeat.
    sql(QStringLiteral("INSERT INTO ZDARZEN (ID_ZD, TYP, ROK, OKRES, OKRES2) VALUES (77, 'Eksp', '19', '4', 0)"));
    sql(QStringLiteral("INSERT INTO ZDARZSPR (ID_ZD, IDSPRAW) VALUES (77, 104)"));
    sql(QStringLiteral("INSERT INTO ZDARZSPR (ID_ZD, IDSPRAW) VALUES (77, 106)"));

    auto u = ustawienia();
    // Built before the lock is switched on in the same settings variable. Its cases still expect
    // 108, so the test also relies on this object keeping the settings it was given.
    ArchiwumEksportu bez(baza(), u);
    u.okres.blokadaRb34 = true;
    ArchiwumEksportu zBlokada(baza(), u);
    struct {
        const char *opis;
        ArchiwumEksportu *a;
        RodzajWysylki rodzaj;
        TrybArchiwum tryb;
        int idJb;
        QSet<int> oczekiwane;
        // Unapproved reports within the same kind, mode and unit. It is 0 for unit 12 because the
        // only unapproved report, 102, belongs to unit 11.
        int niezatwierdzone;
    } przypadki[] = {
        {"all, basic", &bez, RodzajWysylki::Calosc, TrybArchiwum::Podstawowe, 0, {101, 104, 108, 201, 208}, 1},
        {"all, basic, Rb-34 lock", &zBlokada, RodzajWysylki::Calosc, TrybArchiwum::Podstawowe, 0, {101, 104, 201, 208}, 1},
        {"not sent yet", &bez, RodzajWysylki::NieWyslane, TrybArchiwum::Podstawowe, 0, {101, 108, 201, 208}, 1},
        {"one unit", &bez, RodzajWysylki::JednaJB, TrybArchiwum::Podstawowe, 12, {201, 208}, 0},
        {"Rb-50 mode", &bez, RodzajWysylki::Calosc, TrybArchiwum::Rb50Rbzz, 0, {106}, 0},
        {"balance mode", &bez, RodzajWysylki::Calosc, TrybArchiwum::Bilansowe, 0, {107}, 0},
        {"repeat of event 77", &bez, RodzajWysylki::Powtorka, TrybArchiwum::Podstawowe, 0, {104}, 0},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Event 77 is passed in every case, but only the repeat may heed it: the other expected
        // sets contain reports that the event does not list. A unit of 0 stands for no single
        // unit.
        const WyborSprawozdan w = p.a->Wybierz(p.rodzaj, p.tryb, p.idJb, 77);
        EXPECT_EQ(wybrane(w), p.oczekiwane);
        EXPECT_EQ(w.niezatwierdzone, p.niezatwierdzone);
    }
    // The archive's order: units by name, each unit's reports together.
    const WyborSprawozdan w = bez.Wybierz(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
    // Fatal, because the lines below index the list. Three reports of Alfa come first and two of
    // Beta after them, so the first and last entries show both ends of the order.
    ASSERT_EQ(w.sprawozdania.size(), 5);
    EXPECT_EQ(w.sprawozdania[0].idJb, 11);
    EXPECT_EQ(w.sprawozdania[4].idJb, 12);
}

// Follows one full export from the database to the unpacked members, then to the recorded event,
// and last through a repeat of it. Four reports go in and three come out, since 102 has no
// approval.
TEST_F(ArchiwumTest, RoundTripThroughUnzipAndAnIndependentReader)
{
    dwieJednostki();
    sprawozdanie({202, 12, QStringLiteral("RB34")});
    wiersz(QStringLiteral("JBRB34"), 202, 12, {{"SYMBOL", "5"}, {"STATUS", "0"}, {"PAR", "2030"}, {"R1", 1.0}});
    wiersz(QStringLiteral("JBRB34"), 202, 12, {{"SYMBOL", "6"}, {"STATUS", "1"}, {"PAR", "2040"}, {"R1", 2.0}});
    // Counted before the export, so the conf.dbf check at the end compares with the table as the
    // archive found it.
    const int confWierszy = liczba(QStringLiteral("SELECT COUNT(*) FROM CONF"));
    ArchiwumEksportu a(baza(), ustawienia());
    const WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);

    EXPECT_EQ(w.nazwa, QStringLiteral("R9456101JB.ZIP"));
    // The password can be computed again from the archive name alone. It must not be empty,
    // because rozpakuj() then leaves out the -P option and the checks with a password would test
    // nothing.
    EXPECT_EQ(w.haslo, uTypySpr::HasloArchiwum(w.nazwa));
    ASSERT_FALSE(w.haslo.isEmpty());
    EXPECT_EQ(w.wyslane, 3);
    EXPECT_EQ(w.niezatwierdzone, 1);
    ASSERT_TRUE(QFile::exists(w.archiwum));

    // Without the password unzip gets nothing; with it every member.
    QString bledy;
    // A wrong password makes unzip exit with an error, which rozpakuj() turns into an empty path.
    EXPECT_TRUE(rozpakuj(w.archiwum, QStringLiteral("zle"), &bledy).isEmpty());
    const QString cel = rozpakuj(w.archiwum, w.haslo, &bledy);
    ASSERT_FALSE(cel.isEmpty()) << bledy.toStdString();
    const QDir d(cel);
    EXPECT_TRUE(d.exists(QStringLiteral("D9456101JB.DBF")));
    // The memo file that belongs to the D member; the long remarks travel in it, so the DBF alone
    // would not be enough.
    EXPECT_TRUE(d.exists(QStringLiteral("D9456101JB.DBT")));
    EXPECT_TRUE(d.exists(QStringLiteral("F9456101JB.DBF"))) << "always in a basic archive";
    EXPECT_TRUE(d.exists(QStringLiteral("conf.dbf")));

    // The D rows as the database holds them (ID_JB first, PAR and PAR4 joined).
    const QJsonObject dm = czytajCzlon(d.filePath(QStringLiteral("D9456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(dm).size(), 2);
    EXPECT_EQ(nazwyPol(dm).first(), QStringLiteral("ID_JB"));
    EXPECT_EQ(pole(dm, 0, "ID_JB").toInt(), 11);
    // "0750" and PAR4 "1" join to "07501"; the second row has no PAR4, so its "0690" stays as it
    // is.
    EXPECT_EQ(pole(dm, 0, "PAR").toString(), QStringLiteral("07501"));
    EXPECT_EQ(pole(dm, 1, "PAR").toString(), QStringLiteral("0690"));
    EXPECT_DOUBLE_EQ(pole(dm, 0, "R1").toDouble(), 1234.56);
    EXPECT_DOUBLE_EQ(pole(dm, 0, "R4").toDouble(), -0.01);
    EXPECT_EQ(pole(dm, 0, "UWAGI").toString(), QStringLiteral("Uwaga wiersza: źdźbło, ŻÓŁW"));
    // A null remark must come back as null and not as an empty text.
    EXPECT_TRUE(pole(dm, 1, "UWAGI").isNull());
    // This is the number stored in the row by wiersz(), not the 111111111 of the unit, so the
    // member takes it from the report row.
    EXPECT_EQ(pole(dm, 0, "REGON").toString(), QStringLiteral("123456789"));

    // The headers: one per approved report; the dispatch date of the export,
    // the counts of the passed-on errors, logicals, the memo.
    const QJsonObject x = czytajCzlon(d.filePath(QStringLiteral("X9456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(x).size(), 3);
    // Pins the header layout; a field added or lost in the X member fails here.
    EXPECT_EQ(nazwyPol(x).size(), 37);
    EXPECT_EQ(pole(x, 0, "IDSPRAW").toInt(), 101);
    // The field name is cut to the ten characters that dBASE allows. The expected date comes from
    // the export's own moment and not from today's date, so a run across midnight still agrees.
    EXPECT_EQ(pole(x, 0, "DATAWYSLAN").toString(), w.moment.date().toString(Qt::ISODate));
    EXPECT_EQ(pole(x, 0, "COUNTB").toInt(), 1);
    EXPECT_EQ(pole(x, 0, "COUNTO").toInt(), 1);
    EXPECT_EQ(pole(x, 0, "COUNTI").toInt(), 1);
    EXPECT_EQ(pole(x, 0, "NODATA").toBool(), true) << "\"t \" is T";
    EXPECT_EQ(pole(x, 0, "AUTOSUM").toBool(), false);
    EXPECT_EQ(pole(x, 0, "UWAGI").toString(), QStringLiteral("Uwagi nagłówka 101: żółć"));
    EXPECT_EQ(pole(x, 0, "DATAZAK").toString(), QStringLiteral("2020-01-10"));

    // Rb-27S rows, signatories, parameters, errors passed on only.
    const QJsonObject b = czytajCzlon(d.filePath(QStringLiteral("B9456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(b).size(), 1);
    EXPECT_EQ(pole(b, 0, "ID_JB").toInt(), 12);
    // Rb-34 rows: the report's SYMBOL as RODZ, only the rows of STATUS "0".
    const QJsonObject rb34 = czytajCzlon(d.filePath(QStringLiteral("M9456101JB.DBF")));
    // Two rows were inserted for report 202, with STATUS "0" and "1". Only the first may arrive,
    // with its SYMBOL "5" under the name RODZ.
    ASSERT_EQ(wierszeCzlonu(rb34).size(), 1);
    EXPECT_EQ(pole(rb34, 0, "RODZ").toString(), QStringLiteral("5"));
    EXPECT_EQ(pole(rb34, 0, "PAR").toString(), QStringLiteral("2030"));
    const QJsonObject podpisy = czytajCzlon(d.filePath(QStringLiteral("09456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(podpisy).size(), 1);
    EXPECT_EQ(pole(podpisy, 0, "SKARBNIK").toString(), QStringLiteral("Łucja Nowak"));
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(d.filePath(QStringLiteral("JbSprawozdParams.dbf")))).size(), 1);
    const QJsonObject y = czytajCzlon(d.filePath(QStringLiteral("Y9456101JB.DBF")));
    // Three error rows were inserted; the one with PRZEKAZ '0' must be missing.
    ASSERT_EQ(wierszeCzlonu(y).size(), 2);
    EXPECT_EQ(pole(y, 0, "OPIS").toString(), QString(400, QLatin1Char('o')));

    // One unit-list row, the first data row and the whole plan rows per unit.
    const QJsonObject j = czytajCzlon(d.filePath(QStringLiteral("J9456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(j).size(), 2);
    EXPECT_EQ(pole(j, 0, "NAZWA").toString(), QStringLiteral("Alfa – szkoła"));
    const QJsonObject i = czytajCzlon(d.filePath(QStringLiteral("I9456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(i).size(), 2);
    // Each unit has rows with HISTORIA 2 and 1, inserted in that order; the row with 1 is the one
    // to be sent.
    EXPECT_EQ(pole(i, 0, "HISTORIA").toInt(), 1);
    EXPECT_EQ(pole(i, 0, "UWAGI").toString(), QStringLiteral("Dane – ąę 1"));
    const QJsonObject q = czytajCzlon(d.filePath(QStringLiteral("Q9456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(q).size(), 2);
    // Unit 11 has plan rows 500 and 501. The second belongs to a summary, so 500 and unit 12's 502
    // make up the two rows.
    EXPECT_EQ(pole(q, 0, "PODTYP").toInt(), 500);
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(d.filePath(QStringLiteral("conf.dbf")))).size(), confWierszy);

    // The copy in the archive folder has no password.
    ASSERT_FALSE(w.kopia.isEmpty());
    EXPECT_FALSE(rozpakuj(w.kopia, {}).isEmpty());

    // The dispatch is recorded: the event with its comment, its reports,
    // their dispatch dates.
    const auto zd = wiersze(QStringLiteral("SELECT ID_ZD, TYP, ROK, OKRES, OKRES2, KOMENTARZ FROM ZDARZEN"));
    // The pre-built database holds no events of its own, so exactly one row proves that the export
    // recorded once.
    ASSERT_EQ(zd.size(), 1);
    EXPECT_EQ(zd[0][0].toInt(), w.idZdarzenia);
    EXPECT_EQ(zd[0][1].toString(), QStringLiteral("Eksp"));
    EXPECT_EQ(zd[0][5].toString(), QStringLiteral("Eksport sprawozdań. Wysłano 3, spr. nie zatw. 1."));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZSPR WHERE ID_ZD=?"), {w.idZdarzenia}), 3);
    // Matches the three reports sent; the next line makes sure that 102, left out for lack of
    // approval, was not stamped along with them.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")), 3);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=102 AND DATAWYSLANIA IS NULL")), 1);

    // A repeat of that dispatch writes the same reports and records nothing.
    const auto daty = wiersze(QStringLiteral("SELECT IDSPRAW, DATAWYSLANIA FROM JBSPRAWOZD ORDER BY IDSPRAW"));
    const WynikArchiwum p = a.Eksportuj(RodzajWysylki::Powtorka, TrybArchiwum::Podstawowe, 0, w.idZdarzenia);
    EXPECT_EQ(p.wyslane, 3);
    // An id of 0 tells the caller that no event was written for the repeat.
    EXPECT_EQ(p.idZdarzenia, 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZSPR")), 3);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT IDSPRAW, DATAWYSLANIA FROM JBSPRAWOZD ORDER BY IDSPRAW")), daty);
}

// A report's rows go to every member its type declares for the period; the
// units annex of Rb-Z travels in the archive of the year's last quarter only.
TEST_F(ArchiwumTest, AReportsRowsGoToTheMembersOfItsTypeTheUnitsAnnexInTheYearsArchiveOnly)
{
    const struct {
        const char *kod;
        QDate koniec;
        // Rows expected in the units annex: one for the fourth quarter, none for the second.
        int jednostkiZ;
    } przypadki[] = {{"4", QDate(2019, 12, 31), 1}, {"2", QDate(2019, 6, 30), 0}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.kod);
        // Has to come before the helpers below, because they write okres.okres into the rows they
        // insert.
        okres.kod = okres.okres = QLatin1String(p.kod);
        okres.koniec = p.koniec;
        // Both rounds share one database and use unit 11 and reports 301 and 302 again. Without
        // the deletes the second round would count the rows of the first as well, for example two
        // in JBZ2 where one is expected.
        sql(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        sql(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        for (const char *t : {"JBZ2", "JBZ2KZ", "JBZ2JEDNOSTKI", "JBN21", "JBN21B", "JBOBS", "JBDOP"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        jednostka(11, QStringLiteral("Alfa"));
        sprawozdanie({301, 11, QStringLiteral("Z")});
        sprawozdanie({302, 11, QStringLiteral("N")});
        // The empty maps give rows with just the common columns; this test looks at where rows go,
        // not at what they hold.
        wiersz(QStringLiteral("JBZ2"), 301, 11, {});
        wiersz(QStringLiteral("JBZ2KZ"), 301, 11, {});
        wiersz(QStringLiteral("JBZ2JEDNOSTKI"), 301, 11, {{"PARENT", 0}});
        wiersz(QStringLiteral("JBN21"), 302, 11, {});
        // JBN21B gets two rows against one in JBN21, so a mix-up of the two members of type N
        // would change the counts.
        wiersz(QStringLiteral("JBN21B"), 302, 11, {});
        wiersz(QStringLiteral("JBN21B"), 302, 11, {});

        ArchiwumEksportu a(baza(), ustawienia(QStringLiteral("temp") + QLatin1String(p.kod)));
        const WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        const QString cel = rozpakuj(w.archiwum, w.haslo);
        ASSERT_FALSE(cel.isEmpty());
        const QDir d(cel);
        // Patterns are used because the period's digit in the names differs between the rounds. A
        // missing file gives -1 and not 0, so it can't pass for an empty member.
        auto wierszy = [&](const QString &wzor) {
            const QStringList pliki = d.entryList({wzor}, QDir::Files);
            EXPECT_EQ(pliki.size(), 1) << wzor.toStdString();
            return pliki.isEmpty() ? -1 : int(wierszeCzlonu(czytajCzlon(d.filePath(pliki.first()))).size());
        };
        EXPECT_EQ(wierszy(QStringLiteral("Z9*JB.DBF")), 1);
        EXPECT_EQ(wierszy(QStringLiteral("K9*JB.DBF")), 1);
        // The annex file itself is expected in both archives. In the second quarter it is present
        // but has no rows.
        EXPECT_EQ(wierszy(QStringLiteral("JBZ2Jednostki.dbf")), p.jednostkiZ);
        EXPECT_EQ(wierszy(QStringLiteral("N9*JB.DBF")), 1);
        EXPECT_EQ(wierszy(QStringLiteral("59*JB.DBF")), 2);
    }
}

// Breaks the export at three later and later points: placing the copy, writing a member and
// recording the dispatch. Each time the event table and the dispatch dates must look as if nothing
// had been tried. The steps depend on their order, since each obstacle has to be cleared before
// the next can be reached.
TEST_F(ArchiwumTest, AFailedExportMarksNothingLeavesNoArchiveAndSaysWhy)
{
    dwieJednostki();
    // The archive folder cannot be made: a file stands in its place.
    auto u = ustawienia();
    // A plain file under the folder's name makes it impossible to create the directory, on any
    // system and without changing permissions.
    QFile zawada(u.folderArchiwum);
    ASSERT_TRUE(zawada.open(QIODevice::WriteOnly));
    zawada.close();
    ArchiwumEksportu a(baza(), u);
    try {
        a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        // Reached only when no exception came; without it an export that wrongly succeeded would
        // pass unnoticed.
        ADD_FAILURE() << "exported";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("R9456101JB.ZIP"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("katalogu archiwum"))) << e.message().toStdString();
    }
    // The work folder could be created, so an archive already written there has to be taken away
    // again when the copy fails.
    EXPECT_FALSE(QFile::exists(QDir(u.folderRoboczy).filePath(QStringLiteral("R9456101JB.ZIP"))));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZSPR")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")), 0);

    // A value a member cannot hold (a character outside code page 1250) is
    // reported with the file and field, and nothing is marked either.
    QFile::remove(u.folderArchiwum);
    sql(QStringLiteral("UPDATE JBD2 SET DZIAL=? WHERE IDSPRAW=101"), {QStringLiteral("8☃1")});
    try {
        a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        ADD_FAILURE() << "exported";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("'DZIAL'"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("D9456101JB.DBF"))) << e.message().toStdString();
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")), 0);

    // The record itself fails halfway (no table for the event's reports): the
    // event and the dispatch dates written before it are rolled back and the
    // written archives removed.
    sql(QStringLiteral("UPDATE JBD2 SET DZIAL='801' WHERE IDSPRAW=101"));
    sql(QStringLiteral("DROP TABLE ZDARZSPR"));
    try {
        a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        ADD_FAILURE() << "exported";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("żadne sprawozdanie nie zostało oznaczone"))) << e.message().toStdString();
    }
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")), 0);
    // By now both archives had been written, so both the work folder and the archive folder are
    // checked.
    EXPECT_FALSE(QFile::exists(QDir(u.folderRoboczy).filePath(QStringLiteral("R9456101JB.ZIP"))));
    EXPECT_FALSE(QFile::exists(QDir(u.folderArchiwum).filePath(QStringLiteral("R9456101JB.ZIP"))));
}

// A type declared with a member under another type's letters: the archive
// would hold two files of one name, the one written over the other. The
// export refuses before writing, naming the file and both members, and
// leaves nothing.
TEST_F(ArchiwumTest, TwoMembersUnderOneFileNameAreRefusedNamingBoth)
{
    dwieJednostki();
    const OpisTypuSprawozdania *st = TypySprawozdan::Opis(QStringLiteral("ST"));
    // Guards the copy and the first() call below, which need a described type with at least one
    // member.
    ASSERT_TRUE(st && !st->czlonyArchiwum.isEmpty());
    // Copies the description of ST and changes only the codes and the table. The part that decides
    // the file name stays, so both members claim T9456101JB.DBF. The data set has no report of
    // type ST or QX, which means that the clash must be found from the declarations alone.
    OpisTypuSprawozdania qx = *st;
    qx.kod = QStringLiteral("QX");
    qx.czlonyArchiwum = {st->czlonyArchiwum.first()};
    qx.czlonyArchiwum[0].kod = QStringLiteral("QX");
    qx.czlonyArchiwum[0].tabela = QStringLiteral("JBWS");
    TypySprawozdan::Zadeklaruj(qx);
    const auto u = ustawienia();
    ArchiwumEksportu a(baza(), u);
    try {
        a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
        ADD_FAILURE() << "exported";
    } catch (const Exception &e) {
        // The message must name the shared file and, for each side, the member, its table and its
        // type, so that the faulty declaration can be found.
        for (const char *s : {"T9456101JB.DBF", "człon ST tabeli JBRBST, typ ST", "człon QX tabeli JBWS, typ QX"})
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(s))) << s << " not in " << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(u.folderRoboczy).filePath(QStringLiteral("R9456101JB.ZIP"))));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")), 0);
}

// Covers the empty end of the range: nothing to send, yet the archive is made and the event
// written. The members exist with no rows, and only conf.dbf has content.
TEST_F(ArchiwumTest, ADispatchOfUnapprovedReportsOnlyStillRecordsItsEvent)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("D"), false});
    sprawozdanie({102, 11, QStringLiteral("W"), false});
    ArchiwumEksportu a(baza(), ustawienia());
    const WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
    EXPECT_EQ(w.wyslane, 0);
    EXPECT_EQ(w.niezatwierdzone, 2);
    EXPECT_EQ(wiersze(QStringLiteral("SELECT KOMENTARZ FROM ZDARZEN"))[0][0].toString(),
              QStringLiteral("Eksport sprawozdań. Wysłano 0, spr. nie zatw. 2."));
    const QDir d(rozpakuj(w.archiwum, w.haslo));
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(d.filePath(QStringLiteral("X9456101JB.DBF")))).size(), 0);
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(d.filePath(QStringLiteral("J9456101JB.DBF")))).size(), 0)
        << "a unit with no approved report sends no unit row";
    EXPECT_GT(wierszeCzlonu(czytajCzlon(d.filePath(QStringLiteral("conf.dbf")))).size(), 0);

    // The archive copied to a folder; a folder that cannot be made is told.
    KopiujPliki({w.archiwum}, m_dir.filePath(QStringLiteral("wysylka")));
    EXPECT_TRUE(QFile::exists(m_dir.filePath(QStringLiteral("wysylka/R9456101JB.ZIP"))));
    try {
        // The path runs through the archive itself, which is a file, so no folder can be made
        // beneath it.
        KopiujPliki({w.archiwum}, w.archiwum + QStringLiteral("/pod"));
        ADD_FAILURE() << "copied";
    } catch (const Exception &e) {
        // The message separates its parts with a carriage return and not a line feed, so a text
        // comparison has to use the same character.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kopiowanie pliku do katalogu:\r"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("\rnie powiodło się!"))) << e.message().toStdString();
    }
}

// Plays two workstations in one thread by running the second export from the first one's progress
// callback. Separate work folders must keep their files apart, while both record their events in
// the same database.
TEST_F(ArchiwumTest, TheWorkFolderIsEmptiedAndTwoExportsInTwoFoldersKeepApart)
{
    dwieJednostki();
    auto ua = ustawienia(QStringLiteral("stanowisko_a"));
    auto ub = ustawienia(QStringLiteral("stanowisko_b"));
    // B also gets its own archive folder, so that the unencrypted copies of the two exports stay
    // apart as well.
    ub.folderArchiwum = m_dir.filePath(QStringLiteral("arch_b"));
    QDir().mkpath(ua.folderRoboczy);
    // Bears the name of a member that export A writes itself. Its content is plain text, so the
    // reader would not find a proper empty table if this file got into the archive.
    QFile stary(QDir(ua.folderRoboczy).filePath(QStringLiteral("Z9456101JB.DBF")));
    ASSERT_TRUE(stary.open(QIODevice::WriteOnly));
    stary.write("plik wcześniejszej wysyłki");
    stary.close();

    // Workstation B exports unit 12 while A is halfway through its archive.
    WynikArchiwum wb;
    bool bGotowe = false;
    // Set before the exporter is built, since that is when the settings are handed over. The flag
    // limits B to one run however often progress reports 1, and ub has no callback of its own, so
    // B doesn't start another export. The lambda holds references to locals, which outlive
    // exporter A.
    ua.postep = [&](int zrobione, int) {
        if (zrobione == 1 && !bGotowe) {
            bGotowe = true;
            ArchiwumEksportu b(baza(), ub);
            wb = b.Eksportuj(RodzajWysylki::JednaJB, TrybArchiwum::Podstawowe, 12);
        }
    };
    ArchiwumEksportu a(baza(), ua);
    const WynikArchiwum wa = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Podstawowe);
    // If the callback had not run, wb would be empty and the checks on B would mean nothing.
    ASSERT_TRUE(bGotowe);

    const QDir da(rozpakuj(wa.archiwum, wa.haslo));
    const QDir db(rozpakuj(wb.archiwum, wb.haslo));
    // A single-unit archive adds the unit's REGON and REGON_2 to the name: 222222222 and 00012
    // give 22222222200012.
    EXPECT_EQ(wb.nazwa, QStringLiteral("R9456101JB22222222200012.ZIP"));
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(da.filePath(QStringLiteral("X9456101JB.DBF")))).size(), 2);
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(db.filePath(QStringLiteral("X9456101JB22222222200012.DBF")))).size(), 1);
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(da.filePath(QStringLiteral("D9456101JB.DBF")))).size(), 2);
    // The stale file of the earlier export is gone and in no archive.
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(da.filePath(QStringLiteral("Z9456101JB.DBF")))).size(), 0);
    // B's names go on with the digit 2 after "JB", where A's names end, so this pattern finds only
    // files of B that strayed into A's folder.
    EXPECT_EQ(QDir(ua.folderRoboczy).entryList(QDir::Files).filter(QStringLiteral("9456101JB2")).size(), 0);
    // B recorded its own event first; A's report of unit 12 was sent by both.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 2);
    // B sent only 201. A sent 101 and 201, because a full export does not leave out a report that
    // was dispatched in the meantime.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZSPR WHERE ID_ZD=?"), {wb.idZdarzenia}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZSPR WHERE ID_ZD=?"), {wa.idZdarzenia}), 2);
}

TEST_F(ArchiwumTest, RbArchivesAreUnencryptedAndSummariesStampTheirParts)
{
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({301, 11, QStringLiteral("RBZZ")});
    // PAR "4010" and PAR4 "7" must come out joined as "40107", just as in the D member.
    wiersz(QStringLiteral("JBRBZZ"), 301, 11, {{"CZESC", "85"}, {"PAR", "4010"}, {"PAR4", "7"}, {"R1", 3.5}});
    wiersz(QStringLiteral("JBRBZZDU"), 301, 11, {{"DU", "1"}, {"R2", 1.25}});
    ArchiwumEksportu a(baza(), ustawienia());
    const WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Rb50Rbzz);
    EXPECT_EQ(w.nazwa, QStringLiteral("M9456101JB.ZIP"));
    // With no password given, the archive is unpacked below without the -P option.
    EXPECT_TRUE(w.haslo.isEmpty());
    const QDir d(rozpakuj(w.archiwum, {}));
    const QJsonObject l = czytajCzlon(d.filePath(QStringLiteral("L9456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(l).size(), 1);
    EXPECT_EQ(pole(l, 0, "PAR").toString(), QStringLiteral("40107"));
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(d.filePath(QStringLiteral("_9456101JB.DBF")))).size(), 1);
    // Each mode records its own event type: ExZZ here, against Eksp for the basic archive.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYP FROM ZDARZEN"))[0][0].toString(), QStringLiteral("ExZZ"));

    // An Rb-27S summary (plan IVAL4 -1) sent for the first time stamps its parts.
    sprawozdanie({401, 11, QStringLiteral("RB30"), true, QStringLiteral("1"), false, 700});
    planRb(700, 11, QStringLiteral("RB30"), QStringLiteral("1"), -1);
    planRb(701, 11, QStringLiteral("RB30"), QStringLiteral("1"), 700);
    // Inserted directly, with no approval or dispatch date and with PRZEKAZ '0' in the next
    // statement. Report 402 therefore can't be selected on its own, and a date on it can only have
    // come from sending 401.
    sql(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                       "VALUES (402, 11, ?, '19', '4', 0, 'RB30', 701, 1, 0)"), {kJst});
    sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, IDSPRAW, PRZEKAZ, CZAST) "
                       "VALUES (11, ?, '19', '4', 0, 'RB30', 701, 402, '0', 0)"), {kJst});
    // Report 301 belongs to the other mode, so this basic export of unsent reports concerns the
    // summary 401.
    a.Eksportuj(RodzajWysylki::NieWyslane, TrybArchiwum::Podstawowe);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=402 AND DATAWYSLANIA IS NOT NULL")), 1);
}

TEST_F(ArchiwumTest, BalanceArchiveWritesSharedPositionsOnceAndRemarks)
{
    jednostka(11, QStringLiteral("Alfa"));
    jednostka(12, QStringLiteral("Beta"));
    sprawozdanie({501, 11, QStringLiteral("BILJ")});
    sprawozdanie({502, 12, QStringLiteral("BILJ")});
    // The pairs are position id and unit. Unit 0 marks position 1 as shared, while 2 and 3 belong
    // to units 11 and 12.
    for (const auto &[id, jb] : QList<std::pair<int, int>>{{1, 0}, {2, 11}, {3, 12}})
        sql(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, MAP) "
                           "VALUES (?, ?, ?, '19', '4', 0, 'A', ?, ?)"),
            {id, kJst, jb, QStringLiteral("Pozycja %1").arg(id), id == 1 ? QStringLiteral("T") : QStringLiteral("N")});
    // Stored with IDU 5, though the member is expected to show 0, so the number from the database
    // is not what travels.
    sql(QStringLiteral("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, IDU, UWAGIA1, UWAGIM1) VALUES (501, 11, ?, 5, 'a', ?)"),
        {kJst, QStringLiteral("Długa uwaga – ąę")});
    ArchiwumEksportu a(baza(), ustawienia());
    const WynikArchiwum w = a.Eksportuj(RodzajWysylki::Calosc, TrybArchiwum::Bilansowe);
    EXPECT_EQ(w.nazwa, QStringLiteral("B9456101JB.ZIP"));
    EXPECT_FALSE(w.haslo.isEmpty());
    const QDir d(rozpakuj(w.archiwum, w.haslo));
    // In this mode the letter M stands for the balance positions, while in the basic archive it
    // holds the Rb-34 rows; a member's letter has meaning only together with the mode.
    const QJsonObject m = czytajCzlon(d.filePath(QStringLiteral("M9456101JB.DBF")));
    // Both units' reports draw on position 1. Written once per report it would give four rows, so
    // three proves that it was written once.
    ASSERT_EQ(wierszeCzlonu(m).size(), 3) << "the shared position once, each unit's own";
    EXPECT_EQ(pole(m, 0, "ID_BILPOZ").toInt(), 1);
    EXPECT_EQ(pole(m, 0, "MAP").toBool(), true);
    EXPECT_EQ(pole(m, 1, "MAP").toBool(), false);
    const QJsonObject u = czytajCzlon(d.filePath(QStringLiteral("19456101JB.DBF")));
    ASSERT_EQ(wierszeCzlonu(u).size(), 1);
    EXPECT_EQ(pole(u, 0, "IDU").toInt(), 0);
    EXPECT_EQ(pole(u, 0, "ID_JB").toInt(), 11);
    EXPECT_EQ(pole(u, 0, "UWAGIM1").toString(), QStringLiteral("Długa uwaga – ąę"));
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYP FROM ZDARZEN"))[0][0].toString(), QStringLiteral("ExBJ"));
}

TEST_F(ArchiwumTest, DebtByTitleArchivesHaveNoPasswordAndGroupThreeTenFiles)
{
    jednostka(11, QStringLiteral("Alfa"), QStringLiteral("111111111"), QStringLiteral("00011"));
    sprawozdanie({601, 11, QStringLiteral("PRBZ")});
    sprawozdanie({602, 11, QStringLiteral("PRBN"), false});
    // An approved report of another kind. It must add to neither count below, which leaves 601 as
    // sent and 602 as unapproved.
    sprawozdanie({603, 11, QStringLiteral("D")});
    wiersz(QStringLiteral("JBPRBZE"), 601, 11, {{"UWAGI", QStringLiteral("zobowiązanie")}});
    ArchiwumEksportu a(baza(), ustawienia());
    const WynikArchiwum w = a.EksportujPRB(RodzajWysylki::Calosc, 2, QStringLiteral("999888777"), QStringLiteral("00001"));
    // The name is put together from the REGON passed in, the quarter 4, the year 19 and, after
    // "JB", the second number 00001.
    EXPECT_EQ(w.nazwa, QStringLiteral("PRB__999888777_4_19JB00001.ZIP"));
    EXPECT_TRUE(w.haslo.isEmpty());
    EXPECT_EQ(w.wyslane, 1);
    EXPECT_EQ(w.niezatwierdzone, 1);
    const QDir d(rozpakuj(w.archiwum, {}));
    const QJsonObject e = czytajCzlon(d.filePath(QStringLiteral("PRBZE999888777_4_19JB00001.DBF")));
    ASSERT_EQ(wierszeCzlonu(e).size(), 1);
    EXPECT_EQ(pole(e, 0, "UWAGI").toString(), QStringLiteral("zobowiązanie"));
    EXPECT_EQ(wierszeCzlonu(czytajCzlon(d.filePath(QStringLiteral("PRB_X999888777_4_19JB00001.DBF")))).size(), 1);
    EXPECT_FALSE(rozpakuj(w.kopia, {}).isEmpty());
    // The first query result is read without a size check, so this line relies on the export above
    // having recorded its event.
    EXPECT_EQ(wiersze(QStringLiteral("SELECT TYP FROM ZDARZEN"))[0][0].toString(), QStringLiteral("ExZN"));

    // Repeats the event just recorded, now in group three and with a REGON of five digits. The
    // export goes through all the same: it reports the number as wrong and uses "GU" with the
    // period's codes 12, 61, 01 and 1, which gives GU1261011.
    const WynikArchiwum w3 = a.EksportujPRB(RodzajWysylki::Powtorka, 3, QStringLiteral("12345"), QStringLiteral("00001"),
                                            0, w.idZdarzenia);
    EXPECT_FALSE(w3.regonPoprawny);
    EXPECT_EQ(w3.nazwa, QStringLiteral("PRB__GU1261011_4_19JB00001.ZIP"));
    // Fatal, because the checks below read entries 0 and 9. The order of the list counts too: the
    // PRBZE table comes first and the memo file of PRBN last.
    ASSERT_EQ(w3.pliki.size(), 10);
    for (const QString &p : w3.pliki)
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
    EXPECT_TRUE(w3.pliki[0].endsWith(QStringLiteral("PRBZEGU1261011_4_19JB00001.DBF")));
    EXPECT_TRUE(w3.pliki[9].endsWith(QStringLiteral("PRBNGU1261011_4_19JB00001.DBT")));
}

} // namespace
