#pragma once
// What the unit and group wizards take from the session: a field of the
// session record, the session period's first day, and the session's JST with
// its territorial codes (the installation's from PARAMS while the record has
// no JST yet).
#include <QDate>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Database;
} // namespace db

namespace DaneSesjiJB {

// The session record's field; an empty variant without a session or value.
QVariant PoleSesji(const char *pole);
// The first day of the session period; invalid without a session.
QDate PoczatekOkresuSesji();
// ID_JST, WK, PK, GK, GT, PT of the session's JST.
QVariantMap JstZKodami(db::Database &baza);

} // namespace DaneSesjiJB
