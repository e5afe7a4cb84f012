#pragma once
// The workstation's share of the import buffer. A workstation is known by a
// GUID kept in the user's configuration; table BUF_MAN gives each GUID the
// buffer identifier BUF_ID that every buffer row of that workstation carries.
// Every statement here binds its values and is limited to one BUF_ID.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <QSet>
#include <QVector>
#include <functional>
#include <memory>
#include <utility>

namespace db {
class Database;
class Statement;
}
namespace db::schema {
struct TableDef;
}
struct OpisTypuSprawozdania;

namespace import {

// The GUID's entry name in the configuration.
inline QString NazwaWpisuGuid() { return QStringLiteral("Welmora Orvena"); }

// A new GUID in its 38-character text form ("{XXXXXXXX-XXXX-...}", upper case).
QString NowyGuid();
// The user's configuration file that holds the GUID (in the user's state folder).
QString PlikKonfiguracjiBufora();
// The value of that name in the file's section "Bufor"; empty when absent.
QString CzytajGuid(const QString &plik, const QString &nazwa);
// A new GUID written under that name; returns it.
QString ZapiszGuid(const QString &plik, const QString &nazwa);

// The computer's name as BUF_MAN keeps it (at most 15 characters).
QString NazwaKomputera();

// The workstation's BUF_ID: the GUID of `plik` (created when missing), its
// BUF_MAN row (inserted with the computer's name when the database has none)
// and the row's BUF_ID. An empty `plik` means PlikKonfiguracjiBufora(); an
// empty `komputer` means NazwaKomputera().
int PodajBufId(db::Database &baza, const QString &plik = {}, const QString &komputer = {});

// What the import writes of every report beyond the tables the buffer
// redirects (uBufor::TabeleBufora): its parameters, stored XML and electronic
// signatures.
const QStringList &TabeleWspolneImportu();
// The local government's own tables the XML packages' reader writes where
// the database keeps them (the unit read is a local government's): the
// headers, plan rows, parameters, stored XML and signatures of its reports,
// and its revenue and expenditure rows, which no family here declares.
const QStringList &TabeleJstImportu();
// Every buffer table the import writes ("BUF_" and the table), in the order
// they are cleared: the redirected tables (the shared ones and the declared
// types' own), TabeleWspolneImportu, TabeleJstImportu and the local
// government's own balance sheets the families declare.
QStringList TabeleCzyszczoneBufora();
// The row table and the table of the chapter sums of a type whose chapter
// sums the import rebuilds (the revenue and expenditure reports: "JBD2",
// "JBD2SUM"); empty texts for another type. The amount columns the sum row
// of a chapter totals column by column are the declaration's kwotyRozdzialow.
std::pair<QString, QString> TabeleSumRozdzialow(const OpisTypuSprawozdania &typ);
// The amount columns of the types whose chapter sums the import rebuilds, by
// the buffer copies of their row tables ("BUF_JBD2": the revenue's amounts).
QHash<QString, QStringList> KwotyTabelRozdzialow();
// Removes this workstation's rows from every buffer table of the list that
// the database has, in one transaction; other workstations' rows stay.
void CzyscBufor(db::Database &baza, int bufId);

// A buffer row being built: its table and its values by column name.
struct WierszBufora {
    QString tabela;
    QHash<QString, QVariant> wartosci;
};

// A buffer row by position: a value for each column of the table as
// TabeleBufora::opis gives it, and a mark for each, nonzero where the row
// gives that column (a column not given keeps the table's default).
struct WierszPozycyjny {
    QString tabela;
    QVector<QVariant> wartosci;
    QByteArray podane;
};

// What the revenue and expenditure rows (BUF_JBD2, BUF_JBW2) that a reader
// wrote since the workstation's buffer was cleared hold, gathered as they were
// written, so that the checks right after the read need not read them back.
// A value the table would not give back as it was written (anything but text
// in the codes and the status, anything but a number in the amounts, a column
// left to a default) leaves the table unknown, and the checks read it.
struct ZnaneWierszeDW {
    bool znane = true;
    // The rows in force (STATUS "0"): their paragraphs and "DZIAL|ROZDZIAL"
    // codes, trimmed, and per "IDSPRAW|DZIAL|ROZDZIAL" their amounts in cents
    // (each row rounded), in the order of the type's kwotyRozdzialow.
    QSet<QString> paragrafy;
    QSet<QString> rozdzialy;
    QHash<QString, QVector<qint64>> sumy;
    // Two rows of one report with one classification line (report, section,
    // chapter, paragraph and its fourth digit) may be there.
    bool mozliwePodwojne = false;
    // A sum row (STATUS "1") was written.
    bool saWierszeSum = false;
    // the lines seen, for mozliwePodwojne
    QSet<QString> linie;
};
using ZnaneWiersze = QHash<QString, ZnaneWierszeDW>;   // by table

// The buffer tables a reader writes: their descriptions from the catalogue
// (kept once read; a table the catalogue or the database lacks throws
// EDatabaseError) and the insert of one row by column name, its key taken
// from the generator of `kluczGeneratora` when one is named (the key is
// returned; it is never looked up afterwards).
class TabeleBufora {
public:
    explicit TabeleBufora(db::Database &bufor);
    ~TabeleBufora();
    const db::schema::TableDef &opis(const QString &tabela);
    int wstaw(const WierszBufora &w, const QString &kluczGeneratora = {});
    int wstaw(const WierszPozycyjny &w, const QString &kluczGeneratora = {});
    // The rows, or the first value of the first row, of a query of the buffer
    // with these values. While a Przygotowane lives each query text is
    // prepared once and kept, and its reads are the transaction's.
    QList<QVariantList> wiersze(const QString &sql, const QVariantList &wartosci);
    QVariant wartosc(const QString &sql, const QVariantList &wartosci);
    // The keys of the next `wierszy` rows of the table that leave its
    // generator's column empty, taken from the generator in one step: those
    // rows get the keys, in the same order, that the table's trigger would
    // give them one by one (its update of each new row is spared). Only
    // while a Przygotowane lives; what it has not given out ends with it.
    void zarezerwujKlucze(const QString &tabela, int wierszy);

