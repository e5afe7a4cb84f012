#pragma once
// The sums a classification-grid report keeps of its rows, held to their
// range before they are stored: the sum of each rozdział (its sum row), of
// each dział and of the report (or of a part of it, as a tab of a budget
// part's report), every amount column summed to the grosz in one walk over
// the rows. A sum is held to the range of its column's field, the one a
// row's cell holds. The refusal names the first sum past it, the smallest
// first (a rozdział before its dział, a dział before the report), and its column.
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace db {
class DataSet;
} // namespace db

// Rows of a report summed into its sums.
struct ZbiorSum {
    // The rows; `przejdz` visits each one by its number in the table's view
    // (none given: every row the view shows).
    db::DataSet *wiersze = nullptr;
    std::function<void(const std::function<void(int wiersz)> &)> przejdz;
    // The fields a sum is kept by: first those that part the report (none:
    // one report), then DZIAL and, where a sum is kept per rozdział, ROZDZIAL.
    QStringList klucz;
    // The amount fields summed.
    QStringList kwoty;
    // A part of the report named in a message by the values of its parting
    // fields, as a genitive ("zakładki "1. Gmina - dochody""); and the whole
    // report so named when there are no parting fields (empty: "sprawozdania").
    std::function<QString(const QStringList &wartosci)> nazwaCzesci;
    // A column named as the form shows it (empty, or none given: the field's label).
    std::function<QString(const QString &pole)> nazwaKolumny;
};

// The refusal of the first sum of `zbiory` past its range; empty when every sum fits.
QString OdmowaSumKlasyfikacji(const QVector<ZbiorSum> &zbiory);
