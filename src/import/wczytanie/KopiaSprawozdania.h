#pragma once
// Copying one buffered report of the workstation into the database header
// that the load chose for it: the header's columns, the report parameters
// (with the export and import dates), the verification findings, the rows of
// every row table of the type (with the chapter sums of the revenue and
// expenditure reports), the remarks, the signatories, the stored XML and the
// electronic signatures; finally the header is marked as imported.
//
// Rows are copied by column name: every column the buffer table shares with
// the database table, but the row's own key, IDSPRAW (the target header's)
// and BUF_ID. Every statement binds its values and every buffer statement is
// limited to the workstation's BUF_ID. The copy runs inside the caller's
// transaction and raises on any failure, so the caller rolls the whole
// report back; an overwritten version keeps no row of its earlier content.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace db {
class Database;
class Statement;
}

namespace import {

// The tables and columns of the database as a load finds them, looked up once
// and kept for the load (a load changes no table's structure): a bulk load
// asks the same questions for every report.
class PamiecStruktury {
public:
    explicit PamiecStruktury(db::Database &baza) : m_baza(baza) {}
    bool jest(const QString &tabela);
    QStringList kolumny(const QString &tabela);
    bool maKolumne(const QString &tabela, const QString &kolumna);
    // Columns shared by two tables (by name, upper case, in the target's
    // order), without the ones left out and BUF_ID.
    QStringList wspolne(const QString &zrodlo, const QString &cel, const QStringList &pominiete);
    // The generator that numbers the table's key (its first column); empty
    // when the key is not numbered by one.
    QString generatorKlucza(const QString &tabela);

private:
    db::Database &m_baza;
    QHash<QString, QString> m_generatory;
    QHash<QString, bool> m_tabele;
    QHash<QString, QStringList> m_kolumny;
    QHash<QString, bool> m_maKolumne;
    QHash<QString, QStringList> m_wspolne;
};

// Which buffered reports of a workstation have rows in a buffer table, looked
// up once per table for a load (a load does not change the buffer): a report
// with none of a table's rows needs no statement for that table.
class ZawartoscBufora {
public:
    ZawartoscBufora(db::Database &baza, int bufId) : m_baza(baza), m_bufId(bufId) {}
    // Whether buffered report `b` has a row in `tabela` (which must exist),
    // one meeting `warunek` when one is given.
    bool ma(const QString &tabela, int b, const QString &warunek = {});
    // Looks up for ma() which reports have rows meeting each of `warunki`,
    // reading `tabela` once for all of them.
    void przygotuj(const QString &tabela, const QStringList &warunki);
    // The least and the greatest `klucz` of buffered report `b`'s rows in
    // `tabela`; none when the report has no row there.
    std::optional<std::pair<QVariant, QVariant>> zakres(const QString &tabela, const QString &klucz, int b);

private:
    db::Database &m_baza;
    int m_bufId;
    QHash<QString, QSet<int>> m_raporty;
    QHash<QString, QHash<int, std::pair<QVariant, QVariant>>> m_zakresy;
};

// The statements of a load, kept prepared for the length of one transaction
// and run again with new values (a bulk load runs the same statements for
// every report). Kept only between zachowuj(true) and zachowuj(false), which
// the owner of the transaction calls before it ends: on the server a
// statement prepared in one transaction is not valid in the next. Otherwise
// each statement is prepared, run and released at once.
class InstrukcjeGrupy {
public:
    explicit InstrukcjeGrupy(db::Database &baza);
    ~InstrukcjeGrupy();
    InstrukcjeGrupy(const InstrukcjeGrupy &) = delete;
    InstrukcjeGrupy &operator=(const InstrukcjeGrupy &) = delete;

