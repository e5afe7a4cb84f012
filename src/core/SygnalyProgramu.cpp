#include "core/SygnalyProgramu.h"

#include "core/Konfiguracja.h"
#include "platform/ui/DialogService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWindow>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace SygnalyProgramu {

namespace {

// ---- SIGTERM and SIGINT ------------------------------------------------------------------------------------

int g_potok[2] = {-1, -1};
volatile sig_atomic_t g_sygnalZakonczenia = 0;

void ustawObsluge(int sygnal, void (*obsluga)(int), int flagi)
{
    struct sigaction sa {};
    sa.sa_handler = obsluga;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flagi;
    sigaction(sygnal, &sa, nullptr);
}

void naZakonczenie(int sygnal)
{
    if (g_sygnalZakonczenia != 0) {
        // Asked again before the program could end: at once.
        ustawObsluge(sygnal, SIG_DFL, 0);
        raise(sygnal);
        return;
    }
    g_sygnalZakonczenia = sygnal;
    const int zachowany = errno;
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_potok[1], &c, 1);
    errno = zachowany;
}

// ---- fatal signals ---------------------------------------------------------------------------------------

constexpr int kDlugoscOkna = 512;
constexpr int kDlugoscSciezki = 4096;

// What the handler writes, prepared beforehand; the window's title in two
// buffers, the one being written never the one `biezace` names.
struct StanAwarii {
    int dziennik = -1;
    char sciezkaDziennika[kDlugoscSciezki] = {};
    char znacznik[kDlugoscSciezki] = {};
    char program[kDlugoscSciezki] = {};
    char okno[2][kDlugoscOkna] = {};
    volatile sig_atomic_t biezace = 0;
    long przesuniecieCzasu = 0;   // seconds of the local time ahead of UTC
};
StanAwarii g_awaria;
bool g_awarieZapisywane = false;

const int kSygnalyAwarii[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

void kopiuj(char *cel, int rozmiar, const QByteArray &tekst)
{
    QByteArray t = tekst.left(rozmiar - 1);
    // A cut UTF-8 character is left out whole.
    if (t.size() < tekst.size())
        while (!t.isEmpty() && (uchar(t.back()) & 0xC0) == 0x80)
            t.chop(1);
    if (!t.isEmpty() && uchar(t.back()) >= 0xC0)
        t.chop(1);
    std::memcpy(cel, t.constData(), size_t(t.size()));
    cel[t.size()] = '\0';
}

long przesuniecieCzasu()
{
    const time_t teraz = time(nullptr);
    struct tm lokalny {};
    localtime_r(&teraz, &lokalny);
    return lokalny.tm_gmtoff;
}

// ---- writing in the handler: write() only -------------------------------------------------------------------

void pisz(int fd, const char *tekst)
{
    size_t n = std::strlen(tekst);
    while (n > 0) {
        const ssize_t w = ::write(fd, tekst, n);
        if (w <= 0)
            return;
        tekst += w;
        n -= size_t(w);
    }
}

// Digits of a number, at least `cyfr` of them.
void piszLiczbe(int fd, long liczba, int cyfr = 1)
{
    char bufor[24];
    int i = sizeof bufor - 1;
    bufor[i] = '\0';
    const bool ujemna = liczba < 0;
    unsigned long u = ujemna ? 0UL - static_cast<unsigned long>(liczba) : static_cast<unsigned long>(liczba);
    do {
        bufor[--i] = char('0' + u % 10);
        u /= 10;
        --cyfr;
    } while (u > 0 || cyfr > 0);
    if (ujemna)
        bufor[--i] = '-';
    pisz(fd, bufor + i);
}

// The local time as "2026-12-12 21:05:07", from the seconds alone.
void piszCzas(int fd)
{
    const long long s = static_cast<long long>(time(nullptr)) + g_awaria.przesuniecieCzasu;
    long long dni = s / 86400;
    long long sek = s % 86400;
    if (sek < 0) {
        sek += 86400;
        --dni;
    }
    // The civil date of a day count from 1970-01-01.
    dni += 719468;
    const long long era = (dni >= 0 ? dni : dni - 146096) / 146097;
    const long long dzienEry = dni - era * 146097;
    const long long rokEry = (dzienEry - dzienEry / 1460 + dzienEry / 36524 - dzienEry / 146096) / 365;
    const long long dzienRoku = dzienEry - (365 * rokEry + rokEry / 4 - rokEry / 100);
    const long long mp = (5 * dzienRoku + 2) / 153;
    const long dzien = long(dzienRoku - (153 * mp + 2) / 5 + 1);
    const long miesiac = long(mp < 10 ? mp + 3 : mp - 9);
    const long rok = long(rokEry + era * 400 + (miesiac <= 2 ? 1 : 0));
    piszLiczbe(fd, rok, 4);
    pisz(fd, "-");
    piszLiczbe(fd, miesiac, 2);
    pisz(fd, "-");
    piszLiczbe(fd, dzien, 2);
    pisz(fd, " ");
    piszLiczbe(fd, long(sek / 3600), 2);
    pisz(fd, ":");
    piszLiczbe(fd, long(sek / 60 % 60), 2);
    pisz(fd, ":");
    piszLiczbe(fd, long(sek % 60), 2);
}

const char *nazwaSygnalu(int sygnal)
{
    switch (sygnal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "?";
    }
}

void naAwarie(int sygnal)
{
    static volatile sig_atomic_t wTrakcie = 0;
    if (!wTrakcie) {
        wTrakcie = 1;
        const int fd = g_awaria.dziennik;
        if (fd >= 0) {
            pisz(fd, "\r\n");
            piszCzas(fd);
            pisz(fd, "\r\nProgram: ");
            pisz(fd, g_awaria.program);
            pisz(fd, "\r\nBłąd krytyczny: sygnał ");
            piszLiczbe(fd, sygnal);
            pisz(fd, " (");
            pisz(fd, nazwaSygnalu(sygnal));
            pisz(fd, "); program zakończył pracę.\r\nActive form: ");
            pisz(fd, g_awaria.okno[g_awaria.biezace]);
            pisz(fd, "\r\nBacktrace:\r\n");
            void *ramki[64];
            backtrace_symbols_fd(ramki, backtrace(ramki, 64), fd);
            pisz(fd, "--------------------\r\n");
        }
        if (g_awaria.znacznik[0]) {
            const int z = ::open(g_awaria.znacznik, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            if (z >= 0) {
                pisz(z, g_awaria.sciezkaDziennika);
                ::close(z);
            }
        }
    }
    // The default action: the program ends as the signal ends it.
    ustawObsluge(sygnal, SIG_DFL, 0);
    raise(sygnal);
}

void sledzOkna()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    static QMetaObject::Connection tytul;
    QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [](QWindow *okno) {
        QObject::disconnect(tytul);
        UstawOknoAwarii(okno ? okno->title() : QString());
        if (okno)
            tytul = QObject::connect(okno, &QWindow::windowTitleChanged, okno, [](const QString &t) { UstawOknoAwarii(t); });
    });
}

} // namespace

