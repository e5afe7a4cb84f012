/*
 * Changes the column layout of an existing table: adds columns, moves them, or rebuilds the table
 * with other definitions. The server is changed in place by ALTER TABLE statements; the local
 * storage gets a new table under a temporary name, filled from the old one and renamed to replace
 * it. The public functions at the end run static workers through wylacznie, which turns a lock
 * conflict into one message for the user. Workers call public functions in turn, so these guarded
 * calls nest.
 */
#include "platform/db/TableMaintenance.h"

#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Statement.h"

#include <QRegularExpression>

#include <algorithm>

namespace db {

namespace {

// A table that is not there cannot be opened for the change: the message
// says so and names the table on the line below.
QString brakTabeli(const QString &tabela)
{
    return QStringLiteral("Przed wykonaniem operacji należy otworzyć tabelę\nBrak tabeli %1.").arg(tabela);
}

// Another program or workstation holds the table (the local storage: its
// write lock, or a statement of this program still reading it; the server: a
// lock conflict or the table in use): the change needs the table to itself.
bool tabelaZajeta(const Database &baza, const EDBEngineError &e)
{
    if (e.errorCode() == EDBEngineError::LockConflict)
        return true;
    // The server's "in use" refusal is recognised by its text, as it may come with another error
    // code.
    return baza.isServer() && e.message().contains(QLatin1String(" is in use"), Qt::CaseInsensitive);
}

const QString &bezWylacznosci()
{
    static const QString tekst = QStringLiteral("Tabela musi być otwarta w trybie wyłączności");
    return tekst;
}

QString uzywanaPrzezInnych(const QString &tabela)
{
    return bezWylacznosci()
        + QStringLiteral("\nTabelę %1 używa inny program lub inna stacja robocza; nic nie zmieniono.").arg(tabela);
}

// The server would change a table's layout while others use it: the change
// is refused while another attachment has a transaction open that read or
// wrote the table (as the monitoring tables show it to this user).
void sprawdzWylacznoscNaSerwerze(Database &baza, const QString &tabela)
{
    // The query compares the name exactly, so it is brought to upper case first.
    const QString nazwa = Database::storageTableName(tabela).toUpper();
    QVariant inni;
    try {
        inni = scalar(baza,
                      QStringLiteral("SELECT COUNT(*) FROM MON$TABLE_STATS S "
                                     "JOIN MON$TRANSACTIONS T ON T.MON$STAT_ID = S.MON$STAT_ID "
                                     "WHERE S.MON$STAT_GROUP = 2 AND TRIM(S.MON$TABLE_NAME) = ? "
                                     "AND T.MON$ATTACHMENT_ID <> CURRENT_CONNECTION"),
                      {nazwa});
    } catch (const EDBEngineError &) {
        // A server without these monitoring tables: its own locks decide.
        return;
    }
    // Thrown outside the try above, whose handler would otherwise swallow it as a sign of missing
    // monitoring tables. Transactions of this connection are not counted, so the program's own
    // reading does not block the change.
    if (inni.toInt() > 0)
        throw EDBEngineError(uzywanaPrzezInnych(nazwa), EDBEngineError::LockConflict);
}

// Runs a change of the table with the table to itself; a table held by
// someone else is told as one that could not be opened exclusively, named
// below with the engine's words after it. The change itself leaves the table
// as it was.
template <class Zmiana>
void wylacznie(Database &baza, const QString &tabela, Zmiana &&zmiana)
{
    try {
        if (baza.isServer())
            sprawdzWylacznoscNaSerwerze(baza, tabela);
        zmiana();
    } catch (const EDBEngineError &e) {
        // A nested call (moveColumn runs reorderColumns, which on the local storage runs
        // rebuildLocalTable) has already worded the conflict; the prefix shows it, and the message
        // passes on without being wrapped again. Errors other than a held table also pass
        // unchanged.
        if (e.message().startsWith(bezWylacznosci()) || !tabelaZajeta(baza, e))
            throw;
        throw EDBEngineError(uzywanaPrzezInnych(Database::storageTableName(tabela)) + QStringLiteral("\r\n") + e.message(),
                             EDBEngineError::LockConflict, e.nativeCode());
    }
}

// The first word of a definition, without quotes.
QString pierwszeSlowoDefinicji(const QString &tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return {};
    // A quoted name may contain spaces: [DATA OD] TEXT gives DATA OD. Without a closing quote the
    // rest of the text is taken.
    const QChar q = t.at(0);
    if (q == QLatin1Char('"') || q == QLatin1Char('`') || q == QLatin1Char('[')) {
        const QChar zamk = q == QLatin1Char('[') ? QLatin1Char(']') : q;
        const qsizetype k = t.indexOf(zamk, 1);
        return k > 0 ? t.mid(1, k - 1) : t.mid(1);
    }
    qsizetype i = 0;
    // Stopping at a parenthesis as well as a space makes CHECK(X > 0) give CHECK.
    while (i < t.size() && !t.at(i).isSpace() && t.at(i) != QLatin1Char('('))
        ++i;
    return t.left(i);
}

// Splits the inside of CREATE TABLE (...) at the commas outside parentheses and quotes.
QStringList podzielDefinicje(const QString &wnetrze)
{
    // ID INTEGER, CENA NUMERIC(10,2), UNIQUE (A,B) gives three parts: the commas inside
    // parentheses are met at depth 1 and stay in the text.
    QStringList out;
    int glebokosc = 0;
    QChar cudzyslow;
    QString biezacy;
    for (qsizetype i = 0; i < wnetrze.size(); ++i) {
        const QChar c = wnetrze.at(i);
        // Inside quotes everything is copied as it is, parentheses and commas included. A doubled
        // quote closes the literal and opens it again at the next character, so the state stays
        // right.
        if (!cudzyslow.isNull()) {
            biezacy += c;
            if (c == cudzyslow)
                cudzyslow = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            cudzyslow = c;
        } else if (c == QLatin1Char('[')) {
            cudzyslow = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++glebokosc;
        } else if (c == QLatin1Char(')')) {
            --glebokosc;
        } else if (c == QLatin1Char(',') && glebokosc == 0) {
            out << biezacy.trimmed();
            biezacy.clear();
            continue;
        }
        biezacy += c;
    }
    // The last definition has no comma after it and is added here; a blank remainder is dropped.
    if (!biezacy.trimmed().isEmpty())
        out << biezacy.trimmed();
    return out;
}

bool jestOgraniczeniem(const QString &definicja)
{
    static const QStringList slowa = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"),
                                      QStringLiteral("CHECK"), QStringLiteral("FOREIGN")};
    return slowa.contains(pierwszeSlowoDefinicji(definicja).toUpper());
}

QString wCudzyslowie(const QString &nazwa)
{
    // A quote inside the name is doubled, so A"B becomes "A""B".
    return QLatin1Char('"') + QString(nazwa).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The views whose text names the table.
QList<ObjectInfo> widokiTabeli(Database &baza, const QString &tabela)
{
    QList<ObjectInfo> out;
    // Whole words only: a search for KLIENT does not find KLIENT2. The name is escaped because it
    // goes into a pattern. A view that uses the word for something else is listed too, and is then
    // merely dropped and created again.
    const QRegularExpression slowo(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(tabela)),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const ObjectInfo &w : baza.structure().views())
        if (slowo.match(w.definition).hasMatch())
            out << w;
    return out;
}

void wymagajLokalnej(const Database &baza)
{
    // The layout is parsed from the stored CREATE TABLE text and the rebuild copies rowid, which
    // both belong to the local engine.
    if (baza.isServer())
        throw EDatabaseError(QStringLiteral("Przebudowa tabeli dotyczy tylko bazy lokalnej."));
}

} // namespace

