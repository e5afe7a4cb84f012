// The edit-widget binder: what the widgets show, when typed text reaches the
// fields, and that nothing typed is lost or written where it must not be.
#include "DbUiFixture.h"
#include "platform/base/Errors.h"
#include "platform/dbui/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace db;
using dbui_test::Pozycje;

namespace {

// The line edits and the check box are children of form, which deletes them. The binder is
// declared after them and the source, so it is destroyed first. The form is never shown; keys are
// sent straight to the widgets.
struct BinderOverPozycje : ::testing::Test {
    Pozycje p;
    QWidget form;
    QLineEdit *nazwa = new QLineEdit(&form);
    QLineEdit *kwota = new QLineEdit(&form);
    QLineEdit *kod = new QLineEdit(&form);
    QLineEdit *suma = new QLineEdit(&form);
    QCheckBox *status = new QCheckBox(&form);
    FieldBinder binder{&p.source};
    QList<QPair<QWidget *, QString>> errors;

    void SetUp() override
    {
        p.addRow(1, QStringLiteral("Żłobek Miejski"), 1234.5, QDate(2019, 3, 31));
        p.addRow(2, QStringLiteral("Łaźnia"), -20.0, QDate(2019, 1, 1), QStringLiteral("N"));
        p.table.first();
        binder.bind(nazwa, QStringLiteral("NAZWA"));
        binder.bind(kwota, QStringLiteral("KWOTA"));
        binder.bind(kod, QStringLiteral("KOD"));
        binder.bind(suma, QStringLiteral("SUMA"));
        binder.bind(status, QStringLiteral("STATUS"));
        // Keeps the widget with its message, so a test can check which widget was refused and how
        // many times.
        binder.onError = [this](QWidget *w, const QString &m) { errors << qMakePair(w, m); };
    }
    QString stored(const char *field) { return p.table.fieldByName(QLatin1String(field)).asString(); }
    // With all text selected, the first key replaces the old content. Key events count as editing
    // by the user, which setText() on a line edit does not.
    static void retype(QLineEdit *e, const QString &text)
    {
        e->selectAll();
        dbui_test::typeText(e, text);
    }
};

const QString nbsp(QChar(0x00A0));

} // namespace

TEST_F(BinderOverPozycje, WidgetsShowTheCurrentRecordAndFollowTheCursor)
{
    EXPECT_EQ(nazwa->text(), QStringLiteral("Żłobek Miejski"));
    EXPECT_EQ(kwota->text(), QStringLiteral("1") + nbsp + QStringLiteral("234,50"));   // display text when not focused
    EXPECT_EQ(suma->text(), QStringLiteral("2469"));
    // bind() got no value lists for STATUS, so the default texts apply: "T" is ticked, "N" is not.
    EXPECT_EQ(status->checkState(), Qt::Checked);
    // The field size of 40 limits the widget, so longer text cannot be typed at all.
    EXPECT_EQ(nazwa->maxLength(), 40);
    p.table.next();
    EXPECT_EQ(nazwa->text(), QStringLiteral("Łaźnia"));
    EXPECT_EQ(kwota->text(), QStringLiteral("-20,00"));
    EXPECT_EQ(status->checkState(), Qt::Unchecked);
}

