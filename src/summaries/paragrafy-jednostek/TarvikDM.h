#pragma once
// The paragraph summaries across units ("Zestawienia paragrafów w
// jednostkach"): for the session's year and period the columns R1 (plan) and
// R4 (execution) of the current revenue (JBD2) or expenditure (JBW2) reports
// of every unit, summed per paragraph with its fourth digit and per group of
// one of three grouping orders:
//   0 unit - dział - rozdział, 1 dział - rozdział - unit, 2 dział - rozdział.
// Only rows of STATUS '0' of whole reports (CZAST 0) that are the current
// version of their report (JBSPRAWAKT) count.
//
// The module runs one grouped statement per query of the order and keeps
// the results as row tables; a level's rows under a group are picked from
// them by key, so a summary costs the same number of statements whatever the
// number of units, działy and rozdziały. The filter codes chosen in the
// window are bound as parameters, never written into the statement.
//
// The window hands it the source, the grouping and the filter lists before
// each output: the printout (Drukuj), the workbook (ZapisDoXLS,
// ZapisDoXLS_JDR) and the clipboard copy (SkopiujDoSchowka).
#include "platform/print/ZbiorDanych.h"
#include "reports/framework/KontekstSesji.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace db {
class Database;
}
class TRaportJB;
class TzdExcel;

namespace paragrafy {

// The period and JST a summary is computed for (the session's).
struct OkresZestawienia {
    QString Rok;      // two digits
    QString Okres;    // "1".."4", "A".."L"
    QDate DataPocz, DataKon;
    int IdJst = 0;
};

// The filter lists: empty = no filter on that column.
struct FiltryZestawienia {
    QStringList PAR, PAR4, ID_JB, DZIAL, ROZDZIAL;
};

// The condition lines of the filter lists, in the order PAR, PAR4, ID_JB,
// DZIAL, ROZDZIAL, each after CR LF: "and (B.PAR in (:PAR_0,:PAR_1))"; the
// codes go into `parametry` under those names (unit identifiers as
// integers). A single blank when no list is set.
QString WarunkiFiltrow(const FiltryZestawienia &f, QVariantMap *parametry);
// The line that leaves unit groups (type "G") out.
inline const QString WarunekBezGrup = QStringLiteral("  and b.id_jb in(select ID_JB from JBDOP where typ_jb<>'G') ");

// A query's row table run on the database: the statement with the macros
// already in its text, the values bound by name. Text columns trimmed, R1
// and R4 rounded to the cent.
druk::ZbiorDanych Wykonaj(db::Database &baza, const QString &sql, const QVariantMap &parametry);

// The rows of `z` whose columns equal the values (codes as trimmed text,
// identifiers as numbers), in their order.
QVector<int> Wiersze(const druk::ZbiorDanych &z, const QStringList &kolumny, const QVariantList &wartosci);
// The first such row; -1 when none.
int Znajdz(const druk::ZbiorDanych &z, const QStringList &kolumny, const QVariantList &wartosci);

// The three cells of one paragraph as text: plan, execution and the ratio
// of execution to plan (a fraction, four decimals, halves to even; 0 for a
// plan of 0 or none); an amount in general form with the decimal comma,
// empty for none.
QString TekstKwoty(const QVariant &kwota);
QString TekstWskaznika(const QVariant &r1, const QVariant &r4);

// What an output tells of its progress; the window fills it from its
// progress window. Unset members do nothing; an unset Krok goes on.
struct PostepZestawienia {
    std::function<void(const QString &)> Komentarz;
    std::function<void(int)> UstawMax;
    std::function<bool()> Krok;   // false once the user confirmed stopping
    std::function<void()> Ukryj;

    void komentarz(const QString &t) const { if (Komentarz) Komentarz(t); }
    void ustawMax(int n) const { if (UstawMax) UstawMax(n); }
    bool krok() const { return !Krok || Krok(); }
    void ukryj() const { if (Ukryj) Ukryj(); }
};

} // namespace paragrafy

class TTarvikDane {
public:
    // `kontekst`: the session whose configuration gives the folder the
    // workbook is offered in (by default the program's).
    TTarvikDane(db::Database &baza, const paragrafy::OkresZestawienia &okres, const KontekstSesji &kontekst = {});
    virtual ~TTarvikDane();
    TTarvikDane(const TTarvikDane &) = delete;
    TTarvikDane &operator=(const TTarvikDane &) = delete;

    db::Database &Baza() const { return m_baza; }

    // The session's values, read at creation.
    QString Rok, Okres;
    QDate DataPocz, DataKon;
    int IdJst = 0;

