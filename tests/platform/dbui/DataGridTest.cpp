// The data grid: the view's current row and the cursor in step, the keys of a
// data-aware grid, cell text the field refuses, and column widths.
#include "DbUiFixture.h"
#include "platform/base/Errors.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace db;
using dbui_test::Pozycje;

namespace {

struct GridOverPozycje : ::testing::Test {
    Pozycje p;
    std::shared_ptr<ui::ScriptedDialogService> dialogs = std::make_shared<ui::ScriptedDialogService>();
    ui::DialogServiceOverride dialogOverride{dialogs};
    std::unique_ptr<DataGrid> grid;
    std::unique_ptr<dbui_test::ModelRules> rules;
    QStringList errors;

    void SetUp() override
    {
        p.addRow(1, QStringLiteral("Żłobek Miejski"), 1234.5, QDate(2019, 3, 31));
        p.addRow(2, QStringLiteral("Łaźnia"), -20.0, QDate(2019, 1, 1), QStringLiteral("N"));
        p.addRow(3, QStringLiteral("Szkoła Podstawowa"), 7, QDate(2018, 12, 31));
        p.table.first();
        grid = std::make_unique<DataGrid>(&p.source);
        rules = std::make_unique<dbui_test::ModelRules>(grid->dataModel());
        grid->onError = [this](const QString &m) { errors << m; };
        grid->resize(700, 300);
        grid->show();
        grid->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(grid.get()));
        grid->setFocus();
        goTo(0, "NAZWA");
    }
    void TearDown() override
    {
        EXPECT_EQ(dialogs->unscripted(), 0);
        EXPECT_EQ(rules->failures(), QStringList());
        rules.reset();
    }

    DataSetModel &model() { return *grid->dataModel(); }
    int col(const char *field) { return model().columnOf(QLatin1String(field)); }
    int row() { return grid->currentIndex().row(); }
    // Delegates and the grid finish some work in posted calls, which may post more.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void goTo(int r, const char *field)
    {
        grid->setCurrentIndex(model().index(r, col(field)));
        settle();
    }
    static QWidget *focused() { return QApplication::focusWidget(); }
    QLineEdit *editor()
    {
        auto *line = qobject_cast<QLineEdit *>(focused());
        return line && grid->isAncestorOf(line) ? line : nullptr;
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(focused(), Qt::Key(k), mods);
        settle();
    }
    // Typed as a user does: the first key opens the cell editor, the rest go to it.
    void type(const QString &text)
    {
        for (const QChar c : text)
            dbui_test::typeText(focused(), QString(c));
        settle();
    }
    QString stored(const char *field) { return p.table.fieldByName(QLatin1String(field)).asString(); }
};

} // namespace

TEST_F(GridOverPozycje, TheCurrentRowAndTheCursorMoveTogether)
{
    key(Qt::Key_Down);
    EXPECT_EQ(p.table.recNo(), 2);
    p.table.last();
    EXPECT_EQ(row(), 2);
    EXPECT_EQ(grid->currentIndex().column(), col("NAZWA"));   // the column is kept
    goTo(0, "KWOTA");
    EXPECT_EQ(p.table.recNo(), 1);
    p.table.setIndexFieldNames(QStringLiteral("LP"));   // a reset: the view comes back to the record
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), col("KWOTA"));
}

