/*
 * Adds columns to tables of the local database and sets limits on integer ones, working on the
 * name and field description the caller has stored in the object. Each of the three operations
 * first turns away a null or server database, then has UstawKatalog reclassify the table name and
 * confirm an open local connection. Only then is the structure queried, and exceptions from those
 * queries become return codes.
 */
#include "dbupgrade/BdeApiDodajPolePdx.h"

#include "core/StanSesji.h"

#include "core/ZDutils/ObslugaBledow.h"
#include "dbupgrade/dmMMutils.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"

#include <optional>

TBdeApiDodajPolePdx::TBdeApiDodajPolePdx(QObject *owner)
{
    // With neither session database set, m_baza stays null, which the operations test before using
    // it.
    Q_UNUSED(owner);
    // The session's second database, else its first.
    m_baza = StanSesji().DBi_JB ? StanSesji().DBi_JB : StanSesji().DB_JB;
}

TBdeApiDodajPolePdx::TBdeApiDodajPolePdx(db::Database &baza) : m_baza(&baza)
{
}

bool TBdeApiDodajPolePdx::lokalna() const
{
    return m_baza && m_baza->connected() && !m_baza->isServer();
}

QString TBdeApiDodajPolePdx::tabela() const
{
    return db::Database::storageTableName(m_nazwaTabeli);
}

void TBdeApiDodajPolePdx::UstawNazweTabeli(const QString &nazwa)
{
    QString n;
    // Only a to z are raised, so a letter such as "ł" keeps its case. Raising comes before the
    // suffix test, so "jbdop.db" becomes "JBDOP.DB" without a second ending.
    for (const QChar c : nazwa)
        n += (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
    if (!n.endsWith(QLatin1String(".DB")))
        n += QStringLiteral(".DB");
    m_nazwaTabeli = n;
}

bool TBdeApiDodajPolePdx::UstawKatalog()
{
    const QString n = m_nazwaTabeli.toUpper();
    // The longer prefix is tested first because "BUF_JB" names also begin with "BUF_". Both flags
    // are set even when the result is false.
    m_buforJB = n.startsWith(QLatin1String("BUF_JB"));
    m_buforObcy = !m_buforJB && n.startsWith(QLatin1String("BUF_"));
    return UstawSciezkePlikow();
}

bool TBdeApiDodajPolePdx::UstawSciezkePlikow()
{
    // Every table of the local storage lives in the one database file.
    return lokalna();
}

bool TBdeApiDodajPolePdx::PlikTabeliIstnieje()
{
    if (!lokalna())
        return false;
    return m_baza->structure().tableExists(tabela());
}

int TBdeApiDodajPolePdx::SprawdzPole()
{
    // Tested ahead of UstawKatalog, which also fails on a server, so that a server gives -2 and a
    // closed local database -3.
    if (!m_baza || m_baza->isServer())
        return -2;
    try {
        if (!UstawKatalog())
            return -3;
        if (!PlikTabeliIstnieje())
            return -1;
        return m_baza->structure().hasColumn(tabela(), NazwaPola) ? 1 : 0;
    } catch (...) {
        return -3;
    }
}

bool TBdeApiDodajPolePdx::DodajPole()
{
    if (!m_baza || m_baza->isServer() || !UstawKatalog())
        return false;
    try {
        if (!PlikTabeliIstnieje() || m_baza->structure().hasColumn(tabela(), NazwaPola))
            return true;
        dmMMutils::DodajPolaPdx(*m_baza, tabela(), {{NazwaPola.trimmed(), TypPolaBDE, RozmiarPola, PozycjaPola}});
        return true;
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(), QString(), QStringLiteral("TDodajPolePdx.DodajPoleBDE"), true);
        return false;
    }
}

bool TBdeApiDodajPolePdx::ZmienValidInteger()
{
    if (!m_baza || m_baza->isServer() || !UstawKatalog())
        return false;
    if (TypPolaBDE != 5 && TypPolaBDE != 6)
        return false;
    try {
        if (!PlikTabeliIstnieje())
            return true;
        if (!m_baza->structure().hasColumn(tabela(), NazwaPola))
            return false;
        // Only a flag equal to 1 passes its value on, which keeps a real limit of 0 apart from no
        // limit: MaMin 1 with WartoscMin 0 gives 0, MaMin 0 gives nullopt.
        auto jezeli = [](int ma, int wartosc) { return ma == 1 ? std::optional<int>(wartosc) : std::nullopt; };
        dmMMutils::UstawKontrolePola(*m_baza, tabela(), NazwaPola, jezeli(MaMin, WartoscMin), jezeli(MaMax, WartoscMax),
                                     jezeli(MaDomyslna, WartoscDomyslnaPola), Wymagane);
        return true;
    } catch (...) {
        ZDutils::ObsluzBladLog(QString(),
                               QStringLiteral("Błąd w trakcie zmiany struktur danych (ustawianie kontroli wartości całkowitej)."),
                               QStringLiteral("TBdeApiDodajPolePdx.ZmienValidity"), true);
        return false;
    }
}
