#pragma once
// The matching page of the import wizard: the matching table, read only,
// with the rows that hold no unit of this database in aqua; the buttons of
// the hand operations on the current row and the check box "Przepisz dane z
// JB" (unticked when the page is made) that the load reads.
#include "import/dopasowanie/DopasowanieJB.h"

#include <QWidget>

class QCheckBox;
class QPushButton;
class QTableWidget;

class StronaDopasowaniaJB : public QWidget {
    Q_OBJECT
public:
    // `baza`: the database whose units the picker lists.
    StronaDopasowaniaJB(import::DopasowanieJB &dopasowanie, db::Database &baza, QWidget *parent = nullptr);

    QTableWidget *RxDBGrid1 = nullptr;
    QPushButton *btnDopasujJB = nullptr;
    QPushButton *brnUsunDopasJB = nullptr;
    QPushButton *btnZmianaRegonu = nullptr;
    QCheckBox *cbIsImpJBDop = nullptr;

    // Shows the matching table as it stands, keeping the current row.
    void Odswiez();

    void btnDopasujJBClick();
    void brnUsunDopasJBClick();
    void btnZmianaRegonuClick();

    // The colour of every cell of a row: aqua unless it holds a unit of this database.
    static QColor KolorWiersza(const import::WierszDopasowania &w);

private:
    import::DopasowanieJB &m_dopasowanie;
    db::Database &m_baza;
};
