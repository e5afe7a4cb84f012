#pragma once
// One sheet of a debt report laid out as cells, in a workbook: begun with
// the declared size of 19 rows by 5 columns, the column widths 80 and then
// sixteen times 16, the money format and the form's metadata rows; then rows
// of texts and rows of a caption with amounts of a table's current record.
#include <QString>
#include <QStringList>
#include <functional>

class TEksportXlsx;
namespace db {
class DataSet;
} // namespace db

class ArkuszKomorek {
public:
    // Writes the metadata rows of a sheet (the form's); their number.
    using Metryka = std::function<int(TEksportXlsx &xlsx)>;

    // An empty name becomes "sheet" and the number of sheets written so far plus one.
    ArkuszKomorek(TEksportXlsx &xlsx, const QString &nazwa, const Metryka &metryka);

    // A row of texts, one per cell.
    void teksty(const QStringList &teksty);
    // A caption and the amounts of the fields of the table's current record
    // (0 when it has none); an empty field name leaves an empty cell.
    void kwoty(const QString &opis, const db::DataSet &tabela, const QStringList &pola);
    void zakoncz();

    TEksportXlsx &xlsx() const { return m_xlsx; }
    int styl() const { return m_styl; }

private:
    TEksportXlsx &m_xlsx;
    int m_styl = 0;
};
