// The receivables-by-title and liabilities-by-title forms over a session of
// the family, on both storages: the group label and a save of every amount,
// the keys in the cells and across the pages, the import-buffer look and an
// approved version, the list rows a save or the remarks post through their
// checks, the keys and menus of the lists, the workbooks of the open report
// and of every report of the same group, and the openers.
#include "BazaPRB.h"
#include "../../framework/formularz/ArkuszeTestu.h"
#include "reports/debt/debt-by-title/InpPRBNJB.h"
#include "reports/debt/debt-by-title/InpPRBZJB.h"
#include "reports/debt/debt-by-title/PolaPRB.h"
#include "reports/debt/debt-by-title/RejestracjaPRB.h"
#include "reports/framework/sesja/PJRoboczyJB.h"
#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// Opens a family session, shows the matching form and drives it with real key events. The helpers
// switch to the page of a cell first, because a widget on a hidden page cannot take part in typing
// or focus checks.
class FormularzPRB : public BazaPRB {
protected:
    // The session of the unit's report of plan row `podtyp` opened and the form shown.
    template <class F>
    std::unique_ptr<F> pokaz(const QString &typ, int podtyp, bool zBufora = false)
    {
        // An assertion cannot be used in a function that returns a value. A failed opening is
        // recorded here, and the null returned below stops the test at its own ASSERT_TRUE.
        EXPECT_TRUE(otworz(typ, podtyp)) << komunikaty().join(QLatin1Char('|')).toStdString();
        if (!sesyjny())
            return nullptr;
        sesyjny()->WlaczNazwyPlanu();
        auto f = std::make_unique<F>(*SesjaSprawozdania::Biezaca(), *sesyjny());
        // The buffer flag is set between construction and showing, so the form already has it when
        // it first appears.
        f->Sterownik().ZBufora = zBufora;
        f->SzablonXlsx = odczyt_xlsx::szablon();
        return pokazany(std::move(f));
    }
    // Typing into a cell (its page shown) and leaving it.
    static void wpisz(TFrmInpPRBJB &f, const char *pole, const QString &tekst)
    {
        QLineEdit *e = f.Komorka(QString::fromLatin1(pole));
        ASSERT_TRUE(e) << pole;
        for (int i = 0; i < f.PCtrl->count(); ++i)
            if (f.PCtrl->widget(i)->isAncestorOf(e))
                f.PCtrl->setCurrentIndex(i);
        // Selecting the whole text makes the typed characters replace the old amount instead of
        // being added to it.
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, tekst);
        // Leaving the cell is imitated by the event alone, so the text is taken over without
        // another cell being entered.
        QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &wyjscie);
    }
    // A key in a cell (its page shown first); the page shown afterwards.
    static QWidget *klawisz(TFrmInpPRBJB &f, const char *pole, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QLineEdit *e = f.Komorka(QString::fromLatin1(pole));
        for (int i = 0; i < f.PCtrl->count(); ++i)
            if (f.PCtrl->widget(i)->isAncestorOf(e))
                f.PCtrl->setCurrentIndex(i);
        e->setFocus();
        QTest::keyClick(e, k, m);
        // The page is read after the key was handled, so a caller sees whether the key turned it.
        return f.PCtrl->currentWidget();
    }
    // The form's own focus widget is used because it is known even when the window is not the
    // active one.
    static QString fokus(const TFrmInpPRBJB &f) { return f.focusWidget() ? f.focusWidget()->objectName() : QString(); }
};

// ---- the receivables form -------------------------------------------------------------------------------