    void zachowuj(bool tak);
    int wykonaj(const QString &sql, const QVariantList &wartosci = {});
    QVariant skalar(const QString &sql, const QVariantList &wartosci = {});
    QList<QVariantList> wiersze(const QString &sql, const QVariantList &wartosci = {});
    // Rows as column name (upper case) -> value.
    QList<QVariantMap> mapy(const QString &sql, const QVariantList &wartosci = {});
    // An INSERT into `tabela` whose key column `klucz` the storage fills: the
    // key of the row inserted (on the server given back by the INSERT itself,
    // on SQLite read back by the row's id); invalid when none.
    QVariant wstawZKluczem(const QString &sql, const QVariantList &wartosci, const QString &klucz, const QString &tabela);

    // A report's writes gathered between zbieraj() and wyslij() and sent
    // together: on the server as one EXECUTE BLOCK (one exchange), its
    // input parameters carrying the values, each declared as `typy` gives
    // (the type the statement's own mark would have: "TYPE OF COLUMN
    // T.C", "INTEGER"); a NULL value is written as NULL where its mark
    // stands, as a statement alone writes it. Elsewhere, or when not
    // gathering, dopisz() runs the statement at once. Every other statement
    // of this set sends what is gathered first, so the writes and reads keep
    // their order; porzuc() drops what is gathered (the report goes back).
    void zbieraj();
    void dopisz(const QString &sql, const QVariantList &wartosci, const QStringList &typy);
    void wyslij();
    void porzuc();

    // The types of marks taking values of `kolumny` of `tabela`, as dopisz()
    // and wierszBloku() declare them ("TYPE OF COLUMN T.C").
    static QStringList typyKolumn(const QString &tabela, const QStringList &kolumny);

    // A statement of a block, its marks' values and their types (see dopisz).
    struct Zebrana {
        QString sql;
        QVariantList wartosci;
        QStringList typy;
    };
    // Runs `instrukcje` as one EXECUTE BLOCK on the server whose outputs are
    // `wyjscie` ("STAN INTEGER, ..."; the block ends with SUSPEND): its row.
    QVariantMap wierszBloku(const QList<Zebrana> &instrukcje, const QString &wyjscie);

private:
    void wyslijZebrane();
    bool m_zbieraj = false;
    QList<Zebrana> m_zebrane;
    template <typename F>
    auto uzyj(const QString &sql, const QVariantList &wartosci, F &&f,
              const std::function<void(db::Statement &)> &nowa = {});
    db::Database &m_baza;
    bool m_zachowuj = false;
    std::unordered_map<QString, std::unique_ptr<db::Statement>> m_instrukcje;
};

class KopiaSprawozdania {
public:
    KopiaSprawozdania(db::Database &baza, int bufId);

    // Copies buffered header `b` (IDSPRAW of BUF_JBSPRAWOZD) into database
    // header `n`. Raises on failure (EAbstractError with a Polish reason for a
    // refusal, the data layer's error otherwise).
    void PrzepiszSprawozdanie(int n, int b);
    // The same with the buffered header already read (its columns by upper-case
    // name) and, when known, the database header's WERSJA, TYPSPR and DAT_SKW.
    void PrzepiszSprawozdanie(int n, int b, const QVariantMap &B, const QVariantMap &H = {});

    // The row tables a report of the type is copied into, in their order, as
    // the type's declaration for the period gives them (tabeleKopii; nothing
    // for a type no family declares).
    static QVector<OpisTypuSprawozdania::TabelaKopii> TabeleKopii(const QString &typ, bool noweFormularzeN);

