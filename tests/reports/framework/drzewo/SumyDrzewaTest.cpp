// The tree sums, the rounded views and the moves of the tree forms, on
// memory tables without a database or widgets.
#include "../../../core/ScriptedUi.h"
#include "reports/framework/drzewo/NawigacjaDrzewa.h"
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/drzewo/WidokZaokraglony.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

#include <QCoreApplication>
#include <memory>

using namespace drzewo;

namespace {

// The keys are variants so that one helper can fill tables with whole-number or text positions.
struct Wiersz {
    QVariant id, rodzic;
    double curr = 0, prev = 0;
};

// A report's rows: position, parent, CURR and PREV, in the order given.
std::unique_ptr<db::MemTable> tabela(const QVector<Wiersz> &wiersze, db::FieldType typKlucza = db::FieldType::Integer)
{
    auto t = std::make_unique<db::MemTable>();
    // Only text columns need a length; whole numbers take 0.
    const int rozmiar = typKlucza == db::FieldType::String ? 5 : 0;
    t->addFieldDefs({{QStringLiteral("ID_S_SPRPO"), typKlucza, rozmiar},
                     {QStringLiteral("PARENT"), typKlucza, rozmiar},
                     {QStringLiteral("CURR"), db::FieldType::Float},
                     {QStringLiteral("PREV"), db::FieldType::Float}});
    t->createTable();
    for (const Wiersz &w : wiersze)
        t->appendRecord({w.id, w.rodzic, w.curr, w.prev});
    t->first();
    return t;
}

// Reads by row number and leaves the cursor where it is, so it can be used between checks of the
// cursor. Both keys go through KluczPozycji, so a number given by the test matches however the
// table stores it. A missing row gives -999999, an amount no test expects.
double kwota(const db::DataSet &t, const QVariant &id, const char *pole = "CURR")
{
    const int k = t.fieldByName(QStringLiteral("ID_S_SPRPO")).index();
    for (int w = 0; w < t.recordCount(); ++w)
        if (KluczPozycji(t.rowValue(w, k)) == KluczPozycji(id))
            return t.rowValue(w, t.fieldByName(QString::fromLatin1(pole)).index()).toDouble();
    return -999999;
}

QVariant biezacy(const db::DataSet &t)
{
    return t.fieldByName(QStringLiteral("ID_S_SPRPO")).value();
}

class Drzewo : public ScriptedUi {};

} // namespace

