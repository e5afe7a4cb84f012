/*
 * Runs a fixed query for the rule scripts and turns its rows into maps keyed by upper-case column
 * names. wiersze() keeps its prepared statement between calls and binds the parameters anew each
 * time; pierwszy() takes the first of its rows. Kody() runs a second query through a statement of
 * its own and returns a set of codes. Both paths bind through wiaz(), where a value comes from the
 * call's parameters or else from m_domyslne.
 */
#include "reports/framework/weryfikacja/ZapytanieSkryptu.h"

#include "core/uBufor.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

#include <QDate>

ZapytanieSkryptu::ZapytanieSkryptu(const QString &nazwa, QString sql, std::function<db::Database *()> baza,
                                   std::function<bool()> bufor, QObject *owner)
    : QObject(owner), m_sql(std::move(sql)), m_baza(std::move(baza)), m_bufor(std::move(bufor))
{
    setObjectName(nazwa);
}

ZapytanieSkryptu::~ZapytanieSkryptu() = default;

void ZapytanieSkryptu::Zwolnij()
{
    m_stmt.reset();
    m_bazaStmt = nullptr;
}

QVariantList ZapytanieSkryptu::wiersze(const QVariantMap &parametry)
{
    db::Database *baza = m_baza ? m_baza() : nullptr;
    if (!baza)
        throw EDatabaseError(objectName() + QStringLiteral(": brak bazy danych"));
    const bool bufor = m_bufor && m_bufor();
    // The database and the buffer mode are asked for on each call, and a change of either makes
    // the kept statement unusable: it was prepared on that database, with the SQL of that mode.
    if (!m_stmt || m_bazaStmt != baza || m_buforStmt != bufor) {
        m_stmt = std::make_unique<db::Statement>(*baza, bufor ? uBufor::BufferizeSql(m_sql) : m_sql);
        m_bazaStmt = baza;
        m_buforStmt = bufor;
    }
    QVariantList wynik;
    try {
        wiaz(*m_stmt, parametry);
        m_stmt->exec();
        const auto &kolumny = m_stmt->columns();
        // The server finds a value it cannot compare as it reads the rows,
        // not when it opens them.
        while (m_stmt->next()) {
            QVariantMap w;
            for (int i = 0; i < kolumny.size(); ++i)
                w.insert(kolumny.at(i).name.toUpper(), DlaSkryptu(m_stmt->value(i)));
            wynik.append(w);
        }
    } catch (const EDBEngineError &e) {
        // The statement is prepared anew for the next call: whatever the
        // failure left of it (a transaction the storage ended) goes with it.
        Zwolnij();
        // A parameter longer than the column it is compared with (the server
        // refuses it, the local storage finds nothing): no row holds it.
        if (e.errorCode() == EDBEngineError::Truncation)
            return {};
        // Told after the statement is released and before the exception goes on. A truncation does
        // not get here: it answers with no rows, dropping those already read.
        if (m_nieudany)
            m_nieudany(e.message());
        throw;
    } catch (const EDatabaseError &e) {
        Zwolnij();
        if (m_nieudany)
            m_nieudany(e.message());
        throw;
    }
    return wynik;
}

// Blanks go from both ends of a text; types other than date and text pass unchanged.
QVariant ZapytanieSkryptu::DlaSkryptu(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QString: return v.toString().trimmed();
    default: return v;
    }
}

QVariant ZapytanieSkryptu::WartoscParametru(const QString &nazwa, const QVariantMap &duze,
                                            const std::function<QVariant(const QString &)> &domyslne)
{
    // `duze` must have upper-case keys, as NazwyWielkie() makes them. A value given by the call
    // wins even when it is null; the default is asked for by the name as the query spells it.
    const auto it = duze.constFind(nazwa.toUpper());
    QVariant v = it != duze.cend() ? it.value() : domyslne ? domyslne(nazwa) : QVariant();
    // Dates come from scripts as ISO texts.
    if (v.metaType().id() == QMetaType::QString && nazwa.startsWith(QStringLiteral("Data"), Qt::CaseInsensitive)
        && QDate::fromString(v.toString(), Qt::ISODate).isValid())
        v = QDate::fromString(v.toString(), Qt::ISODate);
    return v;
}

QVariantMap ZapytanieSkryptu::NazwyWielkie(const QVariantMap &parametry)
{
    QVariantMap duze;
    for (auto it = parametry.cbegin(); it != parametry.cend(); ++it)
        duze.insert(it.key().toUpper(), it.value());
    return duze;
}

void ZapytanieSkryptu::wiaz(db::Statement &st, const QVariantMap &parametry) const
{
    const QVariantMap duze = NazwyWielkie(parametry);
    // Clears what the previous call bound to the kept statement. The loop follows the query's own
    // parameters, so a given one that the query lacks is ignored.
    st.clearBindings();
    for (const QString &p : st.parameterNames())
        st.bind(p, WartoscParametru(p, duze, m_domyslne));
}

std::optional<QSet<QString>> ZapytanieSkryptu::Kody(const QVariantMap &parametry)
{
    db::Database *baza = m_baza ? m_baza() : nullptr;
    // No database or no query of codes answers nullopt, which differs from an empty set: there the
    // query ran and found no rows.
    if (!baza || m_sqlKodow.isEmpty())
        return std::nullopt;
    db::Statement st(*baza, m_bufor && m_bufor() ? uBufor::BufferizeSql(m_sqlKodow) : m_sqlKodow);
    wiaz(st, parametry);
    st.exec();
    const bool serwer = baza->isServer();
    // The whole dictionary read in one pass.
    const std::vector<QVector<QVariant>> wiersze = st.rows();
    QSet<QString> kody;
    kody.reserve(qsizetype(wiersze.size()));
    // On a server trailing blanks are dropped and leading ones kept: "010  " becomes "010", " 010"
    // stays. Otherwise the text is left whole.
    auto kod = [serwer](const QVariant &v) {
        QString t = v.toString();
        if (serwer) {
            qsizetype k = t.size();
            while (k > 0 && t.at(k - 1) == QLatin1Char(' '))
                --k;
            t.truncate(k);
        }
        return t;
    };
    QStringList czesci;
    for (const QVector<QVariant> &w : wiersze) {
        if (w.size() == 1) {
            kody.insert(kod(w.front()));
            continue;
        }
        czesci.clear();
        for (const QVariant &v : w)
            czesci << kod(v);
        // A row of several columns becomes one code, "750" and "75023" giving "750/75023"; a
        // lookup must join its parts in the same column order.
        kody.insert(czesci.join(QLatin1Char('/')));
    }
    return kody;
}

QVariant ZapytanieSkryptu::pierwszy(const QVariantMap &parametry)
{
    // Reads all the rows, even though one is returned; without rows the answer is an invalid
    // QVariant.
    const QVariantList w = wiersze(parametry);
    return w.isEmpty() ? QVariant() : w.first();
}
