#pragma once
// The main window's entry of the balance-sheet verification summary: the
// progress window, the verification module for the run, the pass over the
// units' statements and then the summary window. Everything the run created
// is freed at its end.
namespace WeryfikacjaBilansowZestawDM {

void WeryfikujBilanseJednostek();

// Registers the entry among the main window's openers.
void ZarejestrujWeryfikacjeBilansow();

} // namespace WeryfikacjaBilansowZestawDM
