#pragma once
// The conversation between the program and the process that runs its rule
// scripts (orvena-jb-reguly) over one stream socket: frames of a 32-bit
// length and a QDataStream body whose first byte says what the frame is.
//
//   program -> scripts                      scripts -> program
//   'K' compile: library, source, file      'S' compile: the script's own code
//       name, memory limit, the objects         starts (its time runs from here)
//       (name, objectName, methods,         'O' done: the answer (a QVariant;
//       properties)                             of 'K', the callable names)
//                                           'E' failed: the message, formatted
//                                           'R' a call of an object of the
//   'W' call: name, arguments, current          program: object, method
//       rows of data sources                    ("get:P"/"set:P" for a
//   'V' calls one after another while the       property), arguments
//       answers pass a row: names, arguments,   'S' (with 'V') the call of that
//       current rows                                number starts
//   'A' the answer of an 'R'
//   'X' the 'R' failed: the message
//
// Header only: the helper links no library of the program.
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QVariant>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace protokolRegul {

// How a helper that died says why (its exit code).
constexpr int kKodPamieci = 71;   // an allocation failed under the memory limit
constexpr int kKodAwarii = 70;    // any other crash

enum class Odczyt { Ramka, Czas, Koniec };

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
    (s << ... << czesci);
    return b;
}

} // namespace protokolRegul