TEST_F(BinderOverPozycje, TypingStartsAnEditAndEnterWritesTheField)
{
    retype(nazwa, QStringLiteral("Żłobek nr 2"));
    // The first key puts the dataset in edit state, while the text itself still waits in the
    // widget.
    EXPECT_EQ(p.table.state(), DataSetState::Edit);
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("Żłobek Miejski"));   // not before Enter or leaving
    QTest::keyClick(nazwa, Qt::Key_Return);
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("Żłobek nr 2"));
    EXPECT_FALSE(binder.hasPendingEdits());

    retype(kwota, QStringLiteral("10,5"));
    QTest::keyClick(kwota, Qt::Key_Return);
    // 2 * 10.5 = 21: SUMA is calculated again as soon as the field is written, before any post.
    EXPECT_EQ(suma->text(), QStringLiteral("21"));   // other widgets follow the record
    p.table.post();
    EXPECT_EQ(p.column("NAZWA"), (QStringList{"Żłobek nr 2", "Łaźnia"}));
    EXPECT_EQ(p.column("KWOTA"), (QStringList{"10,5", "-20"}));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(BinderOverPozycje, TextStillInTheWidgetIsPostedNotDropped)
{
    // A post from a toolbar button or a shortcut: the edit box was never left.
    retype(kwota, QStringLiteral("99"));
    // post() collects waiting text from the binder before it stores the record, so "99" arrives
    // without Enter or a change of focus.
    p.table.post();
    EXPECT_EQ(stored("KWOTA"), QStringLiteral("99"));

    // Moving on: the record is only "modified" once the text is written, and
    // must be posted, not cancelled as an untouched one.
    retype(nazwa, QStringLiteral("Przedszkole"));
    p.table.next();
    EXPECT_EQ(p.column("NAZWA"), (QStringList{"Przedszkole", "Łaźnia"}));
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
}

TEST_F(BinderOverPozycje, CancelShowsTheRecordAgain)
{
    retype(nazwa, QStringLiteral("Inna"));
    // "Inna" has reached the field and "5" is only in the widget; cancel() must throw away both.
    QTest::keyClick(nazwa, Qt::Key_Return);
    retype(kwota, QStringLiteral("5"));   // typed, not yet written
    p.table.cancel();
    EXPECT_EQ(nazwa->text(), QStringLiteral("Żłobek Miejski"));
    EXPECT_EQ(kwota->text(), QStringLiteral("1") + nbsp + QStringLiteral("234,50"));
    EXPECT_FALSE(binder.hasPendingEdits());
    // Moving away and back shows that no leftover text gets written by a later move.
    p.table.next();
    p.table.first();
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("Żłobek Miejski"));
    EXPECT_EQ(stored("KWOTA"), QStringLiteral("1234,5"));
}

TEST_F(BinderOverPozycje, RefusedTextStaysInTheWidgetIsToldAndStopsThePost)
{
    retype(kwota, QStringLiteral("12x"));
    QTest::keyClick(kwota, Qt::Key_Return);
    // Enter is handled by the binder itself, so the refusal is told through onError, once.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].first, kwota);
    EXPECT_TRUE(errors[0].second.contains(QStringLiteral("nie jest poprawną wartością")));
    EXPECT_EQ(kwota->text(), QStringLiteral("12x"));
    EXPECT_TRUE(binder.hasPendingEdits());

    // post() asks for the waiting text first, and the failed conversion reaches the caller as an
    // exception. Nothing is posted and the record stays in edit state.
    EXPECT_THROW(p.table.post(), EConvertError);
    EXPECT_EQ(p.table.state(), DataSetState::Edit);
    // next() has to post before it moves, so it fails the same way and the cursor stays on record
    // 1.
    EXPECT_THROW(p.table.next(), EConvertError);
    EXPECT_EQ(p.table.recNo(), 1);
    EXPECT_EQ(kwota->text(), QStringLiteral("12x"));

    // Typing acceptable text is enough to recover; no cancel is needed in between.
    retype(kwota, QStringLiteral("12"));
    p.table.post();
    EXPECT_EQ(stored("KWOTA"), QStringLiteral("12"));
    EXPECT_EQ(errors.size(), 1);   // the refused posts were the caller's to tell
}

TEST_F(BinderOverPozycje, ReadOnlyFieldsAndDatasetsGiveReadOnlyWidgets)
{
    EXPECT_TRUE(kod->isReadOnly());
    EXPECT_TRUE(suma->isReadOnly());
    EXPECT_FALSE(nazwa->isReadOnly());

    p.table.setReadOnly(true);
    // The test calls refresh() after the switch so that the widgets take over the new read-only
    // state.
    binder.refresh();
    EXPECT_TRUE(nazwa->isReadOnly());
    status->click();   // a check box cannot be made read-only: the click is undone
    EXPECT_EQ(status->checkState(), Qt::Checked);
    EXPECT_EQ(p.table.state(), DataSetState::Browse);
    EXPECT_EQ(stored("STATUS"), QStringLiteral("T"));
}

