// The program's start, measured from the process start to its first dialog
// on the screen, against a bare Qt program that does the least the same
// start must do and shows a dialog:
//  - the start to the login dialog, on a new database and on one with 40,000
//    report headers (with their current-report rows) and 2,000 units, on the
//    local storage and on the server (embedded), against a bare program
//    linked to Qt alone (app_start_goly, GolyStart.cpp) that opens the same
//    database with its own connection, reads one row and shows a dialog;
//  - the first start on the local storage (the program builds its database
//    and shows the first-run wizard), against a bare program that builds the
//    same file with the same DDL statements and the same seed rows through
//    plain prepared statements, then shows a dialog; and the two builds
//    alone, in this process.
//
// A dialog is on the screen when the X server maps its window: the windows
// are watched on the display given, or on a virtual one (Xvfb, started
// through xvfb-run) when there is none. Each figure is the median of the
// runs, the program's and the bare program's runs alternating.
//
// The memory at the first dialog is the process's peak resident set
// (VmHWM of /proc/<pid>/status) read the moment its window is mapped.
//
//   app_start_bench [runs [program]]      measure (default 10 runs; the
//                                         program built with the bench)
//   app_start_bench --krotko              the short run of the test suite:
//                                         one run, no run before it, 20 units
//                                         of history (400 report headers), no
//                                         time judged; fails when a start does
//                                         not reach its dialog
//   app_start_bench goly-budowa <path>           the bare first start (child)
#include "GoleOkno.h"
#include "InstalacjaProgramu.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <xcb/xcb.h>

namespace {

using namespace instalacja_programu;

const QString TytulLogowania = QStringLiteral("Użytkownik i hasło");

// The short run of the test suite (--krotko).
bool krotkiPrzebieg = false;

// `n` with its thousands apart ("40 000", "40,000").
QString tysiace(int n, QChar odstep)
{
    QString t = QString::number(n);
    for (qsizetype i = t.size() - 3; i > 0; i -= 3)
        t.insert(i, odstep);
    return t;
}
const QString TytulKreatora = QStringLiteral("Pierwsze uruchomienie programu.");

QTextStream &blad()
{
    static QTextStream s(stderr);
    return s;
}

// ---- the bare programs ------------------------------------------------------------------------

QSqlDatabase polaczenieGolego(const db::ConnectionSettings &s, const QString &nazwa)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(s.engine == db::Engine::SQLite ? QStringLiteral("QSQLITE") : QStringLiteral("QIBASE"),
                                               nazwa);
    d.setDatabaseName(s.path);
    if (s.engine == db::Engine::Firebird) {
        d.setUserName(s.userName);
        d.setPassword(s.password);
        d.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    }
    if (!d.open())
        throw std::runtime_error(d.lastError().text().toStdString());
    return d;
}

// Builds the database at s.path as the builder lays it out: the catalogue's
// DDL, then the seed rows through one prepared insert per table, on a
// connection of its own; on SQLite in one transaction with the collation PL
// the DDL names.
void golaBudowa(const db::ConnectionSettings &s)
{
    const db::schema::Catalogue &katalog = SchemaCatalogue();
    QSqlDatabase d = polaczenieGolego(s, QStringLiteral("GOLA_BUDOWA"));
    const bool sqlite = s.engine == db::Engine::SQLite;
    if (sqlite)
        db::installSqliteExtensions(d);
    QSqlQuery q(d);
    if (sqlite)
        d.transaction();
    for (const QString &sql : db::schema::catalogueDdl(katalog, s.engine, WersjaBazy()))
        if (!q.exec(sql))
            throw std::runtime_error(q.lastError().text().toStdString());
    if (!sqlite)
        d.transaction();
    for (const db::schema::TableDef &t : katalog.tables()) {
        const auto dane = SchemaSeed(t.name);
        if (!dane)
            continue;
        QList<const db::schema::ColumnDef *> kolumny;
        QList<int> pola;
        QStringList nazwy, znaki;
        for (int i = 0; i < dane->header.size(); ++i)
            if (const db::schema::ColumnDef *c = t.column(dane->header.at(i))) {
                kolumny << c;
                pola << i;
                nazwy << c->name;
                znaki << QStringLiteral("?");
            }
        QSqlQuery wstaw(d);
        wstaw.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, nazwy.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", "))));
        for (const auto &wiersz : dane->rows) {
            for (int k = 0; k < kolumny.size(); ++k)
                wstaw.bindValue(k, db::schema::seedValue(*kolumny.at(k), wiersz.at(pola.at(k)), s.engine));
            if (!wstaw.exec())
                throw std::runtime_error(wstaw.lastError().text().toStdString());
        }
    }
    d.commit();
}