TEST_F(GridOverPozycje, DownOnTheLastRowAppendsOneRecord)
{
    goTo(2, "NAZWA");
    key(Qt::Key_Down);
    EXPECT_EQ(p.table.state(), DataSetState::Insert);
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(row(), 3);
    key(Qt::Key_Down);   // not another one after an untouched new record
    EXPECT_EQ(model().rowCount(), 4);

    type(QStringLiteral("Nowa"));
    ASSERT_NE(editor(), nullptr);
    key(Qt::Key_Down);   // writes the cell, posts, appends the next one
    EXPECT_EQ(model().rowCount(), 5);
    EXPECT_EQ(row(), 4);
    EXPECT_EQ(p.table.state(), DataSetState::Insert);

    key(Qt::Key_Up);   // leaving the untouched one drops it
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(model().rowCount(), 4);
    EXPECT_EQ(row(), 3);
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("Nowa"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridOverPozycje, InsertAddsARowAtTheCurrentOneAndEscapeCancelsIt)
{
    goTo(1, "NAZWA");
    key(Qt::Key_Insert);
    EXPECT_EQ(p.table.state(), DataSetState::Insert);
    EXPECT_EQ(model().insertionRow(), 1);
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(model().data(model().index(2, col("NAZWA"))).toString(), QStringLiteral("Łaźnia"));
    key(Qt::Key_Escape);
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(p.table.recNo(), 2);
}

TEST_F(GridOverPozycje, EscapeInTheEditorDropsItsTextThenTheRecordsChanges)
{
    type(QStringLiteral("abc"));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(p.table.state(), DataSetState::Edit);   // typing started the edit
    key(Qt::Key_Escape);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(p.table.modified());
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("Żłobek Miejski"));
    key(Qt::Key_Escape);
    EXPECT_EQ(p.table.state(), DataSetState::Browse);

    type(QStringLiteral("abc"));
    key(Qt::Key_Return);   // written: the record is being edited
    EXPECT_EQ(p.table.state(), DataSetState::Edit);
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("abc"));
    key(Qt::Key_Escape);
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("Żłobek Miejski"));
}

TEST_F(GridOverPozycje, EnterOpensAndWritesTheCellAndLeavingTheRowPosts)
{
    goTo(1, "KWOTA");
    key(Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("-20,00"));   // the edit text
    editor()->selectAll();
    type(QStringLiteral("15"));
    key(Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(p.table.state(), DataSetState::Edit);
    EXPECT_EQ(model().data(model().index(1, col("SUMA"))).toString(), QStringLiteral("30"));
    key(Qt::Key_Down);
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(p.table.recNo(), 3);
    EXPECT_EQ(p.column("KWOTA"), (QStringList{"1234,5", "15", "7"}));
}

TEST_F(GridOverPozycje, CtrlDeleteDeletesAfterConfirmation)
{
    goTo(1, "NAZWA");
    dialogs->answer(ui::Button::Cancel);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(p.table.recordCount(), 3);
    dialogs->answer(ui::Button::Ok);
    key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(p.column("NAZWA"), (QStringList{"Żłobek Miejski", "Szkoła Podstawowa"}));
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_EQ(dialogs->messages()[0].text, QStringLiteral("Usunąć rekord?"));
    EXPECT_EQ(dialogs->messages()[0].kind, ui::DialogKind::Confirmation);
}

TEST_F(GridOverPozycje, RefusedCellTextStaysInTheCellAndTheRowIsKept)
{
    goTo(1, "KWOTA");
    key(Qt::Key_Return);
    editor()->selectAll();
    type(QStringLiteral("abc"));
    key(Qt::Key_Return);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("nie jest poprawną wartością")));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("abc"));
    EXPECT_EQ(row(), 1);

    // Going to another row: the text is refused again and the cursor stays.
    goTo(2, "NAZWA");
    EXPECT_EQ(errors.size(), 2) << errors.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(p.table.recNo(), 2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("abc"));

    editor()->selectAll();
    type(QStringLiteral("5"));
    key(Qt::Key_Down);
    EXPECT_EQ(p.table.recNo(), 3);
    EXPECT_EQ(p.column("KWOTA"), (QStringList{"1234,5", "5", "7"}));
    EXPECT_EQ(errors.size(), 2);
}

