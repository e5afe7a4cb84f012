#pragma once
// The sections of the Rb-30 .. Rb-33 printouts: which section letter and row
// code fill which print table, in the order they are filled. `wzor2005`: the
// period uses the 2005 form pattern; `od2014`: the session period ends on or
// after 2014-01-01 (Rb-30 only). The Rb-3x forms fill them through the
// print module (PrzygotujWydrukRB3x).
#include <QString>
#include <QVector>

class TdtmDrukJB;
class TRaportJB;

struct SekcjaRB3x {
    QString sekcja;          // KOD of the report rows
    QString wiersz;          // PAR of the report rows; empty: the whole section
    bool specjalna = false;  // Rb-33 X and Y: the rows apart from 100, or the total row ("RAZEM")

    // The print table: "fr" + the report code + section + row ("frRB30W010").
    QString nazwaTabeli(const QString &kodSprawozdania) const;
    bool operator==(const SekcjaRB3x &) const = default;
};

// Empty for a type that is not "RB30" .. "RB33".
QVector<SekcjaRB3x> SekcjeRB3x(const QString &typ, bool wzor2005, bool od2014);

// Fills the section tables of Rb-30 .. Rb-33 report IdSpraw from the type's
// table (in buffer mode from this workstation's copies in its buffer table,
// under the report's table names; modul.NazwaTabeli is then that table), each
// with KOD, PAR, PAR4, R1, R4 and R5 where the table has it, by PAR and
// PAR4; then the remarks (UwagiRb3x).
void PrzygotujWydrukRB3x(TdtmDrukJB &modul, TRaportJB &raport, const QString &typ, int IdSpraw, bool wzor2005,
                         bool od2014);
