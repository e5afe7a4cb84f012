#pragma once
// Small routines the balance positions share with the mapping and the
// balance-sheet form: a period's positions loaded into a memory table, a
// memory table copied into a table, and the two roundings of amounts.
#include <QDate>
#include <QString>
#include <QtGlobal>

namespace db {
class DataSet;
class MemTable;
class Query;
} // namespace db

namespace uPozycjeOkresu {

// Empties the memory table (opening it when closed), opens the query with
// the parameters Rok, Okres, Okres2 (0) and idjst, and appends every row,
// copying the values by field name. With `tylkoObowiazujace` a row is taken
// only when its validity covers the whole period from `poczatek` to `koniec`
// (DPOCZ on or before the start, DKON on or after the end and not before DPOCZ).
void WczytajPozycjeOkresu(db::Query &zapytanie, db::MemTable &pamiec, const QString &rok, bool tylkoObowiazujace, int idJst,
                          const QString &okres, const QDate &poczatek, const QDate &koniec);
// Appends every row of the memory table to the table, field i into field i
// for every field of the table, and posts each row.
void KopiujDoTabeli(db::DataSet &pamiec, db::DataSet &tabela);
// The nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3).
qint32 ZaokraglijPolowkiOdZera(double x);
// Thousands: the rounding above of (the rounding above of x) / 1000
// (1500 gives 2, -2500 gives -3, 1499.5 gives 2).
qint32 ZaokraglijDoTysiecy(double x);

} // namespace uPozycjeOkresu
