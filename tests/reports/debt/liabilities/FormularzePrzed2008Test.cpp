// The liabilities and receivables forms of periods before 2008 over a session
// of the family, on both storages: the pages of a year, the keys at the edges
// of the cell groups, the lists of securities, foreign credits and contracts
// with their checks, an approved version, printing (the addressee, the parts
// of the year 2005 on), a group's recount, saving on close and the openers.
#include "BazaZobowiazan.h"
#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "reports/framework/formularz/komorki/KontrolkiKomorek.h"
#include "reports/debt/liabilities/InpN2JB.h"
#include "reports/debt/liabilities/InpZ2JB.h"
#include "reports/debt/liabilities/OtwarcieZN.h"
#include "reports/debt/liabilities/PolaZN.h"
#include "reports/debt/liabilities/Rejestracja.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace {

// The recount tests also expect this number as literal text in the saved ID_JB ("90001|5|2" and
// "90001|4|4"), so a change here must be made there too.
constexpr int kGrupa = 90001;

// What a printout showed: its pages' texts.
struct Podglad {
    // The page count is kept beside the texts because one page yields many texts, so the length of
    // teksty says nothing about the number of pages.
    int strony = 0;
    QStringList teksty;
};

class Przed2008 : public BazaZobowiazan {
protected:
    // The base sets itself up first, then the templates and a default period are added on top. A
    // test that needs another period calls okres() again before it makes its report, because
    // raportOkresu() and wierszOkresu() read the period from kontekst at the moment of the call.
    void SetUp() override
    {
        BazaZobowiazan::SetUp();
        szablony();
        okres(QStringLiteral("07"), QStringLiteral("4"));
    }

    // Opens the session for the report type and builds the form F over it, returning null when no
    // data module came of it, so callers assert the result before using it. Reports and rows have
    // to be stored before this call. The caller ends with zamknijSesje(), which takes the form and
    // the same type.
    template <class F>
    std::unique_ptr<F> pokaz(const QString &typ, bool zBufora = false)
    {
        // This is an EXPECT because the fatal ASSERT macros return without a value and cannot be
        // used in a function that returns one. The collected messages are added so that a failed
        // opening tells its reason.
        EXPECT_TRUE(otworz(typ)) << komunikaty().join(QLatin1Char('|')).toStdString();
        if (!sesyjny())
            return nullptr;
        // The form works on the current session and on its data module, the same tables that
        // tabela() and kwota() reach, so a test can change a record behind the form and watch the
        // form react.
        auto f = std::make_unique<F>(*SesjaSprawozdania::Biezaca(), *sesyjny());
        f->Sterownik().ZBufora = zBufora;
        f->JednostkaGrupowa = kontekst.JednostkaGrupowa();
        return pokazany(std::move(f));
    }
    // A report of the session's unit and period, its IDSPRAW.
    int raportOkresu(const QString &typ = QStringLiteral("Z"), const QDate &zatwierdzony = {})
    {
        // With the default null date the report stays open for changes. The tests of approved
        // versions pass a real date, such as 20 January 2008.
        return raport(kJb, 0, true, typ, kontekst.OKRES, kontekst.ROK, zatwierdzony);
    }
    // Writes a row for the same unit and period that raportOkresu() uses, so the id has to come
    // from a report made since the last okres().
    void wierszOkresu(const QString &tabela, int id, const QVariantMap &w) { wiersz(tabela, id, kJb, w, kontekst.OKRES, kontekst.ROK); }

    // The print button with the addressee chosen or declined; the preview, if one was shown.
    std::optional<Podglad> drukuj(TFrmInpJB &f, bool adresat)
    {
        // Stays empty unless a preview comes up, which lets a test tell a declined printout from
        // one that was shown with no pages.
        std::optional<Podglad> wynik;
        // The handler answers the dialogs that come up while the click below is still running. It
        // tells them apart by class: the addressee gets the answer the test chose, the preview is
        // read and closed, and other dialogs are rejected.
        okno = [&](QDialog &d) {
            if (qobject_cast<TfrmAdresat *>(&d))
                return adresat ? int(QDialog::Accepted) : int(QDialog::Rejected);
            if (auto *p = qobject_cast<TPodgladForm *>(&d)) {
                // The pages and texts are taken out here, while the preview still exists; after
                // the handler returns only the copy in wynik is used.
                const druk::PrzygotowanyWydruk w = p->wydruk();
                wynik = Podglad{int(w.strony.size()), w.teksty()};
            }
            return int(QDialog::Rejected);
        };
        f.btnView->click();
        // The handler refers to local variables of this method, so it must be taken away before
        // they go out of scope.
        okno = nullptr;
        return wynik;
    }
    // Takes a pointer to a member of the data module, so a test can name a table, or loop over
    // several, without having the module at hand. The reference holds only while the session is
    // open.
    db::MemTable &tabela(db::MemTable *TdtmSprawJB_ZN::*t) { return *(sesyjny()->*t); }
    // Reads the liabilities record, so it fits only a session of type "Z"; the receivables tests
    // read MemN2 themselves.
    double kwota(const char *pole) { return sesyjny()->MemZ2->fieldByName(QString::fromLatin1(pole)).asFloat(); }
    // Asks for the tab and not for the page widget, because a page that is not the current one is
    // hidden even when its tab is shown.
    static bool widoczna(const TFrmInpZ2JB &f, QWidget *strona) { return f.PCtrl->isTabVisible(f.PCtrl->indexOf(strona)); }
    static QString kolumna(const db::DataGrid *g) { return KontrolkiKomorek::PoleKolumny(g, g->currentIndex().column()); }
    // The column is set before the key is sent, and that move can itself run the check of the
    // column being left. A test that counts messages should allow for this.
    static void klawiszSiatki(db::DataGrid *g, const QString &pole, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        KontrolkiKomorek::UstawKolumne(g, pole);
        g->setFocus();
        QTest::keyClick(g, k, m);
        QApplication::processEvents();   // the moves the grid's key filter posts
    }
};

