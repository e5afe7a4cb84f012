#include "reports/statements/ZnakPozycji.h"

#include <cmath>

namespace zsfj {

double Grosze(double kwota)
{
    // std::nearbyint rounds in the current mode: to nearest, ties to even.
    return std::nearbyint(kwota * 100.0) / 100.0;
}

QString NaruszenieZnaku(int dopuszczaZnak, double kwota, const QString &miejsce)
{
    // Decided on the amount to the cent.
    const double k = Grosze(kwota);
    if (dopuszczaZnak > 0 && k < 0)
        return QStringLiteral("Kwota wprowadzona w polu \"%1\" powinna być dodatnia.").arg(miejsce);
    if (dopuszczaZnak < 0 && k > 0)
        return QStringLiteral("Kwota wprowadzona w polu \"%1\" powinna być ujemna.").arg(miejsce);
    return {};
}

} // namespace zsfj
