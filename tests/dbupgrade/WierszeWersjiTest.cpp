// The seed rows by version: the rows that an upgrade step writes are left out
// of a database "as of" a version older than the step, so that the step finds
// the database as that version had it; the pre-built database keeps them all.
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "dbupgrade/ProgiAktualizacji.h"
#include "platform/base/Errors.h"
#include "platform/base/WersjaProgramu.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

#include <algorithm>

using testing_support::liczba;
using testing_support::tekst;
using testing_support::wiersze;

namespace {

SeedRowsSince wiersze_(const char *kolumna, const char *wartosci)
{
    return {QStringLiteral("T"), QStringLiteral("3.6"), QString::fromLatin1(kolumna),
            QString::fromLatin1(wartosci).split(QLatin1Char(' '), Qt::SkipEmptyParts), QString()};
}

} // namespace

TEST(WierszeOdWersji, ValuesPickRowsByTextRangeAndPrefix)
{
    const struct {
        const char *wartosci, *wartosc;
        bool pasuje;
    } przypadki[] = {
        {"Z9_*", "Z9_E_1", true},   {"Z9_*", "Z_E_1", false},    {"Z9_*", "Z9", false},
        {"200-208", "200", true},   {"200-208", "208", true},    {"200-208", "209", false}, {"200-208", "2050", false},
        {"200-208", "abc", false},  {"198 200-208", "199", false}, {"198 200-208", "198", true},
        {"241", "241", true},       {"241", "2410", false},      {"*", "cokolwiek", true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.wartosci) + " / " + p.wartosc);
        EXPECT_EQ(SeedRowsMatch(wiersze_("K", p.wartosci), QString::fromLatin1(p.wartosc)), p.pasuje);
    }
}

TEST(WierszeOdWersji, ADatabaseOlderThanTheStepHasNoneOfItsRows)
{
    const db::schema::CsvData dane = db::schema::readCsv(QStringLiteral("ID;NAZWA\n1;a\n2;b\n3;c\n"), QStringLiteral("T.csv"));
    const QList<SeedRowsSince> od = {wiersze_("ID", "2-3")};
    auto idy = [](const db::schema::CsvData &d) {
        QStringList out;
        for (const auto &r : d.rows)
            out << r.value(0).value_or(QString());
        return out.join(QLatin1Char(','));
    };
    const struct {
        const char *tabela, *wersja, *zostaja;
    } przypadki[] = {
        {"T", "3.53", "1"},        // before the step
        {"T", "3.6", "1,2,3"},     // the step's own version has them
        {"T", "4.0.91", "1,2,3"},
        {"T", "", "1,2,3"},        // the newest layout
        {"INNA", "3.53", "1,2,3"}, // another table's rows are not touched
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.tabela) + " " + p.wersja);
        const db::schema::CsvData jest = SchemaSeedAsOf(QString::fromLatin1(p.tabela), dane, QString::fromLatin1(p.wersja), od);
        EXPECT_EQ(idy(jest), QString::fromLatin1(p.zostaja));
        EXPECT_EQ(jest.rows.size(), jest.lines.size());
    }
    // Every row of the table when no column is named.
    EXPECT_TRUE(SchemaSeedAsOf(QStringLiteral("T"), dane, QStringLiteral("3.5"), {wiersze_("", "*")}).rows.isEmpty());
    // A column the seed lacks is a mistake in the list, not "no rows".
    EXPECT_THROW(SchemaSeedAsOf(QStringLiteral("T"), dane, QStringLiteral("3.5"), {wiersze_("BRAK", "1")}), EConvertError);
}

TEST(WierszeOdWersji, TheProgramsListNamesSeedRowsAndThresholdsOfTheLadder)
{
    QStringList progi;
    for (const auto *lista : {&aktualizacja::KrokiPierwszegoPrzebiegu(), &aktualizacja::KrokiDrabiny()})
        for (const aktualizacja::TKrok &k : *lista)
            progi << k.prog;
    const QList<SeedRowsSince> &lista = SchemaSeedRowsSince();
    ASSERT_FALSE(lista.isEmpty());
    for (const SeedRowsSince &w : lista) {
        SCOPED_TRACE((w.table + QLatin1Char(' ') + w.since + QLatin1Char(' ') + w.values.join(QLatin1Char(' '))).toStdString());
        // A version of a step, not above the program's: the pre-built database holds every row.
        EXPECT_TRUE(progi.contains(w.since));
        EXPECT_LE(PorownajWersje(w.since, WersjaBazy()), 0);
        EXPECT_FALSE(w.step.isEmpty());
        const auto dane = SchemaSeed(w.table);
        ASSERT_TRUE(dane);
        // Every value picks a row (a mistyped id would leave nothing out).
        const qsizetype k = w.column.isEmpty() ? -1 : dane->header.indexOf(w.column);
        ASSERT_TRUE(w.column.isEmpty() || k >= 0);
        for (const QString &v : w.values) {
            const SeedRowsSince jedna{w.table, w.since, w.column, {v}, w.step};
            EXPECT_TRUE(std::any_of(dane->rows.cbegin(), dane->rows.cend(),
                                    [&](const auto &r) { return k < 0 || SeedRowsMatch(jedna, r.value(k).value_or(QString())); }))
                << v.toStdString();
        }
    }
}

