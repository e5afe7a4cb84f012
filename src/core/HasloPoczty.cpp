/*
 * Turns a password into a printable text and back. Both directions build the same keystream from
 * the nonce and XOR with it, so one helper serves both. Reading takes the nonce from the front and
 * the check from the end, deciphers what lies between, and releases the result only when the
 * recomputed check agrees.
 */
#include "core/HasloPoczty.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

const QLatin1String prefiks("ZP1:");
constexpr int dlugoscNonce = 8;
constexpr int dlugoscKontroli = 4;

QByteArray kluczSzyfruHasla()
{
    return QByteArrayLiteral("Orvena-JB/PARAMS.POSTPASS/2f8c1e07a9d34b6e");
}

QByteArray strumien(const QByteArray &nonce, int dlugosc)
{
    QByteArray wynik;
    // Each round adds 32 bytes, so 40 bytes take two rounds, with counters 0 and 1, and the
    // surplus is cut.
    for (quint32 licznik = 0; wynik.size() < dlugosc; ++licznik) {
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(kluczSzyfruHasla());
        h.addData(nonce);
        // The counter's bytes are laid out high to low by hand, so stored texts read the same on
        // machines of either byte order.
        const char blok[4] = {char(licznik >> 24), char(licznik >> 16), char(licznik >> 8), char(licznik)};
        h.addData(QByteArrayView(blok, 4));
        wynik += h.result();
    }
    return wynik.left(dlugosc);
}

QByteArray kontrola(const QByteArray &nonce, const QByteArray &jawne)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(kluczSzyfruHasla());
    h.addData(nonce);
    h.addData(jawne);
    return h.result().left(dlugoscKontroli);
}

// klucz must be at least as long as dane; the callers ask strumien for exactly that length.
QByteArray xorz(const QByteArray &dane, const QByteArray &klucz)
{
    QByteArray wynik = dane;
    for (int i = 0; i < wynik.size(); ++i)
        wynik[i] = char(wynik[i] ^ klucz[i]);
    return wynik;
}

} // namespace

namespace HasloPoczty {

QString Zaszyfruj(const QString &haslo)
{
    if (haslo.isEmpty())
        return {};
    QByteArray nonce(dlugoscNonce, '\0');
    for (char &b : nonce)
        b = char(QRandomGenerator::system()->bounded(256));
    const QByteArray jawne = haslo.toUtf8();
    const QByteArray szyfr = xorz(jawne, strumien(nonce, jawne.size()));
    // Fifteen letters of two UTF-8 bytes give 8 + 30 + 4 = 42 bytes, 56 base64 characters, 60 with
    // the prefix.
    return prefiks + QString::fromLatin1((nonce + szyfr + kontrola(nonce, jawne)).toBase64());
}

bool Odszyfruj(const QString &zapisane, QString &haslo)
{
    haslo.clear();
    if (zapisane.isEmpty())
        return true;
    if (!zapisane.startsWith(prefiks)) {
        haslo = zapisane;
        return true;
    }
    const auto dekod = QByteArray::fromBase64Encoding(zapisane.mid(prefiks.size()).toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    // Twelve bytes is the least that holds nonce and check; below that the middle part's length
    // would be negative.
    if (!dekod || dekod.decoded.size() < dlugoscNonce + dlugoscKontroli)
        return false;
    const QByteArray &d = dekod.decoded;
    const QByteArray nonce = d.left(dlugoscNonce);
    const QByteArray szyfr = d.mid(dlugoscNonce, d.size() - dlugoscNonce - dlugoscKontroli);
    const QByteArray jawne = xorz(szyfr, strumien(nonce, szyfr.size()));
    if (kontrola(nonce, jawne) != d.right(dlugoscKontroli))
        return false;
    haslo = QString::fromUtf8(jawne);
    return true;
}

QString Odszyfruj(const QString &zapisane)
{
    QString haslo;
    // The result can be ignored because haslo is cleared first and stays empty on failure.
    Odszyfruj(zapisane, haslo);
    return haslo;
}

} // namespace HasloPoczty
