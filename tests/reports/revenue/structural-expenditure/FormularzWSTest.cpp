// The Rb-WS form over a session on both storages: automatic parent sums, the
// rounded views, the keys around sum rows, the fixed parents of the form
// before 2008, the group fill, the amounts' range, the opener, the printout
// and the workbooks.
#include "../../framework/formularz/OdczytXlsx.h"
#include "SesjaWS.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "reports/framework/drzewo/WyroznienieDrzewa.h"
#include "../../framework/druk/PodgladTestowy.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/WersjeWydrukowZBazy.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/StanPrzyciskowInpJB.h"
#include "reports/framework/formularz/UwagiJB.h"
#include "core/uOkresy.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QFileInfo>
#include <QFrame>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Drives the Rb-WS form as a user would and checks the result in four places: the in-memory rows,
// the database, the recorded messages and the captured previews. Tests that open the session
// themselves start with otworzWS, which hands back the data module, and pokaz, which shows the
// form over it. Amounts are then posted into MemWS, from where the form carries them to the parent
// rows, the rounded copy, the printout and the workbooks. Questions and file choices are answered
// in advance, because the click that raises them does not return until they are closed. At the end
// the form is destroyed before zamknijWS closes the session whose data it shows.
class FormularzWS : public SesjaWS {
protected:
    // Delivers the key press straight to the widget and returns once it has been handled, so the
    // next line can check the outcome without running the event loop. No key release is sent. Keys
    // that type a character need it in tekst as well as the code in kod.
    static void klawisz(QWidget *w, int kod, Qt::KeyboardModifiers mod = Qt::NoModifier, const QString &tekst = {})
    {
        QKeyEvent k(QEvent::KeyPress, kod, mod, tekst);
        QApplication::sendEvent(w, &k);
    }
    // Reads the dictionary identifier of the row the data set stands on and leaves the cursor
    // where it is, so it tells where a key or a click has moved it.
    static int pozycja(db::DataSet &t) { return t.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(); }
    // The printouts shown in the preview.
    QList<druk::PrzygotowanyWydruk> podglady;
    // Call it before the print command: the preview opens inside that command. Each captured
    // printout is added to podglady, so the size of the list tells whether a preview was opened at
    // all.
    void przechwytujPodglad() { okno = podglad_testowy::Przechwytuj(podglady); }
    static QString tekstStron(const druk::PrzygotowanyWydruk &w) { return podglad_testowy::TekstStron(w); }
};

} // namespace

// Follows one amount up two levels, from category to area to total, then adds a second category
// and a second area to show that each parent is made again from its children, and finally reads
// the stored total.
TEST_F(FormularzWS, AnAmountPostedInAChildRowSetsItsParentAndEveryAncestor)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    auto f = pokaz();
    // The data module's tests set SumyWstrzymane to post a single row without its parents. Here it
    // must be off, or the sums checked below would stay at 0.
    EXPECT_FALSE(m->SumyWstrzymane);
    EXPECT_FALSE(f->GridWS->readOnly());
    EXPECT_TRUE(f->Sumy.JestSuma(kOgolem) && f->Sumy.JestSuma(kObszar1) && !f->Sumy.JestSuma(kKat01));
    // The form stands on the first row that may be typed into.
    EXPECT_EQ(pozycja(*m->MemWS), kKat01);

    wpisz(*m->MemWS, kKat01, 100.25);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kObszar1), 100.25);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kOgolem), 100.25);
    // With the 100.25 already in the first area, 0.5 makes it 100.75; 1000 goes to the second
    // area, and the total becomes 100.75 + 1000 = 1100.75. The categories are not added to the
    // total a second time beside their areas.
    wpisz(*m->MemWS, kKat02, 0.5);
    wpisz(*m->MemWS, kKat10, 1000);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kObszar1), 100.75);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kObszar2), 1000);
    // The total adds the areas' new sums.
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kOgolem), 1100.75);

    // Closing saves the rows with their sums.
    f->close();
    // Lets events queued by the closing run before the table is read.
    QApplication::processEvents();
    // The total is a row nobody typed into, so finding 1100.75 stored shows that the calculated
    // rows are saved along with the typed ones.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT CURR FROM JBWS WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {pole("IDSPRAW"), kOgolem})
                  .toDouble(),
              1100.75);
    f.reset();
    zamknijWS();
}

