#pragma once
// Showing the program's own modal windows (login, About, users, warnings).
//
// The program shows them with QDialog::exec(). Where nobody can answer - the
// tests, and a run without a screen - a replacement shows them instead: it
// gets the window ready to use (created, filled, not yet shown), may work its
// controls as a user would, and returns the result the window closes with.
#include <QDialog>
#include <functional>

// Keeps a window within the screen it opens on (its size less room for the
// frame and title bar, its place moved in) and, within it, wide enough for
// its title; a window that fits is left alone.
void DopasujDoEkranu(QWidget &okno);

// Shows the window modally (fitted to the screen) and returns its result (QDialog::Accepted,
// QDialog::Rejected, or the value given to done()).
int PokazModalnie(QDialog &okno);

// Replaces the way windows are shown (nullptr: exec() again); returns the one
// installed before.
using PokazywanieModalne = std::function<int(QDialog &okno)>;
PokazywanieModalne UstawPokazywanieModalne(PokazywanieModalne pokaz);
