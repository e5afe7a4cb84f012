// The wizard "Eksport danych" worked at the keyboard from the main window's
// "Wyślij na dyskietce/pocztą internet.": a target folder inside the data
// folder refused on the real box (in another letter case too), a folder
// typed, the list of reports checked, "Zakończ", the outcome answered; an
// address without "@" refused; a group without reports stops on its list.
#include "OknoProgramu.h"

#include "core/Konfiguracja.h"
#include "core/ui/WizardNotebook.h"
#include "dispatch/fmWizEksportJB.h"
#include "dispatch/WysylkaEksportu.h"
#include "dispatch/fmDrukWysylka.h"
#include "platform/print/RysowanieWydruku.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "support/TekstPdf.h"

#include <QTest>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

using namespace klawiatura;
using namespace wysylka;

// Fixture shared by the tests below. Each one calls przygotujWysylke() first, because the wizard
// works on the global configuration, and only then opens a form. The checks made while a form is
// open run inside the callback; those on the disk, the database or the collected text run after it
// has closed.
class KlawiaturaWysylki : public OknoProgramu {
protected:
    // An ASSERT in a called function leaves only that function, so the failure is tested here
    // after przygotuj() and again by each caller after this call. Without both checks a test would
    // go on with a half-prepared configuration.
    void przygotujWysylke()
    {
        przygotuj({});
        if (HasFatalFailure())
            return;
        // The workstation's folders in the test's own folder.
        TKonfiguracja &k = Konfiguracja();
        // The three names match the three paths set below. PathData is not set here; the folder
        // test reads it as it finds it.
        for (const char *f : {"program", "arch", "temp"})
            QDir().mkpath(m_foldery.filePath(QLatin1String(f)));
        k.PathMain = m_foldery.filePath(QStringLiteral("program"));
        k.PathArch = m_foldery.filePath(QStringLiteral("arch"));
        k.PathTemp = m_foldery.filePath(QStringLiteral("temp"));
        // Konfiguracja() hands back a reference to settings that live outside the fixture, so the
        // switch gets a known value here. The FTP test turns it on after this call.
        k.EksportFTP = false;
    }

    // Tab until `cel` has the focus; false when it never did.
    static bool tabDo(QWidget *cel, int klawiszy = 60)
    {
        // Focus is looked at before each key, so a widget that already has it costs no Tab. The
        // limit ends the walk when the Tab order goes round without meeting `cel`.
        for (int i = 0; i < klawiszy && fokus() != cel; ++i)
            nacisnij(Qt::Key_Tab);
        // Compared again because the loop may also have ended on the counter, with the last Tab
        // landing on `cel`.
        return fokus() == cel;
    }
    // Waits for the page instead of reading the index once, as the page may change only after the
    // key press has returned.
    static bool naStronie(TfrmWizEksportJB &w, int strona)
    {
        return czekajNa([&] { return w.wzrdEksport->currentIndex() == strona; });
    }
    // An ASSERT inside `krok` leaves only that lambda, so the result returned here has to be
    // asserted by the caller as well.
    bool otworzKreator(const std::function<void(TfrmWizEksportJB &)> &krok)
    {
        return otworzForme<TfrmWizEksportJB>("BtnExportWyp", krok);
    }

    // Deleted with its contents when the fixture goes, so the configured paths are good only for
    // the length of one test.
    QTemporaryDir m_foldery;
};

