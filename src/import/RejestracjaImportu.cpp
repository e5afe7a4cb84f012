#include "import/RejestracjaImportu.h"

void ZarejestrujImport()
{
}
