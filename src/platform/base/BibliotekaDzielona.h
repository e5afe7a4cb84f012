#pragma once
// Shared libraries the program loads at their first use, not at its start
// (the archive library, the server's client, the crypto library).
#include <QString>
#include <initializer_list>

namespace biblioteki {

// The first of `nazwy` that loads (each stays loaded for the rest of the
// program), or nullptr with `blad` set to "Nie można wczytać biblioteki
// <opis>: <the loader's reason>."
void *Wczytaj(std::initializer_list<const char *> nazwy, const QString &opis, QString &blad);

} // namespace biblioteki
