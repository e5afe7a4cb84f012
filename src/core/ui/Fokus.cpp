/*
 * Gives a control the focus after checking that it can take it, and tells whether it really got
 * it.
 */
#include "core/ui/Fokus.h"

#include <QWidget>

namespace ZDutils {

bool JestWidoczny(const QWidget *kontrolka)
{
    if (!kontrolka)
        return false;
    for (const QWidget *w = kontrolka; w; w = w->parentWidget())
        if (w->isHidden())
            return false;
    return true;
}

bool MoznaUstawicFokus(const QWidget *kontrolka)
{
    return kontrolka && kontrolka->isEnabled() && kontrolka->focusPolicy() != Qt::NoFocus && kontrolka->isVisible()
        && JestWidoczny(kontrolka);
}

bool SetFocusX(QWidget *kontrolka)
{
    if (!MoznaUstawicFokus(kontrolka))
        return false;
    kontrolka->setFocus(Qt::OtherFocusReason);
    // In a window that is not active Qt only remembers the choice, so this is false there.
    return kontrolka->hasFocus();
}

} // namespace ZDutils
