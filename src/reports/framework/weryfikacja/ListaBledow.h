#pragma once
// The findings of one report as the error list shows them, and the rules of
// the list: which classification panel a type has, when the jump and the
// result are offered, and which row of an input form a finding points at.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QList>
#include <QString>

namespace db {
class DataSet;
class Database;
}

struct BladWeryfikacji {
    QString FORM, POLE, POLEOPIS, ALGORYTM, OPIS, OPERATOR, TYP, ZRODLO, STATUS, DZIAL, ROZDZIAL, PAR;
    double LEWA = 0, PRAWA = 0;
};

namespace ListaBledow {

// The findings of a report (JBBLEDY), ordered by POLE.
QList<BladWeryfikacji> Wczytaj(db::Database &baza, int IdSpraw);

using Panel = OpisTypuSprawozdania::PanelKlasyfikacji;
// The classification panel of a type, as its declaration says (hidden for a
// type no family declared).
Panel PanelKlasyfikacji(const QString &Typ);

// "Skocz do pozycji" is enabled unless the finding's STATUS is "1".
bool SkokDozwolony(const BladWeryfikacji &b);
// The left and right values and the relation are shown unless OPERATOR is "0" or "!".
bool WynikWidoczny(const BladWeryfikacji &b);

// Places `wiersze` (revenue or expenditure rows) on the first row of the
// finding's classification: DZIAL equal, ROZDZIAL equal when the finding has
// one, PAR equal to the first three characters of the finding's when it has
// one, and for expenditure PAR4 equal to its fourth character when there is
// one. Without such a row the rows stand on their first row and the answer
// is false.
bool SzukajPozycji(db::DataSet &wiersze, const BladWeryfikacji &b, bool wydatki);

// The print variables of the list ("stopka", "tytul"): the footer is the
// header's stamp, with " Korekta Nr " and the version after the first one.
QString StopkaWydruku(const QString &stamp, int wersja);
// The title: the report's long name, " za " and the period in words, the
// current finding's status when it has one, then on a second line the unit
// the summary's row names (opened from the summary) or the session's JST.
QString TytulWydruku(const QString &nazwaSprawozdania, const QString &okresSlownie, const QString &status,
                     bool zZestawienia, const QString &nazwa);

} // namespace ListaBledow