    // The report's rows in a row table replaced by the buffered ones (by
    // name, in the buffer's order). False when either table is missing.
    bool PrzepiszWiersze(const QString &tabela, int n, int b);
    // The report's rows in a row table replaced by the last buffered row (a
    // row with only IDSPRAW when the buffer has none). False when a table is
    // missing.
    bool PrzepiszJedenWiersz(const QString &tabela, int n, int b);
    // The chapter sums of a revenue ("D") or expenditure ("W") report rebuilt
    // from its rows in force (STATUS "0"). `rokPliku` is the imported file's
    // two-digit year: from "04" on the paragraph of the control number is PAR
    // followed by PAR4, before it PAR alone.
    // `b`, when given, is the buffered report the rows were copied from.
    void PrzeliczSumy(const OpisTypuSprawozdania &typ, int n, const QString &rokPliku, int b = -1);
    // The sender's chapter sums (STATUS "1" rows) of copy `n` that differ,
    // to the cent, from the sums just rebuilt from its rows take the rebuilt
    // amounts: a chapter never keeps two different sums.
    void UzgodnijSumyRozdzialow(const OpisTypuSprawozdania &typ, int n);
    // The remarks of `n` replaced by the buffered remarks of `b`, under the
    // report's type `typ`.
    void PrzepiszUwagi(int n, int b, const QString &typ);
    // The stored XML and the electronic signatures of `b` added to `n`: each
    // signature keeps its validity date, qualification and flags and refers
    // to the copy of its own XML row. Those `n` held before are removed: a
    // report holds the signatures of the element it was read from only.
    // False when the database keeps no stored XML (the buffer's are then left
    // where they are).
    bool PrzepiszXmlIPodpisy(int n, int b);

    // Columns shared by two tables (by name, in the target's order), without
    // the ones left out.
    QStringList WspolneKolumny(const QString &zrodlo, const QString &cel, const QStringList &pominiete);

    bool PelneArchiwum = false;   // a whole archive was read (data source mark "Z")
    QString RokPliku;             // two-digit year of the imported file
    QDate Dzisiaj;                // the load date (today unless a test sets it)
    bool NoweFormularzeN = true;  // the period uses the Rb-N forms of 2008 on
    // The balance rows of a balance sheet (type, n, b); raises when a row
    // cannot be placed on a position of the database.
    std::function<void(const QString &, int, int)> Bilans;
    // The structure looked up (a load shares one among its reports).
    std::shared_ptr<PamiecStruktury> Struktura;
    // What the buffer holds (a load shares one among its reports).
    std::shared_ptr<ZawartoscBufora> Zawartosc;
    // The statements (a load shares one set among its reports).
    std::shared_ptr<InstrukcjeGrupy> Instrukcje;
    // Header `n` was created by the caller's transaction: no row of any table
    // refers to it yet, so there is nothing of an earlier content to remove.
    bool NowyNaglowek = false;

private:
    // Inserts the buffered rows of `b` of one table into another, by name
    // (`warunek`: a further condition on the buffered rows). `numeruj`: a
    // copy of many rows, numbered as wstawNumerowane does where it can.
    void KopiujWedlugNazw(const QString &zrodlo, const QString &cel, const QStringList &pominiete, int n, int b,
                          const QString &kolejnosc, const QString &warunek = {}, bool numeruj = false);
    // Runs an INSERT ... SELECT into `tabela` whose first target column is
    // the table's key and whose first selected value is "?+ROW_NUMBER() OVER
    // (...)": the rows are numbered from the key's generator, which is moved
    // on by the count inserted. The generator's value is bound before
    // `wartosci`. Returns the count inserted.
    int wstawNumerowane(const QString &tabela, const QString &sql, const QVariantList &wartosci);
    // Whether inserts into `tabela` number their rows themselves (see
    // wstawNumerowane): on SQLite, in a transaction, when the key has a
    // generator. Elsewhere the storage's trigger numbers each row.
    bool numerujeSam(const QString &tabela);
    // The rows of `n` in `tabela` deleted, unless the header is new.
    void usun(const QString &tabela, int n);
    // Whether the buffer holds rows of `b` in `tabela`.
    bool wBuforze(const QString &tabela, int b);
    db::Database &m_baza;
    int m_bufId;
};

// A date as the text of its serial number (days since 1899-12-30, the time
// of day as a fraction, the system's decimal separator); "0" for none.
QString DataJakoLiczba(const QDateTime &chwila);

} // namespace import
