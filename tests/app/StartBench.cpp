// Time from the process start to the login on a prepared local database (the
// program itself, started as the user starts it), against the bare start of a
// Qt program that opens the same database file and exits.
//
//   app_start_bench [runs [program]]  measure (median of the runs, default 10;
//                                     the program built with the bench unless given)
//   app_start_bench goly <file>   the bare program
#include "core/TProfile.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {

// The program says this line when the start has reached the login.
const QByteArray znakLogowania = "okna logowania";

QProcessEnvironment srodowisko(const QTemporaryDir &dir)
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("HOME", dir.path());
    e.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    e.insert("XDG_DATA_HOME", dir.filePath("data"));
    e.insert("XDG_RUNTIME_DIR", dir.filePath("run"));
    e.insert("ORVENA_WELMORA_INI", dir.filePath("config/welmora.ini"));
    e.insert("QT_QPA_PLATFORM", "offscreen");
    return e;
}

// The local database of a set-up installation with one reporting period.
QString przygotuj(const QTemporaryDir &dir)
{
    QDir().mkpath(dir.filePath("config"));
    QDir().mkpath(dir.filePath("run"));
    QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString dane = dir.filePath("dane");
    QDir().mkpath(dane);
    const QString plik = QDir(dane).filePath("orvena-jb.sqlite");
    db::ConnectionSettings s;
    s.path = plik;
    BudowaBazy().utworzBaze(s);
    {
        db::Database baza(QStringLiteral("BENCH"));
        baza.setSettings(s);
        baza.open();
        baza.execute("INSERT INTO PARAMS (TYPUZYTK, IDJST, TYPJST, JEDB, NAZWA) VALUES ('J', 1, 'G', 'T', 'Gmina')");
        baza.execute("INSERT INTO OKRESD (ROK, OKRES, OKRES2, TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON) "
                     "VALUES ('19', '4', 0, 'K', '4000', 'B', ?, ?)",
                     {QDate(2019, 10, 1), QDate(2019, 12, 31)});
    }
    const QString ini = dir.filePath("config/orvena-jb.ini");
    TProfile::ZapiszWartosc(dir.filePath("config/welmora.ini"), "WELMORA", "orvena-jb", ini);
    TProfile::ZapiszWartosc(ini, "configJB", "PathData", dane);
    return plik;
}

qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// From the spawn to the login line of the program (then it is ended).
qint64 startDoLogowania(const QTemporaryDir &dir, const QString &program)
{
    QProcess p;
    p.setProcessEnvironment(srodowisko(dir));
    p.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    QByteArray wyjscie;
    while (!wyjscie.contains(znakLogowania)) {
        if (!p.waitForReadyRead(10000)) {
            QTextStream(stderr) << "Program nie doszedł do logowania:\n" << wyjscie << Qt::endl;
            p.kill();
            p.waitForFinished();
            return -1;
        }
        wyjscie += p.readAll();
    }
    const qint64 ms = t.nsecsElapsed() / 1000;
    p.kill();
    p.waitForFinished();
    return ms;
}

qint64 golyStart(const QTemporaryDir &dir, const QString &plik, const QString &ja)
{
    QProcess p;
    p.setProcessEnvironment(srodowisko(dir));
    QElapsedTimer t;
    t.start();
    p.start(ja, {QStringLiteral("goly"), plik});
    p.waitForFinished(10000);
    return p.exitCode() == 0 ? t.nsecsElapsed() / 1000 : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && QByteArray(argv[1]) == "goly") {
        QApplication app(argc, argv);
        db::ConnectionSettings s;
        s.path = QString::fromLocal8Bit(argv[2]);
        db::Database baza(QStringLiteral("DB_JB"));
        baza.setSettings(s);
        baza.open();
        return baza.connected() ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    const int przebiegi = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 10;
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ORVENA_PROGRAM);
    QTemporaryDir dir;
    const QString plik = przygotuj(dir);
    QList<qint64> start, goly;
    for (int i = 0; i < przebiegi; ++i) {
        const qint64 a = startDoLogowania(dir, program);
        const qint64 b = golyStart(dir, plik, QCoreApplication::applicationFilePath());
        if (a < 0 || b < 0)
            return 1;
        start << a;
        goly << b;
    }
    const qint64 ms = mediana(start), mg = mediana(goly);
    std::printf("start do logowania: %.1f ms, goły start Qt z otwarciem bazy: %.1f ms, stosunek: %.2f (mediana z %d)\n",
                ms / 1000.0, mg / 1000.0, mg ? double(ms) / double(mg) : 0.0, przebiegi);
    return 0;
}
