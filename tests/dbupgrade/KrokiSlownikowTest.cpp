// The position-dictionary steps on both storages: the receivables and
// State Treasury lists of 2010 (each sub-position under the head of its own
// section, the N report rows of 2010 relinked), the profit and loss
// account of 2016 (rows of the retired positions deleted, the gross result
// moved and both results recomputed from the same report's rows, null where a
// term is missing) and the two-step balance change of 2018 (the duplicate ids
// of the first step refused, the end state under 301-314 only, the stored
// year-end rows of 2018 moved by name), each run twice.
#include "PomocTestow.h"

#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/KrokiSlownikow.h"
#include "dbupgrade/KrokiStruktury.h"

#include <QHash>

using pomoc::liczba;
using pomoc::tekst;
using pomoc::wiersze;
using pomoc::wykonaj;

// Runs upgrade steps against a real test database and compares the resulting tables with expected
// text, one string per row. Each test builds the full database, uses plain SQL to take back the
// parts a step should produce, adds stored rows where the step changes them, and then runs the
// step twice. The setup decides what is proved: a position not removed or reopened first would let
// a step pass without doing anything. Seeded rows include neighbours of another year, period or
// kind that must come out unchanged. Where the goal is the dictionary of a new database, its text
// is read before the setup alters it.
class KrokiSlownikowTest : public TestAktualizacji {};

// ---- the profit and loss account of 2016 -----------------------------------------------------

TEST_F(KrokiSlownikowTest, TheResultsOf2016AreRecomputedFromTheSameReportAndNullWhenATermRowIsMissing)
{
    zbudujBaze();
    // The freshly built dictionary already holds 460, so it is removed here; otherwise the check
    // of its attributes at the end of the test would pass even if the step added nothing.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO = 460"));
    // One stored report row. The year is the two-digit text kept in ROK, and the amounts are
    // QVariant so that they go straight into the bound values of the insert.
    struct Wiersz {
        int idsprawozd;
        const char *rok;
        int pozycja;
        QVariant prev, curr;
    };
    // Report 1 of 2016 complete; report 2 of 2016 without row 30; report 3 of 2015.
    const Wiersz dane[] = {
        {1, "16", 29, 100.10, 200.0}, {1, "16", 30, 10.0, 20.0}, {1, "16", 34, 5.05, 7.0}, {1, "16", 37, 3.0, 3.0},
        {1, "16", 438, 1.0, 1.0},     {1, "16", 42, 4.0, 5.0},   {1, "16", 411, 1.0, 2.0}, {1, "16", 44, 0.0, 0.0},
        {2, "16", 29, 50.0, 60.0},    {2, "16", 34, 5.0, 6.0},   {2, "16", 438, 9.0, 9.0}, {2, "16", 44, 9.0, 9.0},
        {3, "15", 37, 3.0, 3.0},      {3, "15", 438, 8.0, 8.0},  {3, "15", 44, 7.0, 7.0},
    };
    int idd = 1;
    // Every row gets the placeholder name 'stara', so the expected text shows which rows the step
    // renamed (460) and which it left alone (44, and everything of 2015).
    for (const Wiersz &w : dane)
        wykonaj(baza(), QStringLiteral("INSERT INTO JBZS (IDD, IDSPRAW, ROK, ID_S_SPRPO, NAZWA, PREV, CURR) VALUES (?, ?, ?, ?, 'stara', ?, ?)"),
                {idd++, w.idsprawozd, QString::fromLatin1(w.rok), w.pozycja, w.prev, w.curr});

    TAktualizacjaBazy &a = aktualizacja();
    // The second pass starts from rows already moved to 460 with no 438 left. It must recompute
    // the same amounts rather than subtract from them again or lose the row.
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        ASSERT_TRUE(KrokiSlownikow::PrzeliczPozycjeZS(a));
        // Report 1 gives 460 as 29 + 30 - 34: 100.10 + 10 - 5.05 = 105.05 and 200 + 20 - 7 = 213.
        // Then 44 is 460 - 42 - 411: 105.05 - 4 - 1 = 100.05 and 213 - 5 - 2 = 206. In report 2
        // the stored 9 must give way to null, not stay or count the missing row as zero. The
        // retired 37 and 438 are in the query so that a leftover row would appear as an extra
        // line.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT IDSPRAW, ROK, ID_S_SPRPO, NAZWA, PREV, CURR FROM JBZS WHERE ID_S_SPRPO IN (37, 438, 460, 44) "
                                         "ORDER BY IDSPRAW, ID_S_SPRPO")),
                  QStringList({"1|16|44|stara|100.05|206", "1|16|460|K. Zysk (strata) brutto (F+G-H)|105.05|213",
                               "2|16|44|stara|<null>|<null>", "2|16|460|K. Zysk (strata) brutto (F+G-H)|<null>|<null>",
                               "3|15|37|stara|3|3", "3|15|44|stara|7|7", "3|15|438|stara|8|8"}))
            << "run " << przebieg;
    }
    // The new position names 438 as the one it replaces and is valid from the first day of 2016.
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ZASTAP, KOLEJ, DPOCZ, DKON FROM S_SPRPOZ WHERE ID_S_SPRPO = 460")),
              QStringList({"438|1100000|2016-01-01|2080-12-31"}));
}

// ---- the balance sheets of 2018 ----------------------------------------------------------------

