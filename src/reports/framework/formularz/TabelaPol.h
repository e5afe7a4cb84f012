#pragma once
// The field table of a report laid out as a table of edit fields: which
// control stands at which tab order, and how the fields of each field row run.
//
// Row 0, entry r (r >= 1): the layout code of field row r. A code h > 0: the
// fields run down columns of h fields (Up/Down move by 1 in tab order,
// Left/Right by h); a code 0 or -v: the fields run across rows of v fields
// (Up/Down move by v, Left/Right by 1).
// Row r >= 1: entry 0 = the highest tab order M of the row; entry t + 1 = the
// index (in the control list of the fields' parent) of the field with tab
// order t, -1 where no field has that tab order. A row has M + 2 entries.
#include <vector>

struct TabelaPol {
    std::vector<std::vector<int>> wiersze;

    // Adds a field row with its layout code and the control indexes by tab
    // order; returns the new row's number (1 for the first).
    int dodajWiersz(int kodUkladu, const std::vector<int> &kontrolkiWgKolejnosci);

    int ostatniWiersz() const { return wiersze.empty() ? 0 : int(wiersze[0].size()) - 1; }
    int kodUkladu(int wiersz) const;
    // M of the row; -1 for a row the table does not have.
    int najwyzszaKolejnosc(int wiersz) const;
    // The control index of tab order t in the row; -1 when none.
    int kontrolka(int wiersz, int t) const;
    // The tab order of a control index in the row; -1 when it is not there.
    int kolejnosc(int wiersz, int kontrolka) const;
};
