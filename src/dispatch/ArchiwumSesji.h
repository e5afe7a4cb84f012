#pragma once
// The export archive settings of the open session: its period and
// installation, the partial-Rb-34 lock, the workstation's work folder of the
// archives (a folder of its own under the workstation's temporary folder,
// emptied by every export) and the archive folder.
#include "dispatch/ArchiwumEksportu.h"
#include "reports/framework/KontekstSesji.h"

namespace wysylka {

// Of the session `k` (its record and configuration); empty period fields when
// no session record is open.
UstawieniaArchiwum UstawieniaArchiwumSesji(const KontekstSesji &k);

} // namespace wysylka
