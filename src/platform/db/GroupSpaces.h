#pragma once
// The spaces a number's digits are grouped with in the texts people type or
// paste: a space, a no-break space, a narrow no-break space or a thin space
// (as office programs copy them).
#include <QString>

namespace db {

// Removes them from `s`.
void removeGroupSpaces(QString &s);

} // namespace db
