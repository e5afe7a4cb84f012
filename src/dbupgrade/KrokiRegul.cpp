/*
 * Brings the tables of verification rules up to date: it ends rules by setting DKON, adds their
 * successors and writes rows from the dictionary delivered with the program. The upgrade steps
 * take a TAktualizacjaBazy, pass over a table the database lacks and report a failed statement by
 * an exception. A step that writes from the dictionary lists rule names, has TSlownikRegul look up
 * their rows and hands these to wpiszWiersze inside wCalosci, which undoes a failed unit. Where an
 * old rule and its successor can share a name, the old one must be ended before the new one is
 * inserted.
 */
#include "dbupgrade/KrokiRegul.h"

#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/ApdejtSBledy.h"
#include "dbupgrade/SqlAktualizacji.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Introspection.h"
#include "platform/db/PrzygotowaneWTransakcji.h"
#include "platform/db/Schema.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QSet>

namespace KrokiRegul {

namespace {

using aktualizacja::JestWiersz;
using aktualizacja::Wykonaj;

// The end date of a rule that has no end. It is a real date and not null, so a test such as DKON >
// ? finds the open rules together with those that end after the given day.
const QDate Otwarty(2080, 12, 31);
const QString JB = QStringLiteral("JBS_BLEDY");
const QString JBPL = QStringLiteral("JBS_BLEDYPL");

// Tells wpiszReguly and zakonczPo which table holds a rule type. The rules named BILJ8 are an
// exception: they have the type "BILJ" but are written to JBS_BLEDY by
// WpiszBilansoweWSlowniki2008kw4 itself, so their table must not be looked up here.
QString tabelaTypu(const QString &typ)
{
    // The balance-sheet rules are kept beside the others, in the second table.
    return typ == QLatin1String("BILJ") ? JBPL : JB;
}

// Runs `praca` so that a failure leaves nothing of it: inside the ladder's
// transaction through a savepoint, otherwise in a transaction of its own.
void wCalosci(db::Database &b, const std::function<void()> &praca)
{
    // Calls may nest: RegulyF2018 wraps its whole work, and each kopiujRegule inside wraps its own
    // part. The outermost call then opens the transaction and the inner ones take the savepoint
    // path.
    if (!b.inTransaction()) {
        aktualizacja::WTransakcji(b, praca);
        return;
    }
    // The counter lives as long as the process, so nested calls get different names: an outer call
    // takes REGULA_1, a call within its work REGULA_2. With one shared name the inner and outer
    // savepoints could not be told apart.
    static int licznik = 0;
    const QString punkt = QStringLiteral("REGULA_%1").arg(++licznik);
    Wykonaj(b, QStringLiteral("SAVEPOINT ") + punkt);
    try {
        praca();
    } catch (...) {
        try {
            Wykonaj(b, QStringLiteral("ROLLBACK TO SAVEPOINT ") + punkt);
            // Rolling back to a savepoint undoes the work but leaves the savepoint itself
            // standing, so it is released as well before the surrounding transaction goes on.
            Wykonaj(b, QStringLiteral("RELEASE SAVEPOINT ") + punkt);
        } catch (...) {
            // The failure of the work is the one to report.
        }
        // Passes on the error of the work, even when the rollback failed too: the inner handler
        // has ended by now, so the outer exception is the current one again.
        throw;
    }
    Wykonaj(b, QStringLiteral("RELEASE SAVEPOINT ") + punkt);
}

// An insert of a row given by column names; only the columns the table has
// are written, each value bound (into `wartosci`).
QString sqlWstawienia(const QString &tabela, const QVariantMap &wiersz, const QStringList &kolumnyTabeli, QVariantList &wartosci)
{
    // Name and value are appended in the same pass, which keeps the placeholders in step with
    // `wartosci`: KOLEJN 5 and TYPSPR "Z" give "(KOLEJN, TYPSPR) VALUES (?, ?)" with 5, "Z". The
    // map is sorted by key, so rows with the same columns produce the same text, and wpiszWiersze
    // can reuse one statement for them.
    QStringList kolumny;
    wartosci.clear();
    for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it) {
        if (!kolumnyTabeli.contains(it.key(), Qt::CaseInsensitive))
            continue;
        kolumny << it.key();
        wartosci << it.value();
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela, kolumny.join(QStringLiteral(", ")), QStringList(kolumny.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
}

// Inserts a single row without looking for an existing one; callers test with jestRegula first.
// Keys the table has no column for are dropped silently, so one map can serve tables of different
// layouts.
void wstawWiersz(db::Database &b, const QString &tabela, const QVariantMap &wiersz, const QStringList &kolumnyTabeli)
{
    QVariantList wartosci;
    const QString sql = sqlWstawienia(tabela, wiersz, kolumnyTabeli, wartosci);
    Wykonaj(b, sql, wartosci);
}

// The names come back in upper case because wpiszWiersze compares them with the dictionary's
// upper-case keys, and that comparison is case-sensitive.
QStringList kolumnyTabeli(db::Database &b, const QString &tabela)
{
    QStringList out;
    for (const QString &k : b.structure().columnNames(tabela))
        out << k.toUpper();
    return out;
}

// A rule row is identified here by these four columns. The dates are no part of the test, so a row
// that has already ended counts as present too.
bool jestRegula(db::Database &b, const QString &tabela, const QString &typ, const QString &funkcja, const QString &pole, int kolejn)
{
    return JestWiersz(b, QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ? AND POLE = ? AND KOLEJN = ?").arg(tabela),
                      {typ, funkcja, pole, kolejn});
}

// The successor of a rule: the first row of the old one with `zmiany` laid
// over it, valid from 2018.
bool kopiujRegule(db::Database &b, const QString &tabela, const QString &typ, const QString &funkcja, const QVariantMap &zmiany)
{
    // Tells whether the old rule was found, not whether a row was inserted: it is also true when
    // the successor was already there, and false only when there was nothing to copy.
    bool skopiowano = false;
    wCalosci(b, [&] {
        const QList<QVariantMap> stare = db::selectMaps(
            b, QStringLiteral("SELECT * FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ? ORDER BY KOLEJN, POLE").arg(tabela), {typ, funkcja});
        // Without an old rule there is no source for the remaining columns, so nothing is ended
        // and no successor is written.
        if (stare.isEmpty())
            return;
        // Ends all rows of the old name and must come before the insert. If the successor kept the
        // same function name, an end written afterwards would close the new row as well. The
        // source row was read beforehand, so the update does not disturb it.
        ZakonczBlad(b, tabela, typ, funkcja);
        QVariantMap nowy = stare.first();
        for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it)
            nowy.insert(it.key(), it.value());
        // Set after the overlay, so `zmiany` cannot change the type or the validity dates of the
        // successor.
        nowy.insert(QStringLiteral("TYPSPR"), typ);
        nowy.insert(QStringLiteral("DPOCZ"), PoczatekRegul2018());
        nowy.insert(QStringLiteral("DKON"), Otwarty);
        skopiowano = true;
        // The key is taken from the finished row, after the overlay. If such a row exists the old
        // rule stays ended and nothing is inserted, which keeps a repeated call from adding a
        // second copy.
        if (jestRegula(b, tabela, typ, nowy.value(QStringLiteral("FUNKCJA")).toString(), nowy.value(QStringLiteral("POLE")).toString(),
                       nowy.value(QStringLiteral("KOLEJN")).toInt()))
            return;
        wstawWiersz(b, tabela, nowy, kolumnyTabeli(b, tabela));
    });
    return skopiowano;
}

// ---- the program's rule dictionary ------------------------------------------------------------

struct TRegula {
    QString typ;
    QString funkcja;
    int kolejn = 0;   // 0: the name is enough
};

// Builds list entries without an order number, so that Regula later returns every dictionary row
// of each name.
QList<TRegula> reguly(const QString &typ, std::initializer_list<const char *> nazwy)
{
    QList<TRegula> out;
    for (const char *n : nazwy)
        out.append({typ, QString::fromLatin1(n)});
    return out;
}

// The rows of JBS_BLEDY and JBS_BLEDYPL that the program is delivered with,
// as the storage takes them.
class TSlownikRegul {
public:
    TSlownikRegul(TAktualizacjaBazy &a, const QString &tabela) : m_tabela(tabela)
    {
        // Both parts are needed: the catalogue gives the column types by which the seed text is
        // converted, the seed gives the rows. If either is absent the step stops with an exception
        // and does not write an incomplete set of rules.
        const auto def = a.Kontekst().KatalogBazy().tableAt(tabela);
        const auto dane = a.Kontekst().DaneStartoweTabeli(tabela);
        if (!def || !dane)
            throw EAbstractError(QStringLiteral("Program nie ma słownika reguł weryfikacji %1.").arg(tabela));
        // The same seed text may need a different value in each kind of storage, so the engine
        // goes into every conversion.
        const db::Engine e = a.Baza().engine();
        for (const auto &r : dane->rows) {
            QVariantMap w;
            // Runs to the shorter of header and row. With five header names and a row of three
            // fields, the last two columns are missing from the map, and an insert then leaves
            // them out. Columns the catalogue does not know are skipped too.
            for (int i = 0; i < dane->header.size() && i < r.size(); ++i) {
                const QString nazwa = dane->header.at(i).toUpper();
                if (const db::schema::ColumnDef *c = def->column(nazwa))
                    w.insert(nazwa, db::schema::seedValue(*c, r.at(i), e));
            }
            // The line break between the parts keeps them apart: type "A" with function "BC" and
            // type "AB" with function "C" would otherwise give the same key.
            const QString klucz = w.value(QStringLiteral("TYPSPR")).toString() + QLatin1Char('\n') + w.value(QStringLiteral("FUNKCJA")).toString();
            // The index is noted before the row is appended, so size() is the position the row is
            // about to take: 0 for the first one.
            m_wedlugNazwy[klucz].append(m_wiersze.size());
            m_wiersze.append(w);
        }
    }

