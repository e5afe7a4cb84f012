#pragma once
// How a tree form's grid shows its rows: on a sum row every cell but the
// ordinal number is bold and the amount cells have the button-face
// background; they cannot be edited (no cell editor opens there). A bold row
// that is not a sum is bold all the same. It stands in front of the grid's
// own delegate.
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/formularz/NakladkaDelegata.h"

namespace drzewo {

class WyroznienieDrzewa : public NakladkaDelegata {
    Q_OBJECT
public:
    // `sumy` must outlive the grid's painting; `polaKwot` are the amount
    // columns, `poleLp` the ordinal column left plain.
    WyroznienieDrzewa(db::DataGrid *siatka, const SumyDrzewa &sumy, QStringList polaKwot,
                      QString poleLp = QStringLiteral("LP"));

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What a cell looks like: bold, and with the sum background.
    struct Wyglad {
        bool pogrubiona = false;
        bool tloSumy = false;
    };
    Wyglad WygladKomorki(const QModelIndex &index) const;

private:
    const SumyDrzewa &m_sumy;
    QStringList m_polaKwot;
    QString m_poleLp;
};

} // namespace drzewo
