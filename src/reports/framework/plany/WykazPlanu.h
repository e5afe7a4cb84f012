#pragma once
// The plan of planned reports (JBSPRAWPLAN) of a unit for a new period,
// rebuilt from the unit's plan of the latest earlier period of the same year
// in which each planned type is reported.
//
// Plan rows are copied by column name: every column but the key PODTYP (given
// anew) and the period columns ROK, KWARTAL and OKRES2 (the new period's).
// A collective statement's row (VAL2 "Zbiorcze") is named by its member rows'
// IVAL4; the copies of the member rows name the copy of the collective row,
// whichever unit's plan is copied first, and a rebuild that replaces a
// collective row leaves the rows naming it naming its new copy.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <functional>

namespace db { class Database; }

namespace WykazPlanu {

// Whether a report type is reported in a period code (the main window's type
// test for the session's JST).
using TestTypu = std::function<bool(const QString &typSpr, const QString &kodOkresu)>;

// Deletes the unit's plan rows of the period and copies, for every type of
// TypySprawozdan::TypyPlanu() that the test allows in the period (RB32 only into periods
// ending before 2006-01-01), the rows of the latest earlier period of the
// year in which the type is reported for the unit's JST kind (TYPJST of its
// JBOBS row of the period). A unit without a JBOBS row in the period keeps no
// plan rows. One transaction (joined when one is open); throws on failure,
// nothing is then changed.
void OdtworzWykazSprawozdan(db::Database &baza, int idJst, int idJb, const OkresSprawozdawczy &okres,
                            const TestTypu &typWOkresie);
// The same with the main window's type test.
void OdtworzWykazSprawozdan(db::Database &baza, int idJst, int idJb, const OkresSprawozdawczy &okres);

// Copies the unit's plan rows of one type from the period `z` into `do_`
// (RB34 into a period ending after 2011-12-31: only the rows with VAL1 "0")
// and relinks the collective statements. True when the source had rows.
bool PrzepiszWykazPlanu(db::Database &baza, int idJst, int idJb, const QString &typSpr, const OkresSprawozdawczy &z,
                        const OkresSprawozdawczy &do_);

} // namespace WykazPlanu
