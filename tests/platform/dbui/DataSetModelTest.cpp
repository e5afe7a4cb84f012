// The table model over a dataset: what it shows, how edits go through the
// dataset, and how it follows the dataset's changes.
#include "DbUiFixture.h"
#include "platform/dbui/DataSetModel.h"
#include "support/Pomiar.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace db;
using dbui_test::ModelRules;
using dbui_test::Pozycje;

namespace {

// Members are built in the order p, model, rules and destroyed in reverse, so the rule checker
// lets go of the model, and the model of its source, while these still exist. The checker is
// attached before SetUp() adds rows, so filling the table is checked too.
struct ModelOverPozycje : ::testing::Test {
    Pozycje p;
    DataSetModel model{&p.source};
    ModelRules rules{&model};

    void SetUp() override
    {
        p.addRow(1, QStringLiteral("Żłobek Miejski"), 1234.5, QDate(2019, 3, 31));
        p.addRow(2, QStringLiteral("Łaźnia"), -20.0, QDate(2019, 1, 1), QStringLiteral("N"));
        p.addRow(3, QStringLiteral("Szkoła Podstawowa"), 0.125, QVariant());
        // Tests count on starting at record 1; several check that recNo() is still 1 after reading
        // or refusing a write on other rows.
        p.table.first();
    }
    // The checker only gathers messages, so this comparison is what makes a broken model rule fail
    // the test. It runs before the members are destroyed, while the list still exists.
    void TearDown() override { EXPECT_EQ(rules.failures(), QStringList()); }

    // The column is looked up by field name, so the tests do not depend on where a field stands.
    QString text(int row, const char *field, int role = Qt::DisplayRole)
    {
        return model.data(model.index(row, model.columnOf(QLatin1String(field))), role).toString();
    }
    QStringList names()
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << text(r, "NAZWA");
        return out;
    }
    // Passes on the answer of setData(): false means refused, with the reason left in lastError().
    bool set(int row, const char *field, const QString &value)
    {
        return model.setData(model.index(row, model.columnOf(QLatin1String(field))), value);
    }
};

// The group separator expected in display text; the edit text has none.
const QString nbsp(QChar(0x00A0));

} // namespace

TEST_F(ModelOverPozycje, ColumnsAreTheVisibleFieldsWithLabelsAlignmentAndFormats)
{
    ASSERT_EQ(model.columnCount(), 7);   // UWAGI is hidden
    EXPECT_EQ(model.columnOf("UWAGI"), -1);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nazwa jednostki"));
    // LP was given no display label, so its header falls back to the field name.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("LP"));
    EXPECT_EQ(model.field(model.columnOf("SUMA"))->fieldName(), QStringLiteral("SUMA"));

    const auto align = [&](const char *f) {
        // The role gives the alignment as an integer in a QVariant, so it is turned back into
        // flags and tested bit by bit.
        return Qt::Alignment(model.data(model.index(0, model.columnOf(f)), Qt::TextAlignmentRole).toInt());
    };
    EXPECT_TRUE(align("KWOTA") & Qt::AlignRight);
    EXPECT_TRUE(align("NAZWA") & Qt::AlignLeft);

    EXPECT_EQ(text(0, "KWOTA"), QStringLiteral("1") + nbsp + QStringLiteral("234,50"));
    // The edit role uses the edit format "0.00": the same 1234.5 comes without grouping, ready to
    // be typed over.
    EXPECT_EQ(text(0, "KWOTA", Qt::EditRole), QStringLiteral("1234,50"));
    EXPECT_EQ(text(1, "KWOTA"), QStringLiteral("-20,00"));
    EXPECT_EQ(text(0, "DATA"), QStringLiteral("31.03.2019"));
    // The date of the third row is NULL, which reads as empty text.
    EXPECT_EQ(text(2, "DATA"), QString());
    // 2 * 1234.5 = 2469. SUMA has no display format, so neither grouping nor fixed decimals
    // appear.
    EXPECT_EQ(text(0, "SUMA"), QStringLiteral("2469"));
    // Rows away from the cursor are read without moving it.
    EXPECT_EQ(text(2, "NAZWA"), QStringLiteral("Szkoła Podstawowa"));
    EXPECT_EQ(p.table.recNo(), 1);
}