// ---- Rb-Z: pages, keys, cells --------------------------------------------------------------------------

TEST_F(Przed2008, TheLiabilitiesPagesFollowTheYearAndKPB1TheMiddleOf2006)
{
    // The cases stand on both sides of each switch: parts 4 and 5 appear between 04 and 05, and
    // KPB1 goes away between periods 1 and 2 of 06. Rows 04 and 07 differ in both flags.
    const struct {
        const char *rok, *okres;
        bool czesci, kpb1;
    } przypadki[] = {
        {"04", "4", false, true}, {"05", "4", true, true}, {"06", "1", true, true},
        {"06", "2", true, false}, {"07", "4", true, false},
    };
    for (const auto &p : przypadki) {
        const std::string opis = std::string(p.rok) + "/" + p.okres;
        okres(QString::fromLatin1(p.rok), QString::fromLatin1(p.okres));
        raportOkresu();
        auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
        ASSERT_TRUE(f) << opis;
        for (QWidget *s : {f->TsZobowiazania, f->TsPoreczenia, f->TsPapiery, f->TsKredyty})
            EXPECT_TRUE(widoczna(*f, s)) << opis;
        EXPECT_EQ(widoczna(*f, f->TsCzesc4), p.czesci) << opis;
        EXPECT_EQ(widoczna(*f, f->TsCzesc5), p.czesci) << opis;
        // isVisibleTo() asks whether the cell would show if its page did. Plain visibility would
        // be false here in each case, as the form opens on TsZobowiazania. That is also why 04 can
        // expect KPB1 to be shown while the tab of its page is hidden.
        EXPECT_EQ(f->Komorka(QStringLiteral("KPB1"))->isVisibleTo(f->TsCzesc4), p.kpb1) << opis;
        EXPECT_EQ(f->Komorka(QStringLiteral("KPB1D"))->isVisibleTo(f->TsCzesc4), p.kpb1) << opis;
        // XKPB1 takes the opposite state: it shows exactly when the KPB1 cells do not.
        EXPECT_EQ(f->XKPB1->isVisibleTo(f->TsCzesc4), !p.kpb1) << opis;
        EXPECT_EQ(f->windowTitle().left(4), QStringLiteral("Rb-Z")) << opis;
        EXPECT_EQ(f->PCtrl->currentWidget(), f->TsZobowiazania) << opis;
        EXPECT_EQ(f->focusWidget(), f->Komorka(QStringLiteral("E"))) << opis;
        // The template of the period: the form before 2008.
        EXPECT_TRUE(f->frReport1.PlikZaladowany().endsWith(QStringLiteral("/jb_frSprZ_2007.frf"))) << opis;
        // Each case closes its form and session before the next one sets another period and opens
        // again.
        zamknijSesje(f, QStringLiteral("Z"));
    }
}

// Both older forms print with "Podgląd" at once (no empty drop-down); the
// liabilities form's navigator deletes rows on the lists' pages only.
TEST_F(Przed2008, PreviewPrintsAtOnceAndOnlyTheListsPagesDeleteRows)
{
    okres(QStringLiteral("07"), QStringLiteral("4"));
    raportOkresu();
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->btnView->text(), QStringLiteral("Podgląd"));
    EXPECT_EQ(f->btnView->menu(), nullptr);
    auto *usun = f->DBNavigator1->findChild<QToolButton *>(QStringLiteral("NavDelete"));
    ASSERT_TRUE(usun);
    // The first page comes again at the end, so the button is also seen to disappear after a page
    // that showed it, and not just to start hidden.
    const struct {
        QWidget *strona;
        bool usuwanie;
    } strony[] = {{f->TsZobowiazania, false}, {f->TsPapiery, true}, {f->TsPoreczenia, false}, {f->TsKredyty, true},
                  {f->TsCzesc4, false}, {f->TsCzesc5, true}, {f->TsZobowiazania, false}};
    for (const auto &s : strony) {
        f->PCtrl->setCurrentWidget(s.strona);
        EXPECT_EQ(usun->isVisibleTo(f.get()), s.usuwanie) << s.strona->objectName().toStdString();
    }
    // The liabilities session ends before the receivables one is opened in the same test.
    zamknijSesje(f, QStringLiteral("Z"));

    raportOkresu(QStringLiteral("N"));
    auto n = pokaz<TFrmInpN2JB>(QStringLiteral("N"));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->btnView->text(), QStringLiteral("Podgląd"));
    EXPECT_EQ(n->btnView->menu(), nullptr);
    zamknijSesje(n, QStringLiteral("N"));
}

