// The small windows over the report grids: quick search, the remark editor,
// the unit data view, and the grid's reported cells.
#include "reports/framework/formularz/KolorowanieBledow.h"
#include "reports/framework/formularz/SzybkieSzukanieFM.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "reports/framework/formularz/fmDaneJSTJB.h"

#include "core/Appex.h"
#include "core/ScriptedUi.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using db::FieldType;

// Fixture with a five-row table whose fields cover the kinds the search tells apart: integer,
// string, memo and calculated. SetUp ends on the first row, so a test that finds ID 1 afterwards
// knows the cursor did not move or was brought back.
class OknaTest : public ScriptedUi {
protected:
    db::MemTable t;
    void SetUp() override
    {
        ScriptedUi::SetUp();
        t.addField(QStringLiteral("ID"), FieldType::Integer);
        t.addField(QStringLiteral("NAZWA"), FieldType::String, 40);
        t.addField(QStringLiteral("OPIS"), FieldType::Memo);
        t.addField(QStringLiteral("WYLICZONE"), FieldType::String, 10, db::FieldKind::Calculated);
        t.createTable();
        // The names mix upper and lower case Polish letters, and two of them begin with the same
        // three letters apart from case. The calculated field comes last and gets no value here.
        for (const auto &[id, nazwa] : std::vector<std::pair<int, QString>>{
                 {1, "Warszawa"}, {2, "Łódź"}, {3, "łódzkie"}, {4, "Świdnica"}, {5, "Łomża"}})
            t.appendRecord({id, nazwa, QStringLiteral("opis")});
        t.first();
    }
    // Describes a grid with one column per field in field order, so 0 is ID, 1 NAZWA, 2 OPIS and 3
    // WYLICZONE; -1 stands for no current column. The layout only points at the fixture's table.
    UkladSiatki uklad(int kolumna)
    {
        UkladSiatki u;
        u.dane = &t;
        for (const QString &p : t.fieldNames())
            u.kolumny.append({p, p});
        u.biezacaKolumna = kolumna;
        return u;
    }
};

