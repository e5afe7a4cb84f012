/*
 * Runs the upgrade's SQL statements and decides where transactions end. Wykonaj is the centre: a
 * change of structure on the server inside a transaction first runs the registered hook, then
 * commits, executes and opens a new transaction, while other statements go straight through. The
 * repair helpers and the quiet variants build on it, so they can commit the caller's work in the
 * same way. The hook is one shared function for the whole process, set and put back by a guard
 * object.
 */
#include "dbupgrade/SqlAktualizacji.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

#include <utility>

namespace aktualizacja {

namespace {

std::function<void(db::Database &)> &pracaPrzedZatwierdzeniemSql()
{
    static std::function<void(db::Database &)> praca;
    return praca;
}

bool zmianaStruktury(const QString &sql)
{
    // The match is anchored to the start of the text, so an UPDATE that mentions one of these
    // words further on is not taken for a change of structure.
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

} // namespace

int Wykonaj(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    if (baza.isServer() && baza.inTransaction() && zmianaStruktury(sql)) {
        // The server uses a new structure only after the transaction that
        // made it: what ran before is committed, the change is committed on
        // its own, and a new transaction takes the statements after it.
        if (pracaPrzedZatwierdzeniemSql())
            pracaPrzedZatwierdzeniemSql()(baza);
        baza.commit();
        // The destructor runs after the statement whether it succeeded or raised, so the caller
        // finds a transaction open again in both cases. Its own failure is only logged, because an
        // exception leaving a destructor would end the program.
        struct Wznow {
            db::Database &b;
            ~Wznow()
            {
                try {
                    b.startTransaction();
                } catch (...) {
                    ZDutils::ZapiszBladWDzienniku(QStringLiteral("aktualizacja.Wykonaj"),
                                                  QStringLiteral("ponowne rozpoczęcie transakcji"));
                }
            }
        } wznow{baza};
        return db::execute(baza, sql, wartosci);
    }
    return db::execute(baza, sql, wartosci);
}

// The previous hook is kept and put back on destruction, so guards may be nested as long as they
// end in reverse order.
PrzedZatwierdzeniem::PrzedZatwierdzeniem(std::function<void(db::Database &)> praca)
    : m_poprzednia(std::exchange(pracaPrzedZatwierdzeniemSql(), std::move(praca)))
{
}

PrzedZatwierdzeniem::~PrzedZatwierdzeniem()
{
    pracaPrzedZatwierdzeniemSql() = std::move(m_poprzednia);
}

bool WykonajCicho(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    // A false answer does not mean that nothing happened: for a change of structure on the server,
    // the work before it has already been committed.
    try {
        Wykonaj(baza, sql, wartosci);
        return true;
    } catch (const Exception &) {
        return false;
    }
}

QString Tekst(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

bool JestWiersz(db::Database &baza, const QString &sql, const QVariantList &wartosci)
{
    db::Statement st(baza, sql);
    // One fetched row settles the answer. The statement is reset before returning, so it no longer
    // holds the table when an update follows.
    st.bindAll(wartosci).exec();
    const bool jest = st.next();
    st.reset();
    return jest;
}

bool Popraw(db::Database &baza, const QString &tabela, const QString &zmiana, const QString &warunek,
            const QVariantList &wartosciZmiany, const QVariantList &wartosciWarunku)
{
    const QString gdzie = QLatin1Char(' ') + warunek.trimmed();
    if (!JestWiersz(baza, QStringLiteral("SELECT 1 FROM ") + tabela + gdzie, wartosciWarunku))
        return false;
    // The placeholders of SET stand before those of WHERE in the text, so the values are joined in
    // that order.
    Wykonaj(baza, QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + zmiana + gdzie, wartosciZmiany + wartosciWarunku);
    return true;
}

bool PoprawCicho(db::Database &baza, const QString &tabela, const QString &zmiana, const QString &warunek,
                 const QVariantList &wartosciZmiany, const QVariantList &wartosciWarunku)
{
    try {
        return Popraw(baza, tabela, zmiana, warunek, wartosciZmiany, wartosciWarunku);
    } catch (const Exception &) {
        return false;
    }
}

db::schema::TableDef TabelaWBazie(db::Database &baza, const db::schema::TableDef &wzor)
{
    const QStringList kolumny = baza.structure().columnNames(wzor.name);
    if (kolumny.isEmpty())
        throw EAbstractError(QStringLiteral("W bazie danych brak tabeli %1.").arg(wzor.name));
    db::schema::TableDef tabela = wzor;
    tabela.columns.clear();
    for (const db::schema::ColumnDef &c : wzor.columns)
        if (kolumny.contains(c.name))
            tabela.columns << c;
    return tabela;
}

void WTransakcji(db::Database &baza, const std::function<void()> &praca)
{
    // Inside an outer transaction an error passes straight through, and the rollback is left to
    // the owner.
    if (baza.inTransaction()) {
        praca();
        return;
    }
    baza.startTransaction();
    try {
        praca();
    } catch (...) {
        try {
            baza.rollback();
        } catch (...) {
            // The failure of the work is the one to report.
        }
        throw;
    }
    baza.commit();
}

} // namespace aktualizacja
