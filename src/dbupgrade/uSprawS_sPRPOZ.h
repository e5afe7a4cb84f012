#pragma once
// The position dictionary S_SPRPOZ: whether it is the one the program
// expects (position 385 carries its current name), and its reload from the
// rows shipped with the program (seed/S_SPRPOZ.csv of the schema, the same
// rows the pre-built database is made with) or from a file given by the caller.
#include "platform/db/Schema.h"

#include <QString>
#include <optional>

namespace db { class Database; }

namespace uSprawS_sPRPOZ {

// The current name of position 385.
QString NazwaPozycji385();

// True when position 385 exists and bears its current name exactly (letter
// case counts).
bool NazwaPozycji385Aktualna(db::Database &baza);

// The rows shipped with the program.
std::optional<db::schema::CsvData> ZrodloS_SPRPOZ();
// The rows of the CSV file "s_SPRPOZ.csv" in the folder (UTF-8, ';', a header
// of column names); nothing when the file is missing. Throws EConvertError
// for a malformed file.
std::optional<db::schema::CsvData> ZrodloS_SPRPOZ(const QString &folder);

// Replaces the whole dictionary by the rows, keeping their identifiers: the
// rows are read and checked first, then the old rows are deleted and the new
// ones inserted in one transaction. A missing source, a malformed row or a
// failing insert raises and leaves the dictionary as it was.
void WczytajS_SPRPOZ(db::Database &baza, const std::optional<db::schema::CsvData> &zrodlo);

// The shipped positions of one type that the database lacks (by ID_S_SPRPO;
// an id taken by a position of another type is left alone), in one
// transaction. A database that holds as many positions of the type as the
// shipped rows is only looked at. True; a malformed shipped row raises
// before anything is written.
bool UzupelnijPozycjeTypu(db::Database &baza, const QString &typ);

} // namespace uSprawS_sPRPOZ