TEST_F(GridOverPozycje, APostRefusedOnLeavingTheRowIsToldAndTheRowKept)
{
    p.table[QStringLiteral("NAZWA")].setRequired(true);
    key(Qt::Key_Insert);
    goTo(0, "KWOTA");
    type(QStringLiteral("5"));
    key(Qt::Key_Return);
    key(Qt::Key_Down);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Pole 'Nazwa jednostki' musi mieć wartość"));
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(p.table.state(), DataSetState::Insert);
    EXPECT_EQ(model().data(model().index(0, col("KWOTA"))).toString(), QStringLiteral("5,00"));
    EXPECT_EQ(p.table.recordCount(), 3);
}

TEST_F(GridOverPozycje, TextInAnOpenCellEditorIsPartOfAPostByCode)
{
    type(QStringLiteral("Z kodu"));
    ASSERT_NE(editor(), nullptr);
    p.table.post();
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("Z kodu"));

    // Text the field refuses stops the post, and stays in the cell.
    goTo(0, "KWOTA");
    type(QStringLiteral("1x"));
    EXPECT_THROW(p.table.post(), EDatabaseError);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), QStringLiteral("1x"));
    EXPECT_EQ(stored("KWOTA"), QStringLiteral("1234,5"));
}

TEST_F(GridOverPozycje, AReadOnlyGridNeitherEditsNorInsertsNorDeletes)
{
    grid->setReadOnly(true);
    goTo(2, "NAZWA");
    key(Qt::Key_Insert);
    key(Qt::Key_Down);
    key(Qt::Key_Delete, Qt::ControlModifier);
    key(Qt::Key_Return);
    type(QStringLiteral("a"));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(p.table.recordCount(), 3);

    grid->setReadOnly(false);
    p.table.setReadOnly(true);   // a read-only dataset: the same
    key(Qt::Key_Insert);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(p.table.recordCount(), 3);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(GridOverPozycje, ColumnWidthsFollowTheFieldsDisplayWidths)
{
    const int digit = QFontMetrics(grid->font()).horizontalAdvance(QLatin1Char('0'));
    const int nazwa = grid->columnWidth(col("NAZWA"));
    EXPECT_GE(nazwa, 40 * digit);
    EXPECT_LT(nazwa, 40 * digit + 4 * digit);
    // A one-character field is as wide as its title.
    EXPECT_GE(grid->columnWidth(col("STATUS")),
              QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(QStringLiteral("STATUS")));

    p.table[QStringLiteral("NAZWA")].setDisplayWidth(10);
    grid->applyFieldWidths();
    EXPECT_LT(grid->columnWidth(col("NAZWA")), nazwa);

    // A width the user set survives resets of the rows.
    grid->setColumnWidth(col("LP"), 77);
    p.table.setIndexFieldNames(QStringLiteral("KWOTA"));
    EXPECT_EQ(grid->columnWidth(col("LP")), 77);
}

// The editor a click opens (a double click, or a first click on the cell
// whose editor Tab or Enter opened) holds the cell's whole text selected, as
// one opened by typing: what is typed replaces it. A later click inside the
// open editor places the cursor, so that a part of the text can be typed over.
TEST_F(GridOverPozycje, AClickThatOpensTheEditorSelectsTheTextAndOneInsideItPlacesTheCursor)
{
    for (const bool podwojne : {true, false}) {
        SCOPED_TRACE(podwojne ? "double click" : "a click on the current cell");
        goTo(1, "KWOTA");
        const QPoint srodek = grid->visualRect(model().index(1, col("KWOTA"))).center();
        if (podwojne) {
            // As the window system delivers it: press, release, press, release.
            QTest::mouseDClick(grid->windowHandle(), Qt::LeftButton, {}, grid->viewport()->mapTo(grid.get(), srodek));
        } else {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, srodek);
            settle();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, srodek, QApplication::doubleClickInterval() + 50);
        }
        settle();
        if (!podwojne && !editor())
            continue;   // a single click opens no editor: nothing to append to
        ASSERT_NE(editor(), nullptr);
        EXPECT_EQ(editor()->selectedText(), editor()->text());
        type(QStringLiteral("15"));
        EXPECT_EQ(editor()->text(), QStringLiteral("15"));
        key(Qt::Key_Escape);
        key(Qt::Key_Escape);
    }
    // Tab from an editor opens the next cell's with its text selected: a
    // click on that cell keeps it so, and what is typed replaces it.
    goTo(0, "NAZWA");
    type(QStringLiteral("Kino"));
    key(Qt::Key_Tab);
    ASSERT_NE(editor(), nullptr);
    ASSERT_EQ(grid->currentIndex().column(), col("KWOTA"));
    ASSERT_EQ(editor()->selectedText(), editor()->text());
    QTest::mouseClick(grid->windowHandle(), Qt::LeftButton, {},
                      grid->viewport()->mapTo(grid.get(), grid->visualRect(grid->currentIndex()).center()));
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->selectedText(), editor()->text()) << "cursor at " << editor()->cursorPosition();
    type(QStringLiteral("15"));
    EXPECT_EQ(editor()->text(), QStringLiteral("15"));
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    // A click inside the open editor: the cursor where it was clicked, nothing selected.
    goTo(0, "KWOTA");
    key(Qt::Key_Return);
    ASSERT_NE(editor(), nullptr);
    QLineEdit *e = editor();
    const QString przed = e->text();   // "1234,50"
    e->setCursorPosition(1);
    const QPoint poPierwszej = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    e->selectAll();
    // The first click is the one that opens the cell: the text stays selected.
    QTest::mouseClick(e, Qt::LeftButton, {}, poPierwszej, QApplication::doubleClickInterval() + 50);
    settle();
    ASSERT_EQ(editor(), e);
    EXPECT_EQ(e->selectedText(), przed);
    QTest::mouseClick(e, Qt::LeftButton, {}, poPierwszej, QApplication::doubleClickInterval() + 50);
    settle();
    ASSERT_EQ(editor(), e);
    EXPECT_FALSE(e->hasSelectedText());
    EXPECT_EQ(e->cursorPosition(), 1);
    type(QStringLiteral("9"));
    EXPECT_EQ(e->text(), przed.left(1) + QLatin1Char('9') + przed.mid(1));
    key(Qt::Key_Escape);
}