    const QList<QVariantMap> &Wiersze() const { return m_wiersze; }

    // Collects the rows of a name in dictionary order, narrowed to one order number when the entry
    // gives one. The result is never empty: an unknown name or number throws, so a mistyped list
    // entry is noticed at once. The rows are copies and may be changed freely.
    QList<QVariantMap> Regula(const TRegula &r) const
    {
        QList<QVariantMap> out;
        for (int i : m_wedlugNazwy.value(r.typ + QLatin1Char('\n') + r.funkcja))
            if (r.kolejn == 0 || m_wiersze.at(i).value(QStringLiteral("KOLEJN")).toInt() == r.kolejn)
                out.append(m_wiersze.at(i));
        if (out.isEmpty())
            throw EAbstractError(QStringLiteral("W słowniku reguł weryfikacji programu (%1) brak reguły %2 sprawozdania %3.")
                                     .arg(m_tabela, r.funkcja, r.typ));
        return out;
    }

    // The dictionary names the rule on more than one row (told apart by KOLEJN).
    bool Wielokrotna(const QVariantMap &w) const
    {
        // Counts in the whole dictionary, not in the rows about to be written. A list entry with a
        // fixed order number is therefore still recognised as one of several.
        return m_wedlugNazwy
                   .value(w.value(QStringLiteral("TYPSPR")).toString() + QLatin1Char('\n') + w.value(QStringLiteral("FUNKCJA")).toString())
                   .size() > 1;
    }

private:
    QString m_tabela;
    QList<QVariantMap> m_wiersze;
    // Type and function lead to positions in m_wiersze. The positions stay valid because rows are
    // only appended, and only in the constructor.
    QHash<QString, QList<int>> m_wedlugNazwy;
};

// The modes differ in their key as well: Nadpisz looks for type, function, field and order number,
// so a row of the same name with another field or number is left alone and a further row is added
// beside it.
enum class Tryb {
    GdyBrak,   // inserted when the table has no rule of that type and name
    Nadpisz,   // inserted, or the row of the same key brought to the values
};

// Writes dictionary rows into a table. GdyBrak looks for the type and name
// (and the order number where the dictionary has the name on several rows).
// The rows go in one transaction: each statement is prepared once for all.
int wpiszWiersze(db::Database &b, const QString &tabela, const TSlownikRegul &slownik, const QList<QVariantMap> &wiersze, Tryb tryb)
{
    const QStringList kolumny = kolumnyTabeli(b, tabela);
    // Declared before the statement cache, so it is destroyed after it and covers the statements'
    // whole life.
    const db::PrzygotowaneWTransakcji przygotowane;
    // Statements are kept by their SQL text. The shared pointer keeps a Statement at one address
    // while the hash grows, so a reference already handed out remains good.
    QHash<QString, std::shared_ptr<db::Statement>> instrukcje;
    auto instrukcja = [&](const QString &sql) -> db::Statement & {
        std::shared_ptr<db::Statement> &st = instrukcje[sql];
        if (!st)
            st = std::make_shared<db::Statement>(b, sql);
        return *st;
    };
    auto jest = [&](const QString &sql, const QVariantList &wartosci) {
        // Only the existence of a first row matters. The answer is read before the reset, and the
        // reset ends the open query so that the same statement can be bound again for the next
        // row.
        db::Statement &st = instrukcja(sql);
        st.bindAll(wartosci).exec();
        const bool wiersz = st.next();
        st.reset();
        return wiersz;
    };
    int wpisane = 0;
    // Works on a copy, so stamping DATA_MOD with today's date does not alter the caller's rows.
    // The stamp replaces the dictionary's own date in both modes.
    for (QVariantMap w : wiersze) {
        w.insert(QStringLiteral("DATA_MOD"), QDate::currentDate());
        const QString typ = w.value(QStringLiteral("TYPSPR")).toString();
        const QString funkcja = w.value(QStringLiteral("FUNKCJA")).toString();
        const QString pole = w.value(QStringLiteral("POLE")).toString();
        const int kolejn = w.value(QStringLiteral("KOLEJN")).toInt();
        if (tryb == Tryb::Nadpisz) {
            // Nadpisz first decides between UPDATE and INSERT. A row found here is rewritten in
            // all columns the dictionary gives, its validity dates included, so local changes to
            // those columns are lost.
            if (jest(QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ? AND POLE = ? AND KOLEJN = ?").arg(tabela),
                     {typ, funkcja, pole, kolejn})) {
                QStringList zmiany;
                QVariantList wartosci;
                for (auto it = w.cbegin(); it != w.cend(); ++it) {
                    // The key columns are left out of the SET part because the WHERE part already
                    // fixes them; columns missing from the table are left out as well.
                    if (!kolumny.contains(it.key()) ||
                        QStringList({QStringLiteral("TYPSPR"), QStringLiteral("FUNKCJA"), QStringLiteral("POLE"), QStringLiteral("KOLEJN")})
                            .contains(it.key()))
                        continue;
                    zmiany << it.key() + QStringLiteral(" = ?");
                    wartosci << it.value();
                }
                // The values are bound in the order of the text: first those of the SET part, then
                // the four of the key.
                instrukcja(QStringLiteral("UPDATE %1 SET %2 WHERE TYPSPR = ? AND FUNKCJA = ? AND POLE = ? AND KOLEJN = ?")
                               .arg(tabela, zmiany.join(QStringLiteral(", "))))
                    .bindAll(wartosci + QVariantList{typ, funkcja, pole, kolejn})
                    .execute();
                // Updated rows count like inserted ones, even when the values were the same
                // before; the result is the number of rows written.
                ++wpisane;
                continue;
            }
        } else {
            // Take a name the dictionary has under order numbers 10 and 20. With the name alone as
            // the test, inserting row 10 would make row 20 look present and it would be skipped.
            // For a name with a single row the number is ignored, so a rule stored under another
            // number is not added twice.
            const bool juzJest = slownik.Wielokrotna(w)
                                     ? jest(QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ? AND KOLEJN = ?").arg(tabela),
                                            {typ, funkcja, kolejn})
                                     : jest(QStringLiteral("SELECT 1 FROM %1 WHERE TYPSPR = ? AND FUNKCJA = ?").arg(tabela), {typ, funkcja});
            if (juzJest)
                continue;
        }
        // Reached in both modes when no matching row was found.
        QVariantList wartosci;
        const QString sql = sqlWstawienia(tabela, w, kolumny, wartosci);
        instrukcja(sql).bindAll(wartosci).execute();
        ++wpisane;
    }
    return wpisane;
}

// The rules of the list into the table of their type, each in one go.
bool wpiszReguly(TAktualizacjaBazy &a, const QList<TRegula> &lista, Tryb tryb, const QVariantMap &zmiany = {})
{
    db::Database &b = a.Baza();
    // Each table's dictionary is converted on first use and then shared by the whole list, since
    // reading the seed for every rule would repeat the same work.
    QHash<QString, std::shared_ptr<TSlownikRegul>> slowniki;
    auto slownik = [&](const QString &tabela) -> TSlownikRegul & {
        auto &s = slowniki[tabela];
        if (!s)
            s = std::make_shared<TSlownikRegul>(a, tabela);
        return *s;
    };
    for (const TRegula &r : lista) {
        const QString tabela = tabelaTypu(r.typ);
        // A table the database lacks is passed over silently, and the result is still true; this
        // function reports failures only by exceptions.
        if (!a.JestTabela(tabela))
            continue;
        TSlownikRegul &s = slownik(tabela);
        // The rows are the caller's own copies, so laying `zmiany` over them leaves the shared
        // dictionary unchanged for later entries of the list.
        QList<QVariantMap> wiersze = s.Regula(r);
        for (QVariantMap &w : wiersze)
            for (auto it = zmiany.cbegin(); it != zmiany.cend(); ++it)
                w.insert(it.key(), it.value());
        // The unit is one rule with all its rows. If a later rule fails, those before it are
        // undone only when an outer transaction is rolled back.
        wCalosci(b, [&] { wpiszWiersze(b, tabela, s, wiersze, tryb); });
    }
    return true;
}

// Ends the rows of the rule that are still valid after `koniec`; an earlier
// end stays.
void zakonczPo(db::Database &b, const QString &typ, const QString &funkcja, const QDate &koniec)
{
    // With an end of 2008-09-30, a row open until 2080-12-31 is shortened and one ended on
    // 2007-12-31 keeps its day. A null DKON does not satisfy the comparison, so such a row is left
    // as it is.
    const QString tabela = tabelaTypu(typ);
    aktualizacja::Popraw(b, tabela, QStringLiteral("DKON = ?"), QStringLiteral("WHERE TYPSPR = ? AND FUNKCJA = ? AND DKON > ?"), {koniec},
                         {typ, funkcja, koniec});
}

} // namespace

QDate KoniecRegul2017()
{
    // Together with PoczatekRegul2018 this forms a joint without gap or overlap: the old rule
    // holds through 31 December and its successor from the next day.
    return QDate(2017, 12, 31);
}

QDate PoczatekRegul2018()
{
    return QDate(2018, 1, 1);
}

// ---- operations on one rule -------------------------------------------------------------------

int ZakonczBlad(db::Database &baza, const QString &tabela, const QString &typ, const QString &funkcja, const QDate &koniec)
{
    // Sets the end without looking at the present one, unlike zakonczPo: a rule that had ended
    // earlier gets the new day too. All rows of the name are affected, whatever their field or
    // order number.
    return Wykonaj(baza, QStringLiteral("UPDATE %1 SET DKON = ? WHERE TYPSPR = ? AND FUNKCJA = ?").arg(tabela), {koniec, typ, funkcja});
}

// Carries a rule on under a new name: only FUNKCJA and the dates differ, while field, text,
// expression and order number come from the old row. The result is false when there is no old
// rule.
bool PrzeniesBlad(db::Database &baza, const QString &tabela, const QString &typ, const QString &funkcja, const QString &nowaFunkcja)
{
    return kopiujRegule(baza, tabela, typ, funkcja, {{QStringLiteral("FUNKCJA"), nowaFunkcja}});
}

// Replaces the content of a rule but not its frame: columns not listed here, among them KOLEJN,
// are inherited from the first row of the old rule. The existence test for the successor therefore
// uses the new field and name with the old order number.
bool ZastapBlad(db::Database &baza, const QString &tabela, const QString &typ, const QString &funkcja, const TNowaRegula &nowa)
{
    return kopiujRegule(baza, tabela, typ, funkcja,
                        {{QStringLiteral("POLE"), nowa.POLE},
                         {QStringLiteral("FUNKCJA"), nowa.FUNKCJA},
                         {QStringLiteral("POLEOPIS"), nowa.POLEOPIS},
                         {QStringLiteral("TRESC"), nowa.TRESC},
                         {QStringLiteral("WYRAZENIE"), nowa.WYRAZENIE},
                         {QStringLiteral("ZAZNACZ"), nowa.ZAZNACZ}});
}

// ---- the balance-sheet family ---------------------------------------------------------------

bool WpiszWeryfikacjeBilansowychWSlowniki(TAktualizacjaBazy &a)
{
    // Written open; the rules of 2008 end most of them at 2008-09-30.
    QList<TRegula> lista = reguly(QStringLiteral("D"), {"D_R4_FJ_I_2_2"}) + reguly(QStringLiteral("W"), {"W_R4_FJ_I_1_2"}) +
                           reguly(QStringLiteral("ZS"), {"ZS_D_III_FJ_I_2_5", "ZS_N_FJ_I_3", "ZS_N_BILJ_A_II_PREV", "ZS_N_BILJ_A_II_CURR"}) +
                           reguly(QStringLiteral("FJ"), {"FJ_I_BILJ_A_I", "FJ_1_1_BILJ_A_II_1_1", "FJ_2_1_BILJ_A_II_1_2", "FJ_3a_BILJ_A_II_1_1",
                                                         "FJ_3b_BILJ_A_II_1_2", "FJ_3c_BILJ_A_III_IV", "FJ_BZ_BILJ_A_I", "FJ_I_2_5_ZS_D_III",
                                                         "FJ_I_3_ZS_N", "FJ_I_1_2_W_R4", "FJ_I_2_2_D_R4"}) +
                           reguly(QStringLiteral("BILJ"), {"BILJ_A_I_FJ_I", "BILJ_A_II_1_1_FJ_I_I", "BILJ_A_II_1_2_FJ_2_I", "BILJ_A_II_1_1_FJ_3a",
                                                           "BILJ_A_II_1_2_FJ_3b", "BILJ_A_III_IV_FJ_3c", "BILJ_A_I_FJ_II", "BILJ_A_II_ZS_N_PREV",
                                                           "BILJ_A_II_ZS_N_CURR"});
    // The overlay puts these dates in place of the dictionary's, and Nadpisz applies them to rows
    // already present. Running this again thus reopens rules that were ended meanwhile, so the
    // step of 2008 has to come after it.
    return wpiszReguly(a, lista, Tryb::Nadpisz, {{QStringLiteral("DPOCZ"), QDate(2007, 10, 1)}, {QStringLiteral("DKON"), Otwarty}});
}

// Fills gaps only: a rule already in its table keeps its text and dates. No dates are laid over
// the rows, so those added carry the validity the dictionary gives them.
bool WpiszStareBilansoweWSlowniki(TAktualizacjaBazy &a)
{
    const QList<TRegula> lista =
        reguly(QStringLiteral("FJ"), {"FJ_I_BILJ_A_I", "FJ_1_1_BILJ_A_II_1_1", "FJ_I_1_2_W_R4", "FJ_2_1_BILJ_A_II_1_2", "FJ_I_2_2_D_R4",
                                      "FJ_I_2_5_ZS_D_III", "FJp_I_2_5_ZS_D_III", "FJ_I_3_ZS_N", "FJ_3a_BILJ_A_II_1_1", "FJp_3a_BILJ_A_II_1_1",
                                      "FJ_3b_BILJ_A_II_1_2", "FJp_3b_BILJ_A_II_1_2", "FJ_3c_BILJ_A_III_IV", "FJ_BZ_BILJ_A_I",
                                      "FJ_II_PREV_BILJ_A_I"}) +
        reguly(QStringLiteral("BILJ"), {"BILJ_A_I_FJ_I", "BILJ_A_II_1_1_FJ_I_I", "BILJ_A_II_1_2_FJ_2_I", "BILJ_A_II_1_1_FJ_3a",
                                        "BILJp_A_II_1_1_FJ_3a", "BILJ_A_II_1_2_FJ_3b", "BILJp_A_II_1_2_FJ_3b", "BILJ_A_III_IV_FJ_3c",
                                        "BILJ_A_I_FJ_II", "BILJ_A_I_FJ_II_PREV", "BILJ_A_II_ZS_N_CURR", "BILJ_A_II_ZS_N_PREV"}) +
        reguly(QStringLiteral("ZS"), {"ZS_D_III_FJ_I_2_5", "ZSp_D_III_FJ_I_2_5", "ZS_N_FJ_I_3", "ZS_N_BILJ_A_II_CURR", "ZS_N_BILJ_A_II_PREV"}) +
        reguly(QStringLiteral("D"), {"D_R4_FJ_I_2_2"}) + reguly(QStringLiteral("W"), {"W_R4_FJ_I_1_2"});
    // The dictionary holds the set as it stands after 2008: ended on
    // 2008-09-30, the four net-result rules open.
    return wpiszReguly(a, lista, Tryb::GdyBrak);
}

namespace {

// The sibling program's rule table of a combined installation.
const QString TabelaRegulSiostry = QStringLiteral("S_BLEDY");

// Rules of this program's table copied into the sibling's, each only where
// it has no rule of that type and function yet: the rules of `typ` whose
// function meets `warunek` (on J.FUNKCJA, with its values), in the columns
// both tables have, and the sibling's own marks of a rule nobody has edited.
void kopiujRegulyDoSiostry(db::Database &b, const QString &typ, const QString &warunek, const QVariantList &wartosci)
{
    // Compares the columns of both tables without regard to case and keeps the spelling of
    // JBS_BLEDY. A column that only one side has takes no part in the copy, so the two layouts may
    // differ.
    const QStringList kolumnySiostry = b.structure().columnNames(TabelaRegulSiostry);
    QStringList wspolne;
    for (const QString &k : b.structure().columnNames(JB))
        if (kolumnySiostry.contains(k, Qt::CaseInsensitive))
            wspolne << k;
    // Target and source lists must stay equal in length and order, since the INSERT pairs them by
    // position. The prefix J. is needed because the subquery reads a table with the same column
    // names.
    QStringList cel = wspolne, zrodlo;
    for (const QString &k : wspolne)
        zrodlo << QStringLiteral("J.") + k;
    // The constant is used only where the sibling has the mark and this program's table does not;
    // a mark both tables have is copied like any other column. With TYPSPR in common and
    // MOZNAEDYTOWAC only at the sibling, the lists become "TYPSPR,MOZNAEDYTOWAC" and
    // "J.TYPSPR,'N'".
    for (const char *znak : {"MOZNAEDYTOWAC", "BYLOEDYTOWANE"})
        if (kolumnySiostry.contains(QString::fromLatin1(znak), Qt::CaseInsensitive) && !wspolne.contains(QString::fromLatin1(znak))) {
            cel << QString::fromLatin1(znak);
            zrodlo << QStringLiteral("'N'");
        }
    // `warunek` goes in as SQL text, in brackets so that an OR inside it cannot loosen the other
    // conditions. Its placeholders follow the one for the type, hence `typ` is bound first and
    // `wartosci` after it. The text must come from the program itself.
    Wykonaj(b,
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 J WHERE J.TYPSPR = ? AND (%5) AND NOT EXISTS "
                           "(SELECT 1 FROM %1 S WHERE S.TYPSPR = J.TYPSPR AND S.FUNKCJA = J.FUNKCJA)")
                .arg(TabelaRegulSiostry, cel.join(QLatin1Char(',')), zrodlo.join(QLatin1Char(',')), JB, warunek),
            QVariantList{typ} + wartosci);
}

// Runs the copy once per name, so a function that already exists at the sibling does not hold back
// the others.
void kopiujRegulyDoSiostry(db::Database &b, const QString &typ, std::initializer_list<const char *> funkcje)
{
    for (const char *f : funkcje)
        kopiujRegulyDoSiostry(b, typ, QStringLiteral("J.FUNKCJA = ?"), {QString::fromLatin1(f)});
}

} // namespace

