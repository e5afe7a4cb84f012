// orvena-jb-baza: the administrator's command for a server database.
//
//     ISC_USER=SYSDBA ISC_PASSWORD=... [ORVENA_HASLO=...] orvena-jb-baza [--utworz] SERWER:/ścieżka/baza.fdb [UŻYTKOWNIK]
//
// With --utworz a database that does not exist yet is created on the
// Firebird server and built complete (tables, dictionaries, rights
// patterns, the administrator "ADMIN" with an empty password); a database
// found there is not touched then (the command says it exists). Without it
// an existing database is upgraded through the ladders to the program's
// version, as a start of the program would do it, and a name that finds no
// database creates none: the command says that none was found (a mistyped
// name must not become a second, empty database).
// The command works as the server's administrator (ISC_USER, default SYSDBA,
// and ISC_PASSWORD; without it the password is read from the terminal). A
// login the server refuses is told so, naming ISC_USER and ISC_PASSWORD, and
// nothing is created or changed. A server that does not answer yet (being
// started) is waited for, as is one that cannot complete logins yet; one
// that still does not answer is told to be not running. What the server
// answered is read from the client library's status codes.
//
// The workstations never log in as the server's administrator: they log in as
// the database user UŻYTKOWNIK (default ORVENA), which the command creates on
// the server when it is missing (its password from ORVENA_HASLO, else read
// from the terminal; without one the command refuses) and which gets every
// right on every table, view, generator and procedure of the database, and
// the rights to create, change and drop them, on every run. An existing
// user gets the password of ORVENA_HASLO when it is given (the command says
// that every workstation using that user must now use it) and keeps its
// password otherwise. The command asks nothing else; its
// messages go to the error output and it ends with 0 on success, 1 on a
// failure (the reason printed), 2 on a wrong call.
//
// Run by root, the command gives up root's rights before it reaches the
// server (it works as the user nobody): it needs none on this machine, and
// the server's client library, which writes its own failures into the
// server's log on the server's machine, then cannot make that log root's
// nor fill it with the client's lines.
#include "core/Main.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "core/ZDutils/Zakladka.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/base/Errors.h"
#include "platform/base/WersjaProgramu.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/OdpowiedzSerwera.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "platform/db/Statement.h"
#include "platform/ui/ConsoleDialogService.h"
#include "platform/ui/DialogService.h"
#include "platform/base/Alokator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