// The order has to be children first: 2 = 10.25 + 20 = 30.25, 3 = 7.5, then 1 = 30.25 + 7.5 =
// 37.75. Summing 1 first, as the rows stand, would add the stale 999 twice and give 1998.
TEST_F(Drzewo, AGrandparentAddsTheNewSumsOfItsChildrenAndPrevIsNotSummed)
{
    // The total stands first, as the positions come in KOLEJ order; the
    // parents hold stale amounts.
    auto t = tabela({{1, 0, 999, 5}, {2, 1, 999, 5}, {4, 2, 10.25, 1}, {5, 2, 20, 2}, {3, 1, 999, 5}, {6, 3, 7.5, 3}});
    SumyDrzewa s;
    s.PrzygotujSumy(*t);
    EXPECT_EQ(s.Kolejnosc(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_TRUE(s.JestSuma(2) && s.JestBold(1) && !s.JestSuma(4));
    EXPECT_TRUE(s.Ostrzezenie().isEmpty());

    // The result counts the rows whose amount changed: all three parents here, none on the second
    // call.
    EXPECT_EQ(s.WstawSumy(*t), 3);
    EXPECT_DOUBLE_EQ(kwota(*t, 2), 30.25);
    EXPECT_DOUBLE_EQ(kwota(*t, 3), 7.5);
    EXPECT_DOUBLE_EQ(kwota(*t, 1), 37.75);
    // The children of 2 hold 1 and 2 in PREV, so a sum would show as 3; the 5 proves the column
    // was left alone.
    for (int id : {1, 2, 3})
        EXPECT_DOUBLE_EQ(kwota(*t, id, "PREV"), 5) << id;
    // Nothing more to change the second time.
    EXPECT_EQ(s.WstawSumy(*t), 0);
}

// Writing the sums must not set off the form's own handlers, which would count them as the user's
// edits; here the handlers are counters that have to stay at 0.
TEST_F(Drzewo, SumsAreExactToTheCentAndWrittenWithoutTheTablesHandlers)
{
    auto t = tabela({{1, 0}, {2, 1, 0.1}, {3, 1, 0.2}, {4, 0, 0.7}});
    int poZapisie = 0, edycje = 0, zmiany = 0;
    t->afterPost = [&](db::DataSet &) { ++poZapisie; };
    // A copy for viewing refuses every edit; its sums are written all the same.
    t->beforeEdit = [&](db::DataSet &) {
        ++edycje;
        // An ordinary edit of this table would end here, so a sum that arrives all the same was
        // written past the handler.
        throw EAbort();
    };
    t->fieldByName(QStringLiteral("CURR")).onChange = [&](db::Field &) { ++zmiany; };
    // The cursor is put on the last row, away from the parent in row 1, to show that writing the
    // sum brings it back.
    t->setRecNo(4);
    SumyDrzewa s;
    s.PrzygotujSumy(*t);
    ASSERT_EQ(s.WstawSumy(*t), 1);
    // Compared with EXPECT_EQ on purpose: EXPECT_DOUBLE_EQ allows a few units in the last place
    // and would accept the inexact sum too.
    EXPECT_EQ(kwota(*t, 1), 0.3);   // not 0.30000000000000004
    // None of the counters can go below 0, so a total of 0 means that each is 0.
    EXPECT_EQ(poZapisie + edycje + zmiany, 0);
    EXPECT_EQ(biezacy(*t).toInt(), 4);
    // Handlers switched off during the write must be back afterwards, or the form would stop
    // reacting to edits.
    ASSERT_TRUE(t->afterPost && t->beforeEdit && t->fieldByName(QStringLiteral("CURR")).onChange);
}

TEST_F(Drzewo, PositionsNamedByCodeSumEveryAmountColumn)
{
    auto t = std::make_unique<db::MemTable>();
    t->addFieldDefs({{QStringLiteral("KOD"), db::FieldType::String, 5},
                     {QStringLiteral("PARENT"), db::FieldType::String, 5},
                     {QStringLiteral("KWOTA1"), db::FieldType::Float},
                     {QStringLiteral("KWOTA2"), db::FieldType::Float}});
    t->createTable();
    // A12 names its parent with a trailing blank and must still count under A1. B has no parent
    // and no children, so it is no sum and keeps its 9.
    for (const QVariantList &w : QList<QVariantList>{{"A", "", 0, 0}, {"A1", "A", 0, 0}, {"A11", "A1", 1, 2},
                                                     {"A12", "A1 ", 3, 4}, {"A2", "A", 5, 6}, {"B", QVariant(), 9, 9}})
        t->appendRecord(w);
    // The key, the parent and the amount columns are named here, where the other tests rely on the
    // defaults. Each amount column is summed by itself: KWOTA1 gives A1 = 1 + 3 = 4 and A = 4 + 5
    // = 9, KWOTA2 gives 6 and then 12.
    SumyDrzewa s({QStringLiteral("KOD"), QStringLiteral("PARENT"), {QStringLiteral("KWOTA1"), QStringLiteral("KWOTA2")}});
    s.PrzygotujSumy(*t);
    EXPECT_EQ(s.Kolejnosc(), (QStringList{QStringLiteral("A1"), QStringLiteral("A")}));
    s.WstawSumy(*t);
    ASSERT_TRUE(t->locate(QStringLiteral("KOD"), QStringLiteral("A")));
    EXPECT_DOUBLE_EQ(t->fieldByName(QStringLiteral("KWOTA1")).asFloat(), 9);
    EXPECT_DOUBLE_EQ(t->fieldByName(QStringLiteral("KWOTA2")).asFloat(), 12);
    ASSERT_TRUE(t->locate(QStringLiteral("KOD"), QStringLiteral("B")));
    EXPECT_DOUBLE_EQ(t->fieldByName(QStringLiteral("KWOTA1")).asFloat(), 9);
}

// A parent is summed only once its children are done, which never happens within a circle. The
// walk has to end all the same, name the positions it could not place and leave their amounts as
// they were.
TEST_F(Drzewo, ACircleOfParentLinksEndsTheWalkWithAMessage)
{
    // 1 and 2 name each other, 7 names itself: none of them is summed.
    // 5 hangs below the circle and 10 beside it: they are summed.
    auto t = tabela({{1, 2, 11}, {2, 1, 22}, {3, 1, 3}, {5, 1, 55}, {6, 5, 6}, {7, 7, 77}, {8, 7, 8},
                     {10, 0, 100}, {11, 10, 1}, {12, 10, 2}});
    SumyDrzewa s;
    s.PrzygotujSumy(*t);
    // The child 5 is ready although its own parent 1 is not: a circle above a position does not
    // stop the sum below it.
    EXPECT_EQ(s.Kolejnosc(), (QStringList{QStringLiteral("5"), QStringLiteral("10")}));
    EXPECT_TRUE(s.Ostrzezenie().contains(QStringLiteral("pozycje: 1, 2, 7"))) << s.Ostrzezenie().toStdString();
    s.WstawSumy(*t);
    // The 55 that stood in row 5 is replaced by the 6 of its only child.
    EXPECT_DOUBLE_EQ(kwota(*t, 5), 6);
    EXPECT_DOUBLE_EQ(kwota(*t, 10), 3);
    EXPECT_DOUBLE_EQ(kwota(*t, 1), 11);
    EXPECT_DOUBLE_EQ(kwota(*t, 2), 22);
    EXPECT_DOUBLE_EQ(kwota(*t, 7), 77);
}

TEST_F(Drzewo, FixedParentsAreSummedInTheirOwnOrder)
{
    // The older form names its parents; a parent the rows lack is passed over.
    auto t = tabela({{68, 181}, {69, 68}, {70, 69, 4}, {71, 69, 6}, {173, 68, 1}, {181, 0}});
    SumyDrzewa s;
    // The list takes the place of PrzygotujSumy, and its order is used as given, so the caller
    // must put children first: 69 = 4 + 6 = 10, 68 = 10 + 1 = 11, 181 = 11. With 181 in front it
    // would take 68 while that was still 0. The second list holds positions that are bold but not
    // summed, such as 173, whose amount is typed.
    s.UstawStale({69, 999, 68, 181}, {173});
    EXPECT_TRUE(s.JestBold(173) && !s.JestSuma(173) && s.JestSuma(181));
    s.WstawSumy(*t);
    EXPECT_DOUBLE_EQ(kwota(*t, 69), 10);
    EXPECT_DOUBLE_EQ(kwota(*t, 68), 11);
    EXPECT_DOUBLE_EQ(kwota(*t, 181), 11);
}

// Halves go away from zero on both sides: 2.5 becomes 3, -0.5 becomes -1. Thousands are divided
// first and rounded once: 1499.49 is 1.49949 and gives 1, -1500 is -1.5 and gives -2. Grosze come
// back unchanged.
TEST_F(Drzewo, AmountsAreRoundedHalfAwayFromZero)
{
    const struct {
        double kwota;
        Reprezentacja r;
        double wynik;
    } przypadki[] = {
        {-0.5, Reprezentacja::Zlote, -1},        {2.5, Reprezentacja::Zlote, 3},
        {0.49, Reprezentacja::Zlote, 0},         {-2.49, Reprezentacja::Zlote, -2},
        {1499999.99, Reprezentacja::Tysiace, 1500}, {1499.49, Reprezentacja::Tysiace, 1},
        {-1500, Reprezentacja::Tysiace, -2},     {499.99, Reprezentacja::Tysiace, 0},
        {12.34, Reprezentacja::Grosze, 12.34},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(Zaokraglona(p.kwota, p.r), p.wynik) << p.kwota << " " << int(p.r);
    EXPECT_EQ(NazwyReprezentacji(), (QStringList{QStringLiteral("(EDYCJA DANYCH) w groszach"),
                                                 QStringLiteral("(TYLKO PODGLĄD) zaokrąglone do złotych"),
                                                 QStringLiteral("(TYLKO PODGLĄD) jako tysiące zł. (zaokrąglone)")}));
}

// A printed report must add up as shown, so the children are rounded first and the parent is
// summed from them: 1499.49 gives 1 thousand, twice that is 2. In whole złote it is 1499 + 1499 =
// 2998, where the rounded total would be 2999.
TEST_F(Drzewo, TheParentOfARoundedViewIsTheSumOfItsRoundedChildren)
{
    auto dokladne = tabela({{1, 0, 2998.98, 0.4}, {2, 1, 1499.49, 0.4}, {3, 1, 1499.49, 0.4}});
    // Same columns and no rows: the view fills this table itself when a representation is chosen.
    auto zaokraglone = tabela({});
    SumyDrzewa s;
    s.PrzygotujSumy(*dokladne);
    // Only the columns listed here are rounded. PREV is not among them, so its 0.4 stays instead
    // of becoming 0.
    WidokZaokraglony widok(*dokladne, *zaokraglone, {QStringLiteral("CURR")});
    widok.UstawSumy(&s);

    widok.Wybierz(Reprezentacja::Tysiace);
    EXPECT_EQ(&widok.Pokazywane(), zaokraglone.get());
    EXPECT_EQ(kwota(*zaokraglone, 2), 1);
    EXPECT_EQ(kwota(*zaokraglone, 1), 2);   // not the rounded 2.998 98 thousand (3)
    EXPECT_DOUBLE_EQ(kwota(*zaokraglone, 2, "PREV"), 0.4);   // PREV as it is

    widok.Wybierz(Reprezentacja::Zlote);
    EXPECT_EQ(kwota(*zaokraglone, 1), 2998);

    // Without the form's sums each parent is its own exact sum rounded.
    widok.UstawSumy(nullptr);
    // Chosen again because the rows shown were built with the earlier sums; now the parent's own
    // 2998.98 is rounded, giving 3.
    widok.Wybierz(Reprezentacja::Tysiace);
    EXPECT_EQ(kwota(*zaokraglone, 1), 3);

    // Back to grosze: the exact rows, untouched.
    widok.Wybierz(Reprezentacja::Grosze);
    // Compared by address: for grosze the view hands out the exact table itself, not a copy, so
    // edits there reach the report.
    EXPECT_EQ(&widok.Pokazywane(), dokladne.get());
    EXPECT_DOUBLE_EQ(kwota(*dokladne, 1), 2998.98);
    EXPECT_DOUBLE_EQ(kwota(*dokladne, 2), 1499.49);
}

// A refusal has two parts: the exception stops the call at once, while the message waits for the
// event loop, so that no dialog opens in the middle of a table operation.
TEST_F(Drzewo, ARoundedViewRefusesEveryEdit)
{
    auto dokladne = tabela({{1, 0, 10}, {2, 1, 10.4}});
    auto zaokraglone = tabela({});
    WidokZaokraglony widok(*dokladne, *zaokraglone, {QStringLiteral("CURR")});
    widok.Wybierz(Reprezentacja::Zlote);
    EXPECT_THROW(zaokraglone->edit(), EAbort);
    EXPECT_THROW(zaokraglone->append(), EAbort);
    // The refused calls leave neither an open edit nor a half-added row.
    EXPECT_FALSE(zaokraglone->isEditing());
    EXPECT_EQ(zaokraglone->recordCount(), 2);
    // Told once the refusing calls are over, once for both.
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // Runs what the refusals queued. Two calls were refused but one text must appear, or each
    // further try would add another dialog.
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(dialogs->texts().first(), WidokZaokraglony::KomunikatTylkoPodglad());
    EXPECT_TRUE(dialogs->texts().first().startsWith(
        QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu sprawozdania.")));
}

// Sum rows are computed, so the cursor must rest only on rows that may be typed: 2, 4 and 6 here.
TEST_F(Drzewo, TheCursorPassesOverSumRows)
{
    // In KOLEJ order: 1 (sum of 2 and 3), 2, 3 (sum of 4), 4, 6, 5 (the
    // total of 6, standing last).
    auto t = tabela({{1, 0}, {2, 1}, {3, 1}, {4, 3}, {6, 5}, {5, 0}});
    SumyDrzewa s;
    s.PrzygotujSumy(*t);
    using namespace NawigacjaDrzewa;
    // Each case gives the row to start from, the move and the row to end on. When nothing typable
    // lies in the direction asked for, DoEdytowalnego stays put (from 6 down there is only the sum
    // 5), while OminSumy, starting on a sum, turns round and goes from 5 back to 6.
    const struct {
        const char *ruch;
        int od;
        std::function<void()> zrob;
        int wynik;
    } przypadki[] = {
        {"first", 4, [&] { DoPierwszego(*t, s); }, 2},
        {"down over a sum", 2, [&] { DoEdytowalnego(*t, s, 1); }, 4},
        {"down", 4, [&] { DoEdytowalnego(*t, s, 1); }, 6},
        {"down with only sums below", 6, [&] { DoEdytowalnego(*t, s, 1); }, 6},
        {"up over a sum", 4, [&] { DoEdytowalnego(*t, s, -1); }, 2},
        {"up with only sums above", 2, [&] { DoEdytowalnego(*t, s, -1); }, 2},
        {"off a sum forwards", 3, [&] { OminSumy(*t, s, true); }, 4},
        {"off a sum backwards", 3, [&] { OminSumy(*t, s, false); }, 2},
        {"off the last sum forwards", 5, [&] { OminSumy(*t, s, true); }, 6},
        {"not off a row that may be typed", 4, [&] { OminSumy(*t, s, false); }, 4},
        {"last", 2, [&] { DoOstatniego(*t, s); }, 6},
    };
    for (const auto &p : przypadki) {
        // The cursor is placed afresh for each case, so one wrong move does not spoil those after
        // it.
        ASSERT_TRUE(t->locate(QStringLiteral("ID_S_SPRPO"), p.od)) << p.ruch;
        p.zrob();
        EXPECT_EQ(biezacy(*t).toInt(), p.wynik) << p.ruch;
    }
}
