#include "platform/db/StraznikSerwera_p.h"

#include "platform/db/KlientFirebird.h"
#include "platform/db/SqlExec_p.h"

#include <QByteArray>
#include <QSqlDriver>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace db {

namespace {

using Zegar = std::chrono::steady_clock;

struct Adres {
    bool serwer = false;
    QByteArray komputer;
    QByteArray port;
};

// The machine and port of a server path: "host/port:/path", "host:/path"
// ("[address]" for an IPv6 address); no server for a bare path or a drive
// letter.
Adres adresSerwera(const QString &sciezka)
{
    Adres a;
    const qsizetype dwukropek = sciezka.startsWith(QLatin1Char('['))
        ? sciezka.indexOf(QLatin1Char(':'), sciezka.indexOf(QLatin1Char(']')))
        : sciezka.indexOf(QLatin1Char(':'));
    if (dwukropek <= 1)
        return a;
    QString serwer = sciezka.left(dwukropek);
    QString port = QStringLiteral("3050");
    const qsizetype ukosnik = serwer.lastIndexOf(QLatin1Char('/'));
    if (ukosnik > 0) {
        port = serwer.mid(ukosnik + 1);
        serwer = serwer.left(ukosnik);
    }
    if (serwer.startsWith(QLatin1Char('[')) && serwer.endsWith(QLatin1Char(']')))
        serwer = serwer.mid(1, serwer.size() - 2);
    a.serwer = true;
    a.komputer = serwer.toUtf8();
    a.port = port == QLatin1String("gds_db") ? QByteArrayLiteral("3050") : port.toUtf8();
    return a;
}

void dopiszLiczbe(QByteArray &b, quint32 v)
{
    const quint32 n = htonl(v);
    b.append(reinterpret_cast<const char *>(&n), 4);
}

// The greeting: the first packet of a connection (the protocol's
// op_connect for an attachment, one protocol offered, no file and no user):
// a server answers it at once, accepting or refusing.
QByteArray powitanie()
{
    QByteArray b;
    dopiszLiczbe(b, 1);    // op_connect
    dopiszLiczbe(b, 19);   // op_attach
    dopiszLiczbe(b, 3);    // CONNECT_VERSION3
    dopiszLiczbe(b, 1);    // arch_generic
    dopiszLiczbe(b, 0);    // the file: empty
    dopiszLiczbe(b, 1);    // one protocol
    dopiszLiczbe(b, 0);    // the user's identification: empty
    dopiszLiczbe(b, 10);   // PROTOCOL_VERSION10
    dopiszLiczbe(b, 1);    // arch_generic
    dopiszLiczbe(b, 2);    // ptype_rpc
    dopiszLiczbe(b, 2);    // ptype_rpc
    dopiszLiczbe(b, 2);    // its weight
    return b;
}

int pozostalo(Zegar::time_point koniec)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(koniec - Zegar::now()).count();
    return int(std::max<qint64>(0, ms));
}

// One address tried: the connection, the greeting, any answer (a packet or
// the server closing the connection) before `koniec`.
GlosSerwera sprobujAdres(const addrinfo &ai, Zegar::time_point koniec)
{
    const int s = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai.ai_protocol);
    if (s < 0)
        return GlosSerwera::Milczy;
    struct Zamknij {
        int s;
        ~Zamknij() { ::close(s); }
    } zamknij{s};
    if (::connect(s, ai.ai_addr, ai.ai_addrlen) != 0) {
        if (errno == ECONNREFUSED)
            return GlosSerwera::Odmowa;
        if (errno != EINPROGRESS)
            return GlosSerwera::Milczy;
        pollfd p{s, POLLOUT, 0};
        if (::poll(&p, 1, pozostalo(koniec)) <= 0)
            return GlosSerwera::Milczy;
        int blad = 0;
        socklen_t dl = sizeof blad;
        ::getsockopt(s, SOL_SOCKET, SO_ERROR, &blad, &dl);
        if (blad == ECONNREFUSED)
            return GlosSerwera::Odmowa;
        if (blad != 0)
            return GlosSerwera::Milczy;
    }
    const QByteArray p = powitanie();
    if (::send(s, p.constData(), size_t(p.size()), MSG_NOSIGNAL) != p.size())
        return GlosSerwera::Milczy;
    pollfd w{s, POLLIN, 0};
    if (::poll(&w, 1, pozostalo(koniec)) <= 0)
        return GlosSerwera::Milczy;
    // A packet, or the connection ended by the server: either way it is there.
    return GlosSerwera::Odpowiada;
}

} // namespace

