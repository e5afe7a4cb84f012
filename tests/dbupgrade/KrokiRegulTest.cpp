// The upgrade steps of the verification rules on both storages: carrying a
// rule over to a new name (values bound, the rule's rows ended together, the
// first row copied once, nothing ended when the successor cannot be
// written), the balance-sheet and liabilities rules of 2007 and
// 2008 around their boundary dates, the single rules of 2010-2012, and the
// refresh of every start; an older database ends with the rules a new one is
// delivered with, and a second run adds nothing.
#include "PomocTestow.h"

#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/KrokiRegul.h"

using pomoc::liczba;
using pomoc::tekst;
using pomoc::wiersze;
using pomoc::wykonaj;

namespace {

// The column order here is the field order of the expected strings below. A NULL reads as
// "<null>", so "P|U9|5910|P_U9_1|U9|..." is TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS and so on.
// Adding or moving a column means rewriting those strings. %1 takes the table and %2 a whole WHERE
// clause or nothing.
const QString Reguly = QStringLiteral("SELECT TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, WARTOSC, "
                                      "LICZBA, FORMULARZ, TYP, ONLINE, PRZEKAZ, ZRODLO, DPOCZ, DKON FROM %1 %2");

} // namespace

// Fixture of the rule steps: a test builds a complete new database with zbudujBaze(), damages or
// extends its rule tables, runs steps of KrokiRegul and compares whole rows. What a new database
// holds often serves as the expected result, read before the damage. The helpers work on whatever
// baza() holds at that moment, so a snapshot has to be taken before the first change.
class KrokiRegulTest : public TestAktualizacji {
protected:
    // The rows of a rule table (without the day of the change), sorted.
    QStringList regulyTabeli(const QString &tabela, const QString &warunek = {})
    {
        // The query has no ORDER BY, so rows may come in a different order on each storage;
        // sorting the texts makes two lists comparable. The order is that of text, not of KOLEJN:
        // "P|U10|..." comes before "P|U9|...".
        QStringList out = tekstem(Reguly.arg(tabela, warunek));
        out.sort();
        return out;
    }
    // Names of the rules of a type valid on a report date, in both tables.
    QStringList obowiazujace(const QString &typ, const QDate &data)
    {
        // Both ends of the validity count: a rule with DKON 2007-12-31 is listed for that day and
        // not for 2008-01-01. The list holds one name per valid row, so a rule valid in two rows
        // appears twice, and the tests that count names rely on that.
        QStringList out;
        for (const QString &t : {QStringLiteral("JBS_BLEDY"), QStringLiteral("JBS_BLEDYPL")})
            for (const auto &r : wiersze(baza(), QStringLiteral("SELECT FUNKCJA FROM %1 WHERE TYPSPR = ? AND DPOCZ <= ? AND DKON >= ?").arg(t),
                                         {typ, data, data}))
                out << tekst(r.value(0));
        out.sort();
        return out;
    }
    // Writes a rule in which only the order, name, text, dates and type vary; the field is U9 and
    // the expression U9>=0 throughout. FORMULARZ is left out, hence the "<null>" in the expected
    // rows. The text and the dates are bound, so quotes in a text reach the table unchanged.
    void dodajRegule(const QString &funkcja, int kolejn, const QString &tresc, const QDate &dpocz = QDate(2010, 1, 1),
                     const QDate &dkon = QDate(2080, 12, 31), const QString &typ = QStringLiteral("P"))
    {
        wykonaj(baza(),
                QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, "
                               "WARTOSC, LICZBA, ONLINE, TYP, PRZEKAZ, ZRODLO, DPOCZ, DKON) VALUES (?, 'U9', ?, ?, 'U9', ?, 'U9>=0', 'U9', "
                               "'GM', 'T', 'T', 'N', 'B', '1', 'MF', ?, ?)"),
                {typ, kolejn, funkcja, tresc, dpocz, dkon});
    }
};

// ---- carrying a rule over -----------------------------------------------------------------------

