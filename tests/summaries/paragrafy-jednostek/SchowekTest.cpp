// The summary copied to the clipboard as tab-separated text: its title,
// header and group lines in each grouping order, the shared numbering of
// rozdział and unit lines, names from the dictionaries valid in the period,
// an empty period, a cancel half-way and a source the module does not know.
#include "ParagrafyFixture.h"

using namespace paragrafy;

namespace {

class SchowekParagrafow : public ParagrafyFixture {
protected:
    // The lines of the copied text (without the last, empty one).
    QStringList linie() const
    {
        QStringList l = schowek.split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    // The first `n` cells of each group line (after the title and header).
    QStringList poczatki(int n) const
    {
        QStringList w;
        const QStringList l = linie();
        for (int i = 5; i < l.size(); ++i)
            w << l.at(i).split(QLatin1Char('\t')).mid(0, n).join(QLatin1Char('|'));
        return w;
    }
};

const QString Tytul = QStringLiteral("REALIZACJA PLANU DOCHODÓW BUDŻETU\r\nza okres od początku roku do dnia 31 marca roku 2019\r\n");

} // namespace

TEST_F(SchowekParagrafow, DzialRozdzialLinesWithThreeCellsPerParagraph)
{
    typoweDane();
    modul("D", 2).SkopiujDoSchowka();
    EXPECT_EQ(wstawienia, 1);
    EXPECT_EQ(schowek,
              Tytul
                  + QStringLiteral("\t\t\t§ 0690\t\t\t§ 0830\t\t\t§ 0970\t\t\t\r\n"
                                   "Lp.\tWyszczególnienie\tOpis\tPlan\tWykonanie\t% wykonania\tPlan\tWykonanie\t% wykonania\t"
                                   "Plan\tWykonanie\t% wykonania\t\r\n"
                                   "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t\r\n"
                                   "\t801\tOświata i wychowanie\t\t\t\t300\t250\t0,8333\t3\t1\t0,3333\t\r\n"
                                   "1\t80101\tSzkoły podstawowe\t\t\t\t200\t150\t0,75\t3\t1\t0,3333\t\r\n"
                                   "2\t80104\tPrzedszkola\t\t\t\t100\t100\t1\t\t\t\t\r\n"
                                   "\t900\tGospodarka komunalna\t50\t25,5\t0,51\t\t\t\t\t\t\t\r\n"
                                   "3\t90001\tGospodarka ściekowa\t50\t25,5\t0,51\t\t\t\t\t\t\t\r\n"
                                   "\t\tRAZEM PARAGRAF:\t50\t25,5\t0,51\t300\t250\t0,8333\t3\t1\t0,3333\t\r\n"));
    ASSERT_EQ(dialogs->texts(), QStringList{"Zakończono kopiowanie zestawienia do schowka."});
    EXPECT_EQ(dialogs->messages().first().caption, tytulAplikacji());
}

TEST_F(SchowekParagrafow, RozdzialAndUnitLinesShareOneCounter)
{
    typoweDane();
    modul("D", 1, true).SkopiujDoSchowka();
    const QStringList l = linie();
    ASSERT_GE(l.size(), 4);
    EXPECT_TRUE(l.at(3).startsWith(QStringLiteral("Lp.\tWyszczególnienie/Jednostka\tOpis\tPlan\t")));
    // rozdział 80101 with two units: n, n+1, n+2
    EXPECT_EQ(poczatki(3), (QStringList{"|801|Oświata i wychowanie", "1|80101|Szkoły podstawowe", "2|Szkoła Podstawowa nr 1|",
                                        "3|Grupa oświatowa|", "4|80104|Przedszkola", "5|Przedszkole nr 2|",
                                        "|900|Gospodarka komunalna", "6|90001|Gospodarka ściekowa", "7|Przedszkole nr 2|",
                                        "||RAZEM PARAGRAF:"}));
    // a unit's line: its own row of the paragraph, the group's amounts as its own
    EXPECT_EQ(l.at(8), QStringLiteral("3\tGrupa oświatowa\t\t\t\t\t1000\t1000\t1\t\t\t\t"));
}

TEST_F(SchowekParagrafow, UnitDzialRozdzialLinesNamedByTheValidDictionaryRows)
{
    typoweDane();
    // unit 2 has two versions valid in the period; dział 851 no name at all
    sql("UPDATE JBDOP SET DKON = ? WHERE ID_JB = 2", {QDate(2019, 2, 14)});
    jednostka(2, "Przedszkole Samorządowe nr 2", "J", 7, 1, QDate(2019, 2, 15));
    wiersz(12, 2, "851", "85111", "097", "0", 10.0, 10.0);
    modul("D", 0).SkopiujDoSchowka();
    const QStringList l = linie();
    ASSERT_GE(l.size(), 5);
    EXPECT_EQ(l.at(3), QStringLiteral("Lp.\tWyszczególnienie\tDział\tRozdział\tOpis\tPlan\tWykonanie\t% wykonania\t"
                                      "Plan\tWykonanie\t% wykonania\tPlan\tWykonanie\t% wykonania\t"));
    EXPECT_TRUE(l.at(4).startsWith(QStringLiteral("1\t2\t3\t4\t5\t6\t")));
    // units by name: each version of unit 2 with its działy under it
    EXPECT_EQ(poczatki(5), (QStringList{"|Przedszkole nr 2|||", "||801||Oświata i wychowanie", "1|||80104|Przedszkola",
                                        "||851||", "2|||85111|", "||900||Gospodarka komunalna", "3|||90001|Gospodarka ściekowa",
                                        "|Przedszkole Samorządowe nr 2|||", "||801||Oświata i wychowanie",
                                        "4|||80104|Przedszkola", "||851||", "5|||85111|", "||900||Gospodarka komunalna",
                                        "6|||90001|Gospodarka ściekowa", "|Szkoła Podstawowa nr 1|||",
                                        "||801||Oświata i wychowanie", "7|||80101|Szkoły podstawowe", "||||RAZEM PARAGRAF:"}));
    // the unit's line holds its sums: 069 50/25,5, 083 100/100, 097 10/10
    EXPECT_EQ(l.at(5), QStringLiteral("\tPrzedszkole nr 2\t\t\t\t50\t25,5\t0,51\t100\t100\t1\t10\t10\t1\t"));
}

TEST_F(SchowekParagrafow, AnEmptyPeriodGivesTitleHeaderAndTotals)
{
    modul("W", 2).SkopiujDoSchowka();
    EXPECT_EQ(schowek, QStringLiteral("REALIZACJA PLANU WYDATKÓW BUDŻETU\r\nza okres od początku roku do dnia 31 marca roku 2019\r\n"
                                      "\t\t\t\r\nLp.\tWyszczególnienie\tOpis\t\r\n1\t2\t3\t\r\n\t\tRAZEM PARAGRAF:\t\r\n"));
    EXPECT_EQ(dialogs->texts(), QStringList{"Zakończono kopiowanie zestawienia do schowka."});
}

TEST_F(SchowekParagrafow, ACancelLeavesTheLinesBuiltSoFarAndNoMessage)
{
    typoweDane();
    TTarvikDane &m = modul("D", 2);
    int kroki = 0;
    int maksimum = 0;
    m.Postep.UstawMax = [&](int n) { maksimum = n; };
    m.Postep.Krok = [&] { return ++kroki < 2; };   // stopped at the second step
    m.SkopiujDoSchowka();
    EXPECT_EQ(maksimum, 1 + 2 + 3);
    EXPECT_EQ(wstawienia, 1);
    const QStringList l = linie();
    ASSERT_EQ(l.size(), 8);
    EXPECT_TRUE(l.at(7).startsWith(QStringLiteral("2\t80104\tPrzedszkola\t")));
    EXPECT_FALSE(schowek.contains(QStringLiteral("RAZEM")));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(SchowekParagrafow, AnUnknownSourceLeavesTheClipboardAsItWas)
{
    typoweDane();
    modul("X", 2).SkopiujDoSchowka();
    EXPECT_EQ(wstawienia, 0);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(QStringLiteral("Błąd w trakcie dostępu do danych.")))
        << dialogs->texts().first().toStdString();
}