TEST_F(BinderOverPozycje, CheckBoxesMapTextValues)
{
    // A stored STATUS value and the state the box must show for it. Text that matches neither list
    // is shown like NULL, so an unknown value is not passed off as "N".
    struct Case {
        QVariant text;
        Qt::CheckState shown;
    };
    const Case cases[] = {
        {QStringLiteral("T"), Qt::Checked},
        {QStringLiteral("n"), Qt::Unchecked},   // without regard to case
        {QVariant(), Qt::PartiallyChecked},     // NULL
        {QStringLiteral("X"), Qt::PartiallyChecked},
    };
    for (const Case &c : cases) {
        p.table.edit();
        p.table[QStringLiteral("STATUS")].setValue(c.text);
        p.table.post();
        EXPECT_EQ(status->checkState(), c.shown) << c.text.toString().toStdString();
    }

    // A click writes at once: from the third state to ticked, then unticked.
    status->click();
    EXPECT_EQ(p.table.state(), DataSetState::Edit);
    EXPECT_EQ(stored("STATUS"), QStringLiteral("T"));
    status->click();
    EXPECT_EQ(stored("STATUS"), QStringLiteral("N"));
    EXPECT_EQ(status->checkState(), Qt::Unchecked);
    // The third state is for showing only: clicks go between ticked and unticked and cannot bring
    // it back.
    EXPECT_FALSE(status->isTristate());

    // Other values, several accepted, the first one written.
    QCheckBox other;
    // This box shares NAZWA with the line edit. It is local to the test and so is destroyed before
    // the fixture's binder: a bound widget may go first.
    binder.bind(&other, QStringLiteral("NAZWA"), QStringLiteral("TAK;T"), QStringLiteral("NIE"));
    // The clicks above left the dataset in edit state, so the field can be set directly. "t"
    // matches the second accepted text without regard to case, while ticking the box later writes
    // the first, "TAK".
    p.table[QStringLiteral("NAZWA")].setAsString(QStringLiteral("t"));
    EXPECT_EQ(other.checkState(), Qt::Checked);
    other.click();
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("NIE"));
    other.click();
    EXPECT_EQ(stored("NAZWA"), QStringLiteral("TAK"));
}

TEST_F(BinderOverPozycje, TypingIntoAnEmptyDatasetInsertsARecordAndKeepsTheText)
{
    p.table.emptyTable();
    EXPECT_EQ(nazwa->text(), QString());
    // The first key inserts a record, and the widgets then follow that new, empty record. The "N"
    // already typed must outlive this, or only "owa" would remain.
    dbui_test::typeText(nazwa, QStringLiteral("Nowa"));
    EXPECT_EQ(p.table.state(), DataSetState::Insert);
    EXPECT_EQ(nazwa->text(), QStringLiteral("Nowa"));
    p.table.post();
    EXPECT_EQ(p.column("NAZWA"), QStringList{"Nowa"});
}