TEST_F(KrokiRegulTest, PrzeniesBladEndsEveryRowOfTheRuleAndCopiesTheFirstOnceWithTheTextAsItStands)
{
    // Two rows share the name P_U9_1. The one with KOLEJN 5920 is inserted first, yet the copy is
    // expected from 5910, so "first" means the lowest KOLEJN and not the order of insertion. The
    // text of 5920 has both kinds of quotes and must survive the ending of its row.
    zbudujBaze();
    const QString tresc = QStringLiteral("U9;Kwota \"ulg\" z tytułu podatku od nieruchomości 'A9' musi być >= 0");
    dodajRegule(QStringLiteral("P_U9_1"), 5920, tresc);
    dodajRegule(QStringLiteral("P_U9_1"), 5910, QStringLiteral("U9;drugi wiersz"));

    // The second run finds the rule already ended on 2017-12-31 and its successor open from
    // 2018-01-01. It must still return true and leave the same three rows: no second P_U9_2 and no
    // date moved.
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        EXPECT_TRUE(KrokiRegul::PrzeniesBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_U9_1"),
                                             QStringLiteral("P_U9_2")));
        EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY"), QStringLiteral("WHERE FUNKCJA IN ('P_U9_1', 'P_U9_2')")),
                  QStringList({"P|U9|5910|P_U9_1|U9|U9;drugi wiersz|U9>=0|U9|GM|T|T|<null>|B|N|1|MF|2010-01-01|2017-12-31",
                               "P|U9|5910|P_U9_2|U9|U9;drugi wiersz|U9>=0|U9|GM|T|T|<null>|B|N|1|MF|2018-01-01|2080-12-31",
                               QStringLiteral("P|U9|5920|P_U9_1|U9|%1|U9>=0|U9|GM|T|T|<null>|B|N|1|MF|2010-01-01|2017-12-31").arg(tresc)}))
            << "run " << przebieg;
    }
}

TEST_F(KrokiRegulTest, ARuleThatDoesNotExistIsNeitherEndedNorCopied)
{
    zbudujBaze();
    // The count before the calls guards against a successor written without a predecessor. A
    // missing rule is an ordinary outcome, reported by false, unlike a refused write, which
    // throws.
    const int przed = liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY"));
    EXPECT_FALSE(KrokiRegul::PrzeniesBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_BRAK_1"),
                                          QStringLiteral("P_BRAK_2")));
    EXPECT_FALSE(KrokiRegul::ZastapBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_BRAK_1"), {}));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY")), przed);
}

