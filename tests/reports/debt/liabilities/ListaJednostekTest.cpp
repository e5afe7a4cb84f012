// The list of reporting units of a group's annual liabilities report: the
// sort key of the printed numbers, the build from the members' own lists,
// renumbering a tree typed by hand, numbers of rows added by hand, and the
// copy from the previous year's report.
#include "BazaZobowiazan.h"
#include "reports/debt/liabilities/ListaJednostekZ.h"
#include "platform/db/MemTable.h"

namespace {

constexpr int kGrupaListy = 90001;

// Each of the first two numbers is padded to three digits, so comparing the keys as text gives
// numeric order. A part that is not a number counts as 0 ("x.2" gives "000.002."), as does a
// missing one. A third number is dropped, so "3.1.7" gets the same key as "3.1".
TEST(KluczSortowaniaZ, OrdersByTheFirstAndThenTheSecondNumber)
{
    const struct {
        const char *lp;
        const char *klucz;
    } przypadki[] = {
        {"12.3", "012.003."}, {"2.10", "002.010."}, {"1", "001.000."}, {"", "000.000."},
        {"x.2", "000.002."},  {"3.1.7", "003.001."}, {"  4 .5", "004.005."},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(ListaJednostekZ::KluczSortowania(QString::fromLatin1(p.lp)), QString::fromLatin1(p.klucz)) << p.lp;
    // As plain text "12.3" would stand before "2.10"; the padded keys compare "002" with "012" and
    // turn that round.
    EXPECT_LT(ListaJednostekZ::KluczSortowania(QStringLiteral("2.10")), ListaJednostekZ::KluczSortowania(QStringLiteral("12.3")));
}

class ListaJednostek : public BazaZobowiazan {
protected:
    db::MemTable &lista() { return *modul->MemZ2Jednostki; }
    // The list as the grid shows it: "LP NUMER PARENT URZAD" lines in printed order.
    QStringList widok()
    {
        // Nothing is sorted here, so the compared order is the one in which the table itself
        // walks. A PARENT that was never set prints as 0. The walk leaves the cursor past the last
        // row.
        QStringList w;
        for (lista().first(); !lista().eof(); lista().next())
            w << QStringLiteral("%1 %2 %3 %4")
                     .arg(lista().fieldByName(QStringLiteral("LP")).asString())
                     .arg(lista().fieldByName(QStringLiteral("NUMER")).asInteger())
                     .arg(lista().fieldByName(QStringLiteral("PARENT")).asInteger())
                     .arg(lista().fieldByName(QStringLiteral("URZAD")).asString());
        return w;
    }
    // Fields missing from the map stay unset, which the numbering of added rows tells apart from
    // empty text. The new row stays current after the post, and the calls that follow work on it.
    void dodaj(const QVariantMap &wartosci)
    {
        lista().append();
        for (auto it = wartosci.cbegin(); it != wartosci.cend(); ++it)
            lista().fieldByName(it.key()).setValue(it.value());
        lista().post();
    }
};

TEST_F(ListaJednostek, TheBuildPutsEachMembersListUnderItsHeading)
{
    jednostka(kGrupaListy, QStringLiteral("Grupa"), QStringLiteral("999999999"), QStringLiteral("4"), QStringLiteral("19"),
              QStringLiteral("G"));
    jednostka(101, QStringLiteral("A"), QStringLiteral("111111111"));
    jednostka(102, QStringLiteral("B"), QStringLiteral("222222222"));
    jednostka(103, QStringLiteral("C"), QStringLiteral("333333333"));
    // The group is entered as a member of itself, and the expected list has no heading for it.
    for (int j : {101, 102, 103, kGrupaListy})
        czlonek(kGrupaListy, j);
    // Unit 101 gets two list rows below. Unit 102 has a begun report without a list and must still
    // get a heading.
    const int a = raport(101, 0);
    raport(102, 0);
    raport(103, -1);   // registered, never begun: no heading
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), a, 101, {{"NUMER", 1}, {"LP", QStringLiteral("1")}, {"PARENT", 0}, {"URZAD", QStringLiteral("X")}});
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), a, 101, {{"NUMER", 2}, {"LP", QStringLiteral("1.1")}, {"PARENT", 1}, {"URZAD", QStringLiteral("Y")}});
    // The build takes no argument; the group it works for comes from the context.
    kontekst.ID_JB = kGrupaListy;

    ASSERT_TRUE(modul->ZbudujListeJednostek()) << modul->OstatniBlad().toStdString();
    // The members' rows keep their NUMER 1 and 2, and the headings take 3 and 4. Under each
    // heading comes first the unit itself with NUMER 0, then its own rows. Y was under X (PARENT
    // 1) in the member's list; here both hang directly under heading 3, as 1.2 and 1.3.
    EXPECT_EQ(widok(), (QStringList{QStringLiteral("1 3 0 A"), QStringLiteral("1.1 0 3 A"), QStringLiteral("1.2 1 3 X"),
                                    QStringLiteral("1.3 2 3 Y"), QStringLiteral("2 4 0 B"), QStringLiteral("2.1 0 4 B")}));
    // widok() left the cursor at the end, so the fields are read only after going back to the
    // first heading.
    lista().first();
    EXPECT_EQ(lista().fieldByName(QStringLiteral("ID_JEDNOSTKI")).asInteger(), 101);
    EXPECT_EQ(lista().fieldByName(QStringLiteral("JBREGON")).asString(), QStringLiteral("111111111"));
}

