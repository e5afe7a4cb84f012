/*
 * Brings the stored dictionaries of report positions up to later report forms. A step closes the
 * replaced positions of S_SPRPOZ or S_BILANSPOZ by their last day, inserts the successors under
 * fixed ids and, where stored reports are affected, moves or recomputes their rows. The position
 * writes of a step run inside one WTransakcji call, and rows are looked for before they are
 * inserted, so the id tables decide what is written. Inside a step the order matters: a new
 * position must stand in the dictionary before its attributes are copied into stored rows or
 * lists. The steps also build on one another: the 2015 renumbering looks for position 451 written
 * for 2014, and the second balance-sheet step of 2018 removes positions that the first one wrote.
 */
#include "dbupgrade/KrokiSlownikow.h"

#include "core/ZDutils/Komunikat.h"

#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/KrokiWydrukow.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QDate>
#include <QVariantMap>
#include <algorithm>

namespace KrokiSlownikow {

namespace {

using aktualizacja::JestWiersz;
using aktualizacja::Popraw;
using aktualizacja::Wykonaj;

// The last day of a row that is still in force. New positions get it as DKON, and odswiezDatyList
// takes a DKON before this day as the sign of an ended position, so both uses must keep the same
// date.
const QDate Otwarty(2080, 12, 31);
// Koniec2017 and Od2018 are neighbouring days. A position ended on the first and its successor
// begun on the second leave no day uncovered and no day on which both hold.
const QDate Koniec2017(2017, 12, 31);
const QDate Od2018(2018, 1, 1);
const QString SprPoz = QStringLiteral("S_SPRPOZ");
const QString BilPoz = QStringLiteral("S_BILANSPOZ");
const QString JbBilPoz = QStringLiteral("JBBILPOZ");

// Every table name other than S_BILANSPOZ is answered with the key of S_SPRPOZ. A third dictionary
// would need its own branch here before it is handed to dodajPozycje, zakoncz or wierszSlownika,
// which all build their conditions from this name.
QString kolumnaId(const QString &tabela)
{
    return tabela == BilPoz ? QStringLiteral("ID_S_BILPOZ") : QStringLiteral("ID_S_SPRPO");
}

// Looks at the id alone, not at the dates: a position that has ended still counts as present, so
// its id is not given out again. The table and column names go into the statement's text, while
// the id is bound.
bool jestPozycja(db::Database &b, const QString &tabela, int id)
{
    return JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabela, kolumnaId(tabela)), {id});
}

// Inserts a row given by column names, only the columns the table has.
void wstaw(db::Database &b, const QString &tabela, const QVariantMap &wiersz)
{
    // The table's column names are raised to upper case, but the keys of `wiersz` are compared as
    // they come. A key written in lower case would therefore be dropped without a message, so
    // callers must give their keys in capitals.
    QStringList obecne;
    for (const QString &k : b.structure().columnNames(tabela))
        obecne << k.toUpper();
    // The three lists grow in the same pass, one entry each per column kept, so the n-th question
    // mark belongs to the n-th column and the n-th value. Adding to one of them elsewhere would
    // shift the values against the columns.
    QStringList kolumny, znaki;
    QVariantList wartosci;
    for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it) {
        // A column this database does not have is left out instead of failing the INSERT. That
        // lets one set of values serve tables of different age, for instance the WYMAGANE and
        // AUTOR values given by pozycjeZSiFJ2018.
        if (!obecne.contains(it.key()))
            continue;
        kolumny << it.key();
        znaki << QStringLiteral("?");
        wartosci << it.value();
    }
    Wykonaj(b, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", "))),
            wartosci);
}

// A row of the program's own dictionary by column name, as the storage takes it.
QVariantMap wierszStartowy(const db::schema::TableDef &def, const db::schema::CsvData &dane, const QList<std::optional<QString>> &r,
                           db::Engine silnik)
{
    // Walks the header and the row side by side and stops at the shorter of the two, so a short
    // row leaves its last columns out of the map. A header name unknown to the table definition is
    // skipped. The cell text is turned into a value for the given engine by seedValue, which needs
    // the column's definition.
    QVariantMap w;
    for (int i = 0; i < dane.header.size() && i < r.size(); ++i)
        if (const db::schema::ColumnDef *c = def.column(dane.header.at(i).toUpper()))
            w.insert(c->name.toUpper(), db::schema::seedValue(*c, r.at(i), silnik));
    return w;
}

// The row of the position in the program's own dictionary, as the storage takes it.
std::optional<QVariantMap> wierszSlownika(TAktualizacjaBazy &a, const QString &tabela, int id)
{
    // Both the table's definition and its starting rows are needed: the definition gives the
    // column types, the rows give the values. When either is absent the answer is empty, and
    // dodajPozycje falls back on the values written in this code.
    const auto def = a.Kontekst().KatalogBazy().tableAt(tabela);
    const auto dane = a.Kontekst().DaneStartoweTabeli(tabela);
    if (!def || !dane)
        return std::nullopt;
    // indexOf answers -1 when the header lacks the id column. The test `k >= 0` in the loop then
    // refuses every row and the function answers empty. A null id cell is passed over as well, and
    // the first row with the id is taken.
    const int k = dane->header.indexOf(kolumnaId(tabela));
    for (const auto &r : dane->rows)
        if (k >= 0 && k < r.size() && r.at(k) && r.at(k)->toInt() == id)
            return wierszStartowy(*def, *dane, r, a.Baza().engine());
    return std::nullopt;
}

// Writes the position when its id is missing: as the program's dictionary
// has it, else from `wiersz`. An id already present is refused (false).
bool dodajPozycje(TAktualizacjaBazy &a, const QString &tabela, int id, const QVariantMap &wiersz, const QVariantMap &zmiany = {})
{
    // The row is put together in three layers, each overriding the one before: the dictionary's
    // row or `wiersz`, then the id, then `zmiany`. The answer tells whether a row was inserted,
    // which PrzenumerujPozycjeF2 uses to decide whether an existing name needs changing.
    db::Database &b = a.Baza();
    if (jestPozycja(b, tabela, id))
        return false;
    // The dictionary's row replaces `wiersz` as a whole; the two are not merged. A column that the
    // dictionary's row lacks stays out of the INSERT even when `wiersz` has a value for it.
    QVariantMap w = wierszSlownika(a, tabela, id).value_or(wiersz);
    w.insert(kolumnaId(tabela), id);
    // Applied last, so these values win over the dictionary too. Position 460 relies on this: it
    // is dated from 2016-01-01 and left open whatever dates the program's dictionary gives it.
    for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it)
        w.insert(it.key(), it.value());
    wstaw(b, tabela, w);
    return true;
}

// Ends the position on `koniec`; an earlier end stays.
void zakoncz(db::Database &b, const QString &tabela, int id, const QDate &koniec)
{
    // The condition lets an end move to an earlier day but not to a later one, and a second run
    // finds no row to change. With `koniec` 2017-12-31 a DKON of 2080-12-31 becomes 2017-12-31,
    // while one of 2012-09-30 stays. The values of the SET part and of the WHERE part are given as
    // two lists, each in the order of its question marks.
    Popraw(b, tabela, QStringLiteral("DKON = ?"), QStringLiteral("WHERE %1 = ? AND (DKON IS NULL OR DKON > ?)").arg(kolumnaId(tabela)), {koniec},
           {id, koniec});
}

// Ends every position that bears exactly this name, whatever its id, kind or report type. It is
// meant for positions whose id is not relied on, so the name must match the stored text letter for
// letter, with its spaces, dashes and punctuation.
void zakonczNazwe(db::Database &b, const QString &tabela, const QString &nazwa, const QDate &koniec)
{
    Popraw(b, tabela, QStringLiteral("DKON = ?"), QStringLiteral("WHERE NAZWA = ? AND (DKON IS NULL OR DKON > ?)"), {koniec}, {nazwa, koniec});
}

// Copies the dictionary's attributes of position `nowa` into the stored rows
// of `stara` of the years after `rok` ("14": 2015 and later).
void przeniesWiersze(db::Database &b, const QString &tabela, int stara, int nowa, const QString &rok, const QStringList &kolumny)
{
    // The id and the attributes change in one statement. Each subselect binds `nowa` itself and
    // does not read the row's id, so it does not matter in which order the assignments are carried
    // out. Two columns, for example, give three assignments and the values nowa, nowa, nowa. The
    // position `nowa` must already be in S_SPRPOZ, for otherwise the subselects yield null and
    // blank the attributes.
    QStringList zmiany{QStringLiteral("ID_S_SPRPO = ?")};
    QVariantList wartosci{nowa};
    for (const QString &k : kolumny) {
        zmiany << QStringLiteral("%1 = (SELECT s.%1 FROM S_SPRPOZ s WHERE s.ID_S_SPRPO = ?)").arg(k);
        wartosci << nowa;
    }
    // ROK is compared with a year of two digits, and the bound itself is excluded: "14" leaves the
    // rows of 2014 under the old id. Once moved, the rows no longer match `stara`, so a repeated
    // run changes nothing.
    Popraw(b, tabela, zmiany.join(QStringLiteral(", ")), QStringLiteral("WHERE ID_S_SPRPO = ? AND ROK > ?"), wartosci, {stara, rok});
}

// The fallback row of a report position: open-ended, not bold and with a sum factor of 1. Callers
// that need another bold mark or factor overwrite POGRUB or MNOZNIKSUM in the map afterwards. The
// id is missing on purpose, as dodajPozycje adds it. `zastap` names the position replaced, 0
// standing for none.
QVariantMap pozycjaSpr(const char *typ, const QString &nazwa, int parent, int zastap, int kolej, const QDate &od)
{
    return {{QStringLiteral("TYPSPR"), QString::fromLatin1(typ)},
            {QStringLiteral("NAZWA"), nazwa},
            {QStringLiteral("PARENT"), parent},
            {QStringLiteral("ZASTAP"), zastap},
            {QStringLiteral("KOLEJ"), kolej},
            {QStringLiteral("DPOCZ"), od},
            {QStringLiteral("DKON"), Otwarty},
            {QStringLiteral("POGRUB"), QStringLiteral("N")},
            {QStringLiteral("MNOZNIKSUM"), 1.0}};
}

} // namespace

// ---- the budget-result supplement of 2015 ------------------------------------------------------