// Moves the rules between the fund statement and the other reports to the names of 2008. Old rules
// end on 2008-09-30 and new ones are added only where missing. Names beginning with FJ8 are exempt
// from the general end, so a repeated run does not close the new set. The net-result rules appear
// in no list of ended names and are only made sure of at the finish.
bool WpiszBilansoweWSlowniki2008kw4(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    const QDate koniec(2008, 9, 30);
    // The statement of the unit's fund changed as a whole: every rule of the
    // older names ends (a rule already ended earlier keeps its day).
    if (a.JestTabela(JB))
        aktualizacja::Popraw(b, JB, QStringLiteral("DKON = ?"),
                             QStringLiteral("WHERE TYPSPR = 'FJ' AND FUNKCJA NOT LIKE 'FJ8%' AND DKON > ?"), {koniec}, {koniec});
    // Runs before the block for the sibling's table, which copies the eight sum rules from
    // JBS_BLEDY and would find nothing if they were not written yet.
    wpiszReguly(a,
                reguly(QStringLiteral("FJ"), {"FJ8_II_PREV_SUM", "FJ8_II_CURR_SUM", "FJ8_III_PREV_SUM", "FJ8_III_CURR_SUM", "FJ8_IV_PREV_SUM",
                                              "FJ8_IV_CURR_SUM", "FJ8_VII_PREV_SUM", "FJ8_VII_CURR_SUM", "FJ8_I_BILJ_A_I", "FJ8_II1_BILJ_A_II1_1",
                                              "FJ8_II_2_W_R4", "FJ8_III1_BILJ_AII1_2", "FJ8_III2_D_R4", "FJ8_III_5_ZS_D_III",
                                              "FJ8p_III_5_ZS_D_III", "FJ8_V_ZS_N", "FJ8_V1_BILJ_A_II_1_1", "FJ8p_V1_BILJ_A_II1_1",
                                              "FJ8_V2_BILJ_A_II_1_2", "FJ8p_V2_BILJ_A_II1_2", "FJ8_IV_BILJ_A_I", "FJ8p_IV_BILJ_A_I"}),
                Tryb::GdyBrak);
    // The other rules of 2008, each after the end of the rule it replaces.
    struct Zamiana {
        const char *typ;
        const char *nowa;
        QStringList konczy;
    };
    // One new rule may end several old names, because the same old rule occurs under different
    // ones. Listing a name the table does not have does no harm: the update then matches no row.
    const Zamiana zamiany[] = {
        {"BILJ", "BILJ8_A_I_FJ_I", {"BILJ_A_I_FJ_I"}},
        {"BILJ", "BILJ8_A_II1_1_FJ_II1", {"BILJ_A_II_1_1_FJ_I_I"}},
        {"BILJ", "BILJ8_AII1_2_FJ_III1", {"BILJ_A_II_1_2_FJ_2_I"}},
        {"BILJ", "BILJ8_A_II1_1_FJ_V1", {"BILJ_A_II_1_1_FJ_3a"}},
        {"BILJ", "BILJ8p_A_II1_1_FJ_V1", {"BILJ_A_II_1_1_FJ_3a_PREV", "BILJ_A_II_1_1_FJ_3a_", "BILJp_A_II_1_1_FJ_3a"}},
        {"BILJ", "BILJ8_A_II1_2_FJ_V2", {"BILJ_A_II_1_2_FJ_3b"}},
        {"BILJ", "BILJ8p_A_II1_2_FJ_V2", {"BILJ_A_II_1_2_FJ_3b_PREV", "BILJ_A_II_1_2_FJ_3b_", "BILJp_A_II_1_2_FJ_3b"}},
        {"BILJ", "BILJ8_A_I_FJ_IV", {"BILJ_A_I_FJ_II"}},
        {"BILJ", "BILJ8p_A_I_FJ_IV", {"BILJ_A_I_FJ_II_PREV", "BILJ_A_III_IV_FJ_3c"}},
        {"ZS", "ZS8_D_III_FJ_III5", {"ZS_D_III_FJ_I_2_5"}},
        {"ZS", "ZS8p_D_III_FJ_III5", {"ZSp_D_III_FJ_I_2_5"}},
        {"ZS", "ZS8_N_FJ_V", {"ZS_N_FJ_I_3"}},
        {"D", "D8_R4_FJ_III2", {"D_R4_FJ_I_2_2"}},
        {"W", "W8_R4_FJ_II_2", {"W_R4_FJ_I_1_2"}},
    };
    for (const Zamiana &z : zamiany) {
        const QString typ = QString::fromLatin1(z.typ);
        // For example, BILJ_A_II_1_1_FJ_3a_PREV has 24 characters and is passed over, while its
        // cut form BILJ_A_II_1_1_FJ_3a_ has exactly 20 and is looked up. The old names are sought
        // in the table of their type, so for BILJ that is JBS_BLEDYPL.
        for (const QString &stara : z.konczy)
            // The older local names longer than the column cannot be stored;
            // the table holds them cut to its width.
            if (stara.size() <= 20 && a.JestTabela(tabelaTypu(typ)))
                zakonczPo(b, typ, stara, koniec);
        // The rules of the balance sheet of 2008 are kept in the first table.
        TRegula r{typ, QString::fromLatin1(z.nowa)};
        // The new BILJ rule is taken from the dictionary of JBS_BLEDY and written there. Going
        // through wpiszReguly would choose JBS_BLEDYPL by the type and look for the name in the
        // wrong dictionary.
        if (typ == QLatin1String("BILJ")) {
            // Skips only the insert; the old rules of this entry have been ended above.
            if (!a.JestTabela(JB))
                continue;
            TSlownikRegul s(a, JB);
            const auto wiersze = s.Regula(r);
            wCalosci(b, [&] { wpiszWiersze(b, JB, s, wiersze, Tryb::GdyBrak); });
        } else {
            wpiszReguly(a, {r}, Tryb::GdyBrak);
        }
    }
    // Where the sibling program shares the database, its rule table gets the
    // same change of the fund statement: its rules of the older names end
    // and the eight sum rules of 2008 are written there too.
    if (a.JestTabela(TabelaRegulSiostry) && a.JestTabela(JB)) {
        // The same condition as for JBS_BLEDY: names with FJ8 are spared, and an end before
        // 2008-09-30 is kept.
        aktualizacja::Popraw(b, TabelaRegulSiostry, QStringLiteral("DKON = ?"),
                             QStringLiteral("WHERE TYPSPR = 'FJ' AND FUNKCJA NOT LIKE 'FJ8%' AND DKON > ?"), {koniec}, {koniec});
        kopiujRegulyDoSiostry(b, QStringLiteral("FJ"),
                              {"FJ8_II_PREV_SUM", "FJ8_II_CURR_SUM", "FJ8_III_PREV_SUM", "FJ8_III_CURR_SUM", "FJ8_IV_PREV_SUM",
                               "FJ8_IV_CURR_SUM", "FJ8_VII_PREV_SUM", "FJ8_VII_CURR_SUM"});
    }
    // The four net-result rules hold across both sets.
    return wpiszReguly(a,
                       reguly(QStringLiteral("ZS"), {"ZS_N_BILJ_A_II_CURR", "ZS_N_BILJ_A_II_PREV"}) +
                           reguly(QStringLiteral("BILJ"), {"BILJ_A_II_ZS_N_CURR", "BILJ_A_II_ZS_N_PREV"}),
                       Tryb::GdyBrak);
}