TEST_F(Przed2008, PartsFourAndFiveOfTheYear2004AreKeptThoughNotShown)
{
    okres(QStringLiteral("04"), QStringLiteral("4"));
    const int id = raportOkresu();
    // The rows are stored before the form opens, so they pass through the session's tables and
    // back on saving, even though the year 04 hides the pages that would show them.
    wierszOkresu(QStringLiteral("JBZ2KP"), id, {{"LP", 1}, {"KPB", 5.0}, {"KP_C1", 8.0}});
    wierszOkresu(QStringLiteral("JBZ2ZB"), id, {{"LP", 1}, {"ZBAN", 300.0}, {"ZBAU", 1}});
    wierszOkresu(QStringLiteral("JBZ2"), id, {{"E12KI", 4.0}});
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    // One typed cell gives the save a real change to write, so the kept values below are checked
    // after a save that did change the report.
    wpisz(*f, "E3KC", QStringLiteral("2"));
    f->accept();
    // zapisane() gives one string for each stored row, with the columns in the order asked for and
    // joined by a bar: KPB 5 and KP_C1 8 read "5|8".
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2KP"), id, QStringLiteral("KPB, KP_C1")), QStringList{QStringLiteral("5|8")});
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2ZB"), id, QStringLiteral("ZBAN, ZBAU")), QStringList{QStringLiteral("300|1")});
    // The fields without a cell on this form are kept too.
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("E3KC, E12KI")), QStringList{QStringLiteral("2|4")});
    zamknijSesje(f, QStringLiteral("Z"));
}

TEST_F(Przed2008, KeysAtTheEdgesOfTheCellGroupsTurnThePages)
{
    // The last case below turns to part 5, whose page is shown from the year 05 on.
    okres(QStringLiteral("05"), QStringLiteral("4"));
    raportOkresu();
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    // Messages told while the form was opening are dropped, so the exact comparison below sees
    // those of the key alone.
    dialogs->clear();
    // Before the first cell of the report: the message, the page stays.
    EXPECT_EQ(klawisz(*f, "E", Qt::Key_Up), f->TsZobowiazania);
    QApplication::processEvents();   // told once the key is handled
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("To jest pierwsze pole sprawozdania.")});
    EXPECT_EQ(f->focusWidget(), f->Komorka(QStringLiteral("E")));
    // Pages are named by pointers to members and resolved against the form in the loop. Each case
    // puts itself on its own starting cell, so it does not depend on where the previous one ended.
    // Down and Return are both tried at the last cells, since they must lead to the same page.
    const struct {
        const char *pole;
        Qt::Key k;
        QWidget *TFrmInpZ2JB::*strona;
    } przypadki[] = {
        {"E", Qt::Key_Down, &TFrmInpZ2JB::TsZobowiazania},      // inside the group
        {"E41ZF", Qt::Key_Down, &TFrmInpZ2JB::TsPoreczenia},    // past the last cell
        {"E41ZF", Qt::Key_Return, &TFrmInpZ2JB::TsPoreczenia},
        {"F2", Qt::Key_Up, &TFrmInpZ2JB::TsZobowiazania},       // before the first cell of another group
        {"F12U", Qt::Key_Down, &TFrmInpZ2JB::TsPapiery},
        {"F12U", Qt::Key_Return, &TFrmInpZ2JB::TsPapiery},
        {"KPB", Qt::Key_Up, &TFrmInpZ2JB::TsPapiery},
        {"KPI2D", Qt::Key_Return, &TFrmInpZ2JB::TsCzesc5},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(klawisz(*f, p.pole, p.k), (*f).*p.strona) << p.pole << " " << p.k;
    QApplication::processEvents();
    // Still the one message from the first cell: turning a page, in either direction, tells the
    // user nothing.
    EXPECT_EQ(komunikaty().size(), 1);
    zamknijSesje(f, QStringLiteral("Z"));
}

TEST_F(Przed2008, TypingIntoACellChangesNoOtherCell)
{
    const int id = raportOkresu();
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    // The fields E11, E1KR and E are close to this one by name, and the test holds that they stay
    // 0: the form does not carry a typed amount into any other field.
    wpisz(*f, "E11KR", QStringLiteral("10"));
    wpisz(*f, "F9P", QStringLiteral("2,5"));
    // Goes through the whole field list and not just the neighbours, so a field added to PolaZ2()
    // is covered without a change here. The comma typed in "2,5" must arrive as the number 2.5.
    for (const QString &p : PolaZN::PolaZ2()) {
        const double oczekiwana = p == QLatin1String("E11KR") ? 10.0 : p == QLatin1String("F9P") ? 2.5 : 0.0;
        EXPECT_DOUBLE_EQ(kwota(p.toLatin1().constData()), oczekiwana) << p.toStdString();
    }
    f->accept();
    // The same holds after saving. The replaced comma makes the expected row "10|0|0|0|2.5|0": the
    // two typed amounts, with zeros in the fields around them.
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("E11KR, E11, E1KR, E, F9P, F9")),
              QStringList{QStringLiteral("10|0|0|0|2,5|0").replace(QLatin1Char(','), QLatin1Char('.'))});
    zamknijSesje(f, QStringLiteral("Z"));
}

// ---- Rb-Z: the lists ------------------------------------------------------------------------------------

