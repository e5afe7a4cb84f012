// The revenue report from the main window's launcher to an approved, printed
// report, headless, on both storages: the program's session and main window,
// the family registered as the program registers it, the shipped rules and
// print templates. The windows that would wait for the user are answered by
// the modal runner: the form (rows keyed in, approval), the approval wizard,
// the addressee chooser and the print preview, whose printout is written to
// PDF and read back with pdftotext.
#include "support/TekstPdf.h"
#include "reports/framework/TypyTestowe.h"
#include "../../../shell/OknoFixture.h"

#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/UslugiDrukuProgramu.h"
#include "reports/framework/sesja/ZatwWizJB.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/fmWyborSprCzast.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "reports/revenue/revenue-expenditure/InpD2JB.h"
#include "reports/revenue/revenue-expenditure/InpW2JB.h"
#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "core/ui/WizardNotebook.h"
#include "platform/print/PodgladWydruku.h"
#include "platform/print/RysowanieWydruku.h"

#include <QListWidget>
#include <QProcess>
#include <QStandardPaths>

namespace {

using testing_support::tekstPdf;

// Drives the whole program through the modal runner: a test registers a callback, clicks a
// launcher button, and windows opened on the way call back into it before the click returns.
// Because the calls nest, the tests collect window names and observed values in lists and compare
// most of them after the click. SetUp replaces the revenue classification with a tiny dictionary,
// so the expected control numbers can be worked out by hand.
class Koncowy : public OknoFixture {
protected:
    // The order matters: base data first, then the changes to it, then the session, then the
    // registrations. GTEST_SKIP and a failed ASSERT both return from here and keep the test body
    // from running, but TearDown still runs, so it must cope with a setup that stopped halfway.
    void SetUp() override
    {
        OknoFixture::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: tools/deps.sh --tests";
        // Puts in the data that the deletes below cut down, so it has to come before them.
        wstawDane();
        // Unit 1 has no revenue report in the period yet.
        sql("DELETE FROM JBSPRAWAKT WHERE IDSPRAW = 101");
        // The registry entry that names report 101 goes first, so it never points at a header that
        // is already gone.
        sql("DELETE FROM JBSPRAWOZD WHERE IDSPRAW = 101");
        // A validity range this wide covers whatever period the session works in, so no dictionary
        // row drops out because of its dates.
        const QDate od(2000, 1, 1), doDnia(2099, 12, 31);
        // The test's own dictionary in place of the shipped classification.
        for (const char *t : {"DELETE FROM S_DZIAL", "DELETE FROM S_ROZDZ", "DELETE FROM S_PARD", "DELETE FROM S_PARD4"})
            sql(t);
        sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('756', 0, 'Dochody od osób prawnych', ?, ?)",
            {od, doDnia});
        sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('756', '75615', 0, 'Wpływy z podatku "
            "rolnego', ?, ?)",
            {od, doDnia});
        // 'GMPW' makes the paragraph valid for every kind of JST, so the kind of unit 1 has no
        // influence on the lookup.
        for (const char *p : {"031", "069"})
            sql("INSERT INTO S_PARD (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)",
                {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p), od, doDnia});
        sql("INSERT INTO S_PARD4 (PAR4, NAZWA) VALUES ('0', 'bez wyodrębnienia')");
        // Gives the addressee chooser a row to pick: the callback selects row 0 and confirms.
        sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
        ASSERT_TRUE(otworzSesje());
        zarejestruj();
        // Rules and templates are read from the source tree, so the test does not depend on the
        // directory it is started from.
        bladDMJB::UstawFolderRegul(testing_support::sourceDir() + QStringLiteral("/src/reports/framework/weryfikacja/reguly"));
        SzablonyWydrukow::UstawFoldery({testing_support::sourceDir() + QStringLiteral("/szablony")});
    }
    void TearDown() override
    {
        // The callbacks capture locals of the test body by reference, and those are gone by now.
        // The runner is therefore detached before the base class takes the windows down.
        UstawPokazywanieModalne(nullptr);
        bladDMJB::UstawFolderRegul(QString());
        SzablonyWydrukow::UstawFoldery({});
        uslugi().wyczysc();
        OknoFixture::TearDown();
    }
    void zarejestruj()
    {
        ZarejestrujUslugiDruku();
        // The rules of Rb-27S read the rows of other types (the fund changes...):
        // every type declared, the family's own declarations over them.
        ZadeklarujTypyTestowe();
        ZarejestrujRodzineDW();
    }
    // Types a classification row into the open form as the grid would post it.
    static void wpisz(TfrmInpD2JB &f, const char *dzial, const char *rozdzial, const char *par, double r1, double r4)
    {
        // A new report starts with a blank row: it takes the first codes typed.
        db::MemTable &w = *f.Wiersze();
        // Both conditions are needed: a single row that already has a DZIAL is real data, and
        // editing it would overwrite the first row when the second one is typed.
        if (w.recordCount() == 1 && w.fieldByName(QStringLiteral("DZIAL")).isNull())
            w.edit();
        else
            w.append();
        // Writing out std::pair in the first element fixes the element type of the list; the bare
        // braces after it could not be deduced on their own. PAR4 is fixed at "0", the one fourth
        // digit SetUp puts in the dictionary.
        for (const auto &[pole, kod] : {std::pair{"DZIAL", dzial}, {"ROZDZIAL", rozdzial}, {"PAR", par}, {"PAR4", "0"}})
            w.fieldByName(QLatin1String(pole)).setValue(QString::fromLatin1(kod));
        w.fieldByName(QStringLiteral("R1")).setValue(r1);
        w.fieldByName(QStringLiteral("R4")).setValue(r4);
        w.post();
    }

    // The directory and the PDF in it are deleted together with the fixture object, so the
    // printout has to be read back within the test.
    QTemporaryDir pdfy;
};

} // namespace