// The form's caption, its buttons and what they allow, per state: the
// correction needs only the right to change reports, the approval only the
// closing right; the navigator goes to the next row and never inserts or deletes.
TEST_F(FormularzWS, TheCaptionButtonsAndRightsAreTheFormsOwn)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    QString krotki;
    uRTUtilsJB::NazwaSprawozdania(QStringLiteral("WS"), krotki, true);
    // Keeps the caption check below from passing on two equal but meaningless texts.
    EXPECT_TRUE(krotki.startsWith(QStringLiteral("Rb-WS")));
    EXPECT_EQ(f->windowTitle(), krotki);
    EXPECT_EQ(f->btnView->text(), QStringLiteral("&Drukuj"));
    EXPECT_EQ(f->btnView->menu(), nullptr);
    EXPECT_EQ(przyciskiNawigatora(f->DBNavigator1), (QStringList{"NavNext", "NavEdit", "NavPost", "NavCancel", "NavRefresh"}));

    // The first group of flags is the state set up, the second what the buttons must show. The
    // rows separate rights that are easy to mix up: an approved report whose unit is not
    // correctable still offers the correction, because that follows the right to change, while an
    // open report with the closing right alone can be approved but has its verification button
    // reduced to "Błędy".
    const struct {
        const char *opis;
        bool zatwierdzona, edytowalny, korygowalna, zamykanie, bufor;
        bool korekta, zatwierdz, widoczne;
        const char *weryfikacja;
    } przypadki[] = {
        {"open, may change", false, true, true, true, false, false, true, true, "Weryfikacja"},
        {"open, only the closing right", false, false, false, true, false, false, true, true, "Błędy"},
        {"open, no closing right", false, true, true, false, false, false, false, true, "Weryfikacja"},
        {"approved, unit not correctable", true, true, false, true, false, true, false, true, "Błędy"},
        {"approved, may not change", true, false, true, true, false, false, false, true, "Błędy"},
        {"import buffer", false, false, false, true, true, false, false, false, "Błędy"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The approval date is put both in the loaded header and in the stored one, so the two
        // agree on the state of the case. A null date means an open report.
        m->MemSprawozd->edit();
        m->MemSprawozd->fieldByName(QStringLiteral("DATAZAK")).setValue(p.zatwierdzona ? QVariant(QDate(2020, 1, 20)) : QVariant());
        m->MemSprawozd->post();
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"),
                {p.zatwierdzona ? data(QDate(2020, 1, 20)) : QVariant(), pole("IDSPRAW")});
        // MozeUsuwac stays true in every case, so the delete button's visibility differs here only
        // through the import buffer.
        UprawnieniaInpJB u;
        u.Edytowalny = p.edytowalny;
        u.JednostkaKorygowalna = p.korygowalna;
        u.MozeZamykac = p.zamykanie;
        u.MozeUsuwac = true;
        u.ZBufora = p.bufor;
        f->Sterownik().Uprawnienia = u;
        f->Sterownik().ZBufora = p.bufor;
        // The buttons are worked out from the rights at this call, so the rights and the buffer
        // flag have to be in place before it.
        f->Sterownik().OdswiezStan();
        EXPECT_EQ(f->BtnKor->isEnabled(), p.korekta);
        EXPECT_EQ(f->BtnZakoncz->isEnabled(), p.zatwierdz);
        // isVisibleTo asks whether the button would show if the form did, which keeps the check
        // independent of the window really being on screen.
        EXPECT_EQ(f->BtnZakoncz->isVisibleTo(f.get()), p.widoczne);
        EXPECT_EQ(f->BtnKor->isVisibleTo(f.get()), p.widoczne);
        EXPECT_EQ(f->btnUsunSpr->isVisibleTo(f.get()), p.widoczne);
        EXPECT_EQ(f->BtnWeryfikuj->text(), QString::fromUtf8(p.weryfikacja));
        // The group fill follows the approval button (enabled for a unit group only).
        EXPECT_FALSE(f->BtnGrupSum->isEnabled());
    }
    f.reset();
    zamknijWS();
}

// "Weryfikacja" fills the report's error counts and shows no result window.
TEST_F(FormularzWS, VerificationShowsNoResultWindow)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    wpisz(*m->MemWS, kKat01, 10);
    // Drops the messages recorded while the session and the form were opening, so those read below
    // come from the verification.
    dialogs->clear();
    f->BtnWeryfikuj->click();
    QApplication::processEvents();
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Dane poprawne."))) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pokazaneListy, 0);
    // What was typed was saved before the verification.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT CURR FROM JBWS WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {pole("IDSPRAW"), kKat01})
                  .toDouble(),
              10);
    f.reset();
    zamknijWS();
}

