#pragma once
// The sections of the Rb-30 .. Rb-33 printouts: which section letter and row
// code fill which print table, in the order they are filled. `wzor2005`: the
// period uses the 2005 form pattern; `od2014`: the session period ends on or
// after 2014-01-01 (Rb-30 only).
#include <QString>
#include <QVector>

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