TEST_F(KrokiSlownikowTest, TheTwoStepBalanceChangeOf2018EndsWithThePositions301To314AsANewDatabaseHasThem)
{
    zbudujBaze();
    const QString bilans = QStringLiteral("SELECT ID_S_BILPOZ, TYP, NAZWA, MOZNADODAC, WIDOCZNE, KOLEJ, PARENT, TYPSPR, DPOCZ, DKON "
                                          "FROM S_BILANSPOZ ORDER BY ID_S_BILPOZ");
    const QString pozycje = QStringLiteral("SELECT ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, WYMAGANE, AUTOR, DPOCZ, DKON, POGRUB "
                                           "FROM S_SPRPOZ ORDER BY ID_S_SPRPO");
    // Both dictionaries are read before anything is deleted, because this text is the expected end
    // state. Reading it later would compare the steps with the already reduced tables.
    const QStringList bilansNowy = tekstem(bilans);
    const QStringList pozycjeNowe = tekstem(pozycje);
    // The dictionaries as they stood before 2018.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_BILANSPOZ WHERE ID_S_BILPOZ BETWEEN 301 AND 314"));
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO BETWEEN 488 AND 493"));
    // Reopening these positions to the end of 2080 gives the steps something to close. With the
    // delivered end dates left in place, a step that never closed them would still match the
    // snapshot.
    wykonaj(baza(), QStringLiteral("UPDATE S_BILANSPOZ SET DKON = ? WHERE ID_S_BILPOZ IN (242, 243, 254, 255, 256)"), {QDate(2080, 12, 31)});
    wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO IN (460, 42, 411, 44, 381)"), {QDate(2080, 12, 31)});
    // Puts three positions under a wrong parent with a shared order number. PARENT and KOLEJ are
    // among the compared columns, so the steps have to restore both for the snapshot to match.
    wykonaj(baza(), QStringLiteral("UPDATE S_BILANSPOZ SET PARENT = 243, KOLEJ = 100 WHERE ID_S_BILPOZ IN (244, 245, 253)"));

    struct Wiersz {
        int id;
        const char *rok, *okres, *typ, *nazwa;
        int pozycja;
    };
    // Each row differs from a neighbour in one deciding property. Rows 1 and 5 differ in year, 2
    // and 6 in period, 3 and 4 share a name but not the kind. A condition dropped from the step
    // therefore changes a row that should stay as it is.
    const Wiersz jednostki[] = {
        {1, "18", "4", "P", "D. Fundusze specjalne", 254},       // a retired position: removed
        {2, "18", "4", "P", "8. Fundusze specjalne", 260},       // moved to 309
        {3, "18", "4", "P", "IV. Rozliczenia międzyokresowe", 263},  // kind P: moved to 312
        {4, "18", "4", "A", "IV. Rozliczenia międzyokresowe", 90},   // kind A keeps its id
        {5, "17", "4", "P", "D. Fundusze specjalne", 254},       // another year: untouched
        {6, "18", "3", "P", "8. Fundusze specjalne", 260},       // another period: untouched
        {7, "18", "4", "P", "B. Państwowe fundusze celowe", 242},  // retired by id: removed
    };
    // The names hold Polish letters, so they are read as UTF-8. Read as Latin-1, a letter such as
    // ę would become two characters, and a step that finds rows by name would miss them.
    for (const Wiersz &w : jednostki)
        wykonaj(baza(),
                QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, NAZWA, ID_S_BILPOZ) "
                               "VALUES (?, 1, 1, ?, ?, 0, ?, ?, ?)"),
                {w.id, QString::fromLatin1(w.rok), QString::fromLatin1(w.okres), QString::fromLatin1(w.typ), QString::fromUtf8(w.nazwa),
                 w.pozycja});

    TAktualizacjaBazy &a = aktualizacja();
    // The first step runs once outside the loop because its intermediate dictionary can be seen
    // only now; the second step removes the positions 263 to 266 checked below.
    ASSERT_TRUE(KrokiSlownikow::AktualizujBilans2018(a));
    // Each id once: the first of the two positions of 263 to 266 stands.
    EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_BILPOZ, TYPSPR, NAZWA FROM S_BILANSPOZ WHERE ID_S_BILPOZ BETWEEN 263 AND 266 "
                                     "ORDER BY ID_S_BILPOZ")),
              QStringList({"263|BILJ|III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)",
                           "264|BILJ|IV. Fundusz mienia zlikwidowanych jednostek", "265|BILJ|B. Fundusze placówek",
                           "266|BILJ|C. Państwowe fundusze celowe"}));
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        // The first pass uses the result of the call above the loop. The second runs both steps in
        // order over the finished dictionary, where the first must not leave its intermediate
        // positions behind after the second has run.
        if (przebieg > 0)
            ASSERT_TRUE(KrokiSlownikow::AktualizujBilans2018(a));
        ASSERT_TRUE(KrokiSlownikow::PoprawBilans2018(a));
        // Compares the whole dictionary, not just 301 to 314, so a side effect on any other
        // balance position fails here too.
        EXPECT_EQ(tekstem(bilans), bilansNowy) << "run " << przebieg;
        EXPECT_EQ(tekstem(pozycje), pozycjeNowe) << "run " << przebieg;
        // The ids from 257 to 300 belong to the intermediate state only. Counting them apart names
        // the cause when the full comparison above fails because of leftovers.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE ID_S_BILPOZ BETWEEN 257 AND 300")), 0);
        // Rows 1 and 7 are gone, 2 went from 260 to 309 and 3 from 263 to 312. Row 4 keeps 90
        // although its name equals that of row 3, because its kind is A.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_BILPOZ, ROK, OKRES, TYP, ID_S_BILPOZ FROM JBBILPOZ ORDER BY ID_BILPOZ")),
                  QStringList({"2|18|4|P|309", "3|18|4|P|312", "4|18|4|A|90", "5|17|4|P|254", "6|18|3|P|260"}))
            << "run " << przebieg;
    }
}

