// The program ended by a signal, run on an X server as a user runs it, on one
// storage (the local file, or the server database through the embedded
// engine, whose client library takes SIGINT and SIGTERM for itself):
//  - SIGTERM and SIGINT while it waits at the login with its database open:
//    it ends of itself, soon, with the exit code 128 + the signal;
//  - SIGSEGV there: the program ends by the signal after writing the crash to
//    except.log of its data folder (the signal, the time, a backtrace with
//    the names of the program's own functions); the
//    next start tells the user that the program ended abnormally and where
//    the log is, and the start after it says nothing.
//
//   app_sygnaly_test sqlite|firebird [program]
#include "InstalacjaProgramu.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <csignal>
#include <cstdio>

using namespace instalacja_programu;

namespace {

const QString TytulLogowania = QStringLiteral("Użytkownik i hasło");
const QString KomunikatAwarii = QStringLiteral("Program zakończył poprzednio pracę nieprawidłowo");

int bledy = 0;

void blad(const QString &tekst)
{
    ++bledy;
    std::fprintf(stderr, "BŁĄD: %s\n", tekst.toLocal8Bit().constData());
}

// The program started on the installation, waiting at its login; nullptr
// (with the reason told) when no login came.
std::unique_ptr<QProcess> doLogowania(Ekran &ekran, const Instalacja &in, const QString &program)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(in.srodowisko());
    p->setProcessChannelMode(QProcess::MergedChannels);
    ekran.wyczysc();
    QElapsedTimer t;
    t.start();
    p->start(program, {});
    QString tytul;
    if (!p->waitForStarted(10000) || ekran.czekaj(p->processId(), t, 60000, &tytul) < 0 || !tytul.startsWith(TytulLogowania)) {
        blad(QStringLiteral("zamiast logowania: \"%1\"; %2").arg(tytul, QString::fromLocal8Bit(p->readAll())));
        p->kill();
        p->waitForFinished();
        return nullptr;
    }
    return p;
}

// A start without a display (offscreen: the login is closed at once): what it told the user.
QString startBezEkranu(const Instalacja &in, const QString &program)
{
    QProcess p;
    QProcessEnvironment e = in.srodowisko();
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        blad(QStringLiteral("start bez ekranu nie skończył się"));
    }
    return QString::fromLocal8Bit(p.readAll());
}

void sygnalyZakonczenia(Ekran &ekran, const Instalacja &in, const QString &program)
{
    for (const int sygnal : {SIGTERM, SIGINT}) {
        const auto p = doLogowania(ekran, in, program);
        if (!p)
            continue;
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(p->processId()), sygnal);
        if (!p->waitForFinished(10000)) {
            blad(QStringLiteral("sygnał %1: program nadal działa po 10 s").arg(sygnal));
            p->kill();
            p->waitForFinished();
            continue;
        }
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 128 + sygnal)
            blad(QStringLiteral("sygnał %1: zakończenie %2, kod %3; %4")
                     .arg(sygnal)
                     .arg(p->exitStatus() == QProcess::NormalExit ? QStringLiteral("zwykłe") : QStringLiteral("przez sygnał"))
                     .arg(p->exitCode())
                     .arg(QString::fromLocal8Bit(p->readAll())));
        std::printf("sygnał %d: program zakończył się po %lld ms\n", sygnal, static_cast<long long>(t.elapsed()));
    }
}

void awaria(Ekran &ekran, const Instalacja &in, const QString &program)
{
    const QString dziennik = QDir(in.sciezka("dane")).filePath(QStringLiteral("except.log"));
    QFile::remove(dziennik);
    const auto p = doLogowania(ekran, in, program);
    if (!p)
        return;
    ::kill(pid_t(p->processId()), SIGSEGV);
    if (!p->waitForFinished(10000)) {
        blad(QStringLiteral("SIGSEGV: program nadal działa"));
        p->kill();
        p->waitForFinished();
        return;
    }
    if (p->exitStatus() != QProcess::CrashExit)
        blad(QStringLiteral("SIGSEGV: program nie zakończył się przez sygnał (kod %1)").arg(p->exitCode()));
    QFile f(dziennik);
    const QString zapis = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    for (const QString &oczekiwany : {QStringLiteral("sygnał 11 (SIGSEGV)"), QStringLiteral("Backtrace:"),
                                      QStringLiteral("Program: "), QStringLiteral("--------------------")})
        if (!zapis.contains(oczekiwany))
            blad(QStringLiteral("except.log bez \"%1\": %2").arg(oczekiwany, zapis));
    // The program's own frames by name (the handler's and the program's
    // main), each with its offset in the executable for addr2line.
    static const QRegularExpression ramkaProgramu(QStringLiteral("^#\\d+ \\+(0x[0-9a-f]+) (\\S+)\\+0x[0-9a-f]+\r?$"),
                                                  QRegularExpression::MultilineOption);
    QStringList funkcje;
    for (auto m = ramkaProgramu.globalMatch(zapis); m.hasNext();)
        funkcje << m.next().captured(2);
    if (!funkcje.contains(QStringLiteral("main")) || funkcje.filter(QStringLiteral("naAwarie")).isEmpty())
        blad(QStringLiteral("except.log bez nazw funkcji programu: %1").arg(zapis));

    const QString pierwszy = startBezEkranu(in, program);
    if (!pierwszy.contains(KomunikatAwarii) || !pierwszy.contains(dziennik))
        blad(QStringLiteral("następny start nie powiedział o awarii: %1").arg(pierwszy));
    const QString drugi = startBezEkranu(in, program);
    if (drugi.contains(KomunikatAwarii))
        blad(QStringLiteral("o awarii powiedziano drugi raz: %1").arg(drugi));
}

} // namespace

int main(int argc, char **argv)
{
    if (int wynik = 0; naWirtualnymEkranie(argc, argv, wynik))
        return wynik;
    QCoreApplication app(argc, argv);
    const QByteArray rodzaj = argc > 1 ? QByteArray(argv[1]) : QByteArray("sqlite");
    const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ORVENA_PROGRAM);
    const db::Engine silnik = rodzaj == "firebird" ? db::Engine::Firebird : db::Engine::SQLite;
    try {
        Ekran ekran;
        const Instalacja in = przygotuj(silnik, false);
        sygnalyZakonczenia(ekran, in, program);
        awaria(ekran, in, program);
    } catch (const std::exception &e) {
        blad(QString::fromLocal8Bit(e.what()));
    }
    std::printf(bledy ? "NIEPOWODZENIE\n" : "OK\n");
    return bledy ? 1 : 0;
}
