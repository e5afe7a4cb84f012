#pragma once
// The data of the collective statements of the Rb-30 .. Rb-34 reports: the
// row codes each statement prints (one table, read by KodyWierszy), the sum
// query of each row built from it, and the sums themselves. Every sum counts
// the current version of each report of the unit in the period and leaves out
// the collective report of the planned-report list (IVAL4 -1).
#include "platform/print/ZbiorDanych.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace WierszeZestawien {

// How a row query groups what it sums.
enum class Rodzaj {
    Wiersz,   // one row code: KOD and PAR
    Pasmo,    // a whole section by paragraph (PAR, PAR4): the band data of G and M
    Suma      // the total of a section (by KOD only): H and N
};

struct KodWiersza {
    QString kod;      // the section letter
    QString par;      // the row number; empty for a band or a total
    Rodzaj rodzaj = Rodzaj::Wiersz;
    // The query's name as templates read it: "qryRB30ParW050", "qryRB30ParG".
    QString nazwa(const QString &typZapytan) const;
};

// The statement types: "RB30", "RB31", "RB32", "RB33", "RB34".
bool JestTypem(const QString &typ);
// The type whose queries a statement uses: Rb-34 reads through the Rb-32 ones.
QString TypZapytan(const QString &typ);
// The rows table of a statement type ("JBRB30" ... "JBRB34"); empty for another type.
QString TabelaWierszy(const QString &typ);
// The row codes of a statement type, in the order of the table.
QList<KodWiersza> KodyWierszy(const QString &typ);

// The query of one row. Values are parameters: :ROK, :OKRES, :ID_JST, :ID_JB,
// :KOD, :PAR (for a single row) and, for Rb-33, :VAL1.
QString Zapytanie(const QString &typ, const KodWiersza &k);

struct Parametry {
    QString ROK, OKRES;
    int ID_JST = 0, ID_JB = 0;
    QString VAL1;   // Rb-33: the fund symbol of the dominant report
};

// The sums of one row (columns ID_JST, ROK, KWARTAL, KOD, PAR[, PAR4], R1,
// R4[, R5], MDATA); amounts rounded to the cent.
druk::ZbiorDanych Sumy(db::Database &baza, const QString &typ, const KodWiersza &k, const Parametry &p);

// Sums by code and paragraph of the Rb-33 statement's fund symbol: "KODPAR"
// (KOD, PAR), "KOD" (KOD), "G", "M", "X", "Y" (the band rows by PAR, PAR4 of
// that section; X and Y without row 100 and empty paragraphs).
druk::ZbiorDanych SumyWgSymbolu(db::Database &baza, const QString &tabela, const QString &grupa, const Parametry &p);

} // namespace WierszeZestawien
