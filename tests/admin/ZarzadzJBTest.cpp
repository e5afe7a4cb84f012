// The budget-units data module on a database: identifier and REGON checks,
// deleting a version with its reports from every report table (all or
// nothing), corrections pushed into the existing periods, consolidation
// options and versions that must not overlap.
#include "JednostkiFixture.h"
#include "KonsolidacjaTypow.h"

#include "platform/base/Errors.h"

namespace {

const QDate bezKonca(2080, 12, 31);

class ZarzadzJBTest : public JednostkiFixture {};

TEST_F(ZarzadzJBTest, PropozycjaIdentyfikatora)
{
    struct Wiersz {
        int id;
        const char *typ;
        const char *edycja;
    };
    // The highest number plus one is used while it fits and no group is present: 1, 2, 7 give 8,
    // though 3 is free. With a group's row in the table, or when the next number passes the end of
    // the range, the first gap is taken: 1 and 3 in the range 1 to 3 give 2. A full range gives 0.
    const struct {
        const char *opis;
        int od, doId;
        QList<Wiersz> wiersze;
        int oczekiwany;
    } przypadki[] = {
        {"pusta tabela: pierwszy z zakresu", 5, 20, {}, 5},
        {"największy plus jeden", 1, 20, {{1, "J", "T"}, {2, "J", "T"}, {7, "J", "T"}}, 8},
        {"z grupami: pierwsza luka", 1, 20, {{1, "J", "T"}, {2, "J", "T"}, {4, "J", "T"}, {90000, "G", "T"}}, 3},
        {"wiersz niedokończony też zajmuje", 1, 20, {{1, "J", "T"}, {2, "J", ""}, {90001, "G", "T"}}, 3},
        {"pełny zakres daje 0", 1, 3, {{1, "J", "T"}, {2, "J", "T"}, {3, "J", "T"}, {90002, "G", "T"}}, 0},
        {"największy tuż za zakresem", 1, 3, {{1, "J", "T"}, {3, "J", "T"}}, 2},
    };
    ASSERT_TRUE(modul());
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The highest number left by one case would change the proposal of the next.
        wykonaj("DELETE FROM JBDOP");
        for (const Wiersz &w : p.wiersze)
            jednostka(w.id, 0, QDate(2019, 1, 1), bezKonca, w.typ, w.edycja);
        // The range is kept in static members, so both ends are set before each question; both
        // belong to the range, as 3 is counted in the case that gives 0.
        TdtmZarzadzJB::NajnizszyId = p.od;
        TdtmZarzadzJB::NajwyzszyId = p.doId;
        EXPECT_EQ(dmZarzadzJB::dtmZarzadzJB()->NowyIdJednostki(), p.oczekiwany);
    }
}

