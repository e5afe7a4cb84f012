#pragma once
// The accounting rules of the balance-sheet form, on tables of balance rows
// (the report fields of JBBILJ with NAZWA, KOLEJ and PARENT, ordered by
// KOLEJ; a side's total is the row JestSumaStrony finds):
//
// - the precision of a report (0 grosze "G", 1 złote "Z", 2 thousands "T"),
//   read from the rows' FLAG and written back into it (a FLAG "R", "S" or
//   "RS" is another mark and stays);
// - the sums over the position tree, every sum rounded to the cent with
//   halves to even;
// - the rounded, view-only copy of the rows (whole złoty, or thousands),
//   summed again from the rounded amounts;
// - the liabilities whose amounts are always negative;
// - the rows of the printout: assets and liabilities side by side, the two
//   side totals on a last line of their own;
// - the report rows kept in step with the unit's positions.
#include "reports/framework/KontekstSesji.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace db {
class Database;
class DataSet;
class MemTable;
} // namespace db

namespace bilans {

// A side's total ("Suma aktywów", "Suma pasywów"): a row at the top of its
// side (no parent) named as a total. The dictionaries of every layout give it
// that name and an order number after all the side's positions; a layout
// without such a row has no total to fill.
bool JestSumaStrony(const QString &nazwa, int parent);

// "G", "Z", "T" for 0, 1, 2 ("G" for anything else).
QString LiteraDokladnosci(int indeks);
// The precision of the rows: the first row whose FLAG holds "T", "Z" or "G"
// (looked for in that order) decides; none: 0.
int DokladnoscWierszy(const db::DataSet &wiersze);
// The FLAG the row gets at a save of precision `indeks`.
QString FlagaPoZapisie(const QString &flaga, int indeks);

// Dictionary positions whose liabilities amount is always negative.
bool ZawszeUjemna(int idSBilPoz);
// A positive amount of such a position becomes its negative.
double WymuszonyZnak(int idSBilPoz, double kwota);

// The sums of one side: every parent present in the table gets the sums of
// its children (deepest first), the side's total the sum of the other
// top-level rows. A parent whose children are all absent keeps its amounts.
// A sum its cell cannot hold writes none: the answer tells why, naming the
// row; empty when they were written.
QString LiczSumy(db::MemTable &t);
// The parents whose amounts typed by the user (not zero, not their sum
// already) the sums would replace, each as "name: old → new" per amount.
QStringList ZastepowaneKwoty(const db::MemTable &t);
// Fills `widok` (same fields; emptied) with the rows of `zrodlo`, each
// amount rounded: tryb 1 whole złoty, 2 thousands; then sums them.
void PrzeliczWidok(db::MemTable &zrodlo, db::MemTable &widok, int tryb);

// One line of the printout.
struct WierszWydruku {
    QVariant idA, nazwaA, spoczA, skonA, kolejA, parentA;
    QVariant idP, nazwaP, spoczP, skonP, kolejP, parentP;
    QVariant flag;
};
// One side's row for the printout.
struct WierszStrony {
    QVariant id, nazwa, spocz, skon, kolej, parent, flag;
};
// Assets left, liabilities right: every row but the sides' totals paired
// by position, then an empty line, then the two side totals (a side without
// a total leaves its half of that line empty).
QVector<WierszWydruku> ParujStrony(const QVector<WierszStrony> &aktywa, const QVector<WierszStrony> &pasywa);

// The report rows `wiersze` (MemBILJ or MemBILL) in step with the
// positions of the session's JST and year: a visible position in force
// without a row gets one (zero amounts); a row whose position is not among
// them goes, unless it holds an amount: then it stays and its position's
// name is in the answer. For "BILL" the positions are those of every member
// and of all units, one per position (the smallest id of it).
struct Naglowek {
    int IDSPRAW = 0;
    QVariant DAT_SKW;
    QString REGON;
};
QStringList UzupelnijPozycje(db::Database &baza, const KontekstSesji &kontekst, const QString &typ, int idGrupy,
                             const Naglowek &naglowek, db::MemTable &wiersze);

// The carry-over of last year's closing balance: for every row of last
// year's current unit balance sheet (fourth period) the matching position of
// this year (by the dictionary position; a unit's own position through its
// parent and name) gets last year's SKON as SPOCZ, SKON 0 and last year's
// remark, in `aktywa` when the position is an asset, else in `pasywa`.
// `postep` is told of every row done. Raises on a database failure.
struct Przeniesienie {
    int wierszy = 0;            // last year's rows
    int nieZnalezionych = 0;    // of them, without a row this year
};
Przeniesienie PrzeniesZPoprzedniegoRoku(db::Database &baza, const KontekstSesji &kontekst, db::MemTable &aktywa,
                                        db::MemTable &pasywa, const std::function<void(int)> &postep = {});
// "Import został zakończony." with the count of rows not found.
QString KomunikatPrzeniesienia(const Przeniesienie &p);

} // namespace bilans
