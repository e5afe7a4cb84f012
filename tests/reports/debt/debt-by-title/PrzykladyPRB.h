#pragma once
// Rb-Z by debt title (PRBZ) in the tests that go over every type
// (support/PrzykladyTypow.h): the code of a new row of its grid.
#include "../../../support/PrzykladyTypow.h"

inline void ZadeklarujPrzykladyPRB()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("PRBZ"), .kodyNowegoWiersza = {{"GridPW", "z\t", ""}}});
}