TEST_F(KlawiaturaWysylki, FolderDispatchKeyedFromTheMainWindow)
{
    przygotujWysylke();
    if (HasFatalFailure())
        return;
    // The target lies beside program, arch and temp, not inside any of them, so the folder check
    // has no reason to refuse it.
    const QString cel = m_foldery.filePath(QStringLiteral("pendrive"));
    QDir().mkpath(cel);
    ASSERT_TRUE(otworzKreator([&](TfrmWizEksportJB &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Eksport danych"));
        EXPECT_EQ(w.lblNaglowek->text(), QStringLiteral("Wybór rodzaju eksportu i wysyłki"));
        EXPECT_EQ(w.rgRodzajEksportu->checkedId(), 1);   // "Wysyłka całości"
        EXPECT_EQ(w.rgSposobWysylki->checkedId(), 0);    // "Dyskietka"
        EXPECT_FALSE(w.rbFtp->isVisible());
        // The copy for Besti@ is asked for, not assumed.
        EXPECT_FALSE(w.chkBestia->isChecked());
        // Clicked near the left edge at half height: a check box reacts only on its indicator and
        // label, and the middle of a wide one can fall on empty space.
        QTest::mouseClick(w.chkBestia, Qt::LeftButton, {}, QPoint(8, w.chkBestia->height() / 2));
        EXPECT_TRUE(w.chkBestia->isChecked());
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(naStronie(w, StronaKreatora::Katalog)) << "\"Dalej\" did not reach the folder page";

        // The data folder, and the same in upper case: refused on the real box.
        for (const QString &zly : {Konfiguracja().PathData, Konfiguracja().PathData.toUpper() + QStringLiteral("/wysylka")}) {
            ASSERT_TRUE(tabDo(w.edKatalog));
            // The typed text has to replace what the field holds; otherwise the second path would
            // be added to the refused first one.
            w.edKatalog->selectAll();
            // With a data folder /dane the rounds type /dane and then /DANE/wysylka, so the second
            // tries a subfolder and the letter case together.
            wpisz(zly);
            // The answer is queued before the key that raises the box. If it is still waiting
            // afterwards, no box with this text came up.
            odpowiedzi->dodaj(QStringLiteral("jeden z katalogów programu"), QStringLiteral("OK"));
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << zly.toStdString() << " went through";
            // The pause gives a wrongly accepted folder time to turn the page before the index is
            // read.
            czekaj(50);
            EXPECT_EQ(w.wzrdEksport->currentIndex(), StronaKreatora::Katalog);
        }
        ASSERT_TRUE(tabDo(w.edKatalog));
        w.edKatalog->selectAll();
        wpisz(cel);
        // Read before Enter: the label has to follow the typing and already show the archive's
        // file name.
        EXPECT_TRUE(w.lblKatalog->text().endsWith(QStringLiteral(".ZIP")))
            << w.lblKatalog->text().toStdString();
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(naStronie(w, StronaKreatora::Lista)) << "the folder was refused";
        EXPECT_FALSE(w.lblBrak->isVisible());
        ASSERT_EQ(w.grdSprawozdania->rowCount(), 1);   // the approved W report
        // The list's headings are captions, not the names of the header's columns.
        QStringList naglowki;
        // Compared as a whole list, so a missing, added or moved column fails as well as a changed
        // caption.
        for (int k = 0; k < w.grdSprawozdania->columnCount(); ++k)
            naglowki << w.grdSprawozdania->horizontalHeaderItem(k)->text();
        EXPECT_EQ(naglowki, (QStringList{"Typ sprawozdania", "Rok", "KWARTAŁ", "Nazwa JB", "Wersja", "DATA", "Data zatw.",
                                         "Data rozp.", "Data wysł.", "Błędy", "Ostrz.", "Kryt.", "Znacznik"}));
        EXPECT_TRUE(w.btnNext->isEnabled());
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(naStronie(w, StronaKreatora::Wysylka));
        EXPECT_TRUE(w.mmPodsumowanie->toPlainText().contains(QStringLiteral("Wysyłka na dyskietkę do katalogu: ")));
        EXPECT_TRUE(w.mmPodsumowanie->toPlainText().contains(QStringLiteral("Wysyłka wszystkich zatwierdzonych sprawozdań")));
        // The same button that led from page to page now finishes the wizard, so the answer about
        // the outcome must be queued before the next Enter.
        EXPECT_EQ(w.btnNext->text(), TWizardNotebook::TekstZakoncz());
        odpowiedzi->dodaj(QStringLiteral("Wysyłka powiodła się."), QStringLiteral("OK"));
        nacisnij(Qt::Key_Return);   // "Zakończ"
        // A longer limit than elsewhere, since the archive is made and stored before the wizard
        // closes.
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000)) << "\"Zakończ\" left the wizard open";
    }));
    EXPECT_EQ(odpowiedzi->oczekujace(), 0);
    QStringList zapisane;
    // Without a subdirectory flag only the top level is listed. Exactly one file may be there, so
    // a leftover working file would fail the test too.
    QDirIterator it(cel, QDir::Files);
    while (it.hasNext())
        zapisane << QFileInfo(it.next()).fileName();
    ASSERT_EQ(zapisane.size(), 1);
    EXPECT_TRUE(zapisane[0].startsWith(QLatin1Char('R')) && zapisane[0].endsWith(QStringLiteral(".ZIP"))) << zapisane[0].toStdString();
    // The archive folder must hold a copy under the same name as the file in the target.
    EXPECT_TRUE(QFileInfo::exists(QDir(Konfiguracja().PathArch).filePath(zapisane[0])));
    // One event for the one finished dispatch; the two refused folders before it must have added
    // none.
    EXPECT_EQ(wierszeSesji(QStringLiteral("SELECT ID_ZD FROM ZDARZEN WHERE TYP = 'Eksp'")).size(), 1);
}

