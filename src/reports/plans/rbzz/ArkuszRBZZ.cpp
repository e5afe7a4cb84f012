/*
 * Writes one report into one worksheet from top to bottom: metadata, main rows, then parts A and
 * B. The writer is fed in sequence, so the column widths come before the sheet data and EndSheet
 * last. Rows are read by number, which leaves the tables' cursors alone, and a row still being
 * edited is posted before its table is read.
 */
#include "reports/plans/rbzz/ArkuszRBZZ.h"

#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/uXlsx.h"
#include "reports/plans/rbzz/TabeleRBZZ.h"
#include "reports/plans/rbzz/dmInpRBZZJB.h"
#include "platform/db/MemTable.h"

namespace ArkuszRBZZ {

void Zapisz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &m, TabeleRBZZ &tabele,
            TdtmInpRBZZJB &du, bool zCzwartaCyfra)
{
    // Without a name the sheet is numbered after those already there: with two sheets in the
    // workbook it becomes "sheet3".
    xlsx.BeginSheet(nazwa.isEmpty() ? QStringLiteral("sheet") + QString::number(xlsx.SheetNames().size() + 1) : nazwa, 19,
                    5);
    QList<int> szerokosci{5, 5};
    for (int i = 0; i < 9; ++i)
        szerokosci << 20;
    xlsx.ColsFromWidths(szerokosci);
    xlsx.BeginSheetData();
    const int kwota = xlsx.AddMoneyFormat();
    EksportXlsxSprawozdania::EksportXlsxMetryka(xlsx, m);
    // Each text is followed by a skipped cell, so values stand in every second column. The data
    // loops below skip in the same way; changing one alone would move the headings off their
    // columns.
    const auto wiersz = [&xlsx](const QStringList &teksty) {
        xlsx.BeginRow();
        for (const QString &t : teksty) {
            xlsx.AddStringCell(t);
            xlsx.SkipCell();
        }
        xlsx.EndRow();
    };
    // The main part in the grid's order.
    QStringList kody{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR")};
    if (zCzwartaCyfra)
        kody << QStringLiteral("PAR4");
    wiersz({QStringLiteral("Dane")});
    wiersz(kody + TabeleRBZZ::Kwoty());
    db::MemTable &t = *tabele.InpRBZZ;
    if (t.isEditing())
        t.post();
    for (int r = 0; r < t.recordCount(); ++r) {
        xlsx.BeginRow();
        for (const QString &k : kody) {
            // The list that made the headings also picks the cells, so PAR4 appears in both or in
            // neither.
            xlsx.AddStringCell(t.rowValue(r, t.fieldByName(k).index()).toString().trimmed());
            xlsx.SkipCell();
        }
        for (const QString &k : TabeleRBZZ::Kwoty()) {
            xlsx.AddNumberCell(t.rowValue(r, t.fieldByName(k).index()).toDouble());
            xlsx.SkipCell();
        }
        xlsx.EndRow();
    }
    // The supplementary parts.
    for (const CzescDU &c : {du.A(), du.B()}) {
        wiersz({QStringLiteral("Dane uzupełniające ") + c.litera});
        wiersz({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("R2"), QStringLiteral("R5"),
                QStringLiteral("R6")});
        // Only the part's data rows are written; its totals are kept in a separate table.
        db::MemTable &w = *c.wiersze;
        if (w.isEditing())
            w.post();
        for (int r = 0; r < w.recordCount(); ++r) {
            xlsx.BeginRow();
            for (const char *k : {"DZIAL", "ROZDZIAL"}) {
                xlsx.AddStringCell(w.rowValue(r, w.fieldByName(QLatin1String(k)).index()).toString().trimmed());
                xlsx.SkipCell();
            }
            for (const char *k : {"R2", "R5", "R6"}) {
                xlsx.AddStyledNumberCell(kwota, w.rowValue(r, w.fieldByName(QLatin1String(k)).index()).toDouble());
                xlsx.SkipCell();
            }
            xlsx.EndRow();
        }
    }
    xlsx.EndSheet();
}

} // namespace ArkuszRBZZ