    // Set by the window before each output.
    QString Zrodlo;              // "D" revenue, "W" expenditure
    int RodzajGrupowania = 0;    // 0 J-D-R, 1 D-R-J, 2 D-R
    QStringList ListaPAR, ListaPAR4, ListaID_JB, ListaDZIAL, ListaROZDZIAL;
    // The window's answer whether unit groups stay in the summary.
    std::function<bool()> CzyZGrupami;
    paragrafy::PostepZestawienia Postep;

    // Macro values and the bound filter codes.
    QString MakroTabela, MakroFiltry, MakroJoiny;
    QVariantMap ParametryFiltrow;

    paragrafy::FiltryZestawienia Filtry() const;
    bool ZGrupami() const { return CzyZGrupami && CzyZGrupami(); }

    // "JBD2" for "D", "JBW2" for "W"; false for any other source.
    virtual bool UstawTabele();
    // MakroFiltry and MakroJoiny from the lists and the groups' answer.
    virtual void UstawFiltry();

    // The query sets of the orders: opened (every query of the order run
    // once) and closed. False when the source is neither "D" nor "W".
    bool OtworzQueryDRJ();
    bool OtworzQueryDR();
    bool OtworzQueryJDR();
    bool OtworzQuery();   // of RodzajGrupowania
    void ZamknijQuery();
    bool Otwarte() const { return m_otwarte; }
    // The statement of a query as the module runs it.
    QString TekstZapytania(const QString &nazwa) const;

    // A query's rows while the set is open ("P", "Ps", "D", "DPs"...); an
    // empty table for a query the order does not use.
    const druk::ZbiorDanych &Zbior(const QString &nazwa) const;
    druk::ZbiorDanych &ZbiorDoZmiany(const QString &nazwa);
    // The names of the dictionaries valid in the period for the code; empty
    // when none: the first valid row's.
    QString NazwaDzialu(const QString &dzial) const;
    QString NazwaRozdzialu(const QString &dzial, const QString &rozdzial) const;
    QString NazwaJednostki(int idJb) const;

    // The paragraph cells the workbook writes: P + P x (rows of every level).
    int LiczbaKrokowDRJ();
    int LiczbaKrokowDR();
    int LiczbaKrokowJDR();

    // The report variables: OKRESDZIENMIESIAC, OKRESROK, DW and the
    // positioning variables USTAW_PS ... USTAW_JDRPS (letter case ignored).
    // A positioning variable puts its sum query on the row of the current
    // group and paragraph; when there is none the query is left on no row,
    // so its fields read empty rather than another group's amounts. False
    // for a name the module does not answer.
    bool WydrukGetValue(const QString &nazwa, QVariant &wartosc);

    // ---- the printout
    // The report loaded with "jb_WEK.frf", the data sets of the order and
    // only the order's page visible; false when the template is missing or
    // the source is unknown (the user has been told).
    bool PrzygotujWydruk(TRaportJB &raport);
    // The whole printout in the preview (the window sets Podglad); the query
    // set is closed on every way out.
    void Drukuj(bool projekt);
    bool UkryjStronyWydruku(TRaportJB &raport);
    TRaportJB &Wydruk();
    std::function<void(TRaportJB &, bool projekt)> Podglad;

    // ---- the workbook
    void ZapisDoXLS();
    void ZapisDoXLS_JDR();
    // The proposed file name: "KolumnyParagrafow-DR_" + time stamp + ".xlsx".
    static QString NazwaWyniku(int rodzajGrupowania, const QDateTime &czas);
    // The path of the last saved workbook (tests and the message).
    QString PlikWyniku;
    // The clock of the time stamp (tests).
    std::function<QDateTime()> Zegar;

    // ---- the clipboard
    virtual void SkopiujDoSchowka();
    // Where the copy goes; unset: the desktop's clipboard.
    std::function<void(const QString &)> Schowek;

private:
    void zapiszXls(int rodzaj);
    void zapiszNaglowek(TzdExcel &x, const QString &szablon, const QString &arkuszWyniku, const QString &arkuszFormatow);
    void zapiszWiersze(TzdExcel &x, const QString &szablon, const QString &arkuszWyniku, const QString &arkuszFormatow, int rodzaj);
    bool ustawZbior(const QString &nazwa, const QStringList &klucz, const QVariantList &wartosci);
    void wczytajSlowniki();

    db::Database &m_baza;
    TKonfiguracja *m_ustawienia;
    bool m_otwarte = false;
    QHash<QString, druk::ZbiorDanych> m_zbiory;
    QHash<QString, QString> m_dzialy, m_rozdzialy;
    QHash<int, QString> m_jednostki;
    std::unique_ptr<TRaportJB> m_wydruk;
};
