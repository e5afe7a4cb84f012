#pragma once
// The credits and loans cells of the liabilities forms over MemZ2KP (section
// C1 of the form from 2008, part 4 of the form before it): the captions, the
// twelve cells KPB .. KPI2D in three rows (the third, for EU expenditure,
// only where the period keys it there) and the "X" shown in place of KPB1
// and KPB1D from 2006-06-01.
#include <QList>

class MacierzPol;
class QLabel;
class QWidget;
class TFrmKomorkiJB;
namespace db {
class DataSource;
} // namespace db

struct PanelKredytowZ {
    QWidget *Panel = nullptr;
    QLabel *Tytul = nullptr;                  // the C1 caption (shown by the form from October 2013)
    QLabel *XKPB1 = nullptr, *XKPB1D = nullptr;
    QList<QWidget *> WierszUnijny;            // the caption and cells of the row for EU expenditure
    MacierzPol *Komorki = nullptr;

    // KPB1 and KPB1D hidden and "X" in their place, or the cells shown.
    void BezKPB1(bool bez) const;
};

// The panel on `rodzic`, its cells the group `grupa` of `forma` on the page `strona`.
PanelKredytowZ ZbudujPanelKredytow(TFrmKomorkiJB &forma, int grupa, QWidget *rodzic, db::DataSource *zrodlo, QWidget *strona,
                                   bool wierszUnijny);
