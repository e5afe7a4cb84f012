#pragma once
// The value fields of the liabilities and receivables report rows, by the
// row prefixes and column suffixes their names are made of, and the labels
// and formats the data module gives its memory tables.
#include <QString>
#include <QStringList>

namespace PolaZN {

// Liabilities by debt title: rows E .. E42, columns (none), KO .. ZF.
const QStringList &WierszeE();
const QStringList &KolumnyE();
// Guarantees and sureties: the 45 F fields in their table order.
const QStringList &PolaF();
// Every amount of JBZ2 (the E fields row by row, then the F fields).
QStringList PolaZ2();
// Receivables before 2008 (PolaNaleznosci): rows N .. N41, columns (none), KO .. ZF.
const QStringList &WierszeN();
const QStringList &KolumnyN();
QStringList PolaN2();
// The amounts of JBZ2KP, in table order (KPB .. KP_D2).
const QStringList &PolaKP();
// The label of a JBZ2KP field ("Lp." for LP; empty for the additional data).
QString EtykietaKP(const QString &pole);

} // namespace PolaZN
