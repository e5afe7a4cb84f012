#pragma once
// One running program per user: the first start holds a lock and listens on a
// local socket named after the program's key and the user; a later start
// finds the lock, asks the running program to come to the front and ends
// without showing anything. A lock or socket left by a killed program does
// not block the next start.
#include <QByteArray>
#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

class TJednaInstancja : public QObject {
    Q_OBJECT
public:
    // `klucz`: the program's key ("Welmora Orvena"); the user's name is added.
    explicit TJednaInstancja(const QString &klucz, QObject *parent = nullptr);
    ~TJednaInstancja() override;

    // True for the first start (it now holds the lock and listens); false when
    // another start of the same user runs (it has been asked to come to the front).
    bool Pierwsza() const { return m_pierwsza; }
    // The socket's name and the lock file's path.
    const QString &Nazwa() const { return m_nazwa; }
    QString PlikBlokady() const { return m_blokada->fileName(); }

signals:
    // Another start asked this program to come to the front.
    void aktywuj();

private:
    void poprosOAktywacje();
    void sluchaj();
    void nowePolaczenie();
    void czytaj(int gniazdo);

    QString m_nazwa;
    QString m_gniazdo;   // the socket's path
    std::unique_ptr<QLockFile> m_blokada;
    int m_sluchacz = -1;
    QSocketNotifier *m_powiadomienie = nullptr;
    QHash<int, QSocketNotifier *> m_klienci;   // by connection
    QHash<int, QByteArray> m_odebrane;
    bool m_pierwsza = false;
};