GlosSerwera sprawdzSerwer(const QString &sciezka, int ms)
{
    const Adres a = adresSerwera(sciezka);
    if (!a.serwer)
        return GlosSerwera::Odpowiada;
    const Zegar::time_point koniec = Zegar::now() + std::chrono::milliseconds(std::max(0, ms));
    addrinfo wzor{};
    wzor.ai_family = AF_UNSPEC;
    wzor.ai_socktype = SOCK_STREAM;
    addrinfo *adresy = nullptr;
    if (::getaddrinfo(a.komputer.constData(), a.port.constData(), &wzor, &adresy) != 0 || !adresy)
        return GlosSerwera::BrakAdresu;
    GlosSerwera glos = GlosSerwera::Milczy;
    bool odmowa = false;
    for (const addrinfo *ai = adresy; ai && pozostalo(koniec) > 0; ai = ai->ai_next) {
        glos = sprobujAdres(*ai, koniec);
        if (glos == GlosSerwera::Odpowiada)
            break;
        odmowa = odmowa || glos == GlosSerwera::Odmowa;
    }
    ::freeaddrinfo(adresy);
    if (glos != GlosSerwera::Odpowiada && odmowa)
        return GlosSerwera::Odmowa;
    return glos;
}

namespace {

// The call being watched (one at a time: the program's calls to the server
// are made by its one thread; a call of another thread meanwhile is not
// watched).
struct Straznik {
    std::mutex m;
    std::condition_variable zmiana;
    bool jest = false;
    quint64 numer = 0;
    isc_db_handle polaczenie = 0;
    QString sciezka;
    Zegar::time_point poczatek;
    std::thread::id watek;
    bool watekDziala = false;
};

Straznik &straznik()
{
    static Straznik *s = new Straznik;   // never destroyed: its thread may outlive the statics
    return *s;
}

std::atomic<bool> g_przerwane{false};
thread_local int t_glebokosc = 0;

void watekStraznika()
{
    Straznik &s = straznik();
    std::unique_lock blokada(s.m);
    for (;;) {
        s.zmiana.wait(blokada, [&] { return s.jest; });
        const quint64 numer = s.numer;
        const auto tenSam = [&] { return s.jest && s.numer == numer; };
        Zegar::time_point pytanie = s.poczatek + std::chrono::milliseconds(detail::kZwlokaPytaniaMs);
        while (tenSam()) {
            if (s.zmiana.wait_until(blokada, pytanie, [&] { return !tenSam(); }))
                break;
            const QString sciezka = s.sciezka;
            blokada.unlock();
            const GlosSerwera glos = sprawdzSerwer(sciezka, detail::kCzasOdpowiedziMs);
            blokada.lock();
            if (!tenSam())
                break;
            if (glos == GlosSerwera::Odpowiada) {
                // The server works on the call: asked again in a while.
                pytanie = Zegar::now() + std::chrono::seconds(2);
                continue;
            }
            // Silent: the call's connection is cut, and the call returns.
            if (const firebird::Klient *k = firebird::klient()) {
                ISC_STATUS_ARRAY st{};
                isc_db_handle h = s.polaczenie;
                k->cancel_operation(st, &h, fb_cancel_abort);
            }
            g_przerwane = true;
            s.jest = false;
        }
    }
}

} // namespace

namespace detail {

WywolanieSerwera::WywolanieSerwera(isc_db_handle polaczenie, const QString &sciezka)
{
    czuwaj(polaczenie, sciezka);
}

WywolanieSerwera::WywolanieSerwera(const QSqlDatabase &polaczenie, const QString &sciezka)
{
    const QSqlDriver *sterownik = polaczenie.driver();
    czuwaj(sterownik && t_glebokosc == 0 ? sterownik->handle().value<isc_db_handle>() : 0, sciezka);
}

void WywolanieSerwera::czuwaj(isc_db_handle polaczenie, const QString &sciezka)
{
    m_wliczone = true;
    if (t_glebokosc++ > 0 || !polaczenie || !adresSerwera(sciezka).serwer)
        return;
    Straznik &s = straznik();
    std::lock_guard blokada(s.m);
    if (s.jest)
        return;
    if (!s.watekDziala) {
        std::thread(watekStraznika).detach();
        s.watekDziala = true;
    }
    s.jest = true;
    ++s.numer;
    s.polaczenie = polaczenie;
    s.sciezka = sciezka;
    s.poczatek = Zegar::now();
    s.watek = std::this_thread::get_id();
    m_czuwa = true;
    s.zmiana.notify_all();
}

WywolanieSerwera::~WywolanieSerwera()
{
    if (m_wliczone)
        --t_glebokosc;
    if (!m_czuwa)
        return;
    Straznik &s = straznik();
    std::lock_guard blokada(s.m);
    if (s.watek == std::this_thread::get_id())
        s.jest = false;
    s.zmiana.notify_all();
}

bool przerwanePrzezStraznika()
{
    return g_przerwane.exchange(false);
}

} // namespace detail

} // namespace db
