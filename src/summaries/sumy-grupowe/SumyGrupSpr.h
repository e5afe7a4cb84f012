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
// The engine only reads: each type's rows come from one statement per table
// (every value bound), read once and summed in memory; the passes that order
// the summary rows of Rb-30..Rb-34 and Rb-50 are taken from those rows, not
// read again. A summary row takes the amounts of the row that makes it as
// they are; each later row's amount is added with both addends taken to four
// decimals (fixed point). A row lacking a required key value (the sections
// and chapters, the positions' codes; not the optional paragraphs) ends the
// computation. No widgets, no questions: progress goes to a callback.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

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

    // Page `strona` (0..2): its summary and unit tables.
    db::MemTable *Suma(int strona) const;
    db::MemTable *Jednostki(int strona) const;

    // The pages' tables by their names.
    db::MemTable *tblSprS = nullptr, *tblSprJed = nullptr;
    db::MemTable *TblSprS1 = nullptr, *TblSprJed1 = nullptr;
    db::MemTable *TblSprS2 = nullptr, *TblSprJed2 = nullptr;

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

    QString m_typ;
    int m_stron = 0;
};