TEST_F(Przed2008, ASecuritiesRowTakesItsCurrencyAndIsCheckedBeforeItIsPosted)
{
    raportOkresu();
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    f->PCtrl->setCurrentWidget(f->TsPapiery);
    db::MemTable &pw = tabela(&TdtmSprawJB_ZN::MemZ2PW);
    // The new row gets its defaults at once, before anything is typed: the currency PLN, the next
    // LP and the cursor in the instrument column.
    pw.append();
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PWE")).asString(), QStringLiteral("PLN"));
    EXPECT_EQ(pw.fieldByName(QStringLiteral("LP")).asInteger(), 1);
    EXPECT_EQ(kolumna(f->GridPW), QStringLiteral("PI"));

    // Leaving the empty instrument: "s" and the chooser, no message.
    dialogs->clear();
    // Moving to another column is what triggers the check of the one being left. An empty
    // instrument is filled in silently, unlike an unknown code, which is told to the user first.
    KontrolkiKomorek::UstawKolumne(f->GridPW, QStringLiteral("PWN"));
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PI")).asString(), QStringLiteral("s"));
    EXPECT_TRUE(f->RXLookPI->isVisible());
    EXPECT_TRUE(komunikaty().isEmpty());
    // The chooser is closed so that the refusals below start from the grid alone.
    f->RXLookPI->Zamknij();

    // The checks in their order; the first broken one is told with its column.
    const struct {
        QVariantMap wartosci;
        const char *kolumna, *komunikat;
    } przypadki[] = {
        {{{"PWN", 0.0}, {"PWE", QString()}}, "PWN", "Proszę wprowadzić wartość w pole \"Wartość nominalna\"."},
        {{{"PWN", 100.0}, {"PWE", QStringLiteral("  ")}}, "PWE", "Proszę wprowadzić wartość w pole \"Waluta emisji\"."},
        {{{"PWE", QStringLiteral("EUR")}}, "PDE", "Proszę wprowadzić wartość w pole \"Data emisji\"."},
        {{{"PDE", QDate(1899, 12, 30)}}, "PDE", "Proszę wprowadzić wartość w pole \"Data emisji\"."},
        {{{"PDE", QDate(2007, 6, 1)}}, "PDW", "Proszę wprowadzić wartość w pole \"Data wykupu\"."},
        {{{"PDW", QDate(2007, 5, 31)}}, "PDW", "Data wykupu jest wcześniejsza od daty emisji."},
    };
    for (const auto &p : przypadki) {
        for (auto it = p.wartosci.cbegin(); it != p.wartosci.cend(); ++it)
            pw.fieldByName(it.key()).setValue(it.value());
        dialogs->clear();
        // The form is moved to another page first, so that finding TsPapiery current afterwards
        // proves the refusal brought the user back to the faulty column.
        f->PCtrl->setCurrentWidget(f->TsZobowiazania);
        EXPECT_THROW(pw.post(), EAbort) << p.kolumna;
        QApplication::processEvents();   // the refusal is told once the post is over
        // A refused new row stays in insert with its values, ready to be corrected. A stored row
        // is treated otherwise: its changes are undone, as the next test shows.
        EXPECT_EQ(pw.state(), db::DataSetState::Insert) << p.kolumna;
        ASSERT_EQ(dialogs->records().size(), 1) << p.kolumna;
        EXPECT_EQ(dialogs->records().at(0).message.caption, KontrolaDat::TytulKomunikatu());
        EXPECT_EQ(dialogs->records().at(0).message.text, QString::fromUtf8(p.komunikat));
        EXPECT_EQ(f->PCtrl->currentWidget(), f->TsPapiery) << p.kolumna;
        EXPECT_EQ(kolumna(f->GridPW), QString::fromLatin1(p.kolumna));
    }
    // The same dates pass.
    pw.fieldByName(QStringLiteral("PDW")).setAsDate(QDate(2007, 6, 1));
    pw.post();
    // An indexed instrument is one of the list, and the chooser offers it.
    pw.append();
    // PWE is left out on purpose, because append() has already filled it with PLN and the row
    // would be refused without a currency.
    for (const auto &[pole, w] : {std::pair{"PI", QVariant(QStringLiteral("i"))}, {"PWN", 5.0}, {"PDE", QDate(2007, 1, 1)},
                                  {"PDW", QDate(2009, 1, 1)}})
        pw.fieldByName(QString::fromLatin1(pole)).setValue(w);
    pw.post();
    EXPECT_GE(f->RXLookPI->findData(QStringLiteral("i")), 0);
    QStringList lp;
    for (pw.first(); !pw.eof(); pw.next())
        lp << pw.fieldByName(QStringLiteral("LP")).asString() + pw.fieldByName(QStringLiteral("PI")).asString();
    // The six refused posts used up no number: the first row that got through is 1 and the next is
    // 2.
    EXPECT_EQ(lp, (QStringList{QStringLiteral("1s"), QStringLiteral("2i")}));
    zamknijSesje(f, QStringLiteral("Z"));
}

