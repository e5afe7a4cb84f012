#include "import/archiwum/CzlonDbf.h"

#include "import/GranicaKwoty.h"
#include "platform/base/Errors.h"
#include "platform/db/Field.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace import {

QString TekstWartosci(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("T") : QStringLiteral("N");
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString().trimmed();
    }
}

namespace {

thread_local CzlonDbf::Miejsce t_czlonDbfOstatnie;

// The message of a member that cannot be read: the program's text naming the
// file, then the reason (with the path when the reason does not name the file).
[[noreturn]] void czlonDbfNieczytelny(const QString &plik, const QString &powod)
{
    const QString nazwa = QFileInfo(plik).fileName();
    QString m = powod;
    if (!m.contains(nazwa))
        m = QStringLiteral("%1: %2").arg(plik, m);
    throw EDatabaseError(QStringLiteral("Nie można odczytać pliku %1. %2").arg(nazwa, m));
}

// A text holding a byte that code page 1250 leaves undefined (0x81, 0x83,
// 0x88, 0x90, 0x98: read as the control characters U+0080 to U+009F) is
// refused: it would be lost later, and a REGON made of it come out empty.
void sprawdzZnaki(const QString &plik, qint64 rekord, const QString &pole, const QString &tekst)
{
    // A NUL inside a text (those that pad its end aside) ends it for one
    // reader and not for another: the text could be read as two values.
    if (tekst.contains(QChar(0)))
        throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, pole '%3': tekst zawiera bajt 0x00 (NUL) przed swoim końcem; "
                                            "pliku nie wczytano.")
                                 .arg(QFileInfo(plik).fileName())
                                 .arg(rekord + 1)
                                 .arg(pole));
    for (const QChar z : tekst)
        if (z.unicode() >= 0x80 && z.unicode() <= 0x9F)
            throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, pole '%3': bajt 0x%4 nie jest znakiem strony kodowej "
                                                "1250; pliku nie wczytano.")
                                     .arg(QFileInfo(plik).fileName())
                                     .arg(rekord + 1)
                                     .arg(pole, QString::number(z.unicode(), 16).toUpper()));
}

// The records a member may have: more are refused before any is read.
void sprawdzLiczbeRekordow(const QString &plik, const db::DbfCzytnik &c)
{
    if (c.liczbaRekordow() > CzlonDbf::LimitRekordow)
        throw EDatabaseError(QStringLiteral("Plik %1 ma %2 rekordów, a archiwum jednostki może ich mieć w jednym "
                                            "pliku najwyżej %3; pliku nie wczytano.")
                                 .arg(QFileInfo(plik).fileName())
                                 .arg(c.liczbaRekordow())
                                 .arg(CzlonDbf::LimitRekordow));
}

// The values of one record (r 0-based), each read and checked: a text with a
// byte code page 1250 leaves undefined, an amount beyond the import's limit
// (told with the number as the record holds it) refuse the member.
QVector<QVariant> sprawdzoneWartosci(const QString &plik, db::DbfCzytnik &c, const QByteArray &rekord, qint64 r)
{
    const QVector<db::DbfFieldDef> &pola = c.pola();
    QVector<QVariant> w(pola.size());
    for (int k = 0; k < pola.size(); ++k) {
        const QVariant v = c.wartosc(rekord, k, r);
        const char typ = pola[k].nativeType;
        if ((typ == 'C' || typ == 'M') && v.typeId() == QMetaType::QString)
            sprawdzZnaki(plik, r, pola[k].name, v.toString());
        // A whole number is written in digits, as a package writes it: "1e3"
        // or "1.0" in a field of whole numbers is refused, not read as 1000 or 1.
        if ((v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) && (typ == 'N' || typ == 'F')) {
            bool cyfry = false;
            c.tekstPola(rekord, k).toLongLong(&cyfry);
            if (!cyfry)
                throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, pole '%3': \"%4\" nie jest liczbą całkowitą zapisaną "
                                                    "cyframi; pliku nie wczytano.")
                                         .arg(QFileInfo(plik).fileName())
                                         .arg(r + 1)
                                         .arg(pola[k].name, QString::fromLatin1(c.tekstPola(rekord, k))));
        }
        // A fraction finer than the field declares (a grosz where it
        // declares none) is no value of the field: never rounded to it.
        if ((typ == 'N' || typ == 'F') && v.typeId() == QMetaType::Double) {
            const int miejsca = pola[k].decimals > 0 ? pola[k].decimals : MiejscaKwoty;
            const QString t = QString::fromLatin1(c.tekstPola(rekord, k));
            if (!KwotaWMiejscach(t, v.toDouble(), miejsca))
                throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, pole '%3': \"%4\" ma więcej miejsc po przecinku, niż "
                                                    "przechowuje pole (%5); kwota nie może być zaokrąglona bez wiedzy nadawcy; "
                                                    "pliku nie wczytano.")
                                         .arg(QFileInfo(plik).fileName())
                                         .arg(r + 1)
                                         .arg(pola[k].name, t)
                                         .arg(miejsca));
        }
        if ((typ == 'N' || typ == 'F') && !v.isNull() && !KwotaWGranicach(v.toDouble()))
            throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, pole '%3': wartość \"%4\" %5; pliku nie wczytano.")
                                     .arg(QFileInfo(plik).fileName())
                                     .arg(r + 1)
                                     .arg(pola[k].name, QString::fromLatin1(c.tekstPola(rekord, k)), PozaZakresemKwot()));
        w[k] = v;
    }
    return w;
}