TEST_F(FormularzPRB, TheReceivablesFormShowsItsGroupAndSavesEveryAmount)
{
    // The plan row comes first: its number ties the report header to the group G1, and the session
    // is opened by the same number.
    const int podtyp = plan(QStringLiteral("PRBN"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBN"), podtyp);
    auto f = pokaz<TfrmInpPRBNJB>(QStringLiteral("PRBN"), podtyp);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("należności (BP)"), Qt::CaseInsensitive)) << f->windowTitle().toStdString();
    EXPECT_EQ(f->LblGrupa->text(), QStringLiteral("Grupa jednostek: G1 JB gminy"));
    // 96 cells, down the columns.
    const QList<QLineEdit *> &komorki = f->Grupa(1)->polaWgKolejnosci();
    // 96 cells are 12 columns of 8 rows. Index 7 is the bottom of the first column and index 8 the
    // top of the second, which shows that the order runs downwards.
    ASSERT_EQ(komorki.size(), 96);
    EXPECT_EQ(komorki.at(7)->objectName(), QStringLiteral("Ed_N41"));
    EXPECT_EQ(komorki.at(8)->objectName(), QStringLiteral("Ed_NKO"));
    EXPECT_EQ(fokus(*f), QStringLiteral("Ed_N"));
    // The amount is typed with a decimal comma and must be stored as 12.5.
    wpisz(*f, "N41ZF", QStringLiteral("12,5"));
    f->accept();
    QApplication::processEvents();
    QStringList pola = PolaPRB::PolaN();
    // PT and ROK precede the amounts, so the amounts start at index 2: 95 zeros, then the last
    // field, N41ZF, with the typed value.
    const QStringList zapis = zapisane(QStringLiteral("JBPRBN"), id, QStringLiteral("PT, ROK, ") + pola.join(QLatin1Char(',')));
    ASSERT_EQ(zapis.size(), 1);
    const QStringList wartosci = zapis.at(0).split(QLatin1Char('|'));
    EXPECT_EQ(wartosci.mid(0, 2), (QStringList{QStringLiteral("G1"), QStringLiteral("2019")}));
    // Untouched cells are stored as 0.
    EXPECT_EQ(wartosci.mid(2, 95), QStringList(95, QStringLiteral("0")));
    EXPECT_EQ(wartosci.last(), QStringLiteral("12.5"));
    zamknijSesje(f, QStringLiteral("PRBN"));
}

// Both forms' print button is "Podgląd" with no empty drop-down; the
// liabilities form's command hints carry no note about saving, the
// receivables form's do.
TEST_F(FormularzPRB, ThePrintButtonAndHintsAreEachFormsOwn)
{
    // The note is looked for at the end of each hint, so the rest of the hint may differ from
    // button to button.
    const QString zapis = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");
    for (const QString &typ : {QStringLiteral("PRBN"), QStringLiteral("PRBZ")}) {
        SCOPED_TRACE(typ.toStdString());
        // Each type gets its own plan row and report, and its session is closed at the end of the
        // turn, before the next one opens.
        const int podtyp = plan(typ, QStringLiteral("G1"));
        raport(typ, podtyp);
        std::unique_ptr<TFrmInpPRBJB> f;
        if (typ == QLatin1String("PRBN"))
            f = pokaz<TfrmInpPRBNJB>(typ, podtyp);
        else
            f = pokaz<TfrmInpPRBZJB>(typ, podtyp);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->btnView->text(), QStringLiteral("Podgląd"));
        // A null menu is what leaves the button without a drop-down arrow.
        EXPECT_EQ(f->btnView->menu(), nullptr);
        const bool zNota = typ == QLatin1String("PRBN");
        for (QWidget *b : std::initializer_list<QWidget *>{f->BtnKor, f->BtnWeryfikuj, f->BtnZakoncz})
            EXPECT_EQ(b->toolTip().endsWith(zapis), zNota) << b->objectName().toStdString();
        zamknijSesje(f, typ);
    }
}

// Each case names a starting cell, a key and the cell that must have the focus afterwards. No case
// depends on the one before, since klawisz sets the starting cell itself.
TEST_F(FormularzPRB, KeysInTheReceivablesCellsRunDownTheColumnsAndStayInTheGrid)
{
    const int podtyp = plan(QStringLiteral("PRBN"), QStringLiteral("G1"));
    raport(QStringLiteral("PRBN"), podtyp);
    auto f = pokaz<TfrmInpPRBNJB>(QStringLiteral("PRBN"), podtyp);
    ASSERT_TRUE(f);
    // Down from N41, the bottom of a column, goes on to NKO, the top of the next, and Up takes the
    // same way back. Ctrl+Right keeps the row, from index 0 to index 8. At the first and last cell
    // the focus stays where it is.
    const struct {
        const char *z;
        Qt::Key klawisz;
        Qt::KeyboardModifiers m;
        const char *do_;
    } przypadki[] = {
        {"N", Qt::Key_Return, Qt::NoModifier, "Ed_N1"},
        {"N", Qt::Key_Down, Qt::NoModifier, "Ed_N1"},
        {"N41", Qt::Key_Down, Qt::NoModifier, "Ed_NKO"},
        {"NKO", Qt::Key_Up, Qt::NoModifier, "Ed_N41"},
        {"N", Qt::Key_Right, Qt::ControlModifier, "Ed_NKO"},
        {"NKO", Qt::Key_Left, Qt::ControlModifier, "Ed_N"},
        {"N41ZF", Qt::Key_Down, Qt::NoModifier, "Ed_N41ZF"},
        {"N", Qt::Key_Up, Qt::NoModifier, "Ed_N"},
        {"N2", Qt::Key_End, Qt::ControlModifier, "Ed_N41ZF"},
    };
    // Messages from the opening are dropped, so the check after the loop sees only what the keys
    // caused.
    dialogs->clear();
    for (const auto &p : przypadki) {
        klawisz(*f, p.z, p.klawisz, p.m);
        EXPECT_EQ(fokus(*f), QString::fromLatin1(p.do_)) << p.z << " " << p.klawisz;
    }
    EXPECT_TRUE(komunikaty().isEmpty());   // no messages at the grid's edges
    zamknijSesje(f, QStringLiteral("PRBN"));
}

