// Opening values filled from last year's closing values: the matching of
// rows (own positions by name, dictionary positions through replacements)
// and the copy with its questions and summary.
#include "ScriptedUi.h"
#include "core/ui/BZnaBO.h"
#include "core/DopasowanieBO.h"
#include "platform/base/Errors.h"
#include "platform/db/Field.h"
#include "platform/db/MemTable.h"
#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

#include <QWidget>

using testing_support::wykonaj;

namespace {

// Last year's period: the fourth quarter of 2018.
const QDate kPoczatek(2018, 10, 1);
const QDate kKoniec(2018, 12, 31);

// Znajdz returns an index into poprzednie, or a negative number when there is no match. Id -1
// stands for a position of the user's own and is matched by name; dictionary positions are matched
// by id, if need be through the positions they replaced.
TEST(DopasowanieBO, RowsMatchByNameOrThroughReplacedPositions)
{
    // Each row holds its IDD, the position's id, the name and the value. Row 1 has two blanks
    // inside its name on purpose, to show that names are normalised before they are compared.
    const QList<DopasowanieBO::Wiersz> poprzednie = {
        {1, -1, QStringLiteral("Darowizna  od gminy"), 100.0},
        {2, -1, QStringLiteral("Inne"), 1.0},
        {3, -1, QStringLiteral(" inne "), 2.0},   // the same name as row 2 once normalised
        {4, 10, QStringLiteral("Pozycja 10"), 10.0},
        {5, 20, QStringLiteral("Pozycja 20"), 20.0},
    };
    // An entry holds the first day, the last day and the id of the position it replaced, 0 for
    // none. An empty date leaves that side open.
    QHash<int, DopasowanieBO::Pozycja> slownik;
    slownik.insert(10, {QDate(2010, 1, 1), QDate(2080, 12, 31), 0});
    slownik.insert(20, {QDate(2010, 1, 1), QDate(2018, 12, 31), 0});
    slownik.insert(30, {QDate(2019, 1, 1), {}, 20});     // replaced 20 this year
    slownik.insert(40, {QDate(2019, 6, 1), {}, 30});     // replaced 30, which replaced 20
    slownik.insert(50, {QDate(2019, 1, 1), {}, 99});     // names a position the dictionary lacks
    slownik.insert(60, {QDate(2019, 1, 1), {}, 70});     // 60 -> 70 -> 60: a cycle
    slownik.insert(70, {QDate(2019, 1, 1), {}, 60});
    slownik.insert(80, {{}, QDate(2017, 12, 31), 0});    // ended before last year, replaces nothing
    const DopasowanieBO d(poprzednie, slownik, kPoczatek, kKoniec);
    const struct {
        int id;
        const char *nazwa;
        int idd;   // 0: no match
    } przypadki[] = {
        {-1, "darowizna od   GMINY ", 1},
        {-1, "Inne", 0},   // two last-year rows answer to it
        {-1, "Nowa", 0},
        {-2, "Darowizna od gminy", 0},
        {10, "", 4},
        {30, "", 5},
        {40, "", 5},
        {50, "", 0},
        {60, "", 0},
        {80, "", 0},
        {123, "", 0},
    };
    for (const auto &p : przypadki) {
        // Id 40 has no row last year, so the search goes 40 -> 30 -> 20 and stops at the row with
        // IDD 5. For 60 it would go round without end unless the cycle is noticed. Id -2 finds
        // nothing although row 1 has that very name, so a negative id alone does not open the way
        // by name.
        const int i = d.Znajdz(p.id, QString::fromUtf8(p.nazwa));
        // A missing match is turned into 0, which is free for this use because the IDDs start at
        // 1.
        EXPECT_EQ(i < 0 ? 0 : d.wiersz(i).IDD, p.idd) << p.id << " " << p.nazwa;
    }
}

class BZnaBOTest : public ScriptedUi {
protected:
    void SetUp() override
    {
        ScriptedUi::SetUp();
        db::Database &b = baza();
        wykonaj(b, QStringLiteral("CREATE TABLE JBFJ (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ID_JST INTEGER, "
                                  "ID_JB INTEGER, ROK CHAR(2), KWARTAL CHAR(1), ID_S_SPRPO INTEGER, NAZWA VARCHAR(255), "
                                  "PREV DOUBLE PRECISION, CURR DOUBLE PRECISION)"));
        wykonaj(b, QStringLiteral("CREATE TABLE JBSPRAWAKT (IDSPRAW INTEGER NOT NULL PRIMARY KEY)"));
        wykonaj(b, QStringLiteral("CREATE TABLE S_SPRPOZ (ID_S_SPRPO INTEGER NOT NULL PRIMARY KEY, DPOCZ DATE, DKON DATE, "
                                  "ZASTAP INTEGER)"));
        // The session state is global. It is saved before anything below changes it, and
        // TearDown() puts it back.
        m_stan = StanSesji();
        UstawBazySesji(&b, &b);
        TStanSesji s = StanSesji();
        // The session stands in the fourth quarter of year 19, so last year's rows are those of
        // '18' and '4', just what poprzedni() writes. The unit ids 1 and 100 set below must
        // likewise agree with its INSERT.
        s.okres = OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")});
        s.ID_JST = 1;
        s.ID_JB = 100;
        UstawStanSesji(s);
        // The title is quoted in the question and in the message about a missing report, so the
        // expected texts depend on it.
        formularz.setWindowTitle(QStringLiteral("Zmiany w funduszu jednostki"));

        wiersze.addField(QStringLiteral("ID_S_SPRPO"), db::FieldType::Integer);
        wiersze.addField(QStringLiteral("NAZWA"), db::FieldType::String, 255);
        wiersze.addField(QStringLiteral("PREV"), db::FieldType::Float);
        wiersze.createTable();
    }
    void TearDown() override
    {
        UstawStanSesji(m_stan);
        ScriptedUi::TearDown();
    }

