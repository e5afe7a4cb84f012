#pragma once
// What kind of report a type is, as its family declares it
// (OpisTypuSprawozdania::plan, rodzajWPlanie): the plan row its reports are
// kept under and what that row lists. A code no family declared is of no
// kind (every routine answers false). Codes are compared exactly. And which
// balance sheets the import reads (OpisTypuSprawozdania::bilanse).
//
// Below the framework, core reads whether a type is kept under a plan row
// at all through uTypySpr::JestZPlanu, which the declarations fill.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QString>
#include <functional>

namespace TypySprawozdan {

// The plan the type's reports are kept under; Brak for an undeclared code.
OpisTypuSprawozdania::Plan PlanTypu(const QString &kod);
// The plan row gives the report's division and chapter: a financial plan's
// budget classification or an own-revenue account (Klasyfikacja,
// DochodyWlasne). Such a row may also gather others into a collective
// report (JBSPRAWPLAN.IVAL4), and the form reads the paragraphs of kind "S".
bool PlanZDzialem(const QString &kod);
// The same by a declaration at hand.
bool PlanZDzialem(const OpisTypuSprawozdania &opis);
// The plan row names the kind of the establishment (rodzajWPlanie).
bool RodzajWPlanie(const QString &kod);
// A planned report's name on a list of reports: the type's name and what
// tells its plan row apart from the type's other rows (Rb-30 .. Rb-33: the
// symbol, division and chapter; Rb-34: the division and chapter; debt by
// title: the group; the others: the budget part).
QString NazwaZPlanem(const QString &kod, const QString &nazwaTypu, const QString &val1, const QString &dzial,
                     const QString &rozdzial);
// The types kept under a plan row of the unit's plan list (Klasyfikacja,
// DochodyWlasne, CzescBudzetu), in the order declared, each once.
QStringList TypyPlanu();
// The codes of the declared types meeting `warunek` (each once, by its first
// declaration meeting it), in the order archives carry them (kolejnoscArchiwum).
QStringList TypyWKolejnosciArchiwum(const std::function<bool(const OpisTypuSprawozdania &)> &warunek);
// The same declarations themselves.
QVector<const OpisTypuSprawozdania *> OpisyWKolejnosciArchiwum(
    const std::function<bool(const OpisTypuSprawozdania &)> &warunek);
// The type is made in a period ending on `koniecOkresu`: one its launcher
// opens it in (przyciskOd, przyciskDo; an unknown end counts as earlier than
// any day). True for an undeclared code.
bool WOkresieTypu(const QString &kod, const QDate &koniecOkresu);
// The same by a declaration at hand (the one naming a launcher).
bool WOkresieTypu(const OpisTypuSprawozdania &opis, const QDate &koniecOkresu);

// The balance sheet `kod` as the families declare it
// (OpisTypuSprawozdania::bilanse): the unit's, the group's combined one or a
// local government's own; nullptr for a code no family declares a balance
// sheet.
const OpisTypuSprawozdania::Bilans *Bilans(const QString &kod);
// The balance sheet read from the XML package element `element` ("B-Jed");
// nullptr for an element no balance sheet is read from.
const OpisTypuSprawozdania::Bilans *BilansElementu(const QString &element);
// The balance sheet the statements' remarks member of an archive read alone
// is read as (Bilans::zCzlonuUwag); empty when none is.
QString BilansCzlonuUwag();

} // namespace TypySprawozdan
