#pragma once
// The rows a report's memory tables hold, each as one line a person reads:
// to tell which rows keyed on this workstation a version loaded from the
// database lacks (a save refused because another workstation saved the
// version meanwhile leaves them only in the form).
#include <QList>
#include <QStringList>

class QObject;
namespace db {
class DataSet;
} // namespace db

namespace WierszeNiezapisane {

// The rows of every memory table of `modul` but `pominiete` (the header
// versions and the like), table by table: a line "table<TAB>row" for each
// row typed (the sums the program makes, of a STATUS other than 0, left
// out), the row as its fields' names and values ("DZIAL 801, R1 2500,00"):
// empty values and amounts of 0,00, calculated fields, the row keys and the
// unit's codes left out.
QStringList Wiersze(const QObject &modul, const QList<const db::DataSet *> &pominiete);
// The lines of `przed` that `po` lacks (a line twice in `przed` and once in
// `po` once), in the order of `przed`, without their tables.
QStringList Brakujace(const QStringList &przed, const QStringList &po);

} // namespace WierszeNiezapisane
