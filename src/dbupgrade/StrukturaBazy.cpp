/*
 * Brings the tables of an existing database closer to the catalogue, mostly on the local storage,
 * where a table is changed by rebuilding it from a new column list. The functions that add columns
 * compare the present layout with the wanted one, rebuild only when something is missing, and keep
 * the columns the other side does not know. Another function strips the PL collation from the
 * stored definitions as one all-or-nothing change. The rest answer questions for the upgrade
 * steps: DDL options, index names and column positions.
 */
#include "dbupgrade/StrukturaBazy.h"

#include "core/schema/WersjaBazy.h"
#include "dbupgrade/dmMMutils.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"
#include "platform/db/TableMaintenance.h"

#include <QRegularExpression>

namespace aktualizacja {

QString DefinicjaKolumnyLokalnej(const db::schema::ColumnDef &c)
{
    QString s = c.name + QLatin1Char(' ') + (c.generator.isEmpty() ? c.typeText(db::Engine::SQLite) : QStringLiteral("INT"));
    if (!c.defaultValue.isEmpty())
        s += QStringLiteral(" DEFAULT ") + c.defaultValue;
    // NOT NULL is written only together with a default, because rows already in the table would
    // otherwise have no value for the new column. A generated column becomes a plain INT without
    // the constraint.
    if (c.notNull && !c.defaultValue.isEmpty() && c.generator.isEmpty())
        s += QStringLiteral(" NOT NULL");
    return s;
}

bool DodajKolumnyZKatalogu(db::Database &baza, const db::schema::Catalogue &katalog, const QString &tabela,
                           const QStringList &kolumny)
{
    // An empty list means every column the catalogue has for this table.
    QStringList chciane;
    for (const QString &k : kolumny)
        chciane << k.trimmed().toUpper();
    const auto def = katalog.tableAt(tabela, WersjaBazy());
    if (!def || baza.isServer() || !baza.structure().tableExists(tabela))
        return chciane.isEmpty();
    const dmMMutils::TStrukturaTabeli s = dmMMutils::StrukturaTabeli(baza, tabela);
    bool brak = false;
    // A wished column that the catalogue lacks does not cause a rebuild; it makes the final answer
    // false instead.
    for (const db::schema::ColumnDef &c : def->columns)
        if (s.indexOf(c.name) < 0 && (chciane.isEmpty() || chciane.contains(c.name)))
            brak = true;
    if (brak) {
        // The new order follows the catalogue, and present columns keep their own definitions.
        // With A, B, C in the catalogue and A, C, X in the table, the result is A, B, C, X.
        QList<dmMMutils::TKolumna> nowe;
        for (const db::schema::ColumnDef &c : def->columns) {
            const int i = s.indexOf(c.name);
            if (i >= 0)
                nowe << s.columns.at(i);
            else if (chciane.isEmpty() || chciane.contains(c.name))
                nowe << dmMMutils::TKolumna{c.name, DefinicjaKolumnyLokalnej(c), QString()};
        }
        // Columns the catalogue does not know stay, after the known ones.
        for (const dmMMutils::TKolumna &k : s.columns)
            if (!def->column(k.name))
                nowe << k;
        dmMMutils::PrzebudujTabele(baza, s.name, nowe);
    }
    // The columns are read again after the rebuild, so the answer reflects what the table really
    // has.
    const QStringList obecne = baza.structure().columnNames(tabela);
    for (const QString &k : chciane)
        if (!obecne.contains(k))
            return false;
    return true;
}

bool UzupelnijKolumnyBufora(db::Database &baza, const QString &tabelaGlowna)
{
    const QString glowna = db::Database::storageTableName(tabelaGlowna);
    const QString bufor = QStringLiteral("BUF_") + glowna;
    if (baza.isServer() || !baza.structure().tableExists(glowna) || !baza.structure().tableExists(bufor))
        return false;
    const dmMMutils::TStrukturaTabeli g = dmMMutils::StrukturaTabeli(baza, glowna);
    const dmMMutils::TStrukturaTabeli b = dmMMutils::StrukturaTabeli(baza, bufor);
    bool brak = false;
    for (const dmMMutils::TKolumna &k : g.columns)
        if (b.indexOf(k.name) < 0)
            brak = true;
    if (!brak)
        return false;
    static const QRegularExpression wymagana(QStringLiteral("\\s+NOT\\s+NULL\\b"), QRegularExpression::CaseInsensitiveOption);
    const QString id = QStringLiteral("BUF_ID");
    // BUF_ID belongs to the buffer alone. It stays first if it was first; otherwise it is put at
    // the end.
    const bool idNaPoczatku = !b.columns.isEmpty() && b.columns.first().name == id;
    QList<dmMMutils::TKolumna> nowe;
    if (idNaPoczatku)
        nowe << b.columns.first();
    // The main table sets the order: with A, B, C there and BUF_ID, A, C, Z in the buffer, the
    // result is BUF_ID, A, B, C, Z.
    for (const dmMMutils::TKolumna &k : g.columns) {
        const int i = b.indexOf(k.name);
        if (i >= 0) {
            nowe << b.columns.at(i);
        } else {
            // Rows waiting in the buffer have no value for a new column.
            dmMMutils::TKolumna n = k;
            n.definition.remove(wymagana);
            n.source.clear();
            nowe << n;
        }
    }
    // BUF_ID is left out here because it is placed separately; otherwise it would be listed twice.
    for (const dmMMutils::TKolumna &k : b.columns)
        if (k.name != id && g.indexOf(k.name) < 0)
            nowe << k;
    if (!idNaPoczatku && b.indexOf(id) >= 0)
        nowe << b.columns.at(b.indexOf(id));
    dmMMutils::PrzebudujTabele(baza, b.name, nowe);
    return true;
}

db::schema::DdlOptions OpcjeDdl(db::Database &baza)
{
    db::schema::DdlOptions o;
    if (baza.isServer() && baza.structure().characterSet() != QLatin1String("UTF8"))
        o.firebirdCollation.clear();
    return o;
}

bool UsunSortowanieProgramu(db::Database &baza)
{
    if (baza.isServer())
        return false;
    // The name may be bare or in any of four kinds of quotes. The closing lookahead keeps a longer
    // name such as PLX from matching.
    static const QRegularExpression pl(QStringLiteral("\\s*\\bCOLLATE\\s+(PL|\"PL\"|'PL'|`PL`|\\[PL\\])(?!\\w)"),
                                       QRegularExpression::CaseInsensitiveOption);
    QList<db::DefinitionInfo> zSortowaniem;
    // The search by the word COLLATE is broad, so each definition is checked for this collation
    // before it counts.
    for (const db::DefinitionInfo &o : baza.structure().definitionsHolding(QStringLiteral("COLLATE")))
        if (o.definition.contains(pl))
            zSortowaniem << o;
    if (zSortowaniem.isEmpty())
        return false;

    const auto cudzyslow = [](QString n) { return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    // A savepoint works inside an open transaction as well as outside one, so the caller's earlier
    // work survives a failure here.
    db::execute(baza, QStringLiteral("SAVEPOINT BEZ_SORTOWANIA_PL"));
    try {
        // Indexes, triggers and views go first and come back last, without
        // the collation; a table's rebuild makes its other ones again.
        QStringList odtworzyc;
        for (const db::DefinitionInfo &o : std::as_const(zSortowaniem)) {
            if (o.kind == QLatin1String("table"))
                continue;
            db::execute(baza, QStringLiteral("DROP %1 IF EXISTS %2").arg(o.kind.toUpper(), cudzyslow(o.name)));
            odtworzyc << QString(o.definition).remove(pl);
        }
        for (const db::DefinitionInfo &o : std::as_const(zSortowaniem)) {
            if (o.kind != QLatin1String("table"))
                continue;
            db::LocalTableLayout s = db::localTableLayout(baza, o.name);
            for (db::LocalColumn &k : s.columns)
                k.definition.remove(pl);
            for (QString &c : s.constraints)
                c.remove(pl);
            db::rebuildLocalTable(baza, s.name, s.columns, s.constraints);
        }
        for (const QString &sql : std::as_const(odtworzyc))
            db::execute(baza, sql);
        db::execute(baza, QStringLiteral("RELEASE BEZ_SORTOWANIA_PL"));
    } catch (...) {
        try {
            // Rolling back to a savepoint leaves it open, so it still has to be released.
            db::execute(baza, QStringLiteral("ROLLBACK TO BEZ_SORTOWANIA_PL"));
            db::execute(baza, QStringLiteral("RELEASE BEZ_SORTOWANIA_PL"));
        } catch (...) {
            // The failure of the rebuild is the one to report.
        }
        throw;
    }
    return true;
}

QString NazwaIndeksu(const db::schema::Catalogue &katalog, const QString &tabela, const QStringList &kolumny,
                     const QString &nazwaLokalna)
{
    const QString t = db::Database::storageTableName(tabela);
    QStringList szukane;
    for (const QString &k : kolumny)
        szukane << k.trimmed().toUpper();
    // Columns must match in number and order; the catalogue's name then wins over the local one.
    if (const auto def = katalog.tableAt(t))
        for (const db::schema::IndexDef &ix : def->indexes)
            if (ix.columns == szukane)
                return ix.name;
    const QString lokalna = nazwaLokalna.trimmed().toUpper();
    // The table's name is put in front only once: for table OKRES, both "ix1" and "OKRES_IX1" give
    // OKRES_IX1.
    return lokalna.startsWith(t + QLatin1Char('_')) ? lokalna : t + QLatin1Char('_') + lokalna;
}

int PozycjaWKatalogu(const db::schema::Catalogue &katalog, const QString &tabela, const QString &kolumna, int domyslna)
{
    const auto t = katalog.tableAt(tabela);
    if (!t)
        return domyslna;
    // The index counts from 0 and the answer from 1, so index 3 gives position 4. A column not
    // found gives the caller's default.
    const int i = t->columnIndex(kolumna);
    return i < 0 ? domyslna : i + 1;
}

} // namespace aktualizacja
