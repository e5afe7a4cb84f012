#pragma once
// The result query of a whole-form rule comes from script text: it is
// accepted only as one SELECT statement (no second statement, no statement
// that writes), and is run inside the verification's transaction.
#include <QString>

namespace ZapytanieWyniku {
// The text with its comments removed and the trailing ";" dropped, when it is
// a single SELECT; an empty text otherwise.
QString DoOdczytu(const QString &sql);
} // namespace ZapytanieWyniku
