#pragma once
// The statements of the session's start script that the upgrade runs, kept
// here by their numbers in that script (the numbers are how the old program
// addressed them). They are written for both storages, with positional
// values ("?") in place of the script's named parameters; the parameters each
// one takes are listed with it.
#include <QString>

namespace aktualizacja::SkryptStartowy {

// The statement of that number; throws EAbstractError "Indeks listy poza
// zakresem (n)" for a number the upgrade does not use.
QString Polecenie(int numer);

} // namespace aktualizacja::SkryptStartowy
