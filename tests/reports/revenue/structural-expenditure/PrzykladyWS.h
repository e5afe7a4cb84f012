#pragma once
// Rb-WS in the tests that go over every type (support/PrzykladyTypow.h):
// its rows in the group sums.
#include "../../../support/PrzykladyTypow.h"

inline void ZadeklarujPrzykladyWS()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("WS"),
                .wierszeCzlonkow = {{"JBWS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Wydatki strukturalne"}, {"CURR", "K"}, {"KOLEJ", 2}}},
                                    {"JBWS", {{"ID_S_SPRPO", 6}, {"NAZWA", "Inne"}, {"CURR", "K"}, {"KOLEJ", 1}}}},
                .wierszeWydruku = {{"JBWS", {{"ID_S_SPRPO", 5}, {"NAZWA", "Wydatki strukturalne"}, {"CURR", "K"}, {"KOLEJ", 1}}}}});
}
