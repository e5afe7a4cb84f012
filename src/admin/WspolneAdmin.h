#pragma once
// Small pieces shared by the administration's dictionaries: the main
// database, the NULL-aware bindings of their writing routines and the
// read-only lists and buttons of their windows.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class QBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace db {
class Database;
}

namespace admin {

// The session's main database (the data module's, or the session's own).
db::Database *bazaGlowna();

// A date to bind; an invalid date binds NULL.
QVariant dataLubNull(const QDate &d);
// A text to bind; an empty text binds NULL.
QVariant tekstLubNull(const QString &s);
// A stored text without the padding; NULL reads as empty.
QString tekst(const QVariant &v);

// A read-only list with whole-row single selection; Tab leaves it.
QTableWidget *siatka(QWidget *rodzic, const char *nazwa, const QStringList &naglowki);

// A button that is never the default, added to a layout.
void przycisk(QWidget *rodzic, QBoxLayout *uklad, QPushButton *&p, const char *nazwa, const QString &napis);

} // namespace admin
