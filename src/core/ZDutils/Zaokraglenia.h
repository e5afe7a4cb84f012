#pragma once
// The program's own rounding of amounts and plan-execution percentages.
// Two rules exist side by side: RoundX rounds halves to even, RoundXPL and
// RoundPL take halves away from zero (the Polish custom). Print templates
// call the same routines, so a printout shows what the program computed.
#include "platform/db/FieldType.h"

#include <QVariant>

namespace ZDutils {

// x rounded to a whole number, halves away from zero. The half is added in
// extended precision, so the largest double below 0.5 rounds to 0. Throws
// EConvertError for a value that is not a number.
double RoundPL(double x);
// x rounded to `miejsc` decimals (0..9; a negative count means 0), halves to
// even. 10 or more decimals cannot be rounded: the failure is logged and the
// silent abort is raised.
double RoundX(int miejsc, double x);
// The same with halves away from zero.
double RoundXPL(int miejsc, double x);

// Execution percentage R4 of R1 (as currency, four decimals, not rounded to
// two): 0 when not `oblicz` or R1 is 0; never 100.00 when the two amounts
// differ at two decimals (100.01 when R4 > R1, else 99.99).
db::Currency R4vsR1(bool oblicz, db::Currency R1, db::Currency R4);
// The same for two values of any kind; a null, empty or non-numeric value gives 0.
db::Currency R4vsR1Var(const QVariant &R1, const QVariant &R4);

} // namespace ZDutils
