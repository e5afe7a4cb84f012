#pragma once
// The unit's balance sheet (BILJ) in the tests that go over every type
// (support/PrzykladyTypow.h): its rows in the group sums (of the positions
// 7001 to 7003 of the period the tests add).
#include "../../../support/PrzykladyTypow.h"

inline void ZadeklarujPrzykladyBil()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("BILJ"),
                .wierszeCzlonkow = {{"JBBILJ", {{"ID_BILPOZ", 7003}, {"SPOCZ", "K"}, {"SKON", "K"}}},
                                    {"JBBILJ", {{"ID_BILPOZ", 7001}, {"SKON", "K"}}},
                                    {"JBBILJ", {{"ID_BILPOZ", 7002}, {"SPOCZ", "K"}}}},
                .wierszeWydruku = {{"JBBILJ", {{"ID_BILPOZ", 7001}, {"SKON", "K"}}}}});
}
