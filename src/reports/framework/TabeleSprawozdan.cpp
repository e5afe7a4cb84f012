/*
 * Works out which table holds a report type's rows and builds the SQL texts and memory fields for
 * it. Type declarations supply the table, part and sort order; the schema catalogue, taken at the
 * database's version, supplies the columns. Texts are only returned here, with named parameters
 * that the caller binds and runs.
 */
#include "reports/framework/TabeleSprawozdan.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "core/dmMainJB.h"
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "platform/base/Errors.h"


namespace TabeleSprawozdan {

namespace {

// Raises when the catalogue has no such table at this version, so `TekstWstawiania` and
// `PolaPamieci` never build from an empty definition.
db::schema::TableDef definicja(const QString &tabela)
{
    const auto t = SchemaCatalogue().tableAt(tabela, WersjaBazy());
    if (!t)
        throw EDatabaseError(QStringLiteral("Brak opisu tabeli %1 w katalogu bazy.").arg(tabela));
    return *t;
}

bool pomijanaWPRB(const QString &kolumna)
{
    return kolumna == QLatin1String("WK") || kolumna == QLatin1String("PK") || kolumna == QLatin1String("GK")
        || kolumna == QLatin1String("GT");
}

} // namespace

QString TabelaKodu(const QString &kod, bool noweFormularzeN)
{
    const std::optional<KodWierszy> k = TypySprawozdan::Wiersze(kod, noweFormularzeN);
    return k ? k->tabela : QString();
}

// The code's own row table comes first; only when it has none is the first entry of tabeleWierszy
// used. An empty result means neither exists.
QString TabelaTypu(const QString &typ, bool noweFormularzeN)
{
    const QString tabela = TabelaKodu(typ, noweFormularzeN);
    if (!tabela.isEmpty())
        return tabela;
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, noweFormularzeN);
    return opis && !opis->tabeleWierszy.isEmpty() ? opis->tabeleWierszy.first() : QString();
}

QString TabelaTypu(const QString &typ)
{
    // The session period is asked only where the forms' declarations differ
    // ("N"): the others are answered without a session.
    const QString nowa = TabelaTypu(typ, true);
    if (nowa == TabelaTypu(typ, false))
        return nowa;
    return dmMainJB::JestOkresNowychFormularzy(typ) ? nowa : TabelaTypu(typ, false);
}

QString TabelaBuforaTypu(const QString &typ)
{
    return QStringLiteral("BUF_") + TabelaTypu(typ);
}

// With table T, part "A", buffer mode and wgKolej set, the text is: SELECT * FROM BUF_T WHERE
// IDSPRAW= :IDSPRAW AND (PODTYPSPR='A') AND BUF_ID=:BUF_ID ORDER BY KOLEJ. In buffer mode the
// caller must bind BUF_ID as well. A code without a row table gives an empty text.
QString TekstWczytania(const QString &kod, bool trybBufora, bool noweFormularzeN)
{
    const std::optional<KodWierszy> k = TypySprawozdan::Wiersze(kod, noweFormularzeN);
    if (!k || k->tabela.isEmpty())
        return {};
    QString s = QStringLiteral("SELECT * FROM ") + (trybBufora ? QStringLiteral("BUF_") : QString()) + k->tabela
        + QStringLiteral(" WHERE IDSPRAW= :IDSPRAW");
    if (!k->czesc.isEmpty())
        s += QStringLiteral(" AND (PODTYPSPR='%1')").arg(k->czesc);
    if (trybBufora)
        s += QStringLiteral(" AND BUF_ID=:BUF_ID");
    s += k->wgKolej ? QStringLiteral(" ORDER BY KOLEJ") : QStringLiteral(" ORDER BY IDD");
    return s;
}

// An empty `czesc` deletes the version's rows of every part, so pass the part when the table holds
// several and only one is being replaced.
QString TekstUsuwania(const QString &tabela, const QString &czesc)
{
    QString s = QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE IDSPRAW=:IDSPRAW");
    if (!czesc.isEmpty())
        s += QStringLiteral(" AND (PODTYPSPR='%1')").arg(czesc);
    return s;
}

bool JestTabelaPRB(const QString &tabela)
{
    return tabela.startsWith(QLatin1String("JBPRB"));
}

QString TekstWstawiania(const QString &tabela)
{
    const db::schema::TableDef t = definicja(tabela);
    const bool prb = JestTabelaPRB(tabela);
    QStringList kolumny, parametry;
    // Starts at 1, so the table's first column gets no value from this statement. Columns A, B, C
    // give (B, C) VALUES (:B, :C), which makes the column order in the catalogue matter.
    for (int i = 1; i < t.columns.size(); ++i) {
        const QString &n = t.columns.at(i).name;
        // Names and parameters are skipped together, which keeps the two lists aligned.
        if (prb && pomijanaWPRB(n))
            continue;
        kolumny << n;
        parametry << QLatin1Char(':') + n;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, kolumny.join(QStringLiteral(", ")), parametry.join(QStringLiteral(", ")));
}

QVector<db::FieldDef> PolaPamieci(const QString &tabela)
{
    const db::schema::TableDef t = definicja(tabela);
    QVector<db::FieldDef> pola;
    for (const db::schema::ColumnDef &c : t.columns) {
        db::FieldDef f;
        f.name = c.name;
        f.type = c.fieldType();
        // Only text columns other than memos carry a size; the rest keep the FieldDef default.
        if (c.isText() && c.kind != db::schema::ColumnKind::Memo)
            f.size = c.size;
        pola << f;
    }
    // JESTU is added after the catalogue's columns and exists only in memory; `TekstWstawiania`
    // reads the catalogue, so it does not write this field.
    pola << db::FieldDef{QStringLiteral("JESTU"), db::FieldType::String, 1};
    return pola;
}

QStringList TabeleTypu(const QString &typ, bool noweFormularzeN)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ, noweFormularzeN);
    return opis ? opis->tabeleWierszy : QStringList();
}

} // namespace TabeleSprawozdan
