#pragma once
// What the error list needs from the input forms above it, read through
// uslugi().daj<UslugiListyBledow>(). An unset member is an absent service:
// without the rows, "Skocz do pozycji" finds nothing; without the printout,
// "Podgląd" shows none.
#include <QString>
#include <functional>

namespace db {
class DataSet;
}

struct UslugiListyBledow {
    // The rows memory table of the open revenue form ("D") or expenditure
    // form (any other type); nullptr when no such form is open.
    std::function<db::DataSet *(const QString &typ)> WierszeFormularza;
    // Makes the form's first grid column current, then the column of the
    // field `pole` (the revenue form also runs its column-enter handling).
    std::function<void(const QString &typ, const QString &pole)> UstawKolumne;
    // The long name of a report type (symbol and title) for the list's title.
    std::function<QString(const QString &typ)> NazwaSprawozdania;
    // The printout of the findings of report IdSpraw in the preview, with the
    // list's title, footer and mail line (dmDrukJB::PodgladBledow).
    std::function<bool(int IdSpraw, const QString &tytul, const QString &stopka, const QString &poczta)> PodgladBledow;
};
