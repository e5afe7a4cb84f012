#pragma once
// Verification rules written by upgrade steps, one rule at a time, keyed by
// report type, field, order number and rule function: the rule is inserted
// when missing and overwritten otherwise.
//
// - TApdejtSBledyJST (the shared rule table S_BLEDY) and TApdejtSBledyJB
//   (this program's JBS_BLEDY) write the rule held in a TSBledyRec through
//   statements, on either database kind.
// - TSBledyUpdate writes the rule held in its own fields through a table
//   object (the rule tables of the local storage).
#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Database;
class Query;
class Table;
class DataSet;
} // namespace db

// One rule as the query updaters write it.
struct TSBledyRec {
    QString TYPSPR;
    QString POLE;            // up to 15 characters
    int KOLEJN = 0;
    QString FUNKCJA;         // up to 20
    QString POLEOPIS;        // up to 12
    QString TRESC;           // up to 255
    QString WYRAZENIE;       // up to 120
    QString ZAZNACZ;         // up to 80
    QString SPRAWOZDAN;      // up to 5, the letters of the kinds of reporting unit
    bool WARTOSC = false;
    bool LICZBA = false;
    QString FORMULARZ;       // up to 8
    QString TYP;             // one character
    bool ONLINE = false;
    QDate DATA_MOD;
    QString PRZEKAZ;         // one character
    QString ZRODLO;          // up to 5
    QDate DPOCZ;
    QDate DKON;
    QString MOZNAEDYTOWAC;   // S_BLEDY only
    QString BYLOEDYTOWANE;   // S_BLEDY only
    QString S_UWAGI;         // S_BLEDY only
};

// Texts empty, numbers 0, flags false, dates empty.
void WyczyscSBledyRec(TSBledyRec &rekord);

class TApdejtSBledy {
public:
    virtual ~TApdejtSBledy();
    TApdejtSBledy(const TApdejtSBledy &) = delete;
    TApdejtSBledy &operator=(const TApdejtSBledy &) = delete;

    QString KontekstBledu;
    QString KomunikatBledu;

    const QString &Tabela() const { return m_tabela; }
    bool TabelaIstnieje() const { return m_tabelaIstnieje; }
    const QStringList &TekstUpdate() const { return m_update; }
    const QStringList &TekstInsert() const { return m_insert; }

    virtual void Wyczysc();
    // Writes the rule that the record holds now; false when the table is
    // missing or the write failed (reported).
    virtual bool Apdejt();

protected:
    // On "DB_JB" (or "DBi_JB"), found by name; a failure is reported and the
    // construction ends with the silent abort.
    TApdejtSBledy(QObject *owner, bool drugaBaza, TSBledyRec &rekord);
    TApdejtSBledy(db::Database &baza, TSBledyRec &rekord);
    // Called by the last constructor: table, select, update and insert texts.
    void Utworz();

    virtual void UstawTabele() = 0;
    virtual void UstawSelect() = 0;
    virtual void UstawUpdate() = 0;
    virtual void UstawInsert() = 0;
    virtual bool PrzypiszParametry() = 0;

    void ustawNazweTabeli(const QString &nazwa);
    void ustawTekstySelectUpdateInsert(const QString &tabela, bool polaJST);
    bool przypiszWspolne(bool polaJST, const QString &kontekstLogu);

    db::Database *m_baza = nullptr;
    std::unique_ptr<db::Query> m_zapytanie;
    TSBledyRec &m_rekord;
    QString m_tabela;
    bool m_tabelaIstnieje = false;
    QStringList m_select;
    QStringList m_update;
    QStringList m_insert;
};

class TApdejtSBledyJST : public TApdejtSBledy {
public:
    TApdejtSBledyJST(QObject *owner, bool drugaBaza, TSBledyRec &rekord);
    TApdejtSBledyJST(db::Database &baza, TSBledyRec &rekord);

protected:
    void UstawTabele() override;
    void UstawSelect() override;
    void UstawUpdate() override;
    void UstawInsert() override;
    bool PrzypiszParametry() override;
};

class TApdejtSBledyJB : public TApdejtSBledy {
public:
    TApdejtSBledyJB(QObject *owner, bool drugaBaza, TSBledyRec &rekord);
    TApdejtSBledyJB(db::Database &baza, TSBledyRec &rekord);

protected:
    void UstawTabele() override;
    void UstawSelect() override;
    void UstawUpdate() override;
    void UstawInsert() override;
    bool PrzypiszParametry() override;
};

// Rules written through table objects: the rule is the object's own fields,
// preset as the steps use them (SPRAWOZDAN "GMPW", TYP "B", MOZNAEDYTOWAC and
// BYLOEDYTOWANE "N", WARTOSC and LICZBA true, DATA_MOD today, DPOCZ
// 2007-10-01, DKON 2080-12-31). A failure disables the object: every later
// WpiszJB answers false.
class TSBledyUpdate {
public:
    // nazwaJB: "JBS_BLEDY.DB" or "JBS_BLEDYPL.DB"; nazwaS: "S_BLEDY.DB" or
    // "S_BLEDYPL.DB"; either may be empty. A table that cannot be opened is
    // told to the user ("Błąd w dostępie do procedur weryfikacji błędów.")
    // and disables the object.
    TSBledyUpdate(db::Database &baza, const QString &nazwaJB, const QString &nazwaS);
    TSBledyUpdate(QObject *owner, const QString &nazwaJB, const QString &nazwaS);
    ~TSBledyUpdate();
    TSBledyUpdate(const TSBledyUpdate &) = delete;
    TSBledyUpdate &operator=(const TSBledyUpdate &) = delete;

    QString TYPSPR;
    QString POLE;
    int KOLEJN = 0;
    QString FUNKCJA;
    QString POLEOPIS;
    QString TRESC;
    QString WYRAZENIE;
    QString ZAZNACZ;
    QString SPRAWOZDAN;
    bool WARTOSC = true;
    bool LICZBA = true;
    QString TYP;
    bool ONLINE = false;
    QDate DATA_MOD;
    QString PRZEKAZ;
    QDate DPOCZ;
    QDate DKON;
    QString MOZNAEDYTOWAC;
    QString BYLOEDYTOWANE;

    bool Wlaczony() const { return m_wlaczony; }
    // Writes the rule into the JB rule table (edits the row of the same key,
    // exact match, or appends one). True without a JB table name.
    bool WpiszJB();
    // Copies the rule into the current record of the table (in edit or insert state).
    bool PrzypiszPola(db::DataSet &tabela);

private:
    void utworz(db::Database &baza, const QString &nazwaJB, const QString &nazwaS);
    bool otworz(db::Table &tabela, const QString &nazwa);

    std::unique_ptr<db::Table> m_tabelaJB;
    std::unique_ptr<db::Table> m_tabelaS;
    QString m_nazwaJB;
    QString m_nazwaS;
    bool m_wlaczony = true;
};
