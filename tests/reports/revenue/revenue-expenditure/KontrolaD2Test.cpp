// The revenue form's checks of classification cells and rows, on the
// module's dictionaries of the period.
#include "ModulDWFixture.h"
