#pragma once
// Rb-N in the tests that go over every type (support/PrzykladyTypow.h): its
// rows in the group sums.
#include "../../../support/PrzykladyTypow.h"

inline void ZadeklarujPrzykladyN21()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("N"),
                .wierszeCzlonkow = {{"JBN21", {{"ID_S_SPRPO", 5}, {"NAZWA", "Należności"}, {"K_0", "K"}, {"KD", "K"}, {"KOLEJ", 1}}},
                                    {"JBN21B", {{"ID_S_SPRPO", 6}, {"NAZWA", "Poręczenia"}, {"K_0", "K"}, {"Z", "K"}, {"KOLEJ", 1}}},
                                    {"JBN21", {{"ID_S_SPRPO", 7}, {"NAZWA", "Inne"}, {"ZF", "K"}, {"KOLEJ", 2}}}},
                .wierszeWydruku = {{"JBN21", {{"ID_S_SPRPO", 5}, {"NAZWA", "Należności"}, {"K_0", "K"}, {"KOLEJ", 1}}},
                                   {"JBN21B", {{"ID_S_SPRPO", 6}, {"NAZWA", "Poręczenia"}, {"K_0", "K"}, {"KOLEJ", 1}}}}});
}
