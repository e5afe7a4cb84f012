/*
 * Supplies the exception log with three callbacks: the names of top-level windows, a line about
 * the focused control or else the active window, and a test whether an object is a window. The
 * first two give nothing without a QApplication, where there are no widgets to ask.
 */
#include "core/ui/OknaAppex.h"

#include "core/Appex.h"

#include <QApplication>
#include <QWidget>

namespace {

// An unnamed object goes by its class name; null gives an empty string.
QString nazwaOkna(const QObject *o)
{
    if (!o)
        return {};
    const QString name = o->objectName();
    return name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name;
}

// Parents from the nearest one up to (not including) `stop`, each followed by ", ".
QString lancuchRodzicow(const QWidget *w, const QWidget *stop)
{
    QString s;
    for (const QWidget *p = w->parentWidget(); p && p != stop; p = p->parentWidget())
        s += nazwaOkna(p) + QStringLiteral(", ");
    return s;
}

bool maAplikacjeOkienkowa() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

QStringList formularze()
{
    QStringList names;
    if (!maAplikacjeOkienkowa())
        return names;
    // Hidden windows are in this list too; popups, tooltips and the desktop are dropped below.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows) {
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        names << nazwaOkna(w);
    }
    return names;
}

QString aktywnaKontrolka()
{
    if (!maAplikacjeOkienkowa())
        return {};
    if (const QWidget *control = QApplication::focusWidget()) {
        // Control ed in panel pn of window frm gives "Active control: ed (owner/parent: frm, pn,
        // )"; the last comma comes from lancuchRodzicow.
        QString s = QStringLiteral("Active control: ") + nazwaOkna(control);
        const QWidget *owner = control->window();
        if (owner && owner != control)
            s += QStringLiteral(" (owner/parent: ") + nazwaOkna(owner) + QStringLiteral(", ")
                + lancuchRodzicow(control, owner) + QLatin1Char(')');
        else
            s += QStringLiteral(" (owner: ") + nazwaOkna(control->parent()) + QLatin1Char(')');
        return s;
    }
    if (const QWidget *form = QApplication::activeWindow())
        return QStringLiteral("Active form: ") + nazwaOkna(form) + QStringLiteral(" (parent: ")
            + lancuchRodzicow(form, nullptr) + QLatin1Char(')');
    return {};
}

} // namespace

namespace Appex {

void ZarejestrujOkna()
{
    // isWidgetType() must come first, as it makes the static_cast valid; o must not be null.
    UstawOkna(Okna{formularze, aktywnaKontrolka,
                   [](const QObject *o) { return o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow(); }});
}

} // namespace Appex