TEST_F(Przed2008, TheInstrumentCheckSetsAFixedRateAndOpensTheChooser)
{
    const int id = raportOkresu();
    // Two stored rows, one with a code that the chooser offers ("z") and one with a code it does
    // not know ("x"). Writing them straight to storage is how an unknown code gets past the form's
    // checks.
    for (const char *pi : {"z", "x"})
        wierszOkresu(QStringLiteral("JBZ2PW"), id, {{"LP", 1}, {"PI", QString::fromLatin1(pi)}, {"PWN", 7.0},
                                                    {"PWE", QStringLiteral("PLN")}, {"PDE", QDate(2007, 1, 1)},
                                                    {"PDW", QDate(2008, 1, 1)}});
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    f->PCtrl->setCurrentWidget(f->TsPapiery);
    db::MemTable &pw = tabela(&TdtmSprawJB_ZN::MemZ2PW);
    dialogs->clear();

    // F5 on the instrument: forced, without a message.
    pw.first();
    // F5 replaces even a valid code: the row held "z" and now holds "s" until the user picks
    // something.
    klawiszSiatki(f->GridPW, QStringLiteral("PI"), Qt::Key_F5);
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PI")).asString(), QStringLiteral("s"));
    EXPECT_TRUE(f->RXLookPI->isVisible());
    EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(QLatin1Char('|')).toStdString();
    // Choosing from the list writes the code and gives the grid back.
    f->RXLookPI->Wybierz(f->RXLookPI->findData(QStringLiteral("z")));
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PI")).asString(), QStringLiteral("z"));
    EXPECT_FALSE(f->RXLookPI->isVisible());
    // Posting ends the edit of the first row, so moving to the last one starts from a settled
    // table.
    pw.post();

    // Leaving the column of a stored unknown instrument: the message, then "s".
    pw.last();
    KontrolkiKomorek::UstawKolumne(f->GridPW, QStringLiteral("PI"));
    // Two moves are needed: the first puts the cursor in the instrument column, the second leaves
    // it, and it is the leaving that runs the check.
    KontrolkiKomorek::UstawKolumne(f->GridPW, QStringLiteral("PWE"));
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Podaj wartość ze słownika.")});
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PI")).asString(), QStringLiteral("s"));
    // Cancelling brings back the stored "x", which the following refusal needs; with the "s" just
    // set the post would have no unknown code to refuse.
    pw.cancel();

    // Posting a stored row with an unknown instrument: refused and its changes undone.
    pw.last();
    pw.edit();
    // The amount is changed from 7 to 99 so that the undoing can be seen: after the refused post
    // the row must read 7 again.
    pw.fieldByName(QStringLiteral("PWN")).setAsFloat(99);
    EXPECT_THROW(pw.post(), EAbort);
    QApplication::processEvents();   // the refusal is told once the post is over
    EXPECT_FALSE(pw.isEditing());
    EXPECT_DOUBLE_EQ(pw.fieldByName(QStringLiteral("PWN")).asFloat(), 7.0);
    EXPECT_EQ(pw.fieldByName(QStringLiteral("PI")).asString(), QStringLiteral("x"));
    // Shift+Delete deletes at once.
    dialogs->clear();
    // One of the two rows goes, with no question asked.
    klawiszSiatki(f->GridPW, QStringLiteral("PI"), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(pw.recordCount(), 1);
    EXPECT_TRUE(komunikaty().isEmpty());
    zamknijSesje(f, QStringLiteral("Z"));
}

TEST_F(Przed2008, ForeignCreditsAreCheckedRenumberedAndTakeTheCurrencyOfTheMenu)
{
    raportOkresu();
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    f->PCtrl->setCurrentWidget(f->TsKredyty);
    db::MemTable &kz = tabela(&TdtmSprawJB_ZN::MemZ2KZ);
    // Leaves the new row unposted, so that each caller decides whether the post is expected to
    // pass or to be refused.
    auto kredyt = [&kz](double kwota, const QDate &zaciagniety, const QDate &splata) {
        kz.append();
        kz.fieldByName(QStringLiteral("KZN")).setAsFloat(kwota);
        kz.fieldByName(QStringLiteral("KDZ")).setAsDate(zaciagniety);
        kz.fieldByName(QStringLiteral("KDS")).setAsDate(splata);
    };
    dialogs->clear();
    // Both rules are broken at once, the amount being 0 and the repayment earlier than the
    // drawing. The amount is told first, and the dates come up only once it is mended, on the same
    // unposted row.
    kredyt(0, QDate(2015, 6, 30), QDate(2015, 6, 1));
    EXPECT_EQ(kz.fieldByName(QStringLiteral("KZW")).asString(), QStringLiteral("PLN"));
    EXPECT_THROW(kz.post(), EAbort);
    QApplication::processEvents();   // the refusal is told once the post is over
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Proszę wprowadzić wartość w pole \"Wartość nominalna\".")});
    kz.fieldByName(QStringLiteral("KZN")).setAsFloat(10);
    dialogs->clear();
    EXPECT_THROW(kz.post(), EAbort);
    QApplication::processEvents();   // the refusal is told once the post is over
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia.")});
    EXPECT_EQ(kolumna(f->GridKZ), QStringLiteral("KDS"));
    // Repayment on the very day of drawing, 30 June 2015, is accepted; only an earlier day is
    // refused.
    kz.fieldByName(QStringLiteral("KDS")).setAsDate(QDate(2015, 6, 30));
    kz.post();
    // Adds the amounts 20 and 30 after the first 10, so that the amounts tell the rows apart once
    // they are renumbered.
    for (int i = 2; i <= 3; ++i) {
        kredyt(i * 10, QDate(2007, 1, i), QDate(2010, 1, i));
        kz.post();
    }
    // The menu: F5 in the currency column only.
    klawiszSiatki(f->GridKZ, QStringLiteral("KZN"), Qt::Key_F5);
    EXPECT_FALSE(f->PopupWaluty->isVisible());
    klawiszSiatki(f->GridKZ, QStringLiteral("KZW"), Qt::Key_F5);
    EXPECT_TRUE(f->PopupWaluty->isVisible());
    f->PopupWaluty->hide();
    // The menu entry's whole text is passed, and only the code in front of the dash ends up in the
    // row: "USD - USA" gives USD.
    f->PLN1Click(QStringLiteral("USD - USA"));
    kz.post();
    EXPECT_EQ(kz.fieldByName(QStringLiteral("KZW")).asString(), QStringLiteral("USD"));
    // Deleting the second of three renumbers the rest 1, 2.
    kz.first();
    kz.next();
    // The row of 20 goes and the row of 30 moves from LP 3 to 2, leaving no gap.
    kz.deleteRecord();
    QStringList lp;
    for (kz.first(); !kz.eof(); kz.next())
        lp << kz.fieldByName(QStringLiteral("LP")).asString() + QLatin1Char(':') + kz.fieldByName(QStringLiteral("KZN")).asString();
    EXPECT_EQ(lp, (QStringList{QStringLiteral("1:10"), QStringLiteral("2:30")}));
    zamknijSesje(f, QStringLiteral("Z"));
}

