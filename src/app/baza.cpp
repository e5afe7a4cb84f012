// orvena-jb-baza: the administrator's command for a server database.
//
//     ISC_USER=SYSDBA ISC_PASSWORD=... orvena-jb-baza SERWER:/ścieżka/baza.fdb
//
// A database that does not exist yet is created on the Firebird server and
// built complete (tables, dictionaries, rights patterns, the administrator
// "ADMIN" with an empty password); an existing one is upgraded through the
// ladders to the program's version, as a start of the program would do it.
// The user and password are the server's (ISC_USER, default SYSDBA, and
// ISC_PASSWORD; without it the password is read from the terminal). The
// command asks nothing else; its messages go to the error output and it ends
// with 0 on success, 1 on a failure (the reason printed), 2 on a wrong call.
#include "core/Main.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zakladka.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/base/Errors.h"
#include "platform/base/WersjaProgramu.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/ConsoleDialogService.h"
#include "platform/ui/DialogService.h"

#include <QApplication>
#include <QTextStream>
#include <clocale>
#include <cstdio>
#include <memory>
#include <termios.h>
#include <unistd.h>

namespace {

QTextStream &blad()
{
    static QTextStream s(stderr);
    return s;
}

// The password typed on the terminal, without echo.
QString hasloZTerminala()
{
    blad() << "Hasło użytkownika serwera: " << Qt::flush;
    termios stary{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &stary) == 0;
    if (terminal) {
        termios nowy = stary;
        nowy.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &nowy);
    }
    QTextStream wejscie(stdin);
    const QString haslo = wejscie.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &stary);
        blad() << Qt::endl;
    }
    return haslo;
}

QString wersjaBazy(db::Database &baza)
{
    return db::scalar(baza, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'")).toString().trimmed();
}

// The database opens: it exists and the credentials are right.
std::unique_ptr<db::Database> otworz(const db::ConnectionSettings &s, QString *powod)
{
    auto baza = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
    baza->setSettings(s);
    try {
        baza->open();
        return baza;
    } catch (const Exception &e) {
        *powod = e.message();
    }
    return nullptr;
}

int uaktualnij(const db::ConnectionSettings &s, std::unique_ptr<db::Database> baza)
{
    QString wersja = wersjaBazy(*baza);
    if (wersja.isEmpty())
        throw EAbstractError(QStringLiteral("Baza danych %1 nie jest bazą programu (brak zapisu wersji bazy).").arg(s.path));
    if (PorownajWersje(wersja, Main::NajnowszaWersjaBazy()) > 0)
        throw EAbstractError(QStringLiteral("Baza danych %1 ma wersję %2, nowszą niż ten program (%3).")
                                 .arg(s.path, wersja, Main::NajnowszaWersjaBazy()));
    const QString przed = wersja;
    auto drugie = std::make_unique<db::Database>(QStringLiteral("DBi_JB"));
    drugie->setSettings(s);
    drugie->open();
    TKontekstAktualizacji kontekst;
    kontekst.DB_JB = baza.get();
    kontekst.DBi_JB = drugie.get();
    TAktualizacjaBazy drabina(kontekst);
    drabina.UpgradeDATAInterbase(wersja);
    drabina.UpgradeDATA(wersja);
    if (Main::ProgramZatrzymany())
        return 1;
    blad() << QStringLiteral("Baza danych %1 jest w wersji %2 (była %3).").arg(s.path, wersja, przed) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // No window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("orvena-jb"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvena"));

    const QStringList argumenty = QCoreApplication::arguments().mid(1);
    if (argumenty.size() != 1 || argumenty.first().startsWith(QLatin1Char('-'))) {
        blad() << "Użycie: ISC_USER=SYSDBA ISC_PASSWORD=hasło orvena-jb-baza SERWER:/ścieżka/baza.fdb" << Qt::endl
               << "Tworzy bazę danych programu na serwerze Firebird albo uaktualnia istniejącą." << Qt::endl;
        return 2;
    }
    const ui::DialogServiceOverride dialogi(std::make_shared<ui::ConsoleDialogService>(
        [](const QString &, const QString &tekst) { return tekst; }));
    ZDutils::UstawZatrzymanieProgramu([](const QString &komunikat) { Main::ZatrzymajProgram(komunikat); });

    db::ConnectionSettings s;
    s.engine = db::Engine::Firebird;
    s.path = argumenty.first();
    s.userName = qEnvironmentVariable("ISC_USER", QStringLiteral("SYSDBA"));
    s.password = qEnvironmentVariable("ISC_PASSWORD");
    if (s.password.isEmpty())
        s.password = hasloZTerminala();

    try {
        QString powod;
        if (auto baza = otworz(s, &powod))
            return uaktualnij(s, std::move(baza));
        // It does not open: a new database (the server says why when it cannot make it either).
        try {
            BudowaBazy().utworzBaze(s);
        } catch (const Exception &e) {
            throw EAbstractError(QStringLiteral("Nie można otworzyć bazy danych %1:\n%2\nani jej utworzyć:\n%3")
                                     .arg(s.path, powod, e.message()));
        }
        blad() << QStringLiteral("Utworzono bazę danych %1 w wersji %2. Pierwsze logowanie: ADMIN, bez hasła.")
                      .arg(s.path, WersjaBazy())
               << Qt::endl;
        return 0;
    } catch (const EAbort &) {
        return 1;   // a stop of the ladder; its message is printed
    } catch (const Exception &e) {
        blad() << e.message() << Qt::endl;
        return 1;
    } catch (const std::exception &e) {
        blad() << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return 1;
    }
}
