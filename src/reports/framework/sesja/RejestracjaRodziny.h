#pragma once
// A family's registration by its types' declarations: the family's part in
// the report session goes under the family name its declaration gives
// (OpisTypuSprawozdania::rodzina) and a form opener under the name its
// type's declaration gives (OpisTypuSprawozdania::otwieracz), so the names a
// launcher and the session look up are written once, in the declaration.
//
// A family declares its types first (TypySprawozdan::Zadeklaruj), then
// registers:
//
//     ZadeklarujTypyPU();
//     RejestracjaRodziny::Rodzina(QStringLiteral("P"), RodzinaPary<...>());
//     RejestracjaRodziny::Otwieracz(QStringLiteral("P"), [](const ArgumentyOtwarcia &a) { ... });
//
// A type not declared, or declared with no family or no opener name, is a
// programming error: the call asserts, logs a critical message naming the
// type, registers nothing and answers false.
#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"

#include <QDate>
#include <QString>

namespace RejestracjaRodziny {

// Registers `rodzina` as the session part of the family that declared the
// type `kodTypu` (its declaration in force for a period ending on
// `koniecOkresu`; an invalid date: the latest).
bool Rodzina(const QString &kodTypu, RodzinaSesji rodzina, const QDate &koniecOkresu = {});
// Registers `otwieracz` under the opener name of the type's declaration.
bool Otwieracz(const QString &kodTypu, RejestrOtwieraczy::Otwieracz otwieracz, const QDate &koniecOkresu = {});

} // namespace RejestracjaRodziny
