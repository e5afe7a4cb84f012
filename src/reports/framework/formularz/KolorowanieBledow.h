#pragma once
// Draws a data grid's reported cells in the error colours. It stands in
// front of the grid's own delegate, which still paints the text and edits.
#include "reports/framework/formularz/BledneKomorki.h"
#include "reports/framework/formularz/NakladkaDelegata.h"

class KolorowanieBledow : public NakladkaDelegata {
    Q_OBJECT
public:
    // Installs itself on the grid (owned by it); `bledy` is the error list.
    KolorowanieBledow(db::DataGrid *siatka, db::DataSet *bledy);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The error colour of a cell, as painted.
    std::optional<QColor> KolorKomorki(const QModelIndex &index, bool podswietlona) const;

private:
    BledneKomorki m_bledy;
};
