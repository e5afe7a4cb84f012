#pragma once
// Matching the budget units read into the import buffer with the units of
// this database for the file's year and period.
//
// The matching table `MemJB` holds one row per distinct unit identifier of the
// workstation's BUF_JBOBS rows, in the order of that table. The automatic
// search tries the same REGON and REGON_2 (an empty REGON_2 stands for an
// empty or NULL one in the database), then the same REGON, REGON_2 and name,
// then the same name and identifier; a step decides only when it finds exactly
// one unit. A database unit matched by several buffered units stays with the
// first of them.
//
// The apply rewrites the unit identifiers (and, unless the unit's REGON change
// is set, the REGON pair) in the buffer tables to this database's; the undo
// writes back what was read from the file. Each is one transaction of the
// buffer database: a failure leaves every buffer table as it was and is told
// to the user. A unit without a match, and a unit removed from the table, get
// a temporary identifier below 0 for the time the matching is applied, so the
// load refuses their reports instead of writing them under whatever unit
// carries the sender's identifier here. Every statement is limited to the
// workstation's BUF_ID and binds its values.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Database;
}

namespace import {

// One row of the matching table.
struct WierszDopasowania {
    int ID_JB = 0;            // as read into the buffer
    QString REGON, REGON_2, NAZWA;
    bool ZMIANA = false;      // false: found by the search and left alone
    QString NAZWA_New, REGON_2_New, REGON_New;
    int ID_JB_New = 0;        // 0: no match; below 0: the temporary identifier of the apply
    bool ZMIANA_REGONU = false;  // true: the buffered rows keep the REGON read from the file
};

// A unit of this database as the picker lists it.
struct JednostkaBazy {
    int ID_JB = 0;
    int ID_JST = 0;
    QString NAZWA, REGON, REGON_2;
};

// The picker: the chosen unit of the year and period, nothing when cancelled.
using WyborJednostki = std::function<std::optional<JednostkaBazy>(const QString &rok, const QString &okres)>;

// The units of a year and period the picker offers: the units of a type
// other than a group's ("G"), by identifier; a unit whose type is NULL is none.
QList<JednostkaBazy> JednostkiDoWyboru(db::Database &baza, const QString &rok, const QString &okres);

// Whether the planned-report list holds collective reports of the type (or
// members of one) in the year and period, for the unit (0: any unit). Only
// Rb-3x types can have them.
bool JestPlanZbiorczy(db::Database &baza, const QString &typ, const QString &rok, int idJb, const QString &okres);

class DopasowanieJB {
public:
    // `baza`: the database whose units are matched (JBOBS, JBSPRAWPLAN);
    // `bufor`: the database of the buffer tables.
    DopasowanieJB(db::Database &baza, db::Database &bufor);
    DopasowanieJB(const DopasowanieJB &) = delete;
    DopasowanieJB &operator=(const DopasowanieJB &) = delete;

    int BufId = 0;
    QString RokPliku, OkresPliku;   // the picker's year and period
    // The check box "Przepisz dane z JB": the load writes the buffered unit
    // versions over the matched units' ones.
    bool PrzepiszDaneZJB = false;

    QList<WierszDopasowania> MemJB;

    // Fills the matching table from the buffered units (as read from a file)
    // and searches every unit's match; forgets removed rows and any apply.
    void Dopas_PrzepiszJBDoMem();
    // Every row holds a unit of this database (true for an empty table).
    bool WszystkieDopasowane() const;
    // Clears, on the rows after it, every match that an earlier row holds;
    // true when something was cleared.
    bool UsunPowtorzoneDopasowania();

    // "Dopasuj JB" on a row: the question when the found match is to be
    // changed, the picker, the refusal of a unit another row holds, the
    // confirmation. True when the row was matched anew.
    bool DopasujJB(int wiersz, const WyborJednostki &wybor);
    // "Usuń dopasowanie JB": clears the row's match, or, for a row without
    // one, removes the row from the table (its reports will not be loaded).
    void UsunDopasowanieJB(int wiersz);
    // "Ustaw zmianę Regonu": the question; Yes keeps the REGON read from the file.
    void UstawZmianeRegonu(int wiersz);

    // Next from the matching page: the question when not every unit is
    // matched (No: false, nothing changes), the apply and the marks of
    // collective plans. False also when the apply failed.
    bool ZatwierdzDopasowanie();
    // Back to the matching page: the marks raised again, then the undo.
    bool CofnijDopasowanie();

    // The apply and the undo alone; each shows its failure and returns false.
    bool ZastosujDopasowanie();
    bool WycofajDopasowanie();
    // ZDARZIMP of the buffered headers whose unit has collective plans of
    // their type lowered by 10; raised by 10 on every header below -1.
    void OznaczPlanyZbiorcze();
    void OdznaczPlanyZbiorcze();

    // True between an apply and its undo.
    bool Zastosowane() const { return m_zastosowane; }
    // The rows removed from the table since it was prepared.
    const QList<WierszDopasowania> &Usuniete() const { return m_usuniete; }
    // This database's unit for a unit identifier as read from the file: the
    // row's ID_JB_New (0 when the unit has no row or no match yet).
    int IdJbNowy(int idZPliku) const;

    // The buffer tables whose unit identifiers the passes rewrite, in order:
    // the units, the headers, the plan entries, then the report rows the
    // import copies (TypySprawozdan::TabeleKopiowane).
    static QStringList TabeleDopasowania();

private:
    // The units the packages of one file read twice made one (the buffer as read).
    void ScalJednostkiPaczek();
    bool Przebieg(bool zastosuj);
    void RozdajTymczasowe();

    db::Database &m_baza;
    db::Database &m_bufor;
    QList<WierszDopasowania> m_usuniete;
    QList<int> m_tymczasoweUsunietych;   // the removed rows' identifiers while applied
    bool m_zastosowane = false;
};

} // namespace import