// Whether every record of the member is stored exactly twice (two distinct
// records at least): the sums of such a member would come out doubled.
bool czlonDbfKazdyRekordDwaRazy(std::vector<quint64> skroty)
{
    if (skroty.size() < 4 || skroty.size() % 2 != 0)
        return false;
    std::sort(skroty.begin(), skroty.end());
    for (size_t i = 0; i < skroty.size(); i += 2)
        if (skroty[i] != skroty[i + 1] || (i + 2 < skroty.size() && skroty[i + 2] == skroty[i]))
            return false;
    return true;
}

} // namespace

CzlonDbf CzlonDbf::Czytaj(const QString &plik)
{
    CzlonDbf c;
    c.m_plik = plik;
    try {
        // The whole member is checked here, one record at a time; only the
        // record numbers of its rows (and a digest of each for the check of
        // doubled records) stay in memory.
        db::DbfCzytnik sprawdzany(plik);
        sprawdzLiczbeRekordow(plik, sprawdzany);
        c.m_pola = sprawdzany.pola();
        for (int i = 0; i < c.m_pola.size(); ++i)
            c.m_indeksy.insert(c.m_pola[i].name.toUpper(), i);
        std::vector<quint64> skroty;
        skroty.reserve(size_t(sprawdzany.liczbaRekordow()));
        c.m_numery.reserve(sprawdzany.liczbaRekordow());
        for (qint64 r = 0; r < sprawdzany.liczbaRekordow(); ++r) {
            const QByteArray rekord = sprawdzany.rekord(r);
            // The record's flag is a blank (live) or "*" (deleted): any other
            // byte tells neither, and the record is not taken for live.
            if (!rekord.isEmpty() && rekord.at(0) != ' ' && rekord.at(0) != '*')
                throw EDatabaseError(QStringLiteral("Plik %1: rekord %2, znacznik usunięcia: bajt 0x%3 nie jest ani spacją (rekord "
                                                    "ważny), ani gwiazdką (rekord usunięty); pliku nie wczytano.")
                                         .arg(QFileInfo(plik).fileName())
                                         .arg(r + 1)
                                         .arg(QString::number(quint8(rekord.at(0)), 16).toUpper().rightJustified(2, QLatin1Char('0'))));
            if (db::DbfCzytnik::usuniety(rekord))
                continue;
            sprawdzoneWartosci(plik, sprawdzany, rekord, r);
            skroty.push_back(quint64(qHash(rekord, 0x5eed1)) << 32 ^ quint64(qHash(rekord, 0x7a11)));
            c.m_numery.append(r);
        }
        if (czlonDbfKazdyRekordDwaRazy(std::move(skroty)))
            throw EDatabaseError(QStringLiteral("Plik %1: każdy z jego %2 rekordów jest zapisany dwa razy, a jego kwoty "
                                                "zostałyby policzone podwójnie; pliku nie wczytano.")
                                     .arg(QFileInfo(plik).fileName())
                                     .arg(c.m_numery.size()));
        // The rows are read again from here when they are asked for (memo
        // texts with their own allowance).
        c.m_czytnik = std::make_shared<db::DbfCzytnik>(plik);
    } catch (const Exception &e) {
        czlonDbfNieczytelny(plik, e.message());
    } catch (const std::bad_alloc &) {
        czlonDbfNieczytelny(plik, QStringLiteral("Zabrakło pamięci."));
    }
    return c;
}

