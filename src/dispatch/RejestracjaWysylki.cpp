#include "dispatch/RejestracjaWysylki.h"
#include "core/RejestrOtwieraczy.h"
#include "dispatch/KontrolaArchiwumOkno.h"

void ZarejestrujWysylke()
{
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("KontrZipJB.KontrolaPlikuZip"), [](const ArgumentyOtwarcia &) { wysylka::KontrolaPlikuZip(); });
}
