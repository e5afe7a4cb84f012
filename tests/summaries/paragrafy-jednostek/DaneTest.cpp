// The summaries module: the filter conditions with their codes bound, what
// counts (current whole reports, STATUS '0'), the sums of each grouping
// order, the names of the groups, the amounts and ratios as text, and the
// report variables.
#include "ParagrafyFixture.h"

using namespace paragrafy;

namespace {

// The checks compare the whole macro text, so the leading line break and the trailing blank are
// part of the expected condition.
const QString BezGrup = QStringLiteral("\r\n  and b.id_jb in(select ID_JB from JBDOP where typ_jb<>'G') ");

// Takes the fixture over unchanged; it only gives the database tests below a suite name of their
// own.
class DaneParagrafow : public ParagrafyFixture {};

// The sums of a query as "key|key|R1|R4" lines.
QStringList sumy(const druk::ZbiorDanych &z)
{
    QStringList l;
    for (int r = 0; r < z.liczbaWierszy(); ++r) {
        QStringList w;
        // A null prints as "-" so that it cannot pass for an empty text or a 0. Doubles go through
        // TekstKwoty, which gives 60.01 as "60,01". Every column of the row is joined, so an
        // expected line also fixes the number and order of the columns.
        for (const QVariant &v : z.wiersz(r))
            w << (v.isNull() ? QStringLiteral("-") : v.typeId() == QMetaType::Double ? TekstKwoty(v) : v.toString());
        l << w.join(QLatin1Char('|'));
    }
    return l;
}

} // namespace

// Both outputs are checked: the text must match to the character, and the map must hold exactly
// the listed parameters. No filter at all gives one blank, not an empty text. Placeholders are
// numbered from 0 within each list, and the ID_JB codes are expected as integers while the other
// lists bind text.
TEST(WarunkiFiltrow, EachListInItsOrderWithItsCodesBound)
{
    const struct {
        FiltryZestawienia f;
        QString tekst;
        QVariantMap parametry;
    } przypadki[] = {
        {{}, QStringLiteral(" "), {}},
        {{.PAR = {"401", "402"}}, QStringLiteral("\r\nand (B.PAR in (:PAR_0,:PAR_1))"), {{"PAR_0", "401"}, {"PAR_1", "402"}}},
        {{.PAR4 = {"0"}}, QStringLiteral("\r\nand (B.PAR4 in (:PAR4_0))"), {{"PAR4_0", "0"}}},
        {{.ID_JB = {"12"}}, QStringLiteral("\r\nand (B.ID_JB in (:ID_JB_0))"), {{"ID_JB_0", 12}}},
        // every list, in the order PAR, PAR4, ID_JB, DZIAL, ROZDZIAL
        {{.PAR = {"401"}, .PAR4 = {"1"}, .ID_JB = {"3", "90001"}, .DZIAL = {"801"}, .ROZDZIAL = {"80101"}},
         QStringLiteral("\r\nand (B.PAR in (:PAR_0))\r\nand (B.PAR4 in (:PAR4_0))\r\nand (B.ID_JB in (:ID_JB_0,:ID_JB_1))"
                        "\r\nand (B.DZIAL in (:DZIAL_0))\r\nand (B.ROZDZIAL in (:ROZDZIAL_0))"),
         {{"PAR_0", "401"}, {"PAR4_0", "1"}, {"ID_JB_0", 3}, {"ID_JB_1", 90001}, {"DZIAL_0", "801"}, {"ROZDZIAL_0", "80101"}}},
        // a code as typed, quote and all, is a value, not a part of the statement
        {{.DZIAL = {"8') or ('1'='1"}}, QStringLiteral("\r\nand (B.DZIAL in (:DZIAL_0))"), {{"DZIAL_0", "8') or ('1'='1"}}},
    };
    for (const auto &p : przypadki) {
        // A fresh map for each case, so that parameters of the case before cannot stay in and hide
        // a missing or surplus one.
        QVariantMap parametry;
        EXPECT_EQ(WarunkiFiltrow(p.f, &parametry), p.tekst);
        EXPECT_EQ(parametry, p.parametry) << p.tekst.toStdString();
    }
}