TEST_F(ZarzadzJBTest, IdentyfikatorIRegonLiczaTylkoWierszeUkonczone)
{
    TdtmZarzadzJB *m = modul();
    ASSERT_TRUE(m);
    // Two versions of one unit share a REGON, which must not count as a clash with itself.
    jednostka(1, 0, QDate(2019, 1, 1), QDate(2019, 12, 31), "J", "T", "021234567");
    jednostka(1, 1, QDate(2020, 1, 1), bezKonca, "J", "T", "021234567");
    jednostka(2, 0, QDate(2019, 1, 1), bezKonca, "J", "", "023333333");
    // The edit mark N counts as finished, just like T; the mark that leaves a row out of these
    // checks is the empty one.
    jednostka(3, 0, QDate(2019, 1, 1), bezKonca, "B", "N", "024444444", "12345");
    EXPECT_FALSE(m->CzyWolnyIdJednostki(1));
    // The number of an unfinished row is free here, although NowyIdJednostki passes over it when
    // it makes a proposal.
    EXPECT_TRUE(m->CzyWolnyIdJednostki(2));
    EXPECT_TRUE(m->CzyWolnyIdJednostki(4));
    EXPECT_FALSE(TdtmZarzadzJB::CzyIdWZakresie(0));
    EXPECT_FALSE(TdtmZarzadzJB::CzyIdWZakresie(90000));
    EXPECT_TRUE(TdtmZarzadzJB::CzyIdWZakresie(89999));

    // Two units clash when both the REGON and the continuation agree. An empty continuation
    // matches an empty one alone: 024444444 without one does not meet unit 3, which has 12345.
    const struct {
        const char *opis;
        const char *regon, *regon2;
        int id;
        bool unikalny;
    } przypadki[] = {
        {"REGON innej jednostki", "021234567", "", 5, false},
        {"własne inne wersje się nie liczą", "021234567", "", 1, true},
        {"wiersz niedokończony się nie liczy", "023333333", "", 5, true},
        {"ten sam REGON z tym samym ciągiem", "024444444", "12345", 5, false},
        {"ten sam REGON z innym ciągiem", "024444444", "54321", 5, true},
        {"pusty ciąg nie trafia w wypełniony", "024444444", "", 5, true},
        {"wypełniony ciąg nie trafia w pusty", "021234567", "11111", 5, true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        EXPECT_EQ(m->CzyUnikalnyRegon(QString::fromLatin1(p.regon), QString::fromLatin1(p.regon2), p.id), p.unikalny);
    }
    // The continuation may be left out, but a given one needs its five characters.
    EXPECT_TRUE(TdtmZarzadzJB::SprawdzRegon2(""));
    EXPECT_TRUE(TdtmZarzadzJB::SprawdzRegon2("12345"));
    EXPECT_FALSE(TdtmZarzadzJB::SprawdzRegon2("1234"));
    EXPECT_EQ(TdtmZarzadzJB::SprawdzRegon("12345"), 1);
}

// Unit 5 has two versions: 2019 and from 2020 on. Its reports of the periods
// ending in 2019 (the first quarter and February, a month of it) lie in every
// kind of report table; unit 6 has a report of the same quarter.
class UsuwanieWersji : public ZarzadzJBTest {
protected:
    void przygotuj()
    {
        ASSERT_TRUE(modul());
        okres("19", "1", 0, QDate(2019, 1, 1), QDate(2019, 3, 31));
        // February is declared with quarter 1 and -100, while the rows of the reports below name
        // it B; the deletion of the 2019 version has to find them all the same.
        okres("19", "1", -100, QDate(2019, 2, 1), QDate(2019, 2, 28));
        okres("20", "1", 0, QDate(2020, 1, 1), QDate(2020, 3, 31));
        jednostka(5, 0, QDate(2019, 1, 1), QDate(2019, 12, 31));
        jednostka(5, 1, QDate(2020, 1, 1), bezKonca);
        jednostka(6, 0, QDate(2019, 1, 1), bezKonca);
        // Each version has options of its own, told apart by HISTORIA, so a deletion can be seen
        // to take one row and leave the other.
        wykonaj("INSERT INTO JBKONS (ID_JB, ID_JST, HISTORIA, KONSOLIDACJA, SPRAWOZDANIA) VALUES (5, ?, 0, 'T', 'WSZYSTKIE')", {jst});
        wykonaj("INSERT INTO JBKONS (ID_JB, ID_JST, HISTORIA, KONSOLIDACJA, SPRAWOZDANIA) VALUES (5, ?, 1, 'N', ';D;')", {jst});
        // Four pairs of unit and period with three report types each make twelve reports: six of
        // unit 5 in 2019, three of it in 2020 and three of unit 6. The first element names
        // std::tuple because the type of the list is deduced from it.
        for (const auto &[id, rok, okr] : {std::tuple{5, "19", "1"}, {5, "19", "B"}, {5, "20", "1"}, {6, "19", "1"}}) {
            naLiscie(id, rok, okr);
            wykonaj("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90000, ?, ?, ?, 0, ?)",
                    {id, QString::fromLatin1(rok), QString::fromLatin1(okr), jst});
            for (const char *typ : {"D", "RB34", "ZS"}) {
                const int s = sprawozdanie(id, rok, okr, typ);
                wykonaj("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                        "VALUES (?, ?, ?, ?, 0, ?, 0, 0, ?, 0)",
                        {id, jst, QString::fromLatin1(rok), QString::fromLatin1(okr), QString::fromLatin1(typ), s});
                // The table is named after the type, except that reports of type D lie in JBD2.
                const QString tabela = typ == QLatin1String("D") ? "JBD2" : "JB" + QString::fromLatin1(typ);
                wykonaj("INSERT INTO " + tabela + " (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL) VALUES (?, ?, ?, ?, ?)",
                        {s, id, jst, QString::fromLatin1(rok), QString::fromLatin1(okr)});
                wykonaj("INSERT INTO JBUWAGI (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL) VALUES (?, ?, ?, ?, ?)",
                        {s, id, jst, QString::fromLatin1(rok), QString::fromLatin1(okr)});
                // These three tables are given no unit or period, just the report's number; stan
                // has to count them through JBSPRAWOZD.
                wykonaj("INSERT INTO JBSPRAWOZDPARAMS (IDSPRAW, NAZWA) VALUES (?, 'P')", {s});
                wykonaj("INSERT INTO JBSPRAWOZDPODPISY (IDSPRAW) VALUES (?)", {s});
                wykonaj("INSERT INTO JBBLEDY (IDSPRAW) VALUES (?)", {s});
            }
        }
    }

    static QStringList tabele()
    {
        return {"JBSPRAWOZD", "JBSPRAWAKT", "JBD2", "JBRB34", "JBZS", "JBUWAGI", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY", "JBBLEDY",
                "JBOBS", "JBGRUPS"};
    }
    // Rows per table: unit 5 in 2019, unit 5 in 2020, unit 6.
    QMap<QString, QList<int>> stan()
    {
        QMap<QString, QList<int>> s;
        for (const QString &t : tabele()) {
            // The prefix takes in JBSPRAWOZDPARAMS and JBSPRAWOZDPODPISY but not JBSPRAWOZD
            // itself, which has the unit and the year in its own columns.
            const bool przezIdSpraw = t.startsWith("JBSPRAWOZDP") || t == "JBBLEDY";
            auto licz = [&](int id, const char *warunekRoku) {
                if (przezIdSpraw)
                    return ile(t, QStringLiteral("IDSPRAW IN (SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB=? AND ") + warunekRoku + ")", {id});
                return ile(t, QStringLiteral("ID_JB=? AND ") + warunekRoku, {id});
            };
            // The order of the three counts matters, as the tests read them by position: 0 is what
            // the deletion of version 0 must clear, 1 and 2 are what it must leave.
            s[t] = {licz(5, "ROK='19'"), licz(5, "ROK='20'"), licz(6, "ROK='19'")};
        }
        return s;
    }
};

TEST_F(UsuwanieWersji, UsuwaSprawozdaniaOkresowWersjiZKazdejTabeli)
{
    przygotuj();
    const auto przed = stan();
    // The key is government, unit and version; version 0 is the one of 2019.
    dmZarzadzJB::dtmZarzadzJB()->UsunJednostke({jst, 5, 0});
    const auto po = stan();
    for (const QString &t : tabele()) {
        SCOPED_TRACE(t.toStdString());
        // Without rows beforehand the zero below would prove nothing. JBSPRAWAKT, for one, starts
        // at 6, 3, 3 and must end at 0, 3, 3.
        EXPECT_GT(przed[t][0], 0);
        EXPECT_EQ(po[t][0], 0);
        EXPECT_EQ(po[t][1], przed[t][1]);
        EXPECT_EQ(po[t][2], przed[t][2]);
    }
    EXPECT_EQ(ile("JBDOP", "ID_JB=5"), 1);
    EXPECT_EQ(ile("JBDOP", "ID_JB=5 AND HISTORIA=1"), 1);
    EXPECT_EQ(ile("JBKONS", "ID_JB=5 AND HISTORIA=0"), 0);
    EXPECT_EQ(ile("JBKONS", "ID_JB=5 AND HISTORIA=1"), 1);
}

TEST_F(UsuwanieWersji, NieudaneUsuniecieNieZmieniaNiczego)
{
    przygotuj();
    // A table late in the deletion refuses it.
    if (serwer()) {
        // Firebird's syntax, in which a trigger can raise just a declared exception, so that one
        // is created first.
        wykonaj("CREATE EXCEPTION E_BLOKADA_ZS 'blokada'");
        wykonaj("CREATE TRIGGER T_BLOKADA_ZS FOR JBZS BEFORE DELETE AS BEGIN EXCEPTION E_BLOKADA_ZS; END");
    } else {
        // In SQLite the trigger raises the error itself; ABORT undoes the failing statement but
        // not the transaction, so the rows deleted before it come back only with a rollback.
        wykonaj("CREATE TRIGGER T_BLOKADA_ZS BEFORE DELETE ON JBZS BEGIN SELECT RAISE(ABORT, 'blokada'); END");
    }
    // Taken after the trigger is created, so that the comparison covers the deletion alone.
    const auto przed = stan();
    EXPECT_ANY_THROW(dmZarzadzJB::dtmZarzadzJB()->UsunJednostke({jst, 5, 0}));
    // A transaction left open would hold the half-done deletion and get in the way of the next
    // one.
    EXPECT_FALSE(b().inTransaction());
    EXPECT_EQ(stan(), przed);
    EXPECT_EQ(ile("JBDOP", "ID_JB=5"), 2);
    EXPECT_EQ(ile("JBKONS", "ID_JB=5"), 2);
}

TEST_F(UsuwanieWersji, WersjaBezKoncaOkresuUsuwaTylkoSiebie)
{
    przygotuj();
    // Valid in April 2019 alone, while the declared periods end in February and March of 2019 and
    // in March of 2020. None ends within the validity, so there are no reports to look for.
    jednostka(7, 0, QDate(2019, 4, 1), QDate(2019, 4, 30));
    wykonaj("INSERT INTO JBKONS (ID_JB, ID_JST, HISTORIA, KONSOLIDACJA, SPRAWOZDANIA) VALUES (7, ?, 0, 'T', 'WSZYSTKIE')", {jst});
    const auto przed = stan();
    dmZarzadzJB::dtmZarzadzJB()->UsunJednostke({jst, 7, 0});
    EXPECT_EQ(stan(), przed);
    EXPECT_EQ(ile("JBDOP", "ID_JB=7"), 0);
    EXPECT_EQ(ile("JBKONS", "ID_JB=7"), 0);
}

// Guards the lists taken from the catalogue from both sides: a missing table would leave rows of a
// deleted version behind, and one too many would lose data that does not belong to it.
TEST_F(ZarzadzJBTest, TabeleUsuwaniaZKatalogu)
{
    // The tables a version's deletion clears come from the catalogue; none
    // is a buffer copy or a table without a unit.
    QStringList wszystkie = TdtmZarzadzJB::TabeleWedlugIdSpraw() + TdtmZarzadzJB::TabeleWedlugKwartalu() + TdtmZarzadzJB::TabeleWedlugOkresu();
    for (const char *t : {"JBRB34", "JBN21", "JBN21B", "JBP2", "JBU2", "JBRBST", "JBWS", "JBUN", "JBUZ", "JBZN2", "JBNWS", "JBZS", "JBFJ",
                          "JBUWAGI", "JBRBZZDU", "JBZ2JEDNOSTKI", "JBSPRAWOZDPARAMS", "JBSPRAWOZDPODPISY", "JBBLEDY", "JBSPRAWPLAN",
                          "JBSPRAWAKT", "JBOBS", "JBGRUPS", "JBD2", "JBBILJ"})
        EXPECT_TRUE(wszystkie.contains(QLatin1String(t))) << t;
    for (const QString &t : wszystkie)
        EXPECT_FALSE(t.startsWith("BUF_") || t == "JBDOP" || t == "JSTOBS" || t == "OKRESD") << t.toStdString();
    // JBSPRAWOZD holds the report numbers by which tables such as JBBLEDY are tied to a unit, so
    // its place at the end of the list is fixed here.
    EXPECT_EQ(TdtmZarzadzJB::TabeleWedlugOkresu().last(), "JBSPRAWOZD");
}

TEST_F(ZarzadzJBTest, RegonTylkoDoSprawozdanNiezatwierdzonych)
{
    TdtmZarzadzJB *m = modul();
    ASSERT_TRUE(m);
    okres("19", "1", 0, QDate(2019, 1, 1), QDate(2019, 3, 31));
    okres("19", "2", 0, QDate(2019, 4, 1), QDate(2019, 6, 30));
    // The versions meet at the turn of the quarter, so that a date picks one version and with it
    // one period.
    jednostka(5, 0, QDate(2019, 1, 1), QDate(2019, 3, 31), "J", "T", "021234567");
    jednostka(5, 1, QDate(2019, 4, 1), bezKonca, "J", "T", "021234567");
    naLiscie(5, "19", "1");
    naLiscie(5, "19", "2");
    // The date marks the report as approved; the next one, of the same unit and quarter, has none
    // and stays open.
    const int zatwierdzone = sprawozdanie(5, "19", "2", "D", QDate(2019, 7, 10));
    const int otwarte = sprawozdanie(5, "19", "2", "Z");
    const int wczesniejsze = sprawozdanie(5, "19", "1", "D");
    // The open report has rows in two tables, so the change must reach more than its main one. The
    // first quarter's report also gets KWARTAL 2 in its row; IDSPRAW is what ties it to its own
    // period.
    for (const auto &[s, t] : {std::pair{zatwierdzone, "JBD2"}, {otwarte, "JBZ2"}, {otwarte, "JBZ2KZ"}, {wczesniejsze, "JBD2"}})
        wykonaj(QStringLiteral("INSERT INTO %1 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, REGON) VALUES (?, 5, ?, '19', '2', '021234567')")
                    .arg(QLatin1String(t)),
                {s, jst});

    // No version of unit 5 is valid in June 2018, and there is no unit 0: both calls find nothing
    // to change and say so with false.
    EXPECT_FALSE(m->ZmienRegonWOkresach(5, "190000000", "", QDate(2018, 6, 1)));
    EXPECT_FALSE(m->ZmienRegonWOkresach(0, "190000000", "", QDate(2019, 5, 1)));
    // 1 May 2019 falls into version 1, which starts on 1 April, so the second quarter is the
    // period to correct.
    EXPECT_TRUE(m->ZmienRegonWOkresach(5, "190000000", "12345", QDate(2019, 5, 1)));
    EXPECT_EQ(tekst(jedna("SELECT REGON FROM JBD2 WHERE IDSPRAW=?", {zatwierdzone})), "021234567");
    EXPECT_EQ(tekst(jedna("SELECT REGON FROM JBD2 WHERE IDSPRAW=?", {wczesniejsze})), "021234567");
    // The continuation is carried into the reports together with the number.
    EXPECT_EQ(tekst(jedna("SELECT REGON_2 FROM JBZ2 WHERE IDSPRAW=?", {otwarte})), "12345");
    EXPECT_EQ(tekst(jedna("SELECT REGON FROM JBZ2KZ WHERE IDSPRAW=?", {otwarte})), "190000000");
    EXPECT_EQ(tekst(jedna("SELECT REGON FROM JBOBS WHERE ID_JB=5 AND OKRES='2'")), "190000000");
    // The value the list was given by the fixture, not the REGON of JBDOP: the first quarter
    // belongs to version 0 and was left as it was.
    EXPECT_EQ(tekst(jedna("SELECT REGON FROM JBOBS WHERE ID_JB=5 AND OKRES='1'")), "000000000");

    // The same choice of version the other way round: 1 February lies in version 0, so the first
    // quarter gets the new name and the second keeps its own.
    EXPECT_TRUE(m->ZmienNazweWOkresach(5, "Nowa nazwa", QDate(2019, 2, 1)));
    EXPECT_EQ(tekst(jedna("SELECT NAZWA FROM JBOBS WHERE ID_JB=5 AND OKRES='1'")), "Nowa nazwa");
    EXPECT_EQ(tekst(jedna("SELECT NAZWA FROM JBOBS WHERE ID_JB=5 AND OKRES='2'")), "Jednostka 5");
}

TEST_F(ZarzadzJBTest, ZmianaTypuOdrzuconaGdySaSprawozdania)
{
    TdtmZarzadzJB *m = modul();
    ASSERT_TRUE(m);
    okres("19", "1", 0, QDate(2019, 1, 1), QDate(2019, 3, 31));
    okres("19", "2", 0, QDate(2019, 4, 1), QDate(2019, 6, 30));
    jednostka(5, 0, QDate(2019, 1, 1), bezKonca);
    jednostka(6, 0, QDate(2019, 1, 1), bezKonca);
    naLiscie(5, "19", "1");
    naLiscie(5, "19", "2");
    // Another unit's report in a later period of the version blocks the change.
    sprawozdanie(6, "19", "2", "D");
    // From 1 January the change would cover both quarters. Unit 5 has no report itself; the one of
    // unit 6 in the second quarter is enough to refuse it.
    EXPECT_FALSE(m->ZmienTypWOkresach(5, "B", QDate(2019, 1, 1)));
    // The refusal covers the whole change: the first quarter, which has no reports, keeps its type
    // too.
    EXPECT_EQ(ile("JBOBS", "ID_JB=5 AND TYP_JB='J'"), 2);
    // From the third quarter on there is none.
    okres("19", "3", 0, QDate(2019, 7, 1), QDate(2019, 9, 30));
    naLiscie(5, "19", "3");
    // From 1 July the third quarter alone is concerned, and no unit has a report in it; the
    // earlier quarters keep type J.
    EXPECT_TRUE(m->ZmienTypWOkresach(5, "B", QDate(2019, 7, 1)));
    EXPECT_EQ(ile("JBOBS", "ID_JB=5 AND TYP_JB='B'"), 1);
    EXPECT_EQ(ile("JBOBS", "ID_JB=5 AND TYP_JB='B' AND OKRES='3'"), 1);
}

TEST_F(ZarzadzJBTest, KonsolidacjaINachodzenieWersji)
{
    // Lists are built from the declared types, so these must be in place before ListaSprawozdan is
    // called; with none declared it would give WSZYSTKIE.
    ZadeklarujKonsolidacjeTypow();
    TdtmZarzadzJB *m = modul();
    ASSERT_TRUE(m);
    // A version without a row in JBKONS reads as the default options, not as an error.
    EXPECT_EQ(m->WczytajKonsolidacje({jst, 5, 0}), KonsolidacjaJB{});
    // Given as RB30, D, W and stored as ;D;W;RB30; because the order of declaration decides, not
    // that of the choice.
    m->ZapiszKonsolidacje({jst, 5, 0}, {false, KonsolidacjaJB::ListaSprawozdan({"RB30", "D", "W"})});
    EXPECT_EQ(m->WczytajKonsolidacje({jst, 5, 0}), (KonsolidacjaJB{false, ";D;W;RB30;"}));
    m->ZapiszKonsolidacje({jst, 5, 0}, {});
    // The second save replaced the row of the first, and default options are stored as a row as
    // well.
    EXPECT_EQ(ile("JBKONS", "ID_JB=5"), 1);
    EXPECT_EQ(KonsolidacjaJB::ListaSprawozdan({}), "WSZYSTKIE");

    // A database without the options' table gets it with the module.
    dmZarzadzJB::FreeDmZarzadzJB();
    wykonaj("DROP TABLE JBKONS");
    ASSERT_TRUE(dmZarzadzJB::CreateDmZarzadzJB());
    // The old pointer went with the freed module, so it has to be fetched again before use.
    m = dmZarzadzJB::dtmZarzadzJB();
    m->ZapiszKonsolidacje({jst, 5, 0}, {});
    EXPECT_EQ(ile("JBKONS", "ID_JB=5"), 1);

    jednostka(5, 0, QDate(2019, 1, 1), QDate(2019, 12, 31));
    jednostka(5, 1, QDate(2020, 1, 1), bezKonca);
    // Version 2 is not in the table yet; it is checked as a new one and meets version 1, which has
    // no end.
    EXPECT_TRUE(m->NachodziNaInnaWersje({jst, 5, 2}, QDate(2020, 6, 1), bezKonca));
    // One shared day is an overlap: the end moved to 1 January 2020 is the first day of version 1.
    EXPECT_TRUE(m->NachodziNaInnaWersje({jst, 5, 0}, QDate(2019, 1, 1), QDate(2020, 1, 1)));
    // A version is not compared with its own row, or no existing one could be saved again with its
    // dates unchanged.
    EXPECT_FALSE(m->NachodziNaInnaWersje({jst, 5, 0}, QDate(2019, 1, 1), QDate(2019, 12, 31)));
    // The last argument leaves one more version out of the comparison. Without version 1 there
    // remains version 0, which ended on 31 December 2019.
    EXPECT_FALSE(m->NachodziNaInnaWersje({jst, 5, 2}, QDate(2020, 6, 1), bezKonca, {jst, 5, 1}));
}

} // namespace

