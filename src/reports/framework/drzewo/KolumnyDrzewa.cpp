/*
 * Fits a grid's columns to a given list, matching fields by name without regard to case. Hiding
 * comes first, then order, then widths, all keyed by the field's position in the list.
 */
#include "reports/framework/drzewo/KolumnyDrzewa.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QHeaderView>

namespace drzewo {

void PokazKolumny(db::DataGrid *siatka, const QList<KolumnaSiatki> &kolumny)
{
    db::DataSetModel *model = siatka->dataModel();
    if (!model)
        return;
    auto ktora = [&kolumny](const db::Field *f) {
        for (int i = 0; f && i < kolumny.size(); ++i)
            if (f->fieldName().compare(kolumny.at(i).pole, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    for (int k = 0; k < model->columnCount(); ++k)
        siatka->setColumnHidden(k, ktora(model->field(k)) < 0);
    QHeaderView *naglowek = siatka->horizontalHeader();
    // Places are filled from the left: moving a section to place i takes it from further right, so
    // the places before i stay as set.
    for (int i = 0; i < kolumny.size(); ++i)
        for (int k = 0; k < model->columnCount(); ++k)
            if (ktora(model->field(k)) == i)
                naglowek->moveSection(naglowek->visualIndex(k), i);
    for (int k = 0; k < model->columnCount(); ++k) {
        const int i = ktora(model->field(k));
        if (i < 0)
            continue;
        // Width 0 hands the section to the header, which shares out the remaining space.
        if (kolumny.at(i).szerokosc > 0)
            siatka->setColumnWidth(k, kolumny.at(i).szerokosc);
        else
            naglowek->setSectionResizeMode(k, QHeaderView::Stretch);
    }
}

} // namespace drzewo
