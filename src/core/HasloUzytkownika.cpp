#include "core/HasloUzytkownika.h"

#include "platform/base/Pbkdf2.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>

namespace {

const QString znacznik = QStringLiteral("pbkdf2-sha256");
// The rounds of a new hash, as today's guidance for this function asks: a
// login waits about 0.15 s for them on a current machine. Hashes stored with
// fewer rounds (20,000 before) still match; the login stores them again with
// these.
constexpr int iteracje = 600'000;
constexpr int dlugoscSoli = 16;
constexpr int dlugoscSkrotu = 32;

QByteArray wylicz(const QString &haslo, const QByteArray &sol, int liczbaIteracji)
{
    return kryptografia::Pbkdf2HmacSha256(haslo.toUtf8(), sol, liczbaIteracji, dlugoscSkrotu);
}

// Equal contents, compared in time independent of where they differ.
bool rowneBajty(const QByteArray &a, const QByteArray &b)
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

bool DoPrzeliczenia(const QString &zapis)
{
    if (zapis.isEmpty())
        return false;
    Rozklad r;
    return !rozloz(zapis, r) || r.iteracje < iteracje;
}

bool Zgodne(const QString &wpisane, const QString &zapis)
{
    Rozklad r;
    if (!rozloz(zapis, r))
        return wpisane == zapis;   // no password, or one typed in plain text by an older program
    if (wpisane.isEmpty())
        return false;
    return rowneBajty(wylicz(wpisane, r.sol, r.iteracje), r.skrot);
}

} // namespace HasloUzytkownika
