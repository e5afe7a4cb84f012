// The input form's frame over a session of the test family: deleting one of
// several versions or the only one, closing with and without saving, and the
// buttons as the form shows them for the version it stands on.
#include "../sesja/SesjaTestowa.h"
#include "FormularzTestowy.h"
#include "OdczytXlsx.h"
#include "core/ui/WizardNotebook.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/ZatwWizJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QAction>
#include <memory>

namespace {

// Ties the scripted dialogs, SQL helpers and session of the base to a live form. Versions are
// added with dodajWersje before the form opens, since the form shows what the session holds by
// then, and the form is gone before the session is closed.
class RamkaFormularza : public SesjaTestowa {
protected:
    void SetUp() override
    {
        // The base goes first, so that the permission callback set below has the last word.
        SesjaTestowa::SetUp();
        // Granting whatever is asked means that a button found disabled or hidden owes it to the
        // version's state or the form's mode, not to a missing right.
        kontekst.MaUprawnienie = [](const QString &, const QString &) { return true; };
    }

    // A session on the Rb-ST report and its form shown.
    std::unique_ptr<FormularzTestowy> pokaz()
    {
        // An EXPECT rather than an ASSERT, because googletest's fatal assertions need a function
        // returning void; the texts of the shown dialogs are printed to explain a failed opening.
        EXPECT_TRUE(otworz(QStringLiteral("ST"))) << komunikaty().join(QLatin1Char('|')).toStdString();
        auto f = std::make_unique<FormularzTestowy>(*SesjaSprawozdania::Biezaca(), QStringLiteral("ST"));
        f->show();
        // Lets the work queued by show() run, so the caller gets a form that has settled.
        QApplication::processEvents();
        return f;
    }
    // Takes the owning pointer by reference and leaves it empty. The form was built on a reference
    // to the session, so it must be destroyed before the session is closed.
    void zamknijSesje(std::unique_ptr<FormularzTestowy> &f)
    {
        f.reset();
        zamknij(QStringLiteral("ST"));
    }
    // The amount typed into the form's row, not posted.
    static void wpisz(FormularzTestowy &f, double kwota)
    {
        // An empty table gets a new row, otherwise the current row is edited. Either way the table
        // stays in its editing state, so the save under test has to deal with a pending edit
        // itself.
        db::MemTable *w = f.Wiersze;
        if (w->isEmpty())
            w->append();
        else
            w->edit();
        w->fieldByName(QStringLiteral("RJST")).setAsFloat(kwota);
    }
    // Reads the stored amount with SQL instead of from the form's row table, so a value typed but
    // not saved cannot pass for a saved one.
    QVariant zapisanaKwota(int id) { return wartosc(QStringLiteral("SELECT RJST FROM JBRBST WHERE IDSPRAW=?"), {id}); }
    // Counts the rows of type ST whatever their WERSJA, so a bare registration with version -1
    // would count too. The test that deletes the only version therefore adds its own WERSJA>=0
    // condition.
    int wersje() { return liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='ST'")); }
    // The server gets a real date; otherwise the date is bound as ISO text, for example
    // 2020-01-20.
    QVariant data(const QDate &d) { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
};

TEST_F(RamkaFormularza, DeletingOneOfSeveralVersionsShowsTheRemainingOneAndKeepsTheForm)
{
    // The first report carries an approval date and the correction below has none, so the two
    // versions differ in what the form lets the user do.
    const int pierwotna = dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 15));
    const int korekta = dodajWersje(QStringLiteral("ST"), 1);
    auto f = pokaz();
    // The deletion acts on the version the form stands on, so the rest makes sense only if that is
    // the correction; hence the ASSERT.
    ASSERT_EQ(pole("IDSPRAW").toInt(), korekta);
    EXPECT_FALSE(f->EdDataS->isReadOnly());
    EXPECT_TRUE(f->LblKor->isVisibleTo(f.get()));
    EXPECT_EQ(f->LblKor->text(), QStringLiteral("Korekta 1"));
    EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Weryfikacja"));
    // Showing the form may already have run the hook, so later checks compare with this value and
    // not with zero.
    const int pokazania = f->pokazania;

