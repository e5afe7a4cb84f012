#pragma once
// The opening of a tree report's form, as its opener sets it up.
#include "reports/framework/formularz/OtwarcieFormularza.h"

class TFrmInpJB;

namespace drzewo {

// The opener's parameters for the report `typ` of `kontekst` (from the
// import buffer `bufId` with `zBufora`); `nowe` tells that the report is
// begun by this opening: asked before the session begins it, never for the
// buffer.
OtwarcieFormularza::Parametry ParametryOtwarcia(const QString &typ, bool zBufora, int bufId,
                                                const KontekstSesji &kontekst, bool &nowe);

// A form just made by the factory: told whether it shows the buffer, given
// the user's rights and its buttons' state.
void PrzygotujSterownik(TFrmInpJB &forma, bool zBufora);

} // namespace drzewo
