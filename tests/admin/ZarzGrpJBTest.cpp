// The unit-groups data module on a database: the identifier proposal and
// check, the member selection of the session period, copying memberships
// into a new period, the group's name pushed into the unit lists, deleting a
// group with its combined reports, and rebuilding the unit lists.
#include "JednostkiFixture.h"

#include "admin/dmZarzGrpJB.h"
#include "core/StanSesji.h"

namespace {

const QDate bezKonca(2080, 12, 31);

class ZarzGrpJBTest : public JednostkiFixture {
protected:
    void TearDown() override
    {
        // The module is freed before the base fixture's TearDown, and the loop goes on until the
        // accessor yields null.
        while (dmZarzGrpJB::dtmZarzGrpJB())
            dmZarzGrpJB::FreeDmZarzGrpJB();
        JednostkiFixture::TearDown();
    }
    // The installation with 2019 Q1 and Q2 open (Q2 is the session period).
    TdtmZarzGrpJB *grupy()
    {
        // Without the base module there is nothing to test: the null result stops the caller at
        // its ASSERT_TRUE.
        if (!modul([this] {
                wstawOkresD("19", "1", 0, "B", QDate(2019, 1, 1), QDate(2019, 3, 31));
                wstawOkresD("19", "2", 0, "B", QDate(2019, 4, 1), QDate(2019, 6, 30));
            }))
            return nullptr;
        // An ASSERT cannot be used in a function that returns a value, so a failed creation is
        // recorded here and the caller's check of the pointer ends the test.
        EXPECT_TRUE(dmZarzGrpJB::CreateDmZarzGrpJB());
        return dmZarzGrpJB::dtmZarzGrpJB();
    }
    // Writes the membership straight into the table, for the fixture's own government and with
    // OKRES2 0, without going through the module under test.
    void czlonek(int grupa, int id, const char *rok, const char *okres)
    {
        wykonaj("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (?, ?, ?, ?, 0, ?)",
                {grupa, id, QString::fromLatin1(rok), QString::fromLatin1(okres), jst});
    }
    // Sorted by unit, so that the comparisons do not depend on the order in which rows were
    // written. ID_JST is not filtered.
    QList<int> czlonkowie(int grupa, const char *rok, const char *okres)
    {
        QList<int> l;
        for (const auto &w : testing_support::wiersze(b(), "SELECT ID_JB FROM JBGRUPS WHERE ID_GRUPY=? AND ROK=? AND OKRES=? ORDER BY ID_JB",
                                                      {grupa, QString::fromLatin1(rok), QString::fromLatin1(okres)}))
            l << w[0].toInt();
        return l;
    }
    // Keeps the order of the rows, so a comparison with a list also checks the order in which the
    // module returns them.
    static QList<int> identyfikatory(const QList<QVariantMap> &wiersze)
    {
        QList<int> l;
        for (const QVariantMap &w : wiersze)
            l << w.value("ID_JB").toInt();
        return l;
    }
};

TEST_F(ZarzGrpJBTest, PropozycjaIKontrolaIdentyfikatora)
{
    TdtmZarzGrpJB *g = grupy();
    ASSERT_TRUE(g);
    struct Wiersz {
        int id;
        const char *edycja;
    };
    // The proposal is the highest number plus one: 95000 gives 95001. With 99999 taken that would
    // leave the range, and the first free number, 90001, is proposed instead.
    const struct {
        const char *opis;
        QList<Wiersz> wiersze;
        int oczekiwany;
    } przypadki[] = {
        {"tylko 90000", {{90000, "T"}}, 90001},
        {"po jednostkach pseudo", {{90000, "T"}, {90001, "T"}, {90002, "T"}}, 90003},
        {"największy plus jeden", {{90000, "T"}, {95000, "T"}}, 95001},
        {"wiersz niedokończony też zajmuje", {{90000, "T"}, {90001, ""}}, 90002},
        {"zajęty 99999 nie jest proponowany", {{90000, "T"}, {99998, "T"}, {99999, "T"}}, 90001},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Each case must see its own rows alone, as the highest number left by the case before
        // would shift the proposal.
        wykonaj("DELETE FROM JBDOP");
        for (const Wiersz &w : p.wiersze)
            jednostka(w.id, 0, QDate(2019, 1, 1), bezKonca, "G", w.edycja);
        EXPECT_EQ(g->NowyIdGrupy(), p.oczekiwany);
    }
    wykonaj("DELETE FROM JBDOP");
    jednostka(90000, 0, QDate(2019, 1, 1), bezKonca, "G", "T");
    // A row with an empty edit mark. NowyIdGrupy passes over such a number, as the fourth case
    // shows, while CzyPoprawnyIdGrupy still accepts it below.
    jednostka(90005, 0, QDate(2019, 1, 1), bezKonca, "G", "");
    EXPECT_FALSE(g->CzyPoprawnyIdGrupy(89999));
    EXPECT_FALSE(g->CzyPoprawnyIdGrupy(100000));
    EXPECT_FALSE(g->CzyPoprawnyIdGrupy(90000));
    EXPECT_TRUE(g->CzyPoprawnyIdGrupy(90005));
    // The upper end belongs to the range: 99999 is accepted and 100000 is not.
    EXPECT_TRUE(g->CzyPoprawnyIdGrupy(99999));
}

TEST_F(ZarzGrpJBTest, WyborJednostekOkresuSesji)
{
    TdtmZarzGrpJB *g = grupy();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->OkresSesji.ROK, "19");
    EXPECT_EQ(g->OkresSesji.OKRES, "2");
    jednostka(90003, 0, QDate(2019, 1, 1), bezKonca, "G");
    jednostka(1, 0, QDate(2019, 1, 1), bezKonca);
    jednostka(2, 0, QDate(2019, 1, 1), bezKonca);
    jednostka(3, 0, QDate(2019, 1, 1), bezKonca);
    jednostka(4, 0, QDate(2019, 1, 1), bezKonca);   // not in the period's list
    // The group stands on the period's list as well, with type G, so the check of the available
    // units also shows that a group is not offered as a member.
    for (int id : {1, 2, 3, 90003})
        naLiscie(id, "19", "2", id == 90003 ? "G" : "J");
    czlonek(90003, 1, "19", "2");
    // A membership of the first quarter does not select unit 2 in the second, so it stays among
    // the available ones.
    czlonek(90003, 2, "19", "1");