// Checks that a parent in a rounded view is the sum of its rounded children, not its own exact
// amount rounded, and that the view cannot change the exact rows beneath it.
TEST_F(FormularzWS, TheRoundedViewsShowSumsOfRoundedChildrenAndRefuseEdits)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    wpisz(*m->MemWS, kKat01, 1499.49);
    wpisz(*m->MemWS, kKat02, 1499.49);
    wpisz(*m->MemWS, kKat10, -0.5);

    f->RoundCombo->setCurrentIndex(2);
    // The argument picks the view: 0 is exact, 1 whole złoty, 2 thousands. Later switches call
    // this handler without touching the combo box. In thousands each 1499.49 becomes 1, so the
    // area shows 1 + 1 = 2.
    f->RoundComboChange(2);
    ASSERT_EQ(f->DaneSiatki(), m->MemWSR);
    EXPECT_EQ(kwota(*m->MemWSR, kKat01), 1);
    EXPECT_EQ(m->MemWSR->fieldByName(QStringLiteral("CURR")).displayText(), QStringLiteral("1"));
    EXPECT_EQ(kwota(*m->MemWSR, kObszar1), 2);   // the exact 2 998,98 would round to 3

    // In whole złoty 1499.49 becomes 1499 and the area 2 × 1499 = 2998. The -0.5 goes to -1, a
    // half being rounded away from zero, so the total is 2998 - 1 = 2997, where the exact 2998.48
    // would round to 2998.
    f->RoundComboChange(1);
    EXPECT_EQ(kwota(*m->MemWSR, kKat10), -1);
    EXPECT_EQ(kwota(*m->MemWSR, kObszar1), 2998);
    EXPECT_EQ(kwota(*m->MemWSR, kOgolem), 2997);

    // An edit of the rounded copy is refused; the exact row stays as it was.
    const int przed = int(komunikaty().size());
    // EAbort stops the edit without carrying the text to the user; the explanation arrives
    // separately through the event loop. The count taken beforehand shows that it is told exactly
    // once.
    EXPECT_THROW(m->MemWSR->edit(), EAbort);
    QCoreApplication::processEvents();   // told from the event loop
    ASSERT_EQ(komunikaty().size(), przed + 1);
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Aktualnie wybrana reprezentacja danych służy tylko do przeglądu")));

    // A remark typed in a rounded view belongs to the position shown there.
    ASSERT_TRUE(naPozycji(*m->MemWSR, kKat10));
    // The two tables are put on different positions on purpose: the remark has to go to the one
    // shown in the rounded copy, so the click must first move the exact table from kKat01 to
    // kKat10.
    ASSERT_TRUE(naPozycji(*m->MemWS, kKat01));
    // The remark editor is shown modally: typed into and closed.
    wpiszUwage(QStringLiteral("korekta poz. 10"));
    f->ButtonUwagi->click();
    EXPECT_EQ(pozycja(*m->MemWS), kKat10);
    EXPECT_EQ(m->MemWS->fieldByName(QStringLiteral("UWAGI")).asString(), QStringLiteral("korekta poz. 10"));

    // Back in the exact view the amounts carry no trace of the rounding: 2 × 1499.49 = 2998.98,
    // less 0.5 gives 2998.48.
    f->RoundComboChange(0);
    EXPECT_EQ(f->DaneSiatki(), m->MemWS);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat01), 1499.49);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kObszar1), 2998.98);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kOgolem), 2998.48);
    f.reset();
    zamknijWS();
}

// Sends keys to the grid from a known row and checks where the cursor lands, that the number of
// rows is unchanged and that no row is left in edit. Sum rows are stepped over because they cannot
// be typed into.
TEST_F(FormularzWS, KeysPassOverSumRowsAndNeitherInsertNorDelete)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    const int wierszy = m->MemWS->recordCount();
    struct Przypadek {
        const char *opis;
        int od;
        int kod;
        Qt::KeyboardModifiers mod;
        int wynik;
    };
    // The last position is read from the loaded rows, so the table below does not depend on how
    // many positions the dictionary holds for the period.
    m->MemWS->last();
    const int ostatnia = pozycja(*m->MemWS);
    // Each case gives the starting position, the key and the position expected afterwards. kKat01
    // + 8 is the last category before the second area's sum row, so Down must skip that row to
    // reach kKat10 and Up must skip it on the way back.
    const Przypadek przypadki[] = {
        {"Down over the next area's sum row", kKat01 + 8, Qt::Key_Down, Qt::NoModifier, kKat10},
        {"Up over it", kKat10, Qt::Key_Up, Qt::NoModifier, kKat01 + 8},
        {"Right moves down", kKat01, Qt::Key_Right, Qt::NoModifier, kKat02},
        {"Enter moves down", kKat01, Qt::Key_Return, Qt::NoModifier, kKat02},
        {"Up from the first typed row stays", kKat01, Qt::Key_Up, Qt::NoModifier, kKat01},
        {"Ctrl+Home: the first typed row", kKat10, Qt::Key_Home, Qt::ControlModifier, kKat01},
        {"Ctrl+End: the last row", kKat01, Qt::Key_End, Qt::ControlModifier, ostatnia},
        {"Down from the last row stays", ostatnia, Qt::Key_Down, Qt::NoModifier, ostatnia},
        {"Insert does nothing", kKat02, Qt::Key_Insert, Qt::NoModifier, kKat02},
        {"Ctrl+Delete does nothing", kKat02, Qt::Key_Delete, Qt::ControlModifier, kKat02},
    };
    for (const Przypadek &p : przypadki) {
        // Every case places the cursor itself, so a failure in one does not shift the next.
        ASSERT_TRUE(naPozycji(*m->MemWS, p.od)) << p.opis;
        klawisz(f->GridWS, p.kod, p.mod);
        EXPECT_EQ(pozycja(*m->MemWS), p.wynik) << p.opis;
        // Down on the last row and Insert are the keys that could append a row, Ctrl+Delete the
        // one that could remove it; an unchanged count rules out both.
        EXPECT_EQ(m->MemWS->recordCount(), wierszy) << p.opis;
        EXPECT_FALSE(m->MemWS->isEditing()) << p.opis;
    }
    // A digit typed on a sum row is dropped; on a category it starts the amount.
    ASSERT_TRUE(naPozycji(*m->MemWS, kObszar1));
    f->GridWS->setFocus();
    // The character travels in the event's text, as with a real key press. On a sum row it must
    // neither open the row for editing nor alter its amount.
    klawisz(f->GridWS, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    QApplication::processEvents();
    EXPECT_FALSE(m->MemWS->isEditing());
    EXPECT_EQ(kwota(*m->MemWS, kObszar1), 0);
    f.reset();
    zamknijWS();
}