// ---- the dictionaries of 2011 ---------------------------------------------------------------------

TEST_F(KrokiSlownikowTest, TheNewBalancePositionsOf2011AreCopiedOnceIntoEachListUnderTheParentOfTheSameList)
{
    zbudujBaze();
    // The dictionary as it stood in 2011: the new unit positions still open.
    wykonaj(baza(), QStringLiteral("UPDATE S_BILANSPOZ SET DKON = ? WHERE ID_S_BILPOZ BETWEEN 198 AND 203"), {QDate(2080, 12, 31)});
    struct Wiersz {
        int id, jb;
        const char *rok;
        int pozycja;
    };
    // Parents differ from list to list on purpose. Unit 1 of 2011 has 78, 101 and 84 to hang new
    // positions under, while unit 2 has only 78, so there the positions belonging under 101 or 84
    // must be added without a parent row.
    const Wiersz listy[] = {
        {1, 1, "11", 78},  {2, 1, "11", 101}, {3, 1, "11", 84}, {4, 1, "11", 81},   // unit 1, 2011: a retired position among them
        {5, 2, "11", 78},                                                          // unit 2, 2011: its parent row has a larger id
        {6, 1, "10", 78},                                                          // 2010: untouched
        {7, 1, "12", 78},  {8, 1, "12", 198},                                      // 2012 made later: 198 there already
    };
    // All rows start with PARENT 0 and STATUS B, so a link or a status D in the result can only
    // come from the step. The ids are spaced by a hundred, which puts unit 2's row of 78 at 500
    // and unit 1's at 100.
    for (const Wiersz &w : listy)
        wykonaj(baza(),
                QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, TYPSPR, NAZWA, ID_S_BILPOZ, STATUS, "
                               "MAP, PARENT) VALUES (?, 1, ?, ?, '4', 0, 'A', 'BILJ', 'pozycja', ?, 'B', 'N', 0)"),
                {w.id * 100, w.jb, QString::fromLatin1(w.rok), w.pozycja});

    TAktualizacjaBazy &a = aktualizacja();
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        // Selects the parent's own unit as well as its position. A lookup by position alone could
        // link unit 2's new 198 to the 78 of unit 1 and still look right without the last column.
        ASSERT_TRUE(KrokiSlownikow::AktualizujSlowniki2011(a));
        // Per list: the dictionary position and the one of the list it hangs under.
        const QStringList wynik = tekstem(QStringLiteral(
            "SELECT q.ID_JB, q.ROK, q.ID_S_BILPOZ, q.STATUS, p.ID_S_BILPOZ, p.ID_JB FROM JBBILPOZ q LEFT JOIN JBBILPOZ p ON p.ID_BILPOZ = q.PARENT "
            "ORDER BY q.ID_JB, q.ROK, q.ID_S_BILPOZ"));
        // The lists of 2011 and 2012 end up with 198 and 200 to 203, and the 2010 list gains
        // nothing. The retired 81 is kept but marked D. The 198 already in the 2012 list is
        // neither doubled nor linked to its 78. Eight seeded rows become 22, with 5, 5 and 4 added
        // to the three lists, and stay 22 after the second pass.
        EXPECT_EQ(wynik, QStringList({"1|10|78|B|<null>|<null>",
                                      "1|11|78|B|<null>|<null>", "1|11|81|D|<null>|<null>", "1|11|84|B|<null>|<null>",
                                      "1|11|101|B|<null>|<null>", "1|11|198|B|78|1", "1|11|200|B|101|1", "1|11|201|B|<null>|<null>",
                                      "1|11|202|B|84|1", "1|11|203|B|84|1",
                                      "1|12|78|B|<null>|<null>", "1|12|198|B|<null>|<null>", "1|12|200|B|<null>|<null>",
                                      "1|12|201|B|<null>|<null>", "1|12|202|B|<null>|<null>", "1|12|203|B|<null>|<null>",
                                      "2|11|78|B|<null>|<null>", "2|11|198|B|78|2", "2|11|200|B|<null>|<null>", "2|11|201|B|<null>|<null>",
                                      "2|11|202|B|<null>|<null>", "2|11|203|B|<null>|<null>"}))
            << "run " << przebieg;
    }
    // The user is told once per run to correct the balance reports.
    EXPECT_EQ(dialogs->messages().size(), 2);
}

// ---- the dictionaries of October 2012 --------------------------------------------------------------

