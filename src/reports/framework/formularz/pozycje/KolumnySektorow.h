#pragma once
// The 17 amount columns of the debt reports that split a position by the
// sector of the other party (the receivables report's part A, both parts of
// the State Treasury report): the position's name, its total, the domestic
// parties (total, the public finance sector with its four groups, the
// central bank, banks, other financial institutions, non-financial
// enterprises, households, non-profit institutions) and the foreign ones
// (total, the euro area, the rest). The reports differ only in the total's
// caption and in whether the parties are debtors or creditors.
#include "reports/framework/formularz/pozycje/SiatkaPozycji.h"

#include <QString>
#include <QVector>

// `kwota` the total's caption, `krajowi` and `zagraniczni` the captions over
// the domestic and the foreign columns.
QVector<KolumnaPozycji> KolumnyWgSektorow(const QString &kwota, const QString &krajowi, const QString &zagraniczni);
