#pragma once
// The remarks of an Rb-30 .. Rb-33 printout: the templates print each remark
// under its row's section, chapter, code and paragraph. The Rb types declare
// it as their printout's remarks (OpisTypuSprawozdania::uwagiWydruku) and the
// Rb-3x forms fill it with their sections.
class TdtmDrukJB;
class TRaportJB;

namespace UwagiRb3x {

// "qrUwagi": DZIAL, ROZDZIAL, KOD, PAR, PAR4 and UWAGI of the rows of report
// IdSpraw in the print module's NazwaTabeli (in buffer mode this
// workstation's copies) whose remark carries text, in that order.
void Wypelnij(TdtmDrukJB &modul, TRaportJB &raport, int IdSpraw);

} // namespace UwagiRb3x