TEST_F(KrokiSlownikowTest, StoredListsOf2012TakeTheEndOfTheRetiredPositionsAndOlderListsStayAsTheyWere)
{
    zbudujBaze();
    // Opens 198 and 201 in the dictionary again, so that the step finds them as positions still in
    // force and has to end them itself.
    wykonaj(baza(), QStringLiteral("UPDATE S_BILANSPOZ SET DKON = ? WHERE ID_S_BILPOZ IN (198, 201)"), {QDate(2080, 12, 31)});
    // Removes two positions the step must add, each checked below with its name and parent.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (217, 236)"));
    const QDate otwarty(2080, 12, 31);
    struct Wiersz {
        int id;
        const char *rok;
        int pozycja;
    };
    // Rows 1 and 2 are the ones to end. Row 3 has the same position as row 1 but an older year,
    // and row 4 has the right year but another position, so year and position are tested
    // separately.
    const Wiersz listy[] = {{1, "12", 198}, {2, "12", 201}, {3, "11", 198}, {4, "12", 301}};
    for (const Wiersz &w : listy)
        wykonaj(baza(),
                QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, TYPSPR, NAZWA, ID_S_BILPOZ, STATUS, "
                               "DPOCZ, DKON) VALUES (?, 1, 1, ?, '2', 0, 'A', 'BILJ', 'pozycja', ?, 'B', ?, ?)"),
                {w.id, QString::fromLatin1(w.rok), w.pozycja, QDate(2011, 1, 1), otwarty});
    TAktualizacjaBazy &a = aktualizacja();
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        ASSERT_TRUE(KrokiSlownikow::AktualizujSlowniki2012(a));
        // Ended rows get status D and the end date 2012-09-30 while their start date stays. Rows 3
        // and 4 must keep both B and the open end.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_BILPOZ, ID_S_BILPOZ, STATUS, DPOCZ, DKON FROM JBBILPOZ ORDER BY ID_BILPOZ")),
                  QStringList({"1|198|D|2011-01-01|2012-09-30", "2|201|D|2011-01-01|2012-09-30", "3|198|B|2011-01-01|2080-12-31",
                               "4|301|B|2011-01-01|2080-12-31"}))
            << "run " << przebieg;
        EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_BILPOZ, NAZWA, PARENT FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (217, 236) "
                                         "ORDER BY ID_S_BILPOZ")),
                  QStringList({"217|2. Środki trwałe w budowie (inwestycje)|3", "236|5. Akcje lub udziały|231"}));
        // Three ids are asked for but only two rows are expected: 205 must be absent from the
        // table, so its return would show up as an extra line.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_BILBESTIA, SYMBOL FROM S_BILBESTIA WHERE ID_BILBESTIA IN (186, 305, 205)")),
                  QStringList({"186|A.II.2", "305|B.III.5"}));
    }
}

// ---- the budget-result report (a database that holds its positions) ----------------------------------

TEST_F(KrokiSlownikowTest, BudgetResultPositionsMoveToTheirSuccessorsAndTheDuplicateIdOf2018IsRefused)
{
    zbudujBaze();
    // A server database has the table; a local one gets it as the sibling made it.
    if (!pomoc::serwer())
        wykonaj(baza(), QStringLiteral("CREATE TABLE F2UZUPELNIENIE (IDD INTEGER NOT NULL PRIMARY KEY, ROK CHAR(2), ID_S_SPRPO INTEGER, "
                                       "NAZWA VARCHAR(255), KOLEJ INTEGER, PARENT INTEGER, POGRUB CHAR(1), MNOZNIKSUM REAL)"));
    // The positions of 2014 as the shared dictionary held them, and none of later years.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE TYPSPR = 'F'"));
    // The three seeds carry old names and distinct order numbers. These attributes can be followed
    // through the renumbering: 440 under 439 with order 20 must come out as 455 under 454, still
    // with order 20.
    for (const auto &[id, nazwa, parent, kolej] : {std::tuple{451, "F3. stara", 0, 400}, std::tuple{439, "E. stara", 10, 10},
                                                   std::tuple{440, "E1. stara", 439, 20}})
        wykonaj(baza(), QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM) "
                                       "VALUES (?, 'F', ?, ?, 0, ?, ?, ?, 'N', 1)"),
                {id, QString::fromLatin1(nazwa), parent, kolej, QDate(2014, 1, 1), QDate(2080, 12, 31)});
    int idd = 1;
    // The stored rows start with attributes that differ from the dictionary's (order 1, parent 1,
    // bold T, factor 5), so a row that took over a position's attributes can be told from one that
    // did not.
    for (const auto &[rok, id] : {std::pair{"14", 451}, std::pair{"15", 451}, std::pair{"18", 440}})
        wykonaj(baza(), QStringLiteral("INSERT INTO F2UZUPELNIENIE (IDD, ROK, ID_S_SPRPO, NAZWA, KOLEJ, PARENT, POGRUB, MNOZNIKSUM) "
                                       "VALUES (?, ?, ?, 'wiersz', 1, 1, 'T', 5)"),
                {idd++, QString::fromLatin1(rok), id});

    TAktualizacjaBazy &a = aktualizacja();
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        // The four steps run in this order because they build on each other: the renumbering moves
        // the positions and stored rows to their successors, and the last one sets final names.
        // The second pass sends the finished state through all four again.
        ASSERT_TRUE(KrokiSlownikow::PrzenumerujPozycjeF2(a));
        ASSERT_TRUE(KrokiSlownikow::AktualizujSlowniki2018(a));
        ASSERT_TRUE(KrokiSlownikow::DodajPozycjeF2018(a));
        ASSERT_TRUE(KrokiSlownikow::PoprawNazwyPozycjiF2018(a));
        // 451 ends with 2014 and its successor 453 is open to the end of 2080, both under the same
        // final name. Each id must return exactly one line, so a second position stored under the
        // same id would fail here.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_SPRPO, NAZWA, DKON FROM S_SPRPOZ WHERE ID_S_SPRPO IN (451, 453, 475, 486) "
                                         "ORDER BY ID_S_SPRPO")),
                  QStringList({"451|F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust. 3 ustawy o finansach "
                               "publicznych 8)|2014-12-31",
                               "453|F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust. 3 ustawy o finansach "
                               "publicznych 8)|2080-12-31",
                               "475|D14. prywatyzacja majątku JST|2080-12-31",
                               "486|D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6 ustawy o finansach publicznych|2080-12-31"}))
            << "run " << przebieg;
        // The three seeded positions plus 34 added by the steps make 37. The count must be the
        // same after the second pass, which shows that nothing is inserted twice.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_SPRPOZ WHERE TYPSPR = 'F'")), 3 + 7 + 27);
        // The row of 2014 stays under 451; the one of 2015 takes the successor's attributes and, later, its final name.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT ROK, ID_S_SPRPO, NAZWA, KOLEJ, PARENT, POGRUB, MNOZNIKSUM FROM F2UZUPELNIENIE ORDER BY IDD")),
                  QStringList({"14|451|F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust.3 ustawy o finansach "
                               "publicznych 8)|1|1|T|5",
                               "15|453|F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust.3 ustawy o finansach "
                               "publicznych 8)|400|0|N|1",
                               "18|455|E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego 6)|20|454|N|1"}))
            << "run " << przebieg;
    }
}

