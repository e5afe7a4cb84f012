#pragma once
// Polish text comparison, shared by the SQLite collation "PL", memory-table
// indexes, locate and filters, so that both storages order names alike.
#include <QString>
#include <QStringView>

namespace db {

// Orders by the Polish alphabet (a ą b c ć d e ę ... ź ż), letter case ignored
// first; equal texts in other case are then ordered lower before upper, so the
// result is 0 only for identical texts.
int polishCompare(QStringView a, QStringView b);
// Case-insensitive comparison by the same alphabet (0 for "Łódź" and "ŁÓDŹ").
int polishCompareCi(QStringView a, QStringView b);

// SQL LIKE with '%' and '_' (and an optional escape character), case-insensitive
// for every letter, Polish ones included.
bool sqlLike(QStringView pattern, QStringView text, QChar escape = QChar());

} // namespace db
