/*
 * Marks reported cells by filling their background before the usual painting goes on. For each
 * cell, paint asks KolorKomorki for a colour, which reads DZIAL, ROZDZIAL and PAR from the cell's
 * own row and passes them with the column's field name to the error list. No colour means the cell
 * is painted unchanged.
 */
#include "reports/framework/formularz/KolorowanieBledow.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QPainter>

KolorowanieBledow::KolorowanieBledow(db::DataGrid *siatka, db::DataSet *bledy) : NakladkaDelegata(siatka), m_bledy(bledy)
{
}

std::optional<QColor> KolorowanieBledow::KolorKomorki(const QModelIndex &index, bool podswietlona) const
{
    if (!siatka() || !siatka()->dataModel() || !index.isValid())
        return std::nullopt;
    const db::DataSetModel *model = siatka()->dataModel();
    db::DataSet *dane = model->dataSet();
    const db::Field *pole = model->field(index.column());
    if (!dane || !dane->active() || !pole || index.row() >= model->rowCount())
        return std::nullopt;
    // The row's own codes: a row being inserted stands among the stored ones.
    auto wartosc = [&](const char *nazwa) {
        const db::Field *f = dane->findField(QString::fromLatin1(nazwa));
        return f ? model->value(index.row(), *f).toString() : QString();
    };
    return BledneKomorki::Kolor(m_bledy.Bledna(wartosc("DZIAL"), wartosc("ROZDZIAL"), wartosc("PAR"), pole->fieldName()),
                                podswietlona);
}

void KolorowanieBledow::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (const auto kolor = KolorKomorki(index, option.state.testFlag(QStyle::State_Selected))) {
        painter->fillRect(option.rect, *kolor);
        // The selected flag is taken off a copy of the option, since otherwise the delegate could
        // draw its highlight over the fill; KolorKomorki has already been told of the selection.
        QStyleOptionViewItem bez = option;
        bez.state &= ~QStyle::State_Selected;
        malujWlasnie(painter, bez, index);
        return;
    }
    malujWlasnie(painter, option, index);
}
