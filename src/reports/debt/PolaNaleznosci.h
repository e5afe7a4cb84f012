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

} // namespace PolaNaleznosci