int LocalTableLayout::indexOf(const QString &column) const
{
    // Layout names are kept in upper case, so only the argument needs converting.
    const QString n = column.trimmed().toUpper();
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).name == n)
            return i;
    return -1;
}

LocalTableLayout localTableLayout(Database &baza, const QString &tabela)
{
    wymagajLokalnej(baza);
    const QString szukana = db::Database::storageTableName(tabela);
    Introspection &struktura = baza.structure();
    const QString sql = struktura.tableDefinition(szukana);
    if (sql.isEmpty())
        throw EDatabaseError(brakTabeli(szukana));
    LocalTableLayout s;
    // The name as stored.
    for (const QString &t : struktura.tables())
        if (t.compare(szukana, Qt::CaseInsensitive) == 0)
            s.name = t;
    // From the first opening to the last closing parenthesis, so that those of types and
    // constraints stay inside the part to be split.
    const qsizetype od = sql.indexOf(QLatin1Char('('));
    const qsizetype do_ = sql.lastIndexOf(QLatin1Char(')'));
    if (od < 0 || do_ <= od)
        throw EDatabaseError(QStringLiteral("Nie można odczytać struktury tabeli %1.").arg(s.name));
    for (const QString &d : podzielDefinicje(sql.mid(od + 1, do_ - od - 1))) {
        if (jestOgraniczeniem(d)) {
            s.constraints << d;
            continue;
        }
        LocalColumn k;
        // The name is folded for look-ups, while the definition keeps its original text, type and
        // defaults included. The source starts as the column itself, so a rebuild with this layout
        // copies all its data.
        k.name = pierwszeSlowoDefinicji(d).toUpper();
        k.definition = d;
        k.source = k.name;
        s.columns << k;
    }
    return s;
}

