/*
 * Helpers for the administration's windows and SQL bindings, each independent of the others and
 * without state of its own.
 */
#include "admin/WspolneAdmin.h"

#include "core/StanSesji.h"
#include "core/dmMainJB.h"
#include "platform/db/Database.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace admin {

db::Database *bazaGlowna()
{
    // An existing data module decides alone: if it holds no database, the result is null and the
    // session's pointer is not tried. Callers must therefore check for null.
    if (TdtmMainJB *m = dmMainJB::dtmMainJB())
        return m->DB_JB.get();
    return StanSesji().DB_JB;
}

QVariant dataLubNull(const QDate &d)
{
    // The NULL keeps the QDate type, so the binding still knows what kind of value is missing.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

QVariant tekstLubNull(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

QString tekst(const QVariant &v)
{
    // Trims both ends, so leading spaces are lost too.
    return v.isNull() ? QString() : v.toString().trimmed();
}

QTableWidget *siatka(QWidget *rodzic, const char *nazwa, const QStringList &naglowki)
{
    auto *t = new QTableWidget(0, int(naglowki.size()), rodzic);
    t->setObjectName(QLatin1String(nazwa));
    t->setHorizontalHeaderLabels(naglowki);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->setTabKeyNavigation(false);   // Tab leaves the list
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void przycisk(QWidget *rodzic, QBoxLayout *uklad, QPushButton *&p, const char *nazwa, const QString &napis)
{
    p = new QPushButton(napis, rodzic);
    p->setObjectName(QLatin1String(nazwa));
    p->setAutoDefault(false);
    uklad->addWidget(p);
}

} // namespace admin
