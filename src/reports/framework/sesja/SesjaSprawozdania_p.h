#pragma once
// Private helpers of the report session's routines (uRTUtilsJB).
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class TdtmSprawJB;
struct RodzinaSesji;
namespace db {
class DataSet;
class MemTable;
} // namespace db

namespace uRTUtilsJB::sesja_p {

// The current report module; raises the silent cancellation when there is none.
TdtmSprawJB &modul();
// The header record of the current version (MemSprawozd); raises when there is none.
db::MemTable &naglowek();
// A memory table of the module's family by name, ignoring case; nullptr when
// its layout has none (TdtmSprawJB::PamiecBezWielkosciLiter).
db::DataSet *skladnik(const TdtmSprawJB &m, const QString &nazwa);
// The name of a type's main data set.
QString nazwaKomponentu(const QString &typ);
// The new N forms are in force in the session period.
bool noweFormularzeN();
// The verification module's data sources of a type and the memory tables
// bound to them.
QVector<QPair<QString, QString>> zrodlaWeryfikacji(const QString &typ);
// The further tables of a type that must be empty for the report to be empty.
QStringList tabeleDodatkowe(const QString &typ);
// The family's part in the session of a type (nullptr: no family, or it is
// not registered).
const RodzinaSesji *rodzina(const QString &typ);

} // namespace uRTUtilsJB::sesja_p