// Checks the layout used for 2007, where the parents are a fixed set of positions. A sum and a
// bold row are separate properties here: position 173 is bold yet takes a typed amount.
TEST_F(FormularzWS, BeforeTwoThousandEightTheOldFormsFixedParentsAreSummed)
{
    okres2007();
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
    // The number of positions the dictionary gives for this period; the identifiers used below
    // belong to this older set.
    EXPECT_EQ(m->MemWS->recordCount(), 112);
    auto f = pokaz();
    for (int rodzic : {68, 69, 74, 83, 98, 107, 113, 121, 126, 131, 137, 138, 152, 157, 161, 168, 174, 175, 181})
        EXPECT_TRUE(f->Sumy.JestSuma(rodzic)) << rodzic;
    EXPECT_FALSE(f->Sumy.JestSuma(173));
    EXPECT_TRUE(f->Sumy.JestBold(173));
    EXPECT_FALSE(f->Sumy.JestBold(70));
    // The 10 typed in 70 rises to 69 and then 68, the 5 in 173 to 137, the 1 in 176 to 174.
    // Position 181 brings the three branches together: 10 + 5 + 1 = 16, with the 10 counted once
    // although it stands at two levels.
    wpisz(*m->MemWS, 70, 10);
    wpisz(*m->MemWS, 173, 5);
    wpisz(*m->MemWS, 176, 1);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, 69), 10);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, 68), 10);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, 137), 5);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, 174), 1);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, 181), 16);
    // The grid draws sums bold on the button face and never edits them; the
    // bold position may be typed into.
    auto *wyglad = qobject_cast<drzewo::WyroznienieDrzewa *>(f->GridWS->itemDelegate());
    // The cast gives null when the grid has another delegate; the test has to stop here because
    // the lambda below uses the pointer.
    ASSERT_TRUE(wyglad);
    // Moves MemWS to the position, then looks for the column by field name, since a column's place
    // in the grid need not match the field's place in the table. A name without a column yields a
    // default look, which could satisfy the negative checks, so the names must match the grid's
    // fields.
    auto komorka = [&](int id, const char *pole) {
        EXPECT_TRUE(naPozycji(*m->MemWS, id));
        for (int k = 0; k < f->GridWS->dataModel()->columnCount(); ++k)
            if (f->GridWS->dataModel()->field(k)->fieldName() == QLatin1String(pole))
                return wyglad->WygladKomorki(f->GridWS->dataModel()->index(m->MemWS->currentRow(), k));
        return drzewo::WyroznienieDrzewa::Wyglad{};
    };
    // Bold covers the name and the amount of a sum row but not its LP number. Position 173 shares
    // the bold name without the sum background on its amount.
    EXPECT_TRUE(komorka(68, "CURR").tloSumy && komorka(68, "CURR").pogrubiona && komorka(68, "NAZWA").pogrubiona);
    EXPECT_FALSE(komorka(68, "LP").pogrubiona);
    EXPECT_TRUE(komorka(173, "NAZWA").pogrubiona);
    EXPECT_FALSE(komorka(173, "CURR").tloSumy);
    EXPECT_FALSE(komorka(70, "NAZWA").pogrubiona);
    f.reset();
    zamknijWS();
}