    g->OtworzWybor(90003);
    EXPECT_EQ(g->Wybor(), QList<int>{1});
    EXPECT_EQ(identyfikatory(g->JednostkiDostepne()), (QList<int>{2, 3}));
    EXPECT_EQ(identyfikatory(g->JednostkiGrupy(90003)), QList<int>{1});
    g->DodajJednostkeDoWyboru(3);
    // A repeated addition leaves one entry: the selection ends as 3 alone once unit 1 is taken
    // out.
    g->DodajJednostkeDoWyboru(3);
    g->UsunJednostkeZWyboru(1);
    EXPECT_EQ(identyfikatory(g->JednostkiWybrane()), QList<int>{3});
    // Saving makes the period's rows equal to the selection: unit 1 goes, unit 3 comes, and the
    // first quarter keeps unit 2.
    g->ZapiszJednostkiGrupy(90003);
    EXPECT_EQ(czlonkowie(90003, "19", "2"), QList<int>{3});
    EXPECT_EQ(czlonkowie(90003, "19", "1"), QList<int>{2});

    // An empty selection removes every membership of the session period only.
    g->OtworzWybor(90003);
    g->UsunJednostkeZWyboru(3);
    g->ZapiszJednostkiGrupy(90003);
    EXPECT_TRUE(czlonkowie(90003, "19", "2").isEmpty());
    EXPECT_EQ(czlonkowie(90003, "19", "1"), QList<int>{2});
}

