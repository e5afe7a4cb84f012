#pragma once
// The wait windows of the data layer's waits, and what the user is told:
//  - a write on the local database that waits for another program's write
//    lock: the wait window, shown once the wait can be seen, gone when the
//    program gets back to its events (the write has then ended, done or
//    refused);
//  - a server connection found broken, waiting for the server to open it
//    anew: the wait window while it waits; once the connection is open anew
//    the user is told (once, when the program gets back to its events) that
//    it was broken and restored, unless the break was already told by a
//    failure of the work.
#include <QString>

namespace CzekanieNaBaze {

QString Tekst();
// The wait window's text while the server is waited for; `serwer` as
// db::serverOfPath gives it.
QString TekstSerwera(const QString &serwer);
// What the user is told when the connection is open anew.
QString TekstPrzywrocenia(const QString &serwer);
// Connects the data layer's waits to the wait window and the messages.
void Wlacz();
// Disconnects them.
void Wylacz();

} // namespace CzekanieNaBaze