TEST_F(KrokiRegulTest, ZastapBladTakesTheNewDefinitionAndKeepsTheOrderAndFlagsOfTheOldRule)
{
    zbudujBaze();
    dodajRegule(QStringLiteral("P_U9_1"), 5920, QStringLiteral("stara"), QDate(2012, 1, 1));
    // The definition supplies the field, the name, the description, the text, the expression and
    // the fields to mark. What it does not carry comes from the old row: KOLEJN 5920, GM, the T/T
    // flags, B, N, 1 and MF. The start is the day after the old rule's end, 2018-01-01, and not
    // the old start of 2012.
    KrokiRegul::TNowaRegula nowa{QStringLiteral("U10"), QStringLiteral("P_U10_1"), QStringLiteral("U10"),
                                 QStringLiteral("U10;Kwota 'ulg' musi być sumą: U10=U11+U12"), QStringLiteral("U10=U11+U12"),
                                 QStringLiteral("U10 U11 U12")};
    EXPECT_TRUE(KrokiRegul::ZastapBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_U9_1"), nowa));
    // Repeating the call must not add a second P_U10_1 nor touch the end already given to P_U9_1;
    // the result is still true because the old rule exists.
    EXPECT_TRUE(KrokiRegul::ZastapBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_U9_1"), nowa));
    EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY"), QStringLiteral("WHERE FUNKCJA IN ('P_U9_1', 'P_U10_1')")),
              QStringList({"P|U10|5920|P_U10_1|U10|U10;Kwota 'ulg' musi być sumą: U10=U11+U12|U10=U11+U12|U10 U11 U12|GM|T|T|<null>|B|N|1|MF|"
                           "2018-01-01|2080-12-31",
                           "P|U9|5920|P_U9_1|U9|stara|U9>=0|U9|GM|T|T|<null>|B|N|1|MF|2012-01-01|2017-12-31"}));
}

TEST_F(KrokiRegulTest, ASuccessorThatCannotBeWrittenLeavesTheOldRuleInForce)
{
    zbudujBaze();
    // The old rule itself has the text refused below. PrzeniesBlad copies the text, so its
    // successor is refused just like the one ZastapBlad writes from a definition.
    dodajRegule(QStringLiteral("P_U9_1"), 5920, QStringLiteral("odrzucona"), QDate(2012, 1, 1));
    // The pattern also matches P_U9_2 and P_U9_3, so a successor left half written would show up
    // in the comparison as well as a changed end of P_U9_1.
    const QStringList przed = regulyTabeli(QStringLiteral("JBS_BLEDY"), QStringLiteral("WHERE FUNKCJA LIKE 'P_U9%'"));
    // From now on the table refuses a row with this text: the successor's, whether copied or new.
    if (pomoc::serwer())
        wykonaj(baza(), QStringLiteral("ALTER TABLE JBS_BLEDY ADD CONSTRAINT CHK_JBS_BLEDY_TEST CHECK (TRESC IS NULL OR TRESC <> 'odrzucona')"));
    else
        wykonaj(baza(), QStringLiteral("CREATE TRIGGER JBS_BLEDY_TEST BEFORE INSERT ON JBS_BLEDY WHEN NEW.TRESC = 'odrzucona' "
                                       "BEGIN SELECT RAISE(ABORT, 'odrzucona'); END"));
    // On SQLite the trigger above fires on INSERT only, so an UPDATE ending the old rule would go
    // through. Unchanged rows at the end therefore mean that the ending was either undone or not
    // reached.
    KrokiRegul::TNowaRegula nowa{QStringLiteral("U9"), QStringLiteral("P_U9_2"), QStringLiteral("U9"), QStringLiteral("odrzucona"),
                                 QStringLiteral("U9>=0"), QStringLiteral("U9")};
    // On its own, and inside the ladder's transaction, which goes on afterwards.
    for (const bool wLadzie : {false, true}) {
        if (wLadzie)
            baza().startTransaction();
        // A refused write has to come out as an exception. Returning false would look to the
        // caller like a rule that does not exist.
        EXPECT_ANY_THROW(KrokiRegul::ZastapBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_U9_1"), nowa));
        EXPECT_ANY_THROW(KrokiRegul::PrzeniesBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_U9_1"),
                                                  QStringLiteral("P_U9_3")));
        if (wLadzie) {
            // Shows that the open transaction still takes statements after two failures; the name
            // is missing, so the answer is 0 ended rows. The commit after it then keeps whatever
            // the failed calls left behind, which is why the rows are compared after it and not
            // before.
            EXPECT_EQ(KrokiRegul::ZakonczBlad(baza(), QStringLiteral("JBS_BLEDY"), QStringLiteral("P"), QStringLiteral("P_BRAK_1")), 0);
            baza().commit();
        }
        EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY"), QStringLiteral("WHERE FUNKCJA LIKE 'P_U9%'")), przed) << wLadzie;
    }
}

// ---- the balance-sheet family of 2007 and 2008 --------------------------------------------------

TEST_F(KrokiRegulTest, BalanceRulesOfAnOlderDatabaseChangeSetOnTheFirstOfOctober2008AndEndAsANewDatabaseHasThem)
{
    zbudujBaze();
    // (The balance sheet's totals are the program's own rules, added by the refresh of every start.)
    const QString rodzina = QStringLiteral("WHERE (TYPSPR IN ('FJ', 'ZS', 'BILJ') OR FUNKCJA IN ('D_R4_FJ_I_2_2', 'W_R4_FJ_I_1_2', "
                                           "'D8_R4_FJ_III2', 'W8_R4_FJ_II_2')) AND FUNKCJA NOT LIKE 'BILJ_SUMA_%' "
                                           "AND FUNKCJA NOT LIKE 'BILJ_SUMY_AP_%'");
    // The rows of a new database are the expected result. They are then deleted, so the steps have
    // to write the whole family again, with the same texts, flags and dates; JBS_BLEDYPL is
    // emptied and compared as a whole.
    const QStringList jb = regulyTabeli(QStringLiteral("JBS_BLEDY"), rodzina);
    const QStringList jbpl = regulyTabeli(QStringLiteral("JBS_BLEDYPL"));
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY ") + rodzina);
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDYPL"));

    // The order of the ladder on each storage, twice.
    TAktualizacjaBazy &a = aktualizacja();
    // WpiszStareBilansoweWSlowniki runs first on the server and last on the other storage. Both
    // orders must give the same rows, so the step of the old rules may not reopen what the 2008
    // step ended. The second run checks that nothing is doubled or moved.
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        if (pomoc::serwer()) {
            ASSERT_TRUE(KrokiRegul::WpiszStareBilansoweWSlowniki(a));
            ASSERT_TRUE(KrokiRegul::WpiszBilansoweWSlowniki2008kw4(a));
        } else {
            ASSERT_TRUE(KrokiRegul::WpiszWeryfikacjeBilansowychWSlowniki(a));
            ASSERT_TRUE(KrokiRegul::WpiszBilansoweWSlowniki2008kw4(a));
            ASSERT_TRUE(KrokiRegul::WpiszStareBilansoweWSlowniki(a));
        }
        EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY"), rodzina), jb) << "run " << przebieg;
        EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDYPL")), jbpl) << "run " << przebieg;
    }

    // Two neighbouring days: the old set is valid up to and including 30 September, the new one
    // from 1 October. A gap or an overlap of a single day would change one of the two answers.
    const QDate wrzesien(2008, 9, 30), pazdziernik(2008, 10, 1);
    struct Przypadek {
        const char *typ;
        const char *funkcja;
        bool doWrzesnia;
        bool odPazdziernika;
    };
    // The two flags are the expected validity on these days: true/false is a rule of the old set,
    // false/true one of the new, true/true one that the change leaves alone. For instance
    // FJ_I_BILJ_A_I gives way to FJ8_I_BILJ_A_I.
    const Przypadek przypadki[] = {
        {"FJ", "FJ_I_BILJ_A_I", true, false},          {"FJ", "FJ8_I_BILJ_A_I", false, true},
        {"FJ", "FJp_3a_BILJ_A_II_1_1", true, false},   {"FJ", "FJ8_VII_CURR_SUM", false, true},
        {"BILJ", "BILJ_A_III_IV_FJ_3c", true, false},  {"BILJ", "BILJ8p_A_II1_2_FJ_V2", false, true},
        {"BILJ", "BILJp_A_II_1_2_FJ_3b", true, false}, {"ZS", "ZSp_D_III_FJ_I_2_5", true, false},
        {"ZS", "ZS8_N_FJ_V", false, true},             {"D", "D_R4_FJ_I_2_2", true, false},
        {"D", "D8_R4_FJ_III2", false, true},           {"W", "W8_R4_FJ_II_2", false, true},
        // The net-result rules hold on both sides of the change.
        {"ZS", "ZS_N_BILJ_A_II_CURR", true, true},     {"ZS", "ZS_N_BILJ_A_II_PREV", true, true},
        {"BILJ", "BILJ_A_II_ZS_N_CURR", true, true},   {"BILJ", "BILJ_A_II_ZS_N_PREV", true, true},
    };
    for (const Przypadek &p : przypadki) {
        // The name is looked up as a whole in the list from both rule tables, so the cases need
        // not say which table a rule lives in.
        const QString typ = QString::fromLatin1(p.typ), f = QString::fromLatin1(p.funkcja);
        EXPECT_EQ(obowiazujace(typ, wrzesien).contains(f), p.doWrzesnia) << p.funkcja;
        EXPECT_EQ(obowiazujace(typ, pazdziernik).contains(f), p.odPazdziernika) << p.funkcja;
    }
}

