#pragma once
// The conversation between the program and the process that runs its rule
// scripts (orvena-jb-reguly) over one stream socket: frames of a 32-bit
// length and a QDataStream body whose first byte says what the frame is.
//
//   program -> scripts                      scripts -> program
//   'K' compile: library, source, file      'O' done: the answer (a QVariant;
//       name, memory limit, the objects         of 'K', the callable names)
//       (name, objectName, methods,         'E' failed: the message, formatted
//       properties)                         'R' a call of an object of the
//   'W' call: name, arguments, current          program: object, method
//       rows of data sources, answers that      ("get:P"/"set:P" for a
//       hold for the whole call (object,
//       method, answer)
//   'V' calls one after another while the       property), arguments
//       answers pass a row: names, arguments,
//       current rows
//   'A' the answer of an 'R'
//   'X' the 'R' failed: the message
//   'P' (no answer) the script unit was
//       freed: the process drops its
//       script and makes the engine of
//       the next compile while it waits
//
// Which run of the script's code goes on now (the compile's own code, or the
// call of which number) and since when is not a frame: the helper writes it
// into a page it shares with the program (StronaBiegu), which the program
// reads only while it waits for an answer, to time the run. A call costs the
// helper no message and the program no wake-up.
//
// Header only: the helper links no library of the program.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QVariant>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace protokolRegul {

// How a helper that died says why (its exit code).
constexpr int kKodPamieci = 71;   // an allocation failed under the memory limit
constexpr int kKodAwarii = 70;    // any other crash

enum class Odczyt { Ramka, Czas, Koniec };

// The monotonic clock both processes read, in milliseconds.
inline qint64 zegarMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// The shared page: one word, so that it is never read half written. The low
// bits hold the number of the run (the call's position in a 'V', 0 for a
// 'W', kNumerKompilacji for the compile's own code), the high ones the
// clock when it started. The program reads the number only when the word
// changed since it sent its request.
struct StronaBiegu {
    std::atomic<quint64> bieg{0};
};
static_assert(std::atomic<quint64>::is_always_lock_free, "the page is shared by two processes");
constexpr int kBitowNumeru = 24;
constexpr qint32 kNumerKompilacji = (1 << kBitowNumeru) - 1;
constexpr size_t kRozmiarStrony = 4096;

inline quint64 bieg(qint32 numer, qint64 startMs)
{
    return (quint64(startMs) << kBitowNumeru) | (quint64(numer) & quint64(kNumerKompilacji));
}
inline qint32 numerBiegu(quint64 b) { return qint32(b & quint64(kNumerKompilacji)); }
inline qint64 startBiegu(quint64 b) { return qint64(b >> kBitowNumeru); }

inline bool wyslij(int fd, const QByteArray &cialo)
{
    const quint32 n = quint32(cialo.size());
    QByteArray calosc(reinterpret_cast<const char *>(&n), sizeof n);
    calosc += cialo;
    const char *p = calosc.constData();
    qsizetype zostalo = calosc.size();
    while (zostalo > 0) {
        const ssize_t w = ::send(fd, p, size_t(zostalo), MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        zostalo -= w;
    }
    return true;
}

// Reads exactly `n` bytes; `doMs` < 0 waits without end.
inline Odczyt czytajDokladnie(int fd, char *p, size_t n, qint64 doMs, qint64 (*teraz)())
{
    while (n > 0) {
        if (doMs >= 0) {
            const qint64 zostalo = doMs - teraz();
            if (zostalo <= 0)
                return Odczyt::Czas;
            pollfd pfd{fd, POLLIN, 0};
            const int r = ::poll(&pfd, 1, int(qMin<qint64>(zostalo, 1000 * 1000)));
            if (r < 0 && errno != EINTR)
                return Odczyt::Koniec;
            if (r <= 0)
                continue;
        }
        const ssize_t c = ::recv(fd, p, n, 0);
        if (c < 0 && errno == EINTR)
            continue;
        if (c <= 0)
            return Odczyt::Koniec;
        p += c;
        n -= size_t(c);
    }
    return Odczyt::Ramka;
}

inline Odczyt czytaj(int fd, QByteArray &cialo, qint64 doMs = -1, qint64 (*teraz)() = nullptr)
{
    quint32 n = 0;
    Odczyt o = czytajDokladnie(fd, reinterpret_cast<char *>(&n), sizeof n, doMs, teraz);
    if (o != Odczyt::Ramka)
        return o;
    if (n > 1024u * 1024u * 1024u)
        return Odczyt::Koniec;
    cialo.resize(qsizetype(n));
    return n == 0 ? Odczyt::Ramka : czytajDokladnie(fd, cialo.data(), n, doMs, teraz);
}

template <typename... T>
QByteArray ramka(char rodzaj, const T &...czesci)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << qint8(rodzaj);
    if constexpr (sizeof...(czesci) > 0)
        (s << ... << czesci);
    return b;
}

} // namespace protokolRegul