TEST_F(BinderOverPozycje, MemoComboSpinAndDateWidgets)
{
    QPlainTextEdit memo;
    QComboBox combo;
    combo.addItems({QStringLiteral("T"), QStringLiteral("N")});
    QSpinBox lp;
    // The range has to take in the LP values used here, since a spin box clamps what it is given.
    lp.setRange(0, 1000);
    QDateEdit data;
    binder.bind(&memo, QStringLiteral("UWAGI"));
    binder.bind(&combo, QStringLiteral("STATUS"));
    binder.bind(&lp, QStringLiteral("LP"));
    binder.bind(&data, QStringLiteral("DATA"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("T"));
    EXPECT_EQ(lp.value(), 1);
    EXPECT_EQ(data.date(), QDate(2019, 3, 31));

    // A choice from the list is written at once.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(stored("STATUS"), QStringLiteral("N"));
    EXPECT_EQ(status->checkState(), Qt::Unchecked);

    // These changes come from setters, not keys, and still count as edits. Enter in the spin box
    // writes LP; the memo and the date are there after the post.
    memo.setPlainText(QStringLiteral("wiersz 1\nwiersz 2"));
    lp.setValue(7);
    data.setDate(QDate(2020, 2, 29));
    QTest::keyClick(&lp, Qt::Key_Return);
    EXPECT_EQ(stored("LP"), QStringLiteral("7"));
    p.table.post();
    // Line breaks are stored as CR LF and shown as LF again, as the last check of this test
    // confirms.
    EXPECT_EQ(stored("UWAGI"), QStringLiteral("wiersz 1\r\nwiersz 2"));
    // asString() gives the ISO form, whatever the field's display format is.
    EXPECT_EQ(stored("DATA"), QStringLiteral("2020-02-29"));

    // NULL date: the blank minimum, both ways.
    p.table.next();
    p.table.edit();
    p.table[QStringLiteral("DATA")].clear();
    // A date edit has no empty value, so its minimum date stands for NULL and shows as blank text.
    EXPECT_EQ(data.date(), data.minimumDate());
    EXPECT_EQ(data.text().trimmed(), QString());
    p.table.cancel();
    EXPECT_EQ(data.date(), QDate(2019, 1, 1));
    // The other direction: the cancel left the dataset in Browse, so choosing the minimum date
    // starts the edit itself, and the post stores NULL.
    data.setDate(data.minimumDate());
    p.table.post();
    EXPECT_TRUE(p.table[QStringLiteral("DATA")].isNull());

    p.table.first();
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("wiersz 1\nwiersz 2"));
}

TEST(FieldBinder, CheckBoxOnABooleanField)
{
    MemTable t;
    t.addField(QStringLiteral("AKTYWNA"), FieldType::Boolean);
    t.createTable();
    t.appendRecord({QVariant()});
    t.appendRecord({true});
    t.first();
    DataSource source(nullptr, &t);
    QCheckBox box;
    FieldBinder binder(&source);
    // No value lists are given: on a Boolean field the box writes true and false, and NULL shows
    // as the third state.
    binder.bind(&box, QStringLiteral("AKTYWNA"));
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
    box.click();
    EXPECT_EQ(t[QStringLiteral("AKTYWNA")].value(), QVariant(true));
    box.click();
    EXPECT_EQ(t[QStringLiteral("AKTYWNA")].value(), QVariant(false));
    // Moving on posts the edited record; coming back below finds the stored false.
    t.next();
    EXPECT_EQ(box.checkState(), Qt::Checked);
    t.first();
    EXPECT_EQ(box.checkState(), Qt::Unchecked);
}

TEST(FieldBinder, FollowsTheDataSourcesDataset)
{
    Pozycje a, b;
    a.addRow(1, QStringLiteral("A"), 1);
    b.addRow(1, QStringLiteral("B"), 1);
    // A source of its own is used, so that it can be switched from one table to the other while
    // the binder stays the same.
    DataSource source(nullptr, &a.table);
    QLineEdit edit;
    FieldBinder binder(&source);
    binder.bind(&edit, QStringLiteral("NAZWA"));
    EXPECT_EQ(edit.text(), QStringLiteral("A"));
    // The switch alone brings up the new dataset's record, with no call to the binder.
    source.setDataSet(&b.table);
    EXPECT_EQ(edit.text(), QStringLiteral("B"));
    // The first dataset no longer asks this binder for typed text.
    dbui_test::typeText(&edit, QStringLiteral("x"));
    // The "x" waits in the widget for the second table. Posting the first must neither take it nor
    // clear it, since the post of b below still has to store "Bx".
    a.table.edit();
    a.table.post();
    EXPECT_EQ(a.column("NAZWA"), QStringList{"A"});
    b.table.post();
    EXPECT_EQ(b.column("NAZWA"), QStringList{"Bx"});
}
