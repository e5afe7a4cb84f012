/*
 * Binds a text key to an opener that ignores its arguments, so callers by key need no FunSpec
 * header.
 */
#include "reports/framework/weryfikacja/RejestracjaWeryfikacji.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/weryfikacja/FunSpec.h"

void ZarejestrujWeryfikacje()
{
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("FunSpec.PokazFunkcjeDodatkowe"),
                                   [](const ArgumentyOtwarcia &) { FunSpec::PokazFunkcjeDodatkowe(); });
}