// The peak resident set of process `pid` in kB (VmHWM); -1 when it cannot be read.
qint64 pamiecSzczytowa(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &wiersz : f.readAll().split('\n'))
        if (wiersz.startsWith("VmHWM:"))
            return wiersz.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// From the spawn of the process to its window `tytul` on the screen (then
// the process is ended); -1 when another window came first or none came.
// `pamiec` takes the process's memory at that window (kB).
qint64 doOkna(Ekran &ekran, const Instalacja &in, const QString &program, const QStringList &argumenty, const QString &tytul,
              qint64 *pamiec = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(in.srodowisko());
    p.setProcessChannelMode(QProcess::MergedChannels);
    ekran.wyczysc();
    QElapsedTimer t;
    t.start();
    p.start(program, argumenty);
    if (!p.waitForStarted(10000))
        return -1;
    QString jest;
    const qint64 ns = ekran.czekaj(p.processId(), t, 60000, &jest);
    if (pamiec)
        *pamiec = ns < 0 ? -1 : pamiecSzczytowa(p.processId());
    p.kill();
    p.waitForFinished();
    if (ns < 0 || !jest.startsWith(tytul)) {
        blad() << program << ' ' << argumenty.join(' ') << ": zamiast okna \"" << tytul << "\" "
               << (ns < 0 ? QStringLiteral("nic") : QStringLiteral("okno \"%1\"").arg(jest)) << Qt::endl
               << QString::fromLocal8Bit(p.readAll()) << Qt::endl;
        return -1;
    }
    return ns;
}

// The median of `v` divided by `jednostka` (nanoseconds to ms by default).
double mediana(QList<qint64> v, double jednostka = 1e6)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2) / jednostka;
}

struct Wynik {
    double program = 0, goly = 0;
    double stosunek() const { return goly > 0 ? program / goly : 0; }
};

// One thing to measure: the program and the bare program on one installation.
struct Pomiar {
    const Instalacja *in;
    QString tytulProgramu;
    QStringList argumentyGolego;
    std::function<void()> przedPrzebiegiem;   // e.g. the database removed before a first start
    QList<qint64> program, goly;
    QList<qint64> pamiecProgramu, pamiecGolego;   // kB at the dialog
    bool golyOsobno = false;                      // the bare program is app_start_goly, not this one
};

// Every measurement in turn, the program and the bare program alternating,
// after one round that is not counted (the first start writes the
// workstation's settings, and the files are read into the cache).
bool zmierz(Ekran &ekran, const QString &program, int przebiegi, QList<Pomiar> &pomiary)
{
    const QString ja = QCoreApplication::applicationFilePath();
    const QString goly = QStringLiteral(ORVENA_GOLY_START);
    for (int i = krotkiPrzebieg ? 0 : -1; i < przebiegi; ++i) {
        for (Pomiar &p : pomiary) {
            if (p.przedPrzebiegiem)
                p.przedPrzebiegiem();
            qint64 mx = -1, my = -1;
            const qint64 x = doOkna(ekran, *p.in, program, {}, p.tytulProgramu, &mx);
            if (p.przedPrzebiegiem)
                p.przedPrzebiegiem();
            const qint64 y = doOkna(ekran, *p.in, p.golyOsobno ? goly : ja, p.argumentyGolego, TytulGolego, &my);
            if (x < 0 || y < 0)
                return false;
            if (i >= 0) {
                p.program << x;
                p.goly << y;
                if (mx > 0 && my > 0) {
                    p.pamiecProgramu << mx;
                    p.pamiecGolego << my;
                }
            }
        }
    }
    return true;
}

