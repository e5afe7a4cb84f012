#pragma once
// Field changes of upgrade steps on tables of the local storage: add a
// described field at a position when the table lacks it, tell whether a field
// exists, and set the validity check (required, minimum, maximum, default) of
// an integer field. On the server every operation answers at once without
// doing anything, so a step may call it on either database kind.
//
// The old program kept each table in a file of a folder chosen by the table's
// name (data folder, this program's buffer folder, the sibling's buffer
// folder). The local storage keeps every table, buffer copies included, in the
// one database file, so the folder choice has nothing to switch; the name's
// class is still told (TabelaBuforaJB, TabelaBuforaObca).
//
// Calling order in a step: create; UstawNazweTabeli; fill NazwaPola,
// TypPolaBDE, RozmiarPola, PozycjaPola; optionally SprawdzPole; DodajPole;
// optionally the validity values and flags and ZmienValidInteger.
#include <QObject>
#include <QString>

namespace db { class Database; }

class TBdeApiDodajPolePdx {
public:
    // On "DBi_JB" (else "DB_JB"), found by name; may find none.
    explicit TBdeApiDodajPolePdx(QObject *owner = nullptr);
    explicit TBdeApiDodajPolePdx(db::Database &baza);

    // Upper-cased, ".DB" appended unless there ("jbdop" → "JBDOP.DB").
    void UstawNazweTabeli(const QString &nazwa);
    const QString &PodajNazweTabeli() const { return m_nazwaTabeli; }

    // Classifies the table by its name, then UstawSciezkePlikow.
    bool UstawKatalog();
    // False on the server (and without a database); true otherwise.
    bool UstawSciezkePlikow();
    // The table exists in the local database (false on the server).
    bool PlikTabeliIstnieje();
    // 1 field present, 0 missing, -1 table missing, -2 not the local storage,
    // -3 the test failed.
    int SprawdzPole();
    // Adds the described field when missing; true also when the table is
    // missing or the field was there. False on the server and after a failure
    // (reported).
    bool DodajPole();
    // Sets the validity check of the named integer field (types 5 and 6);
    // true when the table is missing; false for another type, a missing field,
    // the server, and after a failure (reported).
    bool ZmienValidInteger();

    bool TabelaBuforaJB() const { return m_buforJB; }      // name begins "BUF_JB"
    bool TabelaBuforaObca() const { return m_buforObcy; }  // "BUF_" but not "BUF_JB"

    QString NazwaPola;
    int TypPolaBDE = 0;      // 1 text, 5 short integer, 6 long integer, 7 number
    int RozmiarPola = 0;
    int PozycjaPola = 0;     // 1-based position after the change
    int WartoscMin = 0;
    int WartoscMax = 0;
    int WartoscDomyslnaPola = 0;
    int MaMin = 0;
    int MaMax = 0;
    int MaDomyslna = 0;
    bool Wymagane = false;

private:
    bool lokalna() const;
    QString tabela() const;

    db::Database *m_baza = nullptr;
    QString m_nazwaTabeli;
    bool m_buforJB = false;
    bool m_buforObcy = false;
};
