#pragma once
// The printouts of the liabilities report from 2008: the template of a
// variant and the data sets a template reads, filled from the saved report by
// the print module.
//
// Data sets: frZ (the JBZ2 row), frZKP (the JBZ2KP row), frZZB (the
// contracts, by LP), frZJednostki (the list of reporting units, in the order
// it was saved), frZPW and frZKZ (securities and foreign credits); the
// remarks (qrUwagi) and the variables are the frame's.
#include <QString>

class TdtmDrukJB;
class TRaportJB;

namespace DrukZ {

// 0: the plain printout, 1: the electronically signed one.
QString SzablonZ(int wariant);
void PrzygotujZbiory(TdtmDrukJB &druk, TRaportJB &raport, int idSpraw);

} // namespace DrukZ
