#pragma once
// Template version rows (S_OBIEKTYWERSJE: which template file serves a
// template name on a date) kept current by upgrade steps: the step fills the
// properties and calls Apdejt (insert the row, or bring an existing row to the
// values) or ZmienWersje (rename a version row). A row is found by its version
// name without regard to letter case and stored as the step writes it.
//
// Failures are reported with KontekstBledu and KomunikatBledu (the
// exception's text appended) and answered with false; nothing is undone.
#include <QDate>
#include <QObject>
#include <QString>

namespace db { class Database; }

class TApdejtObiektyWersje {
public:
    // On "DB_JB" (or "DBi_JB" when drugaBaza), found by name; a missing
    // database is reported and raised.
    explicit TApdejtObiektyWersje(QObject *owner = nullptr, bool drugaBaza = false);
    explicit TApdejtObiektyWersje(db::Database &baza);

    QString KontekstBledu;
    QString KomunikatBledu;

    QString NazwaWersjiObiektu;             // the version name (key)
    QString NazwaWersjiObiektuPoprzednia;   // the version name to rename (ZmienWersje)
    QString NazwaObiektu;                   // the template name
    QDate DataOd;
    QDate DataDo;

    // Inserts the row when its version name is missing; otherwise writes the
    // template name and both dates unless they are current already.
    bool Apdejt();
    // Renames the row of NazwaWersjiObiektuPoprzednia to NazwaWersjiObiektu
    // with the other values; without such a row, Apdejt.
    bool ZmienWersje();

private:
    bool apdejt();
    db::Database *m_baza = nullptr;
};