// The list of a unit's consolidation options names the declared types in
// their declared order; none or all of them is "WSZYSTKIE"; a code not among
// them is not written, and a type declared per period counts once.
TEST(KonsolidacjaJBListy, TheListNamesTheDeclaredTypesInTheirOrder)
{
    // Has to stand before the declarations below, as it expects a register with no types in it.
    EXPECT_TRUE(KonsolidacjaJB::KodySprawozdan().isEmpty());
    EXPECT_EQ(KonsolidacjaJB::ListaSprawozdan({"D"}), "WSZYSTKIE");   // nothing declared: nothing to name
    ZadeklarujKonsolidacjeTypow();
    // The liabilities' second form, declared again for its periods.
    TypySprawozdan::Zadeklaruj({.kod = "Z", .od = TypySprawozdan::PoczatekFormularzy2008, .kolejnoscKonsolidacji = 3});
    // P is declared without a place in the consolidation order, so it is a known type but not one
    // that can be chosen.
    TypySprawozdan::Zadeklaruj({.kod = "P"});
    // Neither declaration above changes the list: Z is already in it and P does not enter it.
    EXPECT_EQ(KonsolidacjaJB::KodySprawozdan(), KodyKonsolidacjiTypow());
    // Codes that are not on the list are dropped before the rule for an empty choice applies: P
    // and rb30, in small letters, leave nothing and give WSZYSTKIE, while P and Z leave ;Z;.
    const struct {
        QStringList wybrane;
        const char *lista;
    } przypadki[] = {
        {{}, "WSZYSTKIE"},
        {KodyKonsolidacjiTypow(), "WSZYSTKIE"},
        {{"PRBZ", "N", "RB30"}, ";N;RB30;PRBZ;"},
        {{"P", "rb30"}, "WSZYSTKIE"},
        {{"P", "Z"}, ";Z;"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(KonsolidacjaJB::ListaSprawozdan(p.wybrane), QString::fromLatin1(p.lista)) << p.wybrane.join(',').toStdString();
}