TEST_F(KlawiaturaWysylki, RecipientWithoutAtRefusedAndAnEmptyGroupStopsOnItsList)
{
    przygotujWysylke();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(otworzKreator([&](TfrmWizEksportJB &w) {
        // "Poczta internetowa" chosen with the arrow key.
        auto *dyskietka = qobject_cast<QRadioButton *>(w.rgSposobWysylki->button(0));
        // In an exclusive group Tab stops at the checked button, so the button to look for is the
        // one checked at that moment: here the first, later the mail one.
        ASSERT_TRUE(tabDo(dyskietka));
        nacisnij(Qt::Key_Down);
        ASSERT_TRUE(czekajNa([&] { return w.rgSposobWysylki->checkedId() == 1; }));
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(naStronie(w, StronaKreatora::Poczta));
        EXPECT_EQ(w.mmTresc->toPlainText(), QStringLiteral("Pliki z danymi ze sprawozdań kwartalnych"));
        EXPECT_EQ(w.edTemat->text(), QStringLiteral("MarvesaSystem"));
        EXPECT_EQ(w.edZalacznik->text(), w.NazwaPliku);
        ASSERT_TRUE(tabDo(w.edDo));
        wpisz(QStringLiteral("jst.example.pl"));
        odpowiedzi->dodaj(QStringLiteral("Niepoprawny adres odbiorcy"), QStringLiteral("OK"));
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(czekajNa([&] { return odpowiedzi->oczekujace() == 0; })) << "an address without \"@\" went through";
        czekaj(50);
        EXPECT_EQ(w.wzrdEksport->currentIndex(), StronaKreatora::Poczta);
        // A refused address must not be kept in the wizard's own field either.
        EXPECT_TRUE(w.Adresat.isEmpty());

        // Back to the first page; the Rb-50 group has no report of the unit.
        nacisnij(Qt::Key_C, Qt::AltModifier);   // "<< &Cofnij"
        ASSERT_TRUE(naStronie(w, StronaKreatora::Opcje));
        auto *podstawowe = qobject_cast<QRadioButton *>(w.rgGrupa->button(0));
        ASSERT_TRUE(tabDo(podstawowe));
        nacisnij(Qt::Key_Down);
        ASSERT_TRUE(czekajNa([&] { return w.rgGrupa->checkedId() == 1; }));
        // The channel goes back from 1 to 0 because the mail page would stop the wizard again on
        // its address, and the list would never be reached.
        auto *poczta = qobject_cast<QRadioButton *>(w.rgSposobWysylki->button(1));
        ASSERT_TRUE(tabDo(poczta));
        nacisnij(Qt::Key_Up);
        ASSERT_TRUE(czekajNa([&] { return w.rgSposobWysylki->checkedId() == 0; }));
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(naStronie(w, StronaKreatora::Katalog));
        ASSERT_TRUE(tabDo(w.edKatalog));
        // This folder is not created beforehand; the page has to accept a path that does not exist
        // yet.
        wpisz(m_foldery.filePath(QStringLiteral("cel")));
        nacisnij(Qt::Key_Return);
        ASSERT_TRUE(naStronie(w, StronaKreatora::Lista));
        EXPECT_TRUE(w.lblBrak->isVisible());
        EXPECT_EQ(w.lblBrak->text(), QStringLiteral("Brak sprawozdań do wysłania !"));
        EXPECT_FALSE(w.btnNext->isEnabled());
        // Enter is pressed although the button is disabled, to show that the keyboard cannot get
        // round it. The pause lets a wrong page change show itself.
        nacisnij(Qt::Key_Return);
        czekaj(100);
        EXPECT_EQ(w.wzrdEksport->currentIndex(), StronaKreatora::Lista);
        nacisnij(Qt::Key_Escape);
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); })) << "Esc left the wizard open";
    }));
    // No filter on the type here: neither the refused address nor the abandoned wizard may leave
    // an event of any kind.
    EXPECT_TRUE(wierszeSesji(QStringLiteral("SELECT ID_ZD FROM ZDARZEN")).isEmpty());
}