// The same button is pressed twice, refused and then accepted, to show that nothing is filled
// without consent. Afterwards an ordinary unit's report is opened to show that the button is
// disabled there.
TEST_F(FormularzWS, AGroupsFillIsAskedForThenTheParentsFollow)
{
    const int grupa = 900;
    dodajJednostke(grupa, QStringLiteral("G"), QStringLiteral("G"));
    kontekst.ID_JB = grupa;
    // Membership is stored per year and period, so the row has to carry the same year '19' and
    // quarter '4' as the report being opened.
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, 201, ?, '19', '4', 0)"),
            {grupa, kJst});
    raportJednostki(201, 0, true, {{kKat01, 10.1, 0}, {kKat10, 5, 0}});
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    ASSERT_TRUE(f->BtnGrupSum->isEnabled());

    // The answer has to be queued before the click, which asks its question and waits for the
    // reply.
    dialogs->answer(ui::Button::No);
    f->BtnGrupSum->click();
    EXPECT_EQ(kwota(*m->MemWS, kKat01), 0);

    dialogs->answer(ui::Button::Yes);
    f->BtnGrupSum->click();
    // The member brought 10.1 and 5 for two categories; the form then makes the parents: 10.1 for
    // the first area and 10.1 + 5 = 15.1 for the total.
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat01), 10.1);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kObszar1), 10.1);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kOgolem), 15.1);
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\r\n"
                                                  "budżetowych wchodzących w skład grupy."));
    f.reset();
    zamknijWS();

    // A unit that is not a group cannot fill its report from members.
    kontekst.ID_JB = kJb;
    // A second session in the same test, possible because the group's form and session were closed
    // just above. The unit is read from kontekst, so it is switched before opening.
    ASSERT_TRUE(otworzWS());
    auto g = pokaz();
    EXPECT_FALSE(g->BtnGrupSum->isEnabled());
    g.reset();
    zamknijWS();
}

// The amounts typed into the form stay within what a report column keeps to
// the grosz; the members' sums a group's fill brings, and the parents over
// them, are written whole even past it.
TEST_F(FormularzWS, TypedAmountsStayWithinWhatAColumnKeepsAGroupsFillIsTakenWhole)
{
    const int grupa = 900;
    dodajJednostke(grupa, QStringLiteral("G"), QStringLiteral("G"));
    kontekst.ID_JB = grupa;
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, 201, ?, '19', '4', 0)"),
            {grupa, kJst});
    // The member's 15 000 000 000 000 is already above the largest amount accepted from typing
    // below, so the fill has to bring in a value that the form itself would refuse.
    raportJednostki(201, 0, true, {{kKat01, 15000000000000.0, 0}, {kKat10, 5, 0}});
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();

    EXPECT_ANY_THROW(wpisz(*m->MemWS, kKat02, 10000000000000.01));
    // A refused value may leave the row open for editing. Cancelling restores it, so the next
    // attempt starts from a clean row.
    if (m->MemWS->isEditing())
        m->MemWS->cancel();
    EXPECT_ANY_THROW(wpisz(*m->MemWS, kKat02, -10000000000000.01));
    if (m->MemWS->isEditing())
        m->MemWS->cancel();
    // The largest amount with two decimals below ten million million is still accepted; the
    // refused ones on either side of zero lie two grosze further out.
    wpisz(*m->MemWS, kKat02, 9999999999999.99);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat02), 9999999999999.99);
    // The member has no kKat02, and a fill leaves positions that no member reported as they are.
    // Without this reset the 9 999 999 999 999.99 would stay in the row and be added to the first
    // area and the total.
    wpisz(*m->MemWS, kKat02, 0);

    dialogs->answer(ui::Button::Yes);
    f->BtnGrupSum->click();
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kKat01), 15000000000000.0);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kObszar1), 15000000000000.0);
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kOgolem), 15000000000005.0);
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Wstawiono w odpowiednie pola sumy kwot z jednostek\r\n"
                                                  "budżetowych wchodzących w skład grupy."));
    f.reset();
    zamknijWS();
}

