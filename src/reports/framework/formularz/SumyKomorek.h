#pragma once
// Sums between the cells of a report laid out as a matrix of fields (the
// field of row r and column c is the row's prefix followed by the column's
// suffix): column sums, each applied to every row, and row sums, each applied
// to every column. They are taken in the order of the layout: every column
// sum over every row first, then every row sum over every column, so that a
// row sum adds parts whose own column sums are already settled.
//
// Compute mode writes each result into its sum field; check mode leaves the
// fields as they are and tells which sum fields disagree with their parts.
// Amounts are added and compared to the cent; an empty field counts as 0.
// No widgets: the forms paint what this decides.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class DataSet;
} // namespace db

// One sum: the row or column `cel` holds the sum of the rows or columns
// `skladniki` (indexes into UkladSum::wiersze or UkladSum::kolumny).
struct SumaKomorek {
    int cel = 0;
    QVector<int> skladniki;
};

struct UkladSum {
    QStringList wiersze;               // row prefixes
    QStringList kolumny;               // column suffixes
    QVector<SumaKomorek> sumyKolumn;   // indexes into kolumny
    QVector<SumaKomorek> sumyWierszy;  // indexes into wiersze

    QString Pole(int w, int k) const { return wiersze.at(w) + kolumny.at(k); }
    // Every field holding a sum: a sum column of any row, a sum row of any column.
    QSet<QString> PolaSum() const;
    // Every field of the matrix.
    QStringList Pola() const;
};

namespace SumyKomorek {

// `licz`: compute mode (the dataset is put in edit; read-only sum fields
// are written all the same). The answer: in check mode the sum fields that
// disagree with their parts; in compute mode empty.
//
// A total its field does not hold (past the field's range) is never
// written, and none of the others either: `odmowa` receives the refusal
// naming the cell by its label (empty when the totals were written);
// without `odmowa` the refusal is thrown as EDatabaseError.
QSet<QString> Przelicz(db::DataSet &dane, const UkladSum &uklad, bool licz, QString *odmowa = nullptr);

// An amount in cents, rounded half away from zero; 0 for an empty value.
qint64 Grosze(const QVariant &kwota);

} // namespace SumyKomorek
