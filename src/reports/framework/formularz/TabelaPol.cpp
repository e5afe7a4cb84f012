/*
 * Builds the field table row by row and answers lookups between tab orders and control indexes.
 * Lookups check their bounds and answer 0 or -1 instead of failing, so callers can probe past an
 * edge.
 */
#include "reports/framework/formularz/TabelaPol.h"

#include <cstddef>

int TabelaPol::dodajWiersz(int kodUkladu, const std::vector<int> &kontrolkiWgKolejnosci)
{
    // The placeholder at entry 0 keeps row 0 aligned with the row numbers, which start at 1.
    if (wiersze.empty())
        wiersze.push_back({0});
    wiersze[0].push_back(kodUkladu);
    std::vector<int> w;
    w.reserve(kontrolkiWgKolejnosci.size() + 1);
    // Controls {7, 4, 9} are stored as {2, 7, 4, 9}; an empty list gives -1.
    w.push_back(int(kontrolkiWgKolejnosci.size()) - 1);
    w.insert(w.end(), kontrolkiWgKolejnosci.begin(), kontrolkiWgKolejnosci.end());
    wiersze.push_back(std::move(w));
    return int(wiersze.size()) - 1;
}

int TabelaPol::kodUkladu(int wiersz) const
{
    if (wiersze.empty() || wiersz < 1 || wiersz >= int(wiersze[0].size()))
        return 0;
    return wiersze[0][wiersz];
}

int TabelaPol::najwyzszaKolejnosc(int wiersz) const
{
    if (wiersz < 1 || wiersz >= int(wiersze.size()) || wiersze[wiersz].empty())
        return -1;
    return wiersze[wiersz][0];
}

int TabelaPol::kontrolka(int wiersz, int t) const
{
    if (wiersz < 1 || wiersz >= int(wiersze.size()) || t < 0)
        return -1;
    const auto &w = wiersze[wiersz];
    // The shift by one skips the leading M: with {2, 7, 4, 9}, order 1 reads entry 2, control 4.
    return t + 1 < int(w.size()) ? w[t + 1] : -1;
}

int TabelaPol::kolejnosc(int wiersz, int kontrolka) const
{
    if (wiersz < 1 || wiersz >= int(wiersze.size()) || kontrolka < 0)
        return -1;
    const auto &w = wiersze[wiersz];
    for (std::size_t i = 1; i < w.size(); ++i)
        if (w[i] == kontrolka)
            return int(i) - 1;
    return -1;
}