// ---- the expenditure paragraph groups of 2019 ------------------------------------------------------

TEST_F(KrokiSlownikowTest, ParagraphGroupsOf2019AreWrittenOnceWithEachParagraphOncePerGroup)
{
    zbudujBaze();
    // Takes away three groups so that the first call has to write them; the other groups stay to
    // show that existing ones are not written a second time.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_GRPAR WHERE KOD_GRPAR IN ('1100', 'B1102', '1810')"));
    const QString grupy = QStringLiteral("SELECT KOD_GRPAR, NAZWA, PAR4G, PAR4_0, PAR4_1, TYP_GRPAR FROM S_GRPAR ORDER BY KOD_GRPAR");
    TAktualizacjaBazy &a = aktualizacja();
    ASSERT_TRUE(KrokiSlownikow::DodajKodGrPar(a));
    // The state after the first call serves as the expected text for the second, so a repeated run
    // that adds or alters a group is caught without listing all 26 groups.
    const QStringList poPierwszym = tekstem(grupy);
    ASSERT_TRUE(KrokiSlownikow::DodajKodGrPar(a));
    EXPECT_EQ(tekstem(grupy), poPierwszym);
    EXPECT_EQ(poPierwszym.size(), 26);

    // One group with its expected number of paragraphs, a paragraph that must be in it and one
    // that must not. The two samples catch a group filled with the right number of wrong
    // paragraphs.
    struct Przypadek {
        const char *kod;
        int paragrafow;
        const char *jest, *brak;
    };
    // 1200 and 1201 both have 37 paragraphs, so the count cannot tell them apart. The samples can:
    // 220 belongs to the first and not the second, 205 the other way round.
    const Przypadek przypadki[] = {
        {"1400", 14, "478", "403"}, {"1100", 131, "429", "220"},  {"B1102", 131, "857", "220"}, {"B1103", 0, "", ""},
        {"1200", 37, "220", "205"},  {"1201", 37, "205", "220"},   {"1611", 15, "625", "601"},   {"1810", 7, "813", "802"},
    };
    for (const Przypadek &p : przypadki) {
        const QString kod = QString::fromLatin1(p.kod);
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR G JOIN S_GRPAR S ON S.ID_GRPAR = G.ID_GRPAR WHERE S.KOD_GRPAR = ?");
        // Counted after both calls, so paragraphs written twice would show as 262 instead of 131
        // for 1100.
        EXPECT_EQ(liczba(baza(), sql, {kod}), p.paragrafow) << p.kod;
        // The first character decides whether there is a sample, so a case without one skips the
        // check. The expected value is exactly 1, which also refuses a paragraph stored twice in
        // its group.
        if (*p.jest)
            EXPECT_EQ(liczba(baza(), sql + QStringLiteral(" AND G.PAR = ?"), {kod, QString::fromLatin1(p.jest)}), 1) << p.kod;
        if (*p.brak)
            EXPECT_EQ(liczba(baza(), sql + QStringLiteral(" AND G.PAR = ?"), {kod, QString::fromLatin1(p.brak)}), 0) << p.kod;
    }
    // A paragraph written before its group's id is known would land under 0. The counts above
    // would only show it as missing; this one shows where it went.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = 0")), 0);
}

// ---- the dictionaries of 2014 -----------------------------------------------------------------

