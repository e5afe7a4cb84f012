#pragma once
// The windows of core/ui behind what the engine asks of windows: the wait
// windows (core/PleaseWait.h, core/fmCzekajObliczenia.h, and the two-bar ones
// an error frees) and what the exception log reads of the windows
// (core/Appex.h).

// Fills those routines with the windows. Every program that links core_ui
// does it at its start (core/ui/start); a process without them (the
// administrator's command) shows no window.
void ZarejestrujOknaRdzenia();