    dialogs->clear();
    // The answer has to be waiting before the click, because the click leads straight to the
    // question.
    dialogs->answer(ui::Button::Yes);
    f->btnUsunSpr->click();
    QApplication::processEvents();

    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?")));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Sprawozdanie zostało usunięte")));
    // Two checks together: the correction's own record is gone, and exactly one record remains, so
    // the deletion did not take the first report along.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=?"), {korekta}), 0);
    EXPECT_EQ(wersje(), 1);
    // The form stays, on the approved first report, and saves on close again.
    EXPECT_TRUE(f->isVisible());
    // The session's table in memory must agree with the database: one version left, with the
    // cursor on it.
    EXPECT_EQ(modul()->MemSprawozd->recordCount(), 1);
    EXPECT_EQ(pole("IDSPRAW").toInt(), pierwotna);
    // Deleting clears this flag on its way, as the refused deletion further down shows. With a
    // version left to work on it has to be set again, or later typing would be lost on close.
    EXPECT_TRUE(f->Sterownik().ZapisujPrzyZamknieciu);
    EXPECT_FALSE(f->LblKor->isVisibleTo(f.get()));
    EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
    EXPECT_FALSE(f->BtnZakoncz->isEnabled());
    // The hook that focuses the first field did not run again, as the approved version offers
    // nothing to type into.
    EXPECT_EQ(f->pokazania, pokazania);
    // An approved version's report date is not open to typing.
    EXPECT_TRUE(f->EdDataS->isReadOnly());
    zamknijSesje(f);
}

TEST_F(RamkaFormularza, TheVersionChooserFollowsTheCursorAndCancelGoesBack)
{
    const int pierwotna = dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 15));
    const int korekta = dodajWersje(QStringLiteral("ST"), 1);
    auto f = pokaz();
    // The base for the two counts below: Anuluj adds one to it, Tak on the approved report adds
    // nothing.
    const int pokazania = f->pokazania;

    // Browsing the versions shows each one's state.
    f->OtworzWyborWersji();
    EXPECT_TRUE(f->PanelWybS->isVisibleTo(f.get()));
    // Moving the cursor of the session's table stands in for picking a row in the chooser; the
    // label and the button text must follow without a further call.
    modul()->MemSprawozd->first();
    EXPECT_FALSE(f->LblKor->isVisibleTo(f.get()));
    EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
    // "Anuluj": back on the correction, which is open and editable: its first field.
    f->BtnAnuluj->click();
    EXPECT_FALSE(f->PanelWybS->isVisibleTo(f.get()));
    // The cursor was left on the first report, so cancelling has to bring back the version that
    // was current when the chooser opened, not just hide the panel.
    EXPECT_EQ(pole("IDSPRAW").toInt(), korekta);
    EXPECT_EQ(f->LblKor->text(), QStringLiteral("Korekta 1"));
    EXPECT_EQ(f->pokazania, pokazania + 1);

    // "Tak" on the approved first report: it is shown, nothing focused for typing.
    f->OtworzWyborWersji();
    modul()->MemSprawozd->first();
    f->BtnTak->click();
    EXPECT_FALSE(f->PanelWybS->isVisibleTo(f.get()));
    EXPECT_EQ(pole("IDSPRAW").toInt(), pierwotna);
    EXPECT_FALSE(f->BtnZakoncz->isEnabled());
    // Still one above the starting value, and that one came from Anuluj. Choosing an approved
    // version does not run the focusing hook.
    EXPECT_EQ(f->pokazania, pokazania + 1);
    zamknijSesje(f);
}

TEST_F(RamkaFormularza, AFailedSaveKeepsTheVersionChooserClosedAndWhatWasTyped)
{
    dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 15));
    const int korekta = dodajWersje(QStringLiteral("ST"), 1);
    auto f = pokaz();
    wpisz(*f, 310.25);
    // The flag makes one save fail and is then spent: the second OtworzWyborWersji below succeeds
    // although nothing here resets it. A test that needs another failure has to set it again.
    modul()->rodzina().zawiedzPoZapisie = true;
    dialogs->clear();

    // The save before the chooser fails: it is told, and no other version can be chosen over the typed row.
    f->OtworzWyborWersji();
    QApplication::processEvents();
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie zapisano uwag sprawozdania."))) << komunikaty().join(QLatin1Char('|')).toStdString();
    // The panel, the band's checked state and its arrow must agree. If the band stayed checked or
    // its arrow turned while the panel is hidden, the form would look open when it is not.
    EXPECT_FALSE(f->PanelWybS->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BandWybS->isChecked());
    EXPECT_EQ(f->BandWybS->arrowType(), Qt::RightArrow);
    EXPECT_EQ(pole("IDSPRAW").toInt(), korekta);
    // The refused save leaves the typed amount in the row table, so the user can try again without
    // retyping it.
    EXPECT_DOUBLE_EQ(f->Wiersze->fieldByName(QStringLiteral("RJST")).asFloat(), 310.25);

    // Once the save goes through, the chooser opens.
    f->OtworzWyborWersji();
    QApplication::processEvents();
    EXPECT_TRUE(f->PanelWybS->isVisibleTo(f.get()));
    // The amount is now in the database although no save was asked for here, which shows that
    // opening the chooser saves the current version first.
    EXPECT_DOUBLE_EQ(zapisanaKwota(korekta).toDouble(), 310.25);
    f->BtnAnuluj->click();
    zamknijSesje(f);
}

