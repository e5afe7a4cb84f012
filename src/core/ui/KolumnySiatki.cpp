/*
 * Moves a grid's header sections, not the model's columns, into the order of a field list, at once
 * and again after model resets and column insertions.
 */
#include "core/ui/KolumnySiatki.h"

#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QHeaderView>

namespace {

void uporzadkuj(db::DataGrid *siatka, const QStringList &pola)
{
    db::DataSetModel *m = siatka->dataModel();
    QHeaderView *h = siatka->horizontalHeader();
    if (!m || !h)
        return;
    int miejsce = 0;
    for (const QString &p : pola) {
        const int kolumna = m->columnOf(p);
        // Unknown fields take no place: with columns A, B and the list B, X, A, B moves to 0, X is
        // skipped and A already stands at 1.
        if (kolumna < 0)
            continue;
        const int teraz = h->visualIndex(kolumna);
        if (teraz != miejsce)
            h->moveSection(teraz, miejsce);
        ++miejsce;
    }
}

} // namespace

void UstawKolejnoscKolumn(db::DataGrid *siatka, const QStringList &pola)
{
    uporzadkuj(siatka, pola);
    if (db::DataSetModel *m = siatka->dataModel()) {
        QObject::connect(m, &QAbstractItemModel::modelReset, siatka, [siatka, pola] { uporzadkuj(siatka, pola); });
        QObject::connect(m, &QAbstractItemModel::columnsInserted, siatka, [siatka, pola] { uporzadkuj(siatka, pola); });
    }
}
