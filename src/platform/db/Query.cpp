/*
 * Runs a statement with named parameters and macros, loads its rows when it is opened, and works
 * out the table that edits of a live result go to. Setting a new text drops the prepared
 * statement. Later opens and execSQL go through run, which expands the macros, takes the master's
 * values, prepares where needed, binds and executes. otworzZachowujac and otworzZOdczytu open a
 * query while keeping its rows, or over rows kept before, and reach internalOpen through a
 * thread-local pointer.
 */
#include "platform/db/Query.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/OdczytZapytania.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <utility>

namespace db {

Query::Query(QObject *owner, Database *db) : SqlDataSet(owner, db) {}

Query::~Query()
{
    try {
        close();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

void Query::setSql(const QString &text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_sql.clear();
    for (const QString &l : lines) {
        QString t = l;
        if (t.endsWith(QLatin1Char('\r')))
            t.chop(1);
        m_sql << t;
    }
    const QString text = sqlText();
    // The macros come first, because the parameters are looked for in the expanded text and a
    // macro's value may hold some. The prepared statement belongs to the old text and goes with
    // it.
    m_macros.updateNames(sql::macroNames(text));
    m_params.updateNames(sql::paramNames(sql::expandMacros(text, m_macros)));
    m_statement.reset();
    forgetWriteTable();
}

QString Query::expandedSql() const
{
    return sql::expandMacros(sqlText(), m_macros);
}

void Query::takeMasterValues()
{
    DataSet *m = openMaster();
    if (!m)
        return;
    for (Param &p : m_params) {
        if (const Field *f = m->findField(p.name()))
            p.assignField(*f);
    }
}

Statement &Query::run()
{
    Database &db = requireDatabase();
    const QString stmt = expandedSql();
    // Parameters may appear through macros: keep the list in step.
    m_params.updateNames(sql::paramNames(stmt));
    takeMasterValues();
    // The prepared statement serves again only for the same expanded text on the same database:
    // new parameter values alone do not prepare it anew, a changed macro does.
    if (!m_statement || m_statement->sql() != stmt || &m_statement->database() != &db)
        m_statement = std::make_unique<Statement>(db, stmt);
    m_statement->bind(m_params);
    m_statement->exec();
    return *m_statement;
}

namespace {

// The open under way of otworzZachowujac or otworzZOdczytu: its query, and
// the rows to open it over or where to keep what it reads.
struct OtwarcieZOdczytem {
    const Query *zapytanie = nullptr;
    std::shared_ptr<const OdczytZapytania> podany;
    std::shared_ptr<OdczytZapytania> zachowany;
};
thread_local OtwarcieZOdczytem *t_otwarcie = nullptr;

void otworzZ(Query &q, OtwarcieZOdczytem &o)
{
    q.close();
    o.zapytanie = &q;
    // A query opened while this open is under way finds another query named here and opens in the
    // ordinary way. The guard puts the former pointer back even when open throws, so it does not
    // outlive the object on the caller's stack.
    OtwarcieZOdczytem *dawne = std::exchange(t_otwarcie, &o);
    const auto koniec = qScopeGuard([dawne] { t_otwarcie = dawne; });
    q.open();
}

} // namespace

std::shared_ptr<const OdczytZapytania> otworzZachowujac(Query &q)
{
    OtwarcieZOdczytem o;
    o.zachowany = std::make_shared<OdczytZapytania>();
    otworzZ(q, o);
    return o.zachowany;
}

void otworzZOdczytu(Query &q, std::shared_ptr<const OdczytZapytania> odczyt)
{
    OtwarcieZOdczytem o;
    o.podany = std::move(odczyt);
    otworzZ(q, o);
}

// Given rows are loaded without run, so neither the text nor the parameters are looked at. Where
// the rows are to be kept, one list stays in the caller's object and a second goes to the data
// set.
void Query::internalOpen()
{
    OtwarcieZOdczytem *o = t_otwarcie && t_otwarcie->zapytanie == this ? t_otwarcie : nullptr;
    if (o && o->podany) {
        std::vector<QVector<QVariant>> wiersze = o->podany->wiersze;   // the values are shared, not copied
        loadStorageRows(o->podany->kolumny, std::move(wiersze));
        return;
    }
    if (!o) {
        loadResult(run());
        return;
    }
    OdczytZapytania &z = *o->zachowany;
    z.wiersze = run().rows(&z.kolumny);
    std::vector<QVector<QVariant>> wiersze = z.wiersze;
    loadStorageRows(z.kolumny, std::move(wiersze));
}

void Query::execSQL()
{
    m_rowsAffected = run().rowsAffected();
}

QString Query::updateTable() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_$.]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    // The first FROM followed by a name decides: "select * from klient k" gives klient. The
    // expanded text is searched, so a macro may supply the table.
    const auto m = re.match(expandedSql());
    return m.hasMatch() ? Database::storageTableName(m.captured(1)) : QString();
}

void Query::setUpdateTable(const QString &t)
{
    m_updateTable = t;
    forgetWriteTable();
}

void Query::masterMoved()
{
    close();
    open();
}

} // namespace db