TEST_F(Przed2008, EnterTogglesAContractsBoxOnlyWhileTheReportMayBeChanged)
{
    for (const bool zatwierdzony : {false, true}) {
        // The approved report gets a period of its own, so the second pass does not meet the
        // report stored by the first.
        okres(QStringLiteral("07"), zatwierdzony ? QStringLiteral("3") : QStringLiteral("4"));
        const int id = raportOkresu(QStringLiteral("Z"), zatwierdzony ? QDate(2008, 1, 20) : QDate());
        wierszOkresu(QStringLiteral("JBZ2ZB"), id, {{"LP", 1}, {"ZBAN", 300.0}, {"ZBAU", 0}, {"ZBBU", 1}});
        auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
        ASSERT_TRUE(f);
        f->PCtrl->setCurrentWidget(f->TsCzesc5);
        db::MemTable &zb = tabela(&TdtmSprawJB_ZN::MemZ2ZB);
        zb.first();
        // The grid's box is the Boolean field ZBBUX, while the table stores the number ZBBU; a
        // stored 1 has to show as ticked. Enter below must change both sides of such a pair
        // together.
        EXPECT_TRUE(zb.fieldByName(QStringLiteral("ZBBUX")).asBoolean());
        klawiszSiatki(f->GridZB, QStringLiteral("ZBAUX"), Qt::Key_Return);
        EXPECT_EQ(zb.fieldByName(QStringLiteral("ZBAUX")).asBoolean(), !zatwierdzony) << zatwierdzony;
        EXPECT_EQ(zb.fieldByName(QStringLiteral("ZBAU")).asInteger(), zatwierdzony ? 0 : 1) << zatwierdzony;
        // Enter goes on to the next column of a report that may be changed.
        EXPECT_EQ(kolumna(f->GridZB), zatwierdzony ? QStringLiteral("ZBAUX") : QStringLiteral("ZBBN"));
        f->accept();
        // What is saved is the number behind the box: the open report goes from "0|1" to "1|1",
        // and the approved one keeps "0|1" even after accept().
        EXPECT_EQ(zapisane(QStringLiteral("JBZ2ZB"), id, QStringLiteral("ZBAU, ZBBU")),
                  QStringList{zatwierdzony ? QStringLiteral("0|1") : QStringLiteral("1|1")});
        zamknijSesje(f, QStringLiteral("Z"));
    }
}

TEST_F(Przed2008, AnApprovedLiabilitiesReportIsOnlyLookedAt)
{
    const int id = raportOkresu(QStringLiteral("Z"), QDate(2008, 1, 20));
    wierszOkresu(QStringLiteral("JBZ2"), id, {{"E11KR", 10.0}});
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    // The sample takes cells from three pages, among them ones where the arrow keys turn the page,
    // and asks for both properties: read-only and disabled.
    for (const char *p : {"E11KR", "E", "F2", "F12U", "KPB", "KPI2D"}) {
        EXPECT_TRUE(f->Komorka(QString::fromLatin1(p))->isReadOnly()) << p;
        EXPECT_FALSE(f->Komorka(QString::fromLatin1(p))->isEnabled()) << p;
    }
    EXPECT_EQ(f->TloKomorki(QStringLiteral("E11KR")), QColor(Qt::white));   // page 1 stays readable
    // The tables are checked as well as the cells and grids, because code that writes to a table
    // directly would pass by the controls.
    for (db::MemTable *TdtmSprawJB_ZN::*t : {&TdtmSprawJB_ZN::MemZ2, &TdtmSprawJB_ZN::MemZ2PW, &TdtmSprawJB_ZN::MemZ2KZ,
                                             &TdtmSprawJB_ZN::MemZ2ZB, &TdtmSprawJB_ZN::MemZ2KP})
        EXPECT_TRUE(tabela(t).readOnly());
    for (db::DataGrid *g : {f->GridPW, f->GridKZ, f->GridZB})
        EXPECT_TRUE(g->readOnly()) << g->objectName().toStdString();
    EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
    EXPECT_FALSE(f->EdDataS->isEnabled());
    // The form normally opens with the cursor in this cell, but on an approved report the cell is
    // disabled and must not have it.
    EXPECT_EQ(f->focusWidget() == f->Komorka(QStringLiteral("E")), false);
    zamknijSesje(f, QStringLiteral("Z"));
}

// ---- Rb-Z: printing, a group, the opener -----------------------------------------------------------------