TEST_F(RamkaFormularza, ARefusedSaveIsToldInTheModulesWordsOrInPlainOnesWhenItGaveNone)
{
    // The same refusal with and without a reason from the module. The second case needs a text of
    // the frame's own, since the module supplies nothing to show.
    const struct {
        const char *opis;
        QString bladModulu, komunikat;
    } przypadki[] = {
        {"the module's words", QStringLiteral("Nie zapisano uwag sprawozdania."),
         QStringLiteral("Nie zapisano uwag sprawozdania.")},
        {"no words", QString(), QStringLiteral("Nie udało się zapisać sprawozdania.")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Starts each case without reports or rows, so the version added below is the one the form
        // opens on.
        wykonaj(QStringLiteral("DELETE FROM JBRBST"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        dodajWersje(QStringLiteral("ST"), 0);
        auto f = pokaz();
        wpisz(*f, 42);
        // Set after the form is shown and the amount typed, so that the save made by the
        // verification is the one to meet it.
        modul()->rodzina().zawiedzPoZapisie = true;
        modul()->rodzina().opisBledu = p.bladModulu;
        dialogs->clear();
        // The verification saves first; the refusal stops it with one error message.
        f->BtnWeryfikuj->click();
        QApplication::processEvents();
        ASSERT_FALSE(dialogs->messages().isEmpty());
        // The first message counts: the refusal has to be told before anything the verification
        // itself might say.
        EXPECT_EQ(dialogs->messages().at(0).text, p.komunikat) << komunikaty().join(QLatin1Char('|')).toStdString();
        // A missing reason must not reach the user as a box with no text.
        EXPECT_FALSE(komunikaty().contains(QString()));
        modul()->rodzina().opisBledu = QStringLiteral("Nie zapisano uwag sprawozdania.");
        // With saving on close switched off, taking the form down does not try to store the typed
        // row once more.
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        zamknijSesje(f);
    }
}

// A form that tells a refused save of its rows in its own way (and logs it)
// is given the module's words and goes on: closing closes the form, with no
// box of the frame's. A save for an approval still stops at the refusal.
TEST_F(RamkaFormularza, AFormTellingItsOwnSaveFailuresGoesOnUnlessApproving)
{
    dodajWersje(QStringLiteral("ST"), 0);
    auto f = pokaz();
    QStringList zgloszone;
    // The callback keeps a reference to the list, so the form must be gone before the list is. The
    // call to zamknijSesje at the end of the test sees to that.
    f->Sterownik().ZglosBladZapisu = [&](const QString &opis) { zgloszone << opis; };

    wpisz(*f, 42);
    modul()->rodzina().zawiedzPoZapisie = true;
    dialogs->clear();
    // The argument true marks a save made for an approval. Here the refusal comes out as an
    // exception and the form's own callback is not used, so an approval cannot go on over unsaved
    // rows.
    EXPECT_ANY_THROW(f->Sterownik().ZapiszDaneSprawozdania(true));
    EXPECT_TRUE(zgloszone.isEmpty()) << "an approval went on after a refused save";

    wpisz(*f, 310.25);
    // The failure has to be armed again, because the refused approval above used it up.
    modul()->rodzina().zawiedzPoZapisie = true;
    dialogs->clear();
    f->ToolbarButton971->click();
    QApplication::processEvents();
    // The reason arrives once and unchanged: one close, one refused save, one entry.
    EXPECT_EQ(zgloszone, QStringList{QStringLiteral("Nie zapisano uwag sprawozdania.")});
    EXPECT_TRUE(dialogs->messages().isEmpty()) << komunikaty().join(QLatin1Char('|')).toStdString();
    // The form closes although its rows were not stored, since with its own callback it has taken
    // over telling the user.
    EXPECT_FALSE(f->isVisible());
    zamknijSesje(f);
}

TEST_F(RamkaFormularza, AFailedPrintoutGivesTheControlsBackAndClosesTheSignatories)
{
    // Overrides just the step that runs the printout, so the surrounding work of DrukPodgladAkcja,
    // and its clearing up after the exception, is the real one.
    struct WydrukZawodzi : FormularzTestowy {
        using FormularzTestowy::FormularzTestowy;
        void UruchomWydruk() override { throw EDatabaseError(QStringLiteral("Brak szablonu wydruku.")); }
    };
    dodajWersje(QStringLiteral("ST"), 0);
    // The steps of pokaz() are repeated here because that helper creates a plain FormularzTestowy.
    EXPECT_TRUE(otworz(QStringLiteral("ST"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    auto f = std::make_unique<WydrukZawodzi>(*SesjaSprawozdania::Biezaca(), QStringLiteral("ST"));
    f->show();
    QApplication::processEvents();
    // The signatories' query is opened by hand, so that there is something for the failed printout
    // to close.
    db::Query &podpisy = *modul()->JBSPRAWOZDpodpisy;
    podpisy.setDatabase(modul()->BazaSprawozdan());
    podpisy.setSql(QStringLiteral("SELECT * FROM JBSPRAWOZDPODPISY"));
    podpisy.open();
    // Without this, the later check that the query is closed would also pass for a query that
    // never opened.
    ASSERT_TRUE(podpisy.active());
    // The error must still reach the caller. The two checks after it show that the clearing up
    // happens on the way out and does not depend on a successful print.
    EXPECT_THROW(f->DrukPodgladAkcja(), EDatabaseError);
    EXPECT_FALSE(modul()->MemSprawozd->controlsDisabled());
    EXPECT_FALSE(podpisy.active());
    // zamknijSesje takes a pointer to FormularzTestowy by reference and cannot bind to this one,
    // so its two steps are written out in the same order.
    f.reset();
    zamknij(QStringLiteral("ST"));
}

TEST_F(RamkaFormularza, DeletingTheOnlyVersionClosesTheFormWithoutSaving)
{
    const int id = dodajWersje(QStringLiteral("ST"), 0);
    auto f = pokaz();
    // Taken after the form is shown, so that the difference at the end counts the saves made by
    // the deletion and the closing alone.
    const int zapisy = modul()->rodzina().wywolaniaZapisz;
    // Leaves an edit pending, so that a save on close would have something to write back under the
    // deleted version.
    wpisz(*f, 125.5);

    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    f->btnUsunSpr->click();
    // The form may be activated again before it goes; that must not make it save.
    f->Sterownik().Aktywacja();
    QApplication::processEvents();

    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Sprawozdanie zostało usunięte")));
    EXPECT_FALSE(f->isVisible());
    // Unlike the deletion that leaves another version, this one must keep the flag off: there is
    // no report left to save the rows to.
    EXPECT_FALSE(f->Sterownik().ZapisujPrzyZamknieciu);
    // What stays is the report's registration alone (version -1), without rows.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}), 0);
    // Looks at the type as a whole and not just the deleted id, so a version recreated under
    // another id would be noticed too.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='ST' AND WERSJA>=0")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBST")), 0);
    // Saved once before the deletion; closing wrote nothing back.
    EXPECT_EQ(modul()->rodzina().wywolaniaZapisz, zapisy + 1);
    zamknijSesje(f);
}

TEST_F(RamkaFormularza, ADeletionNotConfirmedOrRefusedKeepsTheVersion)
{
    // Two ways for the version to survive: the user answers no, or answers yes for a report
    // already sent, which is then refused.
    for (const bool wyslana : {false, true}) {
        SCOPED_TRACE(wyslana ? "sent, refused" : "not confirmed");
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        const int id = dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 15));
        // The sending date is written before the form opens, so the session loads it with the
        // version. The report is approved on 15 January and sent on the 20th.
        if (wyslana)
            wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAWYSLANIA=? WHERE IDSPRAW=?"), {data(QDate(2020, 1, 20)), id});
        auto f = pokaz();
        dialogs->clear();
        dialogs->answer(wyslana ? ui::Button::Yes : ui::Button::No);
        f->btnUsunSpr->click();
        QApplication::processEvents();

        // One comparison covers both cases: the refusal is told for the sent report and must be
        // absent when the user simply said no.
        EXPECT_EQ(komunikaty().contains(QStringLiteral("Sprawozdania nie można usunąć")), wyslana);
        EXPECT_FALSE(komunikaty().contains(QStringLiteral("Sprawozdanie zostało usunięte")));
        EXPECT_EQ(wersje(), 1);
        EXPECT_TRUE(f->isVisible());
        // A refusal came after the flag was cleared; a "no" before.
        EXPECT_EQ(f->Sterownik().ZapisujPrzyZamknieciu, !wyslana);
        zamknijSesje(f);
    }
}

TEST_F(RamkaFormularza, ClosingSavesTheTypedRowsUnlessClosedWithoutSavingWhichAsksFirst)
{
    // The whole text is compared, because it has to warn that the data entered since the last save
    // will be lost.
    const QString pytanie = QStringLiteral("Zamknąć formularz bez zapisywania zmian? Dane wprowadzone od ostatniego "
                                           "zapisu sprawozdania zostaną utracone.");
    // Picks the menu entry by its position, so it depends on the order of the drop-down; the
    // ASSERT on the entry's text in the loop guards against a changed order.
    const auto bezZapisu = [](FormularzTestowy &f) { f.ToolbarButton971Dropdown()->actions().at(1)->trigger(); };
    // The ways of closing share one expectation except the entry without saving: it alone asks,
    // and a no must leave the form open with the typed row still unsaved.
    const struct {
        const char *opis;
        std::function<void(FormularzTestowy &)> zamknij;
        ui::Button odpowiedz;   // to the question; NoButton: none asked
        bool zamkniety, zapisano;
    } przypadki[] = {
        {"Zamknij", [](FormularzTestowy &f) { f.ToolbarButton971->click(); }, ui::Button::NoButton, true, true},
        {"the window's close", [](FormularzTestowy &f) { f.close(); }, ui::Button::NoButton, true, true},
        {"Zamknij i zapisz zmiany",
         [](FormularzTestowy &f) { f.ToolbarButton971Dropdown()->actions().at(0)->trigger(); }, ui::Button::NoButton, true,
         true},
        {"Zamknij bez zapisywania zmian, Tak", bezZapisu, ui::Button::Yes, true, false},
        {"Zamknij bez zapisywania zmian, Nie", bezZapisu, ui::Button::No, false, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        wykonaj(QStringLiteral("DELETE FROM JBRBST"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        const int id = dodajWersje(QStringLiteral("ST"), 0);
        auto f = pokaz();
        ASSERT_EQ(f->ToolbarButton971Dropdown()->actions().at(1)->text(), QStringLiteral("Zamknij bez zapisywania zmian"));
        wpisz(*f, 310.25);
        dialogs->clear();
        // An answer is queued just where a question is expected.
        if (p.odpowiedz != ui::Button::NoButton)
            dialogs->answer(p.odpowiedz);
        p.zamknij(*f);
        QApplication::processEvents();
        // Compares the complete list of messages, so an extra box fails the case as much as a
        // missing question.
        EXPECT_EQ(komunikaty(), p.odpowiedz == ui::Button::NoButton ? QStringList() : QStringList{pytanie});
        EXPECT_EQ(f->isVisible(), !p.zamkniety);
        // When nothing was saved the test asks only for a value other than 310.25, because a null
        // amount reads as 0 and is as good as any older one.
        if (p.zapisano)
            EXPECT_DOUBLE_EQ(zapisanaKwota(id).toDouble(), 310.25);
        else
            EXPECT_NE(zapisanaKwota(id).toDouble(), 310.25);
        // After a no the form is still open with its pending row, so saving is switched off before
        // it is taken down.
        f->Sterownik().ZapisujPrzyZamknieciu = false;
        zamknijSesje(f);
    }
}

TEST_F(RamkaFormularza, ClosingAnApprovedVersionWritesNothingAndSaysNothing)
{
    const int id = dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 15));
    auto f = pokaz();
    // Closing must not even call the module's save, which the database alone could not show if the
    // save wrote the same values.
    const int zapisy = modul()->rodzina().wywolaniaZapisz;
    dialogs->clear();
    f->ToolbarButton971->click();
    QApplication::processEvents();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(komunikaty().isEmpty()) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(modul()->rodzina().wywolaniaZapisz, zapisy);
    // The approval date is read back to show that closing left the approval itself as it was.
    EXPECT_EQ(wartosc(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).toDate(), QDate(2020, 1, 15));
    zamknijSesje(f);
}

TEST_F(RamkaFormularza, ApprovalThenYesToPrintingRunsTheFormsOwnPrintButton)
{
    // The answer to the print question is the sole difference between the runs, so a changed
    // wydruki can come from nothing else.
    for (const bool drukuj : {false, true}) {
        SCOPED_TRACE(drukuj ? "yes" : "no");
        wykonaj(QStringLiteral("DELETE FROM JBRBST"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        const int id = dodajWersje(QStringLiteral("ST"), 0);
        // Written before the form opens, so the approval works on a stored row and not on a
        // pending edit.
        wykonaj(QStringLiteral("INSERT INTO JBRBST (IDSPRAW, RJST) VALUES (?, 150)"), {id});
        auto f = pokaz();
        // Drives the approval wizard while it is open, going forward three times and handing back
        // its result. The cast is unchecked, so no other dialog may reach this handler while it is
        // set.
        okno = [](QDialog &d) {
            auto &w = static_cast<TfrmZatwWizJB &>(d);
            w.wzrdZatw->NextClick();
            w.wzrdZatw->NextClick();
            w.wzrdZatw->NextClick();
            return d.result();
        };
        dialogs->clear();
        // The same answering function is queued eight times, which leaves room for questions other
        // than the one about printing. Those get their first button, so they must offer at least
        // one.
        for (int i = 0; i < 8; ++i)
            dialogs->answerWith([drukuj](const ui::MessageRequest &m) {
                if (m.text == QStringLiteral("Czy chcesz wydrukować sprawozdanie ?"))
                    return drukuj ? ui::Button::Yes : ui::Button::No;
                return m.buttons.first();
            });
        // Qt ignores click() on a disabled button, so without this check a failure would show up
        // later as a missing approval date.
        ASSERT_TRUE(f->BtnZakoncz->isEnabled());
        f->BtnZakoncz->click();
        EXPECT_FALSE(wartosc(QStringLiteral("SELECT DATAZAK FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}).isNull())
            << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Czy chcesz wydrukować sprawozdanie ?")));
        // The counter grows in BtnViewClick, so a 1 proves that the yes went through the form's
        // own override and not through a print routine of the frame.
        EXPECT_EQ(f->wydruki, drukuj ? 1 : 0);
        // The approved version's buttons.
        EXPECT_FALSE(f->BtnZakoncz->isEnabled());
        EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
        // Removes the wizard's handler before the session closes, so its cast cannot meet a
        // different dialog.
        okno = nullptr;
        zamknijSesje(f);
    }
}

TEST_F(RamkaFormularza, TheReportsWorkbookHoldsItsMetadataSheet)
{
    dodajWersje(QStringLiteral("ST"), 0);
    // The correction's number is 2, not the next one after 0, so the expected text in B5 must come
    // from the version's own number and not from counting the versions.
    dodajWersje(QStringLiteral("ST"), 2);
    auto f = pokaz();
    // The template has to be supplied before the export starts.
    f->SzablonXlsx = odczyt_xlsx::szablon();
    QTemporaryDir folder;
    const QString cel = folder.path() + QStringLiteral("/st.xlsx");
    // Answers the file dialog in advance; the export must return this same path.
    dialogs->answerFile(cel);
    EXPECT_EQ(f->EksportXlsx(), cel);
    const QJsonObject wynik = odczyt_xlsx::komorki(cel);
    // A failed read of the workbook is reported under this key, so it is checked first and its
    // text shown, instead of letting the cell checks fail one after another.
    ASSERT_FALSE(wynik.contains(QStringLiteral("blad"))) << wynik.value(QStringLiteral("blad")).toString().toStdString();
    const QJsonArray arkusze = wynik.value(QStringLiteral("arkusze")).toArray();
    ASSERT_EQ(arkusze.size(), 1);
    const QJsonObject k = wynik.value(QStringLiteral("komorki")).toObject().value(arkusze.at(0).toString()).toObject();
    EXPECT_EQ(k.value(QStringLiteral("A1")).toString(), QStringLiteral("METRYKA"));
    // The space at the end belongs to the expected label.
    EXPECT_EQ(k.value(QStringLiteral("A5")).toString(), QStringLiteral("Wersja sprawozdania "));
    EXPECT_EQ(k.value(QStringLiteral("B5")).toString(), QStringLiteral("Korekta 2"));
    zamknijSesje(f);
}

TEST_F(RamkaFormularza, AnImportBufferLookHidesWhatWouldChangeTheReport)
{
    dodajWersje(QStringLiteral("ST"), 0);
    ASSERT_TRUE(otworz(QStringLiteral("ST")));
    auto f = std::make_unique<FormularzTestowy>(*SesjaSprawozdania::Biezaca(), QStringLiteral("ST"));
    // Set between creating and showing the form, so that it is already in force when the form
    // works out its buttons. That is why pokaz(), which shows the form at once, is not used.
    f->Sterownik().ZBufora = true;
    f->show();
    QApplication::processEvents();
    EXPECT_FALSE(f->btnUsunSpr->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnKor->isVisibleTo(f.get()));
    EXPECT_FALSE(f->BtnZakoncz->isVisibleTo(f.get()));
    EXPECT_FALSE(f->DBNavigator1->isEnabled());
    EXPECT_EQ(f->BtnWeryfikuj->text(), QStringLiteral("Błędy"));
    // The version itself is an open one that could otherwise be edited, so it is the buffer mode
    // that takes the right to edit away.
    EXPECT_FALSE(f->Sterownik().Uprawnienia.Edytowalny);
    // Nothing typed is kept: the look is not saved on close.
    EXPECT_EQ(f->pokazania, 1);
    zamknijSesje(f);
}

// What a form shows differently from the frame it declares; what it does not
// declare stays the frame's.
TEST_F(RamkaFormularza, AFormsOwnCaptionPrintButtonAndNavigatorReplaceTheFramesOnlyWhereDeclared)
{
    using N = KontrolkiFormularza::PrzyciskNawigatora;
    // Every caption names the unit chosen in the main window after the
    // report's title, the form's own caption, or with TytulKrotki the type's
    // symbol.
    QString pelny, krotki;
    // The last argument chooses between the full title and the short one with the type's symbol;
    // both serve as expected values in the table below.
    uRTUtilsJB::NazwaSprawozdania(QStringLiteral("ST"), pelny, false);
    uRTUtilsJB::NazwaSprawozdania(QStringLiteral("ST"), krotki, true);
    // (No unit list is open here: the unit's part is empty.)
    const QString jednostka = uRTUtilsJB::NazwaWybranejJednostki();
    // The separator belongs to the unit's part: a unit U would turn the title T into "T - U",
    // while no unit leaves just T with no dangling dash.
    const QString zJednostka = jednostka.isEmpty() ? QString() : QStringLiteral(" - ") + jednostka;
    // The short title already ends with the unit's part. That is why the table uses krotki as it
    // stands but adds zJednostka to pelny.
    ASSERT_TRUE(krotki.endsWith(zJednostka)) << krotki.toStdString();
    // If the two titles were equal, the case with TytulKrotki could not be told from the frame's
    // default.
    ASSERT_NE(pelny, krotki);
    const struct {
        const char *opis;
        QString tytulOkna;
        bool tytulKrotki;
        QString napisWydruku;          // empty: not declared
        QList<N> nawigator;            // empty: not declared
        bool pozycjaMenu, pozycjaWidoczna;
        QString tytul, wydruk;
        QStringList przyciski;
        bool strzalka;
    } przypadki[] = {
        {"the frame's", {}, false, {}, {}, false, false, pelny + zJednostka, QStringLiteral("&Drukuj"),
         {"NavEdit", "NavPost", "NavCancel", "NavRefresh"}, false},
        {"own caption", QStringLiteral("Roczne sprawozdanie"), false, {}, {}, false, false,
         QStringLiteral("Roczne sprawozdanie") + zJednostka, QStringLiteral("&Drukuj"),
         {"NavEdit", "NavPost", "NavCancel", "NavRefresh"}, false},
        {"symbol and unit", {}, true, QStringLiteral("Druk"), {N::Nastepny, N::Edytuj, N::Zapisz, N::Anuluj, N::Odswiez},
         true, true, krotki, QStringLiteral("Druk"), {"NavNext", "NavEdit", "NavPost", "NavCancel", "NavRefresh"}, true},
        {"hidden menu item", {}, false, QStringLiteral("Podgląd"), {N::Usun, N::Edytuj}, true, false, pelny + zJednostka,
         QStringLiteral("Podgląd"), {"NavDelete", "NavEdit"}, false},
    };
    // One version serves all the cases, since they change the form's look and not the report.
    dodajWersje(QStringLiteral("ST"), 0);
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(otworz(QStringLiteral("ST")));
        auto f = std::make_unique<FormularzTestowy>(*SesjaSprawozdania::Biezaca(), QStringLiteral("ST"));
        f->TytulOkna = p.tytulOkna;
        f->TytulKrotki = p.tytulKrotki;
        // What a case does not declare is not set at all, so the frame's default is what gets
        // checked. The declarations come before show().
        if (!p.napisWydruku.isEmpty())
            f->UstawPrzyciskWydruku(p.napisWydruku);
        if (!p.nawigator.isEmpty())
            f->UstawPrzyciskiNawigatora(p.nawigator);
        if (p.pozycjaMenu)
            f->MenuWydruku()->addAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania"))->setVisible(p.pozycjaWidoczna);
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(f->windowTitle(), p.tytul);
        EXPECT_EQ(f->btnView->text(), p.wydruk);
        // A drop-down with nothing to offer shows no arrow and opens no menu.
        EXPECT_EQ(f->btnView->menu() != nullptr, p.strzalka);
        // The arrow depends on visible entries and not on entries as such: the last case adds one
        // menu item but hides it, and expects neither menu nor arrow.
        EXPECT_EQ(f->btnView->popupMode() == QToolButton::MenuButtonPopup, p.strzalka);
        // Compares names and order, so a declared list replaces the frame's buttons instead of
        // adding to them: Usun and Edytuj give NavDelete and NavEdit and nothing else.
        EXPECT_EQ(przyciskiNawigatora(f->DBNavigator1), p.przyciski);
        // The navigator stays where the frame put it, enabled by the version's state.
        EXPECT_TRUE(f->DBNavigator1->isVisibleTo(f.get()));
        EXPECT_TRUE(f->DBNavigator1->isEnabled());
        // Every form's versions grid shows the six captioned columns only.
        QStringList kolumny;
        db::DataSetModel *model = f->GridWybS->dataModel();
        ASSERT_TRUE(model);
        for (int k = 0; k < model->columnCount(); ++k)
            if (!f->GridWybS->isColumnHidden(k))
                kolumny << model->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(kolumny, (QStringList{"Nr", "Data Rozp.", "Data Zak.", "Data Wysł.", "Znacznik", "Źr. danych"}));
        zamknijSesje(f);
    }
}

// Leaving the report date: a date the session's check refuses is taken back
// with the check's reason; an accepted one, or a header not being edited, is left alone.
TEST_F(RamkaFormularza, ARefusedReportDateIsCancelledWithTheChecksReason)
{
    // The stored report date is 31 December 2019, the value a refused change has to return to.
    dodajWersje(QStringLiteral("ST"), 0, {}, 0, 0, QStringLiteral("4"), QDate(2019, 12, 31));
    ASSERT_TRUE(otworz(QStringLiteral("ST")));
    db::MemTable *h = modul()->MemSprawozd;
    int pytania = 0;
    // The check returns nothing; it refuses by filling in the reason. The counter shows whether it
    // was asked at all.
    const auto odmowa = [&pytania](const db::DataSet *, QString &k) {
        ++pytania;
        k = QStringLiteral("Data sprawozdania jest późniejsza niż data bieżąca");
    };
    // Not being edited: nothing asked.
    EXPECT_TRUE(KontrolkiFormularza::SprawdzDateSprawozdania(h, odmowa).isEmpty());
    // Outside an edit there is no typed date to judge, so the check must not be called.
    EXPECT_EQ(pytania, 0);
    // A refusal gives back the stored 2019-12-31 and ends the edit. An accepted date stays at
    // 2030-01-15 with the header still being edited, so it is not posted on the user's behalf.
    const struct {
        bool odmow;
        QDate po;
        bool edycja;
    } przypadki[] = {{true, QDate(2019, 12, 31), false}, {false, QDate(2030, 1, 15), true}};
    for (const auto &p : przypadki) {
        dialogs->clear();
        h->edit();
        h->fieldByName(QStringLiteral("DAT_SKW")).setAsDate(QDate(2030, 1, 15));
        // A default-constructed check stands for a session that sets none, and the date is then
        // accepted.
        const QString komunikat = KontrolkiFormularza::SprawdzDateSprawozdania(
            h, p.odmow ? KontrolkiFormularza::SprawdzenieDaty(odmowa) : KontrolkiFormularza::SprawdzenieDaty());
        // The full stop and the note on the cancelled change are added to the check's reason,
        // which therefore comes without a full stop of its own.
        EXPECT_EQ(komunikat, p.odmow ? QStringLiteral("Data sprawozdania jest późniejsza niż data bieżąca. Zmiana w dacie anulowana.")
                                     : QString());
        // The text returned to the caller is the same one already shown in a dialog, so a caller
        // need not show it again.
        EXPECT_EQ(komunikaty(), p.odmow ? QStringList{komunikat} : QStringList{});
        EXPECT_EQ(h->fieldByName(QStringLiteral("DAT_SKW")).asDate(), p.po);
        EXPECT_EQ(h->isEditing(), p.edycja);
        // Drops the accepted date, so the header is not left in an edit when the session closes.
        if (h->isEditing())
            h->cancel();
    }
    // No form was created here, so there is just the session to close.
    zamknij(QStringLiteral("ST"));
}

} // namespace