// ---- SIGTERM and SIGINT ------------------------------------------------------------------------------------

void ZakonczNaSygnal()
{
    static QPointer<QSocketNotifier> powiadomienie;
    if (!powiadomienie) {
        if (!QCoreApplication::instance() || ::pipe2(g_potok, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        powiadomienie = new QSocketNotifier(g_potok[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(powiadomienie, &QSocketNotifier::activated, powiadomienie, [] {
            char c;
            while (::read(g_potok[0], &c, 1) > 0) {
            }
            // Every event loop ends (open windows' too) and so does the program.
            QCoreApplication::exit(128 + int(g_sygnalZakonczenia));
        });
    }
    ustawObsluge(SIGTERM, naZakonczenie, SA_RESTART);
    ustawObsluge(SIGINT, naZakonczenie, SA_RESTART);
}

int SygnalZakonczenia()
{
    return int(g_sygnalZakonczenia);
}

// ---- fatal signals ---------------------------------------------------------------------------------------

QString DomyslnyZnacznik()
{
    return QDir(TKonfiguracja::KatalogStanuUzytkownika()).filePath(QStringLiteral("awaria"));
}

void UstawOknoAwarii(const QString &tytul)
{
    const int wolny = 1 - int(g_awaria.biezace);
    kopiuj(g_awaria.okno[wolny], kDlugoscOkna, tytul.toUtf8());
    g_awaria.biezace = wolny;
    g_awaria.przesuniecieCzasu = przesuniecieCzasu();
}

void UstawDziennikAwarii(const QString &dziennik)
{
    if (!g_awarieZapisywane)
        return;
    const QByteArray sciezka = QFile::encodeName(dziennik);
    const int nowy = ::open(sciezka.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (nowy < 0)
        return;   // the log that was open stays
    kopiuj(g_awaria.sciezkaDziennika, kDlugoscSciezki, dziennik.toUtf8());
    const int stary = g_awaria.dziennik;
    g_awaria.dziennik = nowy;
    if (stary >= 0)
        ::close(stary);
}

void ZapisujAwarie(const QString &dziennik, const QString &znacznik)
{
    const QString z = znacznik.isEmpty() ? DomyslnyZnacznik() : znacznik;
    QDir().mkpath(QFileInfo(z).absolutePath());
    kopiuj(g_awaria.znacznik, kDlugoscSciezki, QFile::encodeName(z));
    kopiuj(g_awaria.program, kDlugoscSciezki, QCoreApplication::applicationFilePath().toUtf8());
    g_awaria.przesuniecieCzasu = przesuniecieCzasu();
    g_awarieZapisywane = true;
    UstawDziennikAwarii(dziennik);
    // The first backtrace loads what it needs; the handler's must not.
    void *ramka[1];
    backtrace(ramka, 1);
    // A stack of its own, for a stack that overflowed.
    static char stos[64 * 1024];
    stack_t s{};
    s.ss_sp = stos;
    s.ss_size = sizeof stos;
    sigaltstack(&s, nullptr);
    for (const int sygnal : kSygnalyAwarii)
        ustawObsluge(sygnal, naAwarie, SA_ONSTACK | SA_RESETHAND);
    static bool sledzone = false;
    if (!sledzone) {
        sledzone = true;
        sledzOkna();
    }
}

bool ZglosPoprzedniaAwarie(const QString &znacznik)
{
    QFile plik(znacznik.isEmpty() ? DomyslnyZnacznik() : znacznik);
    if (!plik.exists())
        return false;
    QString dziennik;
    if (plik.open(QIODevice::ReadOnly))
        dziennik = QString::fromUtf8(plik.readAll()).trimmed();
    plik.close();
    // Told once: the mark goes before the message is shown.
    plik.remove();
    QString tekst = QStringLiteral("Program zakończył poprzednio pracę nieprawidłowo (błąd krytyczny).");
    if (!dziennik.isEmpty())
        tekst += QStringLiteral("\nOpis błędu zapisano w pliku:\n") + dziennik;
    ui::dialogs().messageDialog(ui::DialogKind::Warning, tekst);
    return true;
}

} // namespace SygnalyProgramu
