/*
 * Runs a dialog through a replaceable function, or through exec() while none is set.
 */
#include "core/PokazModalnie.h"

#include <utility>

namespace {

PokazywanieModalne &zastepstwo()
{
    static PokazywanieModalne f;
    return f;
}

} // namespace

int PokazModalnie(QDialog &okno)
{
    // Calls a copy, so the function may be replaced while it runs.
    if (const PokazywanieModalne f = zastepstwo())
        return f(okno);
    return okno.exec();
}

PokazywanieModalne UstawPokazywanieModalne(PokazywanieModalne pokaz)
{
    return std::exchange(zastepstwo(), std::move(pokaz));
}
