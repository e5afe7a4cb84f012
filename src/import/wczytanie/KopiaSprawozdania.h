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
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace db {
class Database;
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

private:
    db::Database &m_baza;
    QHash<QString, bool> m_tabele;
    QHash<QString, QStringList> m_kolumny;
    QHash<QString, bool> m_maKolumne;
};

class KopiaSprawozdania {
public:
    KopiaSprawozdania(db::Database &baza, int bufId);

    // Copies buffered header `b` (IDSPRAW of BUF_JBSPRAWOZD) into database
    // header `n`. Raises on failure (EAbstractError with a Polish reason for a
    // refusal, the data layer's error otherwise).
    void PrzepiszSprawozdanie(int n, int b);

    // The database table of a row code ("D" -> "JBD2"...); empty when the
    // code has none or the database lacks it.
    QString TabelaBazy(const QString &kod);
    // The table of a row code, the Rb-NDS supplement ("FUZUPELNIENIE") included.
    static QString TabelaKodu(const QString &kod, bool noweFormularzeN);
    // The row codes a report of the type keeps, in the order they are copied,
    // and whether each is a one-row table.
    struct KodWierszy {
        QString kod;
        bool jedenWiersz = false;
    };
    static QList<KodWierszy> KodyTypu(const QString &typ, bool noweFormularzeN);

    // The report's rows of a code replaced by the buffered ones (by name, in
    // the buffer's order). False when either table is missing.
    bool PrzepiszWiersze(const QString &kod, int n, int b);
    // The report's rows of a code replaced by the last buffered row (a row
    // with only IDSPRAW when the buffer has none). False when a table is missing.
    bool PrzepiszJedenWiersz(const QString &kod, int n, int b);
    // The chapter sums of a revenue ("D") or expenditure ("W") report rebuilt
    // from its rows in force (STATUS "0"). `rokPliku` is the imported file's
    // two-digit year: from "04" on the paragraph of the control number is PAR
    // followed by PAR4, before it PAR alone.
    void PrzeliczSumy(const QString &typ, int n, const QString &rokPliku);
    // The remarks of `n` replaced by the buffered remarks of `b`.
    void PrzepiszUwagi(int n, int b);
    // The stored XML and the electronic signatures of `n` replaced by those of
    // `b`: each signature keeps its validity date, qualification and flags and
    // refers to the copy of its own XML row. False when the database keeps no
    // stored XML (the buffer's are then left where they are).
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

private:
    // Inserts the buffered rows of `b` of one table into another, by name.
    void KopiujWedlugNazw(const QString &zrodlo, const QString &cel, const QStringList &pominiete, int n, int b,
                          const QString &kolejnosc);
    db::Database &m_baza;
    int m_bufId;
};

// A date as the text of its serial number (days since 1899-12-30, the time
// of day as a fraction, the system's decimal separator); "0" for none.
QString DataJakoLiczba(const QDateTime &chwila);

} // namespace import