// Goes through the form's opener instead of otworzWS, so the questions come in the order the user
// meets them and the opener closes the session by itself.
TEST_F(FormularzWS, AGroupOpeningANewReportIsAskedAtOnceAndNoLeavesZeros)
{
    const int grupa = 900;
    dodajJednostke(grupa, QStringLiteral("G"), QStringLiteral("G"));
    kontekst.ID_JB = grupa;
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, 201, ?, '19', '4', 0)"),
            {grupa, kJst});
    raportJednostki(201, 0, true, {{kKat01, 10.1, 0}});
    // Answers are used up in the order they are queued, so this one must come before the refusal
    // of the fill.
    dialogs->answer(ui::Button::Yes);   // a new report
    dialogs->answer(ui::Button::No);    // no fill
    // Starts at a value the report cannot show here, so a 0 afterwards proves that the form was
    // opened and read.
    double pokazana = -1;
    // The form exists only while the opener runs, so its amount has to be read from inside this
    // handler, which then closes it by rejecting.
    okno = [&](QDialog &d) {
        if (auto *f = qobject_cast<TfrmInpWS *>(&d))
            pokazana = kwota(*f->Modul()->MemWS, kKat01);
        return int(QDialog::Rejected);
    };
    InpWS::OtworzSprawozdanie();
    EXPECT_EQ(pokazana, 0);
    const QStringList t = komunikaty();
    ASSERT_GE(t.size(), 2);
    EXPECT_TRUE(t.at(0).startsWith(QStringLiteral("Czy chcesz zainicjować nowe sprawozdanie")));
    EXPECT_EQ(t.at(1), QStringLiteral("Czy uzupełnić sprawozdanie sumami wartości pochodzącymi\r"
                                      "z jednostek budżetowych wchodzących w skład grupy?"));
    // The session is closed, the module gone.
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_WS>::Instancja(), nullptr);

    // Opened again: no longer new, not asked.
    dialogs->clear();
    // The handler is still installed and closes this second form as well. The first opening left a
    // stored report, so neither question is asked again.
    InpWS::OtworzSprawozdanie();
    EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(QLatin1Char('|')).toStdString();
}

