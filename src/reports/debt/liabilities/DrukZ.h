#pragma once
// The printouts of the liabilities report (every period) and of the
// receivables report before 2008: the template of a variant and the data
// sets a template reads, filled from the saved report by the print module
// (from the import buffer: the buffer's own rows only).
//
// Data sets: frZ (the JBZ2 row), frZKP (the JBZ2KP row), frZZB (the
// contracts, by LP), frZJednostki (the list of reporting units, in the order
// it was saved), frZPW and frZKZ (securities and foreign credits, by LP);
// frN (the JBN2 row). The remarks (qrUwagi) and the variables are the frame's.
#include <QString>

class TdtmDrukJB;
class TRaportJB;

namespace DrukZ {

// 0: the plain printout, 1: the electronically signed one. The template
// object of the plain printout serves the form before 2008 too; its version
// for those periods is "jb_frSprZ_2007.frf".
QString SzablonZ(int wariant);
// The receivables report before 2008 (no version look-up).
inline QString SzablonN() { return QStringLiteral("jb_frSprN.frf"); }
// The pages of the form before 2008 that only the year "05" and later
// have: part 4 (credits and loans) and part 5 (contracts), by their index.
inline int StronaCzesci4() { return 4; }
inline int StronaCzesci5() { return 5; }

void PrzygotujZbiory(TdtmDrukJB &druk, TRaportJB &raport, int idSpraw);
void PrzygotujZbioryN(TdtmDrukJB &druk, TRaportJB &raport, int idSpraw);

} // namespace DrukZ