TEST_F(OknaTest, QuickSearchGoesToTheFirstMatchInAnyLetterCase)
{
    // Both "Łódź" (2) and "łódzkie" (3) begin with this text; the earlier row must win.
    EXPECT_TRUE(SzybkieSzukanie::Szukaj(t, QStringLiteral("NAZWA"), QStringLiteral("łód")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 2);
    // Spaces around the text are ignored, so this still reaches "Świdnica".
    EXPECT_TRUE(SzybkieSzukanie::Szukaj(t, QStringLiteral("NAZWA"), QStringLiteral(" ŚWI ")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 4);
    EXPECT_FALSE(SzybkieSzukanie::Szukaj(t, QStringLiteral("NAZWA"), QStringLiteral("Kraków")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 4);   // nothing found: the row stays
    // A number column is searched by its text too.
    EXPECT_TRUE(SzybkieSzukanie::Szukaj(t, QStringLiteral("ID"), QStringLiteral("5")));
    EXPECT_EQ(t.fieldByName(QStringLiteral("NAZWA")).asString(), QStringLiteral("Łomża"));
}

// A search that fails (a field the data set does not have) finds nothing, as
// before, and its failure goes to the exception log, not lost; nothing is shown.
TEST_F(OknaTest, QuickSearchThatFailsIsLoggedNotLost)
{
    QTemporaryDir folderLogu;
    TAppException log;
    log.setErrorLog(folderLogu.filePath(QStringLiteral("except.log")));
    // The logger is a local registered by pointer, so it has to be unregistered before it goes out
    // of scope. Only EXPECT checks stand in between, because a failing ASSERT would return early
    // and leave the pointer dangling.
    ZDutils::UstawAppException(&log);
    EXPECT_FALSE(SzybkieSzukanie::Szukaj(t, QStringLiteral("BRAK"), QStringLiteral("x")));
    ZDutils::UstawAppException(nullptr);

    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 1);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    QFile f(log.ErrorLog());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString wpis = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(wpis.contains(QStringLiteral("Function: SzybkieSzukanie.Szukaj\r\nError."))) << wpis.toStdString();
    EXPECT_TRUE(wpis.contains(QStringLiteral("BRAK"))) << wpis.toStdString();
}

TEST_F(OknaTest, QuickSearchNeedsAPlainDataColumn)
{
    EXPECT_TRUE(SzybkieSzukanie::MoznaSzukac(uklad(1)));
    EXPECT_TRUE(SzybkieSzukanie::MoznaSzukac(uklad(0)));
    EXPECT_FALSE(SzybkieSzukanie::MoznaSzukac(uklad(2)));    // memo
    EXPECT_FALSE(SzybkieSzukanie::MoznaSzukac(uklad(3)));    // calculated
    EXPECT_FALSE(SzybkieSzukanie::MoznaSzukac(uklad(-1)));   // no column
    // Column 1 is accepted above, so whole-row selection alone causes the refusal.
    UkladSiatki wiersze = uklad(1);
    wiersze.wybieranieWierszy = true;
    EXPECT_FALSE(SzybkieSzukanie::MoznaSzukac(wiersze));
    UkladSiatki bez = uklad(1);
    bez.dane = nullptr;
    EXPECT_FALSE(SzybkieSzukanie::MoznaSzukac(bez));
}

TEST_F(OknaTest, F3OpensTheSearchBoxOverTheGrid)
{
    QWidget okno;
    db::DataSource zrodlo(nullptr, &t);
    auto *siatka = new db::DataGrid(&zrodlo, &okno);
    siatka->resize(400, 200);
    okno.show();
    siatka->setCurrentIndex(siatka->model()->index(0, 1));

    // whole-row selection: the key is left to the grid
    siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The key is passed by reference: it is set to 0 when the search takes it and left as it was
    // when the grid should handle it.
    int klawisz = Qt::Key_F3;
    EXPECT_FALSE(SzybkieSzukanieFM::SzybkieSzukanieKlawisz(&okno, siatka, klawisz));
    EXPECT_EQ(klawisz, int(Qt::Key_F3));
    siatka->setSelectionBehavior(QAbstractItemView::SelectItems);
    klawisz = Qt::Key_F2;
    EXPECT_FALSE(SzybkieSzukanieFM::SzybkieSzukanieKlawisz(&okno, siatka, klawisz));

    QString tytul;
    // The search box is modal and holds up the call below until it closes. The timer is therefore
    // queued first and fires inside the box's own event loop, where it types the text and presses
    // Return.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<TFrmSzybkieSzukanie *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        tytul = box->windowTitle();
        box->MaskEditSzukane->setText(QStringLiteral("ŁOM"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(box->MaskEditSzukane, &enter);
    });
    klawisz = Qt::Key_F3;
    EXPECT_TRUE(SzybkieSzukanieFM::SzybkieSzukanieKlawisz(&okno, siatka, klawisz));
    EXPECT_EQ(klawisz, 0);
    EXPECT_EQ(tytul, QStringLiteral("Wyszukiwanie"));
    // "ŁOM" matches "Łomża", ID 5, in the fifth row; the table's cursor and the grid's current row
    // must agree on it.
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 5);
    EXPECT_EQ(siatka->currentIndex().row(), 4);
    EXPECT_FALSE(QApplication::activeModalWidget());

    // a memo column opens nothing
    siatka->setCurrentIndex(siatka->model()->index(0, 2));
    // Selecting a cell in row 0 has moved the table back to ID 1. F3 is still taken although no
    // box opens; an opened box would block here, as no timer is waiting to close it.
    klawisz = Qt::Key_F3;
    EXPECT_TRUE(SzybkieSzukanieFM::SzybkieSzukanieKlawisz(&okno, siatka, klawisz));
    EXPECT_EQ(t.fieldByName(QStringLiteral("ID")).asInteger(), 1);
}

// Uses the window twice on a table that starts read-only: first approved, with the before-show and
// after-close steps called by hand, then editable, through show and accept. Both times the table
// must end up read-only again.
TEST_F(OknaTest, RemarkOfAnApprovedReportIsReadOnlyAndPostedOnClose)
{
    db::DataSource zrodlo(nullptr, &t);
    t.setReadOnly(true);
    int sprawdzenia = 0;
    // Counts runs of the row's own check, which the remark's post has to bypass while leaving the
    // handler in place afterwards.
    t.beforePost = [&](db::DataSet &) { ++sprawdzenia; };
    {
        TFrmUwagiJB okno;
        okno.PodlaczPole(&zrodlo, QStringLiteral("OPIS"));
        okno.MoznaEdytowac = true;
        okno.Zatwierdzone = true;
        okno.PrzedPokazaniem();
        EXPECT_TRUE(okno.MemoUwagi->isReadOnly());
        EXPECT_EQ(okno.TabelaUwag(), &t);
        okno.PoZamknieciu();
        EXPECT_TRUE(t.readOnly());
    }
    TFrmUwagiJB okno;
    okno.PodlaczPole(&zrodlo, QStringLiteral("OPIS"));
    okno.MoznaEdytowac = true;
    okno.show();
    EXPECT_FALSE(okno.MemoUwagi->isReadOnly());
    // Showing an editable remark lifts the table's read-only state, which the edit below depends
    // on.
    EXPECT_FALSE(t.readOnly());
    t.edit();
    t.fieldByName(QStringLiteral("OPIS")).setAsString(QStringLiteral("nowa uwaga"));
    // Accepting posts the pending edit, so the table returns to Browse with the new text.
    okno.accept();
    EXPECT_EQ(t.state(), db::DataSetState::Browse);
    EXPECT_EQ(t.fieldByName(QStringLiteral("OPIS")).asString(), QStringLiteral("nowa uwaga"));
    EXPECT_EQ(sprawdzenia, 0);   // the row's own checks did not run
    EXPECT_TRUE(t.readOnly());
    ASSERT_TRUE(t.beforePost);
}

TEST_F(OknaTest, RowRemarkNeedsAGrid)
{
    QWidget okno;
    auto *pole = new QLineEdit(&okno);
    okno.show();
    okno.activateWindow();
    pole->setFocus();
    QApplication::processEvents();
    // The call below takes no grid argument and the outcome hangs on the focused control, so
    // without real focus the test would prove nothing.
    if (QApplication::focusWidget() != pole)
        GTEST_SKIP() << "no focus on this platform";
    // The focus is in a line edit, not a grid, so the user gets a message instead of the editor.
    UwagiJB::ShowRowRemark(true, QStringLiteral("600"), QStringLiteral("60016"));
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Wybierz rekord do edycji.")});
}

TEST_F(OknaTest, UnitDataViewShowsBothRowsAndLeavesAnOpenQueryOpen)
{
    db::MemTable jst;
    jst.addField(QStringLiteral("Wojewodztwo"), FieldType::String, 40);
    jst.addField(QStringLiteral("Powiat"), FieldType::String, 40);
    jst.createTable();
    jst.appendRecord({QStringLiteral("łódzkie"), QStringLiteral("zgierski")});
    db::MemTable adres;
    for (const char *p : {"Urzad", "WK", "PK", "GK", "GT", "MIEJSC", "REGON", "Regon_2"})
        adres.addField(QString::fromLatin1(p), FieldType::String, 40);
    adres.createTable();
    // Seven values for eight fields: Regon_2 gets none. TELEFON, asked for below, is in neither
    // table.
    adres.appendRecord({QStringLiteral("Urząd Gminy"), "10", "20", "01", "2", QStringLiteral("Zgierz"), "123456785"});

    TfrmDaneJSTJB widok(&jst, &adres);
    EXPECT_EQ(widok.windowTitle(), QStringLiteral("Dane jednostki organizacyjnej"));
    EXPECT_EQ(widok.Tekst(QStringLiteral("Wojewodztwo")), QStringLiteral("łódzkie"));
    EXPECT_EQ(widok.Tekst(QStringLiteral("Urzad")), QStringLiteral("Urząd Gminy"));
    EXPECT_EQ(widok.Tekst(QStringLiteral("GK")), QStringLiteral("01"));
    EXPECT_EQ(widok.Tekst(QStringLiteral("TELEFON")), QString());   // a field the row lacks stays empty

    int pokazane = 0;
    // Closes the modal window from inside its event loop and counts it, so the check on pokazane
    // proves that it really appeared.
    QTimer::singleShot(0, [&] {
        if (auto *w = qobject_cast<TfrmDaneJSTJB *>(QApplication::activeModalWidget())) {
            ++pokazane;
            w->reject();
        }
    });
    fmDaneJSTJB::ShowUnitData(&jst, &adres);
    EXPECT_EQ(pokazane, 1);
    // The address table was open before the call, so the view must not close it.
    EXPECT_TRUE(adres.active());
    jst.emptyTable();
    fmDaneJSTJB::ShowUnitData(&jst, &adres);   // an empty JST list shows nothing
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(OknaTest, ReportedCellsAreDrawnInTheErrorColour)
{
    // An error row names its cell by DZIAL, ROZDZIAL and PAR for the row and by POLE for the
    // column. The two data rows differ only in ROZDZIAL and R1, so the single error for 60017 and
    // R1 must mark one cell.
    db::MemTable wiersze;
    for (const char *p : {"DZIAL", "ROZDZIAL", "PAR"})
        wiersze.addField(QString::fromLatin1(p), FieldType::String, 5);
    wiersze.addField(QStringLiteral("R1"), FieldType::Float);
    wiersze.createTable();
    wiersze.appendRecord({"600", "60016", "421", 1.0});
    wiersze.appendRecord({"600", "60017", "421", 2.0});
    db::MemTable bledy;
    for (const char *p : {"DZIAL", "ROZDZIAL", "PAR", "POLE", "OPIS"})
        bledy.addField(QString::fromLatin1(p), FieldType::String, 40);
    bledy.createTable();
    bledy.appendRecord({"600", "60017", "421", "R1", "za dużo"});

    // The tables and the source are declared before the grid, so they are destroyed after it and
    // the pointers handed over stay valid.
    db::DataSource zrodlo(nullptr, &wiersze);
    db::DataGrid siatka(&zrodlo);
    auto *kolory = new KolorowanieBledow(&siatka, &bledy);
    EXPECT_EQ(siatka.itemDelegate(), kolory);
    const int r1 = siatka.dataModel()->columnOf(QStringLiteral("R1"));
    // Row 0 has ROZDZIAL 60016 and no error. Further down, column 0 of the reported row stays
    // plain too, because POLE names R1.
    EXPECT_FALSE(kolory->KolorKomorki(siatka.model()->index(0, r1), false));
    EXPECT_EQ(kolory->KolorKomorki(siatka.model()->index(1, r1), false), QColor(0, 255, 255));
    EXPECT_FALSE(kolory->KolorKomorki(siatka.model()->index(1, 0), false));

    siatka.resize(400, 150);
    siatka.setCurrentIndex(siatka.model()->index(0, 0));
    siatka.show();
    const QImage obraz = siatka.grab().toImage();
    const QRect komorka = siatka.visualRect(siatka.model()->index(1, r1));
    // visualRect counts from the viewport, while the grabbed image covers the whole grid with its
    // headers, so the point is mapped first. The 3 pixel offset moves it off the cell's border.
    const QPoint w = siatka.viewport()->mapTo(&siatka, komorka.topLeft()) + QPoint(3, 3);
    EXPECT_EQ(obraz.pixelColor(w), QColor(0, 255, 255));

    // the grid still edits through its own delegate
    siatka.setCurrentIndex(siatka.model()->index(0, r1));
    // The colouring delegate has replaced the grid's own, so this checks that opening an editor
    // and committing it still work: R1 of row 0 goes from 1.0 to 7.0 in the table.
    siatka.edit(siatka.currentIndex());
    auto *edytor = siatka.findChild<QLineEdit *>();
    ASSERT_TRUE(edytor);
    edytor->setText(QStringLiteral("7"));
    EXPECT_TRUE(siatka.commitEditor());
    EXPECT_DOUBLE_EQ(wiersze.fieldByName(QStringLiteral("R1")).asFloat(), 7.0);
}

} // namespace
