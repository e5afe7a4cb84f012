#pragma once
// The budget-classification dictionaries the report forms choose from, on the
// dictionary database, as valid on one day (the last day of the session
// period): sections (S_DZIAL), chapters of a section (S_ROZDZ), revenue and
// expenditure paragraphs of a JST kind (S_PARD, S_PARW) and their 4-digit
// forms (S_PARD4, S_PARW4), paragraph groups (S_GRPAR). Each opens the query
// it is given (the module's rxqrS_... components, or a family's own).
// Failures raise.
#include <QDate>
#include <QString>

namespace db {
class Database;
class Query;
} // namespace db

class SlownikiKlasyfikacji {
public:
    // `typJst`: the JST kind whose paragraphs are listed when none is asked for.
    SlownikiKlasyfikacji(db::Database &slowniki, const QDate &dzien, const QString &typJst)
        : m_baza(slowniki), m_dzien(dzien), m_typJst(typJst)
    {
    }

    void otworzDzialy(db::Query &q) const;
    void otworzGrupyParagrafow(db::Query &q) const;
    // The paragraphs whose GPW pattern holds the JST kind `kodJst` (empty: the default kind).
    void otworzParagrafyDochodow(db::Query &q, const QString &kodJst = {}) const;
    void otworzParagrafyWydatkow(db::Query &q, const QString &kodJst = {}) const;
    void otworzParagrafyDochodow4(db::Query &q) const;
    void otworzParagrafyWydatkow4(db::Query &q) const;
    // The chapters of a section (none chosen: "000"); a query that shows that
    // section's chapters already is left as it is.
    void otworzRozdzialy(db::Query &q, const QString &dzial) const;

private:
    // Opens q on the dictionaries with DKON (where the statement has it) the
    // day: on SQLite over the rows the same statement read before while no
    // write to the database came since.
    void otworz(db::Query &q) const;
    void otworzParagrafy(db::Query &q, const QString &tabela, const QString &kodJst) const;

    db::Database &m_baza;
    QDate m_dzien;
    QString m_typJst;
};
