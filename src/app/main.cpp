// The program's entry: one running program per user, the application object
// with its exception logger and dialog service, the services object of the
// libraries, the start (configuration, database, checks, upgrade, first
// period, login) and, when it succeeds, the main window and its message loop.
#include "admin/UslugiAdministracji.h"
#include "core/Appex.h"
#include "core/CzekanieNaBaze.h"
#include "core/JednaInstancja.h"
#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "core/OrvenaApplication.h"
#include "core/PokazModalnie.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zakladka.h"
#include "core/dmMainJB.h"
#include "core/shell/ListaJednostek.h"
#include "core/shell/MainForm.h"
#include "core/shell/StartProgramu.h"
#include "core/uPomoc.h"
#include "dbupgrade/UslugiBazy.h"
#include "reports/framework/druk/UslugiDrukuProgramu.h"
#include "platform/excel/UslugiExcel.h"
#include "platform/ui/Application.h"
#include "platform/ui/ConsoleDialogService.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/QtDialogService.h"
#include "reports/debt/debt-by-title/RejestracjaPRB.h"
#include "reports/debt/liabilities/Rejestracja.h"
#include "reports/debt/receivables/RejestracjaN21.h"
#include "reports/debt/state-treasury/RejestracjaZN2.h"
#include "reports/framework/bilans/WeryfikujBilanse.h"
#include "reports/framework/plany/UslugiPlanow.h"
#include "reports/framework/weryfikacja/RejestracjaWeryfikacji.h"
#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"
#include "reports/revenue/structural-expenditure/RejestracjaWS.h"
#include "reports/revenue/bank-balances/RejestracjaRbST.h"
#include "reports/revenue/tax-income/RejestracjaPU.h"
#include "reports/revenue/supplementary/RejestracjaUNZ.h"
#include "reports/revenue/non-expiring/RejestracjaNWS.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <clocale>
#include <cstdio>
#include <memory>

namespace {

// The services object: what the libraries need from the ones above them.
void zarejestrujUslugi()
{
    // The session's: the local database built with the program's layout on the first start ...
    ZarejestrujUslugiBazy();
    // ... the first-run wizard, the unit groups and the reports of a new period.
    ZarejestrujUslugiAdministracji();
    // ... the plans of planned reports rebuilt for a new period.
    ZarejestrujUslugiPlanow();
    // ... and the balance-sheet verification summary among the main window's openers.
    WeryfikacjaBilansowZestawDM::ZarejestrujWeryfikacjeBilansow();
    // ... the report symbols and the print module's functions for templates.
    ZarejestrujUslugiDruku();
    // ... and the chosen unit's details that the printouts' headers show.
    ZarejestrujDaneJednostkiWydrukow();
    // The extra functions of the rule scripts.
    ZarejestrujWeryfikacje();
    // The revenue and expenditure reports: their module, the revenue form's opener.
    ZarejestrujRodzineDW();
    // Workbooks of the Excel exports shown with the desktop's program.
    ZarejestrujUslugiExcel();
    // The report families: the liabilities report.
    ZarejestrujZobowiazania();
    // The report families: Rb-WS.
    ZarejestrujRbWS();
    // The report families: the receivables report from 2008 and the State Treasury report.
    ZarejestrujRbN();
    ZarejestrujRbZN();
    // The report families: tax incomes and the lost-income request, bank balances.
    ZarejestrujRodzinePU();
    ZarejestrujRodzineRbST();
    // Rb-UN and Rb-UZ: their family in the report session and the main window's openers.
    ZarejestrujRbUNZ();
    // The debt-by-title reports.
    ZarejestrujDlugWgTytulow();
    // The report families: non-expiring expenditures.
    ZarejestrujRodzineNWS();
}

} // namespace

int main(int argc, char *argv[])
{
    OrvenaApplication app(argc, argv);
    // Number formatting in C code (file writers) stays independent of the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Qt's own buttons and dialogs speak Polish, as the program does.
    ZainstalujPolskieTekstyQt(app);
    QCoreApplication::setApplicationName(QStringLiteral("orvena-jb"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvena"));
    // The caption of untitled messages; no display name, which the window
    // system integration would append to every window's title.
    ui::setApplicationTitle(Main::TytulAplikacji());

    // A second start brings the running program to the front and ends silently.
    TJednaInstancja instancja(Main::KlasaOknaGlownego());
    if (!instancja.Pierwsza())
        return 0;

    const QString platforma = QGuiApplication::platformName();
    if (platforma == QLatin1String("offscreen") || platforma == QLatin1String("minimal")) {
        ui::installDialogService(std::make_shared<ui::ConsoleDialogService>(
            [](const QString &tytul, const QString &tekst) { return tytul + QStringLiteral(": ") + tekst; }));
        // The program's own windows (login, warnings) are closed as Esc would close them.
        UstawPokazywanieModalne([](QDialog &okno) {
            QTextStream(stderr) << okno.windowTitle() << Qt::endl;
            return int(QDialog::Rejected);
        });
    } else {
        ui::installDialogService(std::make_shared<ui::QtDialogService>());
    }

    // The exception log lives in the user's data folder until the
    // configuration names the data folder (in the user's state folder when
    // that cannot be made); nothing is written beside the program.
    TAppException logger;
    logger.setUserName(QStringLiteral("Not Defined"));
    QString folderDziennika = TKonfiguracja::KatalogDanychUzytkownika();
    if (!QDir().mkpath(folderDziennika)) {
        folderDziennika = TKonfiguracja::KatalogStanuUzytkownika();
        QDir().mkpath(folderDziennika);
    }
    logger.setErrorLog(QDir(folderDziennika).filePath(QStringLiteral("except.log")));
    app.setOnException(&logger);
    ZDutils::UstawZatrzymanieProgramu([](const QString &komunikat) { Main::ZatrzymajProgram(komunikat); });
    zarejestrujUslugi();
    // A write that waits for another workstation's write on the local database shows the wait window.
    CzekanieNaBaze::Wlacz();

    // The main window made during the start; a failed start leaves none.
    std::unique_ptr<TMainForm> okno;
    {
        TStartProgramu start(&logger);
        if (start.Uruchom() && !Main::ProgramZatrzymany())
            okno = start.ZabierzOknoGlowne();
    }
    if (!okno) {
        dmMainJB::ZwolnijDtmMainJB();
        return 1;
    }
    ui::setMainWindow(okno.get());
    // A second start brings this window to the front.
    QObject::connect(&instancja, &TJednaInstancja::aktywuj, okno.get(), [w = okno.get()] { w->PrzywrocOkno(); });
    okno->show();
    const int wynik = app.exec();
    ui::setMainWindow(nullptr);
    okno.reset();
    uPomoc::ZamknijPomoc();
    dmMainJB::ZwolnijDtmMainJB();
    ZDutils::UstawAppException(nullptr);
    return wynik;
}
