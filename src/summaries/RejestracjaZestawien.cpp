#include "summaries/RejestracjaZestawien.h"

void ZarejestrujZestawienia()
{
}
