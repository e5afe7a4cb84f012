// The program's entry: one running program per user, the application object
// with its exception logger and dialog service, the services object of the
// libraries, the start (configuration, database, checks, upgrade, first
// period, login) and, when it succeeds, the main window and its message loop.
#include "core/Appex.h"
#include "core/CzekanieNaBaze.h"
#include "core/JednaInstancja.h"
#include "core/Konfiguracja.h"
#include "core/Main.h"
#include "core/ui/OrvenaApplication.h"
#include "core/ui/PokazModalnie.h"
#include "core/SygnalyProgramu.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zakladka.h"
#include "core/dmMainJB.h"
#include "shell/MainForm.h"
#include "shell/StartProgramu.h"
#include "core/ui/uPomoc.h"
#include "app/uslugi/UslugiProgramu.h"
#include "platform/ui/Application.h"
#include "platform/ui/ConsoleDialogService.h"
#include "platform/ui/DialogService.h"
#include "platform/widgets/QtDialogService.h"
#include "platform/base/Alokator.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <clocale>
#include <cstdio>
#include <memory>


int main(int argc, char *argv[])
{
    UstawAlokatorPamieci();
    OrvenaApplication app(argc, argv);
    // Until the start installs the dialog service (below), messages are Qt's boxes.
    ui::setDefaultDialogService([] { return std::make_shared<ui::QtDialogService>(); });
    // SIGTERM and SIGINT end the program as closing it does.
    SygnalyProgramu::ZakonczNaSygnal();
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
    // A crash is written to the same log (which follows the data folder);
    // the previous run's crash is told once.
    SygnalyProgramu::ZapisujAwarie(logger.ErrorLog());
    SygnalyProgramu::ZglosPoprzedniaAwarie();
    app.setOnException(&logger);
    ZDutils::UstawZatrzymanieProgramu([](const QString &komunikat) { Main::ZatrzymajProgram(komunikat); });
    ZarejestrujUslugiProgramu();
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
        return SygnalyProgramu::SygnalZakonczenia() ? 128 + SygnalyProgramu::SygnalZakonczenia() : 1;
    }
    ui::setMainWindow(okno.get());
    // A second start brings this window to the front.
    QObject::connect(&instancja, &TJednaInstancja::aktywuj, okno.get(), [w = okno.get()] { w->PrzywrocOkno(); });
    okno->show();
    // A signal that came during the start ended its windows; the program ends.
    const int wynik = SygnalyProgramu::SygnalZakonczenia() ? 128 + SygnalyProgramu::SygnalZakonczenia() : app.exec();
    ui::setMainWindow(nullptr);
    okno.reset();
    uPomoc::ZamknijPomoc();
    dmMainJB::ZwolnijDtmMainJB();
    ZDutils::UstawAppException(nullptr);
    return wynik;
}