static void przebudujLokalna(Database &baza, const QString &tabela, const QList<LocalColumn> &kolumny,
                             const std::optional<QStringList> &ograniczenia)
{
    // All that has to be created again is read before the first change: dropping the table takes
    // its indexes and triggers with it.
    const LocalTableLayout s = localTableLayout(baza, tabela);
    const QString tymczasowa = s.name + QStringLiteral("_PRZEBUDOWA");
    Introspection &struktura = baza.structure();
    QStringList indeksy;
    // Indexes without a definition of their own are skipped; those the engine makes for a PRIMARY
    // KEY or UNIQUE return with the constraint.
    for (const IndexInfo &ix : struktura.indexes(s.name))
        if (!ix.definition.isEmpty())
            indeksy << ix.definition;
    QStringList wyzwalacze;
    for (const ObjectInfo &tr : struktura.triggers(s.name))
        wyzwalacze << tr.definition;
    const QList<ObjectInfo> widoki = widokiTabeli(baza, s.name);

    QStringList definicje, docelowe, zrodlowe;
    for (const LocalColumn &k : kolumny) {
        definicje << QStringLiteral("    ") + k.definition;
        // The two lists must stay in step, as they become the target and source columns of the
        // copy. A column with no source, or one the old table lacks, is left out and gets its
        // default or NULL.
        if (!k.source.isEmpty() && s.indexOf(k.source) >= 0) {
            docelowe << wCudzyslowie(k.name);
            zrodlowe << wCudzyslowie(s.columns.at(s.indexOf(k.source)).name);
        }
    }
    // No list given keeps the present constraints; an empty list removes them. They follow the
    // columns, as CREATE TABLE requires.
    for (const QString &o : ograniczenia.value_or(s.constraints))
        definicje << QStringLiteral("    ") + o;

    // A savepoint works both inside a transaction already open and without one, and the structure
    // changes below are undone with it.
    execute(baza, QStringLiteral("SAVEPOINT PRZEBUDOWA_TABELI"));
    try {
        // The views go first, since one that names a missing table can make the renaming fail.
        for (const ObjectInfo &v : widoki)
            execute(baza, QStringLiteral("DROP VIEW %1").arg(wCudzyslowie(v.name)));
        execute(baza, QStringLiteral("CREATE TABLE %1 (\n%2\n)").arg(tymczasowa, definicje.join(QStringLiteral(",\n"))));
        // Columns A and B give (rowid, "A", "B") SELECT rowid, "A", "B", so rows keep their row
        // ids. With no column to copy, the comma goes too and only the row ids are carried over.
        execute(baza, QStringLiteral("INSERT INTO %1 (rowid%2%3) SELECT rowid%2%4 FROM %5")
                          .arg(tymczasowa, docelowe.isEmpty() ? QString() : QStringLiteral(", "),
                               docelowe.join(QStringLiteral(", ")), zrodlowe.join(QStringLiteral(", ")), wCudzyslowie(s.name)));
        // The old table must be gone before the new one can take its name.
        execute(baza, QStringLiteral("DROP TABLE %1").arg(wCudzyslowie(s.name)));
        execute(baza, QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tymczasowa, wCudzyslowie(s.name)));
        // Only now can the stored definitions run: they refer to the table by its final name, and
        // the names of the old indexes and triggers are free again.
        for (const QString &ix : indeksy)
            execute(baza, ix);
        for (const QString &tr : wyzwalacze)
            execute(baza, tr);
        for (const ObjectInfo &v : widoki)
            execute(baza, v.definition);
        execute(baza, QStringLiteral("RELEASE PRZEBUDOWA_TABELI"));
    } catch (...) {
        try {
            // Rolling back to a savepoint undoes the changes but leaves it open; the RELEASE
            // closes it.
            execute(baza, QStringLiteral("ROLLBACK TO PRZEBUDOWA_TABELI"));
            execute(baza, QStringLiteral("RELEASE PRZEBUDOWA_TABELI"));
        } catch (...) {
            // The failure of the rebuild is the one to report.
        }
        throw;
    }
}


