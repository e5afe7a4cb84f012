#pragma once
// The group sums of one report type: the current reports of a unit group's
// members (the JST's membership of the group; a group listed among its own
// members counts as one) in one year and period added up into in-memory
// tables, a summary table (one row per classification key, the members'
// amounts summed) and a unit table (the member rows that went into each
// summary row, linked to it by IDPOZ and ordered by unit name). Rb-Z, Rb-N
// and Rb-UZ are too wide for one table and fill two or three pages, each a
// pair of such tables.
// What is summed of a type, on which pages and under which code, is the
// type's declaration (OpisTypuSprawozdania::sumaGrupowa).
//
// The engine only reads. A page declared as one statement over a row table
// (OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze: Rb-27S, Rb-28S and the
// position lists) has its sums added up by that statement (one row per key,
// GROUP BY) and its unit rows read only when asked for: all of them for the
// workbook (Jednostki), those of the expanded summary rows for the printout
// (JednostkiRozwinietych), those of one summary row for the window
// (JednostkiWiersza). The other steps read their rows once per table
// (every value bound) and sum them in memory; the passes that order the
// summary rows of Rb-30..Rb-34 and Rb-50 are taken from those rows, not read
// again. Either way a summary row's amount is its only member amount as it
// is, or the sum of its members' amounts each taken to four decimals (fixed
// point). Rows are read in the page's order, rows of equal place as stored;
// summary rows follow the order their keys first appear in. A row lacking a
// required key value (the sections and chapters, the positions' codes; not
// the optional paragraphs) ends the computation. No widgets, no questions:
// progress goes to a callback.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class Database;
class MemTable;
} // namespace db
struct OpisTypuSprawozdania;

// What one computation sums.
struct ParametrySumGrupowych {
    QString ROK;        // two-digit year
    QString OKRES;      // period code
    int ID_JST = 0;
    int idGrupy = 0;    // ID_JB of the group's pseudo-unit
    int czast = 0;      // partial report of D and W (0: the whole report)
    int podtyp = 0;     // the chosen plan (0: none)
    QString nazwaJst;   // the name unit rows of ID_JB 0 (the JST's own reports) take
};

class TSumyGrupSpr : public QObject {
    Q_OBJECT
public:
    explicit TSumyGrupSpr(QObject *wlasciciel = nullptr);
    ~TSumyGrupSpr() override;

    // The codes the engine sums (the types' declarations: sumaGrupowa), in
    // the order the window offers them.
    static QStringList Typy();
    // The declaration summed under the code; nullptr for a code not summed.
    static const OpisTypuSprawozdania *Opis(const QString &typ);
    // The window's item of the code (its own text when the type gives none).
    static QString Pozycja(const QString &typ);
    // The window offers the reports' parts for the code.
    static bool ZCzesciami(const QString &typ);
    // The page captions of a type summed on several pages (Z, N, UZ); empty for the others.
    static QStringList StronyTypu(const QString &typ);

    // Sums `typ` over the group; the pages the type uses are rebuilt, the
    // others keep what they held. Raises on a database error, a row lacking
    // a required key or an unknown type; the tables of every page are then
    // empty (no page shown, LiczbaStron 0).
    void Licz(db::Database &baza, const QString &typ, const ParametrySumGrupowych &p);

    // The type of the last computation that went through; its pages (1 for a single-page type).
    const QString &Typ() const { return m_typ; }
    int LiczbaStron() const { return m_stron; }