TEST_F(KrokiRegulTest, The2008StepEndsAnOpenRuleOfTheFundStatementButKeepsAnEarlierEnd)
{
    zbudujBaze();
    // Two rules that no step names, alike but for their ends. The open one has to be closed on
    // 2008-09-30; the other ended on 2007-12-31, and moving it to September would make it valid
    // again for nine months.
    dodajRegule(QStringLiteral("FJ_STARA_OTWARTA"), 1, QStringLiteral("a"), QDate(2007, 10, 1), QDate(2080, 12, 31), QStringLiteral("FJ"));
    dodajRegule(QStringLiteral("FJ_STARA_KONCZY"), 1, QStringLiteral("b"), QDate(2007, 10, 1), QDate(2007, 12, 31), QStringLiteral("FJ"));
    ASSERT_TRUE(KrokiRegul::WpiszBilansoweWSlowniki2008kw4(aktualizacja()));
    EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY"), QStringLiteral("WHERE FUNKCJA LIKE 'FJ_STARA%'")),
              QStringList({"FJ|U9|1|FJ_STARA_KONCZY|U9|b|U9>=0|U9|GM|T|T|<null>|B|N|1|MF|2007-10-01|2007-12-31",
                           "FJ|U9|1|FJ_STARA_OTWARTA|U9|a|U9>=0|U9|GM|T|T|<null>|B|N|1|MF|2007-10-01|2008-09-30"}));
    // The new database had the FJ8 rules before the step ran, so a count of 22 also shows that the
    // step did not write them a second time.
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE FUNKCJA LIKE 'FJ8%' AND DKON = ?"), {QDate(2080, 12, 31)}),
              22);
}

// ---- the liabilities report ------------------------------------------------------------------------