TEST_F(ModelOverPozycje, FlagsFollowReadOnlyFieldsCalculatedFieldsAndDatasets)
{
    // Flags are asked for afresh on each call, so the same lambda also shows the effect of
    // setReadOnly() further down.
    const auto editable = [&](const char *f) {
        return bool(model.flags(model.index(0, model.columnOf(f))) & Qt::ItemIsEditable);
    };
    EXPECT_TRUE(editable("NAZWA"));
    EXPECT_FALSE(editable("KOD"));
    EXPECT_FALSE(editable("SUMA"));

    EXPECT_FALSE(set(0, "KOD", QStringLiteral("X")));
    EXPECT_EQ(model.lastError(), QStringLiteral("Pole 'KOD' nie może być modyfikowane"));
    EXPECT_FALSE(set(0, "SUMA", QStringLiteral("5")));
    // Both refusals must come without opening an edit, or a record nobody changed would be left in
    // edit state.
    EXPECT_EQ(p.table.state(), DataSetState::Browse);

    p.table.setReadOnly(true);
    EXPECT_FALSE(editable("NAZWA"));
    EXPECT_FALSE(set(1, "NAZWA", QStringLiteral("X")));
    EXPECT_FALSE(model.lastError().isEmpty());
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    // The refused write was aimed at row 1, that is record 2, yet the cursor must not have moved
    // there.
    EXPECT_EQ(p.table.recNo(), 1);
}

TEST_F(ModelOverPozycje, SetDataEditsTheRowAndLeavingTheRowPostsIt)
{
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    ASSERT_TRUE(set(1, "NAZWA", QStringLiteral("Łaźnia Miejska")));
    // The cursor went to the row, which stays in edit state like a grid's.
    EXPECT_EQ(p.table.recNo(), 2);
    EXPECT_EQ(p.table.state(), DataSetState::Edit);
    EXPECT_EQ(text(1, "NAZWA"), QStringLiteral("Łaźnia Miejska"));
    // At least one signal is asked for, not an exact number: one write may repaint more than once.
    EXPECT_GE(changed.count(), 1);

    // Typed amounts may hold a plain space between groups and a decimal comma: "1 000,5" is read
    // as 1000.5, and SUMA becomes 2 * 1000.5 = 2001.
    ASSERT_TRUE(set(1, "KWOTA", QStringLiteral("1 000,5")));
    EXPECT_EQ(text(1, "SUMA"), QStringLiteral("2001"));   // calculated fields follow

    // Text the field cannot take: refused with the field's message, the record untouched.
    EXPECT_FALSE(set(1, "KWOTA", QStringLiteral("abc")));
    EXPECT_TRUE(model.lastError().contains(QStringLiteral("nie jest poprawną wartością")));
    // The value is still the one from the write before, so a failed conversion neither clears the
    // field nor ends the edit.
    EXPECT_EQ(p.table[QStringLiteral("KWOTA")].asFloat(), 1000.5);

    // Another row: the edited one is posted first.
    ASSERT_TRUE(set(2, "NAZWA", QStringLiteral("Szkoła")));
    EXPECT_EQ(p.table.recNo(), 3);
    p.table.post();
    EXPECT_EQ(p.column("NAZWA"), (QStringList{"Żłobek Miejski", "Łaźnia Miejska", "Szkoła"}));
    // asString() ignores the edit format, hence "1000,5" and not "1000,50".
    EXPECT_EQ(p.column("KWOTA")[1], QStringLiteral("1000,5"));
}

TEST_F(ModelOverPozycje, TextTheCellAlreadyHasDoesNotStartAnEdit)
{
    // Handing back the edit text "-20,00" unchanged counts as success and moves the cursor to
    // record 2, but the dataset stays in Browse. Opening and closing a cell editor therefore
    // changes nothing.
    EXPECT_TRUE(set(1, "KWOTA", text(1, "KWOTA", Qt::EditRole)));
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(p.table.recNo(), 2);
}

TEST_F(ModelOverPozycje, TheRecordBeingInsertedIsAnExtraRowAtItsPosition)
{
    // Record numbers start at 1 and model rows at 0, so record 2 is row 1. insert() puts the new
    // row in front of it.
    p.table.setRecNo(2);
    p.table.insert();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.insertionRow(), 1);
    EXPECT_EQ(model.currentRow(), 1);
    // The new row is empty and the row it pushed down still shows its own values.
    EXPECT_EQ(names(), (QStringList{"Żłobek Miejski", "", "Łaźnia", "Szkoła Podstawowa"}));
    // This record was row 1 before the insert. Rows below the insertion row must be shifted by one
    // when read, or row 2 would show the wrong record.
    EXPECT_EQ(text(2, "KWOTA", Qt::EditRole), QStringLiteral("-20,00"));

    ASSERT_TRUE(set(1, "NAZWA", QStringLiteral("Przedszkole")));
    // Writing into the insertion row goes on with the insert; it neither posts the record nor
    // turns the state into Edit.
    EXPECT_EQ(p.table.state(), DataSetState::Insert);
    EXPECT_EQ(text(1, "NAZWA"), QStringLiteral("Przedszkole"));
    p.table.post();
    EXPECT_EQ(model.rowCount(), 4);
    // The count stays 4 after the post because the extra row became a stored one; insertionRow()
    // goes back to -1.
    EXPECT_EQ(model.insertionRow(), -1);
    EXPECT_EQ(names(), (QStringList{"Żłobek Miejski", "Przedszkole", "Łaźnia", "Szkoła Podstawowa"}));

    // Append: the new row is the last one, wherever the cursor was.
    p.table.first();
    p.table.append();
    // Four stored records take rows 0 to 3, so the appended one is row 4. Rows above it are read
    // without a shift.
    EXPECT_EQ(model.insertionRow(), 4);
    EXPECT_EQ(model.currentRow(), 4);
    EXPECT_EQ(text(0, "NAZWA"), QStringLiteral("Żłobek Miejski"));
    p.table.cancel();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.insertionRow(), -1);

    // An empty dataset: the new row is row 0.
    p.table.emptyTable();
    EXPECT_EQ(model.rowCount(), 0);
    p.table.insert();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.currentRow(), 0);
    p.table.cancel();
    EXPECT_EQ(model.rowCount(), 0);
    // With no rows there is no current row, which is told as -1.
    EXPECT_EQ(model.currentRow(), -1);
}

