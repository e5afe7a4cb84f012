#pragma once
// The database layout version this program works with, as recorded in the
// CONF rows "WerPl" and "WerP" (ParStr the version, ParDat its date).
//
// The version is not written down anywhere: it is the newest version the
// schema catalogue names (WersjaUkladu), so a table, column or seed row added
// "since" a new version raises it, and the builder, the upgrade ladder, the
// start's version gate and every reader of the catalogue follow together.
// Only the date of a new version is written by hand (WersjaBazy.cpp).
#include <QDate>
#include <QList>
#include <QString>

namespace db::schema {
class Catalogue;
}
struct SeedRowsSince;

// The layout version of a catalogue: the newest `since` and `until` of its
// tables, columns, indexes, views and triggers, and of the seed rows that
// upgrade steps write (wiersze_od_wersji.csv). Empty when it names none.
QString WersjaUkladu(const db::schema::Catalogue &katalog, const QList<SeedRowsSince> &wierszeOdWersji);

// The program's layout version: WersjaUkladu of the program's catalogue and
// seed rows, found once.
QString WersjaBazy();

// The day the program's layout version was issued. Throws EConvertError when
// WersjaBazy.cpp gives no day for it (a new version without its date).
QDate DataWersjiBazy();