TEST_F(KrokiRegulTest, LiabilitiesRulesOf2007EndOnTheLastDayOf2007AndThoseOf2008BeginTheDayAfter)
{
    zbudujBaze();
    // With the delivered rules of type Z gone, the five rows below are the whole starting state
    // and the counts can be exact. They differ in name, start and end: Z_E_9 and Z_E_8 are to end
    // with 2007, Z_E_2 and Z_E_1 to stay, and Z_E_7 to keep its earlier end.
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE TYPSPR = 'Z'"));
    const QDate od2001(2001, 1, 1), od2005(2005, 1, 1), otwarty(2080, 12, 31);
    dodajRegule(QStringLiteral("Z_E_2"), 10, QStringLiteral("zostaje"), od2001, otwarty, QStringLiteral("Z"));
    dodajRegule(QStringLiteral("Z_E_9"), 20, QStringLiteral("konczy"), od2001, otwarty, QStringLiteral("Z"));
    dodajRegule(QStringLiteral("Z_E_1"), 30, QStringLiteral("nietknieta"), od2001, otwarty, QStringLiteral("Z"));
    dodajRegule(QStringLiteral("Z_E_8"), 40, QStringLiteral("z 2005"), od2005, otwarty, QStringLiteral("Z"));
    dodajRegule(QStringLiteral("Z_E_7"), 50, QStringLiteral("wcześniej"), od2001, QDate(2005, 12, 31), QStringLiteral("Z"));

    TAktualizacjaBazy &a = aktualizacja();
    // The order matters to the result checked here: the rules of 2007 are ended first, then those
    // of 2008 are written beside them.
    ASSERT_TRUE(KrokiRegul::PowtorzDezaktualizacje2007sprZ(a));
    ASSERT_TRUE(KrokiRegul::WeryfikacjaBledowDlaZobowiazan2008(a));
    const int wierszy = liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE TYPSPR = 'Z'"));
    // The five old rows remain, as ending a rule changes its date and does not delete it; the step
    // adds 162 new ones, 167 in all.
    EXPECT_EQ(wierszy, 5 + 162);
    // A rule ended before 2007 keeps its day.
    EXPECT_EQ(tekst(pomoc::wartosc(baza(), QStringLiteral("SELECT DKON FROM JBS_BLEDY WHERE FUNKCJA = 'Z_E_7'"))).left(10),
              QStringLiteral("2005-12-31"));
    // The step of "3.8.6" runs again on a database the first pair brought up.
    ASSERT_TRUE(KrokiRegul::WeryfikacjaBledowDlaZobowiazan2008(a));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE TYPSPR = 'Z'")), wierszy);

    // On the last day of 2007 exactly four old rules hold, so none of the new ones starts early. A
    // day later 164 hold: the 167 rows less Z_E_7, Z_E_8 and Z_E_9.
    const QStringList w2007 = obowiazujace(QStringLiteral("Z"), QDate(2007, 12, 31));
    const QStringList w2008 = obowiazujace(QStringLiteral("Z"), QDate(2008, 1, 1));
    EXPECT_EQ(w2007, QStringList({"Z_E_1", "Z_E_2", "Z_E_8", "Z_E_9"}));
    EXPECT_EQ(w2008.size(), 162 + 2);
    EXPECT_TRUE(w2008.contains(QStringLiteral("Z_E_2")));
    EXPECT_TRUE(w2008.contains(QStringLiteral("Z_E_1")));
    EXPECT_TRUE(w2008.contains(QStringLiteral("Z9_E_4")));
    EXPECT_FALSE(w2008.contains(QStringLiteral("Z_E_9")));
    EXPECT_FALSE(w2008.contains(QStringLiteral("Z_E_8")));
}

TEST_F(KrokiRegulTest, TheTwoLiabilitiesRulesThatStayKeepWhateverEndTheyHad)
{
    zbudujBaze();
    const QDate od2001(2001, 1, 1);
    // Two names with two ends give four cases. An end in 2006 must not be extended and an open one
    // must not be cut to 2007.
    for (const char *funkcja : {"Z_E_1", "Z_E3_3"})
        for (const QDate &koniec : {QDate(2006, 12, 31), QDate(2080, 12, 31)}) {
            const QString f = QString::fromLatin1(funkcja);
            // Rows of that name from the new database or from the previous case go first;
            // otherwise the SELECT of DKON below could read a row other than the one just added.
            wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE FUNKCJA = ?"), {f});
            dodajRegule(f, 30, QStringLiteral("zostaje"), od2001, koniec, QStringLiteral("Z"));
            TAktualizacjaBazy &a = aktualizacja();
            ASSERT_TRUE(KrokiRegul::PowtorzDezaktualizacje2007sprZ(a));
            ASSERT_TRUE(KrokiRegul::WeryfikacjaBledowDlaZobowiazan2008(a));
            // left(10) keeps the yyyy-MM-dd part, so a time following the date in the stored value
            // does not affect the comparison.
            EXPECT_EQ(tekst(pomoc::wartosc(baza(), QStringLiteral("SELECT DKON FROM JBS_BLEDY WHERE FUNKCJA = ?"), {f})).left(10),
                      koniec.toString(Qt::ISODate))
                << funkcja;
        }
}

TEST_F(KrokiRegulTest, TheRulesOf2008AreNotEndedWhenTheEndOf2007RunsOnADatabaseThatHasThem)
{
    zbudujBaze();
    // The step that ends the rules of 2007 may run on a database that already has those of 2008.
    // Comparing whole rows shows that it neither cuts their open end nor adds anything.
    const QStringList przed = regulyTabeli(QStringLiteral("JBS_BLEDY"), QStringLiteral("WHERE TYPSPR = 'Z'"));
    ASSERT_TRUE(KrokiRegul::PowtorzDezaktualizacje2007sprZ(aktualizacja()));
    EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY"), QStringLiteral("WHERE TYPSPR = 'Z'")), przed);
}