TEST_F(Przed2008, ThePrintoutLeavesPartsFourAndFiveOutBefore2005)
{
    for (const char *r : {"04", "05"}) {
        SCOPED_TRACE(r);
        okres(QString::fromLatin1(r), QStringLiteral("4"));
        const int id = raportOkresu();
        auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->btnView->text(), QStringLiteral("Podgląd"));
        wpisz(*f, "E3KK", QStringLiteral("1234,5"));
        // The report is saved before the addressee is asked; declining it shows nothing.
        EXPECT_FALSE(drukuj(*f, false));
        EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("E3KK")), QStringList{QStringLiteral("1234.5")});
        const std::optional<Podglad> p = drukuj(*f, true);
        ASSERT_TRUE(p) << komunikaty().join(QLatin1Char('|')).toStdString();
        const bool czesci = r == std::string("05");
        // Parts 4 and 5 account for two pages, 7 against 5. The third printout repeats the count
        // to show that leaving them out, or in, does not wear off or add up.
        EXPECT_EQ(p->strony, czesci ? 7 : 5);
        EXPECT_TRUE(p->teksty.contains(QStringLiteral("1 234,50")));
        EXPECT_EQ(p->teksty.contains(QStringLiteral("Część 4. Kredyty i pożyczki")), czesci);
        // The template loaded once keeps its pages for the next printout of the form.
        EXPECT_EQ(drukuj(*f, true)->strony, czesci ? 7 : 5);
        zamknijSesje(f, QStringLiteral("Z"));
    }
}

TEST_F(Przed2008, AGroupsOpenLiabilitiesReportIsRecountedWhenTheUserAgrees)
{
    jednostka(kGrupa, QStringLiteral("Grupa"), QStringLiteral("999999999"), QStringLiteral("4"), QStringLiteral("07"),
              QStringLiteral("G"));
    // The unit is tied to the group for the same period as the report; the amounts to be summed
    // come from this member's own report.
    czlonek(kGrupa, kJb, QStringLiteral("4"), QStringLiteral("07"));
    const int czlonkowski = raportOkresu();
    wierszOkresu(QStringLiteral("JBZ2"), czlonkowski, {{"E3KK", 5.0}, {"F12", 2.0}});
    wierszOkresu(QStringLiteral("JBZ2PW"), czlonkowski, {{"LP", 1}, {"PI", QStringLiteral("s")}, {"PWN", 9.0}});
    // The context moves to the group only after the member's rows are stored. The group's report
    // is made with raport() directly, since raportOkresu() always takes the unit kJb.
    kontekst.ID_JB = kGrupa;
    const int id = raport(kGrupa, 0, true, QStringLiteral("Z"), QStringLiteral("4"), QStringLiteral("07"));
    // The answer is laid ready before the form opens, because the question comes up in the course
    // of showing it.
    dialogs->answer(ui::Button::Yes);
    auto f = pokaz<TFrmInpZ2JB>(QStringLiteral("Z"));
    ASSERT_TRUE(f);
    QApplication::processEvents();
    // Only this question is counted, so other messages told on opening do not matter here.
    EXPECT_EQ(komunikaty().count(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")), 1);
    // With a single member the sum equals that member's amount, and its one row of securities
    // becomes the group's one row.
    EXPECT_DOUBLE_EQ(kwota("E3KK"), 5.0);
    EXPECT_EQ(tabela(&TdtmSprawJB_ZN::MemZ2PW).recordCount(), 1);
    f->accept();
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2"), id, QStringLiteral("ID_JB, E3KK, F12")), QStringList{QStringLiteral("90001|5|2")});
    EXPECT_EQ(zapisane(QStringLiteral("JBZ2PW"), id, QStringLiteral("PWN")), QStringList{QStringLiteral("9")});
    zamknijSesje(f, QStringLiteral("Z"));
}

TEST_F(Przed2008, TheOpenersShowTheirFormsAndAlwaysEndTheSession)
{
    // The openers are looked up by name, so they have to be registered before the loop asks for
    // them.
    ZarejestrujZobowiazania();
    zarejestrujRodzine();   // the test's own module for the family
    const struct {
        const char *otwieracz, *typ, *forma;
    } przypadki[] = {{"InpZ2JB.OtworzSprawozdanie", "Z", "FrmInpZ2JB"}, {"InpN2JB.OtworzSprawozdanie", "N", "FrmInpN2JB"}};
    for (const auto &p : przypadki) {
        ASSERT_TRUE(RejestrOtwieraczy::Jest(QString::fromLatin1(p.otwieracz))) << p.otwieracz;
        raportOkresu(QString::fromLatin1(p.typ));
        QString forma;
        // Notes which form came up and accepts it at once, so the opener can run through to its
        // end without a user.
        okno = [&forma](QDialog &d) {
            forma = d.objectName();
            return int(QDialog::Accepted);
        };
        RejestrOtwieraczy::Otworz(QString::fromLatin1(p.otwieracz));
        EXPECT_EQ(forma, QString::fromLatin1(p.forma));
        EXPECT_EQ(sesyjny(), nullptr) << p.otwieracz;   // released with the session
    }
    // The registry is shared beyond this test, so it is emptied to keep these openers from
    // reaching the tests that follow.
    RejestrOtwieraczy::WyczyscWszystkie();
}

// ---- Rb-N ---------------------------------------------------------------------------------------------

TEST_F(Przed2008, EnterMovesToTheNextReceivablesCellAndStopsAtTheLast)
{
    raportOkresu(QStringLiteral("N"));
    auto f = pokaz<TFrmInpN2JB>(QStringLiteral("N"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle().left(4), QStringLiteral("Rb-N"));
    EXPECT_EQ(f->focusWidget(), f->Komorka(QStringLiteral("N")));
    dialogs->clear();
    klawisz(*f, "N", Qt::Key_Return);
    EXPECT_EQ(f->focusWidget(), f->Komorka(QStringLiteral("N1")));
    // The liabilities form tells the user about the first cell in the same place; this form stays
    // silent on Up and speaks only when Enter has nowhere to go.
    klawisz(*f, "N", Qt::Key_Up);   // the other keys say nothing at the edges
    EXPECT_TRUE(komunikaty().isEmpty());
    klawisz(*f, "N41ZF", Qt::Key_Return);
    EXPECT_TRUE(komunikaty().isEmpty());   // not from inside the key
    QApplication::processEvents();
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("To już ostatnie pole sprawozdania.")});
    EXPECT_EQ(f->focusWidget(), f->Komorka(QStringLiteral("N41ZF")));
    zamknijSesje(f, QStringLiteral("N"));
}

TEST_F(Przed2008, DecliningTheAddresseePrintsNothingAndSavesNothing)
{
    const int id = raportOkresu(QStringLiteral("N"));
    wierszOkresu(QStringLiteral("JBN2"), id, {{"NKO", 1.0}});
    auto f = pokaz<TFrmInpN2JB>(QStringLiteral("N"));
    ASSERT_TRUE(f);
    wpisz(*f, "NKO", QStringLiteral("5"));
    // The stored amount must still be 1 although the cell already shows 5: here saving waits until
    // an addressee is chosen.
    EXPECT_FALSE(drukuj(*f, false));
    EXPECT_EQ(zapisane(QStringLiteral("JBN2"), id, QStringLiteral("NKO")), QStringList{QStringLiteral("1")});
    // Chosen: saved first, then shown, without the template editor.
    EXPECT_EQ(f->TrybProjektowaniaWydruku, 0);
    const std::optional<Podglad> p = drukuj(*f, true);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->strony, 1);
    EXPECT_TRUE(p->teksty.contains(QStringLiteral("SPRAWOZDANIE Rb-N")));
    EXPECT_TRUE(p->teksty.contains(QStringLiteral("5,00")));
    // A field that was never filled in, N41ZF, is stored as 0 and not left empty.
    EXPECT_EQ(zapisane(QStringLiteral("JBN2"), id, QStringLiteral("NKO, N41ZF")), QStringList{QStringLiteral("5|0")});
    zamknijSesje(f, QStringLiteral("N"));
}

