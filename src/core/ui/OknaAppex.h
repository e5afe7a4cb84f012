#pragma once
// The windows as the exception log tells of them (core/Appex.h).

namespace Appex {

// Fills what the log reads of the windows with Qt Widgets' top-level windows,
// focused control and active window.
void ZarejestrujOkna();

} // namespace Appex
