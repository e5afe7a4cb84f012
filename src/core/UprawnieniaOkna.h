#pragma once
// What the enabling rules of the main window and the subsystems (the report
// plan, the plan-report list, the revenue, expenditure and NWS forms, the
// approval of reports) read from the session: the report types owed in a
// period, whether an empty report must still be sent, and whether the
// current unit may still be edited.
#include <QSet>
#include <QString>

namespace UprawnieniaOkna {

// The report type is owed in the period (the session's OKRES when none is
// given) by the session JST's kind: a JBS_TYPOKR row of that period code
// whose GMPW contains the JST's TYPJST, or, for the JST 10381, whose GMPW
// contains "S". From the session year "04" on, "U" never is. The types of a
// period are read once and kept until a period code of another period (or
// another JST kind) is asked for.
bool TypSprWOkresie(const QString &typ, const QString &kodOkresu = {});
// Every type owed in the period (the same rules and the same keeping).
QSet<QString> TypySprWOkresie(const QString &kodOkresu = {});
// Whether a report of the type is made at all in the year ("03"): the
// lost-income request ("U") only up to 2003.
bool TypWRoku(const QString &typ, const QString &rok);
// Forgets the types kept (the next question reads them again).
void ZapomnijTypyOkresu();
// How many times the types of a period were read from the database since
// the program started (for tests of the keeping).
int LiczbaOdczytowTypowOkresu();

// A report of this type must be sent even when empty: PRZEKPUSTE "1" of the
// type's JBS_TYPOKR row for the session period; otherwise exactly when the
// session JST's TYPJST is "Z".
bool PrzekazujPuste(const QString &typ);

// The current unit may still be edited: the last of its JBDop rows (by
// HISTORIA) does not have EDYCJA "N" (no rows: true).
bool JednostkaEdytowalna();

} // namespace UprawnieniaOkna
