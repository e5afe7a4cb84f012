#pragma once
// The unit's second REGON as units are keyed by it everywhere on the import
// side (archive members, packages, the buffer, the matching, the load):
// most units have none, and a database or a file holds that as NULL, as an
// empty text or as blanks (a dBase field is padded). All of them are one
// empty REGON_2; a filled one is compared without its padding.
#include <QString>
#include <QVariant>

namespace import {

// The REGON_2 without blanks; "" for NULL, "" and "     ".
QString Regon2(const QVariant &wartosc);
// The REGON_2 to store: NULL when empty, else the text without blanks.
QVariant Regon2DoZapisu(const QVariant &wartosc);
// A condition "the column's REGON_2 is the bound one" under the same rule, for
// one bound parameter that takes Regon2(value).
QString WarunekRegon2(const QString &kolumna);

} // namespace import