// The approval is started from inside the callback that answers for the form, so the same callback
// is entered again for the wizard, the addressee chooser and the preview. The positions in
// przebieg record that nesting as well as the values.
TEST_F(Koncowy, FromTheLauncherToAnApprovedPrintedReport)
{
    const QString pdf = pdfy.filePath(QStringLiteral("Rb-27S.pdf"));
    QStringList okna, przebieg;
    // The returned number stands for the result of the modal window, so each branch must bring its
    // window to the state that a user's answer would leave.
    UstawPokazywanieModalne([&](QDialog &d) -> int {
        okna << d.metaObject()->className();
        if (auto *f = qobject_cast<TfrmInpD2JB *>(&d)) {
            // The callback takes the place of the modal loop, so the form is shown by hand before
            // its title and cells are used.
            f->show();
            przebieg << f->windowTitle();
            wpisz(*f, "756", "75615", "031", 1200.50, 1100.25);
            wpisz(*f, "756", "75615", "069", 0, 10);
            przebieg << f->windowTitle();
            // The error list's jump reaches the form's rows and moves its cursor.
            SesjaSprawozdania *sesja = SesjaSprawozdania::Biezaca();
            EXPECT_TRUE(sesja);
            // Within this branch d is the jump target and hides the dialog of the same name. Its
            // Wiersze is a callable: calling it must give the very table the form edits, not a
            // copy.
            const FormularzSkoku d = sesja->FormularzBledow(QStringLiteral("D"));
            EXPECT_EQ(d.Wiersze(), f->Wiersze());
            // Wiersze is tested here without being called: with no expenditure form open, the
            // callable for W has to be empty.
            EXPECT_FALSE(sesja->FormularzBledow(QStringLiteral("W")).Wiersze);
            d.UstawKolumne(QStringLiteral("R9"));
            EXPECT_EQ(f->Komorki().pole(), QStringLiteral("R9"));
            f->Komorki().doKolumny(7);   // leaving the row: the rozdział's sums
            // The sums are read straight afterwards, so the refresh is requested directly here.
            f->OdswiezBiezacyWiersz();
            db::MemTable &sumy = *f->Modul()->MemD2Sum;
            przebieg << sumy.fieldByName(QStringLiteral("APAR")).asString()
                     << QString::number(sumy.fieldByName(QStringLiteral("AR4")).asFloat(), 'f', 2);
            // The wizard, the chooser and the preview all run inside this click. That is why the
            // result of writing the PDF lands in przebieg at index 4, ahead of the button states
            // added by the next line at 5 and 6.
            f->BtnZakoncz->click();
            przebieg << f->BtnWeryfikuj->text() << QString::number(f->BtnZakoncz->isEnabled());
            f->accept();
            return int(QDialog::Accepted);
        }
        if (auto *w = qobject_cast<TfrmZatwWizJB *>(&d)) {
            // Three steps take the wizard from its first page through to its end.
            for (int i = 0; i < 3; ++i)
                w->wzrdZatw->NextClick();
            // The wizard's own result is passed on instead of a fixed Accepted, so a wizard that
            // did not finish is not reported as approved.
            return d.result();
        }
        if (auto *a = qobject_cast<TfrmAdresat *>(&d)) {
            a->dbgAdresat->setCurrentRow(0);
            a->OK();
            return a->result();
        }
        if (auto *p = qobject_cast<druk::PodgladWydruku *>(&d)) {
            // The PDF is made from the printout the preview itself holds, so the text read back
            // later is what the user would have seen.
            przebieg << QString::number(druk::RysowanieWydruku::zapiszPdf(p->wydruk(), pdf));
            return int(QDialog::Accepted);
        }
        // Not expected in this run. Its marker and the errors as field:description:codes go into
        // przebieg, so a failure shows which rule objected; the window is then rejected by the
        // return below.
        if (auto *l = qobject_cast<TFrmBledyJB *>(&d)) {
            przebieg << QStringLiteral("lista błędów");
            for (const BladWeryfikacji &b : l->Bledy())
                przebieg << b.POLE + QLatin1Char(':') + b.OPIS + QLatin1Char(':') + b.DZIAL + b.ROZDZIAL + b.PAR;
        }
        // A window the test does not know is turned down, but its class name is already in okna
        // and shows up in the failure messages.
        return int(QDialog::Rejected);
    });
    // Questions get Yes where it is offered, which also accepts the offer to print; plain messages
    // get their first button.
    dialogs->answerWith([](const ui::MessageRequest &m) {
        return m.buttons.contains(ui::Button::Yes) ? ui::Button::Yes : m.buttons.first();
    });

    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    // The launcher works on the unit that is current in the list, so the row is chosen before the
    // button is looked at.
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    QPushButton *d = przycisk("BtnInpD");
    // A click on a disabled button does nothing in Qt, so this check gives the tooltip as the
    // reason instead of an empty window list later.
    ASSERT_TRUE(d->isEnabled()) << d->toolTip().toStdString();
    d->click();

    // value(0) yields an empty string when no window opened, so the comparison fails with the
    // collected messages instead of reading past the list.
    ASSERT_EQ(okna.value(0), QStringLiteral("TfrmInpD2JB")) << okna.join(QLatin1Char(',')).toStdString() << " | "
                                                               << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(okna.contains(QStringLiteral("TfrmZatwWizJB"))) << okna.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(przebieg.contains(QStringLiteral("lista błędów"))) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Guards the at() calls below, which must not go beyond the end of the list.
    ASSERT_GE(przebieg.size(), 7) << przebieg.join(QLatin1Char('|')).toStdString();
    // A report begun in this session is new to the form: marked modified from the start.
    EXPECT_EQ(przebieg.at(0), QStringLiteral("Rb-27S - Szkoła Podstawowa nr 1 *"));
    EXPECT_EQ(przebieg.at(1), QStringLiteral("Rb-27S - Szkoła Podstawowa nr 1 *"));
    // The control number adds the section and the chapter once and every paragraph together with
    // its fourth digit: 031 with 0 counts as 310, 069 with 0 as 690, so 756 + 75615 + 310 + 690 =
    // 77371.
    EXPECT_EQ(przebieg.at(2), QString::number(756 + 75615 + 310 + 690));
    // R4 of the two rows typed: 1100.25 + 10.
    EXPECT_EQ(przebieg.at(3), QStringLiteral("1110.25"));
    EXPECT_EQ(przebieg.at(4), QStringLiteral("1"));   // the PDF was written
    EXPECT_EQ(przebieg.at(5), QStringLiteral("Błędy"));
    // Once approved, the report cannot be finished a second time: the button is disabled.
    EXPECT_EQ(przebieg.at(6), QStringLiteral("0"));
    EXPECT_TRUE(dialogs->texts().contains(QStringLiteral("Czy chcesz wydrukować sprawozdanie ?")));

    // Approved and stored: the rows, the manual and the computed sums.
    const auto naglowek = wiersze("SELECT IDSPRAW, DATAZAK, STAMP FROM JBSPRAWOZD WHERE ID_JB=1 AND TYPSPR='D'");
    // SetUp removed the unit's earlier revenue report, so a single header proves that this run
    // stored exactly one. Its id is needed for the queries below.
    ASSERT_EQ(naglowek.size(), 1);
    const int id = naglowek.at(0).at(0).toInt();
    EXPECT_EQ(naglowek.at(0).at(1).toDate(), QDate::currentDate());
    EXPECT_FALSE(naglowek.at(0).at(2).toString().isEmpty());
    EXPECT_EQ(wiersze("SELECT PAR, R4 FROM JBD2 WHERE IDSPRAW=? AND STATUS='0' ORDER BY PAR", {id}),
              (QList<QVariantList>{{QStringLiteral("031"), 1100.25}, {QStringLiteral("069"), 10.0}}));
    // STATUS '1' marks the manual sums. The test types none, yet the stored row must carry the
    // same control number and R4 total as the computed sums.
    EXPECT_EQ(wiersze("SELECT PAR, R4 FROM JBD2 WHERE IDSPRAW=? AND STATUS='1'", {id}),
              (QList<QVariantList>{{QString::number(756 + 75615 + 310 + 690), 1110.25}}));
    EXPECT_EQ(wiersze("SELECT APAR, AR1 FROM JBD2SUM WHERE IDSPRAW=?", {id}),
              (QList<QVariantList>{{QString::number(756 + 75615 + 310 + 690), 1200.50}}));

    // The printout: the report's title, the unit, its rows and sums.
    const QString tekst = tekstPdf(pdf);
    // Amounts are looked for in Polish notation, so 1100.25 has to appear as "1 100,25".
    for (const char *t : {"Rb-27S", "Szkoła Podstawowa nr 1", "75615", "1 100,25", "1 110,25", "1 200,50"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();

    // The session ended with the form: no module, no input support.
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy(), nullptr);
    EXPECT_EQ(dtmInpJB(), nullptr);
}

// With partial reports switched on, the launcher asks for the part before it begins anything.
// Rejecting that choice must leave no module, no input support, no session and no header in the
// database.
TEST_F(Koncowy, CancellingThePartialReportChoiceLeavesNothing)
{
    Konfiguracja().Czastkowe = true;
    QStringList okna;
    UstawPokazywanieModalne([&](QDialog &d) {
        okna << d.metaObject()->className();
        return int(QDialog::Rejected);
    });
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    przycisk("BtnInpD")->click();
    // Comparing the whole list also proves that no form opened after the rejected choice.
    EXPECT_EQ(okna, QStringList{QStringLiteral("TfrmWyborSprCzast")});
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy(), nullptr);
    EXPECT_EQ(dtmSprawJB(), nullptr);
    EXPECT_EQ(dtmInpJB(), nullptr);
    EXPECT_EQ(SesjaSprawozdania::Biezaca(), nullptr);
    // Conclusive because SetUp has already deleted the unit's revenue report.
    EXPECT_TRUE(wiersze("SELECT IDSPRAW FROM JBSPRAWOZD WHERE ID_JB=1 AND TYPSPR='D'").isEmpty());
    Konfiguracja().Czastkowe = false;
}