// Prints three times from one form, without remarks, with one and in thousands, and compares the
// text and the number of pages.
TEST_F(FormularzWS, APrintoutWithoutRemarksHasNoSecondPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    wpisz(*m->MemWS, kKat01, 1234567.891 - 0.001);
    // The 0.5 in the other area makes the printed total differ from the category: 1 234 567,89 +
    // 0,50 = 1 234 568,39, so both texts have to be found separately.
    wpisz(*m->MemWS, kKat10, 0.5);
    przechwytujPodglad();

    f->BtnViewClick();
    ASSERT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    const QString tekst = tekstStron(podglady.first());
    for (const char *t : {"SPRAWOZDANIE", "o wydatkach strukturalnych", "Kwota wydatków",
                          "Wydatki strukturalne ogółem", "1 234 567,89", "1 234 568,39", "Liczba sprawozdań jednostkowych",
                          "(kierownik jednostki)"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
    EXPECT_FALSE(tekst.contains(QStringLiteral("Uwagi do sprawozdania")));
    // The page count without remarks is the base for the next printout, which must be longer by
    // exactly one page however many pages the form itself takes.
    const int bezUwag = int(podglady.first().strony.size());

    // With a remark of a row the remarks page follows.
    ASSERT_TRUE(naPozycji(*m->MemWS, kKat10));
    m->MemWS->edit();
    m->MemWS->fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("Wydatki na sieć szerokopasmową"));
    m->MemWS->post();
    f->BtnViewClick();
    ASSERT_EQ(podglady.size(), 2);
    EXPECT_EQ(int(podglady.last().strony.size()), bezUwag + 1);
    const QString zUwagami = tekstStron(podglady.last());
    EXPECT_TRUE(zUwagami.contains(QStringLiteral("Uwagi do sprawozdania")));
    EXPECT_TRUE(zUwagami.contains(QStringLiteral("Wydatki na sieć szerokopasmową")));

    // The thousands view prints what it shows.
    f->RoundComboChange(2);
    f->BtnViewClick();
    ASSERT_EQ(podglady.size(), 3);
    const QString tysiace = tekstStron(podglady.last());
    EXPECT_TRUE(tysiace.contains(QStringLiteral("w tys. zł")));
    EXPECT_TRUE(tysiace.contains(QStringLiteral("1 235")));
    f.reset();
    zamknijWS();
}

// The save before printing refused by the storage (the rows or the header):
// the failure is told in the form's words with the storage's below, nothing
// is printed, and the form prints once the save goes through again.
TEST_F(FormularzWS, AFailedSaveBeforePrintingIsToldAndNothingIsPrinted)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    przechwytujPodglad();
    // The save writes to both tables, so each is blocked in turn to show that a refusal from
    // either one stops the printing.
    const struct {
        const char *opis, *tabela;
    } przypadki[] = {{"the rows", "JBWS"}, {"the header", "JBSPRAWOZD"}};
    double kwota = 10;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString tabela = QString::fromLatin1(p.tabela);
        // Every row the table would take or change is refused.
        if (serwer()) {
            // On the server the trigger raises a named exception, which has to exist before the
            // trigger is created. One trigger serves both inserting and updating.
            wykonaj(QStringLiteral("CREATE EXCEPTION E_TEST_ZAPISU 'odmowa zapisu'"));
            wykonaj(QStringLiteral("CREATE TRIGGER T_TEST_ZAPISU FOR %1 ACTIVE BEFORE INSERT OR UPDATE POSITION 10 AS "
                                   "BEGIN EXCEPTION E_TEST_ZAPISU; END")
                        .arg(tabela));
        } else {
            // Here a trigger answers to one kind of statement, so two are needed, with the
            // statement's name in the trigger's name to tell them apart.
            for (const char *z : {"INSERT", "UPDATE"})
                wykonaj(QStringLiteral("CREATE TRIGGER T_TEST_ZAPISU_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'odmowa zapisu'); END")
                            .arg(QString::fromLatin1(z), tabela));
        }
        // Typing 10 in the first case and 11 in the second gives each save a changed row to write.
        wpisz(*m->MemWS, kKat01, kwota++);
        dialogs->clear();
        f->BtnViewClick();
        EXPECT_TRUE(podglady.isEmpty());
        const QStringList bledy = komunikaty();
        // One message carries both the form's sentence and the storage's own text; a second one
        // would mean that the same failure is told twice.
        ASSERT_EQ(bledy.size(), 1) << bledy.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(bledy.first().startsWith(QStringLiteral("Wystąpił błąd w trakcie zapisu danych przed drukowaniem.")))
            << bledy.first().toStdString();
        EXPECT_TRUE(bledy.first().contains(QStringLiteral("odmowa zapisu"))) << bledy.first().toStdString();
        if (serwer()) {
            // The trigger goes before the exception it uses. Both must be gone before the next
            // case, which creates them under the same names, and before the final print, whose
            // save they would refuse.
            wykonaj(QStringLiteral("DROP TRIGGER T_TEST_ZAPISU"));
            wykonaj(QStringLiteral("DROP EXCEPTION E_TEST_ZAPISU"));
        } else {
            wykonaj(QStringLiteral("DROP TRIGGER T_TEST_ZAPISU_INSERT"));
            wykonaj(QStringLiteral("DROP TRIGGER T_TEST_ZAPISU_UPDATE"));
        }
    }
    // Saved again: printed.
    f->BtnViewClick();
    EXPECT_EQ(podglady.size(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    f.reset();
    zamknijWS();
}

// Exports the current report first and then those of all units in the period. The second export
// passes through the other units, so it must save what was typed before it leaves the current one
// and come back to it afterwards.
TEST_F(FormularzWS, TheWorkbooksHoldTheRowsAndTheAllUnitsExportSavesFirst)
{
    TdtmSprawJB_WS *m = otworzWS();
    ASSERT_TRUE(m);
    auto f = pokaz();
    f->SzablonXlsx = odczyt_xlsx::szablon();
    wpisz(*m->MemWS, kKat01, 100.5);
    QTemporaryDir folder;
    const QString jeden = folder.path() + QStringLiteral("/ws.xlsx");
    // The target file is supplied before the export asks for it; the export returns the path it
    // wrote.
    dialogs->answerFile(jeden);
    ASSERT_EQ(f->EksportXlsx(), jeden);
    QJsonObject w = odczyt_xlsx::komorki(jeden);
    // The reader reports a failure under the key "blad" instead of throwing, so this is checked
    // before any cell is looked up.
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    QJsonArray arkusze = w.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 1);
    EXPECT_EQ(arkusze.at(0).toString(), QStringLiteral("100 SP 1"));
    QJsonObject k = w.value(QStringLiteral("komorki")).toObject().value(arkusze.at(0).toString()).toObject();
    EXPECT_EQ(k.value(QStringLiteral("A1")).toString(), QStringLiteral("METRYKA"));
    EXPECT_EQ(k.value(QStringLiteral("A8")).toString(), QStringLiteral("Klasyfikacja wydatków strukturalnych"));
    EXPECT_EQ(k.value(QStringLiteral("B8")).toString(), QStringLiteral("Kwota wydatków"));
    EXPECT_EQ(k.value(QStringLiteral("A9")).toString(), QStringLiteral("Wydatki strukturalne ogółem"));
    // Row 8 holds the headings, so the first position, the total, stands in row 9. With a single
    // amount typed it equals that amount, 100.5.
    EXPECT_DOUBLE_EQ(k.value(QStringLiteral("B9")).toDouble(), 100.5);

    // Another unit of the period with its own report; the typed amount (not
    // saved yet) is saved before the module goes through the other units.
    dodajJednostke(101);
    raportJednostki(101, 0, true, {{kOgolem, 7, 0}});
    wpisz(*m->MemWS, kKat02, 1);
    const QString wszystkie = folder.path() + QStringLiteral("/wszystkie.xlsx");
    dialogs->answerFile(wszystkie);
    ASSERT_EQ(f->EksportXlsxWszystkie(), wszystkie);
    // Reads the table, not the form: the 1 typed just before the export must already be stored.
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT CURR FROM JBWS WHERE IDSPRAW=? AND ID_S_SPRPO=?"), {pole("IDSPRAW"), kKat02})
                         .toDouble(),
                     1);
    w = odczyt_xlsx::komorki(wszystkie);
    ASSERT_FALSE(w.contains(QStringLiteral("blad"))) << w.value(QStringLiteral("blad")).toString().toStdString();
    arkusze = w.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 2);
    EXPECT_EQ(arkusze.at(0).toString(), QStringLiteral("100 SP 1"));
    // The current unit's report is back in the form.
    EXPECT_DOUBLE_EQ(kwota(*m->MemWS, kOgolem), 101.5);
    EXPECT_EQ(m->MemWS->recordCount(), liczba(QStringLiteral("SELECT COUNT(*) FROM JBWS WHERE IDSPRAW=?"), {pole("IDSPRAW")}));
    f.reset();
    zamknijWS();
}

