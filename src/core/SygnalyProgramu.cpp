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
#include <dlfcn.h>
#include <elf.h>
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

// The program's own symbol table (the function names the build keeps in the
// executable), found beforehand: the handler only reads it with pread().
struct SymboleProgramu {
    int plik = -1;
    off_t tablica = 0;          // the symbol table in the file
    size_t liczba = 0;          // its entries
    off_t nazwy = 0;            // its string table
    size_t rozmiarNazw = 0;
    uintptr_t baza = 0;         // what is added to a symbol's value in memory
};
SymboleProgramu g_symbole;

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

void piszHex(int fd, uintptr_t liczba)
{
    char bufor[2 + 2 * sizeof(uintptr_t) + 1];
    int i = sizeof bufor - 1;
    bufor[i] = '\0';
    do {
        bufor[--i] = "0123456789abcdef"[liczba & 0xf];
        liczba >>= 4;
    } while (liczba > 0);
    bufor[--i] = 'x';
    bufor[--i] = '0';
    pisz(fd, bufor + i);
}

// The frames of the program's own code with the names of their functions, as
// the executable's symbol table has them (in their mangled form: c++filt
// reads them), each with its offset in the executable (addr2line -e reads it).
// One pass over the table; nothing but pread() and write().
void piszFunkcjeRamek(int fd, void *const *ramki, int ile)
{
    const SymboleProgramu &s = g_symbole;
    if (s.plik < 0 || ile <= 0)
        return;
    static uintptr_t adres[64];
    static Elf64_Word nazwa[64];
    static Elf64_Addr poczatek[64];
    for (int i = 0; i < ile; ++i) {
        // A return address points past its call: the call itself is one byte back.
        adres[i] = reinterpret_cast<uintptr_t>(ramki[i]) - s.baza - (i > 0 ? 1 : 0);
        nazwa[i] = 0;
    }
    static Elf64_Sym bufor[256];
    for (size_t od = 0; od < s.liczba; od += 256) {
        const size_t n = s.liczba - od < 256 ? s.liczba - od : 256;
        const ssize_t przeczytane = ::pread(s.plik, bufor, n * sizeof(Elf64_Sym), s.tablica + off_t(od * sizeof(Elf64_Sym)));
        if (przeczytane != ssize_t(n * sizeof(Elf64_Sym)))
            break;
        for (size_t k = 0; k < n; ++k) {
            const Elf64_Sym &y = bufor[k];
            if (ELF64_ST_TYPE(y.st_info) != STT_FUNC || y.st_value == 0 || y.st_size == 0 || y.st_name >= s.rozmiarNazw)
                continue;
            for (int i = 0; i < ile; ++i)
                if (adres[i] >= y.st_value && adres[i] - y.st_value < y.st_size) {
                    nazwa[i] = y.st_name;
                    poczatek[i] = y.st_value;
                }
        }
    }
    pisz(fd, "Funkcje programu (numer ramki, położenie w pliku programu, funkcja+przesunięcie):\r\n");
    static char tekst[512];
    for (int i = 0; i < ile; ++i) {
        if (nazwa[i] == 0)
            continue;
        const ssize_t n = ::pread(s.plik, tekst, sizeof tekst - 1, s.nazwy + off_t(nazwa[i]));
        if (n <= 0)
            continue;
        tekst[n] = '\0';
        pisz(fd, "#");
        piszLiczbe(fd, i);
        pisz(fd, " +");
        piszHex(fd, reinterpret_cast<uintptr_t>(ramki[i]) - s.baza);
        pisz(fd, " ");
        pisz(fd, tekst);
        pisz(fd, "+");
        piszHex(fd, adres[i] + (i > 0 ? 1 : 0) - poczatek[i]);
        pisz(fd, "\r\n");
    }
}

// Finds the symbol table of the running executable; without one (a stripped
// program) the log keeps the bare offsets.
void przygotujSymbole(const char *program)
{
    if (g_symbole.plik >= 0)
        return;
    const int plik = ::open(program, O_RDONLY | O_CLOEXEC);
    if (plik < 0)
        return;
    Elf64_Ehdr e{};
    bool dobry = ::pread(plik, &e, sizeof e, 0) == ssize_t(sizeof e) && std::memcmp(e.e_ident, ELFMAG, SELFMAG) == 0
                 && e.e_ident[EI_CLASS] == ELFCLASS64 && e.e_shentsize == sizeof(Elf64_Shdr) && e.e_shnum > 0;
    QByteArray sekcje;
    if (dobry) {
        sekcje.resize(qsizetype(e.e_shnum) * qsizetype(sizeof(Elf64_Shdr)));
        dobry = ::pread(plik, sekcje.data(), size_t(sekcje.size()), off_t(e.e_shoff)) == ssize_t(sekcje.size());
    }
    const auto *sh = reinterpret_cast<const Elf64_Shdr *>(sekcje.constData());
    for (int i = 0; dobry && i < e.e_shnum; ++i) {
        if (sh[i].sh_type != SHT_SYMTAB || sh[i].sh_link >= e.e_shnum || sh[i].sh_entsize != sizeof(Elf64_Sym))
            continue;
        // The executable's place in memory: a position-independent one is
        // loaded at a base its symbols are counted from.
        Dl_info info{};
        uintptr_t baza = 0;
        if (e.e_type == ET_DYN) {
            if (!dladdr(reinterpret_cast<void *>(&piszFunkcjeRamek), &info) || !info.dli_fbase)
                break;
            baza = reinterpret_cast<uintptr_t>(info.dli_fbase);
        }
        g_symbole.tablica = off_t(sh[i].sh_offset);
        g_symbole.liczba = size_t(sh[i].sh_size / sizeof(Elf64_Sym));
        g_symbole.nazwy = off_t(sh[sh[i].sh_link].sh_offset);
        g_symbole.rozmiarNazw = size_t(sh[sh[i].sh_link].sh_size);
        g_symbole.baza = baza;
        g_symbole.plik = plik;
        return;
    }
    ::close(plik);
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
            static void *ramki[64];
            const int ile = backtrace(ramki, 64);
            backtrace_symbols_fd(ramki, ile, fd);
            piszFunkcjeRamek(fd, ramki, ile);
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
    przygotujSymbole(QFile::encodeName(QCoreApplication::applicationFilePath()).constData());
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
