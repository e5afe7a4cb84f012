#pragma once
// The reports a unit group's report is summed from, for every family: the
// current versions (JBSPRAWAKT) of the reports of the group's members of the
// period (JBGRUPS of the same year and period code), of the same local
// government, type and part. The group itself never counts, even where
// JBGRUPS lists it as its own member; superseded versions never count.
//
// A family sums its own columns with its own statement and puts the
// condition into it:
//
//     db::Statement s(baza, "SELECT SUM(b.CURR) ... FROM JBWS b WHERE "
//                           + SumyGrupowe::WarunekWersji("b.IDSPRAW") + " GROUP BY ...");
//     SumyGrupowe::Wiaz(s, grupa);
//
// The condition takes named parameters (prefix GRP_), so the family's
// statement uses named parameters as well.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <QVector>

namespace db {
class Database;
class Statement;
} // namespace db

namespace SumyGrupowe {

// `kolumnaIdspraw` IN (the current versions of the members' reports). With
// `zPodtypem` the members' reports must also have the group report's
// subtype (plan-based types whose subtype is shared); otherwise any subtype.
QString WarunekWersji(const QString &kolumnaIdspraw, bool zPodtypem = false);
// Binds the condition's parameters: `grupa` is the group's report key (its
// ID_JB is the group, its JST, period, type, subtype and part those of the
// reports summed).
void Wiaz(db::Statement &zapytanie, const KluczSprawozdania &grupa);

// The IDSPRAW of those versions, in the order of the member's ID_JB.
QVector<int> WersjeCzlonkow(db::Database &baza, const KluczSprawozdania &grupa, bool zPodtypem = false);

// The counts of the message after a group fill: the group's members of the
// period (the group itself left out), those without a current report of the
// type, and those whose current report is not approved yet.
struct Liczniki {
    int jednostek = 0;
    int brakujacych = 0;
    int niezakonczonych = 0;
    friend bool operator==(const Liczniki &, const Liczniki &) = default;
};
Liczniki Policz(db::Database &baza, const KluczSprawozdania &grupa, bool zPodtypem = false);

} // namespace SumyGrupowe
