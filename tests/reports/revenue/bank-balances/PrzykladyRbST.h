#pragma once
// Rb-ST in the tests that go over every type (support/PrzykladyTypow.h):
// its rows in the group sums.
#include "../../../support/PrzykladyTypow.h"

inline void ZadeklarujPrzykladyRbST()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("ST"),
                .wierszeCzlonkow = {{"JBRBST", {{"RJST", "K"}, {"RN", "K"}, {"RFP", "K"}}}, {"JBRBST", {{"RD", "K"}, {"RN", "K"}}}},
                .wierszeWydruku = {{"JBRBST", {{"RJST", "K"}}}}});
}