// Each version of the Rb-WS printout that a new installation's database
// names, printed from a report of a period within the version's dates (the
// fourth quarter of its first year), saved and printed through the form's
// print button with the versions looked up as the session does: the
// version's file is the one laid out, and the report's amount is on it.
TEST_F(FormularzWS, EachVersionANewInstallationNamesPrintsASavedReportOfItsPeriod)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // A local declared ahead of the loop, so it stays in place while each form below is opened and
    // printed, although nothing refers to it by name.
    const WersjeWydrukowZBazy wersjeZBazy(baza());
    const auto wersje = testing_support::wiersze(baza(), QStringLiteral("SELECT NAZWAWERSJIOBIEKTU, DATAOD, DATADO FROM S_OBIEKTYWERSJE "
                                                                       "WHERE NAZWAOBIEKTU = 'jb_frSprWS.frf' ORDER BY DATAOD"));
    // The forms of 2010 and of March 2014.
    ASSERT_GE(wersje.size(), 2);
    int n = 0;
    for (const QVariantList &v : wersje) {
        const QString plik = v.value(0).toString().trimmed();
        SCOPED_TRACE(plik.toStdString());
        // The last day of the version's first year: a version starting in March 2014 gives 31
        // December 2014. The check that follows requires the version to be still in force then.
        const QDate koniec(v.value(1).toDate().year(), 12, 31);
        ASSERT_LE(koniec, v.value(2).toDate());
        // The period takes a two-digit year, padded so that 2009 would give "09".
        czwartyKwartal(QString::number(koniec.year() % 100).rightJustified(2, QLatin1Char('0')));
        TdtmSprawJB_WS *m = otworzWS();
        ASSERT_TRUE(m) << komunikaty().join(QLatin1Char('|')).toStdString();
        auto f = pokaz();
        // An amount of this report alone.
        const int grosze = 123456 + 11111 * ++n;
        wpisz(*m->MemWS, kKat01, grosze / 100.0);
        // Builds the amount as the printout groups it: 134567 gives 1 thousand, then 1345 % 1000 =
        // 345, then 67, so "1 345,67". The middle part is padded to three digits and the last to
        // two; the pattern suits amounts from 1 000,00 to 999 999,99.
        const QString kwota = QStringLiteral("%1 %2,%3")
                                  .arg(grosze / 100000)
                                  .arg(grosze / 100 % 1000, 3, 10, QLatin1Char('0'))
                                  .arg(grosze % 100, 2, 10, QLatin1Char('0'));
        QString zaladowany;
        // The name of the loaded template is taken while the preview is open. Dialogs other than
        // the preview are accepted too, so that printing goes on to it.
        okno = [&](QDialog &d) {
            if (auto *p = qobject_cast<TPodgladForm *>(&d)) {
                podglady << p->wydruk();
                zaladowany = QFileInfo(f->frReport1.PlikZaladowany()).fileName();
            }
            return int(QDialog::Accepted);
        };
        // podglady keeps the printouts of earlier versions, so the new one is recognised by the
        // growth of the list.
        const int przed = int(podglady.size());
        f->BtnViewClick();
        // The handler refers to this pass's form and file name, so it is removed before they go
        // out of scope.
        okno = nullptr;
        ASSERT_EQ(int(podglady.size()), przed + 1) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(zaladowany, plik);
        const QString tekst = tekstStron(podglady.last());
        EXPECT_TRUE(tekst.contains(kwota)) << kwota.toStdString() << "\n" << tekst.toStdString();
        // Printed from what was saved first.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBWS WHERE IDSPRAW=? AND ID_S_SPRPO=? AND CURR=?"),
                         {pole("IDSPRAW"), kKat01, grosze / 100.0}),
                  1);
        f.reset();
        zamknijWS();
    }
}