TEST_F(GridOverPozycje, AnAmountColumnHoldsTheWidestAmountOfTheRangeFormatAndFontItHasNow)
{
    Field &kwota = p.table[QStringLiteral("KWOTA")];
    const int c = col("KWOTA");
    // The width the column keeps when squeezed, and the widest text of the range as the field writes it now.
    const auto scisnieta = [&] {
        grid->setColumnWidth(c, 5);
        return grid->columnWidth(c);
    };
    const auto najszerszy = [&] {
        const QFontMetrics fm(grid->font());
        int w = 0;
        for (const QVariant &v : {kwota.minValue(), kwota.maxValue()})
            for (const bool pokaz : {true, false})
                w = std::max(w, fm.horizontalAdvance(kwota.formatValue(v, pokaz)));
        return w;
    };
    const auto zakres = [&](double granica) {
        kwota.setMinValue(-granica);
        kwota.setMaxValue(granica);
    };
    zakres(999.99);
    const int mala = scisnieta();
    EXPECT_GT(mala, najszerszy());
    // Whatever changed since the column was last fitted, it fits what the field has now.
    zakres(99999999999.99);
    const int duza = scisnieta();
    EXPECT_GT(duza, najszerszy());
    EXPECT_GT(duza, mala);
    zakres(999.99);
    EXPECT_EQ(scisnieta(), mala);
    zakres(99999999999.99);
    kwota.setDisplayFormat(QStringLiteral("0.00"));
    const int bezOdstepow = scisnieta();
    EXPECT_GT(bezOdstepow, najszerszy());
    EXPECT_LT(bezOdstepow, duza);
    QFont wieksza = grid->font();
    wieksza.setPointSizeF(wieksza.pointSizeF() * 2);
    grid->setFont(wieksza);
    EXPECT_GT(scisnieta(), najszerszy());
    EXPECT_GT(scisnieta(), bezOdstepow);
}