// No session began, so none ends: a module another user holds stays theirs.
TEST_F(Koncowy, CancellingThePartialReportChoiceGivesBackNoModuleItDidNotTake)
{
    Konfiguracja().Czastkowe = true;
    UstawPokazywanieModalne([](QDialog &) { return int(QDialog::Rejected); });
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    // The test acts as the other user: it takes its own hold on the module before the launcher is
    // clicked.
    ASSERT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Acquire());
    TdtmSprawJB_DW *trzymany = ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy();
    przycisk("BtnInpD")->click();
    // The same pointer means the cancelled launch did not release a hold it had never acquired.
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy(), trzymany);
    EXPECT_EQ(dtmInpJB(), nullptr);
    // Giving back the test's own hold must end the module; had the cancelled launch kept one, the
    // instance would still be there afterwards.
    EXPECT_TRUE(ModulSprawozdan<TdtmSprawJB_DW>::Release());
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy(), nullptr);
    Konfiguracja().Czastkowe = false;
}

// Covers saving without approval: the form is filled in and accepted, and the rows must then be in
// the database.
TEST_F(Koncowy, TheExpenditureLauncherOpensTheExpenditureFormThatSavesWhatWasKeyedIn)
{
    const QDate od(2000, 1, 1), doDnia(2099, 12, 31);
    // SetUp emptied the section and chapter tables, so the expenditure codes are added here.
    // Paragraph 421 needs no insert, because SetUp clears the revenue paragraphs and leaves the
    // expenditure ones alone.
    sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES ('801', 0, 'Oświata i wychowanie', ?, ?)",
        {od, doDnia});
    sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES ('801', '80101', 0, 'Szkoły podstawowe', ?, ?)",
        {od, doDnia});
    // Removes any expenditure report the unit already has, so that the click begins a new one.
    sql("DELETE FROM JBSPRAWAKT WHERE ID_JB = 1 AND TYPSPR = 'W'");
    sql("DELETE FROM JBSPRAWOZD WHERE ID_JB = 1 AND TYPSPR = 'W'");
    QStringList okna;
    QString tytul;
    UstawPokazywanieModalne([&](QDialog &d) -> int {
        okna << d.metaObject()->className();
        if (auto *f = qobject_cast<TfrmInpW2JB *>(&d)) {
            f->show();
            tytul = f->windowTitle();
            // The error list reaches the expenditure form's rows.
            EXPECT_EQ(SesjaSprawozdania::Biezaca()->FormularzBledow(QStringLiteral("W")).Wiersze(), f->Wiersze());
            db::MemTable &w = *f->Wiersze();
            // The same choice as in wpisz, which accepts only the revenue form: the blank row of a
            // new report is filled in, otherwise a row is added.
            if (w.recordCount() == 1 && w.fieldByName(QStringLiteral("DZIAL")).isNull())
                w.edit();
            else
                w.append();
            for (const auto &[pole, kod] : {std::pair{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "421"}, {"PAR4", "0"}})
                w.fieldByName(QLatin1String(pole)).setValue(QString::fromLatin1(kod));
            w.fieldByName(QStringLiteral("R4")).setValue(321.5);
            w.post();
            f->accept();
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    });
    dialogs->answerWith([](const ui::MessageRequest &m) {
        return m.buttons.contains(ui::Button::Yes) ? ui::Button::Yes : m.buttons.first();
    });
    ASSERT_TRUE(zaloguj(QStringLiteral("ADMIN")));
    ASSERT_TRUE(lista().locate("ID_JB", 1));
    QPushButton *w = przycisk("BtnInpW");
    ASSERT_TRUE(w->isEnabled()) << w->toolTip().toStdString();
    w->click();
    ASSERT_EQ(okna.value(0), QStringLiteral("TfrmInpW2JB")) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tytul.startsWith(QStringLiteral("Rb-28S - "))) << tytul.toStdString();
    // The new report's id is not known here, so its rows are found through the header of unit 1
    // and type W.
    EXPECT_EQ(wiersze("SELECT w.PAR, w.R4 FROM JBW2 w JOIN JBSPRAWOZD s ON s.IDSPRAW = w.IDSPRAW "
                      "WHERE s.ID_JB = 1 AND s.TYPSPR = 'W' AND w.STATUS = '0'"),
              (QList<QVariantList>{{QStringLiteral("421"), 321.5}}));
    EXPECT_EQ(ModulSprawozdan<TdtmSprawJB_DW>::InstancjaLubBiezacy(), nullptr);
    EXPECT_EQ(SesjaSprawozdania::Biezaca(), nullptr);
}