// ---- single rules of 2010-2012 and the refresh ---------------------------------------------------

TEST_F(KrokiRegulTest, SingleRulesAreWrittenOnceAndBroughtBackToTheDictionarysValues)
{
    zbudujBaze();
    // (The program's own rules, of the origin "JB", come with the refresh of every start.)
    const QString p = QStringLiteral("WHERE (TYPSPR IN ('P', 'RB30', 'ST') OR FUNKCJA = 'W_R1vsR4R10R11_2010') AND ZRODLO <> 'JB'");
    // Taken before the rows are deleted and altered: this is what the five steps have to restore.
    // The DELETE spares KOLEJN 5490, though the count of 42 below includes it.
    const QStringList wzor = regulyTabeli(QStringLiteral("JBS_BLEDY"), p);
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE (TYPSPR IN ('RB30', 'ST') OR FUNKCJA = 'W_R1vsR4R10R11_2010' "
                                   "OR (TYPSPR = 'P' AND KOLEJN BETWEEN 5470 AND 5900 AND KOLEJN <> 5490)) AND ZRODLO <> 'JB'"));
    // A rule present with other values is brought to the dictionary's.
    wykonaj(baza(), QStringLiteral("UPDATE JBS_BLEDY SET DKON = ?, TRESC = 'zmieniona' WHERE FUNKCJA = 'P_UUU5Z_1' AND KOLEJN = 5460"),
            {QDate(2009, 12, 31)});
    wykonaj(baza(), QStringLiteral("UPDATE JBS_BLEDY SET TRESC = 'stara treść', ONLINE = 'N' WHERE FUNKCJA = 'P_UUU10R_1'"));

    TAktualizacjaBazy &a = aktualizacja();
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        ASSERT_TRUE(KrokiRegul::SBledy_W_R10iR4iR11_vs_R1(a));
        ASSERT_TRUE(KrokiRegul::SBledy_ST_SUM_III_nieaktualne(a));
        ASSERT_TRUE(KrokiRegul::SBledy_P_UUU5R(a));
        ASSERT_TRUE(KrokiRegul::SBledy_P_UUU10R(a));
        ASSERT_TRUE(KrokiRegul::SBledy_R30_A(a));
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE TYPSPR = 'P' AND KOLEJN BETWEEN 5490 AND 5900")), 42);
    }
    // P_UUU5Z_1 of 2007 is the remission step's, which adds it only when missing.
    QStringList oczekiwane = wzor;
    const QStringList po = regulyTabeli(QStringLiteral("JBS_BLEDY"), p);
    for (QStringList *l : {&oczekiwane, const_cast<QStringList *>(&po)})
        l->removeIf([](const QString &w) { return w.contains(QLatin1String("|5460|P_UUU5Z_1|")); });
    // The comparison covers all 18 columns read by the helper, so a step that restored a rule but
    // left a changed TRESC or ONLINE would fail here.
    EXPECT_EQ(po, oczekiwane);
    // The type ST has a single rule, whose last valid day is 2006-12-31; from the next day the
    // list is empty.
    EXPECT_EQ(obowiazujace(QStringLiteral("ST"), QDate(2007, 1, 1)), QStringList());
    EXPECT_EQ(obowiazujace(QStringLiteral("ST"), QDate(2006, 12, 31)), QStringList({"ST_SUM_III"}));
}

TEST_F(KrokiRegulTest, TheRefreshOfEveryStartAddsTheMissingRulesOnlyAndLeavesAChangedOneAlone)
{
    zbudujBaze();
    // Both tables are read whole, so a rule the refresh adds beyond those deleted, or any other
    // row it alters, breaks the comparison.
    const QStringList jb = regulyTabeli(QStringLiteral("JBS_BLEDY"));
    const QStringList jbpl = regulyTabeli(QStringLiteral("JBS_BLEDYPL"));
    // P_UUU5Z_1 exists in two rows, with KOLEJN 5460 and 5810, and only the latter is deleted. It
    // has to come back although the name is still present, so a check by FUNKCJA alone would not
    // find it missing.
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE TYPSPR IN ('Z', 'FJ') OR (FUNKCJA = 'P_UUU5Z_1' AND KOLEJN = 5810)"));
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDYPL WHERE FUNKCJA = 'BILJ_A_I_FJ_II_PREV'"));
    wykonaj(baza(), QStringLiteral("UPDATE JBS_BLEDY SET DKON = ? WHERE FUNKCJA = 'W_R4_PLAN'"), {QDate(2020, 12, 31)});

    TAktualizacjaBazy &a = aktualizacja();
    ASSERT_TRUE(KrokiRegul::OdswiezReguly(a));
    ASSERT_TRUE(KrokiRegul::OdswiezReguly(a));
    // The expected rows are those of the new database, with the one end changed by hand: W_R4_PLAN
    // stays closed on 2020-12-31 and does not return to 2080. The rows are sorted again because
    // their text has changed.
    QStringList oczekiwane = jb;
    for (QString &w : oczekiwane)
        if (w.contains(QLatin1String("|W_R4_PLAN|")))
            w.replace(QLatin1String("2080-12-31"), QLatin1String("2020-12-31"));
    oczekiwane.sort();
    EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY")), oczekiwane);
    EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDYPL")), jbpl);
}

