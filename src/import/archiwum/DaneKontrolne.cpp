#include "import/archiwum/DaneKontrolne.h"

#include "core/uOkresy.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QVariantList>

namespace import {

namespace {

// The quarter digit and the second period code of the period tables for a
// period code ("A".."L" a month).
bool okresTabel(const QString &okres, QString &kwartal, int &okres2)
{
    return !okres.isEmpty() && uOkresy::KwartalZMiesiaca(okres, kwartal, okres2);
}

QString t(const QVariant &v)
{
    return v.toString().trimmed();
}

} // namespace

std::optional<JstPliku> JednostkiImportu::jst(const QString &warunek, const QString &rok, const QString &okres,
                                              const QVariantList &wartosci)
{
    QString kwartal;
    int okres2 = 0;
    if (!okresTabel(okres, kwartal, okres2))
        return std::nullopt;
    try {
        const QList<QVariantList> w = db::selectRows(
            m_baza,
            QStringLiteral("SELECT ID_JST, WK, PK, GK, GT, PT, ZWK FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND %1 "
                           "ORDER BY ID_JST, ID_JB")
                .arg(warunek),
            QVariantList{rok, kwartal, okres2} + wartosci);
        if (w.isEmpty())
            return std::nullopt;
        const QVariantList &r = w.front();
        return JstPliku{r.at(0).toInt(), t(r.at(1)), t(r.at(2)), t(r.at(3)), t(r.at(4)), t(r.at(5)), t(r.at(6))};
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstWgKodow(const QString &rok, const QString &okres, const QString &gk,
                                                           const QString &pk, const QString &wk)
{
    return jst(QStringLiteral("WK=? AND PK=? AND GK=?"), rok, okres, {wk, pk, gk});
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstWgZwk(const QString &rok, const QString &okres, const QString &zwk,
                                                         const QString &wk)
{
    return jst(QStringLiteral("WK=? AND ZWK=?"), rok, okres, {wk, QStringLiteral("0") + zwk});
}

std::optional<JstPliku> JednostkiImportu::ZnajdzJstPRB(const QString &rok, const QString &okres, const QString &kod)
{
    if (kod.size() != 9)
        return std::nullopt;
    try {
        QVariant id;
        if (kod.front() == QLatin1Char('G') || kod.front() == QLatin1Char('g'))
            id = db::scalar(m_baza, QStringLiteral("SELECT ID_JST FROM JSTOBS WHERE WK=? AND PK=? AND GK=? AND GT=?"),
                            {kod.mid(2, 2), kod.mid(4, 2), kod.mid(6, 2), kod.mid(8, 1)});
        else
            id = db::scalar(m_baza, QStringLiteral("SELECT ID_JST FROM JSTDOP WHERE REGON=?"), {kod});
        if (!id.isValid() || id.isNull())
            return std::nullopt;
        return jst(QStringLiteral("ID_JST=?"), rok, okres, {id.toInt()});
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<int> JednostkiImportu::ZnajdzJednostkeRegon(const QString &rok, const QString &okres, const QString &regon,
                                                          const QString &regon2)
{
    QString kwartal;
    int okres2 = 0;
    const QDate koniec = uOkresy::KoniecOkresu(rok, okres);
    if (!okresTabel(okres, kwartal, okres2) || !koniec.isValid())
        return std::nullopt;
    try {
        const QList<QVariantList> jednostki = db::selectRows(
            m_baza,
            QStringLiteral("SELECT ID_JB FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND REGON=? AND REGON_2=? "
                           "ORDER BY ID_JB"),
            {rok, kwartal, okres2, regon, regon2});
        if (jednostki.isEmpty())
            return std::nullopt;
        const int idJb = jednostki.front().at(0).toInt();
        const QVariant wersja = db::scalar(
            m_baza, QStringLiteral("SELECT ID_JB FROM JBDOP WHERE DPOCZ<=? AND DKON>=? AND ID_JB=?"), {koniec, koniec, idJb});
        if (!wersja.isValid() || wersja.isNull())
            return std::nullopt;
        return wersja.toInt();
    } catch (...) {
        return std::nullopt;
    }
}

bool JednostkiImportu::JestOkres(const QString &rok, const QString &okres)
{
    QString kwartal;
    int okres2 = 0;
    if (!okresTabel(okres, kwartal, okres2))
        return false;
    try {
        return db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM OKRESD WHERE ROK=? AND OKRES=? AND OKRES2=?"),
                          {rok, kwartal, okres2})
                   .toInt()
               > 0;
    } catch (...) {
        return false;
    }
}

bool JednostkiImportu::JestJst(const QString &wk, const QString &pk, const QString &gk)
{
    try {
        return db::scalar(m_baza, QStringLiteral("SELECT COUNT(*) FROM JBOBS WHERE WK=? AND PK=? AND GK=?"), {wk, pk, gk})
                   .toInt()
               > 0;
    } catch (...) {
        return false;
    }
}

QString JednostkiImportu::NazwaJst(const QString &wk, const QString &pk, const QString &zwk, const QString &gt,
                                   const QString &gk)
{
    QString sql = QStringLiteral("SELECT NAZWA, TYPJST FROM S_JSTWYK WHERE WK=?");
    QVariantList w{wk};
    const std::pair<const char *, QString> dalsze[] = {{"PK", pk}, {"GK", gk}, {"GT", gt}, {"ZWK", zwk}};
    for (const auto &[kolumna, wartosc] : dalsze)
        if (!wartosc.isEmpty()) {
            sql += QStringLiteral(" AND %1=?").arg(QLatin1String(kolumna));
            w << wartosc;
        }
    try {
        const QList<QVariantList> wiersze = db::selectRows(m_baza, sql, w);
        if (wiersze.size() != 1)
            return {};
        QString nazwa = t(wiersze.front().at(0));
        const QString typ = t(wiersze.front().at(1));
        if (typ == QLatin1String("G"))
            nazwa += QStringLiteral(" - gmina");
        else if (typ == QLatin1String("M"))
            nazwa += QStringLiteral(" - miasto na prawach powiatu");
        else if (typ == QLatin1String("P"))
            nazwa += QStringLiteral(" - powiat");
        else if (typ == QLatin1String("W"))
            nazwa += QStringLiteral(" - województwo samorządowe");
        else if (typ == QLatin1String("Z"))
            nazwa += QStringLiteral(" - związek JST");
        return nazwa;
    } catch (...) {
        return {};
    }
}

} // namespace import