TEST_F(KrokiSlownikowTest, TheStepOf2014MovesSixPrintoutsToMarch2014OnceAndAddsTheNwsPeriodsOnce)
{
    zbudujBaze();
    // Removes periods 1 and 3 of both report kinds, which are the four rows the step must put
    // back.
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_TYPOKR WHERE TYPSPR IN ('NWS', 'RB30') AND OKRES IN ('1', '3')"));
    wykonaj(baza(), QStringLiteral("DELETE FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU = 'jb_frSprD.frf'"));
    // The printout is set valid from January 2014, so the step has to move its start to March and
    // let the older version cover the two months before.
    wykonaj(baza(), QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES "
                                   "('jb_frSprD.frf', 'jb_frSprD.frf', ?, ?)"),
            {QDate(2014, 1, 1), QDate(2080, 12, 31)});
    // Taken after the deletion, so the expected growth is exactly the four periods removed above,
    // whatever else the table holds.
    const int okresow = liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR"));
    // Returns all versions valid on a day, not just the first. Overlapping ranges would give two
    // names and a gap would give none, so comparing with a one-element list checks both faults at
    // once.
    auto wersja = [this](const QDate &d) {
        return tekstem(QStringLiteral("SELECT NAZWAWERSJIOBIEKTU FROM S_OBIEKTYWERSJE WHERE NAZWAOBIEKTU = 'jb_frSprD.frf' AND DATAOD <= ? "
                                      "AND DATADO >= ?"),
                       {d, d});
    };
    TAktualizacjaBazy &a = aktualizacja();
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        ASSERT_TRUE(KrokiSlownikow::AktualizujSlowniki2014(a));
        // The last day of February and the first of March lie on either side of the change, so a
        // border wrong by a single day fails one of the two checks.
        EXPECT_EQ(wersja(QDate(2014, 2, 28)), QStringList({"jb_frSprD_5.frf"})) << "run " << przebieg;
        EXPECT_EQ(wersja(QDate(2014, 3, 1)), QStringList({"jb_frSprD.frf"})) << "run " << przebieg;
        // Still plus four after the second pass: the step must see that the periods exist and not
        // add them again.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR")), okresow + 4);
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_TYPSPR WHERE TYPSPR = 'NWS'")), 1);
    }
}

// ---- the receivables lists of 2010 and the State Treasury report ------------------------------------

TEST_F(KrokiSlownikowTest, TheListsOf2010HangEverySubPositionUnderTheHeadOfItsSectionAndRelinkTheReportRowsOf2010)
{
    zbudujBaze();
    const QString listy = QStringLiteral("SELECT ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON FROM S_SPRPOZ "
                                         "WHERE TYPSPR IN ('NA', 'ZNZ', 'ZNN') ORDER BY ID_S_SPRPO");
    const QStringList nowe = tekstem(listy);
    // The dictionary before 2010: the list of 2008 still open on the server, no list of 2010, no ZN report.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO BETWEEN 344 AND 377"));
    // Only the server database has the older list reopened, so there the step must also close it.
    // In the local one its end dates stay as delivered.
    if (pomoc::serwer())
        wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE TYPSPR = 'NA' AND ID_S_SPRPO < 208"), {QDate(2080, 12, 31)});
    struct Wiersz {
        int idd;
        const char *rok;
        int kolej;
        const char *nazwa;
        int parent, pozycja;
    };
    // The rows are told apart by year and order code. Row 3 and row 6 both have a code without a
    // position in the new list, yet only the total is to be removed; an unknown row keeps its
    // data.
    const Wiersz raporty[] = {
        {1, "09", 101010, "stara 2009", 183, 184},   // a report of 2009: untouched
        {2, "10", 101010, "stara", 183, 184},        // N1.1 of 2010
        {3, "10", 100000, "ogółem", 0, 182},         // the total of 2008: no such row from 2010
        {4, "11", 105030, "stara", 196, 199},        // N5.3 of 2011
        {5, "10", 103000, "stara", 182, 189},        // a head of 2010
        {6, "10", 106000, "obca", 7, 8},             // no position of 2010 with this order: kept as it is
    };
    for (const Wiersz &w : raporty)
        wykonaj(baza(), QStringLiteral("INSERT INTO JBN21 (IDD, IDSPRAW, ROK, KOLEJ, NAZWA, PARENT, ID_S_SPRPO) VALUES (?, 1, ?, ?, ?, ?, ?)"),
                {w.idd, QString::fromLatin1(w.rok), w.kolej, QString::fromUtf8(w.nazwa), w.parent, w.pozycja});

    TAktualizacjaBazy &a = aktualizacja();
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        // The name before :: is looked up only among namespaces and types, so aktualizacja here is
        // the namespace and does not clash with the function aktualizacja() called above.
        ASSERT_TRUE(aktualizacja::struktura::PozycjeRbN2010(a));
        EXPECT_EQ(tekstem(listy), nowe) << "run " << przebieg;
        // Every sub-position of 2010 hangs under the head of its own section
        // whose order code it continues; a head hangs under nothing.
        struct Pozycja {
            QString typ;
            int kolej = 0, parent = 0;
        };
        // Keyed by position id, so a parent can be looked up directly, whatever order the rows
        // arrive in.
        QHash<int, Pozycja> pozycje;
        for (const auto &r : wiersze(baza(), QStringLiteral("SELECT ID_S_SPRPO, TYPSPR, KOLEJ, PARENT FROM S_SPRPOZ WHERE ID_S_SPRPO BETWEEN 344 "
                                                            "AND 377")))
            pozycje.insert(r.value(0).toInt(), {tekst(r.value(1)), r.value(2).toInt(), r.value(3).toInt()});
        // The ids 344 to 377 inclusive are 34 positions. Without this check an empty result would
        // skip the loop below and pass.
        ASSERT_EQ(pozycje.size(), 34);
        for (auto it = pozycje.cbegin(); it != pozycje.cend(); ++it) {
            const Pozycja &p = it.value();
            // The last three digits of the order code separate heads from sub-positions: 101000 is
            // a head, 101010 a sub-position.
            if (p.kolej % 1000 == 0) {
                EXPECT_EQ(p.parent, 0) << it.key();
                continue;
            }
            // Must stop the test when the parent is missing, because QHash::value would return a
            // default entry and the next two checks would report misleading differences.
            ASSERT_TRUE(pozycje.contains(p.parent)) << it.key();
            // The order code alone is not enough: a head of another list with the same code would
            // pass the next check, so the report kind has to match as well.
            EXPECT_EQ(pozycje.value(p.parent).typ, p.typ) << it.key();
            // Strips the last three digits to get the code of the head: 105030 - 30 = 105000, the
            // section N5 of which N5.3 is a part.
            EXPECT_EQ(pozycje.value(p.parent).kolej, p.kolej - p.kolej % 1000) << it.key();
        }
        // Relinked rows take name, parent and id from the position with the same order code. Row 2
        // with 101010 becomes 345 under 344, and row 5, a head, gets parent 0 instead of 182. Row
        // 3 is gone.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, ROK, KOLEJ, NAZWA, PARENT, ID_S_SPRPO FROM JBN21 ORDER BY IDD")),
                  QStringList({"1|09|101010|stara 2009|183|184", "2|10|101010|N1.1. krótkoterminowe|344|345",
                               "4|11|105030|N5.3. Z tytułu innych niż wymienione powyżej|357|360",
                               "5|10|103000|N3. gotówka i depozyty (N3.1.+N3.2.+N3.3)|0|350", "6|10|106000|obca|7|8"}))
            << "run " << przebieg;
        // The ZN report and its four quarters.
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM S_TYPSPR WHERE TYPSPR = 'ZN'")), 1);
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_TYPOKR WHERE TYPSPR = 'ZN'")), 4);
    }
}

