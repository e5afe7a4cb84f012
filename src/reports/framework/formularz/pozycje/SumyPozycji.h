#pragma once
// The sums of the position-list debt reports (Rb-N from 2008, Rb-ZN) that the
// tree engine (drzewo::SumyDrzewa) does not give: the column sums of every
// row (the totals of the debtor or creditor groups), the fixed row sums of the
// receivables form of 2008 and 2009, and the position's symbol read from its
// name.
//
// Amounts are added as fixed-point values of four decimals, as the tree
// engine adds them, so the order of the terms never changes a sum. Every
// written row is edited and posted with the data set's handlers held back
// (drzewo::WstrzymaneZdarzenia); a row whose sums are already right is not
// touched.
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class DataSet;
} // namespace db
namespace drzewo {
class KwotyWierszy;
} // namespace drzewo

namespace SumyPozycji {

// One column sum of a row: `cel` = the sum of `skladniki`.
struct SumaKolumn {
    QString cel;
    QStringList skladniki;
};

// The column sums of the 16 amount columns (K_0 .. ZF), in the order they
// run: KF, KO, ZO, K_0 (a later total adds an earlier one).
const QVector<SumaKolumn> &SumyKolumn16();
// The column sums of the guarantees part of Rb-N (K_0, F, R, P, S, U, Z): F, K_0.
const QVector<SumaKolumn> &SumyKolumn7();

// Every row of the data set gets its column sums. Answers how many rows changed.
int WstawSumyKolumn(db::DataSet &dane, const QVector<SumaKolumn> &sumy);
// The same computed on amounts read into memory (holding every column the sums name), nothing written.
void LiczSumyKolumn(drzewo::KwotyWierszy &kwoty, const QVector<SumaKolumn> &sumy);

// One fixed row sum: the row numbered `cel` (from 1, in the data set's order)
// holds the sum of the rows numbered `skladniki`, in every amount column.
struct SumaWierszy {
    int cel;
    QVector<int> skladniki;
};

// The fixed sums of the receivables form of 2008 and 2009 (part A, 18 rows),
// in the order they run: row 2 = 3 + 4; 5 = 6 + 7; 8 = 9 + 10 + 11;
// 12 = 13 + 14; 15 = 16 + 17 + 18; 1 = 2 + 5 + 8 + 12 + 15.
const QVector<SumaWierszy> &SumyWierszy2008();

// Applies the fixed sums over the amount columns `polaKwot`. A sum one of
// whose rows the data set does not have (a shorter list of positions) is
// passed over: its target row keeps its amounts, no other row takes them.
// Answers how many rows changed.
int WstawSumyWierszy(db::DataSet &dane, const QVector<SumaWierszy> &sumy, const QStringList &polaKwot);
// The same computed on amounts read into memory (holding `polaKwot`), nothing written.
void LiczSumyWierszy(drzewo::KwotyWierszy &kwoty, const QVector<SumaWierszy> &sumy, const QStringList &polaKwot);

// The row numbers that the fixed sums write into and the data set has.
QVector<int> WierszeSum(const db::DataSet &dane, const QVector<SumaWierszy> &sumy);

// The amount columns of a part: the fields from K_0 up to the last one before KOLEJ.
QStringList PolaKwot(const db::DataSet &dane);

// The symbol at the beginning of a position's name: the text before the
// first blank found from the second character on ("N1.1. krótkoterminowe"
// gives "N1.1."), at most 5 characters; empty for an empty name or one
// without such a blank.
QString Symbol(const QString &nazwa);

} // namespace SumyPozycji