TEST_F(ZarzGrpJBTest, DodajZPoprzedniegoOkresuBierzeNajpozniejszyInny)
{
    TdtmZarzGrpJB *g = grupy();
    ASSERT_TRUE(g);
    jednostka(90003, 0, QDate(2019, 1, 1), bezKonca, "G");
    czlonek(90003, 1, "18", "4");
    czlonek(90003, 2, "19", "B");   // February: later than the fourth quarter of 2018
    czlonek(90003, 3, "19", "2");   // the session period itself
    czlonek(90003, 4, "19", "4");   // after the session period, the latest
    czlonek(90004, 5, "20", "1");   // another group
    g->OtworzWybor(90003);
    g->DodajZPoprzedniegoOkresu(90003);
    // The source is the latest period other than the session's, even one after it: the fourth
    // quarter lends unit 4. The units already selected stay in front.
    EXPECT_EQ(g->Wybor(), (QList<int>{3, 4}));

    wykonaj("DELETE FROM JBGRUPS WHERE ROK='19' AND OKRES='4'");
    g->OtworzWybor(90003);
    g->DodajZPoprzedniegoOkresu(90003);
    // With the fourth quarter gone February 2019 is the latest and lends unit 2; unit 1 of 2018 is
    // left out, as one period is copied and not all. The order shows that additions go to the end.
    EXPECT_EQ(g->Wybor(), (QList<int>{3, 2}));

    // These two deletions leave the group just its session period, which is no source for itself,
    // so the selection stays as it was opened.
    wykonaj("DELETE FROM JBGRUPS WHERE ID_GRUPY=90003 AND ROK<>'19'");
    wykonaj("DELETE FROM JBGRUPS WHERE ID_GRUPY=90003 AND OKRES<>'2'");
    g->OtworzWybor(90003);
    g->DodajZPoprzedniegoOkresu(90003);
    EXPECT_EQ(g->Wybor(), QList<int>{3});

    // Another local government's group of the same number, in a later period,
    // lends neither its period nor its members; a row of an older version,
    // naming no government, is this one's.
    wykonaj("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90003, 7, '19', '4', 0, ?)", {jst + 1});
    wykonaj("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90003, 8, '19', '1', 0, NULL)");
    g->OtworzWybor(90003);
    g->DodajZPoprzedniegoOkresu(90003);
    // Unit 8 comes from the first quarter although unit 7 has a row in the fourth: the government
    // is checked when the period is chosen, not just when its members are read.
    EXPECT_EQ(g->Wybor(), (QList<int>{3, 8}));
}

TEST_F(ZarzGrpJBTest, CzlonkostwaDoNowegoOkresuRazIZWaznoscia)
{
    TdtmZarzGrpJB *g = grupy();
    ASSERT_TRUE(g);
    jednostka(90003, 0, QDate(2019, 1, 1), bezKonca, "G");
    // The group itself ends before the third quarter, so its member is not carried over even
    // though unit 1 is still valid.
    jednostka(90004, 0, QDate(2019, 1, 1), QDate(2019, 6, 30), "G");
    jednostka(1, 0, QDate(2019, 1, 1), bezKonca);
    jednostka(2, 0, QDate(2019, 1, 1), QDate(2019, 8, 31));   // ends within the third quarter
    // Ends on the last day of the second quarter and so has no day in the third, unlike unit 2,
    // which still has July and August.
    jednostka(3, 0, QDate(2019, 1, 1), QDate(2019, 6, 30));
    czlonek(90003, 1, "19", "2");
    czlonek(90003, 2, "19", "2");
    czlonek(90003, 3, "19", "2");
    czlonek(90004, 1, "19", "2");
    // The second pass finds the memberships already written and must neither fail on them nor
    // double them.
    for (int raz = 0; raz < 2; ++raz) {
        g->PrzepiszGrupyDoOkresu("19", "3", 0);
        EXPECT_EQ(czlonkowie(90003, "19", "3"), (QList<int>{1, 2}));
        EXPECT_TRUE(czlonkowie(90004, "19", "3").isEmpty());
    }
}