TEST_F(Przed2008, AnApprovedReceivablesReportIsReadOnly)
{
    for (const bool zatwierdzony : {false, true}) {
        // Separate periods keep the open and the approved report of the two passes apart.
        okres(QStringLiteral("07"), zatwierdzony ? QStringLiteral("3") : QStringLiteral("4"));
        const int id = raportOkresu(QStringLiteral("N"), zatwierdzony ? QDate(2008, 1, 20) : QDate());
        auto f = pokaz<TFrmInpN2JB>(QStringLiteral("N"));
        ASSERT_TRUE(f);
        for (const char *p : {"N", "N3KC", "N41ZF"}) {
            EXPECT_EQ(f->Komorka(QString::fromLatin1(p))->isReadOnly(), zatwierdzony) << p;
            EXPECT_EQ(f->Komorka(QString::fromLatin1(p))->isEnabled(), !zatwierdzony) << p;
        }
        EXPECT_EQ(f->DBNavigator1->isEnabled(), !zatwierdzony);
        EXPECT_EQ(sesyjny()->MemN2->readOnly(), zatwierdzony);
        EXPECT_EQ(f->BtnWeryfikuj->text(), zatwierdzony ? QStringLiteral("Błędy") : QStringLiteral("Weryfikacja"));
        // Closing saves the open one with its empty amounts 0, the approved one as it was.
        f->accept();
        // The test stores no JBN2 row beforehand. Accepting the open report therefore creates one
        // with zeros, while the approved report must still have none, hence the empty list.
        EXPECT_EQ(zapisane(QStringLiteral("JBN2"), id, QStringLiteral("N, N41ZF")),
                  zatwierdzony ? QStringList{} : QStringList{QStringLiteral("0|0")});
        zamknijSesje(f, QStringLiteral("N"));
    }
}

TEST_F(Przed2008, AGroupsOpenReceivablesReportOffersTheRecountOnce)
{
    jednostka(kGrupa, QStringLiteral("Grupa"), QStringLiteral("999999999"), QStringLiteral("4"), QStringLiteral("07"),
              QStringLiteral("G"));
    czlonek(kGrupa, kJb, QStringLiteral("4"), QStringLiteral("07"));
    // The member's report is made and filled in one go, while the context still points at the
    // member.
    wierszOkresu(QStringLiteral("JBN2"), raportOkresu(QStringLiteral("N")), {{"N3KC", 4.0}, {"N", 4.0}});
    kontekst.ID_JB = kGrupa;
    const int id = raport(kGrupa, 0, true, QStringLiteral("N"), QStringLiteral("4"), QStringLiteral("07"));
    dialogs->answer(ui::Button::Yes);
    auto f = pokaz<TFrmInpN2JB>(QStringLiteral("N"));
    ASSERT_TRUE(f);
    QApplication::processEvents();
    // Asking for the next page must not bring the recount question back, which is what the count
    // of 1 below checks.
    f->SasiedniaStrona(f->PanelN, 1);   // nothing to turn: one page
    QApplication::processEvents();
    EXPECT_EQ(komunikaty().count(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?")), 1);
    EXPECT_DOUBLE_EQ(sesyjny()->MemN2->fieldByName(QStringLiteral("N3KC")).asFloat(), 4.0);
    f->accept();
    // The recounted amounts are saved under the group's own ID, not under the member's.
    EXPECT_EQ(zapisane(QStringLiteral("JBN2"), id, QStringLiteral("ID_JB, N3KC, N")), QStringList{QStringLiteral("90001|4|4")});
    zamknijSesje(f, QStringLiteral("N"));
}

} // namespace
