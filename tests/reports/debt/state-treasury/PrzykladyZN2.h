#pragma once
// Rb-ZN in the tests that go over every type (support/PrzykladyTypow.h): its
// rows in the group sums.
#include "../../../support/PrzykladyTypow.h"

inline void ZadeklarujPrzykladyZN2()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("ZN"),
                .wierszeCzlonkow = {{"JBZN2", {{"ID_S_SPRPO", 5}, {"NAZWA", "Zobowiązania"}, {"K_0", "K"}, {"KO", "K"}}},
                                    {"JBZN2", {{"ID_S_SPRPO", 9}, {"NAZWA", "Inne"}, {"ZF", "K"}}}},
                .wierszeWydruku = {{"JBZN2", {{"ID_S_SPRPO", 5}, {"NAZWA", "Zobowiązania"}, {"K_0", "K"}}}}});
}