TEST_F(ZarzGrpJBTest, UsuniecieGrupyZeSprawozdaniamiZbiorczymi)
{
    TdtmZarzGrpJB *g = grupy();
    ASSERT_TRUE(g);
    // Valid from 1 April: the second quarter ends on 30 June, within the validity, and the first
    // on 31 March, the day before it starts.
    jednostka(90003, 0, QDate(2019, 4, 1), bezKonca, "G");
    jednostka(90004, 0, QDate(2019, 7, 1), bezKonca, "G");   // no period ends in its validity
    naLiscie(90003, "19", "1", "G");
    naLiscie(90003, "19", "2", "G");
    czlonek(90003, 1, "19", "1");
    czlonek(90003, 1, "19", "2");
    wykonaj("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ROK, OKRES, OKRES2, ID_JST) VALUES (90003, 7, '19', '2', 0, 1)");
    const int s1 = sprawozdanie(90003, "19", "1", "BILL");
    const int s2 = sprawozdanie(90003, "19", "2", "BILL");
    // Gives each combined report a row in its own table, so the deletion has to reach the contents
    // as well as the report's entry in JBSPRAWOZD.
    for (int s : {s1, s2})
        wykonaj("INSERT INTO JBBILJ (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL) VALUES (?, 90003, ?, '19', ?)", {s, jst, s == s1 ? "1" : "2"});

    g->UsunGrupe(jst, 90003, 0);
    EXPECT_EQ(ile("JBDOP", "ID_JB=90003"), 0);
    EXPECT_EQ(ile("JBSPRAWOZD", "IDSPRAW=?", {s2}), 0);
    EXPECT_EQ(ile("JBBILJ", "IDSPRAW=?", {s2}), 0);
    EXPECT_EQ(ile("JBOBS", "ID_JB=90003 AND OKRES='2'"), 0);
    EXPECT_EQ(ile("JBGRUPS", "ID_GRUPY=90003 AND OKRES='2'"), 0);   // of every JST
    // The first quarter ends before the group's validity.
    EXPECT_EQ(ile("JBSPRAWOZD", "IDSPRAW=?", {s1}), 1);
    EXPECT_EQ(ile("JBBILJ", "IDSPRAW=?", {s1}), 1);
    EXPECT_EQ(ile("JBGRUPS", "ID_GRUPY=90003 AND OKRES='1'"), 1);

    g->UsunGrupe(jst, 90004, 0);
    EXPECT_EQ(ile("JBDOP", "ID_JB=90004"), 0);
    // The report left is the first quarter's of group 90003; deleting a group without periods
    // touches no report.
    EXPECT_EQ(ile("JBSPRAWOZD"), 1);
}

TEST_F(ZarzGrpJBTest, NazwaGrupyIListyJednostekOkresow)
{
    TdtmZarzGrpJB *g = grupy();
    ASSERT_TRUE(g);
    // A period before 2003, within the validity of both the group and the unit, so their dates are
    // not what keeps it from being filled.
    okres("02", "4", 0, QDate(2002, 10, 1), QDate(2002, 12, 31));
    jednostka(90003, 0, QDate(2002, 1, 1), bezKonca, "G", "T", {}, {}, "Oświata");
    jednostka(1, 0, QDate(2002, 1, 1), bezKonca);
    naLiscie(90003, "19", "1", "G", "Stara");
    naLiscie(90003, "19", "2", "G", "Stara");
    // Changes the name in JBDOP alone; the period lists keep the old one until the next call
    // carries it over.
    wykonaj("UPDATE JBDOP SET URZAD='Oświata i wychowanie' WHERE ID_JB=90003");
    g->OdswiezNazweGrupyWOkresach(jst, 90003, 0);
    EXPECT_EQ(ile("JBOBS", "ID_JB=90003 AND NAZWA='Oświata i wychowanie'"), 2);

    // Refreshing the lists goes over several periods, and the session must afterwards stand in the
    // same period as before.
    const OkresSprawozdawczy przed = StanSesji().okres;
    g->OdswiezJednostkiWOkresach();
    // Unit 1 was on no list before, so both rows of 2019 were added by the refresh.
    EXPECT_EQ(ile("JBOBS", "ID_JB=1 AND ROK='19'"), 2);
    EXPECT_EQ(ile("JBOBS", "ROK='02'"), 0);   // before 2003: untouched
    EXPECT_EQ(StanSesji().okres, przed);
}

} // namespace
