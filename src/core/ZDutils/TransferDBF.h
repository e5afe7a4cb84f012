#pragma once
// Moving single field values between the database and dBase tables (the
// tables of export archives), and between the import buffer tables ("BUF_"
// tables: the main table's columns and BUF_ID) and the main tables.
//
// Each routine moves or compares one field; callers loop over the fields of
// one side, with the destination in insert or edit state. `innyIndeks` is the
// field's position on the other side, -1 for the same position.
//
// On the server database columns are matched by name (dBase names translated,
// see NazwaPolaDbf), falling back to the other position when no field has the
// name. On the local storage the fields are taken by position only: the dBase
// templates of the archives have the tables' column order.
//
// Booleans are the texts "T"/"N" in the database on both storages (one schema),
// logical fields in dBase files: a logical dBase field becomes true exactly
// when the database text, trimmed, is "T" in any case, and goes back as "T" or
// "N" (NULL as "N"). Any other value is copied unchanged.
//
// A failure is logged (the two datasets' names and ";raised", no message to
// the user) and raised again, so that the caller's loop stops.
#include <QDate>
#include <QString>

namespace db {
class DataSet;
class DbfTable;
} // namespace db

namespace ZDutils {

// The last day of the session's period (core/StanSesji.h), asked for by the
// name translation of the "F2" tables: an invalid date passed to the routines
// below means the session's period. Throws when the session has no period.
QDate KoniecOkresuSesji();

// Name of a database column in a dBase table and back (names compared
// upper-cased; `tabelaDbf` is the dBase file's name, "KONTR.DBF"). A name no
// rule applies to comes back unchanged.
QString NazwaPolaDbf(const QString &nazwaWBazie, const QString &tabelaDbf, const QDate &koniecOkresu = {});
QString NazwaPolaBazy(const QString &nazwaWDbf, const QString &tabelaDbf, const QDate &koniecOkresu = {});

// database -> dBase, driven by the dBase field at `pole`.
void PrzypiszDoDBF(db::DbfTable *dbf, int pole, db::DataSet *zrodlo, int innyIndeks = -1,
                   const QDate &koniecOkresu = {});
// dBase -> database, driven by the database field at `pole`.
void Dbf2Db_PoPolachDB(db::DataSet *cel, int pole, db::DbfTable *dbf, int innyIndeks = -1,
                       const QDate &koniecOkresu = {});
// dBase -> database, driven by the dBase field at `poleDbf`; the database field
// at `pole` takes the value when no field has the translated name.
void Dbf2Db_PoPolachDBF(db::DataSet *cel, int pole, db::DbfTable *dbf, int poleDbf,
                        const QDate &koniecOkresu = {});
// buffer -> database, driven by the database field at `pole`; values unchanged.
void Bufor2Db_PoPolachDB(db::DataSet *cel, int pole, db::DataSet *bufor, int innyIndeks = -1);
// True when the buffer field at `pole` and its database field differ (NULL
// equals NULL only).
bool BUFvsDB_PoPolachBUF(db::DataSet *bufor, int pole, db::DataSet *baza, int innyIndeks = -1);

} // namespace ZDutils
