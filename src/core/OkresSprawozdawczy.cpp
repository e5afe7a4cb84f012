/*
 * Turns ROK and OKRES into calendar days through uOkresy; OKRES2 plays no part, not even in
 * odDnia.
 */
#include "core/OkresSprawozdawczy.h"

#include "core/uOkresy.h"

QDate OkresSprawozdawczy::poczatek() const
{
    return uOkresy::PoczatekOkresu(ROK, OKRES);
}

QDate OkresSprawozdawczy::koniec() const
{
    return uOkresy::KoniecOkresu(ROK, OKRES);
}

bool OkresSprawozdawczy::odDnia(const QDate &granica) const
{
    const QDate k = koniec();
    return !k.isValid() || k >= granica;
}
