#pragma once
// Fills what the libraries below the program ask of the print module: the
// report symbols (UslugiSprawozdan::SymbolSprawozdania), the long report
// names of the error list and the printout of its findings, a report
// session's own print module (UslugiSesjiSprawozdan::UtworzModulDruku) and
// the template functions.
#include <QString>

void ZarejestrujUslugiDruku();

namespace dmDrukJB {

// The printout of the verification findings of report IdSpraw ("jb_frErr.frf"
// over "qrBledy") in the preview, with the error list's title, footer and
// mail line as the variables "tytul", "stopka" and "poczta". False when the
// module or the template is missing.
bool PodgladBledow(int IdSpraw, const QString &tytul, const QString &stopka, const QString &poczta);

} // namespace dmDrukJB