TEST_F(ModelOverPozycje, LeavingAnInsertedOrMovedRowLandsOnTheRecordTheRowShowed)
{
    // Inserted before row 2: the rows below shift when it is posted.
    p.table.setRecNo(2);
    p.table.insert();
    ASSERT_TRUE(set(1, "NAZWA", QStringLiteral("Nowa")));
    // Row 3 is counted with the insertion row included. The post turns that row into a stored
    // record in the same place, so the target keeps its number.
    ASSERT_TRUE(model.setCurrentRow(3));   // showed "Szkoła Podstawowa"
    EXPECT_EQ(p.table[QStringLiteral("NAZWA")].asString(), QStringLiteral("Szkoła Podstawowa"));
    EXPECT_EQ(p.table.recordCount(), 4);

    // An untouched inserted row is dropped on leaving it.
    p.table.setRecNo(2);
    p.table.insert();
    // The rows are now "Żłobek Miejski", the blank one, "Nowa", "Łaźnia" and "Szkoła Podstawowa".
    // Dropping the blank one moves "Łaźnia" from row 3 to row 2, so going by the old row number
    // would land on "Szkoła Podstawowa".
    ASSERT_TRUE(model.setCurrentRow(3));
    EXPECT_EQ(p.table[QStringLiteral("NAZWA")].asString(), QStringLiteral("Łaźnia"));
    EXPECT_EQ(p.table.recordCount(), 4);

    // In an ordered dataset the posted record moves to its place.
    p.table.setIndexFieldNames(QStringLiteral("NAZWA"));
    // The order follows the Polish alphabet: Ł comes before N, and Ż after Z. By character codes
    // "Łaźnia" would not be first.
    EXPECT_EQ(names(), (QStringList{"Łaźnia", "Nowa", "Szkoła Podstawowa", "Żłobek Miejski"}));
    ASSERT_TRUE(set(0, "NAZWA", QStringLiteral("Zoo")));
    // Posting "Zoo" takes the record from row 0 to row 2 and pulls "Szkoła Podstawowa" up to row
    // 1. The target must be held as a record, not as a row number.
    ASSERT_TRUE(model.setCurrentRow(2));   // showed "Szkoła Podstawowa"
    EXPECT_EQ(p.table[QStringLiteral("NAZWA")].asString(), QStringLiteral("Szkoła Podstawowa"));
    EXPECT_EQ(names(), (QStringList{"Nowa", "Szkoła Podstawowa", "Zoo", "Żłobek Miejski"}));

    // A filter that drops the posted record.
    p.table.setFilter(QStringLiteral("NAZWA <> 'Usunięta'"));
    p.table.setFiltered(true);
    // The filter lets all four records through at first, so the drop to three below comes from the
    // post alone.
    ASSERT_EQ(names(), (QStringList{"Nowa", "Szkoła Podstawowa", "Zoo", "Żłobek Miejski"}));
    ASSERT_TRUE(set(0, "NAZWA", QStringLiteral("Usunięta")));
    // The post takes row 0 out of the filtered view, and the target slides from row 3 to row 2.
    ASSERT_TRUE(model.setCurrentRow(3));
    EXPECT_EQ(p.table[QStringLiteral("NAZWA")].asString(), QStringLiteral("Żłobek Miejski"));
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(ModelOverPozycje, AFailedPostKeepsTheCursorAndTellsWhy)
{
    p.table[QStringLiteral("NAZWA")].setRequired(true);
    p.table.setRecNo(2);
    p.table.insert();
    // Only KWOTA is filled in; the required NAZWA stays NULL, so the post that leaving the row
    // needs must fail.
    ASSERT_TRUE(set(1, "KWOTA", QStringLiteral("5")));
    EXPECT_FALSE(model.setCurrentRow(3));
    // The message names the field by its display label, not by its field name.
    EXPECT_EQ(model.lastError(), QStringLiteral("Pole 'Nazwa jednostki' musi mieć wartość"));
    EXPECT_EQ(p.table.state(), DataSetState::Insert);
    // After the failure the insertion row is still there and current, so the user can fill in what
    // is missing.
    EXPECT_EQ(model.currentRow(), 1);
    EXPECT_EQ(model.rowCount(), 4);
}

TEST_F(ModelOverPozycje, ResetsWhenRowsOrOrderChangeAndFollowsTheCursor)
{
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moves(&model, &DataSetModel::currentRowChanged);
    p.table.setIndexFieldNames(QStringLiteral("KWOTA"));
    EXPECT_EQ(resets.count(), 1);
    // Ascending amounts: -20, 0.125, 1234.5.
    EXPECT_EQ(names(), (QStringList{"Łaźnia", "Szkoła Podstawowa", "Żłobek Miejski"}));

    p.table.setFilter(QStringLiteral("KWOTA > 0"));
    p.table.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    p.table.setFiltered(false);
    EXPECT_EQ(model.rowCount(), 3);

    moves.clear();
    p.table.last();
    // One cursor move gives exactly one signal, and its argument is the new row: 2, the last of
    // three.
    ASSERT_EQ(moves.count(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 2);

    // Controls disabled: one reset at the end, not one per change.
    resets.clear();
    p.table.disableControls();
    for (int i = 10; i < 20; ++i)
        p.addRow(i, QStringLiteral("Poz %1").arg(i), i);
    EXPECT_EQ(resets.count(), 0);
    p.table.enableControls();
    EXPECT_EQ(resets.count(), 1);
    // Three rows from SetUp() plus the ten added here.
    EXPECT_EQ(model.rowCount(), 13);

    // A disabled data source shows the state it had, then catches up.
    p.source.setEnabled(false);
    p.table.emptyTable();
    // The model is not told of the change while the source is disabled, so it keeps its 13 rows
    // over an empty table. Reading them must therefore bear missing records.
    EXPECT_EQ(model.rowCount(), 13);
    EXPECT_EQ(text(12, "NAZWA"), QString());   // rows gone underneath read as empty
    p.source.setEnabled(true);
    EXPECT_EQ(model.rowCount(), 0);

    p.table.close();
    EXPECT_EQ(model.rowCount(), 0);
    // A closed dataset shows no columns either; opening it brings back the seven visible ones.
    EXPECT_EQ(model.columnCount(), 0);
    p.table.open();
    EXPECT_EQ(model.columnCount(), 7);
}

TEST_F(ModelOverPozycje, FollowsAnotherDatasetAndOneThatIsDestroyed)
{
    auto other = std::make_unique<MemTable>();
    other->addField(QStringLiteral("A"), FieldType::Integer);
    other->createTable();
    other->appendRecord({7});
    p.source.setDataSet(other.get());
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("7"));
    // The source still points at this dataset when it is destroyed. The model must end up empty
    // instead of reading through a dangling pointer.
    other.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST(DataSetModel, ManyRowsStayQuick)
{
    // Works without the fixture, so no rule checker is attached and its own walks through the
    // model do not count in the time.
    Pozycje p;
    const int n = 20000;
    p.table.disableControls();
    for (int i = 0; i < n; ++i)
        p.addRow(i + 1, QStringLiteral("Pozycja %1").arg(i + 1), i * 0.5);
    p.table.enableControls();
    p.table.first();
    DataSetModel model(&p.source);

    QElapsedTimer t;
    t.start();
    ASSERT_EQ(model.rowCount(), n);
    EXPECT_EQ(model.data(model.index(n - 1, 1)).toString(), QStringLiteral("Pozycja 20000"));
    ASSERT_TRUE(model.setCurrentRow(n - 1));
    EXPECT_EQ(p.table.recNo(), n);
    ASSERT_TRUE(model.setData(model.index(n - 1, 1), QStringLiteral("Ostatnia")));
    // Leaving the last row posts "Ostatnia", so the post is part of the measured work.
    ASSERT_TRUE(model.setCurrentRow(0));
    // Every 97th row is read, 207 reads in all, with the cursor staying on the first record.
    for (int r = 0; r < n; r += 97)
        model.data(model.index(r, 2));
    EXPECT_EQ(model.data(model.index(n - 1, 1)).toString(), QStringLiteral("Ostatnia"));
    // elapsed() is in milliseconds. It covers the reads, the jumps, the edit and its post, but not
    // filling the table.
    testing_support::czasPonizej("20,000 rows through the model", t.elapsed(), 2000);
}
