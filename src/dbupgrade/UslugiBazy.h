#pragma once
// Registers what the database builder gives the session of the core
// (UslugiSesji): on the local storage a first start builds the database file
// with the program's layout. The program calls it once at start, before the
// session opens. The start runs the upgrade ladders itself (TAktualizacjaBazy).
void ZarejestrujUslugiBazy();
