#pragma once
// Focus and control-state helpers of the forms, and two grid measurements.
class QAbstractButton;
class QTableView;
class QWidget;

namespace ZDutils {

// The control and every parent up to its window are not hidden.
bool JestWidoczny(const QWidget *kontrolka);
// The control can take the focus (enabled, focusable, shown) and JestWidoczny holds.
bool MoznaUstawicFokus(const QWidget *kontrolka);
// Focuses the control only when it can take the focus; true when it has it then.
bool SetFocusX(QWidget *kontrolka);
// Sets the check state without running the handlers connected to the button.
void UstawRadioBezZdarzenia(QAbstractButton *przycisk, bool stan);
void UstawCheckBoxBezZdarzenia(QAbstractButton *przycisk, bool stan);
// A check box's caption bold while ticked, regular otherwise (other controls: nothing).
void PogrubCheckBox(QWidget *kontrolka);

// Width of a vertical scroll bar.
int SzerokoscPaskaPrzewijania();
// Sum over the shown columns other than `kolumna` of (width + margines); 0
// when the index is outside the columns.
int SzerokoscPozostalychKolumn(const QTableView *siatka, int kolumna, int margines);

} // namespace ZDutils
