#pragma once
// The statements of the report modules: values by parameter name, so that one
// list serves several statements, and the keys of a unit's period and of a
// report as such lists.
#include "core/OkresSprawozdawczy.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class Database;
class Query;
class Statement;
} // namespace db

namespace SqlSprawozdan {

using Parametry = QList<QPair<QString, QVariant>>;

// Binds every value whose name the statement has; the others are left out.
void wiaz(db::Statement &st, const Parametry &p);
// Runs one statement; the rows it changed.
int wykonaj(db::Database &baza, const QString &sql, const Parametry &p = {});
// The first row of a select, its values in column order; empty when there is none.
QVariantList pierwszyWiersz(db::Database &baza, const QString &sql, const Parametry &p = {});
// The first column of the first row; an invalid value when there is no row.
QVariant wartosc(db::Database &baza, const QString &sql, const Parametry &p = {});
// Opens a module's query on a database with the statement and the values of
// the parameters it has.
void otworz(db::Query &q, db::Database &baza, const QString &sql, const Parametry &p);

// ID_JST, ID_JB, ROK, OKRES, OKRES2.
Parametry kluczOkresu(const KluczSprawozdania &k);
// The period's key with TYPSPR, PODTYP and CZAST.
Parametry kluczSprawozdania(const KluczSprawozdania &k);

} // namespace SqlSprawozdan