// ---- the profit and loss and fund positions of an earlier build ------------------------------

// A database of an earlier build of the program: its dictionary carried the
// profit and loss account of the form from October 2012 under the first ids,
// begun in 2016, and the fund positions of 2011 open; its reports of 2015
// and 2016 were stored under those ids. The repair of every start brings the
// dictionary to the delivered one and the stored rows to the present ids,
// amounts kept; rows of 2011 stay; a second start and a new database change
// nothing.
TEST_F(KrokiSlownikowTest, TheProfitAndLossAndFundPositionsOfAnEarlierBuildTakeThePresentIdsWithTheirRows)
{
    zbudujBaze();
    const QString slownik = QStringLiteral("SELECT ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, DPOCZ, DKON, POGRUB, MNOZNIKSUM "
                                           "FROM S_SPRPOZ WHERE TYPSPR IN ('ZS', 'FJ', 'FJZ', 'FJS', 'FJW') ORDER BY ID_S_SPRPO");
    // The delivered dictionary is both the proof that a new database stays unchanged and the goal
    // of the repair, so it has to be read before the first call.
    const QStringList dostarczony = tekstem(slownik);
    TAktualizacjaBazy &a = aktualizacja();
    // A new database is only looked at.
    ASSERT_TRUE(KrokiSlownikow::PoprawPozycjeZSiFJWczesniejszychWydan(a));
    EXPECT_EQ(tekstem(slownik), dostarczony);

    // The earlier build's dictionary.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO BETWEEN 37 AND 40 OR ID_S_SPRPO BETWEEN 405 AND 410 "
                                   "OR ID_S_SPRPO BETWEEN 413 AND 438"));
    // These six ids are needed for the earlier positions inserted below, so whatever the new
    // database keeps under them has to go first.
    wykonaj(baza(), QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO IN (1, 2, 4, 5, 6, 20)"));
    // Positions of the earlier dictionary as id, parent, order and name. Some differ from the
    // present ones in more than the id: 28 has order 502000 here and 503000 as the present 422,
    // and the name of 20 has a longer dash than that of 420.
    const struct {
        int id, parent, kolej;
        const char *nazwa;
    } zs[] = {
        {1, 0, 100000, "A. Przychody netto z podstawowej działalności operacyjnej"},
        {2, 1, 101000, "I. Przychody netto ze sprzedaży produktów"},
        {3, 1, 102000, "II. Zmiana stanu produktów (zwiększenie – wartość dodatnia, zmniejszenie – wartość ujemna)"},
        {4, 1, 103000, "III. Koszt wytworzenia produktów na własne potrzeby jednostki"},
        {5, 1, 104000, "IV. Przychody netto ze sprzedaży towarów i materiałów"},
        {6, 1, 105000, "V. Dotacje na finansowanie działalności podstawowej"},
        {7, 1, 106000, "VI. Przychody z tytułu dochodów budżetowych"},
        {17, 8, 209000, "IX. Inne świadczenia finansowane z budżetu"},
        {18, 8, 210000, "X. Pozostałe obciążenia"},
        {20, 0, 300000, "C. Zysk (strata) z działalności podstawowej (A–B)"},
        {24, 21, 403000, "III. Inne przychody operacyjne"},
        {27, 26, 501000, "I. Koszty inwestycji finansowanych ze środków własnych samorządowych zakładów budżetowych i dochodów "
                         "jednostek budżetowych gromadzonych na wydzielonym rachunku"},
        {28, 26, 502000, "II. Pozostałe koszty operacyjne"},
    };
    for (const auto &p : zs)
        wykonaj(baza(), QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, TYPSPR, NAZWA, PARENT, ZASTAP, KOLEJ, WYMAGANE, AUTOR, DPOCZ, DKON, "
                                       "MNOZNIK, DOPUSZCZAZNAK, POGRUB, MNOZNIKSUM) VALUES (?, 'ZS', ?, ?, 0, ?, 'T', 'D', ?, ?, 1, 0, 'N', 1)"),
                {p.id, QString::fromUtf8(p.nazwa), p.parent, p.kolej, QDate(2016, 1, 1), QDate(2080, 12, 31)});
    wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET DPOCZ = ? WHERE TYPSPR = 'ZS'"), {QDate(2016, 1, 1)});
    // These positions stand open beside their later replacements in the setup. The repair must end
    // them again, as the comparison with the delivered dictionary includes DKON.
    wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO IN (385, 387, 388, 389, 393, 394, 395, 396, 397, 398, 399, "
                                   "400, 401, 402)"),
            {QDate(2080, 12, 31)});
    wykonaj(baza(), QStringLiteral("UPDATE S_SPRPOZ SET DKON = ? WHERE ID_S_SPRPO = 380"), {QDate(2017, 12, 31)});

    // Its reports: ZS of 2016, FJ of 2015 and of 2011.
    const struct {
        const char *tabela;
        int idd, idspraw;
        const char *rok;
        int pozycja, parent;
        double prev, curr;
    } zapisane[] = {
        {"JBZS", 1, 1, "16", 1, 0, 10.5, 11.25},   {"JBZS", 2, 1, "16", 4, 1, 1.5, 2.5}, {"JBZS", 3, 1, "16", 20, 0, 7, 8},
        {"JBZS", 4, 1, "16", 28, 26, 3, 4},        {"JBZS", 5, 1, "16", 29, 0, 5, 6},    {"JBFJ", 1, 2, "15", 385, 382, 100, 200},
        {"JBFJ", 2, 2, "15", 394, 393, 1, 2},      {"JBFJ", 3, 3, "11", 385, 382, 9, 9},
    };
    // The table name is put into the text because SQL placeholders can stand for values only, not
    // for names. One statement serves both tables, as they share these columns.
    for (const auto &w : zapisane)
        wykonaj(baza(), QStringLiteral("INSERT INTO %1 (IDD, IDSPRAW, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PARENT, KOLEJ, PREV, CURR) "
                                       "VALUES (?, ?, ?, '4', ?, 'dawna', ?, 0, ?, ?)")
                           .arg(QLatin1String(w.tabela)),
                {w.idd, w.idspraw, QString::fromLatin1(w.rok), w.pozycja, w.parent, w.prev, w.curr});
    // An imported report of the same build waits in the buffer.
    wykonaj(baza(), QStringLiteral("INSERT INTO BUF_JBZS (IDD, IDSPRAW, ROK, KWARTAL, ID_S_SPRPO, NAZWA, PARENT, KOLEJ, PREV, CURR, BUF_ID) "
                                   "VALUES (1, 9, '17', '4', 7, 'dawna', 1, 0, 3, 4, 1)"));

    // The second pass meets rows that already have the present ids, and it must not treat them as
    // old ones or move them further.
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        SCOPED_TRACE(przebieg);
        ASSERT_TRUE(KrokiSlownikow::PoprawPozycjeZSiFJWczesniejszychWydan(a));
        EXPECT_EQ(tekstem(slownik), dostarczony);
        // Parents are renumbered with the rows: 4 under 1 becomes 416 under 413, while 28 keeps
        // parent 26, whose id did not change. Row 5 stays as stored because 29 is not a renumbered
        // position. The outer parentheses are needed since the preprocessor does not treat commas
        // inside braces as protected.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, ROK, ID_S_SPRPO, NAZWA, PARENT, KOLEJ, PREV, CURR FROM JBZS ORDER BY IDD")),
                  (QStringList{QStringLiteral("1|16|413|A. Przychody netto z podstawowej działalności operacyjnej|0|100000|10.5|11.25"),
                               QStringLiteral("2|16|416|III. Koszt wytworzenia produktów na własne potrzeby jednostki|413|103000|1.5|2.5"),
                               QStringLiteral("3|16|420|C. Zysk (strata) z działalności podstawowej (A-B)|0|300000|7|8"),
                               QStringLiteral("4|16|422|II. Pozostałe koszty operacyjne|26|503000|3|4"),
                               QStringLiteral("5|16|29|dawna|0|0|5|6")}));
        // In 2015, 385 becomes 423 under the unchanged 382, and 394 under 393 becomes 428 under
        // 427. The 2011 row has the same old id 385 but keeps it, and its null attributes show
        // that it was not written to at all.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT IDD, ROK, ID_S_SPRPO, PARENT, POGRUB, MNOZNIKSUM, PREV, CURR FROM JBFJ ORDER BY IDD")),
                  (QStringList{QStringLiteral("1|15|423|382|N|1|100|200"), QStringLiteral("2|15|428|427|N|1|1|2"),
                               QStringLiteral("3|11|385|382|<null>|<null>|9|9")}));
        // The buffered import needs the same renumbering, 7 under 1 becoming 419 under 413.
        // Otherwise a report waiting there would bring the old ids back later. Its amounts and
        // BUF_ID must survive.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT ID_S_SPRPO, PARENT, PREV, CURR, BUF_ID FROM BUF_JBZS")),
                  QStringList({QStringLiteral("419|413|3|4|1")}));
    }
}