bool PrzenumerujPozycjeF2(TAktualizacjaBazy &a)
{
    // Gives seven positions of the "F" report new ids from 2015. For each pair the old position is
    // ended, the new one written and the stored supplement rows moved. Without position 451 of
    // that type there is nothing to renumber, and the step answers true at once.
    db::Database &b = a.Baza();
    if (!a.JestTabela(SprPoz) ||
        !JestWiersz(b, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = 451 AND TYPSPR = 'F'")))
        return true;
    // The supplement rows are looked at just when this table exists; the dictionary is renumbered
    // in either case.
    const bool uzupelnienie = a.JestTabela(QStringLiteral("F2UZUPELNIENIE"));
    const QDate od(2015, 1, 1), koniec(2014, 12, 31);
    struct Pozycja {
        int stara, nowa;
        const char *nazwa;
        int parent, kolej;
    };
    // Old id, new id, name, parent and order. The parents are already the new ids: 440 becomes 455
    // and hangs under 454, the successor of 439, instead of under 439. Because przeniesWiersze
    // copies PARENT from the dictionary, the stored rows come to hang under the new parent as
    // well.
    const Pozycja pozycje[] = {
        {451, 453, "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ustawy o finansach publicznych 5)", 0, 400},
        {439, 454, "E. FINANSOWANIE DEFICYTU 4) (E1+E2+E3+E4+E5) z tego:", 10, 10},
        {440, 455, "E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego", 454, 20},
        {441, 456, "E2. kredyty i pożyczki", 454, 30},
        {442, 457, "E3. prywatyzacja majątku jednostki samorządu terytorialnego", 454, 40},
        {443, 458, "E4. nadwyżka budżetu jednostki samorządu terytorialnego z lat ubiegłych", 454, 50},
        {444, 459,
         "E5. wolne środki jako nadwyżka środków pieniężnych na rachunku bieżącym budżetu jednostki samorządu terytorialnego, "
         "wynikających z rozliczeń wyemitowanych papierów wartościowych, kredytów i pożyczek z lat ubiegłych",
         454, 60},
    };
    // The order inside the loop is binding in one point: dodajPozycje must come before
    // przeniesWiersze, which reads the name, order, parent, bold mark and sum factor from the new
    // position.
    aktualizacja::WTransakcji(b, [&] {
        for (const Pozycja &p : pozycje) {
            const QString nazwa = QString::fromUtf8(p.nazwa);
            zakoncz(b, SprPoz, p.stara, koniec);
            // dodajPozycje stands on the left of the && so that it runs for every pair. The name
            // is corrected solely when 453 was there already; a freshly inserted 453 keeps the
            // name it was inserted with. The other six positions keep the name they have.
            if (!dodajPozycje(a, SprPoz, p.nowa, pozycjaSpr("F", nazwa, p.parent, p.stara, p.kolej, od)) && p.nowa == 453)
                Popraw(b, SprPoz, QStringLiteral("NAZWA = ?"), QStringLiteral("WHERE ID_S_SPRPO = ? AND (NAZWA IS NULL OR NAZWA <> ?)"), {nazwa},
                       {453, nazwa});
            if (uzupelnienie)
                przeniesWiersze(b, QStringLiteral("F2UZUPELNIENIE"), p.stara, p.nowa, QStringLiteral("14"),
                                {QStringLiteral("NAZWA"), QStringLiteral("KOLEJ"), QStringLiteral("PARENT"), QStringLiteral("POGRUB"),
                                 QStringLiteral("MNOZNIKSUM")});
        }
    });
    return true;
}

// ---- the profit and loss account of 2016 -----------------------------------------------------

bool PrzeliczPozycjeZS(TAktualizacjaBazy &a)
{
    // Rebuilds the profit and loss account from 2016: positions 37 to 40 and 438 end with 2015,
    // 460 takes the place of 438, and the stored amounts of 460 and 44 are computed anew. The
    // stored tables ZS and JBZS are handled alike, each where the database has it.
    db::Database &b = a.Baza();
    if (!a.JestTabela(SprPoz))
        return true;
    QStringList tabele;
    for (const QString &t : {QStringLiteral("ZS"), QStringLiteral("JBZS")})
        if (a.JestTabela(t))
            tabele << t;
    const QDate koniec(2015, 12, 31);
    // Used as an excluded lower bound, so "15" means the rows of 2016 and later. It pairs with
    // `koniec`, the last day of 2015: the dictionary and the stored rows change over at the same
    // turn of the year.
    const QString rok = QStringLiteral("15");
    aktualizacja::WTransakcji(b, [&] {
        // These four positions have no successor, so their rows after 2015 are deleted instead of
        // moved. Rows of 2015 and earlier stay, since the positions were still in force then.
        for (int id : {37, 38, 39, 40}) {
            zakoncz(b, SprPoz, id, koniec);
            for (const QString &t : std::as_const(tabele))
                if (JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE ID_S_SPRPO = ? AND ROK > ?").arg(t), {id, rok}))
                    Wykonaj(b, QStringLiteral("DELETE FROM %1 WHERE ID_S_SPRPO = ? AND ROK > ?").arg(t), {id, rok});
        }
        // The old position is closed and the new one written before any stored row is touched,
        // because przeniesWiersze below copies the attributes of 460 from S_SPRPOZ.
        zakoncz(b, SprPoz, 438, koniec);
        dodajPozycje(a, SprPoz, 460,
                     pozycjaSpr("ZS", QStringLiteral("K. Zysk (strata) brutto (F+G-H)"), 0, 438, 1100000, QDate(2016, 1, 1)),
                     {{QStringLiteral("DPOCZ"), QDate(2016, 1, 1)}, {QStringLiteral("DKON"), Otwarty}});
        // An amount of the same report's row; null when the report has no such row.
        auto kwota = [](const QString &t, const char *kolumna, int id) {
            // Builds a subselect tied to the updated row by IDSPRAW, so each report reads its own
            // amounts. The first arg call fills the column and the table, the second the position
            // id. In SQL a null operand makes a whole sum null, so the computed amount is null for
            // a report that lacks one of the rows used.
            return QStringLiteral("(SELECT z.%1 FROM %2 z WHERE z.IDSPRAW = %2.IDSPRAW AND z.ID_S_SPRPO = %3)")
                .arg(QLatin1String(kolumna), t)
                .arg(id);
        };
        // Three passes that must keep this order: first the rows of 438 become rows of 460, then
        // the gross amount is written into 460, then the net amount in row 44 is computed from
        // that new 460.
        for (const QString &t : std::as_const(tabele)) {
            przeniesWiersze(b, t, 438, 460, rok, {QStringLiteral("NAZWA"), QStringLiteral("KOLEJ"), QStringLiteral("PARENT")});
            QStringList brutto, netto;
            for (const char *k : {"PREV", "CURR"}) {
                // Gross is row 29 plus row 30 less row 34, for the previous and the current amount
                // alike. With 100, 20 and 5 in these rows, 460 gets 115. With 10 in row 42 and 3
                // in row 411, the net amount in row 44 is then 115 - 10 - 3 = 102. Both are
                // rounded to two places.
                brutto << QStringLiteral("%1 = ROUND(%2 + %3 - %4, 2)").arg(QLatin1String(k), kwota(t, k, 29), kwota(t, k, 30), kwota(t, k, 34));
                netto << QStringLiteral("%1 = ROUND(%2 - %3 - %4, 2)").arg(QLatin1String(k), kwota(t, k, 460), kwota(t, k, 42), kwota(t, k, 411));
            }
            // No year is given here: the moved rows already lie after 2015, and 438 keeps the
            // older ones.
            if (JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE ID_S_SPRPO = 460").arg(t)))
                Wykonaj(b, QStringLiteral("UPDATE %1 SET %2 WHERE ID_S_SPRPO = 460").arg(t, brutto.join(QStringLiteral(", "))));
            // Row 44 exists in older reports too, so the year bound is needed to keep the net
            // amounts of 2015 and earlier as they were stored.
            if (JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE ID_S_SPRPO = 44 AND ROK > ?").arg(t), {rok}))
                Wykonaj(b, QStringLiteral("UPDATE %1 SET %2 WHERE ID_S_SPRPO = 44 AND ROK > ?").arg(t, netto.join(QStringLiteral(", "))), {rok});
        }
    });
    return true;
}

// ---- the balance sheets of 2018 ----------------------------------------------------------------

namespace {

// The fallback row of a balance-sheet position of 2018, dated from 2018-01-01 and open-ended.
// Since the dates are fixed here, the steps for 2011 and 2012 build their own maps. The id is left
// for the caller to add.
QVariantMap pozycjaBil(const char *typ, const char *nazwa, int kolej, int parent, const char *typSpr)
{
    return {{QStringLiteral("TYP"), QString::fromLatin1(typ)},
            {QStringLiteral("NAZWA"), QString::fromUtf8(nazwa)},
            {QStringLiteral("MOZNADODAC"), QStringLiteral("N")},
            {QStringLiteral("WIDOCZNE"), QStringLiteral("T")},
            {QStringLiteral("KOLEJ"), kolej},
            {QStringLiteral("PARENT"), parent},
            {QStringLiteral("TYPSPR"), QString::fromLatin1(typSpr)},
            {QStringLiteral("DPOCZ"), Od2018},
            {QStringLiteral("DKON"), Otwarty}};
}

// The positions of the profit and loss account and of the fund statement of
// 2018, written by both steps.
void pozycjeZSiFJ2018(TAktualizacjaBazy &a)
{
    // Called at the end of both balance-sheet steps. The second call writes just what is still
    // missing, since dodajPozycje refuses an id already present, so a position ended or renamed in
    // between is left as it stands.
    struct Pozycja {
        int id;
        const char *typ, *nazwa;
        int parent, zastap, kolej;
        const char *pogrub;
    };
    // Id, type, name, parent, replaced position, order and bold mark. 488 continues 438 and 493
    // continues 342; the other four have no predecessor named. 490 hangs under 489, which is in
    // the table before it.
    static const Pozycja pozycje[] = {
        {488, "ZS", "I. Zysk (strata) brutto (F+G–H)", 0, 438, 1100000, "N"},
        {489, "ZS", "J. Podatek dochodowy", 34, 0, 1200000, "N"},
        {490, "ZS", "K. Pozostałe obowiązkowe zmniejszenia zysku (zwiększenia straty)", 489, 0, 1300000, "N"},
        {491, "ZS", "L. Zysk (strata) netto (I–J–K)", 0, 0, 1400000, "N"},
        {492, "FJ", "3. nadwyżka środków obrotowych", 67, 0, 340000, "N"},
        {493, "FJ", "IV. Fundusz (ll+, –III)", 0, 342, 600000, "T"},
    };
    for (const Pozycja &p : pozycje) {
        QVariantMap w = pozycjaSpr(p.typ, QString::fromUtf8(p.nazwa), p.parent, p.zastap, p.kolej, Od2018);
        // Overwrites the "N" that pozycjaSpr put in, which is needed for 493. The four columns
        // added after it are written where the table has them, because wstaw leaves unknown
        // columns out.
        w.insert(QStringLiteral("POGRUB"), QString::fromLatin1(p.pogrub));
        w.insert(QStringLiteral("WYMAGANE"), QStringLiteral("T"));
        w.insert(QStringLiteral("AUTOR"), QStringLiteral("D"));
        w.insert(QStringLiteral("MNOZNIK"), 1);
        w.insert(QStringLiteral("DOPUSZCZAZNAK"), 0);
        dodajPozycje(a, SprPoz, p.id, w);
    }
}

// `warunek` is a piece of SQL with exactly one question mark, to which `wartosc` is bound. The
// callers pass either the position's id or its name. Just the rows with ROK '18' and OKRES '4' go;
// the other periods of 2018 keep theirs.
void usunRokWKoncu2018(db::Database &b, const QString &warunek, const QVariant &wartosc)
{
    // The same text serves the search and the DELETE, so the two cannot come to mean different
    // rows, and the DELETE is issued just when there is something to delete.
    const QString gdzie = QStringLiteral(" WHERE ROK = '18' AND OKRES = '4' AND ") + warunek;
    if (JestWiersz(b, QStringLiteral("SELECT 1 FROM JBBILPOZ") + gdzie, {wartosc}))
        Wykonaj(b, QStringLiteral("DELETE FROM JBBILPOZ") + gdzie, {wartosc});
}

} // namespace

bool AktualizujBilans2018(TAktualizacjaBazy &a)
{
    // The first step to the balance sheets of 2018: ends the old positions, removes their rows
    // from the units' stored year-end lists and writes the new positions. PoprawBilans2018 later
    // replaces these positions by others with ids from 301, finding them by the very ids and names
    // used here.
    db::Database &b = a.Baza();
    if (!a.JestTabela(BilPoz) || !a.JestTabela(SprPoz))
        return true;
    const bool pozycjeJednostek = a.JestTabela(JbBilPoz);
    aktualizacja::WTransakcji(b, [&] {
        // These positions get their last day but stay in the dictionary, so that reports of
        // earlier years can still refer to them.
        for (int id : {96, 254, 255, 256, 113, 114, 115, 191, 129, 94, 95, 242, 243, 159, 174, 195})
            zakoncz(b, BilPoz, id, Koniec2017);
        // Among these is 460, which PrzeliczPozycjeZS opened for 2016; it thus holds for 2016 and
        // 2017, and 488 follows it from 2018.
        for (int id : {460, 42, 411, 44, 437, 381})
            zakoncz(b, SprPoz, id, Koniec2017);
        // The same sixteen ids as ended above, in another order. A position added to one list must
        // be added to the other, or the year-end lists of 2018 would keep rows of an ended
        // position.
        if (pozycjeJednostek)
            for (int id : {96, 254, 255, 256, 113, 114, 115, 191, 94, 95, 242, 243, 159, 174, 129, 195})
                usunRokWKoncu2018(b, QStringLiteral("ID_S_BILPOZ = ?"), id);
        struct Pozycja {
            int id;
            QVariantMap w;
        };
        // The ids 263 to 266 stand twice: the second position of each is
        // refused, and the step that follows writes them under ids of their own.
        const Pozycja pozycje[] = {
            {263, pozycjaBil("P", "III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)", 3100, 259, "BILJ")},
            {264, pozycjaBil("P", "IV. Fundusz mienia zlikwidowanych jednostek", 3200, 259, "BILJ")},
            {265, pozycjaBil("P", "B. Fundusze placówek", 710, 264, "BILJ")},
            {266, pozycjaBil("P", "C. Państwowe fundusze celowe", 720, 264, "BILJ")},
            {257, pozycjaBil("A", "1.1.1. Grunty stanowiące własność jednostki samorządu terytorialnego, przekazane w użytkowanie wieczyst "
                                  "innym podmiotom", 510, 5, "BILJ")},
            {259, pozycjaBil("P", "D. Zobowiazania i rezerwy na zobowiązania", 730, 264, "BILJ")},
            {260, pozycjaBil("P", "8. Fundusze specjalne", 3000, 245, "BILJ")},
            {261, pozycjaBil("P", "8.1. Zakładowy Fundusz Świadczeń Socjalnych", 3010, 260, "BILJ")},
            {262, pozycjaBil("P", "8.2. Inne fundusze", 3020, 260, "BILJ")},
            {263, pozycjaBil("P", "IV. Rozliczenia międzyokresowe", 3800, 72, "BILJ")},
            {264, pozycjaBil("A", "III. Rozliczenia międzyokresowe", 1200, 0, "BILB")},
            {265, pozycjaBil("P", "III. Rozliczenia międzyokresowe", 1400, 0, "BILB")},
            {266, pozycjaBil("A", "1.4. Środki trwałe w budowie (inwestycje)", 700, 184, "BILS")},
            {267, pozycjaBil("A", "1.5. Środki przekazane na poczet inwestycji (środków trwałych w budowie)", 800, 184, "BILS")},
        };
        // The test is made against the database on every pass and so sees the rows written earlier
        // in this loop. That is how the first of two entries with one id wins: 264 is written as
        // the fund of side "P", and the later entry of side "A" is passed over.
        for (const Pozycja &p : pozycje) {
            if (jestPozycja(b, BilPoz, p.id))
                continue;
            // The row goes to wstaw directly and not through dodajPozycje, so the names of this
            // table are stored and not those of the program's dictionary. PoprawBilans2018 deletes
            // by id and name together and depends on exactly these texts.
            QVariantMap w = p.w;
            w.insert(QStringLiteral("ID_S_BILPOZ"), p.id);
            wstaw(b, BilPoz, w);
        }
        pozycjeZSiFJ2018(a);
    });
    return true;
}

bool PoprawBilans2018(TAktualizacjaBazy &a)
{
    // Puts the positions of the first step under ids from 301. The sequence is: end the old
    // positions by name, clear their year-end rows, move the remaining rows to the new ids by
    // name, delete the first step's positions, hang the liabilities under 308, and write the new
    // positions last.
    db::Database &b = a.Baza();
    if (!a.JestTabela(BilPoz) || !a.JestTabela(SprPoz))
        return true;
    const bool pozycjeJednostek = a.JestTabela(JbBilPoz);
    aktualizacja::WTransakcji(b, [&] {
        // The names serve twice: for ending the positions in the dictionary and for deleting their
        // rows of the 2018 year-end. None of them occurs in `nowe`, so the rows moved to the new
        // ids further down are not touched by the deletion.
        static const char *const konczone[] = {
            "V. Fundusz mienia zlikwidowanych jednostek", "D. Fundusze specjalne", "1. Zakładowy Fundusz Świadczeń Socjalnych",
            "2. Inne fundusze", "E. Rozliczenia międzyokresowe", "I. Rozliczenia międzyokresowe przychodów",
            "II. Inne rozliczenia międzyokresowe", "D. Inne aktywa", "III. Nadwyżka środków obrotowych (-)",
            "IV. Odpisy z wyniku finansowego (-)", "B. Państwowe fundusze celowe", "C. Zobowiązania i rezerwy na zobowiązania",
            "III. Inne aktywa", "III. Inne pasywa", "1.4. Inwestycje (środki trwałe w budowie)"};
        for (const char *n : konczone)
            zakonczNazwe(b, BilPoz, QString::fromUtf8(n), Koniec2017);
        if (pozycjeJednostek) {
            for (const char *n : konczone)
                usunRokWKoncu2018(b, QStringLiteral("NAZWA = ?"), QString::fromUtf8(n));
        }
        // The stored 2018 year-end rows of the new positions take the new ids.
        struct Pozycja {
            int id;
            const char *typ, *nazwa;
            int kolej, parent;
            const char *typSpr;
            bool zTypem;   // the name stands on both sides of the balance: moved by kind too
        };
        // Id, side, name, order, parent, balance type and whether the side is needed to tell the
        // rows apart. The parents within the group are new ids as well: 310 and 311 hang under
        // 309, and 312 under 308.
        static const Pozycja nowe[] = {
            {301, "A", "1.1.1. Grunty stanowiące własność jednostki samorządu terytorialnego, przekazane w użytkowanie wieczyst innym podmiotom",
             510, 5, "BILJ", false},
            {302, "A", "1.4. Środki trwałe w budowie (inwestycje)", 700, 184, "BILS", false},
            {303, "A", "1.5. Środki przekazane na poczet inwestycji (środków trwałych w budowie)", 800, 184, "BILS", false},
            {304, "P", "III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)", 600, 17, "BILJ", false},
            {305, "P", "IV. Fundusz mienia zlikwidowanych jednostek", 700, 17, "BILJ", false},
            {306, "P", "B. Fundusze placówek", 710, 0, "BILJ", false},
            {307, "P", "C. Państwowe fundusze celowe", 720, 0, "BILJ", false},
            {308, "P", "D. Zobowiazania i rezerwy na zobowiązania", 730, 0, "BILJ", false},
            {309, "P", "8. Fundusze specjalne", 3000, 245, "BILJ", false},
            {310, "P", "8.1. Zakładowy Fundusz Świadczeń Socjalnych", 3010, 309, "BILJ", false},
            {311, "P", "8.2. Inne fundusze", 3020, 309, "BILJ", false},
            {312, "P", "IV. Rozliczenia międzyokresowe", 3200, 308, "BILJ", true},
            {314, "A", "III. Rozliczenia międzyokresowe", 1200, 0, "BILB", true},
        };
        // The rows are found by name because their present id is not fixed: it may be one the
        // first step gave or none at all. Each gets the id under which its position is written at
        // the end of the transaction.
        if (pozycjeJednostek)
            for (const Pozycja &p : nowe) {
                // The side is added where the name alone is ambiguous. "IV. Rozliczenia
                // międzyokresowe" is also the name of the asset position 239 of 2012; without TYP
                // = 'P' its rows would be taken to 312. The null test is spelled out because a
                // comparison with null is not true in SQL.
                const QString warunek = QStringLiteral("WHERE ROK = '18' AND OKRES = '4' AND NAZWA = ?") +
                                        (p.zTypem ? QStringLiteral(" AND TYP = ?") : QString()) +
                                        QStringLiteral(" AND (ID_S_BILPOZ IS NULL OR ID_S_BILPOZ <> ?)");
                // The values must follow the question marks of `warunek`: name, then the side when
                // it is part of the condition, then the id. For 312 that is name, "P", 312; for
                // 301 it is name, 301.
                QVariantList w{QString::fromUtf8(p.nazwa)};
                if (p.zTypem)
                    w << QString::fromLatin1(p.typ);
                w << p.id;
                Popraw(b, JbBilPoz, QStringLiteral("ID_S_BILPOZ = ?"), warunek, {p.id}, w);
            }
        // The positions of the first step go; their rows were moved by name.
        const std::pair<int, const char *> usuwane[] = {
            {257, "1.1.1. Grunty stanowiące własność jednostki samorządu terytorialnego, przekazane w użytkowanie wieczyst innym podmiotom"},
            {268, "1.4. Środki trwałe w budowie (inwestycje)"},
            {269, "1.5. Środki przekazane na poczet inwestycji (środków trwałych w budowie)"},
            {267, "1.5. Środki przekazane na poczet inwestycji (środków trwałych w budowie)"},
            {263, "III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)"},
            {264, "IV. Fundusz mienia zlikwidowanych jednostek"},
            {265, "B. Fundusze placówek"},
            {266, "C. Państwowe fundusze celowe"},
            {259, "D. Zobowiazania i rezerwy na zobowiązania"},
            {260, "8. Fundusze specjalne"},
            {261, "8.1. Zakładowy Fundusz Świadczeń Socjalnych"},
            {262, "8.2. Inne fundusze"},
            {267, "IV. Rozliczenia międzyokresowe"},
            {270, "III. Rozliczenia międzyokresowe"},
            {271, "III. Rozliczenia międzyokresowe"},
        };
        // Id and name must both agree before a position is deleted. An id that carries another
        // name in this database is therefore left alone. 267 is listed with two names for the same
        // reason: whichever of the two it bears, it goes.
        for (const auto &[id, nazwa] : usuwane)
            if (JestWiersz(b, QStringLiteral("SELECT 1 FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ? AND NAZWA = ?"), {id, QString::fromUtf8(nazwa)}))
                Wykonaj(b, QStringLiteral("DELETE FROM S_BILANSPOZ WHERE ID_S_BILPOZ = ? AND NAZWA = ?"), {id, QString::fromUtf8(nazwa)});
        // The liabilities hang under the new position 308.
        const struct {
            // `bilansJednostki` narrows the change to balance type BILJ. The other two names are
            // changed wherever they occur, whatever the balance type.
            const char *nazwa;
            int kolej;
            bool bilansJednostki;
        } zobowiazania[] = {{"III. Rezerwy na zobowiązania", 3100, true},
                            {"I. Zobowiązania długoterminowe", 2100, false},
                            {"II. Zobowiązania krótkoterminowe", 2200, false}};
        // Sets order and parent together, and just where one of them differs or is null, so a
        // repeated run writes nothing. The parent 308 is named here before it is inserted; that
        // happens further down in the same transaction.
        for (const auto &z : zobowiazania)
            Popraw(b, BilPoz, QStringLiteral("KOLEJ = ?, PARENT = 308"),
                   QStringLiteral("WHERE NAZWA = ?%1 AND (KOLEJ IS NULL OR KOLEJ <> ? OR PARENT IS NULL OR PARENT <> 308)")
                       .arg(z.bilansJednostki ? QStringLiteral(" AND TYPSPR = 'BILJ'") : QString()),
                   {z.kolej}, {QString::fromUtf8(z.nazwa), z.kolej});
        // Positions of the profit and loss account and the fund statement, ended by name. The
        // first name is the one PrzeliczPozycjeZS gave to 460. Its successor 488 reads "(F+G–H)"
        // with a longer dash and the letter I, so it is a different text and is not ended here.
        static const char *const konczoneSpr[] = {
            "K. Zysk (strata) brutto (F+G-H)", "K. Zysk (strata) brutto (I±J)", "L. Podatek dochodowy",
            "M. Pozostałe obowiązkowe zmniejszenia zysku (zwiększenia straty) oraz nadwyżki środków obrotowych",
            "N. Zysk (strata) netto (K - L - M)",
            "IV. Nadwyżka dochodów jednostek budżetowych, nadwyżka środków obrotowych samorządowych zakładów budżetowych",
            "V. Fundusz ( II+,-III-IV)", "I. Zysk (strata) z działalności gospodarczej (F + G - H)",
            "J. Wynik zdarzeń nadzwyczajnych (J.I. - J.II.)", "I. Zyski nadzwyczajne", "II. Straty nadzwyczajne"};
        for (const char *n : konczoneSpr)
            zakonczNazwe(b, SprPoz, QString::fromUtf8(n), Koniec2017);
        // When the program's dictionary has one of these ids, its row is written and the values of
        // `nowe` are the fallback. The stored rows have already been pointed at the same ids
        // above.
        for (const Pozycja &p : nowe)
            dodajPozycje(a, BilPoz, p.id, pozycjaBil(p.typ, p.nazwa, p.kolej, p.parent, p.typSpr));
        // Does nothing for the positions the first step already wrote. It fills in those that are
        // missing, whichever state the first step left.
        pozycjeZSiFJ2018(a);
    });
    return true;
}

// ---- the dictionaries of 2011 ---------------------------------------------------------------------

namespace {

// One balance position of 2011 as the code keeps it. It has a first day of its own because 216
// begins on 2010-08-01, unlike the others, which begin on 2011-01-01.
struct PozycjaBilansu2011 {
    int id;
    const char *typ, *nazwa, *moznaDodac;
    int kolej, parent;
    const char *typSpr;
    QDate od;
};
// One position of the profit and loss account or the fund statement; the step for 2012 uses the
// type too. `zastap` is the id it follows, 0 when none. `mnoznikSum` is the sign or factor in
// sums: position IV, which "V. Fundusz ( II+,-III-IV)" subtracts, carries -1.
struct PozycjaSpr2011 {
    int id;
    const char *typ, *nazwa;
    int parent, zastap, kolej;
    const char *pogrub;
    double mnoznikSum;
};
// A row of S_BILBESTIA: its id, the side, the name, the balance type and the symbol. The dates are
// not part of it; the step gives all of them the same first day.
struct Symbol2011 {
    int id;
    const char *rodzaj, *nazwa, *typSpr, *symbol;
};

// The dictionary's positions (ids up to 300) in the stored lists of the year
// `odRoku` and later take the dictionary's dates; those ended take the mark
// of an ended position. A position the dictionary lacks is left alone.
void odswiezDatyList(db::Database &b, const QString &tabela, const QString &odRoku)
{
    // The table's own name ties each subselect to the row being updated, and MAX makes sure a
    // single value comes back. The EXISTS test is what leaves unknown positions alone: without it
    // their dates would be set to null.
    Wykonaj(b, QStringLiteral("UPDATE %1 SET DPOCZ = (SELECT MAX(s.DPOCZ) FROM S_BILANSPOZ s WHERE s.ID_S_BILPOZ = %1.ID_S_BILPOZ), "
                              "DKON = (SELECT MAX(s.DKON) FROM S_BILANSPOZ s WHERE s.ID_S_BILPOZ = %1.ID_S_BILPOZ) "
                              "WHERE ROK >= ? AND ID_S_BILPOZ <= 300 AND EXISTS (SELECT 1 FROM S_BILANSPOZ s WHERE s.ID_S_BILPOZ = %1.ID_S_BILPOZ)")
                   .arg(tabela),
            {odRoku});
    // Must run after the update above, as it judges by the DKON just written. A row now dated to
    // 2010-12-31 gets the mark 'D'; one with 2080-12-31 does not. Rows already marked are left out
    // of the write.
    Wykonaj(b, QStringLiteral("UPDATE %1 SET STATUS = 'D' WHERE ROK >= ? AND DKON < ? AND (STATUS IS NULL OR STATUS <> 'D')").arg(tabela),
            {odRoku, Otwarty});
}

// Copies the positions written for 2011 into every stored position list of
// 2011 and later that holds positions of their balance type: once per list
// (year, period, sub-period, JST and, for the units' lists, the unit); a list
// that has the position already is left alone. The copied position hangs
// under the row of its dictionary parent in the same list.
void kopiujDoList(db::Database &b, const QString &tabela, bool zJednostka, const QString &ids)
{
    // The units' lists are told apart by ID_JB as well. The three pieces put that column into the
    // column list, the selection with its grouping, and the search for an existing copy. If one
    // were missing for such a table, positions would be copied per period and not per unit.
    const QString jb = zJednostka ? QStringLiteral(", ID_JB") : QString();
    const QString qjb = zJednostka ? QStringLiteral(", q.ID_JB") : QString();
    const QString ejb = zJednostka ? QStringLiteral(" AND e.ID_JB = q.ID_JB") : QString();
    // One statement pairs each new position with each stored list of its balance type. Grouping
    // reduces the many rows of a list to one, which is why MAP has to be taken with MIN. PARENT is
    // written as the negative dictionary id, a temporary mark for the next statement. `ids` goes
    // into the text unbound, so it must be a list of numbers written in the code.
    Wykonaj(b, QStringLiteral("INSERT INTO %1 (ROK, OKRES, OKRES2, TYP, TYPSPR, STATUS, KOLEJ, ID_JST%2, PARENT, MAP, MOZNADODAC, WIDOCZNE, "
                              "NAZWA, ID_S_BILPOZ) "
                              "SELECT q.ROK, q.OKRES, q.OKRES2, s.TYP, s.TYPSPR, 'B', s.KOLEJ, q.ID_JST%3, -s.PARENT, MIN(q.MAP), "
                              "s.MOZNADODAC, s.WIDOCZNE, s.NAZWA, s.ID_S_BILPOZ "
                              "FROM S_BILANSPOZ s, %1 q "
                              "WHERE q.ROK > '10' AND s.ID_S_BILPOZ IN (%4) AND q.TYPSPR = s.TYPSPR AND NOT EXISTS (SELECT 1 FROM %1 e "
                              "WHERE e.ROK = q.ROK AND e.OKRES = q.OKRES AND e.OKRES2 = q.OKRES2 AND e.ID_JST = q.ID_JST%5 "
                              "AND e.ID_S_BILPOZ = s.ID_S_BILPOZ) "
                              "GROUP BY q.ROK, q.OKRES, q.OKRES2, q.ID_JST%3, s.TYP, s.TYPSPR, s.KOLEJ, s.PARENT, s.MOZNADODAC, "
                              "s.WIDOCZNE, s.NAZWA, s.ID_S_BILPOZ")
                   .arg(tabela, jb, qjb, ids, ejb));
    // Turns the negative marks into row ids. Position 198 is inserted with PARENT -78, and then
    // takes the ID_BILPOZ of the row for position 78 in the same list. A top position has parent
    // 0, which negation leaves at 0, so it is not touched. If the list has no row of the parent,
    // MAX over nothing gives null.
    const QString pjb = zJednostka ? QStringLiteral(" AND p.ID_JB = %1.ID_JB").arg(tabela) : QString();
    Wykonaj(b, QStringLiteral("UPDATE %1 SET PARENT = (SELECT MAX(p.ID_BILPOZ) FROM %1 p WHERE p.ROK = %1.ROK AND p.OKRES = %1.OKRES "
                              "AND p.OKRES2 = %1.OKRES2 AND p.ID_JST = %1.ID_JST%2 AND p.ID_S_BILPOZ = -%1.PARENT) WHERE PARENT < 0")
                   .arg(tabela, pjb));
    // The copied rows were inserted without DPOCZ and DKON, and this call supplies them from the
    // dictionary. It also covers the older rows of the lists from 2011, so those of ended
    // positions get their end and mark.
    odswiezDatyList(b, tabela, QStringLiteral("11"));
}

} // namespace

bool AktualizujSlowniki2011(TAktualizacjaBazy &a)
{
    // Moves both dictionaries, and the symbols where the database has them, to the forms of 2011.
    // Old positions are ended group by group and followed by their successors, after which the
    // stored position lists are completed from the finished dictionary.
    db::Database &b = a.Baza();
    if (!a.JestTabela(BilPoz) || !a.JestTabela(SprPoz))
        return true;
    // id, kind, name, may add, order, parent, balance type, first day
    const PozycjaBilansu2011 pozycjeBilansu[] = {
        {198, "A", "1.3. Należności z tytułu ubezpieczeń i innych świadczeń", "N", 2700, 78, "BILJ", QDate(2011, 1, 1)},
        {200, "P", "1.3. Zobowiązania z tytułu ubezpieczeń i innych świadczeń", "N", 2500, 101, "BILJ", QDate(2011, 1, 1)},
        {201, "P", "B. Państwowy fundusz celowy", "T", 1000, 0, "BILJ", QDate(2011, 1, 1)},
        {202, "A", "1.3. Środki pieniężne państwowego funduszu celowego", "N", 3300, 84, "BILJ", QDate(2011, 1, 1)},
        {203, "A", "1.4. Inne środki pieniężne", "N", 3350, 84, "BILJ", QDate(2011, 1, 1)},
        {204, "A", "1.2. Pozostałe środki pieniężne", "N", 400, 149, "BILB", QDate(2011, 1, 1)},
        {205, "P", "1. Wynik wykonania budżetu (+,-)", "N", 800, 167, "BILB", QDate(2011, 1, 1)},
        {206, "P", "1.1. Nadwyżka budżetu (+)", "N", 810, 205, "BILB", QDate(2011, 1, 1)},
        {207, "P", "1.2. Deficyt budżetu (-)", "N", 820, 205, "BILB", QDate(2011, 1, 1)},
        {208, "P", "1.3. Niewykonane wydatki (-)", "N", 830, 205, "BILB", QDate(2011, 1, 1)},
        {211, "P", "4. Środki z prywatyzacji", "N", 1200, 167, "BILB", QDate(2011, 1, 1)},
        {212, "P", "5. Skumulowany wynik budżetu (+, -)", "N", 1300, 167, "BILB", QDate(2011, 1, 1)},
        {213, "P", "II. Skumulowany wynik budżetu(+,-)", "N", 300, 64, "BILS", QDate(2011, 1, 1)},
        {214, "P", "III. Wynik budżetu (+,-)", "N", 400, 64, "BILS", QDate(2011, 1, 1)},
        {216, "P", "VI. Kapitały mniejszości", "N", 1100, 64, "BILS", QDate(2010, 8, 1)},
    };
    // Id, type, name, parent, replaced position, order, bold mark and sum factor. dodajSpr picks
    // from this table by ranges of ids, so an entry takes effect just when its id lies in one of
    // the ranges called for below.
    const PozycjaSpr2011 pozycjeSpr[] = {
        {378, "FJW", "III. Wynik finansowy netto za rok bieżący (+,-)", 381, 0, 300000, "T", 1},
        {379, "FJ", "II. Fundusz jednostki na koniec okresu (BZ)", 381, 0, 200000, "T", 1},
        {380, "FJ", "IV. Nadwyżka dochodów samorządowych jednostek budżetowych, nadwyżka środków obrotowych samorządowych zakładów budżetowych", 381, 341, 500000, "T", -1},
        {381, "FJ", "V. Fundusz ( II+,-III-IV)", 0, 342, 600000, "T", 1},
        {382, "FJZ", "1. Zwiększenia funduszu (z tytułu)", 379, 316, 110000, "N", 1},
        {383, "FJZ", "1.1. Zysk bilansowy za rok ubiegły", 382, 317, 111000, "N", 1},
        {384, "FJZ", "1.2. Zrealizowane wydatki budżetowe", 382, 318, 112000, "N", 1},
        {385, "FJZ", "1.3. Zrealizowane płatności ze środków europejskich na rzecz jednostki budżetowej", 382, 0, 113000, "N", 1},
        {386, "FJZ", "1.4. Środki na inwestycje", 382, 319, 114000, "N", 1},
        {387, "FJZ", "1.5. Aktualizacja środków trwałych", 382, 320, 115000, "N", 1},
        {388, "FJZ", "1.6. Nieodpłatnie otrzymane środki trwałe i inwestycje", 382, 321, 116000, "N", 1},
        {389, "FJZ", "1.7. Aktywa przejęte od zlikwidowanych (połączonych) jednostek", 382, 322, 117000, "N", 1},
        {390, "FJZ", "1.8. Aktywa otrzymane w ramach centralnego zaopatrzenia", 382, 323, 118000, "N", 1},
        {391, "FJZ", "1.9. Pozostałe odpisy z wyniku finansowego za rok bieżący", 382, 324, 119000, "N", 1},
        {392, "FJZ", "1.10. Inne zwiększenia", 382, 325, 120000, "N", 1},
        {393, "FJS", "2. Zmniejszenia funduszu jednostki", 379, 326, 130000, "N", -1},
        {394, "FJS", "2.1. Strata za rok ubiegły", 393, 327, 131000, "N", 1},
        {395, "FJS", "2.2. Zrealizowane dochody budżetowe", 393, 328, 132000, "N", 1},
        {396, "FJS", "2.3. Rozliczenie wyniku finansowego i środków obrotowych za rok ubiegły", 393, 329, 133000, "N", 1},
        {397, "FJS", "2.4. Dotacje i środki na inwestycje", 393, 330, 134000, "N", 1},
        {398, "FJS", "2.5. Aktualizacja środków trwałych", 393, 332, 135000, "N", 1},
        {399, "FJS", "2.6. Wartość sprzedanych i nieodpłatnie przekazanych środków trwałych i inwestycji", 393, 333, 136000, "N", 1},
        {400, "FJS", "2.7. Pasywa przejęte od zlikwidowanych (połączonych) jednostek", 393, 334, 137000, "N", 1},
        {401, "FJS", "2.8. Aktywa przekazane w ramach centralnego zaopatrzenia", 393, 335, 138000, "N", 1},
        {402, "FJS", "2.9. Inne zmniejszenia", 393, 336, 139000, "N", 1},
        {403, "FJW", "1. zysk netto (+)", 378, 339, 310000, "N", 1},
        {404, "FJW", "2. strata netto (-)", 378, 340, 330000, "N", -999},
        {405, "ZS", "V. Przychody z tytułu dochodów budżetowych", 1, 7, 105000, "N", 1},
        {406, "ZS", "IX. Inne świadczenia finansowane z budżetu", 8, 18, 210000, "N", 1},
        {407, "ZS", "X. Pozostałe obciążenia", 8, 19, 211000, "N", 1},
        {408, "ZS", "III. Inne przychody operacyjne", 21, 25, 403000, "N", 1},
        {409, "ZS", "I. Pozostałe koszty operacyjne", 26, 28, 502000, "N", 1},
        {410, "ZS", "K. Zysk (strata) (I±J)", 0, 41, 1100000, "T", 1},
        {411, "ZS", "M. Pozostałe obowiązkowe zmniejszenia zysku (zwiększenia straty) oraz nadwyżki środków obrotowych", 43, 0, 1300000, "N", 1},
    };
    // Id, side, name, balance type and symbol. There is one entry for each position of
    // pozycjeBilansu, in the same order; the names stand without the numbering, which the symbol
    // carries instead.
    const Symbol2011 symbole[] = {
        {159, "A", "Należności z tytułu ubezpieczeń i innych świadczeń", "BILJ", "B.II.1.3"},
        {160, "P", "Zobowiązania z tytułu ubezpieczeń i innych świadczeń", "BILJ", "D.I.1.3"},
        {161, "P", "Państwowy fundusz celowy", "BILJ", "B"},
        {162, "A", "Środki pieniężne państwowego funduszu celowego", "BILJ", "B.III.1.3"},
        {163, "A", "Inne środki pieniężne", "BILJ", "B.III.1.4"},
        {164, "A", "Pozostałe środki pieniężne", "BILB", "I.1.2"},
        {165, "P", "Wynik wykonania budżetu (+,-)", "BILB", "II.1"},
        {166, "P", "Nadwyżka budżetu (+)", "BILB", "II.1.1"},
        {167, "P", "Deficyt budżetu (-)", "BILB", "II.1.2"},
        {168, "P", "Niewykonane wydatki (-)", "BILB", "II.1.3"},
        {169, "P", "Środki z prywatyzacji", "BILB", "II.4"},
        {170, "P", "Skumulowany wynik budżetu (+, -)", "BILB", "II.5"},
        {171, "P", "Skumulowany wynik budżetu(+,-)", "BILS", "A.II"},
        {172, "P", "Wynik budżetu (+,-)", "BILS", "A.III"},
        {173, "P", "Kapitały mniejszości", "BILS", "A.VI"},
    };

    // The general turn of this step, the last day of 2010 and the first of 2011. Position 189
    // departs from it and ends earlier.
    const QDate koniec(2010, 12, 31), od(2011, 1, 1);
    const bool listyJednostek = a.JestTabela(JbBilPoz), listyJst = a.JestTabela(QStringLiteral("BILPOZ"));
    // Marks the stored list rows of ended positions from 2011 on; lists of 2010 and earlier stay
    // as they are. The ids are put into the statement's text, so pass constants only.
    auto oznaczUsuniete = [&](const QString &tabela, const QString &ids) {
        Popraw(b, tabela, QStringLiteral("STATUS = 'D'"),
               QStringLiteral("WHERE ID_S_BILPOZ IN (%1) AND ROK > '10' AND (STATUS IS NULL OR STATUS <> 'D')").arg(ids));
    };
    // Takes the ids to write, finds each in the table and adds it. An id that is not in
    // pozycjeBilansu is passed over silently, so a new position needs an entry in the table as
    // well as its number in a call.
    auto dodajBilans = [&](std::initializer_list<int> ids) {
        for (int id : ids)
            for (const PozycjaBilansu2011 &p : pozycjeBilansu)
                if (p.id == id)
                    dodajPozycje(a, BilPoz, p.id,
                                 {{QStringLiteral("TYP"), QString::fromLatin1(p.typ)},
                                  {QStringLiteral("NAZWA"), QString::fromUtf8(p.nazwa)},
                                  {QStringLiteral("MOZNADODAC"), QString::fromLatin1(p.moznaDodac)},
                                  {QStringLiteral("WIDOCZNE"), QStringLiteral("T")},
                                  {QStringLiteral("KOLEJ"), p.kolej},
                                  {QStringLiteral("PARENT"), p.parent},
                                  {QStringLiteral("TYPSPR"), QString::fromLatin1(p.typSpr)},
                                  {QStringLiteral("DPOCZ"), p.od},
                                  {QStringLiteral("DKON"), Otwarty}});
    };
    // Both bounds are included. dodajSpr(378, 381) writes four positions: 378, 379, 380 and 381.
    // All of them begin on 2011-01-01.
    auto dodajSpr = [&](int od_, int do_) {
        for (const PozycjaSpr2011 &p : pozycjeSpr)
            if (p.id >= od_ && p.id <= do_) {
                // Starts from the general fallback row and then replaces its bold mark and sum
                // factor by the table's. When the program's dictionary has the id, dodajPozycje
                // takes that row and these values are not used.
                QVariantMap w = pozycjaSpr(p.typ, QString::fromUtf8(p.nazwa), p.parent, p.zastap, p.kolej, od);
                w.insert(QStringLiteral("POGRUB"), QString::fromLatin1(p.pogrub));
                w.insert(QStringLiteral("MNOZNIKSUM"), p.mnoznikSum);
                dodajPozycje(a, SprPoz, p.id, w);
            }
    };
    // The dictionary's balance positions are complete before kopiujDoList is called, because that
    // function copies out of S_BILANSPOZ. Calling it earlier would leave the later positions out
    // of the stored lists.
    aktualizacja::WTransakcji(b, [&] {
        for (int id : {81, 87, 97, 98, 104})
            zakoncz(b, BilPoz, id, koniec);
        if (listyJednostek)
            oznaczUsuniete(JbBilPoz, QStringLiteral("81, 87, 97, 98, 104"));
        dodajBilans({198, 200, 201, 202, 203});
        // Position 19 keeps its id and just takes a new name, in contrast to the positions around
        // it, which are ended and succeeded. The condition spares the write when the name is
        // already right.
        Popraw(b, BilPoz, QStringLiteral("NAZWA = ?"), QStringLiteral("WHERE ID_S_BILPOZ = 19 AND (NAZWA IS NULL OR NAZWA <> ?)"),
               {QStringLiteral("II. Wynik finansowy netto (+,-)")}, {QStringLiteral("II. Wynik finansowy netto (+,-)")});
        for (int id : {151, 152, 173, 176, 177, 178, 179, 180, 182, 183})
            zakoncz(b, BilPoz, id, koniec);
        if (listyJst)
            oznaczUsuniete(QStringLiteral("BILPOZ"), QStringLiteral("151, 152, 173, 176, 178, 180, 182, 183"));
        dodajBilans({204, 205, 206, 207, 208, 211, 212});
        zakoncz(b, BilPoz, 66, koniec);
        zakoncz(b, BilPoz, 67, koniec);
        // Ends on 2010-07-31, the day before position 216 begins, so this pair turns over in the
        // middle of 2010.
        zakoncz(b, BilPoz, 189, QDate(2010, 7, 31));
        if (listyJst)
            oznaczUsuniete(QStringLiteral("BILPOZ"), QStringLiteral("66, 67"));
        dodajBilans({213, 214, 216});
        // All fifteen ids of pozycjeBilansu. A position added to that table must also be named
        // here, or it would enter the dictionary but not the stored lists. The units' lists and
        // the lists of the JST receive the same set; the balance type decides which positions fit
        // a list.
        const QString nowe = QStringLiteral("198, 200, 201, 202, 203, 204, 205, 206, 207, 208, 211, 212, 213, 214, 216");
        if (listyJednostek)
            kopiujDoList(b, JbBilPoz, true, nowe);
        if (listyJst)
            kopiujDoList(b, QStringLiteral("BILPOZ"), false, nowe);
        // The mapping to the consolidated positions of 2011 and later is made anew.
        if (a.JestTabela(QStringLiteral("BILMAP")) && JestWiersz(b, QStringLiteral("SELECT 1 FROM BILMAP WHERE ROK > '10'")))
            Wykonaj(b, QStringLiteral("DELETE FROM BILMAP WHERE ROK > '10'"));
        // From here on S_SPRPOZ is treated. Each group of old ids is closed and then its
        // successors are written, so the ranges belong together in pairs.
        for (int id : {337, 341, 342})
            zakoncz(b, SprPoz, id, koniec);
        dodajSpr(378, 381);
        // 316 to 325 are followed by 382 to 392. The new group is one longer, because 385 names no
        // predecessor.
        for (int id = 316; id <= 325; ++id)
            zakoncz(b, SprPoz, id, koniec);
        dodajSpr(382, 392);
        // 326 to 336 are followed by 393 to 402. The new group is one shorter: no new position
        // names 331 as its predecessor, so that one simply ends.
        for (int id = 326; id <= 336; ++id)
            zakoncz(b, SprPoz, id, koniec);
        dodajSpr(393, 402);
        for (int id : {338, 339, 340})
            zakoncz(b, SprPoz, id, koniec);
        dodajSpr(403, 404);
        for (int id : {7, 17, 18, 19, 24, 25, 27, 28, 41, 43})
            zakoncz(b, SprPoz, id, koniec);
        dodajSpr(405, 411);
        // The symbols are an extra that not every database has. Their end and start dates match
        // those of the positions, and the rows come from the table in the code, without a look
        // into the program's dictionary.
        if (a.JestTabela(QStringLiteral("S_BILBESTIA"))) {
            const QString symbole_ = QStringLiteral("S_BILBESTIA");
            for (int id : {112, 118, 130, 131, 144})
                Popraw(b, symbole_, QStringLiteral("DKON = ?"), QStringLiteral("WHERE ID_BILBESTIA = ? AND (DKON IS NULL OR DKON > ?)"),
                       {koniec}, {id, koniec});
            for (const Symbol2011 &s : symbole)
                if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM S_BILBESTIA WHERE ID_BILBESTIA = ?"), {s.id}))
                    Wykonaj(b, QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) "
                                              "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {s.id, QString::fromLatin1(s.rodzaj), QString::fromUtf8(s.nazwa), QString::fromLatin1(s.typSpr),
                             QString::fromLatin1(s.symbol), od, Otwarty});
        }
    });
    // Shown after the transaction's call has returned, so a step broken off by an exception does
    // not announce new positions. The message appears on every completed run, whether or not rows
    // were changed.
    ZDutils::KomunikatX(QStringLiteral("Uaktualniono pozycje bilansu dla roku 2011. Jeżeli masz już sprawozdania bilansowe za ten okres "
                                       "popraw je."),
                        ZDutils::KomunikatFlaga::Ok);
    return true;
}

// ---- the dictionaries of October 2012 ----------------------------------------------------------

namespace {

// One balance position of October 2012 together with its symbol. `idSymbolu` and `symbol` go into
// S_BILBESTIA; the rest goes into S_BILANSPOZ, and the side and the name into both. The balance
// type is not kept here, as all of them are written as BILJ.
struct PozycjaBilansu2012 {
    int id;
    const char *typ, *nazwa, *moznaDodac;
    int kolej, parent, idSymbolu;
    const char *symbol;
};

} // namespace

bool AktualizujSlowniki2012(TAktualizacjaBazy &a)
{
    // Turns both dictionaries over in the middle of a year: old positions end on 2012-09-30 and
    // the new ones begin on 2012-10-01. All old positions are ended before the new ones are
    // written, and the stored lists are brought into line at the end.
    db::Database &b = a.Baza();
    if (!a.JestTabela(BilPoz) || !a.JestTabela(SprPoz))
        return true;
    // The sixth value names the position continued: 413 follows 1, and 419 follows 405, which
    // itself came in with the step for 2011. 418 and 421 have 0 and are new. 414 to 419 hang under
    // the new 413, and 428 to 436 under the new 427.
    const PozycjaSpr2011 pozycjeSpr2012[] = {
        {413, "ZS", "A. Przychody netto z podstawowej działalności operacyjnej", 0, 1, 100000, "N", 1},
        {414, "ZS", "I. Przychody netto ze sprzedaży produktów", 413, 2, 101000, "N", 1},
        {415, "ZS", "II. Zmiana stanu produktów (zwiększenie – wartość dodatnia, zmniejszenie – wartość ujemna)", 413, 4, 102000, "N", 1},
        {416, "ZS", "III. Koszt wytworzenia produktów na własne potrzeby jednostki", 413, 5, 103000, "N", 1},
        {417, "ZS", "IV. Przychody netto ze sprzedaży towarów i materiałów", 413, 6, 104000, "N", 1},
        {418, "ZS", "V. Dotacje na finansowanie działalności podstawowej", 413, 0, 105000, "N", 1},
        {419, "ZS", "VI. Przychody z tytułu dochodów budżetowych", 413, 405, 106000, "N", 1},
        {420, "ZS", "C. Zysk (strata) z działalności podstawowej (A-B)", 0, 20, 300000, "N", 1},
        {421, "ZS", "I. Koszty inwestycji finansowanych ze środków własnych samorządowych zakładów budżetowych i dochodów jednostek budżetowych gromadzonych na wydzielonym rachunku", 26, 0, 502000, "N", 1},
        {422, "ZS", "II. Pozostałe koszty operacyjne", 26, 409, 503000, "N", 1},
        {423, "FJZ", "1.3. Zrealizowane płatności ze środków europejskich", 382, 385, 113000, "N", 1},
        {424, "FJZ", "1.5. Aktualizacja wyceny środków trwałych", 382, 387, 115000, "N", 1},
        {425, "FJZ", "1.6. Nieodpłatnie otrzymane środki trwałe i środki trwałe w budowie oraz wartości niematerialne i prawne", 382, 388, 116000, "N", 1},
        {426, "FJZ", "1.7. Aktywa przejęte od zlikwidowanych lub połączonych jednostek", 382, 389, 117000, "N", 1},
        {427, "FJS", "2. Zmniejszenia funduszu jednostki (z tytułu)", 379, 393, 130000, "N", -1},
        {428, "FJS", "2.1. Strata za rok ubiegły", 427, 394, 131000, "N", 1},
        {429, "FJS", "2.2. Zrealizowane dochody budżetowe", 427, 395, 132000, "N", 1},
        {430, "FJS", "2.3. Rozliczenie wyniku finansowego i środków obrotowych za rok ubiegły", 427, 396, 133000, "N", 1},
        {431, "FJS", "2.4. Dotacje i środki na inwestycje", 427, 397, 134000, "N", 1},
        {432, "FJS", "2.5. Aktualizacja wyceny środków trwałych", 427, 398, 135000, "N", 1},
        {433, "FJS", "2.6. Wartość sprzedanych i nieodpłatnie przekazanych środków trwałych i środków trwałych w budowie oraz wartości niematerialnych i prawnych", 427, 399, 136000, "N", 1},
        {434, "FJS", "2.7. Pasywa przejęte od zlikwidowanych lub połączonych jednostek", 427, 400, 137000, "N", 1},
        {435, "FJS", "2.8. Aktywa przekazane w ramach centralnego zaopatrzenia", 427, 401, 138000, "N", 1},
        {436, "FJS", "2.9. Inne zmniejszenia", 427, 402, 139000, "N", 1},
        {437, "FJ", "IV. Nadwyżka dochodów jednostek budżetowych, nadwyżka środków obrotowych samorządowych zakładów budżetowych", 381, 380, 500000, "T", -1},
        {438, "ZS", "K. Zysk (strata) brutto (I±J)", 0, 410, 1100000, "N", 1},
    };
    // position, kind, name, may add, order, parent, symbol row, symbol
    const PozycjaBilansu2012 pozycjeBilansu2012[] = {
        {217, "A", "2. Środki trwałe w budowie (inwestycje)", "N", 1000, 3, 186, "A.II.2"},
        {218, "A", "3. Zaliczki na środki trwałe w budowie (inwestycje)", "N", 1100, 3, 187, "A.II.3"},
        {219, "A", "1. Akcje i udziały", "N", 1400, 13, 188, "A.IV.1"},
        {220, "A", "2. Inne papiery wartościowe", "N", 1500, 13, 189, "A.IV.2"},
        {221, "A", "3. Inne długoterminowe aktywa finansowe", "N", 1600, 13, 190, "A.IV.3"},
        {222, "A", "1. Materiały", "N", 2000, 73, 191, "B.I.1"},
        {223, "A", "2. Półprodukty i produkty w toku", "N", 2100, 73, 192, "B.I.2"},
        {224, "A", "3. Produkty gotowe", "N", 2200, 73, 193, "B.I.3"},
        {225, "A", "4. Towary", "N", 2300, 73, 194, "B.I.4"},
        {226, "A", "1. Należności z tytułu dostaw i usług", "N", 2500, 78, 195, "B.II.1"},
        {227, "A", "2. Należności od budżetów", "N", 2600, 78, 196, "B.II.2"},
        {228, "A", "3. Należności z tytułu ubezpieczeń i innych świadczeń", "N", 2700, 78, 197, "B.II.3"},
        {229, "A", "4. Pozostałe należności", "N", 2800, 78, 198, "B.II.4"},
        {230, "A", "5. Rozliczenia z tytułu środków na wydatki budżetowe i z tytułu dochodów budżetowych", "N", 2900, 78, 199, "B.II.5"},
        {231, "A", "III. Krótkoterminowe aktywa finansowe", "N", 3000, 72, 200, "B.III"},
        {232, "A", "1. Środki pieniężne w kasie", "N", 3100, 231, 201, "B.III.1"},
        {233, "A", "2. Środki pieniężne na rachunkach bankowych", "N", 3200, 231, 202, "B.III.2"},
        {234, "A", "3. Środki pieniężne państwowego funduszu celowego", "N", 3300, 231, 203, "B.III.3"},
        {235, "A", "4. Inne środki pieniężne", "N", 3400, 231, 204, "B.III.4"},
        {236, "A", "5. Akcje lub udziały", "N", 3500, 231, 305, "B.III.5"},
        {237, "A", "6. Inne papiery wartościowe", "N", 3600, 231, 206, "B.III.6"},
        {238, "A", "7. Inne krótkoterminowe aktywa finansowe", "N", 3700, 231, 207, "B.III.7"},
        {239, "A", "IV. Rozliczenia międzyokresowe", "N", 3800, 72, 208, "B.IV"},
        {240, "P", "1. Zysk netto (+)", "N", 400, 19, 209, "A.II.1"},
        {241, "P", "2. Strata netto (-)", "N", 500, 19, 210, "A.II.2"},
        {242, "P", "B. Państwowe fundusze celowe", "T", 1000, 0, 211, "B"},
        {243, "P", "C. Zobowiązania i rezerwy na zobowiązania", "N", 2000, 0, 212, "C"},
        {244, "P", "I. Zobowiązania długoterminowe", "N", 2100, 243, 213, "C.I"},
        {245, "P", "II. Zobowiązania krótkoterminowe", "N", 2200, 243, 214, "C.II"},
        {246, "P", "1. Zobowiązania z tytułu dostaw i usług", "N", 2300, 245, 215, "C.II.1"},
        {247, "P", "2. Zobowiązania wobec budżetów", "N", 2400, 245, 216, "C.II.2"},
        {248, "P", "3. Zobowiązania z tytułu ubezpieczeń i innych świadczeń", "N", 2500, 245, 217, "C.II.3"},
        {249, "P", "4. Zobowiązania z tytułu wynagrodzeń", "N", 2600, 245, 218, "C.II.4"},
        {250, "P", "5. Pozostałe zobowiązania", "N", 2700, 245, 219, "C.II.5"},
        {251, "P", "6. Sumy obce (depozytowe, zabezpieczenie wykonania umów)", "N", 2800, 245, 220, "C.II.6"},
        {252, "P", "7. Rozliczenia z tytułu środków na wydatki budżetowe i z tytułu dochodów budżetowych", "N", 2900, 245, 221, "C.II.7"},
        {253, "P", "III. Rezerwy na zobowiązania", "N", 3000, 243, 222, "C.III"},
        {254, "P", "D. Fundusze specjalne", "N", 3100, 0, 223, "D"},
        {255, "P", "1. Zakładowy Fundusz Świadczeń Socjalnych", "N", 3200, 254, 224, "D.1"},
        {256, "P", "2. Inne fundusze", "N", 3300, 254, 225, "D.2"},
    };

    const QDate koniec(2012, 9, 30), od(2012, 10, 1);
    aktualizacja::WTransakcji(b, [&] {
        // The list mixes positions older than 2011 with those written by the step for 2011, such
        // as 405 and 410. An end already set to an earlier day is kept by zakoncz.
        for (int id : {1, 2, 3, 4, 5, 6, 20, 410, 405, 409, 385, 387, 380, 388, 389, 393, 394, 395, 400, 401, 402, 396, 397, 398, 399})
            zakoncz(b, SprPoz, id, koniec);
        // Read once, since the table is needed at two places: here for ending the old symbols and
        // further down for adding the new ones.
        const bool symbole = a.JestTabela(QStringLiteral("S_BILBESTIA"));
        if (symbole)
            for (int id : {95,  96,  99,  100, 101, 105, 106, 107, 108, 110, 111, 113, 114, 159, 115, 116, 117, 119, 120, 121, 150, 151,
                           162, 126, 125, 163, 160, 146, 147, 148, 149, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 145})
                Popraw(b, QStringLiteral("S_BILBESTIA"), QStringLiteral("DKON = ?"),
                       QStringLiteral("WHERE ID_BILBESTIA = ? AND (DKON IS NULL OR DKON > ?)"), {koniec}, {id, koniec});
        // Ended by id. Besides old positions these include 198, 200, 201, 202 and 203, which the
        // step for 2011 opened; their time in the dictionary thus runs from 2011-01-01 to
        // 2012-09-30.
        for (int id : {10,  11,  14,  15,  16,  74,  75,  76,  77,  79,  80,  90,  82,  83,  84,  85,  86,  92,  88,  89,  93,
                       201, 99,  100, 101, 102, 103, 200, 191, 105, 106, 116, 202, 203, 107, 108, 109, 110, 111, 112, 198})
            zakoncz(b, BilPoz, id, koniec);
        // Written through the same fallback as in 2011, with the first day of October 2012 and the
        // table's own bold mark and sum factor.
        for (const PozycjaSpr2011 &p : pozycjeSpr2012) {
            QVariantMap w = pozycjaSpr(p.typ, QString::fromUtf8(p.nazwa), p.parent, p.zastap, p.kolej, od);
            w.insert(QStringLiteral("POGRUB"), QString::fromLatin1(p.pogrub));
            w.insert(QStringLiteral("MNOZNIKSUM"), p.mnoznikSum);
            dodajPozycje(a, SprPoz, p.id, w);
        }
        // Parents may be positions of this same table, for instance 232 under 231 or 254 over 255,
        // and are given by their new ids. The insertion does not look at the parent.
        for (const PozycjaBilansu2012 &p : pozycjeBilansu2012)
            dodajPozycje(a, BilPoz, p.id,
                         {{QStringLiteral("TYP"), QString::fromLatin1(p.typ)},
                          {QStringLiteral("NAZWA"), QString::fromUtf8(p.nazwa)},
                          {QStringLiteral("MOZNADODAC"), QString::fromLatin1(p.moznaDodac)},
                          {QStringLiteral("WIDOCZNE"), QStringLiteral("T")},
                          {QStringLiteral("KOLEJ"), p.kolej},
                          {QStringLiteral("PARENT"), p.parent},
                          {QStringLiteral("TYPSPR"), QStringLiteral("BILJ")},
                          {QStringLiteral("DPOCZ"), od},
                          {QStringLiteral("DKON"), Otwarty}});
        // The symbol is searched by its own id, not by the position's: position 217 belongs to
        // symbol row 186. A symbol row that exists is left as it is, even when its position was
        // written just now.
        if (symbole)
            for (const PozycjaBilansu2012 &p : pozycjeBilansu2012)
                if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM S_BILBESTIA WHERE ID_BILBESTIA = ?"), {p.idSymbolu}))
                    Wykonaj(b, QStringLiteral("INSERT INTO S_BILBESTIA (ID_BILBESTIA, RODZAJ, NAZWA, TYPSPR, SYMBOL, DPOCZ, DKON) "
                                              "VALUES (?, ?, ?, 'BILJ', ?, ?, ?)"),
                            {p.idSymbolu, QString::fromLatin1(p.typ), QString::fromUtf8(p.nazwa), QString::fromLatin1(p.symbol), od, Otwarty});
        // Unlike the step for 2011, no position is copied into the stored lists. Their rows of
        // 2012 and later take the new dates from the dictionary, and rows of positions that have
        // ended get the mark 'D'. This needs the dictionary finished, hence its place after the
        // insertions.
        if (a.JestTabela(JbBilPoz))
            odswiezDatyList(b, JbBilPoz, QStringLiteral("12"));
        // The mapping to the consolidated positions of 2012 and later is made anew.
        if (a.JestTabela(QStringLiteral("BILMAP")) && JestWiersz(b, QStringLiteral("SELECT 1 FROM BILMAP WHERE ROK >= '12'")))
            Wykonaj(b, QStringLiteral("DELETE FROM BILMAP WHERE ROK >= '12'"));
    });
    ZDutils::KomunikatX(QStringLiteral("Uaktualniono pozycje bilansu dla roku 2012. Jeżeli masz już sprawozdania bilansowe za ten okres "
                                       "popraw je."),
                        ZDutils::KomunikatFlaga::Ok);
    return true;
}

// ---- the budget-result report of 2018 ---------------------------------------------------------

namespace {

// A position of the "F" report. The type and the first day are not part of it: the first is the
// same for all, the second is given by the step that writes the table.
struct PozycjaF {
    int id;
    const char *nazwa;
    int parent, kolej;
};
struct NazwaF {
    int id, idNastepcy;       // the position of 2014 and the one that continues it (0: none)
    const char *nazwa;        // in the dictionary
    const char *nazwaWierszy; // in the stored supplement rows
};

    // id, name, parent, order
    const PozycjaF pozycjeF2018[] = {
        {461, "A.  DOCHODY OGÓŁEM  (A1+A2)", 0, 10},
        {462, "A1. Dochody bieżące", 461, 20},
        {463, "A2. Dochody majątkowe w tym:", 461, 30},
        {464, "A21. dochody ze sprzedaży majątku", 463, 40},
        {465, "B.  WYDATKI OGÓŁEM  (B1+B2)", 0, 50},
        {466, "B1. Wydatki bieżące", 465, 60},
        {467, "B2. Wydatki majątkowe", 465, 70},
        {468, "C.  WYNIK BUDŻETU (nadwyżka+ / deficyt-)  (A-B)", 0, 80},
        {469, "C1. Różnica między dochodami bieżącymi a wydatkami bieżącymi  (A1-B1)", 468, 90},
        {470, "D1.  PRZYCHODY OGÓŁEM", 0, 100},
        {471, "D11. kredyty, pożyczki, emisja papierów wartościowych", 470, 110},
        {472, "D111. ze sprzedaży papierów wartościowych", 471, 120},
        {473, "D12. spłata udzielonych pożyczek", 470, 130},
        {474, "D13. nadwyżka z lat ubiegłych", 470, 140},
        {475, "D14. prywatyzacja majątku JST", 470, 150},
        {475, "D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6", 470, 160},
        {476, "D16. inne źródła ", 470, 170},
        {477, "D2.  ROZCHODY OGÓŁEM", 0, 180},
        {478, "D21. spłaty kredytów i pożyczek, wykup papierów ", 477, 190},
        {479, "D211. wykup papierów wartościowych", 478, 200},
        {480, "D22. udzielone pożyczki ", 477, 210},
        {481, "D23. inne cele ", 477, 220},
        {482, "G1. PRZYCHODY z tytułu kredytów, pożyczek, emisji papierów wartościowych na realizację programów i projektów realizowanych z udziałem środków, o których mowa w art. 5 ust.1 pkt 2 ustawy o finansach publicznych, w tym:", 0, 230},
        {483, "G11. ze sprzedaży papierów wartościowych", 482, 240},
        {484, "G2. ROZCHODY z tytułu splaty kredytów, pożyczek, wykupu papierów wartościowych na realizację programów i projektów realizowanych z udziałem środków, o których mowa w art. 5 ust.1 pkt 2 ustawy o finansach publicznych, w tym:", 0, 250},
        {485, "G21.  wykup papierów wartościowych", 484, 260},
        {486, "D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6", 470, 160},
        {487, "F5. Kwota wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego zakładu opieki zdrowotnej przekształconego na zasadach określonych w ustawie o działalności leczniczej", 0, 600},
    };
    // The name for the dictionary and the one for the stored rows are kept apart because they are
    // not the same text everywhere: for 477 the stored one ends in a space, and for 451 it reads
    // "ust.3" without a space. Do not merge the two columns.
    const NazwaF nazwyF2018[] = {
        {470, 0, "D1.  PRZYCHODY OGÓŁEM z tego:", "D1.  PRZYCHODY OGÓŁEM z tego:"},
        {471, 0, "D11. kredyty, pożyczki, emisja papierów wartościowych w tym:", "D11. kredyty, pożyczki, emisja papierów wartościowych w tym:"},
        {472, 0, "D111. ze sprzedaży papierów wartościowych 2)", "D111. ze sprzedaży papierów wartościowych 2)"},
        {486, 0, "D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6 ustawy o finansach publicznych", "D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6 ustawy o finansach publicznych"},
        {477, 0, "D2.  ROZCHODY OGÓŁEM z tego:", "D2.  ROZCHODY OGÓŁEM z tego: "},
        {478, 0, "D21. spłaty kredytów i pożyczek, wykup papierów wartościowych w tym:", "D21. spłaty kredytów i pożyczek, wykup papierów wartościowych w tym:"},
        {479, 0, "D211. wykup papierów wartościowych 2)", "D211. wykup papierów wartościowych 2)"},
        {439, 454, "E. FINANSOWANIE DEFICYTU 5) (E1+E2+E3+E4+E5) z tego:", "E. FINANSOWANIE DEFICYTU 5) (E1+E2+E3+E4+E5) z tego:"},
        {440, 455, "E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego 6)", "E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego 6)"},
        {448, 0, "F13. wykup papierów wartościowych, spłata kredytów i pożyczek zaciągniętych na spłatę przejętych zobowiązań samodzielnego publicznego zakładu opieki zdrowotnej 7)", "F13. wykup papierów wartościowych, spłata kredytów i pożyczek zaciągniętych na spłatę przejętych zobowiązań samodzielnego publicznego zakładu opieki zdrowotnej 7)"},
        {451, 453, "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust. 3 ustawy o finansach publicznych 8)", "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust.3 ustawy o finansach publicznych 8)"},
        {452, 0, "F4. Kwota planowanych wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego ZOZ przekształconego na zasadach określonych w ustawie o działalności leczniczej 9)", "F4. Kwota planowanych wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego ZOZ przekształconego na zasadach określonych w ustawie o działalności leczniczej 9)"},
        {487, 0, "F5. Kwota wykonanych wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego ZOZ przekształconego na zasadach określonych w ustawie o działalności leczniczej 9)", "F5. Kwota wykonanych wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego ZOZ przekształconego na zasadach określonych w ustawie o działalności leczniczej 9)"},
        {483, 0, "G11. ze sprzedaży papierów wartościowych 10)", "G11. ze sprzedaży papierów wartościowych 10)"},
        {485, 0, "G21.  wykup papierów wartościowych 10)", "G21.  wykup papierów wartościowych 10)"},
    };


// Id, name, parent and order of the supplement's positions from 2014. 439 to 444 and 451 are the
// ids that PrzenumerujPozycjeF2 replaces from 2015; it takes 451 as the sign that this table has
// been written, so it must run after the step for 2014.
const PozycjaF pozycjeF2014[] = {
        {439, "E. FINANSOWANIE DEFICYTU  (E1+E2+E3+E4+E5) z tego:", 10, 10},
        {440, "E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego", 439, 20},
        {441, "E2. kredyty i pożyczki", 439, 30},
        {442, "E3. prywatyzacja majątku jednostki samorządu terytorialnego", 439, 40},
        {443, "E4. nadwyżka budżetu jednostki samorządu terytorialnego z lat ubiegłych", 439, 50},
        {444, "E5. wolne środki jako nadwyżka środków pieniężnych na rachunku bieżącym budżetu jednostki samorządu terytorialnego, wynikających z rozliczeń wyemitowanych papierów wartościowych, kredytów i pożyczek z lat ubiegłych", 439, 60},
        {445, "F1. Łączna kwota wyłączeń z relacji, o której mowa w art. 243 ust. 1 ustawy o finansach publicznych w okresie sprawozdawczym w tym:", 0, 100},
        {446, "F11. kwota wyłączeń, o których mowa w art. 243 ust. 3 ustawy o finansach publicznych", 445, 150},
        {447, "F12. kwota wyłączeń, o których mowa w art. 243 ust. 3a ustawy o finansach publicznych", 445, 160},
        {448, "F13. wykup papierów wartościowych, spłata kredytów i pożyczek zaciągniętych na spłatę przejętych zobowiązań samodzielnego publicznego zakładu opieki zdrowotnej ", 445, 180},
        {449, "F14. wykup obligacji nominowanych w walutach obcych wyemitowanych na zagraniczne rynki przed 1 stycznia 2010 r.  ", 445, 190},
        {450, "F2. Zobowiązania związku współtworzonego przez jednostkę samorządu terytorialnego przypadające do spłaty w roku budżetowym", 0, 300},
        {451, "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ustawy o finansach publicznych ", 0, 400},
        {452, "F4. Kwota wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego zakładu opieki zdrowotnej przekształconego na zasadach określonych w ustawie o działalności leczniczej ", 0, 500},
    };

// The positions of the budget-result report go into every dictionary: a
// budget unit's installation receives and shows that report too.
bool sloPozycjiF(TAktualizacjaBazy &a)
{
    return a.JestTabela(SprPoz);
}

// Writes the entries whose id lies between the two bounds, both included, in the order of the
// table. No predecessor is recorded (ZASTAP 0), and all begin on 2018-01-01.
void dodajPozycjeF(TAktualizacjaBazy &a, int od_, int do_)
{
    // The second position under an id already written (D15 under 475) is
    // refused; it enters under an id of its own.
    for (const PozycjaF &p : pozycjeF2018)
        if (p.id >= od_ && p.id <= do_)
            dodajPozycje(a, SprPoz, p.id, pozycjaSpr("F", QString::fromUtf8(p.nazwa), p.parent, 0, p.kolej, Od2018));
}

} // namespace

bool AktualizujSlowniki2018(TAktualizacjaBazy &a)
{
    // Runs before the position writes and outside their transaction, also when the database has no
    // S_SPRPOZ. Its result does not influence this step's answer.
    KrokiWydrukow::WersjeRB50iRB33_2018(a);
    // Stops at 485, although the table goes on: 486 and 487 are left to DodajPozycjeF2018, so that
    // a database which already went through this step still receives them.
    if (sloPozycjiF(a))
        aktualizacja::WTransakcji(a.Baza(), [&] { dodajPozycjeF(a, 461, 485); });
    return true;
}

bool DodajPozycjeF2018(TAktualizacjaBazy &a)
{
    // Adds the two positions left out by the range above. 486 is the D15 position that could not
    // be written under 475.
    if (sloPozycjiF(a))
        aktualizacja::WTransakcji(a.Baza(), [&] { dodajPozycjeF(a, 486, 487); });
    return true;
}

bool PoprawNazwyPozycjiF2018(TAktualizacjaBazy &a)
{
    // Changes names and nothing else: ids, dates and amounts stay. It works on positions of 2018
    // as well as on the older supplement positions, and has to follow the steps that write them,
    // since a missing position is not added here.
    if (!sloPozycjiF(a))
        return true;
    db::Database &b = a.Baza();
    const bool uzupelnienie = a.JestTabela(QStringLiteral("F2UZUPELNIENIE"));
    aktualizacja::WTransakcji(b, [&] {
        for (const NazwaF &n : nazwyF2018) {
            // The same condition fits both tables, as each has ID_S_SPRPO and NAZWA. Its three
            // values are the two ids and the new name; the last keeps rows with the right name out
            // of the update.
            const QString warunek = QStringLiteral("WHERE (ID_S_SPRPO = ? OR ID_S_SPRPO = ?) AND (NAZWA IS NULL OR NAZWA <> ?)");
            const QString nazwa = QString::fromUtf8(n.nazwa), nazwaWierszy = QString::fromUtf8(n.nazwaWierszy);
            // Without a successor the id is simply given twice, so one condition serves both
            // cases. The entry 439 with 454 renames both positions; the entry 470 with 0 binds 470
            // and 470.
            const int drugi = n.idNastepcy ? n.idNastepcy : n.id;
            Popraw(b, SprPoz, QStringLiteral("NAZWA = ?"), warunek, {nazwa}, {n.id, drugi, nazwa});
            // The stored rows carry a copy of the name, so changing the dictionary alone would
            // leave reports already stored with the old text. All their years are changed, as no
            // ROK is asked for.
            if (uzupelnienie)
                Popraw(b, QStringLiteral("F2UZUPELNIENIE"), QStringLiteral("NAZWA = ?"), warunek, {nazwaWierszy}, {n.id, drugi, nazwaWierszy});
        }
    });
    return true;
}

// ---- the expenditure paragraph groups of 2019 ------------------------------------------------------

bool DodajKodGrPar(TAktualizacjaBazy &a)
{
    // Adds the expenditure groups missing in S_GRPAR and fills GRUPYPAR with their paragraphs.
    // Both tables are required, since the paragraphs refer to the id of the group. Paragraphs
    // found beyond those listed are not removed.
    db::Database &b = a.Baza();
    if (!a.JestTabela(QStringLiteral("S_GRPAR")) || !a.JestTabela(QStringLiteral("GRUPYPAR")))
        return true;
    const QString p1 = QStringLiteral("401, 402, 404, 405, 406, 407, 408, 409, 410, 411, 412, 417, 418, 478");
    // Three digits each, separated by commas; the list is taken apart further down. 427, 428 and
    // 429 occur twice, which the search before the insertion absorbs.
    const QString p2 = QStringLiteral(
        "201, 202, 203, 204, 206, 211, 212, 213, 216, 219, 221, 222, 223, 224, 225, 228, 229, 230, 237, 238, 239, 240, 242, 244, 245, 246, 247, "
        "260, 261, 268, 269, 270, 274, 275, 276, 277, 279, 284, 285, 286, 287, 289, 291, 292, 293, "
        "294, 295, 296, 297, 298, 299, 400, 403, 413, 414, 415, 416, 419, 420, 421, 422, 423, 424, 425, 426, 427, 428, 429, 430, 431, 432, 433, "
        "434, 436, 438, 439, 440, 441, 442, 443, 444, 445, 446, 447, 448, 449, 450, 451, 452, "
        "453, 454, 455, 456, 457, 458, 459, 460, 461, 462, 463, 464, 465, 466, 467, 468, 469, 470, 472, 476, 477, 481, 488, 489, 490, 491, 493, "
        "494, 495, 496, 497, 498, 808, 810, 814, 851, 852, 853, 854, 855, 856, 857, 427, 428, 429");
    // The part shared by p3 and p3x. The two differ in their second paragraph: 220 for group 1200,
    // and 205 for the groups 1201 to 1203.
    const QString p3Ogon = QStringLiteral("226, 227, 231, 232, 233, 236, 241, 243, 248, 249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, "
                                          "262, 263, 264, 265, 266, 271, 272, 273, 278, 280, 281, 282, 283, 288, 290");
    const QString p3 = QStringLiteral("200, 220, ") + p3Ogon;
    const QString p3x = QStringLiteral("200, 205, ") + p3Ogon;
    const QString p4 = QStringLiteral("302, 303, 304, 305, 307, 311, 320, 321, 324, 325, 326");
    const QString p5 = QStringLiteral("605, 606, 613, 614, 617, 658, 666, 669, 680");
    const QString p6 = QStringLiteral("619, 620, 621, 622, 623, 630, 656, 657, 659, 661, 662, 663, 664, 665");
    // As p6, with 625 in addition. Group 1610 uses the shorter list, 1611 and 1612 this one.
    const QString p6x = QStringLiteral("619, 620, 621, 622, 623, 625, 630, 656, 657, 659, 661, 662, 663, 664, 665");
    // The groups in the order written, with their paragraphs. The paragraphs
    // of the groups "B1102" and "B1103" are their own (the second has none).
    const std::pair<const char *, QString> grupy[] = {
        {"1400", p1},  {"1100", p2},  {"1200", p3},  {"1300", p4},  {"1401", p1},  {"1402", p1},  {"1403", p1},
        {"1101", p2},  {"B1102", p2}, {"B1103", {}}, {"1201", p3x}, {"1202", p3x}, {"1203", p3x}, {"1301", p4},
        {"1302", p4},  {"1303", p4},  {"1600", p5},  {"1601", p5},  {"1602", p5},  {"1610", p6},  {"1611", p6x},
        {"1612", p6x}, {"1620", QStringLiteral("601")}, {"1630", QStringLiteral("603")}, {"1800", QStringLiteral("802, 803")},
        {"1810", QStringLiteral("801, 806, 807, 809, 811, 812, 813")},
    };
    // Fetched once before the transaction and used for every missing group. Either may be absent;
    // that matters just when a group has to be written, and then the check of the id below reports
    // it.
    const auto def = a.Kontekst().KatalogBazy().tableAt(QStringLiteral("S_GRPAR"));
    const auto dane = a.Kontekst().DaneStartoweTabeli(QStringLiteral("S_GRPAR"));
    aktualizacja::WTransakcji(b, [&] {
        for (const auto &[kod_, paragrafy] : grupy) {
            const QString kod = QString::fromLatin1(kod_);
            // Used twice: to see whether the group exists, and to read its id afterwards. It asks
            // for PRZEPLYW 'W', so a group with the same code but another PRZEPLYW does not count
            // as found.
            const QString szukaj = QStringLiteral("SELECT ID_GRPAR FROM S_GRPAR WHERE PRZEPLYW = 'W' AND KOD_GRPAR = ?");
            if (!JestWiersz(b, szukaj, {kod})) {
                // The group as the program's dictionary has it.
                const int k = dane ? dane->header.indexOf(QStringLiteral("KOD_GRPAR")) : -1;
                for (const auto &r : dane ? dane->rows : QList<QList<std::optional<QString>>>{}) {
                    // A missing code column, a row too short for it and a null code all lead to
                    // the next row. The comparison is with the whole code, so "1100" does not
                    // match "B1102".
                    if (k < 0 || k >= r.size() || r.at(k).value_or(QString()) != kod)
                        continue;
                    QVariantMap w;
                    for (int i = 0; i < dane->header.size() && i < r.size(); ++i)
                        if (const db::schema::ColumnDef *c = def ? def->column(dane->header.at(i).toUpper()) : nullptr)
                            w.insert(c->name.toUpper(), db::schema::seedValue(*c, r.at(i), b.engine()));
                    wstaw(b, QStringLiteral("S_GRPAR"), w);
                    // The first row with the code is enough. Going on would insert a second group
                    // if the dictionary named the code again.
                    break;
                }
            }
            // The id is read back from the database and not taken from the dictionary's row, so it
            // is right both for a group just written and for one that was there before, possibly
            // under another id. No id means that the group could not be supplied, and the
            // exception leaves the transaction's body before any paragraph of that group is
            // written.
            const QVariant id = db::scalar(b, szukaj, {kod});
            if (!id.isValid() || id.isNull())
                throw EAbstractError(QStringLiteral("W słowniku grup paragrafów programu brak grupy %1.").arg(kod));
            // SkipEmptyParts makes the empty list of "B1103" yield no paragraphs at all, so that
            // group is written without any. Without it, an empty text would give one empty part
            // and end in the conversion error below.
            for (const QString &p : paragrafy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                const int numer = p.trimmed().toInt(&ok);
                if (!ok)
                    throw EConvertError(QStringLiteral("Niepoprawny numer paragrafu „%1” grupy %2.").arg(p.trimmed(), kod));
                // Brings the number to three digits with leading zeros, the form in which PAR is
                // searched and stored: 401 stays "401", and a 5 would become "005". Going through
                // a number also removes the space that follows each comma.
                const QString par = QStringLiteral("%1").arg(numer, 3, 10, QLatin1Char('0'));
                // A paragraph named twice in a group counts once.
                if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM GRUPYPAR WHERE ID_GRPAR = ? AND PAR = ? AND HIST = 0"), {id, par}))
                    Wykonaj(b, QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (?, 0, ?)"), {par, id});
            }
        }
    });
    return true;
}

// ---- the dictionaries of 2014 -----------------------------------------------------------------

bool AktualizujSlowniki2014(TAktualizacjaBazy &a)
{
    // Three independent additions in one transaction: the positions of the "F" report, the report
    // type NWS, and reporting periods. Each checks for its own table, so a database that lacks one
    // still gets the others.
    db::Database &b = a.Baza();
    const QDate od(2014, 1, 1);
    aktualizacja::WTransakcji(b, [&] {
        if (sloPozycjiF(a))
            for (const PozycjaF &p : pozycjeF2014)
                dodajPozycje(a, SprPoz, p.id, pozycjaSpr("F", QString::fromUtf8(p.nazwa), p.parent, 0, p.kolej, od));
        // The type is written before its periods. A row that exists is left alone, also when its
        // name differs.
        if (a.JestTabela(QStringLiteral("S_TYPSPR")) && !JestWiersz(b, QStringLiteral("SELECT 1 FROM S_TYPSPR WHERE TYPSPR = 'NWS'")))
            Wykonaj(b, QStringLiteral("INSERT INTO S_TYPSPR (TYPSPR, NAZWA, NAZWAS, GMPW) VALUES ('NWS', ?, 'Rb-NWS', 'GMPWZ')"),
                    {QStringLiteral("Sprawozdanie z wykonania planu wydatków, które nie wygasły")});
        // The reporting periods of the NWS report and two more of Rb-30, in
        // the program's copy and, where the database has it, the shared one.
        for (const QString &tabela : {QStringLiteral("S_TYPOKR"), QStringLiteral("JBS_TYPOKR")}) {
            // One of the two tables may be absent without harm to the other; the six pairs are
            // then offered to the remaining table alone.
            if (!a.JestTabela(tabela))
                continue;
            // Six pairs of report type and period, each searched with sub-period '0' before it is
            // inserted. NWS gets the periods 1 to 4, RB30 the periods 1 and 3.
            for (const auto &[typ, okres] : {std::pair{"NWS", "1"}, std::pair{"NWS", "2"}, std::pair{"NWS", "3"}, std::pair{"NWS", "4"},
                                             std::pair{"RB30", "1"}, std::pair{"RB30", "3"}})
                if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND OKRES = ? AND OKRES2 = '0'").arg(tabela),
                                {QString::fromLatin1(typ), QString::fromLatin1(okres)}))
                    Wykonaj(b, QStringLiteral("INSERT INTO %1 (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) "
                                              "VALUES (?, ?, '0', 'GMPWZ', '1', '0', '1')").arg(tabela),
                            {QString::fromLatin1(typ), QString::fromLatin1(okres)});
        }
    });
    // Called after the transaction above has ended, and its answer becomes the answer of the whole
    // step. The dictionary rows are written by then, whatever it answers.
    return KrokiWydrukow::WersjeWydrukow2014(a);
}

// ---- every start: the profit and loss and fund positions of an earlier build -------------------

namespace {

// The ids under which earlier builds kept the positions of the forms from
// October 2012, and the ids they have now (a stored row of 2012 or later
// under the first moves to the second).
const std::pair<int, int> pozycjeWczesniejszychWydan[] = {
    // the profit and loss account
    {1, 413}, {2, 414}, {3, 415}, {4, 416}, {5, 417}, {6, 418}, {7, 419}, {17, 406}, {18, 407}, {20, 420}, {24, 408},
    {27, 421}, {28, 422},
    // the fund statement
    {380, 437}, {385, 423}, {387, 424}, {388, 425}, {389, 426}, {393, 427}, {394, 428}, {395, 429}, {396, 430}, {397, 431},
    {398, 432}, {399, 433}, {400, 434}, {401, 435}, {402, 436}};

// The types that make up the profit and loss account and the three parts of the fund statement. It
// limits pozycjeZSiFJJakDostarczone, so positions of other reports, such as "F", are not
// overwritten.
const QStringList &typyZSiFJ()
{
    static const QStringList t = {QStringLiteral("ZS"), QStringLiteral("FJ"), QStringLiteral("FJZ"), QStringLiteral("FJS"),
                                  QStringLiteral("FJW")};
    return t;
}

// Only those builds wrote these two: the profit and loss account's first
// position begun in 2016, a fund position of 2011 still in force after
// September 2012.
bool slownikWczesniejszegoWydania(db::Database &b)
{
    // Either sign is enough. The second fits a dictionary that was not led through
    // AktualizujSlowniki2012: that step ends 385 on 2012-09-30, which is not later than the day
    // asked for here.
    return JestWiersz(b, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = 1 AND TYPSPR = 'ZS' AND DPOCZ = ?"), {QDate(2016, 1, 1)})
        || JestWiersz(b, QStringLiteral("SELECT 1 FROM S_SPRPOZ WHERE ID_S_SPRPO = 385 AND TYPSPR = 'FJZ' AND DKON > ?"),
                      {QDate(2012, 9, 30)});
}

// The dictionary's rows of the profit and loss account and the fund statement
// as the program delivers them: each written or brought to its values.
void pozycjeZSiFJJakDostarczone(TAktualizacjaBazy &a)
{
    // Goes further than dodajPozycje: a position that exists is overwritten with the delivered
    // values, dates included. That is why it is called just for dictionaries recognised by
    // slownikWczesniejszegoWydania. Without the program's own rows there is nothing to restore
    // from, and the function throws.
    db::Database &b = a.Baza();
    const auto dane = a.Kontekst().DaneStartoweTabeli(SprPoz);
    if (!dane)
        throw EAbstractError(QStringLiteral("Program nie ma słownika pozycji sprawozdań %1.").arg(SprPoz));
    const int id = dane->header.indexOf(QStringLiteral("ID_S_SPRPO")), typ = dane->header.indexOf(QStringLiteral("TYPSPR"));
    for (const auto &r : dane->rows) {
        // value() answers an empty optional for a position beyond the row's end, so short rows are
        // skipped like those with a null id or type. The type is trimmed before the comparison, as
        // padded text would not be found in the list.
        if (id < 0 || typ < 0 || !r.value(typ) || !typyZSiFJ().contains(r.value(typ)->trimmed()) || !r.value(id))
            continue;
        const int n = r.value(id)->toInt();
        // Fetches the row again by its id, this time with the cells turned into values of the
        // database engine; `r` itself holds plain text.
        const std::optional<QVariantMap> w = wierszSlownika(a, SprPoz, n);
        if (!w)
            continue;
        if (!jestPozycja(b, SprPoz, n)) {
            wstaw(b, SprPoz, *w);
            continue;
        }
        // Builds one assignment per column of the delivered row. The id is left out because it is
        // the search key, and its value is appended at the very end, for the question mark of the
        // WHERE part.
        QStringList zmiany;
        QVariantList wartosci;
        for (auto it = w->cbegin(); it != w->cend(); ++it) {
            if (it.key() == QLatin1String("ID_S_SPRPO"))
                continue;
            zmiany << it.key() + QStringLiteral(" = ?");
            wartosci << it.value();
        }
        Wykonaj(b, QStringLiteral("UPDATE S_SPRPOZ SET %1 WHERE ID_S_SPRPO = ?").arg(zmiany.join(QStringLiteral(", "))), wartosci << n);
    }
}

} // namespace

bool PoprawPozycjeZSiFJWczesniejszychWydan(TAktualizacjaBazy &a)
{
    // Runs on every start, so the cheap test comes first: without one of the two signs nothing is
    // read or written beyond it.
    db::Database &b = a.Baza();
    if (!a.JestTabela(SprPoz) || !slownikWczesniejszegoWydania(b))
        return true;
    aktualizacja::WTransakcji(b, [&] {
        // The dictionary is put right first, because przeniesWiersze takes names, order and
        // parents from it for the stored rows.
        pozycjeZSiFJJakDostarczone(a);
        // The stored rows of the forms from October 2012 take the positions'
        // present ids, names, order and parents (and the fund's bold mark and
        // sum sign); their amounts stay.
        QStringList tabele;
        // The working tables with the prefix BUF_ are treated like the stored ones, so a report in
        // either takes the new ids. Just the tables found here are changed and later asked whether
        // an old id is still in use.
        for (const char *t : {"JBZS", "BUF_JBZS", "ZS", "BUF_ZS", "JBFJ", "BUF_JBFJ", "FJ", "BUF_FJ"})
            if (a.JestTabela(QString::fromLatin1(t)))
                tabele << QString::fromLatin1(t);
        for (const QString &tabela : std::as_const(tabele)) {
            // The tables differ in their columns, so those to copy are chosen for each one. Asking
            // for a column that is absent would make the UPDATE fail for the whole table.
            const QStringList obecne = b.structure().columnNames(tabela);
            QStringList kolumny;
            for (const char *k : {"NAZWA", "KOLEJ", "PARENT", "POGRUB", "MNOZNIKSUM"})
                if (obecne.contains(QString::fromLatin1(k), Qt::CaseInsensitive))
                    kolumny << QString::fromLatin1(k);
            // "11" as an excluded bound means the rows of 2012 and later. No new id occurs among
            // the old ones, so a row moved once is not caught again by a later pair and the order
            // of the pairs does not matter.
            for (const auto &[stara, nowa] : pozycjeWczesniejszychWydan)
                przeniesWiersze(b, tabela, stara, nowa, QStringLiteral("11"), kolumny);
        }
        // Ids the program's dictionary has not go, unless a row still uses one.
        for (const auto &para : pozycjeWczesniejszychWydan) {
            const int stara = para.first;
            // Two reasons to pass an id over: the program's own dictionary has it, so it is a
            // valid position, or the database does not have it any more.
            if (wierszSlownika(a, SprPoz, stara) || !jestPozycja(b, SprPoz, stara))
                continue;
            // Has to come after the rows were moved, since before that the old ids would still be
            // in use. Rows of 2011 and earlier were not moved, so an id they bear is found here
            // and its position is kept. In a database with none of the tables the id counts as
            // unused.
            if (std::none_of(tabele.cbegin(), tabele.cend(), [&](const QString &t) {
                    return JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE ID_S_SPRPO = ?").arg(t), {stara});
                }))
                Wykonaj(b, QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO = ?"), {stara});
        }
    });
    return true;
}

bool UzupelnijOkresyIPozycjeStarszychLat(TAktualizacjaBazy &a)
{
    // Two separate repairs in one transaction. Each checks its own table and its own starting
    // data, so one is made even when the other has nothing to work on.
    db::Database &b = a.Baza();
    aktualizacja::WTransakcji(b, [&] {
        // The periods of Rb-31, Rb-32 and U that a new database has: a
        // database made before lacked them, and its units' lists of a new
        // period did not name these reports.
        const QString okresy = QStringLiteral("JBS_TYPOKR");
        const auto def = a.Kontekst().KatalogBazy().tableAt(okresy);
        const auto dane = a.Kontekst().DaneStartoweTabeli(okresy);
        // All three are needed: the table to write to, the definition for converting the values
        // and the delivered rows themselves.
        if (a.JestTabela(okresy) && def && dane) {
            const int typ = dane->header.indexOf(QStringLiteral("TYPSPR")), okres = dane->header.indexOf(QStringLiteral("OKRES")),
                      okres2 = dane->header.indexOf(QStringLiteral("OKRES2"));
            const QStringList typy = {QStringLiteral("RB31"), QStringLiteral("RB32"), QStringLiteral("U")};
            for (const auto &r : dane->rows) {
                // A row is used when the three key columns exist, its length equals the header's,
                // and all three cells are filled. Unlike wierszStartowy, which accepts a short
                // row, this check refuses one outright.
                if (typ < 0 || okres < 0 || okres2 < 0 || r.size() != dane->header.size() || !r.at(typ) || !r.at(okres) || !r.at(okres2)
                    || !typy.contains(*r.at(typ)))
                    continue;
                // Type, period and sub-period together identify a row. One that is present keeps
                // its other values, even if they differ from the delivered ones.
                if (!JestWiersz(b, QStringLiteral("SELECT 1 FROM JBS_TYPOKR WHERE TYPSPR = ? AND OKRES = ? AND OKRES2 = ?"),
                                {*r.at(typ), *r.at(okres), r.at(okres2)->toInt()}))
                    wstaw(b, okresy, wierszStartowy(*def, *dane, r, b.engine()));
            }
        }
        // The unit's balance positions that hold from October 2012, as a new
        // database dates them: a database made before dated them from 2018.
        const QString bilans = QStringLiteral("S_BILANSPOZ");
        const auto pozycje = a.Kontekst().DaneStartoweTabeli(bilans);
        if (a.JestTabela(bilans) && pozycje) {
            // Just the id and the first day are read from the delivered rows; the rest of a
            // position is not compared or changed.
            const int id = pozycje->header.indexOf(QStringLiteral("ID_S_BILPOZ")), od = pozycje->header.indexOf(QStringLiteral("DPOCZ"));
            const QDate pazdziernik2012(2012, 10, 1), rok2018(2018, 1, 1);
            // The first value belongs to the DPOCZ in front of the id list, so it has to be in the
            // list before any id. Since the condition asks for 2018-01-01, a position with any
            // other first day keeps it.
            QVariantList warunki = {rok2018};
            // One question mark per id. With the ids 217 and 218 the condition ends in IN (?, ?)
            // and the values are 2018-01-01, 217, 218. With no id the statement is not sent,
            // because an empty IN list is not valid in standard SQL.
            QStringList znaki;
            for (const auto &r : pozycje->rows)
                if (id >= 0 && od >= 0 && r.size() == pozycje->header.size() && r.at(id) && r.at(od)
                    && QDate::fromString(*r.at(od), Qt::ISODate) == pazdziernik2012) {
                    // Id and question mark are added together, which keeps the number of values
                    // one above the number of marks in the IN list, that one being the date.
                    warunki << r.at(id)->toInt();
                    znaki << QStringLiteral("?");
                }
            // One statement for all of them: a database that has the dates is only read.
            if (!znaki.isEmpty())
                Popraw(b, bilans, QStringLiteral("DPOCZ = ?"),
                       QStringLiteral("WHERE DPOCZ = ? AND ID_S_BILPOZ IN (%1)").arg(znaki.join(QStringLiteral(", "))), {pazdziernik2012},
                       warunki);
        }
    });
    return true;
}

} // namespace KrokiSlownikow