// Plan comes first, execution second. 5 / 20000 is 2,5 ten-thousandths and goes down to the even
// 2, while 7 / 20000 is 3,5 and goes up to 4; rounding halves up would give 3 for the first. A
// plan that is null, 0 or 0 after rounding gives "0" instead of a division, a negative plan keeps
// its sign, and trailing zeros are dropped.
TEST(KwotyParagrafow, RatioOfExecutionToPlanInTenThousandthsHalvesToEven)
{
    const struct {
        QVariant r1, r4;
        const char *wskaznik;
    } przypadki[] = {
        {200.0, 150.0, "0,75"},
        {3.0, 1.0, "0,3333"},
        {3.0, 2.0, "0,6667"},
        {100.0, 100.0, "1"},
        {0.0, 5.0, "0"},                       // plan 0
        {QVariant(QMetaType(QMetaType::Double)), 5.0, "0"},   // no plan
        {0.00004, 1.0, "0"},                   // a plan that is 0 to four decimals
        {20000.0, 1.0, "0"},                   // 0,5 ten-thousandth: to the even 0
        {20000.0, 3.0, "0,0002"},              // 1,5 -> 2
        {20000.0, 5.0, "0,0002"},              // 2,5 -> 2
        {20000.0, 7.0, "0,0004"},              // 3,5 -> 4
        {-200.0, 150.0, "-0,75"},
        {1e12, 3e11, "0,3"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(TekstWskaznika(p.r1, p.r4), QString::fromLatin1(p.wskaznik)) << p.r1.toDouble() << " " << p.r4.toDouble();
    // A null amount is an empty text, not "0"; the positioning test below relies on this to tell
    // an empty cell from a zero amount.
    EXPECT_EQ(TekstKwoty(QVariant(QMetaType(QMetaType::Double))), QString());
    EXPECT_EQ(TekstKwoty(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(TekstKwoty(150.0), QStringLiteral("150"));
    EXPECT_EQ(TekstKwoty(123456789012.34), QStringLiteral("123456789012,34"));
}

// With groups left out, the condition is appended after the filters, even after the single blank
// that stands for no filter, and the joins macro becomes empty instead of a blank.
TEST_F(DaneParagrafow, FilterMacroHasTheGroupLineOnlyWhenGroupsAreLeftOut)
{
    TTarvikDane &m = modul();
    const struct {
        QStringList par;
        bool zGrupami;
        QString filtry, joiny;
    } przypadki[] = {
        {{}, true, QStringLiteral(" "), QStringLiteral(" ")},
        {{}, false, QStringLiteral(" ") + BezGrup, QString()},
        {{"401"}, true, QStringLiteral("\r\nand (B.PAR in (:PAR_0))"), QStringLiteral(" ")},
        {{"401"}, false, QStringLiteral("\r\nand (B.PAR in (:PAR_0))") + BezGrup, QString()},
    };
    for (const auto &p : przypadki) {
        m.ListaPAR = p.par;
        grupy = p.zGrupami;
        // The macros are built here from the settings made just before, so both the list and the
        // group flag must be set first.
        m.UstawFiltry();
        EXPECT_EQ(m.MakroFiltry, p.filtry);
        EXPECT_EQ(m.MakroJoiny, p.joiny);
    }
    // An unknown source makes UstawTabele return false and leaves a blank as the table, not the
    // table of the previous case.
    for (const auto &[zrodlo, tabela, wynik] : {std::tuple{"D", "JBD2", true}, {"W", "JBW2", true}, {"X", " ", false}}) {
        m.Zrodlo = QString::fromLatin1(zrodlo);
        EXPECT_EQ(m.UstawTabele(), wynik);
        EXPECT_EQ(m.MakroTabela, QString::fromLatin1(tabela));
    }
    // Zrodlo is still "X" from the last round of the loop, so opening has to be refused.
    EXPECT_FALSE(m.OtworzQuery());
}

// The rows that must not count carry amounts of different sizes, so a wrong total shows which rule
// failed: 107 would mean the sum row was added, 1100 the earlier version, 2100 the partial report
// and 4100 the next quarter.
TEST_F(DaneParagrafow, OnlyStatusZeroRowsOfWholeCurrentReportsOfThePeriodCount)
{
    dzial("801", "Oświata");
    rozdzial("801", "80101", "Szkoły");
    jednostka(1, "Szkoła");
    raport(11, 1);
    wiersz(11, 1, "801", "80101", "083", "0", 100.0, 60.0);
    // The two amounts round in opposite directions: 100 + 0,004 stays 100, and 60 + 0,006 becomes
    // 60,01.
    wiersz(11, 1, "801", "80101", "083", "0", 0.004, 0.006);          // to the cent: 0,00 and 0,01
    wiersz(11, 1, "801", "80101", "083", "0", 7.0, 7.0, "D", "1");     // a sum row of the report
    raport(21, 1, "D", false);                                        // an earlier version
    wiersz(21, 1, "801", "80101", "083", "0", 1000.0, 1000.0);
    raport(31, 1, "D", true, 2);                                      // a partial report
    wiersz(31, 1, "801", "80101", "083", "0", 2000.0, 2000.0);
    raport(41, 1, "D", true, 0, "2");                                 // the next quarter
    wiersz(41, 1, "801", "80101", "083", "0", 4000.0, 4000.0, "D", "0", "2");
    raport(51, 1, "W");                                               // expenditure
    wiersz(51, 1, "801", "80101", "4010", "0", 9.0, 8.0, "W");

    TTarvikDane &m = modul("D", 2);
    ASSERT_TRUE(m.OtworzQuery());
    EXPECT_EQ(sumy(m.Zbior("Ps")), QStringList{"083|0|100|60,01"});
    EXPECT_EQ(sumy(m.Zbior("DRPs")), QStringList{"801|80101|083|0|100|60,01"});
    m.Zrodlo = QStringLiteral("W");
    // The same module is opened again with the other source; its totals must hold the expenditure
    // row alone, with nothing kept from the revenue opened before.
    ASSERT_TRUE(m.OtworzQuery());
    EXPECT_EQ(sumy(m.Zbior("Ps")), QStringList{"4010|0|9|8"});
}

// Sets whose names end in "s" add the sums R1 and R4 to their keys; the others list the keys only.
// All of them are expected in ascending key order.
TEST_F(DaneParagrafow, EachOrderSumsItsLevelsAndLeavesGroupsOutUnlessAsked)
{
    typoweDane();
    TTarvikDane &m = modul("D", 1);
    ASSERT_TRUE(m.OtworzQuery());
    EXPECT_EQ(sumy(m.Zbior("P")), (QStringList{"069|0", "083|0", "097|0"}));
    EXPECT_EQ(sumy(m.Zbior("Ps")), (QStringList{"069|0|50|25,5", "083|0|300|250", "097|0|3|1"}));
    EXPECT_EQ(sumy(m.Zbior("D")), (QStringList{"801", "900"}));
    EXPECT_EQ(sumy(m.Zbior("DPs")), (QStringList{"801|083|0|300|250", "801|097|0|3|1", "900|069|0|50|25,5"}));
    EXPECT_EQ(sumy(m.Zbior("DR")), (QStringList{"801|80101", "801|80104", "900|90001"}));
    EXPECT_EQ(sumy(m.Zbior("DRJ")), (QStringList{"801|80101|1", "801|80104|2", "900|90001|2"}));
    // Unit 1 has paragraphs 083 and 097 in 80101, and unit 2 has 083 in 80104 and 069 in 90001,
    // which makes 4 rows.
    EXPECT_EQ(m.Zbior("DRJP").liczbaWierszy(), 4);
    EXPECT_EQ(m.Zbior("J").liczbaWierszy(), 0);   // not of this order
    // three paragraphs in the totals and in each of 2 działy, 3 rozdziały, 3 unit rows
    EXPECT_EQ(m.LiczbaKrokowDRJ(), 3 + 3 * (2 + 3 + 3));

    grupy = true;
    // Opens the order that starts with the unit, although the module was made with order 1. The
    // group's 1000 now counts, so paragraph 083 rises from 300 and 250 to 1300 and 1250.
    ASSERT_TRUE(m.OtworzQueryJDR());
    EXPECT_EQ(sumy(m.Zbior("J")), (QStringList{"1", "2", "90001"}));
    EXPECT_EQ(sumy(m.Zbior("JDPs")),
              (QStringList{"1|801|083|0|200|150", "1|801|097|0|3|1", "2|801|083|0|100|100", "2|900|069|0|50|25,5",
                           "90001|801|083|0|1000|1000"}));
    EXPECT_EQ(sumy(m.Zbior("Ps")), (QStringList{"069|0|50|25,5", "083|0|1300|1250", "097|0|3|1"}));

    // units chosen: only theirs
    m.ListaID_JB = QStringList{"2"};
    // The groups are still switched on here, so it is the unit list alone that keeps 90001 out.
    ASSERT_TRUE(m.OtworzQueryDR());
    EXPECT_EQ(sumy(m.Zbior("DRPs")), (QStringList{"801|80104|083|0|100|100", "900|90001|069|0|50|25,5"}));
    // Two paragraphs in the totals, in each of 2 działy and in each of 2 rozdziały make 10 steps;
    // this order has no unit level to add.
    EXPECT_EQ(m.LiczbaKrokowDR(), 2 + 2 * 2 + 2 * 2);
    // a code with a quote, which written into the statement would break it, is only a code nobody has
    m.ListaID_JB.clear();
    // The unit list was cleared first so that the empty result can come only from this code.
    // Opening must still succeed: no rows is not an error.
    m.ListaDZIAL = QStringList{QStringLiteral("8'0")};
    ASSERT_TRUE(m.OtworzQueryDR());
    EXPECT_EQ(m.Zbior("Ps").liczbaWierszy(), 0);
}

// Dział 801 has two rows that meet at the turn of 2018 and 2019, and the period decides between
// them. A name is empty when the only row has expired, when there is no row at all, as for 851, or
// when the unit belongs to another JST.
TEST_F(DaneParagrafow, GroupsAreNamedByTheDictionaryRowValidInThePeriod)
{
    dzial("801", "Oświata przed", 0, QDate(2010, 1, 1), QDate(2018, 12, 31));
    dzial("801", "Oświata i wychowanie", 1, QDate(2019, 1, 1));
    rozdzial("801", "80101", "Szkoły podstawowe", 0, {}, QDate(2018, 12, 31));   // ended before the period
    jednostka(1, "Szkoła w innej gminie", "J", 8);
    jednostka(2, "Przedszkole");
    raport(11, 1);
    raport(12, 2);
    wiersz(11, 1, "801", "80101", "083", "0", 1.0, 1.0);
    wiersz(12, 2, "851", "85111", "083", "0", 2.0, 2.0);
    TTarvikDane &m = modul("D", 1);
    ASSERT_TRUE(m.OtworzQuery());
    EXPECT_EQ(m.NazwaDzialu("801"), QStringLiteral("Oświata i wychowanie"));
    EXPECT_EQ(m.NazwaRozdzialu("801", "80101"), QString());
    EXPECT_EQ(m.NazwaDzialu("851"), QString());
    EXPECT_EQ(m.NazwaJednostki(1), QString());   // another JST's unit: its sums, no name
    EXPECT_EQ(m.NazwaJednostki(2), QStringLiteral("Przedszkole"));
    // Missing names must not cost rows: 80101, 851 and unit 1 have no valid name, yet their sums
    // stay in the set.
    EXPECT_EQ(sumy(m.Zbior("DRJ")), (QStringList{"801|80101|1", "851|85111|2"}));
}

TEST_F(DaneParagrafow, PositioningVariablesFindTheGroupsRowOrNone)
{
    typoweDane();
    TTarvikDane &m = modul("D", 2);
    ASSERT_TRUE(m.OtworzQuery());
    // Reads R1 at the set's current row, so it shows where the last positioning variable left the
    // set; an empty text means there is no amount there.
    auto r1 = [&](const char *zbior) {
        const druk::ZbiorDanych &z = m.Zbior(QString::fromLatin1(zbior));
        return TekstKwoty(z.wartosc(z.biezacy(), QStringLiteral("R1")));
    };
    QVariant v;
    // dział 801 (row 0), paragraph 083 (row 1): found
    m.ZbiorDoZmiany("D").ustawBiezacy(0);
    m.ZbiorDoZmiany("P").ustawBiezacy(1);
    // Asking for the variable is what moves the sums set, to the row matching the current rows of
    // the key sets. Its own value is empty, so it prints nothing.
    ASSERT_TRUE(m.WydrukGetValue(QStringLiteral("ustaw_dps"), v));
    EXPECT_EQ(v, QString());
    EXPECT_EQ(r1("DPs"), QStringLiteral("300"));
    // dział 900 has no 083: an empty cell, never dział 801's amounts
    m.ZbiorDoZmiany("D").ustawBiezacy(1);
    ASSERT_TRUE(m.WydrukGetValue(QStringLiteral("USTAW_DPS"), v));
    EXPECT_EQ(r1("DPs"), QString());
    m.ZbiorDoZmiany("P").ustawBiezacy(0);   // 069 in dział 900
    ASSERT_TRUE(m.WydrukGetValue(QStringLiteral("Ustaw_DPs"), v));
    EXPECT_EQ(r1("DPs"), QStringLiteral("50"));
    // The totals are found by the paragraph alone. Paragraph 069 occurs only in dział 900, so its
    // total is the same 50.
    ASSERT_TRUE(m.WydrukGetValue(QStringLiteral("USTAW_PS"), v));
    EXPECT_EQ(r1("Ps"), QStringLiteral("50"));
    // False tells an unknown name from a known variable whose value is empty.
    EXPECT_FALSE(m.WydrukGetValue(QStringLiteral("NIEZNANA"), v));
}

// The same period "B" ends on 29 lutego in year 20 and on 28 lutego in year 19, so the day must
// come from the calendar of that year.
TEST_F(DaneParagrafow, PeriodVariablesInAnyLetterCase)
{
    const struct {
        const char *rok, *okres, *nazwa, *wartosc;
    } przypadki[] = {
        {"19", "1", "OKRESDZIENMIESIAC", "31 marca"},
        {"19", "1", "OkresDzienMiesiac", "31 marca"},
        {"20", "B", "okresdzienmiesiac", "29 lutego"},
        {"19", "B", "OKRESDZIENMIESIAC", "28 lutego"},
        {"19", "4", "OKRESDZIENMIESIAC", "31 grudnia"},
        {"19", "1", "OKRESROK", "2019"},
        {"19", "1", "Dw", "W"},
    };
    for (const auto &p : przypadki) {
        // The period is given to the constructor, so each case needs a module of its own.
        TTarvikDane m(baza(), okres(p.rok, p.okres));
        // Matters only to the last case, which expects this very "W" back.
        m.Zrodlo = QStringLiteral("W");
        QVariant v;
        ASSERT_TRUE(m.WydrukGetValue(QString::fromLatin1(p.nazwa), v));
        EXPECT_EQ(v.toString(), QString::fromUtf8(p.wartosc)) << p.nazwa << " " << p.okres;
    }
}
