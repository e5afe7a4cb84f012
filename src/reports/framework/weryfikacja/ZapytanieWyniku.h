#pragma once
// The result query of a whole-form rule comes from script text: it is
// accepted only as one SELECT statement (no second statement, no statement
// that writes), and is run inside the verification's transaction.
#include <QString>

namespace ZapytanieWyniku {
// The text with its comments removed and the trailing ";" dropped, when it is
// a single SELECT; an empty text otherwise. `zWith`: a statement beginning
// with WITH is let through as well, for a caller whose connection cannot
// write (a WITH may also lead to a DELETE or an UPDATE).
QString DoOdczytu(const QString &sql, bool zWith = false);
} // namespace ZapytanieWyniku
