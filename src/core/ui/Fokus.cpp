#include "core/ui/Fokus.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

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
    return kontrolka->hasFocus();
}

void UstawRadioBezZdarzenia(QAbstractButton *przycisk, bool stan)
{
    if (!przycisk)
        return;
    const QSignalBlocker blokada(przycisk);
    przycisk->setChecked(stan);
}

void UstawCheckBoxBezZdarzenia(QAbstractButton *przycisk, bool stan)
{
    UstawRadioBezZdarzenia(przycisk, stan);
}

void PogrubCheckBox(QWidget *kontrolka)
{
    auto *pole = qobject_cast<QCheckBox *>(kontrolka);
    if (!pole)
        return;
    QFont f = pole->font();
    f.setBold(pole->isChecked());
    pole->setFont(f);
}

int SzerokoscPaskaPrzewijania()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int SzerokoscPozostalychKolumn(const QTableView *siatka, int kolumna, int margines)
{
    if (!siatka || !siatka->model() || kolumna < 0 || kolumna >= siatka->model()->columnCount())
        return 0;
    int suma = 0;
    for (int i = 0; i < siatka->model()->columnCount(); ++i)
        if (i != kolumna && !siatka->isColumnHidden(i))
            suma += siatka->columnWidth(i) + margines;
    return suma;
}

} // namespace ZDutils