TEST_F(KrokiRegulTest, TheRemissionRuleOf2007IsAddedWhenMissingAndEndsTheOlderReliefRule)
{
    zbudujBaze();
    // Only the row with KOLEJN 5460 goes; the one with 5810 stays. The count of 2 after two calls
    // thus means one row added by the first call and none by the second.
    wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE FUNKCJA = 'P_UUU5Z_1' AND KOLEJN = 5460"));
    // The older rule ended on 2002-06-30, before the day the step sets, so here its end moves
    // forward to 2003-01-01.
    dodajRegule(QStringLiteral("P_U1_2"), 5200, QStringLiteral("stara"), QDate(2000, 1, 1), QDate(2002, 6, 30));
    TAktualizacjaBazy &a = aktualizacja();
    ASSERT_TRUE(KrokiRegul::DodajBladP_UUU5Z(a));
    ASSERT_TRUE(KrokiRegul::DodajBladP_UUU5Z(a));
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE FUNKCJA = 'P_UUU5Z_1'")), 2);
    EXPECT_EQ(tekst(pomoc::wartosc(baza(), QStringLiteral("SELECT DKON FROM JBS_BLEDY WHERE FUNKCJA = 'P_U1_2'"))).left(10),
              QStringLiteral("2003-01-01"));
}

TEST_F(KrokiRegulTest, TheRemissionRuleOf2007ArrivesAsANewDatabaseHasItAndTheOlderReliefRuleEndsOn2003FromEitherSide)
{
    zbudujBaze();
    const QString umorzenie = QStringLiteral("WHERE FUNKCJA = 'P_UUU5Z_1' AND KOLEJN = 5460");
    const QStringList wzor = regulyTabeli(QStringLiteral("JBS_BLEDY"), umorzenie);
    // Without this check an empty pattern would make the later comparisons pass for a step that
    // adds nothing.
    ASSERT_EQ(wzor.size(), 1);
    // The older relief rule ended before 2003, still open, or ended later.
    for (const QDate &koniec : {QDate(2002, 6, 30), QDate(2080, 12, 31), QDate(2005, 12, 31)}) {
        // Each starting end needs a fresh state: the row of 2007 missing again and a single P_U1_2
        // with the end under test. The end of 2002-06-30 has to move forward, those of 2005-12-31
        // and 2080-12-31 back, all to 2003-01-01.
        wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY ") + umorzenie);
        wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE FUNKCJA = 'P_U1_2'"));
        dodajRegule(QStringLiteral("P_U1_2"), 5200, QStringLiteral("stara"), QDate(2000, 1, 1), koniec);
        TAktualizacjaBazy &a = aktualizacja();
        for (int przebieg = 0; przebieg < 2; ++przebieg) {
            ASSERT_TRUE(KrokiRegul::DodajBladP_UUU5Z(a));
            EXPECT_EQ(regulyTabeli(QStringLiteral("JBS_BLEDY"), umorzenie), wzor) << qPrintable(koniec.toString(Qt::ISODate));
            // Counting instead of asking whether the name is there also catches a duplicated row.
            // The last valid day is 1 January 2003 itself, so the count is 1 on that day and 0 on
            // the next.
            EXPECT_EQ(obowiazujace(QStringLiteral("P"), QDate(2003, 1, 1)).count(QStringLiteral("P_U1_2")), 1)
                << qPrintable(koniec.toString(Qt::ISODate));
            EXPECT_EQ(obowiazujace(QStringLiteral("P"), QDate(2003, 1, 2)).count(QStringLiteral("P_U1_2")), 0)
                << qPrintable(koniec.toString(Qt::ISODate));
        }
    }
}

// ---- the budget-result rules of a combined installation ---------------------------------------

