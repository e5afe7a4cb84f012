#pragma once
// The dropped-down list of a chooser (a dictionary's codes with their names):
// as wide as its widest entry, never narrower than the chooser, at most as
// wide as the screen and within it.
class QComboBox;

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

} // namespace SzerokoscListy
