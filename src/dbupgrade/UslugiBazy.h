#pragma once
// Registers the database upgrade's services in the slots of the core
// (core/Uslugi.h): the first upgrade pass, the main ladder and the test of
// plan rows tied to collective statements. The program calls it once at
// start, before the version gate.
#include "dbupgrade/KontekstAktualizacji.h"

#include <functional>

// `wspolnaInstalacja` answers, when the ladder runs, whether the sibling
// program Delvano shares the database (INI switch "MarvesaZJB" = "Tak");
// empty: it does not. The ladders work on the databases named "DB_JB" and
// "DBi_JB" as they are open at that moment.
void ZarejestrujUslugiBazy(std::function<bool()> wspolnaInstalacja = {});

// The same with the whole context given by the session when the ladder runs.
void ZarejestrujUslugiBazy(std::function<TKontekstAktualizacji()> kontekst);
