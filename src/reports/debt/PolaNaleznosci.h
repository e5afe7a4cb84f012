#pragma once
// The amounts of receivables as the receivables report before 2008 laid them
// out, rows by columns; the liabilities family and the debt-by-title reports
// both use them.
#include <QStringList>

namespace PolaNaleznosci {

// Rows N .. N41.
const QStringList &Wiersze();
// Columns: (none), KO .. ZF.
const QStringList &Kolumny();
// The amounts of a debt title in an XML report package (Rb-N, Rb-ZN) after
// its first value: each element and the column it fills, in pairs, then the
// remarks.
const QStringList &KolumnyPaczki();

} // namespace PolaNaleznosci
