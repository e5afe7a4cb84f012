#pragma once
// The export archive settings of the open session: its period and
// installation, the partial-Rb-34 lock, the workstation's work folder of the
// archives (a folder of its own under the workstation's temporary folder,
// emptied by every export) and the archive folder.
#include "dispatch/ArchiwumEksportu.h"

namespace wysylka {

// Empty period fields when no session record is open.
UstawieniaArchiwum UstawieniaArchiwumSesji();

} // namespace wysylka
