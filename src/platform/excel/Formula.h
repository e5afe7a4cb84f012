#pragma once
// Formula text of the workbook layer (A1 notation, without the leading "=").
#include <QString>

namespace excel {

// The formula as it reads after its cell moved by dw rows and dk columns:
// relative rows and columns of every reference move with it, those written
// with "$" stay. A reference that would leave the sheet becomes "#REF!", as
// a spreadsheet makes it. Texts in double quotes are left alone.
QString przesunFormule(const QString &formula, int dw, int dk);

// The formula (or a defined name's reference) with the sheet `stara` renamed
// to `nowa` wherever a reference names it ("Stara!A1", "'Stara 1'!A1"); sheet
// names compare in any letter case.
QString zmienArkuszWFormule(const QString &formula, const QString &stara, const QString &nowa);

// True when the formula names the sheet in one of its references.
bool formulaNazywaArkusz(const QString &formula, const QString &arkusz);

} // namespace excel
