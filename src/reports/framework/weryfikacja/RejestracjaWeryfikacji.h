#pragma once
// What the verification gives the program at start: the opener of the extra
// functions ("FunSpec.PokazFunkcjeDodatkowe") for the main window's launcher.
void ZarejestrujWeryfikacje();
