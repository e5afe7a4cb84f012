#pragma once
// The printouts of the debt-by-title reports: the template of a report type
// and variant, and the data sets a template reads, filled from the saved
// report by the print module.
//
// Data sets: "PRBN": fND (the JBPRBN row); "PRBZ": tblPRBZE (the liabilities
// row), tblPRBZF (the guarantees row), tblPRBZK (foreign credits) and tblPRBZP
// (securities), the lists by LP; both: qryS_DDP (NAZWA of the S_DDP category
// named by the report row's PT). The remarks (qrUwagi) and the variables are
// the frame's.
#include <QString>

class TdtmDrukJB;
class TRaportJB;

namespace DrukPRB {

// "PRBN" or "PRBZ"; 0: the plain printout, 1: the electronically signed one.
QString Szablon(const QString &typ, int wariant);
void PrzygotujZbiory(TdtmDrukJB &druk, TRaportJB &raport, const QString &typ, int idSpraw);

} // namespace DrukPRB
