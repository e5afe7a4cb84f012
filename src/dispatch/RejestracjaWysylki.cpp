#include "dispatch/RejestracjaWysylki.h"
#include "core/RejestrOtwieraczy.h"
#include "dispatch/EksportObcyOkno.h"
#include "dispatch/KontrolaArchiwumOkno.h"

void ZarejestrujWysylke()
{
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("KontrZipJB.KontrolaPlikuZip"), [](const ArgumentyOtwarcia &) { wysylka::KontrolaPlikuZip(); });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("fmExpObce.PokazEksportObcy"), [](const ArgumentyOtwarcia &) { wysylka::PokazEksportObcy(); });
}
