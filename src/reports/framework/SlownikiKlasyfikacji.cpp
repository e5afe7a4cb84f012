#include "reports/framework/SlownikiKlasyfikacji.h"

#include "platform/db/Database.h"
#include "platform/db/OdczytZapytania.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <exception>
#include <memory>

namespace {

const QString &tekstRozdzialow()
{
    static const QString t = QStringLiteral(
        "SELECT * FROM S_ROZDZ WHERE DPOCZ <= :DKON AND DKON >= :DKON AND DZIAL = :DZIAL ORDER BY ROZDZIAL");
    return t;
}

QString dzialLubBrak(const QString &dzial)
{
    return dzial.isEmpty() ? QStringLiteral("000") : dzial;
}

// What a dictionary's statement read, kept for the next opening of the same
// statement with the same values on the same database, with the stamp of the
// database it was read at. A stamp that moved (any write since, here or by
// another program) reads the dictionary anew.
struct Odczytany {
    QVariantList stempel;
    std::shared_ptr<const db::OdczytZapytania> odczyt;
    quint64 uzyty = 0;
};

QHash<QString, Odczytany> &odczytane()
{
    static QHash<QString, Odczytany> o;
    return o;
}

// The dictionaries' readings kept at most (the days and kinds opened last).
constexpr int kOdczytanych = 24;

// The stamp of the dictionaries as they stand, or none: nothing is kept.
// SQLite: the file's changes by another connection or program
// (data_version), the rows written on this connection (total_changes) and
// its structure (schema_version), read on the same connection (its number):
// any write to the database moves it. The server keeps none: a stamp that
// tells another workstation's write (the record versions and the values of
// every row) costs the server a scan of the table, longer than the read.
QVariantList stempel(db::Database &baza)
{
    if (baza.isServer())
        return {};
    const QString sql = QStringLiteral("SELECT NUMER_POLACZENIA(), D.data_version, total_changes(), S.schema_version "
                                       "FROM pragma_data_version D, pragma_schema_version S");
    // No stamp (the storage refused it): the dictionary is read as it stands, not kept.
    try {
        db::Statement s(baza, sql);
        s.exec();
        QVariantList w;
        if (s.next())
            for (int i = 0; i < 4; ++i)
                w << s.value(i).toString();
        s.reset();
        return w;
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace

void SlownikiKlasyfikacji::otworz(db::Query &q) const
{
    q.close();
    q.setDatabase(&m_baza);
    if (db::Param *p = q.params().findParam(QStringLiteral("DKON")))
        p->setValue(m_dzien);
    const QVariantList teraz = stempel(m_baza);
    if (teraz.isEmpty()) {
        q.open();
        return;
    }
    QString klucz = QString::number(int(m_baza.engine())) + QLatin1Char('\x1f') + m_baza.settings().path + QLatin1Char('\x1f')
        + q.expandedSql();
    for (const db::Param &p : q.params())
        klucz += QLatin1Char('\x1f') + p.name() + QLatin1Char('=') + p.value().toString();
    static quint64 licznik = 0;
    auto &o = odczytane();
    if (auto it = o.find(klucz); it != o.end() && it->stempel == teraz) {
        it->uzyty = ++licznik;
        db::otworzZOdczytu(q, it->odczyt);
        return;
    }
    o.remove(klucz);
    // What a transaction reads may be rolled back (SQLite's count of rows
    // written does not go back then): kept only when read outside one. A
    // write between the stamp and the read leaves the reading unkept too.
    if (m_baza.inTransaction()) {
        q.open();
        return;
    }
    Odczytany nowy{teraz, db::otworzZachowujac(q), ++licznik};
    if (stempel(m_baza) != teraz)
        return;
    if (o.size() >= kOdczytanych) {
        auto najstarszy = o.begin();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it->uzyty < najstarszy->uzyty)
                najstarszy = it;
        o.erase(najstarszy);
    }
    o.insert(klucz, std::move(nowy));
}

void SlownikiKlasyfikacji::otworzDzialy(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_DZIAL WHERE DPOCZ <= :DKON AND DKON >= :DKON ORDER BY DZIAL"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzGrupyParagrafow(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_GRPAR ORDER BY KOD_GRPAR"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzParagrafy(db::Query &q, const QString &tabela, const QString &kodJst) const
{
    q.close();
    // `tabela` is one of the two dictionary names; the JST kind goes in as a pattern value.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE DPOCZ <= :DKON AND DKON >= :DKON AND GPW LIKE :GPW ORDER BY PAR")
                 .arg(tabela));
    db::Param &gpw = q.paramByName(QStringLiteral("GPW"));
    gpw.setDataType(db::FieldType::Unknown);
    gpw.setValue(QLatin1Char('%') + (kodJst.isEmpty() ? m_typJst : kodJst) + QLatin1Char('%'));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzParagrafyDochodow(db::Query &q, const QString &kodJst) const
{
    otworzParagrafy(q, QStringLiteral("S_PARD"), kodJst);
}

void SlownikiKlasyfikacji::otworzParagrafyWydatkow(db::Query &q, const QString &kodJst) const
{
    otworzParagrafy(q, QStringLiteral("S_PARW"), kodJst);
}

void SlownikiKlasyfikacji::otworzParagrafyDochodow4(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_PARD4 ORDER BY PAR4"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzParagrafyWydatkow4(db::Query &q) const
{
    q.close();
    q.setSql(QStringLiteral("SELECT * FROM S_PARW4 ORDER BY PAR4"));
    otworz(q);
}

void SlownikiKlasyfikacji::otworzRozdzialy(db::Query &q, const QString &dzial) const
{
    const QString szukany = dzialLubBrak(dzial);
    if (q.active() && q.sqlText() == tekstRozdzialow() && q.database() == &m_baza) {
        const db::Param *p = q.params().findParam(QStringLiteral("DZIAL"));
        if (p && p->value().toString() == szukany)
            return;
    }
    q.close();
    q.setSql(tekstRozdzialow());
    db::Param &p = q.paramByName(QStringLiteral("DZIAL"));
    p.setDataType(db::FieldType::Unknown);
    p.setValue(szukany);
    otworz(q);
}
