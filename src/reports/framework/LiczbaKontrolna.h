#pragma once
// The control number of a rozdział's classification rows, kept in the sum
// rows of the classification reports.
#include <QString>
#include <QStringList>

// DZIAL + ROZDZIAL + each row's paragraph code (PAR followed by PAR4, PAR
// alone without the fourth digit), a text that is no number counting 0.
qint64 LiczbaKontrolnaRozdzialu(const QString &dzial, const QString &rozdzial, const QStringList &paragrafy);
