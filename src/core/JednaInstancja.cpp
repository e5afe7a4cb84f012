#include "core/JednaInstancja.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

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

} // namespace

TJednaInstancja::TJednaInstancja(const QString &klucz, QObject *parent)
    : QObject(parent), m_nazwa(klucz + QLatin1Char('-') + uzytkownik())
{
    QString plik = m_nazwa;
    plik.replace(QLatin1Char(' '), QLatin1Char('_'));
    m_blokada = std::make_unique<QLockFile>(QDir(folderBlokady()).filePath(plik + QStringLiteral(".lock")));
    m_blokada->setStaleLockTime(0);   // held for the program's lifetime; only a dead owner frees it
    if (!m_blokada->tryLock(0) && m_blokada->error() == QLockFile::LockFailedError) {
        // Another start runs: it comes to the front, this one ends.
        QLocalSocket gniazdo;
        gniazdo.connectToServer(m_nazwa);
        if (gniazdo.waitForConnected(1000)) {
            gniazdo.write(prosbaOAktywacje);
            gniazdo.waitForBytesWritten(1000);
            gniazdo.disconnectFromServer();
        }
        return;
    }
    // Also when no lock can be made at all (no writable folder): the program
    // then runs without the guard rather than not at all.
    m_pierwsza = true;
    // A socket of a killed program would refuse the name.
    QLocalServer::removeServer(m_nazwa);
    m_serwer = new QLocalServer(this);
    m_serwer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_serwer, &QLocalServer::newConnection, this, &TJednaInstancja::nowePolaczenie);
    m_serwer->listen(m_nazwa);
}

TJednaInstancja::~TJednaInstancja()
{
    if (m_serwer)
        m_serwer->close();
    if (m_blokada && m_pierwsza)
        m_blokada->unlock();
}

void TJednaInstancja::nowePolaczenie()
{
    while (QLocalSocket *g = m_serwer->nextPendingConnection()) {
        connect(g, &QLocalSocket::disconnected, g, &QObject::deleteLater);
        connect(g, &QLocalSocket::readyRead, this, [this, g] {
            if (g->readAll().contains("aktywuj"))
                emit aktywuj();
        });
    }
}