Wynik wynik(const Pomiar &p)
{
    return {mediana(p.program), mediana(p.goly)};
}

// The memory at the dialog, MiB.
Wynik wynikPamieci(const Pomiar &p)
{
    return {mediana(p.pamiecProgramu, 1024), mediana(p.pamiecGolego, 1024)};
}

// The ratios printed so far, for the closing line, by their short names.
QStringList &stosunki()
{
    static QStringList s;
    return s;
}

void wypisz(const QString &opis, const Wynik &w, const QString &krotko)
{
    std::printf("%-48s %10.1f %10.1f %8.2f\n", opis.toLocal8Bit().constData(), w.program, w.goly, w.stosunek());
    stosunki() << QStringLiteral("%1 %2").arg(krotko).arg(w.stosunek(), 0, 'f', 2);
}

// The memory lines, printed after the times.
QStringList &wierszePamieci()
{
    static QStringList s;
    return s;
}

void wypiszPamiec(const QString &opis, const Wynik &w, const QString &krotko)
{
    wierszePamieci() << QString::asprintf("%-48s %10.1f %10.1f %8.2f", opis.toLocal8Bit().constData(), w.program, w.goly, w.stosunek());
    stosunki() << QStringLiteral("%1 memory %2").arg(krotko).arg(w.stosunek(), 0, 'f', 2);
}

void usunBaze(const db::ConnectionSettings &s)
{
    for (const char *dopisek : {"", "-journal", ".tworzenie"})
        QFile::remove(s.path + QLatin1String(dopisek));
}