    db::Database &baza() { return m_tdb.db(); }

    // A row of last year's report `idSpraw` (7 is the current one).
    void poprzedni(int idd, int idSprPo, const QString &nazwa, double curr, int idSpraw = 7)
    {
        wykonaj(baza(), QStringLiteral("INSERT INTO JBFJ (IDD, IDSPRAW, ID_JST, ID_JB, ROK, KWARTAL, ID_S_SPRPO, NAZWA, CURR) "
                                       "VALUES (?, ?, 1, 100, '18', '4', ?, ?, ?)"),
                {idd, idSpraw, idSprPo, nazwa, curr});
    }

    // Walks the table itself, so its current row is moved and ends up past the last one. Call it
    // after the import.
    QVariantList prev()
    {
        QVariantList out;
        for (wiersze.first(); !wiersze.eof(); wiersze.next())
            out << wiersze.fieldByName(QStringLiteral("PREV")).value();
        return out;
    }

    QStringList komunikaty()
    {
        QStringList out;
        for (const ui::MessageRequest &m : dialogs->messages())
            out << m.text;
        return out;
    }

    QWidget formularz;
    db::MemTable wiersze;

private:
    testing_support::TempDatabase m_tdb;
    TStanSesji m_stan;
};

TEST_F(BZnaBOTest, OpeningValuesTakeLastYearsClosingValuesAndTheSummaryCountsTheMissing)
{
    // Report 7 alone is listed as current. Rows of any other report must not serve as a source.
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWAKT (IDSPRAW) VALUES (7)"));
    for (int id = 1; id <= 9; ++id)
        wykonaj(baza(), QStringLiteral("INSERT INTO S_SPRPOZ (ID_S_SPRPO, ZASTAP) VALUES (?, 0)"), {id});
    // The values are multiples of 100.5, which a double holds exactly, so the copied amounts can
    // be compared for equality without a tolerance.
    for (int id = 1; id <= 8; ++id)
        poprzedni(id, id, QStringLiteral("P%1").arg(id), id * 100.5);
    poprzedni(20, 9, QStringLiteral("w starej wersji"), 999, 6);   // a report no longer current
    // "Inne" and "INNE" are one name once normalised, so the current row "inne" has two candidates
    // and takes neither.
    poprzedni(21, -1, QStringLiteral("Inne"), 1);
    poprzedni(22, -1, QStringLiteral("INNE"), 2);
    for (int id = 1; id <= 8; ++id)
        wiersze.appendRecord({id, QStringLiteral("P%1").arg(id), 0.0});
    wiersze.appendRecord({9, QStringLiteral("brak"), 0.0});
    wiersze.appendRecord({-1, QStringLiteral("inne"), 0.0});

    dialogs->answer(ui::Button::Yes);
    // The table was created as JBFJ; the lower-case name must be accepted too.
    TBZnaBO bo(&wiersze, QStringLiteral("jbfj"), &formularz);
    bo.ImportPoprzedniegoRoku();
    // The two are position 9, whose one row belongs to the outdated report 6, and the ambiguous
    // "inne". With the eight that matched, this gives the "2 / 10" of the summary.
    EXPECT_EQ(bo.Brakujace(), 2);
    // The rows without a match keep the 0.0 they were appended with, and the order of the rows is
    // unchanged.
    EXPECT_EQ(prev(), QVariantList({100.5, 201.0, 301.5, 402.0, 502.5, 603.0, 703.5, 804.0, 0.0, 0.0}));
    EXPECT_EQ(komunikaty(),
              QStringList({QStringLiteral("Przepisać \"Zmiany w funduszu jednostki\" z poprzedniego roku?"),
                           QStringLiteral("Import został zakończony.\r\nIlość pozycji w bieżącym roku nie znalezionych w "
                                          "poprzednim roku: 2 / 10")}));
}

TEST_F(BZnaBOTest, WithoutLastYearsReportOrWithoutConsentNothingChanges)
{
    // PREV starts at 5.0 and not at 0, so that an import that cleared the column would be seen.
    wiersze.appendRecord({1, QStringLiteral("P1"), 5.0});
    // The first run ends at the question. The second is allowed to go on but finds JBFJ empty, so
    // it adds the message that there is no report.
    dialogs->answer(ui::Button::No);
    {
        TBZnaBO bo(&wiersze, QStringLiteral("JBFJ"), &formularz);
        bo.ImportPoprzedniegoRoku();
    }
    dialogs->answer(ui::Button::Yes);
    {
        TBZnaBO bo(&wiersze, QStringLiteral("JBFJ"), &formularz);
        bo.ImportPoprzedniegoRoku();
    }
    EXPECT_EQ(prev(), QVariantList{5.0});
    EXPECT_EQ(komunikaty(),
              QStringList({QStringLiteral("Przepisać \"Zmiany w funduszu jednostki\" z poprzedniego roku?"),
                           QStringLiteral("Przepisać \"Zmiany w funduszu jednostki\" z poprzedniego roku?"),
                           QStringLiteral("Nie znaleziono sprawozdania \"Zmiany w funduszu jednostki\" w poprzednim roku.")}));
}

TEST_F(BZnaBOTest, OnlyAPlainNameOfAnExistingTableIsAccepted)
{
    // A name with more SQL after it, a well-formed name without a table, and an empty name: all
    // three are refused in the constructor, before any import can start.
    for (const char *tabela : {"JBFJ B; DELETE FROM JBFJ", "BRAK_TABELI", ""})
        EXPECT_THROW(TBZnaBO(&wiersze, QString::fromLatin1(tabela), &formularz), EAbstractError) << tabela;
    // The form is required as well; the table name here is a good one, so the null pointer is the
    // reason for the refusal.
    EXPECT_THROW(TBZnaBO(&wiersze, QStringLiteral("JBFJ"), nullptr), EAbstractError);
}

} // namespace