// ---- the liabilities report ------------------------------------------------------------------

bool PowtorzDezaktualizacje2007sprZ(TAktualizacjaBazy &a)
{
    // Without JBS_BLEDY the sibling's table is not touched either. In the tables treated, a null
    // start counts as early and a null end as open. A rule from 2001-01-01 to 2080-12-31 ends on
    // 2007-12-31; one that begins on 2008-01-01 fails the test on DPOCZ and stays open.
    if (!a.JestTabela(JB))
        return true;
    // The rules of 2008 (named "Z9_") begin on 2008-01-01 and are not
    // touched, nor is any other rule that begins after 2007 (the program's
    // sums of the year's report of 2007, in force on the day after it); a
    // rule ended earlier keeps its day.
    // The sibling's copies first, where a combined installation has them.
    for (const QString &tabela : {TabelaRegulSiostry, JB})
        if (tabela == JB || a.JestTabela(tabela))
            aktualizacja::Popraw(a.Baza(), tabela, QStringLiteral("DKON = ?"),
                                 QStringLiteral("WHERE TYPSPR = 'Z' AND FUNKCJA <> 'Z_E_1' AND FUNKCJA <> 'Z_E3_3' AND FUNKCJA NOT LIKE 'Z9%' "
                                                "AND (DKON IS NULL OR DKON > ?) AND (DPOCZ IS NULL OR DPOCZ <= ?)"),
                                 {QDate(2007, 12, 31)}, {QDate(2007, 12, 31), QDate(2007, 12, 31)});
    return true;
}