// The rules of report "F" go to the sibling program's rule table, which only
// a combined installation has: written there with their values, ended with
// 2017 by the step of 4.0.4, and nothing done (nor told) without the table.
TEST_F(KrokiRegulTest, TheBudgetResultRulesAreWrittenAndEndedInTheSiblingsRuleTableOnlyWhereItExists)
{
    // First without S_BLEDY: the steps must report success, show no message, and not put the rules
    // of type F into JBS_BLEDY instead.
    zbudujBaze();
    ASSERT_TRUE(KrokiRegul::SBledy_F_A1P_A2W_2010_02_03(aktualizacja()));
    ASSERT_TRUE(KrokiRegul::SBledy_F_A2P(aktualizacja()));
    ASSERT_TRUE(KrokiRegul::ZakonczRegulyF_A2(aktualizacja()));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE TYPSPR = 'F'")), 0);

    wykonaj(baza(), QStringLiteral("CREATE TABLE S_BLEDY (TYPSPR VARCHAR(5), POLE VARCHAR(15), KOLEJN INTEGER, FUNKCJA VARCHAR(20), "
                                   "POLEOPIS VARCHAR(12), TRESC VARCHAR(255), WYRAZENIE VARCHAR(120), ZAZNACZ VARCHAR(80), "
                                   "SPRAWOZDAN VARCHAR(5), WARTOSC CHAR(1), LICZBA CHAR(1), FORMULARZ VARCHAR(8), TYP CHAR(1), "
                                   "ONLINE CHAR(1), DATA_MOD DATE, PRZEKAZ CHAR(1), ZRODLO VARCHAR(5), DPOCZ DATE, DKON DATE, "
                                   "MOZNAEDYTOWAC CHAR(1), BYLOEDYTOWANE CHAR(1), S_UWAGI VARCHAR(255))"));
    // A rule of the sibling's own that the steps do not name.
    wykonaj(baza(), QStringLiteral("INSERT INTO S_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, TRESC, DPOCZ, DKON) VALUES "
                                   "('F', 'A1P', 1000, 'F_A1P_1', 'A1P;własna', '2010-01-01', '2080-12-31')"));
    // The second pass writes the rules again after ZakonczRegulyF_A2 has ended two of them; F_A2P
    // and F_A2W must keep 2017-12-31 and not be reopened, nor appear twice.
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(KrokiRegul::SBledy_F_A1P_A2W_2010_02_03(aktualizacja()));
        ASSERT_TRUE(KrokiRegul::SBledy_F_A2P(aktualizacja()));
        ASSERT_TRUE(KrokiRegul::ZakonczRegulyF_A2(aktualizacja()));
        // The steps leave four rules: the two of A2 end with 2017, while F_AP_2010 and F_AW_2010
        // stay open to 2080.
        EXPECT_EQ(regulyTabeli(QStringLiteral("S_BLEDY"), QStringLiteral("WHERE FUNKCJA <> 'F_A1P_1'")),
                  QStringList({"F|A2P|5470|F_A2P|A2P|A2P;Kwota planowanych dochodów majątkowych musi być sumą pola R1 sprawozd. o dochodach "
                               "dla paragrafów majątkowych|A2P=Suma(D, [majątkowe], R1)|A2P|GMPWZ|T|T|<null>|B|N|1|MF|2012-01-01|2017-12-31",
                               "F|A2W|5460|F_A2W|A2W|A2W;Kwota wykonanych dochodów majątkowych musi być sumą pola R4 sprawozd. o dochodach "
                               "dla paragrafów majątkowych|A2W=Suma(D, [majątkowe], R4)|A2W|GMPWZ|T|T|<null>|B|N|1|MF|2012-01-01|2017-12-31",
                               "F|AP|1025|F_AP_2010|AP|AP;Planowana kwota dochodów ogółem musi być sumą: AP=A1P+A2P|AP=A1P+A2P|AP A1P A2P|GMPWZ|T|T|4|B|"
                               "T|1|MF|2010-01-01|2080-12-31",
                               "F|AW|1045|F_AW_2010|AW|AW;Kwota wykonania dochodów ogółem musi być sumą: AW=A1W+A2W|AW=A1W+A2W|AW A1W A2W|GMPWZ|T|T|4|"
                               "B|T|1|MF|2010-01-01|2080-12-31"}));
        // Reguly does not read the two editing columns, so they are checked apart. By KOLEJN the
        // rows are 1025, 1045, 5460 and 5470, hence the two open rules before the two ended ones.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT MOZNAEDYTOWAC, BYLOEDYTOWANE, DKON FROM S_BLEDY WHERE FUNKCJA <> 'F_A1P_1' ORDER BY KOLEJN")),
                  QStringList({"N|N|2080-12-31", "N|N|2080-12-31", "N|N|2017-12-31", "N|N|2017-12-31"}));
        // The sibling's own rule has the same type F and an open end, so a step that ended rules
        // by type and not by name would change its DKON.
        EXPECT_EQ(tekstem(QStringLiteral("SELECT TRESC, DKON FROM S_BLEDY WHERE FUNKCJA = 'F_A1P_1'")), QStringList({"A1P;własna|2080-12-31"}));
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}