// Added columns take the places they ask for and the existing ones fill the gaps in their old
// order. With A, B, C and both X and Y asking for 2, X gets place 2, Y the next free one, and the
// result is A, X, Y, B, C.
QStringList orderWithInsertedColumns(const QStringList &existing, const QList<NewColumn> &added)
{
    const int total = int(existing.size() + added.size());
    QList<std::optional<QString>> miejsca(total);
    QList<NewColumn> sorted = added;
    // The sort is stable, so columns asking for the same place keep the order they were given in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const NewColumn &a, const NewColumn &b) { return a.position < b.position; });
    for (const NewColumn &c : sorted) {
        // Places count from 1; 0 or less means the first and anything past the end the last.
        int i = std::clamp(c.position, 1, total) - 1;
        while (i < total && miejsca.at(i))
            ++i;
        if (i >= total) {
            // Nothing is free to the right, so the nearest free place to the left is taken. There
            // is one, because the total counts each added column.
            i = total - 1;
            while (i >= 0 && miejsca.at(i))
                --i;
        }
        miejsca[i] = c.name.trimmed().toUpper();
    }
    QStringList order;
    int j = 0;
    // The gaps number exactly as many as the existing columns, so j stays within the list.
    for (int i = 0; i < total; ++i)
        order << (miejsca.at(i) ? *miejsca.at(i) : existing.at(j++));
    return order;
}

namespace {

QStringList columnNamesOf(Database &baza, const QString &tabela)
{
    const QString nazwa = Database::storageTableName(tabela);
    if (!baza.structure().tableExists(nazwa))
        throw EDatabaseError(brakTabeli(nazwa));
    QStringList out;
    for (const QString &c : baza.structure().columnNames(nazwa))
        out << c.toUpper();
    return out;
}

// The server: each column whose place differs is moved, in the order's order,
// so that the ones already placed stay where they are.
void positionServerColumns(Database &baza, const QString &tabela, const QStringList &order)
{
    const QString nazwa = Database::storageTableName(tabela).toUpper();
    // This copy follows each move, so later comparisons see the columns as the server has shifted
    // them. From A, B, C, D to A, D, B, C takes one statement: D goes to position 2, and B and C
    // then already match. The order must hold exactly the table's columns.
    QStringList current = columnNamesOf(baza, nazwa);
    for (int i = 0; i < order.size(); ++i) {
        if (current.at(i) == order.at(i))
            continue;
        execute(baza, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(nazwa, order.at(i)).arg(i + 1));
        current.removeAll(order.at(i));
        current.insert(i, order.at(i));
    }
}

// The order named by the caller, checked against the table's columns.
QStringList checkedOrder(const QStringList &columns, const QStringList &order, const QString &tabela)
{
    QStringList upper;
    for (const QString &c : order)
        upper << c.trimmed().toUpper();
    // Equal sorted copies mean that no column is missing, unknown or named twice. The column names
    // must come in upper case; the caller's order is returned in that form.
    QStringList a = upper, b = columns;
    a.sort();
    b.sort();
    if (a != b)
        throw EDatabaseError(QStringLiteral("Nowa kolejność nie obejmuje dokładnie kolumn tabeli %1.").arg(tabela));
    return upper;
}

} // namespace