// Switches the liabilities rules to the form of 2008 in three moves whose order matters: end the
// rules of 2001, reopen the lasting ones, add those named Z9_. The sibling's table follows in the
// same unit, so a failure there takes back the changes to JBS_BLEDY too.
bool WeryfikacjaBledowDlaZobowiazan2008(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(JB))
        return true;
    db::Database &b = a.Baza();
    const QDate koniec(2007, 12, 31);
    wCalosci(b, [&] {
        // Only rules that begin exactly on 2001-01-01 are ended, which spares the ones added for
        // later years. The lasting rules are caught here as well and rely on the loop below to
        // open them again.
        aktualizacja::Popraw(b, JB, QStringLiteral("DKON = ?"),
                             QStringLiteral("WHERE TYPSPR = 'Z' AND FUNKCJA <> 'Z_E_1' AND FUNKCJA <> 'Z_E3_3' AND DPOCZ = ? AND (DKON IS NULL OR DKON > ?)"),
                             {koniec}, {QDate(2001, 1, 1), koniec});
        // The old rules that stay in force under the form of 2008.
        static const char *const trwale[] = {
            "Z_E_2",     "Z_E_3",     "Z_E1_1",   "Z_E1KC_1", "Z_E1KF_1",  "Z_E1KO_2",  "Z_E1KR_1",  "Z_E2_2",   "Z_E2KC_1",  "Z_E2KF_1",
            "Z_E2KO_2",  "Z_E2KR_1",  "Z_E3_2",   "Z_E3KC_1", "Z_E3KF_1",  "Z_E3KO_2",  "Z_E3KR_1",  "Z_E4_2",   "Z_E41_2",   "Z_E41KC_1",
            "Z_E41KF_1", "Z_E41KO_2", "Z_E41KR_1", "Z_E4KC_1", "Z_E4KF_1", "Z_E4KO_2",  "Z_E4KR_1",  "Z_EKC_1",  "Z_EKC_5",   "Z_EKF_1",
            "Z_EKF_5",   "Z_EKO_2",   "Z_EKO_5",  "Z_EKR_1",  "Z_EKR_5",   "Z_F2_1",    "Z_F2F_2",   "Z_F2R_1"};
        // Must follow the general end, or the lasting rules would be closed again. The test on
        // DKON leaves out rows that are already open, so they are not rewritten.
        for (const char *n : trwale)
            aktualizacja::Popraw(b, JB, QStringLiteral("DKON = ?"), QStringLiteral("WHERE TYPSPR = 'Z' AND FUNKCJA = ? AND DKON <> ?"),
                                 {Otwarty}, {QString::fromLatin1(n), Otwarty});
        TSlownikRegul s(a, JB);
        // The new rules are picked by their prefix, so a further Z9_ row in the dictionary is
        // taken up without a change here.
        QList<QVariantMap> nowe;
        for (const QVariantMap &w : s.Wiersze())
            if (w.value(QStringLiteral("TYPSPR")).toString() == QLatin1String("Z") &&
                w.value(QStringLiteral("FUNKCJA")).toString().startsWith(QLatin1String("Z9_")))
                nowe.append(w);
        // Has to precede the copy to the sibling further down, which reads the Z9 rules from
        // JBS_BLEDY. Rules already there keep their values.
        wpiszWiersze(b, JB, s, nowe, Tryb::GdyBrak);
        // The sibling's rule table of a combined installation alike: the
        // old rules of 2001 end, the lasting ones (and "Z_E3_3", which only
        // there was ended) are open again, and the rules of 2008 are there.
        if (a.JestTabela(TabelaRegulSiostry)) {
            aktualizacja::Popraw(b, TabelaRegulSiostry, QStringLiteral("DKON = ?"),
                                 QStringLiteral("WHERE TYPSPR = 'Z' AND FUNKCJA <> 'Z_E_1' AND FUNKCJA <> 'Z_E3_3' AND DPOCZ = ? "
                                                "AND (DKON IS NULL OR DKON > ?)"),
                                 {koniec}, {QDate(2001, 1, 1), koniec});
            // This list is used for the sibling's table alone; in JBS_BLEDY the rule Z_E3_3 is
            // left out of both the ending and the reopening.
            QStringList otwarte{QStringLiteral("Z_E3_3")};
            for (const char *n : trwale)
                otwarte << QString::fromLatin1(n);
            // Here a null DKON is brought to the open date as well, which the loop for JBS_BLEDY
            // does not do.
            for (const QString &n : otwarte)
                aktualizacja::Popraw(b, TabelaRegulSiostry, QStringLiteral("DKON = ?"),
                                     QStringLiteral("WHERE TYPSPR = 'Z' AND FUNKCJA = ? AND (DKON IS NULL OR DKON <> ?)"), {Otwarty},
                                     {n, Otwarty});
            // The pattern is a fixed text without placeholders, so no values are given; the type
            // is the only one bound.
            kopiujRegulyDoSiostry(b, QStringLiteral("Z"), QStringLiteral("J.FUNKCJA LIKE 'Z9%'"), {});
        }
    });
    return true;
}

// ---- single rules of 2010 to 2012 -------------------------------------------------------------

bool SBledy_W_R10iR4iR11_vs_R1(TAktualizacjaBazy &a)
{
    // Takes all dictionary rows of this name and brings the stored ones to the dictionary's
    // values, dates included. A change of the rule is therefore made in the delivered rows and not
    // here.
    return wpiszReguly(a, reguly(QStringLiteral("W"), {"W_R1vsR4R10R11_2010"}), Tryb::Nadpisz);
}

bool SBledy_ST_SUM_III_nieaktualne(TAktualizacjaBazy &a)
{
    // No end date is given here: the validity of the rule comes from its dictionary row, which
    // Nadpisz also writes over a row that is already stored.
    return wpiszReguly(a, reguly(QStringLiteral("ST"), {"ST_SUM_III"}), Tryb::Nadpisz);
}

bool SBledy_P_UUU5R(TAktualizacjaBazy &a)
{
    // The number selects one row of the name. If the dictionary has the name but not with 5470,
    // Regula throws and nothing is written.
    return wpiszReguly(a, {{QStringLiteral("P"), QStringLiteral("P_UUU5R_1"), 5470}}, Tryb::Nadpisz);
}

bool SBledy_P_UUU10R(TAktualizacjaBazy &a)
{
    // Column 6 (instalments, "R") and column 5 (remission, "Z") of the rows
    // A10, A11, A111, A1, A4 to A9, with order numbers from 5490 in steps of 10.
    QList<TRegula> lista;
    // The number runs on through both loops without a restart. Each column letter has 21 rules,
    // nine rows with two and one with three, so "R" takes 5490 to 5690 and "Z" 5700 to 5900.
    // Reordering the lists would shift the numbers, and the lookup by number would fail.
    int kolejn = 5490;
    for (const char *kolumna : {"R", "Z"})
        for (const char *wiersz : {"10", "11", "111", "1P", "4", "5", "6", "7", "8", "9"}) {
            // Row "111" has three rules and the others two. Its names for column "R" are
            // P_UUU111R_1 to P_UUU111R_3, with the numbers 5530, 5540 and 5550.
            const int ile = QLatin1String(wiersz) == QLatin1String("111") ? 3 : 2;
            for (int i = 1; i <= ile; ++i, kolejn += 10)
                lista.append({QStringLiteral("P"), QStringLiteral("P_UUU%1%2_%3").arg(QLatin1String(wiersz), QLatin1String(kolumna)).arg(i), kolejn});
        }
    return wpiszReguly(a, lista, Tryb::Nadpisz);
}

bool SBledy_R30_A(TAktualizacjaBazy &a)
{
    // Both rules are given with their order numbers, so exactly these dictionary rows are written.
    // The second begins only when the first is finished, as each rule is a unit of its own.
    return wpiszReguly(a, {{QStringLiteral("RB30"), QStringLiteral("RB30_K110_6"), 5500}, {QStringLiteral("RB30"), QStringLiteral("RB30_P130_6"), 5800}},
                       Tryb::Nadpisz);
}

// ---- the budget-result rules of the local government ------------------------------------------