// Opens one report twice, first as a look into the import buffer and then as an approved version,
// and expects both to refuse changes by different means.
TEST_F(FormularzPRB, AnImportBufferLookAndAnApprovedVersionChangeNothing)
{
    const int podtyp = plan(QStringLiteral("PRBN"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBN"), podtyp);
    // Only N is given a value, so NKO stays NULL in the table. That NULL is the trace by which an
    // unwanted save would be noticed.
    wiersz(QStringLiteral("JBPRBN"), id, {{"N", 5.0}});
    auto f = pokaz<TfrmInpPRBNJB>(QStringLiteral("PRBN"), podtyp, true);
    ASSERT_TRUE(f);
    // Visibility is asked relative to the form, so the answer concerns the button's own state and
    // not whether the window is on the screen.
    EXPECT_FALSE(f->btnUsunSpr->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnKor->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnZakoncz->isVisibleTo(f.get()));
    EXPECT_FALSE(f->DBNavigator1->isEnabled());
    EXPECT_TRUE(f->Komorka(QStringLiteral("N"))->isReadOnly());
    f->accept();
    // A normal save writes untouched cells as 0, as the first test shows. NKO still being null
    // therefore proves that accept stored nothing.
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBN"), id, QStringLiteral("N, NKO")), QStringList{QStringLiteral("5|<null>")});
    zamknijSesje(f, QStringLiteral("PRBN"));

    // The approval is written between the two sessions, so the second opening reads it from the
    // database.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"), {data(QDate(2020, 2, 1)), id});
    auto z = pokaz<TfrmInpPRBNJB>(QStringLiteral("PRBN"), podtyp);
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->Komorka(QStringLiteral("NKO"))->isReadOnly());
    EXPECT_FALSE(z->Komorka(QStringLiteral("NKO"))->isEnabled());
    EXPECT_EQ(z->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
    // The dataset is locked as well as the cells, so code that bypasses the widgets cannot change
    // the row either.
    EXPECT_TRUE(sesyjny()->MemPRBN->readOnly());
    zamknijSesje(z, QStringLiteral("PRBN"));
}

// ---- the liabilities form -------------------------------------------------------------------------------

TEST_F(FormularzPRB, KeysPastAPagesEdgeTurnThePageAndTheListsOfferDelete)
{
    // The liabilities form has two pages of cells, E and F, followed by two list pages, PW and KZ.
    // The keys below walk through them in that order.
    const int podtyp = plan(QStringLiteral("PRBZ"), QStringLiteral("G2"));
    raport(QStringLiteral("PRBZ"), podtyp);
    auto f = pokaz<TfrmInpPRBZJB>(QStringLiteral("PRBZ"), podtyp);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->windowTitle().contains(QStringLiteral("zobowiązań"), Qt::CaseInsensitive)
                || f->windowTitle().startsWith(QStringLiteral("Zobowiązania (BP)")))
        << f->windowTitle().toStdString();
    EXPECT_EQ(f->LblGrupa->text(), QStringLiteral("Grupa jednostek: G2 Zakłady"));
    EXPECT_EQ(f->Grupa(1)->polaWgKolejnosci().size(), 96);
    // 42 cells are 6 columns of 7 rows, so index 7 is the top of the second column.
    ASSERT_EQ(f->Grupa(2)->polaWgKolejnosci().size(), 42);
    EXPECT_EQ(f->Grupa(2)->polaWgKolejnosci().at(7)->objectName(), QStringLiteral("Ed_F1F"));
    EXPECT_EQ(f->PCtrl->currentWidget(), f->TabE);
    EXPECT_FALSE(f->NavDelete->isVisibleTo(f.get()));

    // E41ZF is the last cell of its page, so Down and Return both go on to page F. Up in E, the
    // first cell of all, has nowhere to go and the page stays.
    EXPECT_EQ(klawisz(*f, "E41ZF", Qt::Key_Down), f->TabF);
    EXPECT_EQ(klawisz(*f, "E41ZF", Qt::Key_Return), f->TabF);
    EXPECT_EQ(klawisz(*f, "E", Qt::Key_Up), f->TabE);
    // Backwards the pages join as well: Up in the first cell of page F returns to page E.
    EXPECT_EQ(klawisz(*f, "F1", Qt::Key_Up), f->TabE);
    // A column step within page F moves from F1 to F1F and does not turn the page.
    EXPECT_EQ(klawisz(*f, "F1", Qt::Key_Right, Qt::ControlModifier), f->TabF);
    EXPECT_EQ(fokus(*f), QStringLiteral("Ed_F1F"));
    EXPECT_FALSE(f->NavDelete->isVisibleTo(f.get()));
    // Past the last cell comes the first list. Its grid takes the focus, so the keys that follow
    // can be sent to it, and the delete button appears with it.
    EXPECT_EQ(klawisz(*f, "F7U", Qt::Key_Down), f->TabPW);
    EXPECT_TRUE(f->NavDelete->isVisibleTo(f.get()));
    EXPECT_EQ(f->focusWidget(), f->GridPW);
    // Ctrl+Right and Ctrl+Left in the lists' grids.
    QTest::keyClick(f->GridPW, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(f->PCtrl->currentWidget(), f->TabKZ);
    EXPECT_TRUE(f->NavDelete->isVisibleTo(f.get()));
    QTest::keyClick(f->GridKZ, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(f->PCtrl->currentWidget(), f->TabPW);
    zamknijSesje(f, QStringLiteral("PRBZ"));
}

// Follows one incomplete list row through the remarks, a refused close and a successful close, to
// show that the same check guards each way out.
TEST_F(FormularzPRB, AListRowStillInEditIsCheckedBeforeAnySaveAndNeverStoredInvalid)
{
    const int podtyp = plan(QStringLiteral("PRBZ"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBZ"), podtyp);
    auto f = pokaz<TfrmInpPRBZJB>(QStringLiteral("PRBZ"), podtyp);
    ASSERT_TRUE(f);
    db::MemTable &kz = *sesyjny()->MEmPRBZK;
    f->PCtrl->setCurrentWidget(f->TabKZ);
    // The appended row is left unposted with only an amount in it. The missing date is what each
    // later step must complain about.
    kz.append();
    kz.fieldByName(QStringLiteral("KZN")).setAsFloat(250);

    // The remarks: the row refused with its message, no remarks window.
    int okna = 0;
    // Counts the windows that open and declines each, so zero means that the remarks never
    // appeared.
    okno = [&okna](QDialog &) {
        ++okna;
        return int(QDialog::Rejected);
    };
    dialogs->clear();
    f->ButtonUwagiClick();
    QApplication::processEvents();   // the refusal is told once the action is over
    EXPECT_EQ(okna, 0);
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Proszę wprowadzić wartość w pole \"Data zaciągnięcia\".")});

    // Closing: refused the same way; the form stays with what was typed, nothing stored.
    f->PCtrl->setCurrentWidget(f->TabE);
    dialogs->clear();
    f->accept();
    QApplication::processEvents();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->PCtrl->currentWidget(), f->TabKZ);
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Proszę wprowadzić wartość w pole \"Data zaciągnięcia\".")});
    // The row must still be in edit, since cancelling it would lose what was typed.
    EXPECT_TRUE(kz.isEditing());
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBZK"), id), 0);

    // Mended, the remarks window opens on the liabilities row, and the close saves every table.
    kz.fieldByName(QStringLiteral("KDZ")).setAsDate(QDate(2019, 3, 1));
    // With both dates present the check passes, and opening the remarks posts the row first, which
    // is why it is no longer in edit below.
    kz.fieldByName(QStringLiteral("KDS")).setAsDate(QDate(2019, 3, 1));
    f->ButtonUwagiClick();
    EXPECT_EQ(okna, 1);
    EXPECT_FALSE(kz.isEditing());
    f->accept();
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    // Only the amount and the dates were typed. The number 1, the currency PLN, the 0 in KZP and
    // the group G1 were filled in on the way to the table.
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZK"), id, QStringLiteral("LP, KZN, KZW, KZP, PT")),
              QStringList{QStringLiteral("1|250|PLN|0|G1")});
    // The two pages of cells are stored as a row of zeros even when untouched, while a list
    // without entries stores no row.
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZE"), id, QStringLiteral("E, E41ZF")), QStringList{QStringLiteral("0|0")});
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZF"), id, QStringLiteral("F1, F7U")), QStringList{QStringLiteral("0|0")});
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBZP"), id), 0);
    zamknijSesje(f, QStringLiteral("PRBZ"));
}

