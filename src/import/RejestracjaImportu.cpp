/*
 * Registers a callback under a text key that opens the import wizard.
 */
#include "import/RejestracjaImportu.h"

#include "core/RejestrOtwieraczy.h"
#include "import/kreator/DyskWizJB.h"

// The session context is fetched when the callback runs, not at registration; the opening
// arguments are ignored.
void ZarejestrujImport()
{
    // "Pobierz sprawozdanie" of the main window.
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("DyskWizJB.PokazDyskWizJB"),
                                   [](const ArgumentyOtwarcia &) { DyskWizJB::PokazDyskWizJB(KontekstSesjiProgramu()); });
}