namespace {

// The rules of the budget-result report ("F") are the local government's:
// they live in the sibling program's rule table S_BLEDY and are written only
// where a combined installation has that table.
const QString TabelaRegulJst = QStringLiteral("S_BLEDY");

// The part of a budget-result rule that differs from one rule to the next; wpiszRegulyF supplies
// the rest. `pole` fills both POLE and POLEOPIS.
struct RegulaF {
    const char *funkcja, *pole;
    int kolejn;
    const char *wyrazenie, *zaznacz, *tresc;
};

// `komunikat`: what the user is told when a rule cannot be written.
bool wpiszRegulyF(TAktualizacjaBazy &a, const QString &komunikat, const QString &formularz, bool online, const QDate &od,
                  std::initializer_list<RegulaF> lista)
{
    // A database without the sibling's table has no use for these rules, so this counts as success
    // and the step is not repeated as failed.
    if (!a.JestTabela(TabelaRegulJst))
        return true;
    // Values common to the whole list are set once here. The loop below changes only the fields of
    // the single rule, so whatever is set here holds for every entry.
    TSBledyRec r;
    WyczyscSBledyRec(r);
    r.TYPSPR = QStringLiteral("F");
    r.SPRAWOZDAN = QStringLiteral("GMPWZ");
    r.FORMULARZ = formularz;
    r.TYP = QStringLiteral("B");
    r.ONLINE = online;
    r.WARTOSC = true;
    r.LICZBA = true;
    r.DATA_MOD = QDate::currentDate();
    r.PRZEKAZ = QStringLiteral("1");
    r.ZRODLO = QStringLiteral("MF");
    r.MOZNAEDYTOWAC = QStringLiteral("N");
    r.BYLOEDYTOWANE = QStringLiteral("N");
    r.DPOCZ = od;
    r.DKON = Otwarty;
    TApdejtSBledyJST u(a.Baza(), r);
    u.KontekstBledu = a.BiezacyKrok();
    u.KomunikatBledu = komunikat;
    for (const RegulaF &f : lista) {
        // Every field taken from `f` has to be assigned anew in each pass, since the record is
        // shared and would otherwise carry a value over from the rule before.
        r.FUNKCJA = QString::fromLatin1(f.funkcja);
        r.POLE = r.POLEOPIS = QString::fromLatin1(f.pole);
        r.KOLEJN = f.kolejn;
        // Expression and message may hold Polish letters, such as in [majątkowe], and are read as
        // UTF-8; read as Latin-1, one such letter would turn into two wrong characters. The names
        // and marked fields are plain ASCII.
        r.WYRAZENIE = QString::fromUtf8(f.wyrazenie);
        r.ZAZNACZ = QString::fromLatin1(f.zaznacz);
        r.TRESC = QString::fromUtf8(f.tresc);
        // Stops at the first rule that cannot be written and hands the failure to the step as
        // false; the remaining rules are not tried.
        if (!u.Apdejt())
            return false;
    }
    return true;
}

} // namespace

bool SBledy_F_A1P_A2W_2010_02_03(TAktualizacjaBazy &a)
{
    // The rules check that the total equals its two parts, for plan and execution: with A1P 70 and
    // A2P 30, AP must be 100. They belong to form "4", are marked as online and hold from 2010.
    return wpiszRegulyF(a,
                        QStringLiteral("Nie dodano weryfikacji pól \"A1\" i \"A2\" w sprawozdaniach o nadwyżce/deficycie na rok 2010 i "
                                       "późniejsze."),
                        QStringLiteral("4"), true, QDate(2010, 1, 1),
                        {{"F_AP_2010", "AP", 1025, "AP=A1P+A2P", "AP A1P A2P", "AP;Planowana kwota dochodów ogółem musi być sumą: AP=A1P+A2P"},
                         {"F_AW_2010", "AW", 1045, "AW=A1W+A2W", "AW A1W A2W", "AW;Kwota wykonania dochodów ogółem musi być sumą: AW=A1W+A2W"}});
}

bool SBledy_F_A2P(TAktualizacjaBazy &a)
{
    // These two are written open-ended from 2012, with no form and without the online mark;
    // ZakonczRegulyF_A2 later limits them to the end of 2017.
    return wpiszRegulyF(a, QStringLiteral("Nie dodano reguły weryfikacji sprawozdań NDS: \"A2P=Suma(D, [majątkowe], R1)\""), QString(),
                        false, QDate(2012, 1, 1),
                        {{"F_A2P", "A2P", 5470, "A2P=Suma(D, [majątkowe], R1)", "A2P",
                          "A2P;Kwota planowanych dochodów majątkowych musi być sumą pola R1 sprawozd. o dochodach dla paragrafów majątkowych"},
                         {"F_A2W", "A2W", 5460, "A2W=Suma(D, [majątkowe], R4)", "A2W",
                          "A2W;Kwota wykonanych dochodów majątkowych musi być sumą pola R4 sprawozd. o dochodach dla paragrafów majątkowych"}});
}

bool ZakonczRegulyF_A2(TAktualizacjaBazy &a)
{
    // A row with another end, an earlier one included, is moved to 2017-12-31; a null end is
    // filled. A row that already has this day is not matched, so it is not written again.
    if (!a.JestTabela(TabelaRegulJst))
        return true;
    // An end already written stays: a second start changes nothing.
    for (const char *f : {"F_A2P", "F_A2W"})
        aktualizacja::Popraw(a.Baza(), TabelaRegulJst, QStringLiteral("DKON = ?"),
                             QStringLiteral("WHERE TYPSPR = 'F' AND FUNKCJA = ? AND (DKON IS NULL OR DKON <> ?)"),
                             {KoniecRegul2017()}, {QString::fromLatin1(f), KoniecRegul2017()});
    return true;
}

