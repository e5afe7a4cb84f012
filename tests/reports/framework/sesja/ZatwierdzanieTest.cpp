// Approval through the wizard after a verification by the rule set
// (critical errors block it, errors and warnings ask for the password again,
// the error list may stop it, a verification that cannot run stops it before
// the wizard, an empty report is approved as a negative one
// or refused, the report date may not be earlier than another version's, the
// signatories), correction and whether it may be made, and the remarks dialog.
#include "SesjaTestowa.h"
#include "core/ui/WizardNotebook.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/ZatwWizJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "reports/framework/sesja/Metka.h"

namespace {

using namespace uRTUtilsJB;

// The tests drive the real wizard: `okno` receives the open dialog, presses its buttons and
// returns its result, while `listaBledow` does the same for the error list. What was approved is
// then read from the database, not from the session.
class Zatwierdzanie : public SesjaTestowa {
protected:
    void SetUp() override
    {
        SesjaTestowa::SetUp();
        // The one password that lets an approval with findings go on.
        kontekst.ZgodneHaslo = [](const QString &t) { return t == QLatin1String("tajne"); };
        // The member is read when the callback is called, so a test may change it at any time
        // after SetUp.
        kontekst.PrzekazujPuste = [this](const QString &) { return przekazujPuste; };
    }
    // A begun Rb-ST report (with an amount unless `pusty`) open in a
    // session; the rule set finds one finding of each kind of `rodzaje` in
    // its row ("B" error, "O" warning, "K" critical error).
    int otworzRaport(bool pusty = false, const QStringList &rodzaje = {})
    {
        QString skrypt;
        // Each kind gets its own rule function, ST_0, ST_1 and so on, all with the same test. On
        // the saved amount 150 each returns 150#100#<=, so the number of findings equals the
        // number of kinds.
        for (int i = 0; i < rodzaje.size(); ++i) {
            const QString funkcja = QStringLiteral("ST_%1").arg(i);
            regula(QStringLiteral("ST"), funkcja, rodzaje.at(i));
            skrypt += QStringLiteral("function %1(a) { return ST.pole('RJST') + '#100#<='; }\n").arg(funkcja);
        }
        // Written even without any rule, so that no script of an earlier round stays in use.
        skryptRegul(skrypt);
        const int id = dodajWersje(QStringLiteral("ST"), 0);
        // The row is saved before the session is opened, so that it is loaded with the report.
        if (!pusty)
            wykonaj(QStringLiteral("INSERT INTO JBRBST (IDSPRAW, RJST) VALUES (?, 150)"), {id});
        // An ASSERT cannot be used here, because the function returns a value.
        EXPECT_TRUE(otworz(QStringLiteral("ST"))) << komunikaty().join(QLatin1Char('|')).toStdString();
        return id;
    }
    // Starts again with no report and no rule.
    void wyczysc()
    {
        // Needed by tests that go through several rounds: an old version would stand beside the
        // new one, and old rules would add their findings to those of the next round.
        for (const char *tabela : {"JBSPRAWAKT", "JBSPRAWOZD", "JBRBST", "JBBLEDY", "JBS_BLEDY"})
            wykonaj(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        dialogs->clear();
        pokazaneListy = 0;
    }
    // Reads the stored header, so a value that changed only in the open dataset is not taken for
    // saved. The column name is put into the text, as a query parameter can stand only for a
    // value.
    QVariant zapisane(int id, const char *kolumna)
    {
        return wartosc(QStringLiteral("SELECT %1 FROM JBSPRAWOZD WHERE IDSPRAW=?").arg(QLatin1String(kolumna)), {id});
    }
    static TfrmZatwWizJB &kreator(QDialog &d) { return static_cast<TfrmZatwWizJB &>(d); }
    // Text typed by the user.
    static void wpisz(QLineEdit *e, const QString &tekst)
    {
        // setText does not emit textEdited, which Qt keeps for changes made by the user, so the
        // signal is sent by hand for whatever listens to typing.
        e->setText(tekst);
        emit e->textEdited(tekst);
    }

    bool przekazujPuste = false;
};

// With a critical error the wizard opens and shows the counts, but Next stays disabled and the
// password offers no way round it. Cancelling must leave the report open with its date unchanged.
TEST_F(Zatwierdzanie, CriticalErrorsLeaveOnlyCancel)
{
    const int id = otworzRaport(false, {QStringLiteral("K")});
    QString info;
    QStringList liczniki;
    bool dalej = true;
    okno = [&](QDialog &d) {
        TfrmZatwWizJB &w = kreator(d);
        // The first step leads to the page with the result of the verification, where the counts
        // and the message are read.
        w.wzrdZatw->NextClick();
        info = w.lblErrInfo->text();
        liczniki = {w.eCountB->text(), w.eCountO->text(), w.eCountI->text()};
        dalej = w.btnNext->isEnabled();
        w.btnCancelClick();
        return d.result();
    };
    // The result of the wizard is passed on: a cancelled wizard makes the approval false.
    EXPECT_FALSE(ZakonczSprawozdanie());
    EXPECT_EQ(pokazaneListy, 1);
    // A critical error found in a row counts as an error too.
    EXPECT_EQ(liczniki, (QStringList{QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(info, QStringLiteral("Nie można zatwierdzić sprawozdania z błędami krytycznymi."));
    EXPECT_FALSE(dalej);
    EXPECT_TRUE(zapisane(id, "DATAZAK").isNull());
    EXPECT_EQ(zapisane(id, "DAT_SKW").toDate(), QDate(2019, 12, 31));
    zamknij(QStringLiteral("ST"));
}

// One error and two warnings are treated alike: the password is asked for, and once it is right
// the approval goes through to the database.
TEST_F(Zatwierdzanie, ErrorsOrWarningsAskForThePasswordAgainAndTheApprovalIsStored)
{
    const struct {
        QStringList rodzaje;
        QStringList liczniki;
    } przypadki[] = {{{QStringLiteral("B")}, {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}},
                     {{QStringLiteral("O"), QStringLiteral("O")}, {QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0")}}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.rodzaje.join(QLatin1Char(',')).toStdString());
        wyczysc();
        const int id = otworzRaport(false, p.rodzaje);
        QString info;
        QStringList liczniki;
        QList<bool> dalej;
        okno = [&](QDialog &d) {
            TfrmZatwWizJB &w = kreator(d);
            w.wzrdZatw->NextClick();
            info = w.lblErrInfo->text();
            liczniki = {w.eCountB->text(), w.eCountO->text(), w.eCountI->text()};
            // `dalej` collects five values: the password field is visible, Next is disabled, and
            // then Next after each of the three texts. Only the exact password enables it, so the
            // expected list is true, false, false, true, false.
            dalej << w.ePass->isVisibleTo(&w) << w.btnNext->isEnabled();
            for (const char *tekst : {"taj", "tajne", "tajnee"}) {
                w.ePass->setText(QString::fromLatin1(tekst));
                dalej << w.btnNext->isEnabled();
            }
            // The last text tried was wrong, so the right one is entered again before going on.
            w.ePass->setText(QStringLiteral("tajne"));
            w.DatSpraw->setDate(QDate(2020, 1, 15));
            // The first step leaves the result page, the second finishes the approval.
            w.wzrdZatw->NextClick();
            w.wzrdZatw->NextClick();
            return d.result();
        };
        ASSERT_TRUE(ZakonczSprawozdanie()) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(pokazaneListy, 1);
        EXPECT_EQ(liczniki, p.liczniki);
        EXPECT_EQ(info, QStringLiteral("Sprawozdanie zawiera błędy i/lub ostrzeżenia. Chcąc kontynuować zatwierdzanie "
                                       "należy wcześniej podać ponownie swoje hasło dostępu!"));
        EXPECT_EQ(dalej, (QList<bool>{true, false, false, true, false}));
        EXPECT_TRUE(komunikaty().contains(QStringLiteral("Zatwierdzanie zakończone.")));
        // Two dates are stored: DATAZAK is the day of the approval itself, DAT_SKW the report date
        // chosen in the wizard.
        EXPECT_EQ(zapisane(id, "DATAZAK").toDate(), QDate::currentDate());
        EXPECT_EQ(zapisane(id, "DAT_SKW").toDate(), QDate(2020, 1, 15));
        EXPECT_FALSE(zapisane(id, "STAMP").toString().isEmpty());
        // An approved report can no longer be edited.
        EXPECT_FALSE(CzyEdycjaMozliwa());
        zamknij(QStringLiteral("ST"));
    }
}

// The same error list is opened twice, first after a plain verification and then within an
// approval. The button that stops an approval may show only the second time.
TEST_F(Zatwierdzanie, CancellingTheApprovalFromTheErrorListStopsIt)
{
    const int id = otworzRaport(false, {QStringLiteral("O")});
    // Outside the approval the list has no way to stop one.
    bool anulujPoza = true;
    listaBledow = [&](TFrmBledyJB &l) {
        anulujPoza = l.btnAnulujZatwierdzanie->isVisibleTo(&l);
        return int(QDialog::Rejected);
    };
    // Warnings alone are enough to make the verification false.
    ASSERT_FALSE(WeryfikujSprawozdanie(false));
    PokazWynikWeryfikacji(false);
    EXPECT_EQ(pokazaneListy, 1);
    EXPECT_FALSE(anulujPoza);

    bool anuluj = false;
    int bledow = 0;
    listaBledow = [&](TFrmBledyJB &l) {
        anuluj = l.btnAnulujZatwierdzanie->isVisibleTo(&l);
        bledow = int(l.Bledy().size());
        // The button is clicked as a user would, and the list's own result is returned, so the
        // test decides nothing for it.
        l.btnAnulujZatwierdzanie->click();
        return l.result();
    };
    int wynikKreatora = -1;
    okno = [&](QDialog &d) {
        TfrmZatwWizJB &w = kreator(d);
        w.wzrdZatw->NextClick();
        wynikKreatora = d.result();
        return d.result();
    };
    EXPECT_FALSE(ZakonczSprawozdanie());
    // One list from the plain verification and one from the approval.
    EXPECT_EQ(pokazaneListy, 2);
    EXPECT_TRUE(anuluj);
    EXPECT_EQ(bledow, 1);
    EXPECT_EQ(wynikKreatora, int(QDialog::Rejected));
    EXPECT_FALSE(komunikaty().contains(QStringLiteral("Zatwierdzanie zakończone.")));
    EXPECT_TRUE(zapisane(id, "DATAZAK").isNull());
    zamknij(QStringLiteral("ST"));
}

// One approval at a time: "Zatwierdź" asked again while the wizard is shown
// runs no verification and shows no second wizard; the wizard shown goes on
// and its approval is stored. The session knows the wizard only while it is
// shown, and the error list may stop an approval only then.
TEST_F(Zatwierdzanie, ASecondApprovalWhileTheWizardIsShownDoesNothing)
{
    const int id = otworzRaport(false, {QStringLiteral("O")});
    SesjaSprawozdania *sesja = SesjaSprawozdania::Biezaca();
    ASSERT_NE(sesja, nullptr);
    // The counts start at -1, so a handler that never ran cannot look like one that saw no change.
    int kreatorow = 0, listPrzed = -1, listPo = -1;
    qsizetype komunikatowPrzed = -1, komunikatowPo = -1;
    bool otwarte = false, drugie = true;
    okno = [&](QDialog &d) {
        ++kreatorow;
        TfrmZatwWizJB &w = kreator(d);
        otwarte = sesja->ZatwierdzanieOtwarte();
        listPrzed = pokazaneListy;
        komunikatowPrzed = komunikaty().size();
        // The second request is made from inside the first wizard. If it opened another one, this
        // handler would be entered again and `kreatorow` would become 2.
        drugie = ZakonczSprawozdanie();
        listPo = pokazaneListy;
        komunikatowPo = komunikaty().size();
        // The wizard already shown must still work after the refused request, so it is taken to
        // its end.
        w.wzrdZatw->NextClick();
        w.ePass->setText(QStringLiteral("tajne"));
        w.DatSpraw->setDate(QDate(2020, 1, 15));
        w.wzrdZatw->NextClick();
        w.wzrdZatw->NextClick();
        return d.result();
    };
    ASSERT_TRUE(ZakonczSprawozdanie()) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(kreatorow, 1);
    EXPECT_TRUE(otwarte);
    EXPECT_FALSE(drugie);
    // No further list and no message between the two readings means that the second request ended
    // without a verification.
    EXPECT_EQ(listPo, listPrzed);
    EXPECT_EQ(komunikatowPo, komunikatowPrzed);
    EXPECT_EQ(zapisane(id, "DAT_SKW").toDate(), QDate(2020, 1, 15));
    EXPECT_FALSE(zapisane(id, "DATAZAK").isNull());
    // Gone with its approval: the session forgets it, the list offers no stop.
    EXPECT_FALSE(sesja->ZatwierdzanieOtwarte());
    // allWidgets also returns hidden widgets, so this checks that the wizard was destroyed and not
    // merely closed.
    for (QWidget *w : QApplication::allWidgets())
        EXPECT_FALSE(qobject_cast<TfrmZatwWizJB *>(w));
    bool anuluj = true;
    listaBledow = [&](TFrmBledyJB &l) {
        anuluj = l.btnAnulujZatwierdzanie->isVisibleTo(&l);
        return int(QDialog::Rejected);
    };
    PokazWynikWeryfikacji(false);
    EXPECT_FALSE(anuluj);
    zamknij(QStringLiteral("ST"));
}

// The failure is raised as EAbort before any wizard is created, so the user cannot approve on the
// strength of older results.
TEST_F(Zatwierdzanie, AVerificationThatCannotRunStopsTheApprovalBeforeTheWizard)
{
    const int id = otworzRaport(false, {QStringLiteral("O")});
    // This run stores one warning, the count that must still be there after the failed one.
    ASSERT_FALSE(WeryfikujSprawozdanie(false));
    skryptRegul(QStringLiteral("function ST_0(a) { throw new Error('reguła zepsuta'); }"));
    // Makes the approval read the changed script; the module would otherwise go on with the rule
    // that worked.
    bladDMJB::DataModule1JBZwolnij();
    dialogs->clear();
    int kreatorow = 0;
    okno = [&](QDialog &d) {
        ++kreatorow;
        return d.result();
    };
    EXPECT_THROW(ZakonczSprawozdanie(), EAbort);
    EXPECT_EQ(kreatorow, 0);
    ASSERT_FALSE(komunikaty().isEmpty());
    EXPECT_TRUE(komunikaty().last().startsWith(QStringLiteral("Nie udało się przeprowadzić weryfikacji sprawozdania.\n")));
    EXPECT_TRUE(komunikaty().last().contains(QStringLiteral("reguła zepsuta")));
    EXPECT_TRUE(zapisane(id, "DATAZAK").isNull());
    // The warning counted by the earlier run stands, and the report stays open.
    EXPECT_EQ(zapisane(id, "COUNTO").toInt(), 1);
    zamknij(QStringLiteral("ST"));
}

// What the context says about empty reports decides. Where they are sent, the wizard opens and
// approves the report as negative; where they are not, the approval ends with a message and no
// wizard.
TEST_F(Zatwierdzanie, AnEmptyReportIsApprovedAsNegativeOnlyWhereEmptyReportsAreSent)
{
    for (const bool wysylane : {false, true}) {
        SCOPED_TRACE(wysylane ? "wysyłane puste" : "puste niewysyłane");
        wyczysc();
        przekazujPuste = wysylane;
        // Opened without a row and without rules, so the lack of data is the one thing that can
        // affect the approval.
        const int id = otworzRaport(true);
        QString info;
        bool licznikiWidoczne = true;
        int pokazano = 0;
        okno = [&](QDialog &d) {
            ++pokazano;
            TfrmZatwWizJB &w = kreator(d);
            w.wzrdZatw->NextClick();
            info = w.lblErrInfo->text();
            // Counts and the button for the error list would mean nothing here, so neither may be
            // visible.
            licznikiWidoczne = w.eCountB->isVisibleTo(&w) || w.btnPokazBledy->isVisibleTo(&w);
            // No password is entered: an empty report does not count as one with findings.
            w.wzrdZatw->NextClick();
            w.wzrdZatw->NextClick();
            return d.result();
        };
        EXPECT_EQ(ZakonczSprawozdanie(), wysylane);
        // The mark is stored in both cases, so it is set even where the approval is then refused.
        EXPECT_EQ(zapisane(id, "NODATA").toString(), QStringLiteral("T"));
        if (wysylane) {
            EXPECT_EQ(info, QStringLiteral("Brak danych - sprawozdanie zostanie zatwierdzone jako sprawozdanie negatywne."));
            EXPECT_FALSE(licznikiWidoczne);
            EXPECT_EQ(zapisane(id, "DATAZAK").toDate(), QDate::currentDate());
        } else {
            EXPECT_EQ(pokazano, 0);
            EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie można zakończyć sprawozdania, w którym nie wprowadzono danych.")));
            EXPECT_TRUE(zapisane(id, "DATAZAK").isNull());
        }
        zamknij(QStringLiteral("ST"));
    }
}

// `przekazujPuste` keeps its value false here, which stops an empty Rb-ST report, yet this type is
// still approved.
TEST_F(Zatwierdzanie, AnEmptyRbPdpIsAlwaysApprovedAsNegative)
{
    dodajWersje(QStringLiteral("P"), 0);
    ASSERT_TRUE(otworz(QStringLiteral("P"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    QString info;
    okno = [&](QDialog &d) {
        TfrmZatwWizJB &w = kreator(d);
        w.wzrdZatw->NextClick();
        info = w.lblErrInfo->text();
        w.wzrdZatw->NextClick();
        w.wzrdZatw->NextClick();
        return d.result();
    };
    EXPECT_TRUE(ZakonczSprawozdanie()) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(info, QStringLiteral("Brak danych - sprawozdanie zostanie zatwierdzone jako sprawozdanie negatywne."));
    EXPECT_EQ(pole("NoData").toString(), QStringLiteral("T"));
    EXPECT_TRUE(NaglowkiSprawozdan::Zatwierdzona(pole("DATAZAK").toDate()));
    zamknij(QStringLiteral("P"));
}

TEST_F(Zatwierdzanie, ACorrectionMayNotBeDatedBeforeAnotherVersion)
{
    // The original is dated 20 January and approved on the 25th; the correction is dated 1
    // February and still open. The checks compare the report dates, not the day of approval.
    const int pierwotne = dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 25), 0, 0, QStringLiteral("4"), QDate(2020, 1, 20));
    const int korekta = dodajWersje(QStringLiteral("ST"), 1, {}, 0, 0, QStringLiteral("4"), QDate(2020, 2, 1));
    wykonaj(QStringLiteral("INSERT INTO JBRBST (IDSPRAW, RJST) VALUES (?, 150)"), {korekta});
    ASSERT_TRUE(otworz(QStringLiteral("ST")));
    EXPECT_TRUE(SprawdzDateZatwierdzenia(true));
    // The same day is allowed and one day earlier is not: 20 January passes, 19 January fails. The
    // last check goes the other way, the original against its correction, and passes on the equal
    // date.
    EXPECT_TRUE(DataNiewczesniejszaNizInne(korekta, QDate(2020, 1, 20)));
    EXPECT_FALSE(DataNiewczesniejszaNizInne(korekta, QDate(2020, 1, 19)));
    EXPECT_TRUE(DataNiewczesniejszaNizInne(pierwotne, QDate(2020, 2, 1)));

    QDate poOdmowie;
    okno = [&](QDialog &d) {
        TfrmZatwWizJB &w = kreator(d);
        w.wzrdZatw->NextClick();
        w.wzrdZatw->NextClick();
        w.DatSpraw->setDate(QDate(2020, 1, 10));
        // Called directly, because setting the date by code does not move the focus out of the
        // field. The refused 10 January is replaced by the former date, 1 February.
        w.DatSprawExit();
        poOdmowie = w.DatSpraw->date();
        w.btnCancelClick();
        return d.result();
    };
    EXPECT_FALSE(ZakonczSprawozdanie());
    EXPECT_EQ(poOdmowie, QDate(2020, 2, 1));
    EXPECT_TRUE(komunikaty().contains(QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data "
                                                     "oryginalnego sprawozdania.\rZmiana w dacie anulowana.")));
    EXPECT_TRUE(zapisane(korekta, "DATAZAK").isNull());
    // Neither the refused date nor the cancelled wizard may have reached the database.
    EXPECT_EQ(zapisane(korekta, "DAT_SKW").toDate(), QDate(2020, 2, 1));

    // The form's check before the approval, on a date put back by hand.
    modul()->MemSprawozd->edit();
    // Writes the date straight into the header, past the check in the wizard, so that
    // SprawdzDateZatwierdzenia has something to refuse. Here the message asks for a correction of
    // the date, as nothing is put back.
    modul()->MemSprawozd->fieldByName(QStringLiteral("DAT_SKW")).setAsDate(QDate(2020, 1, 5));
    modul()->MemSprawozd->post();
    dialogs->clear();
    EXPECT_FALSE(SprawdzDateZatwierdzenia(true));
    EXPECT_EQ(komunikaty(), QStringList{QStringLiteral("Nie można zatwierdzić sprawozdania z datą wcześniejszą niż data "
                                                       "oryginalnego sprawozdania.\rPopraw datę sprawozdania.")});
    zamknij(QStringLiteral("ST"));
}

// The option governs both the panel in the wizard and the writing of a row to JBSPRAWOZDPODPISY.
TEST_F(Zatwierdzanie, TheSignatoriesAreWrittenOnlyWithThePrintOptionOn)
{
    for (const bool drukuj : {false, true}) {
        SCOPED_TRACE(drukuj ? "z podpisami" : "bez podpisów");
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        kontekst.DrukujPodpisy = drukuj;
        const int id = otworzRaport();
        // Starts as the opposite of what is expected, so the check fails if the page is never
        // reached.
        bool panel = !drukuj;
        okno = [&](QDialog &d) {
            TfrmZatwWizJB &w = kreator(d);
            w.wzrdZatw->NextClick();
            w.wzrdZatw->NextClick();
            // isHidden asks whether the panel itself was hidden, whatever the state of the pages
            // around it.
            panel = !w.PanelPodpisow->isHidden();
            if (drukuj) {
                // Entered through `wpisz`, because setText alone would not look like typing to the
                // fields.
                wpisz(w.SkarbnikDbEdit, QStringLiteral("Anna Nowak"));
                wpisz(w.PrzewZarzDbEdit, QStringLiteral("Jan Kowalski"));
            }
            w.wzrdZatw->NextClick();
            return d.result();
        };
        ASSERT_TRUE(ZakonczSprawozdanie()) << komunikaty().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(panel, drukuj);
        // With the option off there must be no row at all, not an empty one.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?"), {id}), drukuj ? 1 : 0);
        if (drukuj) {
            EXPECT_EQ(wartosc(QStringLiteral("SELECT SKARBNIK FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?"), {id}).toString(),
                      QStringLiteral("Anna Nowak"));
        }
        zamknij(QStringLiteral("ST"));
    }
}

// Follows a correction through its life: made from an approved report, left open, approved and
// opened again. While it is open no other correction may be started, from whichever version the
// session stands on.
TEST_F(Zatwierdzanie, ACorrectionKeepsAutoSumAndSignatoriesAndWaitsForTheOpenOne)
{
    const int pierwotne = dodajWersje(QStringLiteral("ST"), 0, QDate(2020, 1, 25));
    // 'N' is set by hand, so that finding it in the correction shows it was taken over from the
    // original.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET AUTOSUM='N' WHERE IDSPRAW=?"), {pierwotne});
    wykonaj(QStringLiteral("INSERT INTO JBRBST (IDSPRAW, RJST) VALUES (?, 150)"), {pierwotne});
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZDPODPISY (IDSPRAW, PRZEWZARZ, SKARBNIK) VALUES (?, 'Jan Kowalski', "
                           "'Anna Nowak')"),
            {pierwotne});
    ASSERT_TRUE(otworz(QStringLiteral("ST")));
    EXPECT_TRUE(CzyMoznaKorygowac());

    // The answer to the question must be waiting before GenerujKorekte asks it.
    dialogs->answer(ui::Button::Yes);
    GenerujKorekte();
    // The session now stands on the new version, so its key can be read from the header.
    ASSERT_EQ(pole("WERSJA").toInt(), 1) << komunikaty().join(QLatin1Char('|')).toStdString();
    const int korekta = pole("IDSPRAW").toInt();
    EXPECT_EQ(komunikaty().front(), QStringLiteral("Generowanie sprawozdania korygującego\rdo aktualnie wybranego "
                                                   "sprawozdania za 4 kwartał 2019 roku."));
    EXPECT_EQ(zapisane(korekta, "AUTOSUM").toString(), QStringLiteral("N"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT PRZEWZARZ FROM JBSPRAWOZDPODPISY WHERE IDSPRAW=?"), {korekta}).toString(),
              QStringLiteral("Jan Kowalski"));
    // The rows of the report are copied to the correction along with the header settings.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBST WHERE IDSPRAW=?"), {korekta}), 1);

    // The earlier version cannot be corrected while this one is open.
    ASSERT_TRUE(modul()->MemSprawozd->locate(QStringLiteral("IDSPRAW"), pierwotne));
    EXPECT_FALSE(CzyMoznaKorygowac());
    modul()->MemSprawozd->last();
    // Now on the open correction itself, which cannot be corrected either.
    EXPECT_FALSE(CzyMoznaKorygowac());
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"),
            {serwer() ? QVariant(QDate(2020, 3, 1)) : QVariant(QStringLiteral("2020-03-01")), korekta});
    // The approval was written straight to the database, so the session has to read the versions
    // again before it can see it.
    ASSERT_GE(OdswiezNaglowki(QStringLiteral("ST"), 0), 2);
    EXPECT_TRUE(CzyMoznaKorygowac());
    ASSERT_TRUE(modul()->MemSprawozd->locate(QStringLiteral("IDSPRAW"), pierwotne));
    EXPECT_TRUE(CzyMoznaKorygowac());

    // Declined: nothing made.
    dialogs->answer(ui::Button::No);
    GenerujKorekte();
    // Two versions: the original and the first correction.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='ST'")), 2);

    // Refused while a version of the report is open: said so, nothing made.
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=NULL WHERE IDSPRAW=?"), {korekta});
    ASSERT_GE(OdswiezNaglowki(QStringLiteral("ST"), 0), 2);
    ASSERT_TRUE(modul()->MemSprawozd->locate(QStringLiteral("IDSPRAW"), pierwotne));
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    // Agreeing is not enough: the open version still blocks the correction, even though the
    // question was answered with Yes.
    GenerujKorekte();
    EXPECT_EQ(komunikaty().last(), QStringLiteral("Korekta nie została wygenerowana."));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='ST'")), 2);
    // One row belongs to the original and one to the first correction; the refused attempt left
    // none behind.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZDPODPISY")), 2);
    zamknij(QStringLiteral("ST"));
}

// On an open report the remarks dialog takes changes and they end up in the header; on an approved
// one its fields are locked and accepting it changes nothing.
TEST_F(Zatwierdzanie, TheRemarksDialogEditsTheCorrectionMarkOfAnOpenReportOnly)
{
    for (const bool edytowalne : {true, false}) {
        SCOPED_TRACE(edytowalne ? "otwarte" : "zatwierdzone");
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        const int id = otworzRaport();
        // Preset to the wrong answer, so a dialog that was not shown fails the check.
        bool tylkoOdczyt = !edytowalne;
        okno = [&](QDialog &d) {
            auto &m = static_cast<TFrmMetka &>(d);
            // All three controls must be locked for the dialog to count as read-only.
            tylkoOdczyt = m.MemoUwagi->isReadOnly() && !m.DBCheck_DOPOPR->isEnabled() && m.DBEdit_KTOPOPR->isReadOnly();
            if (!tylkoOdczyt) {
                m.DBCheck_DOPOPR->click();
                wpisz(m.DBEdit_KTOPOPR, QStringLiteral("Ewa Kowal"));
                m.EdDataS->setDate(QDate(2020, 2, 14));
                m.MemoUwagi->setPlainText(QStringLiteral("Popraw rozdział"));
            }
            // Accepted in both rounds, so the locked dialog is also tested on its way out through
            // OK.
            d.accept();
            return d.result();
        };
        PokazMetke(nullptr, edytowalne);
        EXPECT_EQ(tylkoOdczyt, !edytowalne);
        // The changes are saved with the report before the database is read.
        ZapiszSprawozdanie();
        EXPECT_EQ(zapisane(id, "DOPOPR").toString(), edytowalne ? QStringLiteral("T") : QString());
        EXPECT_EQ(zapisane(id, "KTOPOPR").toString(), edytowalne ? QStringLiteral("Ewa Kowal") : QString());
        // A null column gives an invalid date, which equals the default QDate.
        EXPECT_EQ(zapisane(id, "DOKIEDY").toDate(), edytowalne ? QDate(2020, 2, 14) : QDate());
        EXPECT_EQ(zapisane(id, "UWAGI").toString(), edytowalne ? QStringLiteral("Popraw rozdział") : QString());
        zamknij(QStringLiteral("ST"));
    }
}

} // namespace
