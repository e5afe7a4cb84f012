#include "reports/statements/RejestracjaSprawozdanFinansowych.h"

void ZarejestrujSprawozdaniaFinansowe()
{
}
