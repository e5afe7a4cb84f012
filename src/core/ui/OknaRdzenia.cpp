/*
 * Hands over the two wait windows' routines and the exception log's window callbacks.
 */
#include "core/ui/OknaRdzenia.h"

#include "core/ui/OknaAppex.h"
#include "core/ui/OknoCzekajObliczenia.h"
#include "core/ui/OknoPleaseWait.h"

void ZarejestrujOknaRdzenia()
{
    PleaseWait::ZarejestrujOkno();
    fmCzekajObliczenia::ZarejestrujOkno();
    Appex::ZarejestrujOkna();
}