// The layout version is the newest version the catalogue names: a table,
// a column, an index, a view, a trigger or a dropped column of a newer
// version, or seed rows a newer step writes, raise it (by the versions'
// numbers: "4.0.100" is newer than "4.0.91"); the program's is its own
// catalogue's.
TEST(WersjaUkladu, IsTheNewestVersionTheCatalogueAndTheSeedRowsName)
{
    EXPECT_EQ(WersjaUkladu(SchemaCatalogue(), SchemaSeedRowsSince()), WersjaBazy());
    const struct {
        const char *co;
        const char *schemat;   // added to a copy of the program's catalogue
        const char *wiersze;   // the version of seed rows listed besides the program's
        const char *wersja;    // nullptr: the program's
    } przypadki[] = {
        {"nothing new", "", nullptr, nullptr},
        {"a table", "table PROBA_WERSJI since 9.1.02 buffer\n    IDD INTEGER\n    primary key PROBA_WERSJI_PRIMARY (IDD)\nend\n",
         nullptr, "9.1.02"},
        {"a column", "table PROBA_WERSJI\n    IDD INTEGER\n    KWOTA DOUBLE PRECISION since 9.1.03\nend\n", nullptr, "9.1.03"},
        {"an index newer by number, older as a text",
         "table PROBA_WERSJI since 9.0.91\n    IDD INTEGER\n    index PROBA_WERSJI_IDD (IDD) since 9.0.100\nend\n", nullptr, "9.0.100"},
        {"a dropped column", "table PROBA_WERSJI\n    IDD INTEGER\n    KOD INTEGER until 9.2\nend\n", nullptr, "9.2"},
        {"a view", "view PROBA_WERSJI_V since 9.1.04\n    SELECT 1 FROM CONF\nend\n", nullptr, "9.1.04"},
        {"seed rows", "", "9.1.05", "9.1.05"},
        {"an older table and older rows", "table PROBA_WERSJI since 3.9.99\n    IDD INTEGER\nend\n", "4.0.5", nullptr},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.co);
        db::schema::Catalogue katalog = SchemaCatalogue();
        katalog.load(QString::fromLatin1(p.schemat), QStringLiteral("proba.schema"));
        QList<SeedRowsSince> wiersze = SchemaSeedRowsSince();
        if (p.wiersze)
            wiersze << SeedRowsSince{QStringLiteral("JBS_TYPOKR"), QString::fromLatin1(p.wiersze), QStringLiteral("TYPSPR"),
                                     {QStringLiteral("QY")}, QStringLiteral("okresy typu QY")};
        EXPECT_EQ(WersjaUkladu(katalog, wiersze), p.wersja ? QString::fromLatin1(p.wersja) : WersjaBazy());
    }
}

// On the storage under test: the liabilities rules of 2008 and the balance
// positions of October 2012 come with their steps.
TEST(WierszeOdWersji, TheBuilderLeavesOutTheRowsOfLaterSteps)
{
    const struct {
        const char *wersja;
        int regulyZ9, pozycje2012;
    } przypadki[] = {{"3.64", 0, 0}, {"3.65", 162, 0}, {"3.9.2", 162, 0}, {"3.9.3", 162, 40}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.wersja);
        testing_support::TempDatabase t(QStringLiteral("DB_WIERSZE"));
        BudowaBazy b;
        b.ustawWersje(QString::fromLatin1(p.wersja));
        b.zbuduj(t.db());
        EXPECT_EQ(liczba(t.db(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE FUNKCJA LIKE 'Z9%'")), p.regulyZ9);
        EXPECT_EQ(liczba(t.db(), QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE ID_S_BILPOZ BETWEEN 217 AND 256")), p.pozycje2012);
        // The rows no step writes are there from the oldest version on.
        EXPECT_EQ(liczba(t.db(), QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ WHERE ID_S_BILPOZ IN (1, 19, 184)")), 3);
    }
    // The pre-built database holds every row of the delivered seed.
    testing_support::TempDatabase t(QStringLiteral("DB_WIERSZE"));
    t.zastap(testing_support::plikBazyWzorcowej([](const db::ConnectionSettings &s) { BudowaBazy().utworzBaze(s); }));
    const auto bilans = SchemaSeed(QStringLiteral("S_BILANSPOZ"));
    ASSERT_TRUE(bilans);
    EXPECT_EQ(liczba(t.db(), QStringLiteral("SELECT COUNT(*) FROM S_BILANSPOZ")), int(bilans->rows.size()));
    const auto w = wiersze(t.db(), QStringLiteral("SELECT DOPUSZCZAZNAK FROM S_BILANSPOZ WHERE ID_S_BILPOZ = 241"));
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(tekst(w[0][0]), QStringLiteral("-1"));
}
