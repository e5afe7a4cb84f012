#pragma once
// The xlsx sheet of one Rb-50 report: the metadata block, then for every tab
// the unit sees, in page order, a row with the tab's caption, the header row
// ("Kod", "Dział", "Rozdział", "Par", "Par4", "Plan", "Wykonanie") and its
// data rows (no chapter sum rows); the A and B tabs leave the plan cell
// empty, so "Wykonanie" stays in column G. Codes are text cells, amounts
// money cells.
#include <QString>
#include <QVector>

class TEksportXlsx;
class TabeleRB50;
struct MetrykaSprawozdania;

namespace ArkuszRB50 {
// `zakladki` the page indexes shown (ZakladkiRB50::Widoczne); the active tab
// of the tables is set back afterwards.
void Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m, TabeleRB50 &tabele,
            const QVector<int> &zakladki);
} // namespace ArkuszRB50
