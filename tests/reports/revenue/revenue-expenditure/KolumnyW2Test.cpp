// Which columns of the expenditure grid are shown and may be keyed into, by
// the session period (the split of June 2006, the 2010 layout, the village
// fund keyed in at the year's end), the report's period and the monthly
// locks; the INI entries written when missing; the editing rules of a new row
// and of the paragraph-group mode.
#include "core/Konfiguracja.h"
#include "core/TProfile.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/revenue/revenue-expenditure/KolumnyW2.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// With edytowalne true this lists the columns that can be keyed into, with false the hidden ones,
// not the read-only ones. The names keep the grid's column order, so comparing the result with a
// list checks the order as well as the content.
QStringList wybrane(const QVector<KolumnaDW> &k, bool edytowalne)
{
    QStringList l;
    for (const KolumnaDW &c : k)
        if (edytowalne ? c.edytowalna : !c.widoczna)
            l << c.pole;
    return l;
}

// DKON is computed from the same year and period codes that go into ROK and OKRES, so the three
// fields of the session cannot disagree.
KontekstSesji sesja(const char *rok, const char *okres)
{
    KontekstSesji k;
    k.ROK = QString::fromLatin1(rok);
    k.OKRES = QString::fromLatin1(okres);
    k.DKON = OkresSprawozdawczy(Rok{k.ROK}, KodOkresu{k.OKRES}).koniec();
    return k;
}