// With the FTP switch on the wizard starts on one chosen unit and the FTP
// channel, without the ministry-system box, goes from the unit page straight
// to the list and hands the archive to the FTP program; the program's
// failure is reported as a failed dispatch.
TEST_F(KlawiaturaWysylki, FtpDispatchOfOneUnit)
{
    przygotujWysylke();
    if (HasFatalFailure())
        return;
    const QString program = m_foldery.filePath(QStringLiteral("ftp/wyslij.sh"));
    QDir().mkpath(QFileInfo(program).absolutePath());
    auto napisz = [&](int kod) {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("#!/bin/sh\ncat \"$2\" >> \"%1\"\nexit %2\n").arg(m_foldery.filePath(QStringLiteral("ftp.txt"))).arg(kod).toUtf8());
        f.close();
        // A newly written file is not executable, and the script has to be started as a program.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    };
    napisz(0);
    // Set before the wizard is opened, since its starting choices, checked below, depend on the
    // switch.
    Konfiguracja().EksportFTP = true;
    Konfiguracja().ProgFTP = program;
    Konfiguracja().PathFTP = QStringLiteral("/jst/wysylki");
    // Both rounds share the database and the folders, so the checks after the loop see the traces
    // of the two dispatches together.
    for (const int kod : {0, 7}) {
        napisz(kod);
        ASSERT_TRUE(otworzKreator([&](TfrmWizEksportJB &w) {
            EXPECT_EQ(w.rgRodzajEksportu->checkedId(), 3);   // "Wysyłka dla wybranej JB"
            EXPECT_FALSE(w.gbRodzajEksportu->isEnabled());
            EXPECT_TRUE(w.rbFtp->isVisible());
            EXPECT_TRUE(w.rbFtp->isChecked());
            EXPECT_FALSE(w.chkBestia->isVisible());
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(naStronie(w, StronaKreatora::WyborJB));
            ASSERT_GT(w.grdJB->rowCount(), 0);
            EXPECT_EQ(w.grdJB->currentRow(), 0);   // unit 1
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(naStronie(w, StronaKreatora::Lista));
            ASSERT_EQ(w.grdSprawozdania->rowCount(), 1);
            nacisnij(Qt::Key_Return);
            ASSERT_TRUE(naStronie(w, StronaKreatora::Wysylka));
            EXPECT_TRUE(w.mmPodsumowanie->toPlainText().startsWith(QStringLiteral("Wysyłka na serwer FTP")));
            // The exit code has to reach the user: for 7 the awaited message contains "(kod 7)".
            // The wizard must close in both cases.
            odpowiedzi->dodaj(kod == 0 ? QStringLiteral("Wysyłka powiodła się.") : QStringLiteral("(kod 7)"), QStringLiteral("OK"));
            nacisnij(Qt::Key_Return);
            EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); }, 30000));
        }));
        EXPECT_EQ(odpowiedzi->oczekujace(), 0);
    }
    QFile f(m_foldery.filePath(QStringLiteral("ftp.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The script copies bytes unchanged, so the CR LF endings come from the file the wizard handed
    // over. Empty parts are skipped because a closing line end would otherwise count as a third
    // entry.
    const QStringList linie = QString::fromLocal8Bit(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(linie.size(), 2);   // one line per upload
    // The line starts with the folder from PathFTP, followed by a bar, and ends with the archive's
    // name.
    EXPECT_TRUE(linie[0].startsWith(QStringLiteral("/jst/wysylki|"))) << linie[0].toStdString();
    EXPECT_TRUE(linie[0].endsWith(QStringLiteral(".ZIP"))) << linie[0].toStdString();
    // The archive folder keeps the copy without a password.
    const QStringList zipy = QDir(Konfiguracja().PathArch).entryList({QStringLiteral("*.ZIP")}, QDir::Files);
    // Two dispatches of the same unit must not leave two archives behind.
    ASSERT_EQ(zipy.size(), 1);
    QProcess unzip;
    // The -t switch reads every entry and checks it without unpacking anything to the disk.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), QStringLiteral("-P"), QString(), QDir(Konfiguracja().PathArch).filePath(zipy[0])});
    // Also false when unzip cannot be started, so the test needs that program on the machine.
    ASSERT_TRUE(unzip.waitForFinished(60000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
    // Nothing of the uploads is left in the temporary folder.
    EXPECT_TRUE(QDir(Konfiguracja().PathTemp).entryList({QStringLiteral("*.log")}, QDir::Files).isEmpty());
}

// "Wykaz aktualnych sprawozdań" from the main window: the stamp variant
// chosen with the arrow keys, "Drukuj" with Enter, the preview read back.
TEST_F(KlawiaturaWysylki, CurrentReportsListFromTheMainWindow)
{
    przygotujWysylke();
    if (HasFatalFailure())
        return;
    // A stamp that is easy to recognise, written before the form opens, so that finding it in the
    // printout proves the column was filled from this row.
    sqlSesji(QStringLiteral("UPDATE JBSPRAWOZD SET STAMP = 'ZN-102-XYZ' WHERE IDSPRAW = 102"));
    // Declared outside the callbacks because the inner one fills it and the check comes last. If
    // the preview never appears it stays empty and every search below fails.
    QString tekst;
    ASSERT_TRUE(otworzForme<TfmDrukWysylka>("DrukSpraw", [&](TfmDrukWysylka &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Wykaz aktualnych sprawozdań"));
        EXPECT_TRUE(w.rbZwykly->isChecked());
        w.rbZwykly->setFocus();
        // Two steps down: from the plain variant past the middle one to the stamp variant.
        nacisnij(Qt::Key_Down);
        nacisnij(Qt::Key_Down);
        ASSERT_TRUE(czekajNa([&] { return w.rbZnacznik->isChecked(); }));
        // Scheduled before Enter, so that it is already waiting when the preview appears.
        pozniej([&] {
            auto *podglad = czekajNaOkno<TPodgladForm>(15000);
            ASSERT_NE(podglad, nullptr);
            const QString pdf = m_foldery.filePath(QStringLiteral("wykaz.pdf"));
            // The printout is taken from the preview while that window is still open, saved as PDF
            // and read back as text; only then is the preview closed.
            ASSERT_TRUE(druk::RysowanieWydruku::zapiszPdf(podglad->wydruk(), pdf));
            tekst = testing_support::tekstPdf(pdf);
            podglad->close();
        });
        nacisnij(Qt::Key_Return);   // "Drukuj"
        EXPECT_TRUE(czekajNa([&] { return !w.isVisible(); })) << "the dialog stayed open after printing";
    }));
    // The texts cover the title, the period, the unit, the stamp column with its value and the
    // report states. On a failure the whole text of the printout is shown.
    for (const char *t : {"Wykaz aktualnych sprawozdań", "IV Kwartał 2019", "Szkoła Podstawowa nr 1", "Znacznik", "ZN-102-XYZ",
                          "Zatwierdzone", "Brak", "Wysłane"})
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(t))) << t << "\n" << tekst.toStdString();
}

} // namespace