namespace {

// The rule maintenance of the budget-result report for its form of 2018: the
// rules carried over to new names, the rules replaced by new definitions
// (the marked fields are the new field unless given) and the rules ended.
const std::pair<const char *, const char *> PrzeniesioneF2018[] = {
    {"F_A2P", "F_A2P_2"},       {"F_A2W", "F_A2W_2"},       {"F_AP_1", "F_AP_3"},       {"F_AP_2", "F_AP_4"},
    {"F_AP_2010", "F_AP_5"},    {"F_AW_1", "F_AW_3"},       {"F_AW_2", "F_AW_4"},       {"F_AW_2010", "F_AW_5"},
    {"F_BILP_1", "F_BILP_2"},   {"F_BILW_1", "F_BILW_2"},   {"F_BP_1", "F_BP_4"},       {"F_BP_2", "F_BP_5"},
    {"F_BP_3", "F_BP_6"},       {"F_BW_1", "F_BW_4"},       {"F_BW_2", "F_BW_5"},       {"F_BW_3", "F_BW_6"},
    {"F_CP_1", "F_CP_3"},       {"F_CP_2", "F_CP_4"},       {"F_CW_1", "F_CW_3"},       {"F_CW_2", "F_CW_4"},
    {"F_D11P_1", "F_D11P_2"},   {"F_D11W_1", "F_D11W_2"},   {"F_D12P_1", "F_D12P_2"},   {"F_D12W_1", "F_D12W_2"},
    {"F_D13P_1", "F_D13P_2"},   {"F_D13W_1", "F_D13W_3"},   {"F_D13W_2", "F_D13W_4"},   {"F_D1P_2", "F_D1P_4"},
    {"F_D1W_2", "F_D1W_4"},     {"F_D21P_1", "F_D21P_2"},   {"F_D21W_1", "F_D21W_2"},   {"F_D22P_1", "F_D22P_2"},
    {"F_D22W_1", "F_D22W_2"},   {"F_D2P_1", "F_D2P_4"},     {"F_D2P_3", "F_D2P_6"},     {"F_D2W_2", "F_D2W_4"},
    {"F_DP_1", "F_DP_2"},       {"F_DW_1", "F_DW_2"},
};

// Describes one replacement. A null `zaznacz` stands for the field itself and a null `tresc` for
// the common text about securities; RegulyF2018 fills in both.
struct ZastapionaF {
    const char *stara, *nowa, *pole, *wyrazenie, *zaznacz, *tresc;
};
// The shared message of the rules without a text of their own. The field name is put in front with
// a semicolon, for instance "D111P;Proszę podać w uwagach", which is the form the other texts
// have.
const char *const PapieryWUwagach = "Proszę podać w uwagach rodzaj papierów wartościowych, jakie zostały wykazane w tej pozycji. "
                                    "Przypominamy, że obligacje samorządowe powinny być wykazywane w innych poz. sprawozdania.";
// The order of the entries carries meaning. F_B1W_4 is first an old name, replaced by F_B2W_2, and
// two entries later the new name for F_B3W_1. The other way round, ending the old F_B1W_4 would
// close the new rule too.
const ZastapionaF ZastapioneF2018[] = {
    {"F_B1P_1", "F_B2P_1", "B2P", "B2P>=0", nullptr,
     "B2Plan;Kwota planowanych wydatków majątkowych musi być większa lub równa zero: B2P>=0"},
    {"F_B1P_3", "F_B2P_2", "B2P", "B2P=Suma(W,{601-699,R1)", nullptr,
     "B2Plan; Kwota planowanych wydatków majątkowych musi być sumą pola R1 (plan) sprawozd. o wydatkach dla paragrafów: 601 - 699"},
    {"F_B1W_1", "F_B2W_1", "B2W", "B2W>=0", nullptr,
     "B2Wykonanie;Kwota wykonanych wydatków majątkowych musi być większa lub równa zero: B2W>=0"},
    {"F_B1W_4", "F_B2W_2", "B2W", "B2W=Suma(W,{601-699,R4)", nullptr,
     "B2Wykonanie;Kwota wykonanych wydatków majątkowych musi być sumą pola R4 (wykonanie) sprawozd. o wydatkach dla paragrafów 601 - 699"},
    {"F_B3P_1", "F_B1P_4", "B1P", "B1P>0", nullptr, "B1Plan;Kwota planowanych wydatków bieżących musi być większa od zera: B1P>0"},
    {"F_B3W_1", "F_B1W_4", "B1W", "B1W>0", nullptr, "B1Wykonanie;Kwota wykonanych wydatków bieżących powinna być większa od zera: B1W>0"},
    {"F_D14P_1", "F_D111P_1", "D111P", "D111P>=0", nullptr,
     "D111P;Planowana kwota przychodów z tytułu sprzedaży papierów wartościowych wyemitowanych przez j.s.t.  musi być większa bądź "
     "równa zero: D111P>=0"},
    {"F_D14P_2", "F_D111P_2", "D111P", "D111P=0", nullptr, nullptr},
    {"F_D14W_1", "F_D111W_1", "D111W", "D111W>=0", nullptr,
     "D111W;Wykonana kwota przychodów z tytułu sprzedaży papierów wartościowych wyemitowanych przez j.s.t.  musi być większa bądź "
     "równa zero: D111W>=0"},
    {"F_D14W_2", "F_D111W_2", "D111W", "D111W=0", nullptr, nullptr},
    {"F_D16P_1", "F_D14P_3", "D14P", "D14P>=0", nullptr,
     "D14P;Planowana kwota przychodów z tytułu prywatyzacji majątku j.s.t. musi być większa bądź równa zero: D14P>=0"},
    {"F_D16W_1", "F_D14W_3", "D14W", "D14W>=0", nullptr,
     "D14W;Wykonana kwota przychodów z tytułu prywatyzacji majątku j.s.t. musi być większa bądź równa zero: D14W>=0"},
    {"F_D17P_1", "F_D16P_2", "D16P", "D16P>=0", nullptr,
     "D16P;Planowana kwota przychodów z innych źródeł musi być większa bądź równa zero: D16P>=0"},
    {"F_D17W_1", "F_D16W_2", "D16W", "D16W>=0", nullptr,
     "D16W;Wykonana kwota przychodów z innych źródeł musi być większa bądź równa zero: D16W>=0"},
    {"F_D17W_2", "F_D16W_3", "D16W", "D16P<=D16W", "D16P D16W",
     "D16W;Pozycja D16 plan powinna byc mniejsza badz rowna pozycji D16 wykonanie D16P<=D16W"},
    {"F_D24P_1", "F_D211P_3", "D211P", "D211P>=0", nullptr,
     "D211P;Planowana kwota rozchodów z tytułu wykupu papierów wartościowych musi być większa bądź równa zero: D211P>=0"},
    {"F_D24P_2", "F_D211P_4", "D211P", "D211P=0", nullptr, nullptr},
    {"F_D24W_2", "F_D211W_4", "D211W", "D211W>=0", nullptr,
     "D211W;Wykonana kwota rozchodów z tytułu wykupu papierów wartościowych musi być większa bądź równa zero: D211W>=0"},
    {"F_D24W_1", "F_D211W_3", "D211W", "D211W=0", nullptr, nullptr},
    {"F_D26P_1", "F_D23P_2", "D23P", "D23P>=0", nullptr, "D23P;Planowana kwota rozchodów na inne cele musi być większa bądź równa zero: D23P>=0"},
    {"F_D26W_1", "F_D23W_2", "D23W", "D23W>=0", nullptr, "D23W;Wykonana kwota rozchodów na inne cele musi być większa bądź równa zero: D23W>=0"},
    {"F_D1P_1", "F_D1P_3", "D1P", "D1P=D11P+D12P+D13P+D14P+D16P", "D1P D11P D12P D13P D14P D16P",
     "D1P;Planowana kwota przychodów ogółem musi być sumą:  D1P=D11P+D12P+D13P+D14P+D16P"},
    {"F_D1W_1", "F_D1W_3", "D1W", "D1W=D11W+D12W+D13W+D14W+D16W", "D1W D11W D12W D13W D14W D16W",
     "D1W;Wykonana kwota przychodów ogółem musi być sumą:  D1W=D11W+D12W+D13W+D14W+D16W"},
    {"F_D2P_2", "F_D2P_5", "D2P", "D2P=D21P+D22P+D23P", "D2P D21P D22P D23P",
     "D2P;Planowana kwota rozchodów ogółem musi być sumą:  D2P=D21P+D22P+D23P"},
    {"F_D2W_1", "F_D2W_3", "D2W", "D2W=D21W+D22W+D23W", "D2W D21W D22W D23W",
     "D2W;Wykonana kwota rozchodów ogółem musi być sumą: D2W=D21W+D22W+D23W"},
};

// Rules that end without a successor.
const char *const ZakonczoneF2018[] = {"F_D131P_1", "F_D131W_1", "F_D141P_1", "F_D141W_1", "F_D142P_1", "F_D142W_1",
                                       "F_D15P_1",  "F_D15W_1",  "F_D171P_1", "F_D171W_1", "F_D23P_1",  "F_D23W_1",
                                       "F_D241P_1", "F_D241W_1", "F_D242P_1", "F_D242W_1", "F_D25P_1",  "F_D25W_1"};

} // namespace

bool RegulyF2018(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(TabelaRegulJst))
        return true;
    db::Database &b = a.Baza();
    const QString typ = QStringLiteral("F");
    // Puts the whole change of form into one unit, so that old and new rules cannot be left half
    // exchanged. The helpers called inside open savepoints of their own within it.
    wCalosci(b, [&] {
        // The results are not looked at: a rule this installation does not have is passed over,
        // and the other names are still carried over.
        for (const auto &[stara, nowa] : PrzeniesioneF2018)
            PrzeniesBlad(b, TabelaRegulJst, typ, QString::fromLatin1(stara), QString::fromLatin1(nowa));
        // In this order: the old rule F_B1W_4 ends before its name is given
        // to the new rule of field B1W.
        for (const ZastapionaF &z : ZastapioneF2018) {
            // The field serves as POLE and POLEOPIS alike and, where the table gives nothing else,
            // as the marked field and the beginning of the message.
            const QString pole = QString::fromLatin1(z.pole);
            QString tresc = z.tresc ? QString::fromUtf8(z.tresc) : pole + QLatin1Char(';') + QString::fromUtf8(PapieryWUwagach);
            ZastapBlad(b, TabelaRegulJst, typ, QString::fromLatin1(z.stara),
                       {pole, QString::fromLatin1(z.nowa), pole, tresc, QString::fromLatin1(z.wyrazenie),
                        z.zaznacz ? QString::fromLatin1(z.zaznacz) : pole});
        }
        // Comes last and uses a plain update, so a name that is not in the table changes nothing.
        for (const char *f : ZakonczoneF2018)
            ZakonczBlad(b, TabelaRegulJst, typ, QString::fromLatin1(f));
    });
    return true;
}

