/*
 * Takes a snapshot of a data grid's columns and finds their dataset fields by name. The dataset
 * itself is only pointed to, so it must outlive the layout.
 */
#include "reports/framework/formularz/UkladSiatki.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QHeaderView>

db::Field *UkladSiatki::pole(int i) const
{
    if (!dane || i < 0 || i >= kolumny.size())
        return nullptr;
    return dane->findField(kolumny[i].pole);
}

UkladSiatki UkladSiatki::zSiatki(const db::DataGrid &siatka)
{
    UkladSiatki u;
    const db::DataSetModel *model = siatka.dataModel();
    // Without a model the layout stays empty and its dataset null, so `pole` answers nullptr for
    // every index.
    if (!model)
        return u;
    u.dane = model->dataSet();
    for (int c = 0; c < model->columnCount(); ++c) {
        // A column without a field still gets an entry, with an empty name, so layout indexes
        // match the model's.
        const db::Field *f = model->field(c);
        u.kolumny.append({f ? f->fieldName() : QString(), model->headerData(c, Qt::Horizontal).toString(),
                          siatka.columnWidth(c), !siatka.isColumnHidden(c)});
    }
    u.biezacaKolumna = siatka.currentIndex().isValid() ? siatka.currentIndex().column() : -1;
    u.wybieranieWierszy = siatka.selectionBehavior() == QAbstractItemView::SelectRows;
    return u;
}
