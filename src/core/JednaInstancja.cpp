#include "core/JednaInstancja.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray prosbaOAktywacje = QByteArrayLiteral("aktywuj\n");

QString uzytkownik()
{
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty())
        u = qEnvironmentVariable("LOGNAME");
    if (u.isEmpty())
        u = QDir::home().dirName();
    return u;
}

QString folderBlokady()
{
    QString f = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (f.isEmpty())
        f = QDir::tempPath();
    return f;
}

// The socket's address: its name in the temporary folder (where the
// program's earlier versions listened too, so that either finds the other).
bool adres(const QString &sciezka, sockaddr_un &a)
{
    const QByteArray p = QFile::encodeName(sciezka);
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (p.size() >= qsizetype(sizeof a.sun_path))
        return false;
    std::memcpy(a.sun_path, p.constData(), size_t(p.size()));
    return true;
}

} // namespace

TJednaInstancja::TJednaInstancja(const QString &klucz, QObject *parent)
    : QObject(parent), m_nazwa(klucz + QLatin1Char('-') + uzytkownik()),
      m_gniazdo(QDir::cleanPath(QDir::tempPath()) + QLatin1Char('/') + m_nazwa)
{
    QString plik = m_nazwa;
    plik.replace(QLatin1Char(' '), QLatin1Char('_'));
    m_blokada = std::make_unique<QLockFile>(QDir(folderBlokady()).filePath(plik + QStringLiteral(".lock")));
    m_blokada->setStaleLockTime(0);   // held for the program's lifetime; only a dead owner frees it
    if (!m_blokada->tryLock(0) && m_blokada->error() == QLockFile::LockFailedError) {
        // Another start runs: it comes to the front, this one ends.
        poprosOAktywacje();
        return;
    }
    // Also when no lock can be made at all (no writable folder): the program
    // then runs without the guard rather than not at all.
    m_pierwsza = true;
    sluchaj();
}

TJednaInstancja::~TJednaInstancja()
{
    for (auto it = m_klienci.begin(); it != m_klienci.end(); ++it) {
        delete it.value();
        ::close(it.key());
    }
    if (m_sluchacz >= 0) {
        delete m_powiadomienie;
        ::close(m_sluchacz);
        ::unlink(QFile::encodeName(m_gniazdo).constData());
    }
    if (m_blokada && m_pierwsza)
        m_blokada->unlock();
}

void TJednaInstancja::poprosOAktywacje()
{
    sockaddr_un a;
    if (!adres(m_gniazdo, a))
        return;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return;
    // A local connection is made or refused at once; the write waits at most a second.
    if (::connect(s, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0) {
        pollfd p{s, POLLOUT, 0};
        if (::poll(&p, 1, 1000) == 1)
            (void)::send(s, prosbaOAktywacje.constData(), size_t(prosbaOAktywacje.size()), MSG_NOSIGNAL);
    }
    ::close(s);
}

void TJednaInstancja::sluchaj()
{
    sockaddr_un a;
    if (!adres(m_gniazdo, a))
        return;
    const QByteArray sciezka = QFile::encodeName(m_gniazdo);
    // A socket of a killed program would refuse the name.
    ::unlink(sciezka.constData());
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0)
        return;
    // Made under a name of its own, readable and writable by the user only,
    // then put in place: no other user ever reaches it.
    const QByteArray tymczasowa = sciezka + ".tworzone." + QByteArray::number(::getpid());
    sockaddr_un t;
    ::unlink(tymczasowa.constData());
    if (!adres(QFile::decodeName(tymczasowa), t) || ::bind(s, reinterpret_cast<const sockaddr *>(&t), sizeof t) != 0) {
        ::close(s);
        return;
    }
    if (::chmod(tymczasowa.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(s, 16) != 0
        || ::rename(tymczasowa.constData(), sciezka.constData()) != 0) {
        ::unlink(tymczasowa.constData());
        ::close(s);
        return;
    }
    m_sluchacz = s;
    m_powiadomienie = new QSocketNotifier(s, QSocketNotifier::Read, this);
    connect(m_powiadomienie, &QSocketNotifier::activated, this, &TJednaInstancja::nowePolaczenie);
}

void TJednaInstancja::nowePolaczenie()
{
    for (;;) {
        const int k = ::accept4(m_sluchacz, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (k < 0)
            return;
        auto *n = new QSocketNotifier(k, QSocketNotifier::Read, this);
        m_klienci.insert(k, n);
        connect(n, &QSocketNotifier::activated, this, [this, k] { czytaj(k); });
    }
}

void TJednaInstancja::czytaj(int k)
{
    QByteArray &odebrane = m_odebrane[k];
    char bufor[256];
    for (;;) {
        const ssize_t n = ::read(k, bufor, sizeof bufor);
        if (n > 0) {
            // A request is short: what goes beyond it is not kept.
            if (odebrane.size() < 4096)
                odebrane.append(bufor, qsizetype(n));
            if (odebrane.contains("aktywuj")) {
                odebrane.clear();
                emit aktywuj();
            }
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        break;   // the other side closed, or the connection failed
    }
    // Deleted later: this may run from its own notifier's signal.
    if (QSocketNotifier *powiadomienie = m_klienci.take(k)) {
        powiadomienie->setEnabled(false);
        powiadomienie->deleteLater();
    }
    m_odebrane.remove(k);
    ::close(k);
}
