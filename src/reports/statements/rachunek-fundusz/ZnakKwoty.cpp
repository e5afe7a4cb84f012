/*
 * Checks an amount against the sign allowed for it and returns the warning text, or an empty
 * string when it passes.
 */
#include "reports/statements/rachunek-fundusz/ZnakKwoty.h"

#include "reports/statements/rachunek-fundusz/UkladySum.h"

namespace zsfj {

QString NaruszenieZnaku(int dopuszczaZnak, double kwota, const QString &miejsce)
{
    // Decided on the amount to the cent.
    const double k = Grosze(kwota);
    // Zero passes both tests, and so does -0.004, which rounds to zero.
    if (dopuszczaZnak > 0 && k < 0)
        return QStringLiteral("Kwota wprowadzona w polu \"%1\" powinna być dodatnia.").arg(miejsce);
    if (dopuszczaZnak < 0 && k > 0)
        return QStringLiteral("Kwota wprowadzona w polu \"%1\" powinna być ujemna.").arg(miejsce);
    return {};
}

} // namespace zsfj