// PARENT holds the NUMER of the heading, not its LP. Renumbering rewrites LP and the order, while
// NUMER and PARENT stay as typed. The heading with an empty LP sorts as 0 and so comes before the
// one with "9". Of the two rows under it, both without an LP, NUMER 1 comes out before 3 although
// 3 was added first.
TEST_F(ListaJednostek, RenumberingFollowsParentsTypedByHand)
{
    dodaj({{"NUMER", 7}, {"PARENT", 0}, {"LP", QStringLiteral("9")}, {"URZAD", QStringLiteral("druga")}});
    dodaj({{"NUMER", 2}, {"PARENT", 0}, {"LP", QStringLiteral("")}, {"URZAD", QStringLiteral("pierwsza")}});
    dodaj({{"NUMER", 5}, {"PARENT", 7}, {"LP", QStringLiteral("1")}, {"URZAD", QStringLiteral("w drugiej")}});
    dodaj({{"NUMER", 3}, {"PARENT", 2}, {"LP", QStringLiteral("")}, {"URZAD", QStringLiteral("w pierwszej b")}});
    dodaj({{"NUMER", 1}, {"PARENT", 2}, {"LP", QStringLiteral("")}, {"URZAD", QStringLiteral("w pierwszej a")}});
    // No row has NUMER 44, so this one keeps its typed "7.7" and stands last, after "2.1".
    dodaj({{"NUMER", 8}, {"PARENT", 44}, {"LP", QStringLiteral("7.7")}, {"URZAD", QStringLiteral("bez nagłówka")}});
    ASSERT_TRUE(modul->NumerujListeJednostek());
    EXPECT_EQ(widok(), (QStringList{QStringLiteral("1 2 0 pierwsza"), QStringLiteral("1.1 1 2 w pierwszej a"),
                                    QStringLiteral("1.2 3 2 w pierwszej b"), QStringLiteral("2 7 0 druga"),
                                    QStringLiteral("2.1 5 7 w drugiej"), QStringLiteral("7.7 8 44 bez nagłówka")}));
}

TEST_F(ListaJednostek, ARowAddedByHandTakesTheFirstFreeNumberFromTheRowCount)
{
    // The numbers are out of order on purpose: one more than the last row's 4 would be 5, which is
    // taken.
    dodaj({{"NUMER", 5}, {"LP", QStringLiteral("5")}});
    dodaj({{"NUMER", 3}, {"LP", QStringLiteral("3")}});
    dodaj({{"NUMER", 4}, {"LP", QStringLiteral("4")}});
    dodaj({{"URZAD", QStringLiteral("nowa")}});   // LP never set
    // Counting starts at the number of rows, not at 1: 4 and 5 are taken, so the row gets 6,
    // though 1 and 2 are free.
    ListaJednostekZ::NumerujDodany(lista(), true);
    EXPECT_EQ(lista().fieldByName(QStringLiteral("URZAD")).asString(), QStringLiteral("nowa"));
    EXPECT_EQ(lista().fieldByName(QStringLiteral("NUMER")).asInteger(), 6);
    EXPECT_EQ(lista().fieldByName(QStringLiteral("LP")).asString(), QStringLiteral("6"));

    // While the form loads or saves, the row takes its own number.
    dodaj({{"NUMER", 11}, {"URZAD", QStringLiteral("wczytana")}});
    ListaJednostekZ::NumerujDodany(lista(), false);
    // With false nothing is counted: LP becomes the text of the row's own NUMER.
    EXPECT_EQ(lista().fieldByName(QStringLiteral("LP")).asString(), QStringLiteral("11"));
    // An LP of empty text counts as set.
    dodaj({{"NUMER", 12}, {"LP", QStringLiteral("")}, {"URZAD", QStringLiteral("pusta")}});
    ListaJednostekZ::NumerujDodany(lista(), true);
    // Counting would have given 7 here: there are six rows and 6 is taken.
    EXPECT_EQ(lista().fieldByName(QStringLiteral("NUMER")).asInteger(), 12);
}

TEST_F(ListaJednostek, TheListIsCopiedFromLastYearsReportWhenThereIsOne)
{
    // This row shows whether the copy touched the list. Having nothing to copy is no error, so the
    // first two calls return true and leave it in place.
    dodaj({{"NUMER", 1}, {"LP", QStringLiteral("1")}, {"URZAD", QStringLiteral("tegoroczna")}});
    // No report of 2018: the list stays.
    ASSERT_TRUE(modul->PrzepiszListeJednostek());
    EXPECT_EQ(widok(), QStringList{QStringLiteral("1 1 0 tegoroczna")});
    // A registered report never begun counts as none.
    raport(kJb, -1, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("18"));
    ASSERT_TRUE(modul->PrzepiszListeJednostek());
    EXPECT_EQ(widok(), QStringList{QStringLiteral("1 1 0 tegoroczna")});

    const int id = raport(kJb, 1, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("18"));
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), id, kJb, {{"NUMER", 1}, {"LP", QStringLiteral("1")}, {"PARENT", 0}, {"URZAD", QStringLiteral("ubiegłoroczna")}},
           QStringLiteral("4"), QStringLiteral("18"));
    wiersz(QStringLiteral("JBZ2JEDNOSTKI"), id, kJb, {{"NUMER", 0}, {"LP", QStringLiteral("1.1")}, {"PARENT", 1}, {"URZAD", QStringLiteral("jej")}},
           QStringLiteral("4"), QStringLiteral("18"));
    ASSERT_TRUE(modul->PrzepiszListeJednostek()) << modul->OstatniBlad().toStdString();
    // The copied rows replace the list instead of joining it, and keep their NUMER, LP and PARENT,
    // the row with NUMER 0 included.
    EXPECT_EQ(widok(), (QStringList{QStringLiteral("1 1 0 ubiegłoroczna"), QStringLiteral("1.1 0 1 jej")}));
}

} // namespace