    // Page `strona` (0..2): its summary table and its whole unit table (the
    // unit rows of a page whose sums a statement gave are read at the first
    // call after the computation: when the rows read no longer give the sums
    // shown, the summary table is rebuilt from them, its expand marks kept
    // by key). Raises on a database error.
    db::MemTable *Suma(int strona) const;
    db::MemTable *Jednostki(int strona) const;
    // The unit rows of the current summary row of page `strona` (ordered by
    // unit name), a table of the unit table's fields, filled by
    // PokazJednostkiWiersza (empty before).
    db::MemTable *JednostkiWiersza(int strona) const;
    void PokazJednostkiWiersza(int strona);
    // The page's unit table holds all its rows.
    bool JednostkiWczytane(int strona) const;
    // Reads the unit rows still to be read for about `ms` milliseconds (a
    // step of a reading the user sees progress of and may stop; the next
    // call, or the first whole read, goes on from where it stopped); true
    // when every page's unit rows are in.
    bool DoczytajJednostki(int ms);
    // Every page's unit rows read, a step at a time, `postep` (rows read, of
    // about so many) told before each; false from it stops the reading
    // (what was read stays): false.
    bool DoczytajWszystkie(const std::function<bool(qint64 wczytane, qint64 wszystkie)> &postep);
    // The unit rows of page `strona`'s summary rows marked ROZWIN, in the
    // unit table's order (by unit name), with the table's values: from the
    // unit table when it holds its rows; else, for a quarter of the summary
    // rows or fewer, each one's read by its key (`postep`: summary rows read,
    // of so many), for more the whole table read first (DoczytajWszystkie,
    // which may bring the sums up to date, marks kept). None when `postep`
    // stopped the reading. Raises on a database error.
    std::optional<std::vector<QVector<QVariant>>> JednostkiRozwinietych(
        int strona, const std::function<bool(qint64 zrobione, qint64 wszystkie)> &postep = {});
    // The unit rows the last computation left to be read: how many of them
    // are read so far and how many there are (the sums' own count; both 0
    // when it left none). A summary table rebuilt meanwhile may make them
    // differ from what is read in the end.
    struct StanJednostek {
        qint64 wczytane = 0;
        qint64 wszystkie = 0;
    };
    StanJednostek Doczytywanie() const { return m_stanJednostek; }

    // The pages' tables by their names.
    db::MemTable *tblSprS = nullptr, *tblSprJed = nullptr;
    db::MemTable *TblSprS1 = nullptr, *TblSprJed1 = nullptr;
    db::MemTable *TblSprS2 = nullptr, *TblSprJed2 = nullptr;
    db::MemTable *tblJedWiersza[3] = {};

    // Progress: a comment now and then (rows read so far).
    std::function<void(const QString &komentarz)> Postep;

    // Splits a column's code: the digits stay in `kod`, the other characters
    // are returned, each in order ("11KO": "11", returns "KO").
    static QString RozdzielKod(QString &kod);

    struct Strona;

private:
    void licz(db::Database &baza, const OpisTypuSprawozdania &opis, const QString &typ, const ParametrySumGrupowych &p);
    void oproznij();
    void zapisz(Strona &s, int strona);
    void jednostkiStrony(Strona &s, int strona);
    void wczytajJednostki();
    void zakonczStrone(Strona &s, int strona);
    db::MemTable *tabelaJednostek(int strona) const;
    // The summary table's columns of the page's key.
    QVector<int> kolumnyKlucza(int strona) const;
    // A summary row's unit rows read by its key (`klucz`), named, by unit name.
    std::vector<QVector<QVariant>> jednostkiKlucza(int strona, const QVector<QVariant> &klucz, int idpoz);
    // The unit table's rows of the summary rows `idpoz`, in its order.
    std::vector<QVector<QVariant>> zTabeliJednostek(int strona, const QSet<int> &idpoz) const;
    const QHash<int, QString> &nazwy();

    QString m_typ;
    int m_stron = 0;
    // What the unit rows still to be read are read with: the last
    // computation's database, type and choice, the pages waiting, the names.
    db::Database *m_baza = nullptr;
    std::unique_ptr<OpisTypuSprawozdania> m_opis;
    ParametrySumGrupowych m_p;
    bool m_czekajace[3] = {};
    std::optional<QHash<int, QString>> m_nazwy;
    struct Czytanie;
    std::unique_ptr<Czytanie> m_doczytywanie;
    StanJednostek m_stanJednostek;
    // The summary row whose unit rows each page's JednostkiWiersza holds (0: none).
    int m_idpozWiersza[3] = {};
};