    // Called right after the workstation's buffer was cleared: from now on
    // the revenue and expenditure rows written here are gathered.
    void zacznijZnaneWiersze();
    // The rows were changed or removed otherwise: nothing is known of them.
    void zapomnijZnaneWiersze();
    // What was gathered; the gathering ends.
    ZnaneWiersze wezZnaneWiersze();
    // While the rows are gathered: whether a row of the unit rows (BUF_JBOBS)
    // or the report headers (BUF_JBSPRAWOZD) with this ID_JB may be in the
    // workstation's buffer. False only when every row written to that table
    // since the buffer was cleared gave its ID_JB as a whole number and none
    // gave this one: a lookup of the unit's rows would then find nothing.
    bool mozeBycJednostka(const QString &tabela, int idJb) const;

    // While one lives (inside one transaction of the buffer, and ended before
    // that transaction ends: on the server a statement prepared in one
    // transaction is not valid in the next), the inserts of one table with
    // the same columns run one prepared statement.
    class Przygotowane {
    public:
        explicit Przygotowane(TabeleBufora &t);
        ~Przygotowane();
        Przygotowane(const Przygotowane &) = delete;
        Przygotowane &operator=(const Przygotowane &) = delete;

    private:
        TabeleBufora &m_t;
    };

private:
    template <typename Wartosc>
    int wstawKolumny(const QString &tabela, const QString &kluczGeneratora, Wartosc wartosc);

    db::Database &m_bufor;
    QHash<QString, std::shared_ptr<db::schema::TableDef>> m_opisy;
    bool m_przygotowane = false;
    // table -> the columns' marks -> its insert
    QHash<QString, QHash<QByteArray, std::shared_ptr<db::Statement>>> m_instrukcje;
    void poznajWiersz(const QString &tabela, const db::schema::TableDef &def,
                      const std::function<const QVariant *(qsizetype)> &wartosc);
    bool m_zbieraj = false;
    ZnaneWiersze m_znane;
    QHash<QString, QStringList> m_kwotyRozdzialow;   // KwotyTabelRozdzialow while rows are gathered
    // per table: the places of IDSPRAW, DZIAL, ROZDZIAL, PAR, PAR4, STATUS and the amounts of m_kwotyRozdzialow
    struct UkladZnanych {
        QVector<int> kolumny;
    };
    QHash<QString, UkladZnanych> m_ukladyZnanych;
    // per table (BUF_JBOBS, BUF_JBSPRAWOZD): the ID_JB of its rows written
    // while gathering; a table whose rows are not all known is absent
    QHash<QString, QSet<int>> m_jednostki;
    void poznajJednostke(const QString &tabela, const db::schema::TableDef &def, const QVariant *idJb);
    // the queries' statements, by text
    QHash<QString, std::shared_ptr<db::Statement>> m_zapytania;
    // per table: the generator's column and the keys reserved, not yet given
    struct Rezerwa {
        qsizetype kolumna = -1;
        qint64 nastepny = 0, ostatni = -1;
    };
    QHash<QString, Rezerwa> m_rezerwy;
    // The read's prepared statement of the text, made at its first use.
    db::Statement &zapytanie(const QString &sql);
};

// A row read by name with its column names in capitals (the storages
// answer in their own case).
QVariantMap wielkimi(const QVariantMap &m);
// A stored text without the padding of a fixed-width column.
QString tekstBazy(const QVariant &v);

} // namespace import
