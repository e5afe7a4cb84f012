#include "core/HasloUzytkownika.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString znacznik = QStringLiteral("pbkdf2-sha256");
constexpr int iteracje = 20000;
constexpr int dlugoscSoli = 16;
constexpr int dlugoscSkrotu = 32;

// PBKDF2 with HMAC-SHA-256 (RFC 8018): `dlugosc` bytes of the blocks
// T(i) = U1 ^ U2 ^ ... ^ Uc, U1 = HMAC(password, salt || i), Uj = HMAC(password, Uj-1).
QByteArray pbkdf2Sha256(const QByteArray &haslo, const QByteArray &sol, int liczbaIteracji, int dlugosc)
{
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, haslo);
    QByteArray klucz;
    for (quint32 blok = 1; klucz.size() < dlugosc; ++blok) {
        const char numer[4] = {char(blok >> 24), char(blok >> 16), char(blok >> 8), char(blok)};
        hmac.reset();
        hmac.addData(sol);
        hmac.addData(numer, 4);
        QByteArray u = hmac.result();
        QByteArray t = u;
        for (int j = 1; j < liczbaIteracji; ++j) {
            hmac.reset();
            hmac.addData(u);
            u = hmac.result();
            for (qsizetype k = 0; k < t.size(); ++k)
                t[k] = char(t[k] ^ u[k]);
        }
        klucz += t;
    }
    return klucz.left(dlugosc);
}

QByteArray wylicz(const QString &haslo, const QByteArray &sol, int liczbaIteracji)
{
    return pbkdf2Sha256(haslo.toUtf8(), sol, liczbaIteracji, dlugoscSkrotu);
}

// Equal contents, compared in time independent of where they differ.
bool rowne(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char roznica = 0;
    for (int i = 0; i < a.size(); ++i)
        roznica |= static_cast<unsigned char>(a[i] ^ b[i]);
    return roznica == 0;
}

struct Rozklad {
    int iteracje = 0;
    QByteArray sol;
    QByteArray skrot;
};

bool rozloz(const QString &zapis, Rozklad &r)
{
    const QStringList czesci = zapis.split(QLatin1Char('$'));
    if (czesci.size() != 4 || czesci.at(0) != znacznik)
        return false;
    bool ok = false;
    r.iteracje = czesci.at(1).toInt(&ok);
    if (!ok || r.iteracje < 1 || r.iteracje > 10'000'000)
        return false;
    const auto sol = QByteArray::fromBase64Encoding(czesci.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto skrot = QByteArray::fromBase64Encoding(czesci.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!sol || !skrot || sol.decoded.isEmpty() || skrot.decoded.size() != dlugoscSkrotu)
        return false;
    r.sol = sol.decoded;
    r.skrot = skrot.decoded;
    return true;
}

} // namespace

namespace HasloUzytkownika {

QString Skrot(const QString &haslo)
{
    if (haslo.isEmpty())
        return {};
    QByteArray sol(dlugoscSoli, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(sol.data()), dlugoscSoli / int(sizeof(quint32)));
    return znacznik + QLatin1Char('$') + QString::number(iteracje) + QLatin1Char('$') + QString::fromLatin1(sol.toBase64())
        + QLatin1Char('$') + QString::fromLatin1(wylicz(haslo, sol, iteracje).toBase64());
}

bool JestSkrotem(const QString &zapis)
{
    Rozklad r;
    return rozloz(zapis, r);
}

bool Zgodne(const QString &wpisane, const QString &zapis)
{
    Rozklad r;
    if (!rozloz(zapis, r))
        return wpisane == zapis;   // no password, or one typed in plain text by an older program
    if (wpisane.isEmpty())
        return false;
    return rowne(wylicz(wpisane, r.sol, r.iteracje), r.skrot);
}

} // namespace HasloUzytkownika
