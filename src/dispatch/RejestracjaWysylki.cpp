#include "dispatch/RejestracjaWysylki.h"

void ZarejestrujWysylke()
{
}
