#pragma once
// Which layout of a report form applies to a period: predicates on the last
// day of a period (uOkresy::KoniecOkresu). An empty year or period code means
// the session's year or period (the session record). Report codes are
// compared exactly, letter case included. The periods a report type is made
// in are its declaration's (TypySprawozdan::WOkresieTypu).
#include <QString>

namespace ZDutils {

// "W": only the code "4" or "L" in a year above 9; other types: the period
// ends after 2009-12-31.
bool JestWzor2010(const QString &typ, const QString &rok = {}, const QString &okres = {});

} // namespace ZDutils