namespace {

QTextStream &blad()
{
    static QTextStream s(stderr);
    return s;
}

// The user's password as given: ORVENA_HASLO, or the one typed for a new
// database before it was created.
QString &hasloWpisane()
{
    static QString h;
    return h;
}

QString podaneHaslo()
{
    const QString z = qEnvironmentVariable("ORVENA_HASLO");
    return z.isEmpty() ? hasloWpisane() : z;
}

// The password typed on the terminal, without echo; empty when the input is
// no terminal (nothing else is taken for a password).
QString hasloZTerminala(const QString &pytanie)
{
    if (!isatty(STDIN_FILENO))
        return {};
    blad() << pytanie << Qt::flush;
    termios stary{};
    const bool terminal = tcgetattr(STDIN_FILENO, &stary) == 0;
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

// The server's name and its port ("serwer/3051:/…" gives both, "serwer:/…"
// the default port).
QString komputerSerwera(const QString &sciezka)
{
    const QString serwer = db::serverOfPath(sciezka);
    return serwer.section(QLatin1Char('/'), 0, 0);
}

QString portSerwera(const QString &sciezka)
{
    const QString port = db::serverOfPath(sciezka).section(QLatin1Char('/'), 1, 1);
    return port.isEmpty() ? QStringLiteral("3050") : port;
}

// The file and its folder as the server names them ("/srv/orvena").
QString plikNaSerwerze(const QString &sciezka)
{
    const qsizetype dwukropek = sciezka.indexOf(QLatin1Char(':'));
    return dwukropek > 1 ? sciezka.mid(dwukropek + 1) : sciezka;
}

QString folderNaSerwerze(const QString &sciezka)
{
    const QString plik = plikNaSerwerze(sciezka);
    const qsizetype ukosnik = plik.lastIndexOf(QLatin1Char('/'));
    return ukosnik > 0 ? plik.left(ukosnik) : QStringLiteral("/");
}

constexpr int kCzekanieNaSerwerMs = 30000;
constexpr int kCzekanieNaLogowanieMs = 10000;

QString nicNieZmieniono(const db::ConnectionSettings &s)
{
    return QStringLiteral("Bazy danych %1 nie utworzono ani nie zmieniono.").arg(s.path);
}

QString krok1Serwera(const QString &folder)
{
    return QStringLiteral("Folder baz danych musi należeć do użytkownika serwera firebird (README, rozdział „Serwer”, krok 1: "
                          "install -d -o firebird -g firebird -m 0770 %1).")
        .arg(folder);
}

// What to do when the server did not open the database: said for each of
// its answers (the answer itself on the last line).
QString opisOdmowy(const db::ConnectionSettings &s, const db::ProbaOtwarcia &p)
{
    const QString serwer = db::serverOfPath(s.path);
    const QString odpowiedz = QStringLiteral("\nOdpowiedź serwera: ") + p.tekst.trimmed();
    switch (p.odpowiedz) {
    case db::OdpowiedzSerwera::SerwerNiedostepny:
        return QStringLiteral("Serwer bazy danych %1 nie działa: przez %2 s nic nie przyjęło połączenia na porcie %3 komputera %4. "
                              "Uruchom serwer (systemctl start firebird3.0, bez systemd: service firebird3.0 start) i sprawdź, "
                              "czy słucha na adresie, pod którym go tu podano (RemoteBindAddress w firebird.conf), i czy zapora "
                              "przepuszcza port %3. %5")
                   .arg(serwer)
                   .arg(kCzekanieNaSerwerMs / 1000)
                   .arg(portSerwera(s.path), komputerSerwera(s.path), nicNieZmieniono(s))
               + odpowiedz;
    case db::OdpowiedzSerwera::NieznanySerwer:
        return QStringLiteral("Nie znaleziono komputera %1 (serwera bazy danych %2): sprawdź jego nazwę albo podaj jego adres. %3")
                   .arg(komputerSerwera(s.path), serwer, nicNieZmieniono(s))
               + odpowiedz;
    case db::OdpowiedzSerwera::OdmowaLogowania:
    case db::OdpowiedzSerwera::NieudaneLogowanie:
        return QStringLiteral("Serwer bazy danych %1 nie przyjął logowania administratora %2: %3 Sprawdź zmienne ISC_USER "
                              "i ISC_PASSWORD: muszą podawać administratora serwera (SYSDBA) i jego hasło. %4")
                   .arg(serwer, s.userName,
                        p.odpowiedz == db::OdpowiedzSerwera::OdmowaLogowania
                            ? QStringLiteral("nazwa użytkownika albo hasło są niepoprawne.")
                            : QStringLiteral("serwer nie sprawdził nazwy użytkownika i hasła (powód podaje dziennik "
                                             "serwera, w Debianie /var/log/firebird/firebird3.0.log)."),
                        nicNieZmieniono(s))
               + odpowiedz;
    case db::OdpowiedzSerwera::BrakPliku:
        return QStringLiteral("Nie znaleziono bazy danych %1: serwer %2 nie ma pliku %3. Nie utworzono nowej bazy danych. "
                              "Sprawdź nazwę, jeśli chodziło o istniejącą bazę; nową bazę danych tworzy to polecenie "
                              "z opcją --utworz (orvena-jb-baza --utworz %1).")
                   .arg(s.path, serwer, plikNaSerwerze(s.path))
               + odpowiedz;
    case db::OdpowiedzSerwera::BrakUprawnien:
        return QStringLiteral("Serwer bazy danych %1 nie może otworzyć pliku %2: jego użytkownik nie ma prawa do tego pliku "
                              "albo jego folderu; plik bazy danych też musi należeć do tego użytkownika. %3 %4")
                   .arg(serwer, plikNaSerwerze(s.path), krok1Serwera(folderNaSerwerze(s.path)), nicNieZmieniono(s))
               + odpowiedz;
    default:
        return QStringLiteral("Nie można otworzyć bazy danych %1:\n%2").arg(s.path, p.tekst.trimmed());
    }
}

// A creation the server refused: what to do.
QString opisOdmowyUtworzenia(const db::ConnectionSettings &s, const db::EOdpowiedzSerwera &e)
{
    const QString serwer = db::serverOfPath(s.path);
    const QString folder = folderNaSerwerze(s.path);
    const QString odpowiedz = QStringLiteral("\nOdpowiedź serwera: ") + e.tekstSerwera().trimmed();
    switch (e.odpowiedz()) {
    case db::OdpowiedzSerwera::BrakUprawnien:
        return QStringLiteral("Serwer bazy danych %1 nie może utworzyć pliku %2: jego użytkownik nie ma prawa zapisu w folderze %3. "
                              "%4 Nie utworzono bazy danych.")
                   .arg(serwer, plikNaSerwerze(s.path), folder, krok1Serwera(folder))
               + odpowiedz;
    case db::OdpowiedzSerwera::BrakPliku:
        return QStringLiteral("Serwer bazy danych %1 nie ma folderu %2. %3 Nie utworzono bazy danych.")
                   .arg(serwer, folder, krok1Serwera(folder))
               + odpowiedz;
    case db::OdpowiedzSerwera::PlikIstnieje:
        return QStringLiteral("Plik %1 na serwerze %2 już istnieje: nie utworzono nowej bazy danych. Istniejącą bazę uaktualnia "
                              "to polecenie bez opcji --utworz.")
                   .arg(plikNaSerwerze(s.path), serwer)
               + odpowiedz;
    default:
        return QStringLiteral("Nie można utworzyć bazy danych %1:\n%2").arg(s.path, e.message());
    }
}

// The server's answer to an opening of the database. A server started a
// moment ago may not listen yet (it is given half a minute), or not yet
// complete logins (ten seconds); the wait is said when it begins.
db::ProbaOtwarcia zapytajSerwer(const db::ConnectionSettings &s)
{
    QElapsedTimer czas;
    czas.start();
    db::OdpowiedzSerwera czekanaOdpowiedz = db::OdpowiedzSerwera::Otwarta;
    qint64 poczatekCzekania = 0;
    for (;;) {
        const db::ProbaOtwarcia p = db::sprobujOtworzyc(s);
        const bool niedostepny = p.odpowiedz == db::OdpowiedzSerwera::SerwerNiedostepny;
        if (!niedostepny && p.odpowiedz != db::OdpowiedzSerwera::NieudaneLogowanie)
            return p;
        const int granica = niedostepny ? kCzekanieNaSerwerMs : kCzekanieNaLogowanieMs;
        if (p.odpowiedz != czekanaOdpowiedz) {
            czekanaOdpowiedz = p.odpowiedz;
            poczatekCzekania = czas.elapsed();
            blad() << (niedostepny ? QStringLiteral("Serwer bazy danych %1 nie odpowiada (nie działa albo dopiero się uruchamia); "
                                                    "czekam na niego do %2 s.")
                                   : QStringLiteral("Serwer bazy danych %1 nie przyjmuje jeszcze logowania; próbuję ponownie przez %2 s."))
                          .arg(db::serverOfPath(s.path))
                          .arg(granica / 1000)
                   << Qt::endl;
        }
        if (czas.elapsed() - poczatekCzekania >= granica)
            return p;
        QThread::msleep(500);
    }
}

// The database opened through the program's data layer, once the server
// has answered that it opens; otherwise what to do, thrown.
std::unique_ptr<db::Database> otworz(const db::ConnectionSettings &s)
{
    const db::ProbaOtwarcia p = zapytajSerwer(s);
    if (p.odpowiedz != db::OdpowiedzSerwera::Otwarta)
        throw EAbstractError(opisOdmowy(s, p));
    auto baza = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
    baza->setSettings(s);
    baza->open();
    return baza;
}

// Run by root, the rights of the user nobody: the command needs none of
// this machine's. Said, and the command goes on, where they cannot be given up.
void oddajUprawnieniaRoota()
{
    if (geteuid() != 0)
        return;
    const passwd *nikt = getpwnam("nobody");
    const uid_t uid = nikt ? nikt->pw_uid : uid_t(65534);
    const gid_t gid = nikt ? nikt->pw_gid : gid_t(65534);
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
        blad() << QStringLiteral("Uwaga: polecenie nie mogło oddać uprawnień administratora systemu (root) i działa dalej jako "
                                 "root: biblioteka klienta Firebird może zapisać swoje błędy w dzienniku serwera na tym komputerze.")
               << Qt::endl;
}

int uaktualnij(const db::ConnectionSettings &s, std::unique_ptr<db::Database> baza)
{
    QString wersja = wersjaBazy(*baza);
    if (wersja.isEmpty())
        throw EAbstractError(QStringLiteral("Baza danych %1 nie jest bazą programu (brak zapisu wersji bazy).").arg(s.path));
    if (PorownajWersje(wersja, WersjaBazy()) > 0)
        throw EAbstractError(QStringLiteral("Baza danych %1 ma wersję %2, nowszą niż ten program (%3).")
                                 .arg(s.path, wersja, WersjaBazy()));
    const QString przed = wersja;
    // A step after which a workstation must be started again: here the
    // command connects anew and goes on, so one run brings any database up.
    for (int przebieg = 1;; ++przebieg) {
        bool gotowe = false;
        {
            auto drugie = std::make_unique<db::Database>(QStringLiteral("DBi_JB"));
            drugie->setSettings(s);
            drugie->open();
            TKontekstAktualizacji kontekst;
            kontekst.DB_JB = baza.get();
            kontekst.DBi_JB = drugie.get();
            TAktualizacjaBazy drabina(kontekst);
            drabina.UstawPonownePolaczenie(przebieg < 3);
            drabina.UpgradeDATAInterbase(wersja);
            gotowe = drabina.UpgradeDATA(wersja);
        }
        if (Main::ProgramZatrzymany())
            return 1;
        if (gotowe)
            break;
        blad() << QStringLiteral("Baza danych %1 jest w wersji %2; połączenie otwarte ponownie, aktualizacja trwa dalej.")
                      .arg(s.path, wersja)
               << Qt::endl;
        baza->close();
        baza = otworz(s);
        wersja = wersjaBazy(*baza);
    }
    blad() << QStringLiteral("Baza danych %1 jest w wersji %2 (była %3).").arg(s.path, wersja, przed) << Qt::endl;
    return 0;
}

QString wCudzyslowie(QString haslo)
{
    return QLatin1Char('\'') + haslo.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The database user of the workstations: created when missing, then given
// the rights on every object of the database (and the rights of structure
// changes, which a start of the program on an older database makes).
void przygotujUzytkownika(const db::ConnectionSettings &s, const QString &uzytkownik)
{
    db::Database baza(QStringLiteral("DB_JB"));
    baza.setSettings(s);
    baza.open();
    const bool jest = db::scalar(baza, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE UPPER(TRIM(SEC$USER_NAME)) = ?"),
                                 {uzytkownik})
                          .toInt()
                      > 0;
    if (jest) {
        // A password given for a user that exists is what the administrator
        // wants the workstations to use from now on: it is set, and they are
        // told whom it concerns. Without one the user keeps its password.
        const QString haslo = podaneHaslo();
        if (!haslo.isEmpty()) {
            baza.execute(QStringLiteral("ALTER USER %1 PASSWORD %2").arg(uzytkownik, wCudzyslowie(haslo)));
            blad() << QStringLiteral("Użytkownik %1 serwera bazy danych już istniał: ustawiono mu hasło podane w ORVENA_HASLO. "
                                     "Każda stacja robocza każdej bazy danych tego serwera, która loguje się jako %1, "
                                     "musi teraz mieć to hasło w pliku ustawień (PasswordInterbase).")
                          .arg(uzytkownik)
                   << Qt::endl;
        } else {
            blad() << QStringLiteral("Użytkownik %1 serwera bazy danych już istnieje; jego hasło pozostało bez zmian "
                                     "(nowe hasło ustawia ORVENA_HASLO).")
                          .arg(uzytkownik)
                   << Qt::endl;
        }
    } else {
        QString haslo = podaneHaslo();
        if (haslo.isEmpty())
            haslo = hasloZTerminala(QStringLiteral("Hasło nowego użytkownika %1 bazy danych (dla stacji roboczych): ").arg(uzytkownik));
        if (haslo.isEmpty())
            throw EAbstractError(QStringLiteral("Nie podano hasła użytkownika %1 (ORVENA_HASLO): użytkownik bazy danych "
                                                "nie został utworzony. Uruchom polecenie ponownie z hasłem.")
                                     .arg(uzytkownik));
        baza.execute(QStringLiteral("CREATE USER %1 PASSWORD %2").arg(uzytkownik, wCudzyslowie(haslo)));
        blad() << QStringLiteral("Utworzono użytkownika %1 serwera bazy danych.").arg(uzytkownik) << Qt::endl;
    }
    const QString komu = QStringLiteral(" TO USER ") + uzytkownik;
    db::Introspection &struktura = baza.structure();
    QStringList prawa;
    QStringList tabele = struktura.tables();
    for (const db::ObjectInfo &w : struktura.views())
        tabele << w.name;
    for (const QString &t : std::as_const(tabele))
        prawa << QStringLiteral("GRANT ALL ON \"%1\"").arg(t) + komu;
    for (const QString &g : struktura.generators())
        prawa << QStringLiteral("GRANT USAGE ON SEQUENCE \"%1\"").arg(g) + komu;
    for (const QString &p : struktura.procedures())
        prawa << QStringLiteral("GRANT EXECUTE ON PROCEDURE \"%1\"").arg(p) + komu;
    for (const char *obiekt : {"TABLE", "VIEW", "SEQUENCE", "PROCEDURE"})
        for (const char *zmiana : {"CREATE %1", "ALTER ANY %1", "DROP ANY %1"})
            prawa << QStringLiteral("GRANT ") + QString::fromLatin1(zmiana).arg(QLatin1String(obiekt)) + komu;
    baza.startTransaction();
    for (const QString &sql : std::as_const(prawa))
        baza.execute(sql);
    baza.commit();
    blad() << QStringLiteral("Użytkownik %1 ma prawa do wszystkich obiektów bazy danych %2.").arg(uzytkownik, s.path) << Qt::endl;
}

// The workstations' user's reader (its name and "_ODCZYT"): the server's
// user as which the workstations run the rule scripts' queries, with the
// same password, that may read every table of the database and nothing
// else: every other right and role it was given is taken back, the users'
// table is not its to read, and what everyone (PUBLIC) may do beyond reading
// the tables is taken back too (said so). Made when missing; its password set
// to the user's whenever the command knows that (ORVENA_HASLO, or typed for a
// reader it makes). Without it the workstations run none of those queries:
// the verification names the rules that were not run and this command.
void przygotujCzytelnika(const db::ConnectionSettings &s, const QString &uzytkownik)
{
    const QString czytelnik = db::PolaczenieDoOdczytu::uzytkownikOdczytu(uzytkownik);
    db::Database baza(QStringLiteral("DB_JB"));
    baza.setSettings(s);
    baza.open();
    const bool jest = db::scalar(baza, QStringLiteral("SELECT COUNT(*) FROM SEC$USERS WHERE UPPER(TRIM(SEC$USER_NAME)) = ?"),
                                 {czytelnik})
                          .toInt()
                      > 0;
    QString haslo = podaneHaslo();
    if (haslo.isEmpty() && !jest) {
        haslo = hasloZTerminala(QStringLiteral("Hasło użytkownika %1 (to samo dostanie jego użytkownik do odczytu %2): ")
                                    .arg(uzytkownik, czytelnik));
        if (!haslo.isEmpty()) {
            // The password must be the user's: the workstations log in as
            // the reader with the password they have.
            db::ConnectionSettings jakoUzytkownik = s;
            jakoUzytkownik.userName = uzytkownik;
            jakoUzytkownik.password = haslo;
            db::Database proba(QStringLiteral("DB_JB"));
            proba.setSettings(jakoUzytkownik);
            try {
                proba.open();
            } catch (const Exception &e) {
                if (!db::isLoginRefused(e))
                    throw;
                blad() << QStringLiteral("To nie jest hasło użytkownika %1.").arg(uzytkownik) << Qt::endl;
                haslo.clear();
            }
        }
    }
    if (haslo.isEmpty() && !jest) {
        blad() << QStringLiteral("Nie utworzono użytkownika %1 serwera bazy danych, jako który stacje robocze wykonują zapytania "
                                 "skryptów reguł (do tego czasu reguły z takimi zapytaniami nie są sprawdzane): potrzebne jest hasło "
                                 "użytkownika %2. Uruchom polecenie ponownie z ORVENA_HASLO równym temu hasłu.")
                      .arg(czytelnik, uzytkownik)
               << Qt::endl;
        return;
    }
    if (!jest)
        baza.execute(QStringLiteral("CREATE USER %1 PASSWORD %2").arg(czytelnik, wCudzyslowie(haslo)));
    else if (!haslo.isEmpty())
        baza.execute(QStringLiteral("ALTER USER %1 PASSWORD %2").arg(czytelnik, wCudzyslowie(haslo)));
    const QStringList cofniete = db::PolaczenieDoOdczytu::nadajPrawaOdczytu(baza, czytelnik);
    if (!cofniete.isEmpty())
        blad() << QStringLiteral("Odebrano wszystkim użytkownikom (PUBLIC) prawa do bazy danych %1, których żaden nie potrzebuje: %2.")
                      .arg(s.path, cofniete.join(QStringLiteral(", ")))
               << Qt::endl;
    blad() << QStringLiteral("Użytkownik %1 serwera bazy danych (hasło użytkownika %2) może odczytywać tabele bazy danych %3 (poza tabelą "
                             "użytkowników programu) i nic więcej: jako on stacje robocze wykonują zapytania skryptów reguł.")
                  .arg(czytelnik, uzytkownik, s.path)
           << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    UstawAlokatorPamieci();
    // No window is ever shown: no GUI application, no window system.
    QCoreApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setApplicationName(QStringLiteral("orvena-jb"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvena"));

    QStringList argumenty = QCoreApplication::arguments().mid(1);
    const bool utworz = !argumenty.isEmpty() && argumenty.first() == QLatin1String("--utworz");
    if (utworz)
        argumenty.removeFirst();
    const QString uzytkownik = argumenty.value(1, QStringLiteral("ORVENA")).toUpper();
    static const QRegularExpression nazwaUzytkownika(QStringLiteral("^[A-Z][A-Z0-9_$]{0,30}$"));
    if (argumenty.isEmpty() || argumenty.size() > 2 || argumenty.first().startsWith(QLatin1Char('-'))
        || !nazwaUzytkownika.match(uzytkownik).hasMatch() || uzytkownik == QLatin1String("SYSDBA")) {
        blad() << "Użycie: ISC_USER=SYSDBA ISC_PASSWORD=hasło [ORVENA_HASLO=hasło-użytkownika] "
                  "orvena-jb-baza [--utworz] SERWER:/ścieżka/baza.fdb [UŻYTKOWNIK]"
               << Qt::endl
               << "Uaktualnia istniejącą bazę danych programu na serwerze Firebird, a z opcją --utworz tworzy nową; "
                  "użytkownikowi UŻYTKOWNIK (domyślnie ORVENA, nie SYSDBA), jako którego logują się stacje robocze, "
                  "nadaje prawa do niej (tworzy go, gdy go brak)."
               << Qt::endl;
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
        s.password = hasloZTerminala(QStringLiteral("Hasło administratora serwera %1: ").arg(s.userName));
    if (s.password.isEmpty()) {
        blad() << "Nie podano hasła administratora serwera (ISC_PASSWORD)." << Qt::endl;
        return 1;
    }

    if (s.path.contains(QLatin1Char(':')))
        oddajUprawnieniaRoota();

    try {
        const db::ProbaOtwarcia proba = zapytajSerwer(s);
        if (proba.odpowiedz == db::OdpowiedzSerwera::Otwarta) {
            if (utworz)
                throw EAbstractError(QStringLiteral("Baza danych %1 już istnieje: nie utworzono nowej i nie zmieniono istniejącej. "
                                                    "Istniejącą bazę uaktualnia to polecenie bez opcji --utworz.")
                                         .arg(s.path));
            const int wynik = uaktualnij(s, otworz(s));
            if (wynik == 0) {
                przygotujUzytkownika(s, uzytkownik);
                przygotujCzytelnika(s, uzytkownik);
            }
            return wynik;
        }
        // A new database only where none is and one was asked for.
        if (proba.odpowiedz != db::OdpowiedzSerwera::BrakPliku || !utworz)
            throw EAbstractError(opisOdmowy(s, proba));
        // A user the server has not got yet needs its password: asked, or
        // refused, before anything is created.
        if (podaneHaslo().isEmpty() && !db::uzytkownikSerwera(s, uzytkownik).value_or(false)) {
            hasloWpisane() =
                hasloZTerminala(QStringLiteral("Hasło nowego użytkownika %1 bazy danych (dla stacji roboczych): ").arg(uzytkownik));
            if (hasloWpisane().isEmpty())
                throw EAbstractError(QStringLiteral("Nie podano hasła użytkownika %1 (ORVENA_HASLO), którego serwer jeszcze nie ma: "
                                                    "nie utworzono bazy danych %2. Uruchom polecenie ponownie z hasłem w "
                                                    "ORVENA_HASLO.")
                                         .arg(uzytkownik, s.path));
        }
        try {
            BudowaBazy().utworzBaze(s);
        } catch (const db::EOdpowiedzSerwera &e) {
            throw EAbstractError(opisOdmowyUtworzenia(s, e));
        } catch (const EAbort &) {
            throw;
        } catch (const Exception &e) {
            throw EAbstractError(QStringLiteral("Nie można utworzyć bazy danych %1:\n%2").arg(s.path, e.message()));
        }
        blad() << QStringLiteral("Utworzono bazę danych %1 w wersji %2. Pierwsze logowanie: ADMIN, bez hasła.")
                      .arg(s.path, WersjaBazy())
               << Qt::endl;
        przygotujUzytkownika(s, uzytkownik);
        przygotujCzytelnika(s, uzytkownik);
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
