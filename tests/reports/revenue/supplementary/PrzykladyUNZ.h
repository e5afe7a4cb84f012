#pragma once
// Rb-UN and Rb-UZ in the tests that go over every type
// (support/PrzykladyTypow.h): their rows in the group sums.
#include "../../../support/PrzykladyTypow.h"

inline void ZadeklarujPrzykladyUNZ()
{
    using namespace przyklady_typow;
    Zadeklaruj({.kod = QStringLiteral("UN"),
                .wierszeCzlonkow = {{"JBUN", {{"KOD", "A01"}, {"NAZWA", "Należności"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                                    {"JBUN", {{"KOD", "B02"}, {"NAZWA", "Inne należności"}, {"KWOTA1", "K"}, {"KOLEJ", 2}}}},
                .wierszeWydruku = {{"JBUN", {{"KOD", "A01"}, {"NAZWA", "Należności"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}}}});
    Zadeklaruj({.kod = QStringLiteral("UZ"),
                .wierszeCzlonkow = {{"JBUZ", {{"KOD", "A01"}, {"NAZWA", "Papiery"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                                    {"JBUZ", {{"KOD", "B01"}, {"NAZWA", "Kredyty"}, {"KWOTA1", "K"}, {"KWOTA7", "K"}, {"KOLEJ", 2}}},
                                    {"JBUZ", {{"KOD", "C01"}, {"NAZWA", "Do roku"}, {"KWOTA4", "K"}, {"KOLEJ", 3}}},
                                    {"JBUZ", {{"KOD", "D01"}, {"NAZWA", "Poza stronami"}, {"KWOTA1", "K"}, {"KOLEJ", 4}}}},
                .wierszeWydruku = {{"JBUZ", {{"KOD", "A01"}, {"NAZWA", "Papiery"}, {"KWOTA1", "K"}, {"KOLEJ", 1}}},
                                   {"JBUZ", {{"KOD", "B01"}, {"NAZWA", "Kredyty"}, {"KWOTA1", "K"}, {"KOLEJ", 2}}},
                                   {"JBUZ", {{"KOD", "C01"}, {"NAZWA", "Do roku"}, {"KWOTA1", "K"}, {"KOLEJ", 3}}}}});
}
