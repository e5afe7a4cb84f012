/*
 * Holds one session state, overwritten in place, so references already returned show later
 * changes.
 */
#include "core/StanSesji.h"

namespace {

TStanSesji &stan()
{
    static TStanSesji s;
    return s;
}

} // namespace

const TStanSesji &StanSesji()
{
    return stan();
}

void UstawStanSesji(const TStanSesji &s)
{
    stan() = s;
}
