/*
 * Works out the look of a grid cell from its row and column, then lets that one decision drive
 * both painting and editing. WygladKomorki asks the sums object about the row and answers two
 * flags; paint turns them into a background and a bold font before the inherited painting, and
 * createEditor refuses an editor where the background flag is set. Nothing is cached, so a change
 * in the sums shows at the next repaint.
 */
#include "reports/framework/drzewo/WyroznienieDrzewa.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QApplication>
#include <QPainter>

namespace drzewo {

WyroznienieDrzewa::WyroznienieDrzewa(db::DataGrid *siatka, const SumyDrzewa &sumy, QStringList polaKwot, QString poleLp)
    : NakladkaDelegata(siatka), m_sumy(sumy), m_polaKwot(std::move(polaKwot)), m_poleLp(std::move(poleLp))
{
}

WyroznienieDrzewa::Wyglad WyroznienieDrzewa::WygladKomorki(const QModelIndex &index) const
{
    Wyglad w;
    if (!siatka() || !siatka()->dataModel() || !index.isValid())
        return w;
    const db::DataSetModel *model = siatka()->dataModel();
    const db::DataSet *dane = model->dataSet();
    const db::Field *pole = model->field(index.column());
    // A closed data set, an unknown column or a row past the last record gets the plain look, so
    // the sums are not asked about a row that does not exist.
    if (!dane || !dane->active() || !pole || index.row() >= dane->recordCount())
        return w;
    const bool suma = m_sumy.JestSumaWiersza(*dane, index.row());
    const bool lp = pole->fieldName().compare(m_poleLp, Qt::CaseInsensitive) == 0;
    w.pogrubiona = !lp && (suma || m_sumy.JestBoldWiersza(*dane, index.row()));
    w.tloSumy = suma && m_polaKwot.contains(pole->fieldName(), Qt::CaseInsensitive);
    return w;
}

void WyroznienieDrzewa::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Wyglad w = WygladKomorki(index);
    QStyleOptionViewItem opcja = option;
    // The fill comes before the inherited painting, which draws the text over it; a selected cell
    // is left out so that the selection colour stays visible.
    if (w.tloSumy && !option.state.testFlag(QStyle::State_Selected))
        painter->fillRect(option.rect, QApplication::palette().color(QPalette::Button));
    if (w.pogrubiona)
        opcja.font.setBold(true);
    malujWlasnie(painter, opcja, index);
}

QWidget *WyroznienieDrzewa::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A sum is computed, never typed.
    if (WygladKomorki(index).tloSumy)
        return nullptr;
    return NakladkaDelegata::createEditor(parent, option, index);
}

} // namespace drzewo