// Works on a list of two securities: first the helpers that F5 opens for two columns, then both
// ways of deleting a row.
TEST_F(FormularzPRB, TheSecuritiesKeysTheInstrumentChooserAndTheCurrencyMenu)
{
    const int podtyp = plan(QStringLiteral("PRBZ"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBZ"), podtyp);
    // The amounts 10 and 20 tell the rows apart after a deletion, when the row numbers themselves
    // have changed.
    for (int lp : {1, 2})
        wiersz(QStringLiteral("JBPRBZP"), id,
               {{"LP", lp}, {"PRI", QStringLiteral("z")}, {"PWN", 10.0 * lp}, {"PWE", QStringLiteral("PLN")},
                {"PDE", QDate(2019, 1, 1)}, {"PDW", QDate(2021, 1, 1)}});
    auto f = pokaz<TfrmInpPRBZJB>(QStringLiteral("PRBZ"), podtyp);
    ASSERT_TRUE(f);
    db::MemTable &pw = *sesyjny()->MemPRBZP;
    f->PCtrl->setCurrentWidget(f->TabPW);
    // Changing the page is enough to put the focus into the grid; no click is needed.
    ASSERT_EQ(f->focusWidget(), f->GridPW);
    // The column is found by its field name, so the test does not depend on the column order. Row
    // 0 is the first security.
    auto kolumna = [&f](const char *pole) {
        f->GridPW->setCurrentIndex(f->GridPW->model()->index(0, TFrmKomorkiJB::KolumnaPola(f->GridPW, QString::fromLatin1(pole))));
    };

    // F5 in the kind of instrument: "s" and the chooser; the chooser's choice goes into the row.
    kolumna("PRI");
    QTest::keyClick(f->GridPW, Qt::Key_F5);
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PRI")).asString(), QStringLiteral("s"));
    EXPECT_TRUE(f->RXLookPI->isVisible());
    // The choice is passed directly to the close handler. Argument 1 stands for the entry that
    // writes "z", replacing the "s" that F5 had set.
    f->RXLookPICloseUp(1);
    EXPECT_FALSE(f->RXLookPI->isVisible());
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PRI")).asString(), QStringLiteral("z"));
    EXPECT_EQ(f->focusWidget(), f->GridPW);

    // F5 in the currency: the menu; an item sets the currency of the row.
    kolumna("PWE");
    QTest::keyClick(f->GridPW, Qt::Key_F5);
    EXPECT_TRUE(f->PopupWaluty->isVisible());
    // The menu is hidden and its handler called with an item's text. Only the code before the dash
    // goes into the row, so "GBP - W. Brytania" gives "GBP".
    f->PopupWaluty->hide();
    f->PLN1Click(QStringLiteral("GBP - W. Brytania"));
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PWE")).asString(), QStringLiteral("GBP"));
    // The row is posted so that the deletion below starts from a list with no edit pending.
    pw.post();

    // Shift+Delete: at once, no question; the rest renumbered.
    pw.first();
    dialogs->clear();
    QTest::keyClick(f->GridPW, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_TRUE(komunikaty().isEmpty());
    ASSERT_EQ(pw.recordCount(), 1);
    pw.first();
    EXPECT_EQ(pw.fieldByName(QStringLiteral("LP")).asInteger(), 1);
    EXPECT_DOUBLE_EQ(pw.fieldByName(QStringLiteral("PWN")).asFloat(), 20.0);
    // The navigator's delete asks first.
    dialogs->answer(ui::Button::Cancel);
    f->NavDeleteClick();
    EXPECT_EQ(pw.recordCount(), 1);
    dialogs->answer(ui::Button::Ok);
    f->NavDeleteClick();
    EXPECT_EQ(pw.recordCount(), 0);
    // A currency on another page does nothing.
    f->PCtrl->setCurrentWidget(f->TabF);
    f->PLN1Click(QStringLiteral("EUR - Euro"));
    EXPECT_FALSE(sesyjny()->MEmPRBZK->isEditing());
    EXPECT_FALSE(pw.isEditing());
    zamknijSesje(f, QStringLiteral("PRBZ"));
}

// Checks that approval reaches the lists too: grid, cells, currency menu and delete button must
// all refuse.
TEST_F(FormularzPRB, AnApprovedLiabilitiesReportsListsTakeNothing)
{
    const int podtyp = plan(QStringLiteral("PRBZ"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBZ"), podtyp, 0, kJb, QDate(2020, 2, 1));
    wiersz(QStringLiteral("JBPRBZK"), id, {{"LP", 1}, {"KZN", 5.0}, {"KZW", QStringLiteral("EUR")}});
    auto f = pokaz<TfrmInpPRBZJB>(QStringLiteral("PRBZ"), podtyp);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->GridKZ->readOnly());
    EXPECT_TRUE(f->Komorka(QStringLiteral("F1"))->isReadOnly());
    f->PCtrl->setCurrentWidget(f->TabKZ);
    // The credits page is in front, so in an open report this call would change KZW. The stored
    // EUR has to survive it.
    f->PLN1Click(QStringLiteral("USD - USA"));
    EXPECT_EQ(sesyjny()->MEmPRBZK->fieldByName(QStringLiteral("KZW")).asString(), QStringLiteral("EUR"));
    EXPECT_FALSE(f->NavDelete->isEnabled());
    zamknijSesje(f, QStringLiteral("PRBZ"));
}

// ---- workbooks ---------------------------------------------------------------------------------------------

using ArkuszePRB = ArkuszeTestu<FormularzPRB>;

// Compares the receivables workbook cell by cell with a stored row, and also checks the proposed
// file name and the closing message.
TEST_F(ArkuszePRB, TheReceivablesSheetHasItsHeadingAndEightRows)
{
    const int podtyp = plan(QStringLiteral("PRBN"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBN"), podtyp);
    // The three amounts mark the first cell of the grid, one in the same row, and the last cell,
    // so a shifted row or column would show.
    wiersz(QStringLiteral("JBPRBN"), id, {{"N", 7.5}, {"NKR", 1.25}, {"N41ZF", 3.0}});
    auto f = pokaz<TfrmInpPRBNJB>(QStringLiteral("PRBN"), podtyp);
    ASSERT_TRUE(f);
    const QString cel = m_folder.filePath(QStringLiteral("n.xlsx"));
    dialogs->answerFile(cel);
    EXPECT_EQ(f->EksportXlsx(), cel);
    // The save dialog's proposal, then where the workbook went.
    ASSERT_GE(dialogs->records().size(), 2);
    // The proposed name joins the type PRBN, the year 19 and the unit 100.
    EXPECT_EQ(dialogs->records().at(dialogs->records().size() - 2).file.fileName, QStringLiteral("PRBN19100.xlsx"));
    EXPECT_EQ(dialogs->records().last().message.text, QStringLiteral("Zapisano plik:\n") + QDir::toNativeSeparators(cel));
    const QJsonObject k = arkusz(cel);
    const struct {
        const char *adres, *tekst;
    } teksty[] = {{"A1", "METRYKA"},
                  {"B2", "Należności (BP) Grupa: G1"},
                  {"A8", "Wyszczególnienie"},
                  {"E8", "grupay I"},
                  {"M8", "międzynarod. instytucji finansowych"},
                  {"A9", "N. NALEŻNOŚCI  WG TYTUŁÓW(N1+N2+N3+N4)z tego:"},
                  {"A16", "N41.   dostaw towarów i usług"}};
    for (const auto &t : teksty)
        EXPECT_EQ(tekst(k, t.adres), QString::fromUtf8(t.tekst)) << t.adres;
    EXPECT_DOUBLE_EQ(liczba(k, "B9"), 7.5);
    // Eight rows, 9 to 16, and twelve columns, B to M, hold the 96 cells. N41ZF is the last of
    // them and lands in M16, and nothing follows in row 17.
    EXPECT_DOUBLE_EQ(liczba(k, "E9"), 1.25);
    EXPECT_DOUBLE_EQ(liczba(k, "M16"), 3.0);
    EXPECT_FALSE(k.contains(QStringLiteral("A17")));
    zamknijSesje(f, QStringLiteral("PRBN"));
}

// The sheet stacks four blocks under each other. The lists vary in length, so the addresses below
// hold for exactly one security and two credits.
TEST_F(ArkuszePRB, TheLiabilitiesSheetHasTheGuaranteesInOrderAndBothLists)
{
    const int podtyp = plan(QStringLiteral("PRBZ"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBZ"), podtyp);
    wiersz(QStringLiteral("JBPRBZE"), id, {{"E", 9.0}, {"E41ZF", 2.0}});
    // Values in the first, fourth and last guarantee rows show that the rows keep their order on
    // the sheet.
    wiersz(QStringLiteral("JBPRBZF"), id, {{"F1", 1.0}, {"F4S", 4.5}, {"F7U", 7.0}});
    wiersz(QStringLiteral("JBPRBZP"), id, {{"LP", 1}, {"PRI", QStringLiteral("s")}, {"PWN", 100.0}, {"PWE", QStringLiteral("EUR")}});
    wiersz(QStringLiteral("JBPRBZK"), id, {{"LP", 1}, {"KZN", 200.0}, {"KZW", QStringLiteral("USD")}});
    wiersz(QStringLiteral("JBPRBZK"), id, {{"LP", 2}, {"KZN", 300.0}, {"KZW", QStringLiteral("CHF")}});
    auto f = pokaz<TfrmInpPRBZJB>(QStringLiteral("PRBZ"), podtyp);
    ASSERT_TRUE(f);
    const QString cel = m_folder.filePath(QStringLiteral("z.xlsx"));
    dialogs->answerFile(cel);
    EXPECT_EQ(f->EksportXlsx(), cel);
    const QJsonObject k = arkusz(cel);
    // Page E fills rows 10 to 17, the guarantees have their title in row 18 and data in rows 20 to
    // 26, the securities take rows 27 to 29, and the credits start at row 30, with their second
    // entry in row 33.
    const struct {
        const char *adres, *tekst;
    } teksty[] = {{"A8", "A. Zobow. wg tytułów dłużnych"},
                  {"I9", "w tym wobec banku centralnego "},
                  {"A10", "ZOBOWIĄZANIA WG TYTUŁÓW DŁUŻNYCH (E1+E2+E3+E4)"},
                  {"A17", "z tytułu dostaw towarów i usług"},
                  {"A18", "Poręczenia i gwarancje"},
                  {"D19", "z tego jednostki grupy I"},
                  {"A23", "wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu sprawozdawczego"},
                  {"A26", "wwartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym"},
                  {"A27", "Wyemitowane papiery wartościowe"},
                  {"A28", "Lp."},
                  {"B28", "Rodzaj instrumentu"},
                  {"F28", "Data wykupu"},
                  {"B29", "s"},
                  {"D29", "EUR"},
                  {"A30", "Kredyty zagraniczne"},
                  {"E31", "Wartość oproc."},
                  {"C33", "CHF"}};
    for (const auto &t : teksty)
        EXPECT_EQ(tekst(k, t.adres), QString::fromUtf8(t.tekst)) << t.adres;
    // F1 is in row 20, so F4S falls in row 20 + 3 = 23 and F7U in row 20 + 6 = 26. A29 and A33
    // hold the entry numbers of the lists.
    const struct {
        const char *adres;
        double kwota;
    } kwoty[] = {{"B10", 9.0}, {"M17", 2.0}, {"B20", 1.0}, {"F23", 4.5}, {"G26", 7.0}, {"A29", 1.0}, {"C29", 100.0},
                 {"A33", 2.0}, {"B33", 300.0}};
    for (const auto &p : kwoty)
        EXPECT_DOUBLE_EQ(liczba(k, p.adres), p.kwota) << p.adres;
    zamknijSesje(f, QStringLiteral("PRBZ"));
}

// Exports a whole group at once. Two units have a report that belongs in the workbook; the others
// each miss one condition and must stay out.
TEST_F(ArkuszePRB, EveryReportOfTheSameGroupAfterWhatWasTypedIsSaved)
{
    // The group's code holds a quote: it is bound, never pasted into the query.
    const QString grupa = QStringLiteral("G'");
    jednostka(101, QStringLiteral("Zakład Gospodarki Komunalnej"));
    jednostka(102, QStringLiteral("Szkoła B"));
    jednostka(103, QStringLiteral("Przedszkole"));
    const int wlasny = plan(QStringLiteral("PRBZ"), grupa);
    const int id = raport(QStringLiteral("PRBZ"), wlasny);
    const int podtyp101 = plan(QStringLiteral("PRBZ"), grupa, 101);
    const int a = raport(QStringLiteral("PRBZ"), podtyp101, 0, 101);
    wiersz(QStringLiteral("JBPRBZE"), a, {{"E", 11.0}}, 101);
    wiersz(QStringLiteral("JBPRBZK"), a, {{"LP", 1}, {"KZN", 44.0}, {"KZW", QStringLiteral("EUR")}}, 101);
    // Unit 102 has a report of the right type in another group, so its 22 may not appear.
    const int innaGrupa = raport(QStringLiteral("PRBZ"), plan(QStringLiteral("PRBZ"), QStringLiteral("G2"), 102), 0, 102);
    wiersz(QStringLiteral("JBPRBZE"), innaGrupa, {{"E", 22.0}}, 102);
    plan(QStringLiteral("PRBZ"), grupa, 103);   // no report: no sheet
    raport(QStringLiteral("PRBN"), plan(QStringLiteral("PRBN"), grupa, 102), 0, 102);   // another type

    auto f = pokaz<TfrmInpPRBZJB>(QStringLiteral("PRBZ"), wlasny);
    ASSERT_TRUE(f);
    // The value is typed but not saved. The export loads other reports into the same module, so it
    // would be lost unless it were stored first.
    wpisz(*f, "E3KO", QStringLiteral("9"));
    const QString cel = m_folder.filePath(QStringLiteral("wszystkie.xlsx"));
    dialogs->answerFile(cel);
    f->Eksportwszystkichsprawozda1->trigger();   // the Xlsx button's menu item
    ASSERT_TRUE(QFile::exists(cel)) << komunikaty().join(QLatin1Char('|')).toStdString();
    ASSERT_GE(dialogs->records().size(), 2);
    // The proposed name has no unit number here, since the workbook covers several units.
    EXPECT_EQ(dialogs->records().at(dialogs->records().size() - 2).file.fileName, QStringLiteral("PRBZ19.xlsx"));
    // What was typed was saved before other units' reports passed through the module.
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZE"), id, QStringLiteral("E3KO")), QStringList{QStringLiteral("9")});
    const QJsonObject pierwszy = arkusz(cel, 0);
    // Only units 100 and 101 have a PRBZ report of this group, hence two sheets, each named with
    // the unit's number first.
    ASSERT_EQ(m_arkusze.size(), 2);
    EXPECT_TRUE(m_arkusze.at(0).toString().startsWith(QStringLiteral("100 ")));
    EXPECT_TRUE(m_arkusze.at(1).toString().startsWith(QStringLiteral("101 ")));
    EXPECT_DOUBLE_EQ(liczba(pierwszy, "C15"), 9.0);
    const QJsonObject drugi = arkusz(cel, 1);
    EXPECT_DOUBLE_EQ(liczba(drugi, "B10"), 11.0);
    EXPECT_EQ(tekst(drugi, "B2"), QStringLiteral("Zobowiązania (BP) Grupa: G'"));
    // With one security the first credit would stand in row 32. Without any, the list is one row
    // shorter and the credit moves up to row 31.
    EXPECT_DOUBLE_EQ(liczba(drugi, "B31"), 44.0);   // no securities: the credits follow at once
    // The form shows its own report again.
    EXPECT_EQ(sesyjny()->MemSprawozd->fieldByName(QStringLiteral("IDSPRAW")).asInteger(), id);
    EXPECT_DOUBLE_EQ(sesyjny()->MemPRBZE->fieldByName(QStringLiteral("E3KO")).asFloat(), 9.0);
    EXPECT_EQ(sesyjny()->MEmPRBZK->recordCount(), 0);
    zamknijSesje(f, QStringLiteral("PRBZ"));
}

// ---- the openers -------------------------------------------------------------------------------------------

TEST_F(FormularzPRB, TheOpenersShowTheirFormsForAPlanRowAndAlwaysEndTheSession)
{
    // Runs the openers by their registered names, as a caller outside the family would, and checks
    // which windows appear and that no session is left.
    ZarejestrujDlugWgTytulow();
    for (const char *n : {"InpPRBNJB.OtworzSprawozdanie", "InpPRBZJB.OtworzSprawozdanie"})
        ASSERT_TRUE(RejestrOtwieraczy::Jest(QString::fromLatin1(n))) << n;
    // The test's own module for the family (the registration replaced the program's).
    zarejestrujRodzine();
    const int n = plan(QStringLiteral("PRBN"), QStringLiteral("G1"));
    raport(QStringLiteral("PRBN"), n);
    const int z = plan(QStringLiteral("PRBZ"), QStringLiteral("G2"));
    raport(QStringLiteral("PRBZ"), z);
    QStringList okna;
    QString grupa;
    // Each window is noted and accepted at once. The group code is read here, while the form still
    // exists, because the opener returns only after closing it.
    okno = [&](QDialog &d) {
        okna << d.objectName();
        if (auto *f = qobject_cast<TFrmInpPRBJB *>(&d))
            grupa = f->KodGrupy();
        return int(QDialog::Accepted);
    };
    // From the current-reports list: the listed plan row directly.
    ArgumentyOtwarcia argumenty;
    // A given plan row makes the choice unnecessary, so the form is the only window expected.
    argumenty.podtyp = z;
    RejestrOtwieraczy::Otworz(QStringLiteral("InpPRBZJB.OtworzSprawozdanie"), argumenty);
    EXPECT_EQ(okna, QStringList{QStringLiteral("frmInpPRBZJB")});
    EXPECT_EQ(grupa, QStringLiteral("G2"));
    EXPECT_EQ(sesyjny(), nullptr);   // released with the session
    // From the main window's button: the plan row chosen first.
    okna.clear();
    RejestrOtwieraczy::Otworz(QStringLiteral("InpPRBNJB.OtworzSprawozdanie"));
    // Two windows come up: the choice of the plan row, accepted as it stands, and then the form.
    // The group changing from G2 to G1 shows that the new form was read.
    ASSERT_EQ(okna.size(), 2);
    EXPECT_EQ(okna.at(1), QStringLiteral("frmInpPRBNJB"));
    EXPECT_EQ(grupa, QStringLiteral("G1"));
    EXPECT_EQ(sesyjny(), nullptr);
    // The registry is shared by the whole process, so the openers are removed before other tests
    // run.
    RejestrOtwieraczy::WyczyscWszystkie();
}

} // namespace