static void ustawKolejnosc(Database &baza, const QString &tabela, const QStringList &order)
{
    if (baza.isServer()) {
        const QStringList o = checkedOrder(columnNamesOf(baza, tabela), order, tabela);
        positionServerColumns(baza, tabela, o);
        return;
    }
    const LocalTableLayout s = localTableLayout(baza, tabela);
    QStringList names;
    for (const LocalColumn &c : s.columns)
        names << c.name;
    const QStringList o = checkedOrder(names, order, s.name);
    // An unchanged order spares the local table a full rebuild.
    if (o == names)
        return;
    QList<LocalColumn> kolumny;
    // Each column takes its definition and source along, so the data follow it to the new place.
    for (const QString &n : o)
        kolumny << s.columns.at(s.indexOf(n));
    rebuildLocalTable(baza, s.name, kolumny);
}

static void przesunKolumne(Database &baza, const QString &tabela, const QString &column, int position)
{
    QStringList order = columnNamesOf(baza, tabela);
    const QString c = column.trimmed().toUpper();
    if (!order.contains(c))
        throw EDatabaseError(QStringLiteral("Tabela %1 nie ma pola %2.").arg(Database::storageTableName(tabela), column));
    order.removeAll(c);
    // The column is already out of the list, so the last valid place is its size plus one. Moving
    // B to 3 in A, B, C, D leaves A, C, D and inserts at index 2, giving A, C, B, D.
    order.insert(std::clamp(position, 1, int(order.size()) + 1) - 1, c);
    reorderColumns(baza, tabela, order);
}

static void wstawKolumny(Database &baza, const QString &tabela, const QList<NewColumn> &columns)
{
    const QStringList existing = columnNamesOf(baza, tabela);
    QList<NewColumn> added;
    // Columns the table already has are passed over whatever their type, so repeating the same
    // call changes nothing.
    for (const NewColumn &c : columns)
        if (!existing.contains(c.name.trimmed().toUpper()))
            added << c;
    if (added.isEmpty())
        return;
    const QStringList order = orderWithInsertedColumns(existing, added);
    if (baza.isServer()) {
        const QString nazwa = Database::storageTableName(tabela).toUpper();
        // ADD puts a column at the end of the table, hence the separate step that moves the
        // columns to their places.
        for (const NewColumn &c : added)
            execute(baza, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(nazwa, c.name.trimmed().toUpper(), c.type.trimmed()));
        positionServerColumns(baza, nazwa, order);
        return;
    }
    const LocalTableLayout s = localTableLayout(baza, tabela);
    QList<LocalColumn> kolumny;
    for (const QString &n : order) {
        const int i = s.indexOf(n);
        // An existing column keeps its definition and its data.
        if (i >= 0) {
            kolumny << s.columns.at(i);
            continue;
        }
        // A new column has an empty source, which keeps it out of the copy; its definition is the
        // name followed by the type, as in "UWAGI VARCHAR(50)".
        for (const NewColumn &c : added)
            if (c.name.trimmed().toUpper() == n)
                kolumny << LocalColumn{n, n + QLatin1Char(' ') + c.type.trimmed(), QString()};
    }
    rebuildLocalTable(baza, s.name, kolumny);
}

// Every change runs with the table to itself.
void rebuildLocalTable(Database &baza, const QString &tabela, const QList<LocalColumn> &kolumny,
                       const std::optional<QStringList> &ograniczenia)
{
    wylacznie(baza, tabela, [&] { przebudujLokalna(baza, tabela, kolumny, ograniczenia); });
}

void reorderColumns(Database &baza, const QString &tabela, const QStringList &order)
{
    // The inner rebuild of a local table is guarded again by rebuildLocalTable; on the server this
    // is the only guard unless moveColumn is the caller.
    wylacznie(baza, tabela, [&] { ustawKolejnosc(baza, tabela, order); });
}

void moveColumn(Database &baza, const QString &tabela, const QString &column, int position)
{
    wylacznie(baza, tabela, [&] { przesunKolumne(baza, tabela, column, position); });
}

void insertColumns(Database &baza, const QString &tabela, const QList<NewColumn> &columns)
{
    wylacznie(baza, tabela, [&] { wstawKolumny(baza, tabela, columns); });
}

} // namespace db