int zmierzWszystko(int przebiegi, const QString &program)
{
    Ekran ekran;
    std::printf("Od startu procesu do okna na ekranie: mediana z %d przebiegów, ms\n", przebiegi);
    std::printf("%-48s %10s %10s %8s\n", "", "program", "goły Qt", "stosunek");
    const struct {
        db::Engine silnik;
        const char *nazwa;
    } silniki[] = {{db::Engine::SQLite, "lokalna"}, {db::Engine::Firebird, "serwer (wbudowany)"}};
    for (const auto &s : silniki) {
        // The new database and the one with the history, measured in turn.
        const int jednostek = krotkiPrzebieg ? 20 : 2000;
        const Instalacja nowa = przygotuj(s.silnik, false);
        const Instalacja duza = przygotuj(s.silnik, true, false, jednostek);
        // A header for each unit in each of the 20 periods.
        const QString naglowkow = tysiace(jednostek * 20, u' '), headers = tysiace(jednostek * 20, u',');
        QList<Pomiar> pomiary;
        for (const Instalacja *in : {&nowa, &duza})
            pomiary << Pomiar{in, TytulLogowania, {QLatin1String(s.silnik == db::Engine::Firebird ? "firebird" : "sqlite"), in->baza.path},
                              {}, {}, {}, {}, {}, true};
        if (!zmierz(ekran, program, przebiegi, pomiary))
            return 1;
        const Wynik wn = wynik(pomiary.at(0)), wd = wynik(pomiary.at(1));
        const QString krotko = QLatin1String(s.silnik == db::Engine::Firebird ? "firebird" : "sqlite");
        wypisz(QStringLiteral("start, baza %1, nowa").arg(QLatin1String(s.nazwa)), wn, krotko + QStringLiteral(" new"));
        wypisz(QStringLiteral("start, baza %1, %2 nagłówków").arg(QLatin1String(s.nazwa), naglowkow), wd,
               krotko + QStringLiteral(" %1 headers").arg(headers));
        wypiszPamiec(QStringLiteral("pamięć przy logowaniu, baza %1, nowa").arg(QLatin1String(s.nazwa)), wynikPamieci(pomiary.at(0)),
                     krotko + QStringLiteral(" new"));
        wypiszPamiec(QStringLiteral("pamięć przy logowaniu, baza %1, %2 nagł.").arg(QLatin1String(s.nazwa), naglowkow),
                     wynikPamieci(pomiary.at(1)), krotko + QStringLiteral(" %1 headers").arg(headers));
        std::printf("%-48s %10.2f %10.2f\n", qPrintable(QStringLiteral("  %1 nagłówków / nowa").arg(naglowkow)),
                    wn.program > 0 ? wd.program / wn.program : 0.0, wn.goly > 0 ? wd.goly / wn.goly : 0.0);
    }

    // The first start: the program builds its local database.
    {
        const Instalacja in = przygotuj(db::Engine::SQLite, false, true);
        QList<Pomiar> pomiary = {Pomiar{&in, TytulKreatora, {QStringLiteral("goly-budowa"), in.baza.path}, [&in] { usunBaze(in.baza); }, {}, {}, {}, {}}};
        if (!zmierz(ekran, program, przebiegi, pomiary))
            return 1;
        wypisz(QStringLiteral("pierwszy start, budowa bazy lokalnej"), wynik(pomiary.first()), QStringLiteral("first start"));
    }
    // The two builds alone, in this process.
    {
        QTemporaryDir dir;
        const db::ConnectionSettings s = ustawieniaBazy(dir.path(), db::Engine::SQLite);
        QList<qint64> a, b;
        for (int i = krotkiPrzebieg ? 0 : -1; i < przebiegi; ++i) {
            usunBaze(s);
            QElapsedTimer t;
            t.start();
            BudowaBazy().utworzBaze(s);
            const qint64 x = t.nsecsElapsed();
            usunBaze(s);
            t.restart();
            {
                golaBudowa(s);
                QSqlDatabase::removeDatabase(QStringLiteral("GOLA_BUDOWA"));
            }
            const qint64 y = t.nsecsElapsed();
            if (i >= 0) {
                a << x;
                b << y;
            }
        }
        wypisz(QStringLiteral("sama budowa bazy lokalnej, w procesie"), Wynik{mediana(a), mediana(b)},
               QStringLiteral("build in process"));
    }
    std::printf("\nPamięć procesu przy pierwszym oknie (VmHWM w chwili okna): mediana z %d przebiegów, MiB\n", przebiegi);
    std::printf("%-48s %10s %10s %8s\n", "", "program", "goły Qt", "stosunek");
    for (const QString &w : wierszePamieci())
        std::printf("%s\n", w.toLocal8Bit().constData());
    std::printf("[ bench    ] app_start_bench: ratio %s (program / bare Qt, %s)\n",
                stosunki().join(QStringLiteral(", ")).toLocal8Bit().constData(),
                krotkiPrzebieg ? "short run" : qPrintable(QStringLiteral("medians of %1").arg(przebiegi)));
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // --krotko is kept on the command line for the run on the virtual display.
    krotkiPrzebieg = argc == 2 && std::strcmp(argv[1], "--krotko") == 0;
    const QByteArray rola = argc > 1 && !krotkiPrzebieg ? QByteArray(argv[1]) : QByteArray();
    if (rola == "goly-budowa" && argc == 3) {
        QApplication app(argc, argv);
        db::ConnectionSettings s;
        s.path = QString::fromLocal8Bit(argv[2]);
        try {
            golaBudowa(s);
            QSqlDatabase::removeDatabase(QStringLiteral("GOLA_BUDOWA"));
        } catch (const std::exception &e) {
            blad() << e.what() << Qt::endl;
            return 1;
        }
        return pokazOknoGolego(app);
    }

    // Without a display the measurement runs on a virtual one.
    if (int wynik = 0; instalacja_programu::naWirtualnymEkranie(argc, argv, wynik))
        return wynik;

    QCoreApplication app(argc, argv);
    const int przebiegi = krotkiPrzebieg ? 1 : argc > 1 ? qMax(1, rola.toInt()) : 10;
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ORVENA_PROGRAM);
    try {
        return zmierzWszystko(przebiegi, program);
    } catch (const std::exception &e) {
        blad() << e.what() << Qt::endl;
        return 1;
    }
}