bool PoprawRegulyF2018(TAktualizacjaBazy &a)
{
    if (!a.JestTabela(TabelaRegulJst))
        return true;
    db::Database &b = a.Baza();
    // All corrections succeed or fail together. The sum rules are compared by IS DISTINCT FROM,
    // which treats null as an ordinary value: with <> a row whose text is null would not be found.
    // Rows that already have the new values are not rewritten.
    wCalosci(b, [&] {
        // The sums of revenue with D15.
        for (const auto &[funkcja, wyrazenie, zaznacz, tresc] :
             {std::tuple{"F_D1P_3", "D1P=D11P+D12P+D13P+D14P+D15+D16P", "D1P D11P D12P D13P D14P D15P D16P",
                         "D1P;Planowana kwota przychodów ogółem musi być sumą:  D1P=D11P+D12P+D13P+D14P+D15+D16P"},
              std::tuple{"F_D1W_3", "D1W=D11W+D12W+D13W+D14W+D15+D16W", "D1W D11W D12W D13W D14W D15P D16W",
                         "D1W;Wykonana kwota przychodów ogółem musi być sumą:  D1W=D11W+D12W+D13W+D14W+D15+D16W"}})
            aktualizacja::Popraw(b, TabelaRegulJst, QStringLiteral("TRESC = ?, WYRAZENIE = ?, ZAZNACZ = ?"),
                                 QStringLiteral("WHERE TYPSPR = 'F' AND FUNKCJA = ? AND (TRESC IS DISTINCT FROM ? OR "
                                                "WYRAZENIE IS DISTINCT FROM ? OR ZAZNACZ IS DISTINCT FROM ?)"),
                                 {QString::fromUtf8(tresc), QString::fromLatin1(wyrazenie), QString::fromLatin1(zaznacz)},
                                 {QString::fromLatin1(funkcja), QString::fromUtf8(tresc), QString::fromLatin1(wyrazenie),
                                  QString::fromLatin1(zaznacz)});
        // Called within the unit, so its updates are undone with the others if a later correction
        // fails. In the renaming below, the start date 2018-01-01 tells the new F_B1W_4 from an
        // older one, and after the renaming a second run finds no such row.
        ZakonczRegulyF_A2(a);
        // The new rule of field B1W written under the name of an ended rule
        // takes a name of its own. Only the rule of 2018: an ended rule of
        // that name stays ended, whatever its field.
        aktualizacja::Popraw(b, TabelaRegulJst, QStringLiteral("FUNKCJA = ?, DKON = ?"),
                             QStringLiteral("WHERE TYPSPR = 'F' AND FUNKCJA = 'F_B1W_4' AND POLEOPIS = 'B1W' AND DPOCZ = ?"),
                             {QStringLiteral("F_B1W_5"), Otwarty}, {PoczatekRegul2018()});
        // The two sums of the deficit's financing.
        const QStringList kolumny = kolumnyTabeli(b, TabelaRegulJst);
        for (const auto &[funkcja, pole, kolejn, wyrazenie, zaznacz, tresc] :
             {std::tuple{"F_EP_1", "EP", 1700, "EP=E1P+E2P+E3P+E4P+E5P", "EP E1P E2P E3P E4P E5P",
                         "EP;Planowana kwota ogółem musi być sumą:  EP=E1P+E2P+E3P+E4P+E5P"},
              std::tuple{"F_EW_1", "EW", 1730, "EW=E1W+E2W+E3W+E4W+E5W", "EW E1W E2W E3W E4W E5W",
                         "EW;Planowana kwota ogółem musi być sumą:  EW=E1W+E2W+E3W+E4W+E5W"}}) {
            // A rule already present is left as it stands, even if its text differs from the one
            // given here; only a missing one is inserted.
            if (jestRegula(b, TabelaRegulJst, QStringLiteral("F"), QString::fromLatin1(funkcja), QString::fromLatin1(pole), kolejn))
                continue;
            // These rows are spelled out here and not taken from a dictionary. The key tested
            // above must agree with POLE, KOLEJN and FUNKCJA below, otherwise a repeated run would
            // insert the rule again. DATA_MOD is the fixed start of 2018, not the current day, so
            // the row comes out the same whenever it is written.
            wstawWiersz(b, TabelaRegulJst,
                        {{QStringLiteral("TYPSPR"), QStringLiteral("F")},
                         {QStringLiteral("POLE"), QString::fromLatin1(pole)},
                         {QStringLiteral("KOLEJN"), kolejn},
                         {QStringLiteral("FUNKCJA"), QString::fromLatin1(funkcja)},
                         {QStringLiteral("POLEOPIS"), QString::fromLatin1(pole)},
                         {QStringLiteral("TRESC"), QString::fromUtf8(tresc)},
                         {QStringLiteral("WYRAZENIE"), QString::fromLatin1(wyrazenie)},
                         {QStringLiteral("ZAZNACZ"), QString::fromLatin1(zaznacz)},
                         {QStringLiteral("SPRAWOZDAN"), QStringLiteral("GMPWZ")},
                         {QStringLiteral("WARTOSC"), QStringLiteral("T")},
                         {QStringLiteral("LICZBA"), QStringLiteral("T")},
                         {QStringLiteral("FORMULARZ"), QStringLiteral("4")},
                         {QStringLiteral("ONLINE"), QStringLiteral("T")},
                         {QStringLiteral("TYP"), QStringLiteral("B")},
                         {QStringLiteral("DATA_MOD"), PoczatekRegul2018()},
                         {QStringLiteral("PRZEKAZ"), QStringLiteral("1")},
                         {QStringLiteral("ZRODLO"), QStringLiteral("MF")},
                         {QStringLiteral("DPOCZ"), PoczatekRegul2018()},
                         {QStringLiteral("DKON"), Otwarty},
                         {QStringLiteral("S_UWAGI"), QStringLiteral(" ")},
                         {QStringLiteral("MOZNAEDYTOWAC"), QStringLiteral("N")},
                         {QStringLiteral("BYLOEDYTOWANE"), QStringLiteral("N")}},
                        kolumny);
        }
    });
    return true;
}

// Adds the rule P_UUU5Z_1 and ends P_U1_2 in each of the two tables that exists. The sibling's
// table gets a row spelled out here, this program's table the dictionary row, so a change to the
// rule has to be made in both places.
bool DodajBladP_UUU5Z(TAktualizacjaBazy &a)
{
    db::Database &b = a.Baza();
    const QDate koniecU1(2003, 1, 1);
    // Shared by both tables so that they end the old rule on the same day. Rows already at that
    // day are not matched, while any other end, or none, is replaced.
    auto zakonczU1 = [&](const QString &tabela) {
        aktualizacja::Popraw(b, tabela, QStringLiteral("DKON = ?"),
                             QStringLiteral("WHERE TYPSPR = 'P' AND FUNKCJA = 'P_U1_2' AND (DKON IS NULL OR DKON <> ?)"), {koniecU1},
                             {koniecU1});
    };
    // The local government's copy of the rule, in the sibling program's rule
    // table of a combined installation, with the columns the rule is written
    // with there (no form, no remarks, no marks of edition).
    if (a.JestTabela(TabelaRegulSiostry)) {
        // Keeps the new rule and the end of the old one together in the sibling's table: if the
        // update fails, the insert is taken back.
        wCalosci(b, [&] {
            // Guards only the insert. The old rule is ended below in either case, so a run that
            // finds the new rule still completes the change.
            if (!jestRegula(b, TabelaRegulSiostry, QStringLiteral("P"), QStringLiteral("P_UUU5Z_1"), QStringLiteral("UUU5Z"), 5460))
                wstawWiersz(b, TabelaRegulSiostry,
                            {{QStringLiteral("TYPSPR"), QStringLiteral("P")},
                             {QStringLiteral("POLE"), QStringLiteral("UUU5Z")},
                             {QStringLiteral("KOLEJN"), 5460},
                             {QStringLiteral("FUNKCJA"), QStringLiteral("P_UUU5Z_1")},
                             {QStringLiteral("POLEOPIS"), QStringLiteral("UUU5Z")},
                             {QStringLiteral("TRESC"), QStringLiteral("UUU5Z;Umorzenie (kolumna 5) wiersz A5 powinno być = RB-27s kol "
                                                                      "14(R11Z) (Suma par031) 75615 i 75616")},
                             {QStringLiteral("WYRAZENIE"), QStringLiteral("UUU5Z=Suma(D, [75615, 75616], 031, R11Z)")},
                             {QStringLiteral("ZAZNACZ"), QStringLiteral("UUU5Z")},
                             {QStringLiteral("SPRAWOZDAN"), QStringLiteral("GM")},
                             {QStringLiteral("WARTOSC"), QStringLiteral("T")},
                             {QStringLiteral("LICZBA"), QStringLiteral("T")},
                             {QStringLiteral("ONLINE"), QStringLiteral("N")},
                             {QStringLiteral("TYP"), QStringLiteral("B")},
                             {QStringLiteral("DATA_MOD"), QDate::currentDate()},
                             {QStringLiteral("PRZEKAZ"), QStringLiteral("1")},
                             {QStringLiteral("ZRODLO"), QStringLiteral("MF")},
                             {QStringLiteral("DPOCZ"), QDate(2007, 1, 1)},
                             {QStringLiteral("DKON"), Otwarty}},
                            kolumnyTabeli(b, TabelaRegulSiostry));
            zakonczU1(TabelaRegulSiostry);
        });
    }
    // This program verifies its own tax-income reports by the rules of its
    // own table: the rule is there too (as delivered), and the older rule
    // ends there as well.
    if (a.JestTabela(JB)) {
        // Order number 5460 picks the dictionary row, but whether the rule is already stored is
        // decided as GdyBrak does it: by the name alone, unless the dictionary has the name on
        // several rows.
        wpiszReguly(a, {{QStringLiteral("P"), QStringLiteral("P_UUU5Z_1"), 5460}}, Tryb::GdyBrak);
        zakonczU1(JB);
    }
    return true;
}

// ---- every start ------------------------------------------------------------------------------

bool OdswiezReguly(TAktualizacjaBazy &a)
{
    // Goes through the complete dictionaries and adds what is missing. Rows already stored keep
    // their texts and dates, so ends written by the other steps survive; a rule that was deleted
    // from the table comes back.
    db::Database &b = a.Baza();
    for (const QString &tabela : {JB, JBPL}) {
        if (!a.JestTabela(tabela))
            continue;
        // Each table is filled from its own dictionary and not by rule type, so the BILJ8 rules
        // kept in JBS_BLEDY are restored there.
        const TSlownikRegul s(a, tabela);
        // Each table is a unit of its own. Outside a transaction, a failure in the second table
        // therefore leaves the rows added to the first one in place.
        wCalosci(b, [&] { wpiszWiersze(b, tabela, s, s.Wiersze(), Tryb::GdyBrak); });
    }
    return true;
}

} // namespace KrokiRegul
