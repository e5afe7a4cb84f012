/*
 * Writes one report as a sheet of a workbook the caller has already begun. A single rows table
 * serves all tabs: the loop switches it to a tab, reads what it then shows row by row, and moves
 * on to the next. The tab that was active on entry is put back on exit.
 */
#include "reports/plans/rb50/ArkuszRB50.h"

#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/plans/rb50/TabeleRB50.h"
#include "reports/plans/rb50/ZakladkiRB50.h"
#include "platform/db/MemTable.h"

namespace ArkuszRB50 {

void Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m, TabeleRB50 &tabele,
            const QVector<int> &zakladki)
{
    xlsx.BeginSheet(nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa, 19,
                    5);
    xlsx.ColsFromWidths({5, 5, 5, 5, 5, 16, 16});
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, m);
    const QString symbol = tabele.Symbol(), poziom = tabele.Poziom();
    // Restoring from a destructor covers the exit by exception too, so a failed export does not
    // leave the form's tables on another tab.
    struct Przywroc {
        TabeleRB50 &t;
        QString s, p;
        ~Przywroc()
        {
            try {
                t.UstawZakladke(s, p);
            } catch (...) {
                // Only the position (or view) shown is lost; the rows are unchanged, and a destructor must not raise.
            }
        }
    } przywroc{tabele, symbol, poziom};
    // An empty text writes no cell but still moves on one column, which keeps the later cells
    // under their headers.
    const auto tekst = [&xlsx](const QString &t) {
        if (!t.isEmpty())
            xlsx.AddStringCell(t);
        xlsx.SkipCell();
    };
    db::MemTable &w = *tabele.InpRB50;
    for (int i : zakladki) {
        const ZakladkaRB50 &z = ZakladkiRB50::Zakladka(i);
        xlsx.BeginRow();
        tekst(z.napis);
        xlsx.EndRow();
        // The tab must be set before the rows are counted: `w` is the same table throughout and
        // shows the rows of the tab set last.
        tabele.UstawZakladke(z.SYMBOL, z.KODN);
        xlsx.BeginRow();
        for (const char *t : {"Kod", "Dział", "Rozdział", "Par", "Par4"})
            tekst(QString::fromUtf8(t));
        tekst(z.bezPlanu() ? QString() : QStringLiteral("Plan"));
        tekst(QStringLiteral("Wykonanie"));
        xlsx.EndRow();
        for (int r = 0; r < w.recordCount(); ++r) {
            const auto pole = [&w, r](const char *n) { return w.rowValue(r, w.fieldByName(QLatin1String(n)).index()); };
            xlsx.BeginRow();
            for (const char *k : {"KOD", "DZIAL", "ROZDZIAL", "PAR", "PAR4"})
                tekst(pole(k).toString().trimmed());
            // The skipped plan cell keeps KW2 in the seventh column, as in the header row above.
            if (z.bezPlanu()) {
                xlsx.SkipCell();
            } else {
                xlsx.AddStyledNumberCell(kwota, pole("KW1").toDouble());
                xlsx.SkipCell();
            }
            xlsx.AddStyledNumberCell(kwota, pole("KW2").toDouble());
            xlsx.SkipCell();
            xlsx.EndRow();
        }
    }
    xlsx.EndSheet();
}

} // namespace ArkuszRB50
