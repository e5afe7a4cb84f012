#pragma once
// A rule script's query (a free query, or the result query of a whole-form
// rule) comes from script text: it is accepted only as one SELECT, or one
// WITH that the storage then holds to reading, and runs on a connection
// that can only read (db::PolaczenieDoOdczytu).
#include "platform/db/Params.h"

#include <QString>

namespace ZapytanieWyniku {
// The text up to its first statement's end (a trailing ";" and the
// comments after it dropped; read as the storage's lexer reads it), when it
// is one statement that begins with SELECT or (`zWith`) WITH; an empty text
// otherwise.
QString DoOdczytu(const QString &sql, bool zWith, db::sql::Dialect dialekt);
} // namespace ZapytanieWyniku
