#pragma once
// Changing the structure of a table of the local storage (SQLite), where the
// old program restructured Paradox tables in place: a field inserted at a
// given position, a validity check (required, minimum, maximum, default) of an
// integer field, a column moved. Each change rebuilds the table through the
// data layer's table maintenance (platform/db/TableMaintenance.h), which keeps
// rows, indexes, triggers and views, inside one savepoint: a failure leaves
// the table as it was.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/TableMaintenance.h"


namespace dmMMutils {

// A field to insert: name, the old logical type (1 text of `rozmiar`
// characters, 5 short integer, 6 long integer, 7 number) and its 1-based
// position among the fields of the table after the change.
struct TNowePole {
    QString nazwa;
    int typBDE = 7;
    int rozmiar = 0;
    int pozycja = 0;
};

// One column of a rebuilt table and the layout of a local table: the
// table maintenance of the data layer does the rebuilds.
using TKolumna = db::LocalColumn;
using TStrukturaTabeli = db::LocalTableLayout;

// The structure of a local table as its CREATE TABLE statement gives it.
// Throws EDatabaseError when there is no such table.
TStrukturaTabeli StrukturaTabeli(db::Database &baza, const QString &tabela);

// Rebuilds the table with these columns in this order (and the given table
// constraints; by default the old ones). Throws; the table is then unchanged.
void PrzebudujTabele(db::Database &baza, const QString &tabela, const QList<TKolumna> &kolumny,
                     const std::optional<QStringList> &ograniczenia = std::nullopt);

// The column type of an old logical type, as the schema writes it.
QString TypKolumny(int typBDE, int rozmiar);
// A server type clause made fit for the local storage: character sets,
// segment sizes and the server's collations left out, domains of the old
// server replaced by their types (no collation: the local file stays readable
// by standard tools).
QString TypLokalny(const QString &typSerwera);

// Inserts the fields that the table lacks at their positions (a position
// beyond the last puts the field last); fields already there are left alone.
// Throws EDatabaseError for a missing table.
void DodajPolaPdx(db::Database &baza, const QString &tabela, const QList<TNowePole> &pola);

// Sets the validity check of an integer field: required, and each of minimum,
// maximum and default when given; a previous check of the field is replaced.
// Throws when the field is missing or the rows break the new check.
void UstawKontrolePola(db::Database &baza, const QString &tabela, const QString &pole, std::optional<int> minimum,
                       std::optional<int> maksimum, std::optional<int> domyslna, bool wymagane);

// The default value of a column as declared ("0", "'T'"); empty when none.
QString WartoscDomyslnaKolumny(db::Database &baza, const QString &tabela, const QString &pole);

// Replaces one column's definition (the values stay).
void ZmienDefinicjeKolumny(db::Database &baza, const QString &tabela, const QString &pole, const QString &definicja);

// Moves a column to the end of the table.
void PrzeniesKolumneNaKoniec(db::Database &baza, const QString &tabela, const QString &pole);

} // namespace dmMMutils
