#pragma once
// The wait window while a write waits for another program's write lock on
// the local database: shown once the wait can be seen, gone when the program
// gets back to its events (the write has then ended, done or refused).
#include <QString>

namespace CzekanieNaBaze {

QString Tekst();
// Connects the data layer's wait for a write lock to the wait window.
void Wlacz();
// Disconnects it.
void Wylacz();

} // namespace CzekanieNaBaze