// Points the global configuration at an INI file in a temporary directory. The helpers ini and
// ustaw read and write the "Par W" section of that same file, so a test can prepare the switches
// before PrzelacznikiW2::Sesji reads them and inspect what it left behind.
class KolumnyW2Ini : public ::testing::Test {
protected:
    void SetUp() override { Konfiguracja().Ini.setFileName(dir.filePath(QStringLiteral("jb.ini"))); }
    // The configuration is global to the test program; without this reset later tests would keep a
    // path into a directory that is deleted together with the fixture.
    void TearDown() override { Konfiguracja() = TKonfiguracja(); }
    QString ini(const char *klucz) const
    {
        return TProfile::CzytajWartosc(dir.filePath(QStringLiteral("jb.ini")), QStringLiteral("Par W"), QLatin1String(klucz));
    }
    void ustaw(const char *klucz, const char *wartosc)
    {
        TProfile::ZapiszWartosc(dir.filePath(QStringLiteral("jb.ini")), QStringLiteral("Par W"), QLatin1String(klucz),
                                QLatin1String(wartosc));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(KolumnyW2Ini, TheColumnsByThePeriodsAndTheMonthlyLocks)
{
    // R1 stands with the classification codes because it can be keyed into in each case of the
    // table.
    const QStringList kody{"DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1"};
    const struct {
        const char *opis, *rok, *okres;
        // In the month cases BlokZ set to "nie" opens R10 and BlokMies set to "nie" opens R9. In
        // the quarter cases both entries end up as "tak", yet R10 stays open, and so does R9 in
        // period 4.
        const char *blokMies, *blokZ;   // nullptr: missing from the INI file
        // Listed in grid order, which is not numeric: R10 comes before R4, and R9 is last.
        QStringList kwoty;               // editable amounts after R1
        QStringList ukryte;
        const char *tytulR9;
    } przypadki[] = {
        {"year end of 2010: R9 and R14", "10", "4", nullptr, nullptr,
         {"R10", "R4", "R11", "R12U", "R12B", "R14", "R9"}, {"R12"}, "12 (R9)"},
        {"second quarter of 2010: no R9 and R14", "10", "2", nullptr, nullptr,
         {"R10", "R4", "R11", "R12U", "R12B"}, {"R12"}, "12 (R9)"},
        {"before 2010: no R14 column", "09", "4", nullptr, nullptr, {"R10", "R4", "R11", "R12U", "R12B", "R9"},
         {"R12", "R14"}, "10 (R9)"},
        {"before the split: R12", "05", "4", nullptr, nullptr, {"R10", "R4", "R11", "R12", "R9"}, {"R12U", "R12B", "R14"},
         "10 (R9)"},
        {"a month, both locks missing", "19", "C", nullptr, nullptr, {"R4", "R11", "R12U", "R12B"}, {"R12"}, "12 (R9)"},
        {"a month, BlokZ off", "19", "C", "tak", "nie", {"R10", "R4", "R11", "R12U", "R12B"}, {"R12"}, "12 (R9)"},
        {"a month, BlokMies off", "19", "C", "nie", "tak", {"R4", "R11", "R12U", "R12B", "R9"}, {"R12"}, "12 (R9)"},
        {"the year's end month L: R14", "19", "L", nullptr, nullptr, {"R4", "R11", "R12U", "R12B", "R14"}, {"R12"}, "12 (R9)"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Sesji writes missing entries, so the file must go before each case. Otherwise the "nie"
        // of the "BlokMies off" case would survive into the month L case, which expects the lock
        // to be on and R9 closed.
        QFile::remove(dir.filePath(QStringLiteral("jb.ini")));
        if (p.blokMies)
            ustaw("BlokMies", p.blokMies);
        if (p.blokZ)
            ustaw("BlokZ", p.blokZ);
        // The empty second argument is the report's own period; the session's period then decides
        // the locks, as the month cases show.
        const PrzelacznikiW2 s = PrzelacznikiW2::Sesji(sesja(p.rok, p.okres), {});
        // A missing entry is written as "tak".
        EXPECT_EQ(ini("BlokMies"), p.blokMies ? p.blokMies : "tak");
        EXPECT_EQ(ini("BlokZ"), p.blokZ ? p.blokZ : "tak");
        const QVector<KolumnaDW> k = KolumnyW2(s);
        EXPECT_EQ(wybrane(k, true), kody + p.kwoty);
        EXPECT_EQ(wybrane(k, false), p.ukryte);
        for (const KolumnaDW &c : k) {
            if (c.pole == QLatin1String("R9")) {
                EXPECT_EQ(c.tytul, QString::fromLatin1(p.tytulR9));
            }
        }
    }
}

// Session period 4 with report period C gives a mixed result: R10 is locked as in a month, while
// R14 stays open because the session is at the year's end.
TEST_F(KolumnyW2Ini, TheReportsOwnPeriodDecidesTheMonthlyLocks)
{
    // The session's period makes the layout; the report header's period the locks.
    const PrzelacznikiW2 s = PrzelacznikiW2::Sesji(sesja("19", "4"), QStringLiteral("C"));
    EXPECT_TRUE(s.miesieczny());
    EXPECT_FALSE(wybrane(KolumnyW2(s), true).contains("R10"));
    EXPECT_TRUE(s.wejscieR14);
    EXPECT_FALSE(PrzelacznikiW2::Sesji(sesja("19", "4"), {}).miesieczny());
}

// RegulyEdycjiW2 returns a map from field to read-only flag. A field set to false is opened, while
// a field absent from the map is not touched by the rule, so the test checks the keys and the
// flags separately.
TEST(KolumnyW2, TheEditingRulesOfANewRowAndOfTheGroupingMode)
{
    PrzelacznikiW2 p;
    p.okresRaportu = QStringLiteral("2");
    // Set in each case except the one without grouping, where only the group column is touched.
    // They are opened in those cases, except in a group row, which closes them.
    const QStringList zawsze{"PAR", "PAR4", "R4", "R11", "R12", "R12U", "R12B"};
    auto tylkoDoOdczytu = [](const QHash<QString, bool> &r) {
        QStringList l;
        for (auto it = r.cbegin(); it != r.cend(); ++it)
            if (it.value())
                l << it.key();
        // QHash iterates in no defined order, so the names are sorted before comparison.
        l.sort();
        return l;
    };
    const struct {
        const char *opis;
        bool grupowanie, miesiac;
        MomentEdycjiW2 moment;
        const char *grupa, *par;
        QStringList zmienione;        // fields the rule sets
        // The fields of zmienione not repeated here must come back as false. For the group row,
        // eleven fields are set and nine are read-only, which leaves KOD_GRPAR and R1 open.
        QStringList doOdczytu;        // of them, read-only
    } przypadki[] = {
        {"a new row of a quarter", false, false, MomentEdycjiW2::NowyWiersz, "", "", zawsze + QStringList{"R10", "R14"}, {}},
        {"a new row of a locked month", false, true, MomentEdycjiW2::NowyWiersz, "", "", zawsze + QStringList{"R10", "R14"},
         {"R10", "R14"}},
        {"no grouping: the group column closed", false, false, MomentEdycjiW2::Kolumna, "1400", "", {"KOD_GRPAR"},
         {"KOD_GRPAR"}},
        {"a group row: the group and the plan", true, false, MomentEdycjiW2::Kolumna, "1400", "",
         {"KOD_GRPAR", "R1", "PAR", "PAR4", "R10", "R4", "R11", "R12", "R12U", "R12B", "R14"},
         {"PAR", "PAR4", "R10", "R11", "R12", "R12B", "R12U", "R14", "R4"}},
        {"a paragraph row: no plan, no group", true, false, MomentEdycjiW2::Kolumna, "", "421",
         zawsze + QStringList{"KOD_GRPAR", "R1", "R10", "R14"}, {"KOD_GRPAR", "R1"}},
        {"a row without a paragraph yet: the group open", true, false, MomentEdycjiW2::Kolumna, "", "",
         zawsze + QStringList{"KOD_GRPAR", "R1", "R10", "R14"}, {"R1"}},
        {"group code 0 is no group", true, true, MomentEdycjiW2::Kolumna, "0", "421",
         zawsze + QStringList{"KOD_GRPAR", "R1", "R10", "R14"}, {"KOD_GRPAR", "R1", "R10", "R14"}},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.opis);
        p.grupowanie = c.grupowanie;
        // E makes the report monthly and 2 quarterly. The lock switches keep their defaults, under
        // which the month cases expect R10 and R14 to be read-only.
        p.okresRaportu = c.miesiac ? QStringLiteral("E") : QStringLiteral("2");
        const QHash<QString, bool> r = RegulyEdycjiW2(p, c.moment, QString::fromLatin1(c.grupa), QString::fromLatin1(c.par));
        QStringList klucze = r.keys(), oczekiwane = c.zmienione, doOdczytu = c.doOdczytu;
        klucze.sort();
        oczekiwane.sort();
        doOdczytu.sort();
        EXPECT_EQ(klucze, oczekiwane);
        EXPECT_EQ(tylkoDoOdczytu(r), doOdczytu);
        // R9 is changed by neither moment.
        EXPECT_FALSE(r.contains(QStringLiteral("R9")));
    }
}

TEST(KolumnyW2, TheHeaderCellsOfThe2010LayoutSpanTheirColumns)
{
    // The defaults already give the 2010 layout with R12 split, so nothing is set before the first
    // header is built.
    PrzelacznikiW2 p;
    const QVector<KomorkaNaglowka> n = NaglowekW2(p);
    // Finds a cell by its exact text and returns the fields it spans. An unknown text gives an
    // empty list, so a renamed or dropped cell fails the comparison.
    auto komorka = [&n](const char *tekst) {
        for (const KomorkaNaglowka &k : n)
            if (k.tekst == QString::fromUtf8(tekst))
                return k.pola;
        return QStringList();
    };
    EXPECT_EQ(komorka("Grupa"), QStringList{"KOD_GRPAR"});
    EXPECT_EQ(komorka("Paragraf"), (QStringList{"PAR", "PAR4"}));
    EXPECT_EQ(komorka("Zobowiązania wg stanu na koniec okresu spraw."), (QStringList{"R11", "R12U", "R12B"}));
    // The leading space belongs to the text and must match. This cell spans two of the three
    // columns of the liabilities cell checked above, so header cells may overlap.
    EXPECT_EQ(komorka(" w tym wymagalne:"), (QStringList{"R12U", "R12B"}));
    // Outside the 2010 layout: no group cell, no village fund, R12 before the split.
    p.wzor2010 = false;
    p.podzial2006 = false;
    const QVector<KomorkaNaglowka> stare = NaglowekW2(p);
    for (const KomorkaNaglowka &k : stare) {
        EXPECT_FALSE(k.pola.contains(QStringLiteral("KOD_GRPAR")));
        EXPECT_FALSE(k.pola.contains(QStringLiteral("R14")));
        EXPECT_FALSE(k.pola.contains(QStringLiteral("R12U")));
    }
}
