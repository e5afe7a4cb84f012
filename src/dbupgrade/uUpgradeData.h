#pragma once
// Routines of the upgrade that other steps share: the table existence check,
// and the template versions of the expenditure report printouts of 2010 that
// the ladder keeps at every start.
#include <QString>

class QObject;
namespace db { class Database; }

namespace uUpgradeData {

// Whether the database of the main connection DB_JB holds the table (any
// letter case, an old local file name such as "jbsprawozd.db" included).
// False for an empty name and when the test fails; a failure other than a
// missing table is reported ("Błąd w trakcie sprawdzania istnienia tabeli ...").
bool TabelaIstnieje(const QString &nazwa, QObject *owner = nullptr);
bool TabelaIstnieje(db::Database &baza, const QString &nazwa);

// Template version rows of the expenditure report printouts for 2010 (old
// forms closed at 2009-12-31, the plain names from 2010-01-01): each row is
// added when missing and its dates brought to the fixed values when present.
// A row that cannot be written is reported and the others still run; the
// answer is then false. A failing test query is raised.
bool sObiektyWersje_2010_02_03(db::Database &baza);

} // namespace uUpgradeData
