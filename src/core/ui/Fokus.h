#pragma once
// Focus helpers of the forms.
class QWidget;

namespace ZDutils {

// The control and every parent up to its window are not hidden.
bool JestWidoczny(const QWidget *kontrolka);
// The control can take the focus (enabled, focusable, shown) and JestWidoczny holds.
bool MoznaUstawicFokus(const QWidget *kontrolka);
// Focuses the control only when it can take the focus; true when it has it then.
bool SetFocusX(QWidget *kontrolka);

} // namespace ZDutils