QVector<db::DbfFieldDef> CzlonDbf::Przegladaj(const QString &plik, const std::function<bool(const Rekord &)> &wybierz,
                                              const std::function<bool(qint64, const QVector<QVariant> &)> &wez)
{
    try {
        db::DbfCzytnik c(plik);
        sprawdzLiczbeRekordow(plik, c);
        for (qint64 r = 0; r < c.liczbaRekordow(); ++r) {
            const QByteArray bajty = c.rekord(r);
            if (db::DbfCzytnik::usuniety(bajty))
                continue;
            if (wybierz(Rekord(c, bajty, r)) && !wez(r + 1, sprawdzoneWartosci(plik, c, bajty, r)))
                break;
        }
        return c.pola();
    } catch (const Exception &e) {
        czlonDbfNieczytelny(plik, e.message());
    } catch (const std::bad_alloc &) {
        czlonDbfNieczytelny(plik, QStringLiteral("Zabrakło pamięci."));
    }
}

QVariant CzlonDbf::Rekord::wartosc(int pole) const
{
    return m_czytnik.wartosc(m_bajty, pole, m_numer);
}

const QVector<db::DbfFieldDef> &CzlonDbf::Rekord::pola() const
{
    return m_czytnik.pola();
}

const QVector<QVariant> &CzlonDbf::wiersz(int i) const
{
    if (i == m_biezacy)
        return m_wartosci;
    m_biezacy = -1;
    m_wartosci = QVector<QVariant>(m_pola.size());
    try {
        const qint64 numer = m_numery.at(i);
        const QByteArray rekord = m_czytnik->rekord(numer);
        for (int k = 0; k < m_pola.size(); ++k)
            m_wartosci[k] = m_czytnik->wartosc(rekord, k, numer);
    } catch (const Exception &e) {
        czlonDbfNieczytelny(m_plik, e.message());
    }
    m_biezacy = i;
    t_czlonDbfOstatnie = {nazwaPliku(), m_numery.at(i) + 1};
    return m_wartosci;
}

CzlonDbf::Miejsce CzlonDbf::OstatnioCzytane()
{
    return t_czlonDbfOstatnie;
}

void CzlonDbf::ZapomnijOstatnioCzytane()
{
    t_czlonDbfOstatnie = {};
}

QString CzlonDbf::nazwaPliku() const
{
    return QFileInfo(m_plik).fileName();
}

int CzlonDbf::indeks(const QString &pole) const
{
    // The names are kept in capitals and mostly asked for so.
    if (const auto it = m_indeksy.constFind(pole); it != m_indeksy.cend())
        return it.value();
    return m_indeksy.value(pole.toUpper(), -1);
}

QVariant CzlonDbf::wartosc(int wiersz, const QString &pole) const
{
    const int k = indeks(pole);
    if (k < 0 || wiersz < 0 || wiersz >= m_numery.size())
        return {};
    return this->wiersz(wiersz).at(k);
}

QString CzlonDbf::tekst(int wiersz, const QString &pole) const
{
    return TekstWartosci(wartosc(wiersz, pole));
}

void CzlonDbf::uporzadkuj(const QStringList &pola)
{
    QVector<int> k;
    for (const QString &p : pola)
        if (indeks(p) >= 0)
            k << indeks(p);
    if (k.isEmpty())
        return;
    // The keys of every row, read once; the rows' record numbers are ordered by them.
    struct KluczWiersza {
        qint64 numer;
        QVector<QVariant> wartosci;
    };
    std::vector<KluczWiersza> klucze;
    klucze.reserve(size_t(m_numery.size()));
    try {
        for (const qint64 numer : std::as_const(m_numery)) {
            KluczWiersza kw{numer, {}};
            const QByteArray rekord = m_czytnik->rekord(numer);
            for (const int i : k)
                kw.wartosci << m_czytnik->wartosc(rekord, i, numer);
            klucze.push_back(std::move(kw));
        }
    } catch (const Exception &e) {
        czlonDbfNieczytelny(m_plik, e.message());
    }
    std::stable_sort(klucze.begin(), klucze.end(), [](const KluczWiersza &a, const KluczWiersza &b) {
        for (int i = 0; i < a.wartosci.size(); ++i) {
            const QVariant &x = a.wartosci.at(i);
            const QVariant &y = b.wartosci.at(i);
            const bool liczby = (x.typeId() == QMetaType::Int || x.typeId() == QMetaType::LongLong || x.typeId() == QMetaType::Double)
                                && (y.typeId() == QMetaType::Int || y.typeId() == QMetaType::LongLong || y.typeId() == QMetaType::Double);
            if (liczby) {
                if (x.toDouble() != y.toDouble())
                    return x.toDouble() < y.toDouble();
                continue;
            }
            const QString tx = TekstWartosci(x), ty = TekstWartosci(y);
            if (tx != ty)
                return tx < ty;
        }
        return false;
    });
    for (int w = 0; w < m_numery.size(); ++w)
        m_numery[w] = klucze[size_t(w)].numer;
    m_biezacy = -1;
}

} // namespace import
