#pragma once
// The sign a position allows (DOPUSZCZAZNAK of S_SPRPOZ): above 0 the amount
// may not be negative, below 0 it may not be positive, 0 allows either.
#include <QString>

namespace zsfj {

// The warning for an amount the position does not allow (empty: allowed);
// `miejsce` names the field ("Stan na koniec roku bieżącego").
QString NaruszenieZnaku(int dopuszczaZnak, double kwota, const QString &miejsce);

// Hundredths, ties to even.
double Grosze(double kwota);

} // namespace zsfj
