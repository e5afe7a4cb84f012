#pragma once
// The dropped-down list of a chooser (a dictionary's codes with their names):
// as wide as its widest entry, never narrower than the chooser, at most as
// wide as the screen and within it.
class QComboBox;
class QTableView;

namespace SzerokoscListy {

// The width that shows the widest entry whole (frame and scroll bar included).
int Tresci(const QComboBox &lista);
// Widens the open list (run after showPopup()).
void Dopasuj(QComboBox &lista);
// Widens the list each time it opens (for a plain chooser).
void Zawsze(QComboBox &lista);
// Widens the list of every chooser of the application each time it opens
// (once installed, for the rest of the run).
void WszystkieListy();

// A list of rows (a table): each column as wide as its widest entry and at
// least its caption, none wider than `maks`; the list asks for the width
// that shows its first `kolumn` columns whole (at most `maks`), and its
// window, when shown, grows to it within the screen.
void KolumnyDoTresci(QTableView &lista, int kolumn, int maks);

} // namespace SzerokoscListy
