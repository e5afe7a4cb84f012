/*
 * Runs the SELECT a rule script wrote and returns its rows as maps under upper-case column names.
 * wiersze() works in a fixed order: the text is checked and cut to its one statement, redirected
 * to the buffer tables if need be, then read under a deadline and a memory bound. UstawSQL()
 * stamps the text with the script call that wrote it, and SQL() uses that stamp to decide whether
 * the text still counts. A refused text is reported through a callback and yields no rows, while
 * other database errors of the read are reported and thrown.
 */
#include "reports/framework/weryfikacja/ZapytanieSwobodne.h"

#include "core/uBufor.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "reports/framework/weryfikacja/SkryptJS.h"
#include "reports/framework/weryfikacja/ZapytanieSkryptu.h"
#include "reports/framework/weryfikacja/ZapytanieWyniku.h"

#include <chrono>

ZapytanieSwobodne::ZapytanieSwobodne(const QString &nazwa, Ustawienia ustawienia, QObject *owner)
    : QObject(owner), m_u(std::move(ustawienia))
{
    setObjectName(nazwa);
}

QString ZapytanieSwobodne::SQL() const
{
    // The stamp hides a text from the later calls of one exchange: written under zadanie 7, numer
    // 2, it reads as empty at 7/3, but still as written at 7/2 or under zadanie 8.
    if (m_u.czyscPrzedRegula) {
        const SkryptJS::Bieg *b = SkryptJS::BiezacyBieg();
        if (b && b->zadanie == m_zadanie && b->numer != m_numer)
            return QString();
    }
    return m_sql;
}

void ZapytanieSwobodne::UstawSQL(const QString &tekst)
{
    m_sql = tekst;
    const SkryptJS::Bieg *b = SkryptJS::BiezacyBieg();
    m_zadanie = b ? b->zadanie : 0;
    m_numer = b ? b->numer : 0;
}

void ZapytanieSwobodne::Wyczysc()
{
    m_sql.clear();
    m_zadanie = 0;
    m_numer = 0;
}

void ZapytanieSwobodne::odrzuc(const QString &tekst, const QString &powod, bool regulaNiewykonana)
{
    if (!m_u.odrzucony)
        return;
    QString poczatek = tekst.simplified();
    if (poczatek.size() > 120)
        poczatek = poczatek.left(120) + QStringLiteral("…");
    // Without a reason the text itself is at fault, so the flag goes out as false whatever the
    // caller passed.
    if (powod.isEmpty())
        m_u.odrzucony(QStringLiteral("Zapytanie %1 skryptu reguł może tylko odczytywać dane (jedno polecenie SELECT): polecenia "
                                     "„%2” nie wykonano, niczego nie zmieniono.")
                          .arg(objectName(), poczatek),
                      false);
    else
        m_u.odrzucony(QStringLiteral("Zapytanie %1 skryptu reguł (polecenie „%2”): %3").arg(objectName(), poczatek, powod),
                      regulaNiewykonana);
}

QVariantList ZapytanieSwobodne::wiersze(const QVariantMap &parametry)
{
    const QString tekst = SQL().trimmed();
    if (tekst.isEmpty())
        throw EAbstractError(objectName() + QStringLiteral(": zapytanie nie ma tekstu (SQL)."));
    db::Database *baza = m_u.baza ? m_u.baza() : nullptr;
    if (!baza || !m_u.polaczenie)
        throw EDatabaseError(objectName() + QStringLiteral(": brak bazy danych"));
    db::PolaczenieDoOdczytu &polaczenie = m_u.polaczenie(*baza);
    // The check comes before the buffer rewrite, so BufferizeSql only gets a single accepted
    // statement.
    QString sql = ZapytanieWyniku::DoOdczytu(tekst, true, polaczenie.dialekt());
    if (sql.isEmpty()) {
        odrzuc(tekst);
        return {};
    }
    if (m_u.bufor && m_u.bufor())
        sql = uBufor::BufferizeSql(sql);

    // The time left to the script's run (a call outside one: a run's time
    // from now) and the memory a script may take.
    const SkryptJS::Limity limity = SkryptJS::limity();
    db::PolaczenieDoOdczytu::Granice granice;
    // terminMs is a point on the steady clock, whereas czasMs is a duration and has to be added to
    // the present time.
    if (const SkryptJS::Bieg *b = SkryptJS::BiezacyBieg())
        granice.termin = std::chrono::steady_clock::time_point(std::chrono::milliseconds(b->terminMs));
    else
        granice.termin = std::chrono::steady_clock::now() + std::chrono::milliseconds(limity.czasMs);
    granice.pamiec = limity.pamiec;
    // Each value is held once more in its row's map (a place of some hundred
    // bytes) and then in the answer to the script (a copy of its data).
    granice.kopieWartosci = 1;
    granice.narzutWartosci = 160;

    const QVariantMap duze = ZapytanieSkryptu::NazwyWielkie(parametry);
    db::PolaczenieDoOdczytu::Wynik wynik;
    try {
        wynik = polaczenie.czytaj(
            sql, [&](const QString &nazwa) { return ZapytanieSkryptu::WartoscParametru(nazwa, duze, m_u.domyslne); },
            granice);
    } catch (const db::EBrakCzytelnika &e) {
        odrzuc(tekst, e.message(), true);
        return {};
    } catch (const db::ETabelaUzytkownikow &e) {
        odrzuc(tekst, e.message());
        return {};
    } catch (const db::EZapisOdrzucony &) {
        odrzuc(tekst);
        return {};
    } catch (const EDatabaseError &e) {
        // The callback gets the very text that is thrown, because bladReguly() later looks for it
        // inside the error that left the script.
        const QString komunikat = objectName() + QStringLiteral(": ") + e.message();
        if (m_u.nieudany)
            m_u.nieudany(komunikat, dynamic_cast<const db::EPonadGranice *>(&e) != nullptr);
        throw EDatabaseError(komunikat);
    }
    QStringList kolumny;
    for (const QString &k : std::as_const(wynik.kolumny))
        kolumny << k.toUpper();
    QVariantList wiersze;
    wiersze.reserve(wynik.wiersze.size());
    for (const QVariantList &w : std::as_const(wynik.wiersze)) {
        QVariantMap m;
        // A repeated column name keeps its last value, since insert() replaces the earlier one.
        for (int i = 0; i < kolumny.size(); ++i)
            m.insert(kolumny.at(i), ZapytanieSkryptu::DlaSkryptu(w.value(i)));
        wiersze.append(m);
    }
    return wiersze;
}

QVariant ZapytanieSwobodne::pierwszy(const QVariantMap &parametry)
{
    // The whole result is read even for one row, so the time and memory limits apply to all of it.
    const QVariantList w = wiersze(parametry);
    return w.isEmpty() ? QVariant() : w.first();
}
