/*
 * Lets the user pick a budget part from a dictionary grid. The constructor opens the query at
 * once, so WybierzCzescBudzetu can place the cursor before the dialog runs. The query's cursor is
 * itself the choice: its fields are read after OK, while the dialog that owns the query still
 * exists.
 */
#include "reports/framework/formularz/fmWyborCzesc.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TfmWyborCz::TfmWyborCz(db::Database &slowniki, QWidget *wlasciciel) : QDialog(wlasciciel)
{
    setObjectName(QStringLiteral("fmWyborCz"));
    setWindowTitle(QStringLiteral("Wybór części budżetowej"));
    Czesci = new db::Query(this, &slowniki);
    Czesci->setSql(QStringLiteral("SELECT CZB_ID, CZESCBUDZET, NAZWA FROM S_CZESCIB ORDER BY CZB_ID"));
    Czesci->setReadOnly(true);
    Czesci->open();
    auto *uklad = new QVBoxLayout(this);
    Siatka = new db::DataGrid(new db::DataSource(this, Czesci), this);
    Siatka->setReadOnly(true);
    Siatka->setSelectionBehavior(QAbstractItemView::SelectRows);
    uklad->addWidget(Siatka);
    auto *przyciski = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    przyciski->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(przyciski, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(przyciski, &QDialogButtonBox::rejected, this, &QDialog::reject);
    uklad->addWidget(przyciski);
    resize(520, 360);
}

namespace fmWyborCzesc {

bool WybierzCzescBudzetu(db::Database &slowniki, int &id, QString &kod)
{
    TfmWyborCz okno(slowniki, QApplication::activeWindow());
    // Starts on the caller's part, so OK without moving gives the same part back.
    okno.Czesci->locate(QStringLiteral("CZB_ID"), id);
    // OK on an empty dictionary counts as a cancel, and id and kod are left alone.
    if (okno.exec() != QDialog::Accepted || okno.Czesci->isEmpty())
        return false;
    kod = okno.Czesci->fieldByName(QStringLiteral("CZESCBUDZET")).asString();
    id = okno.Czesci->fieldByName(QStringLiteral("CZB_ID")).asInteger();
    return true;
}

} // namespace fmWyborCzesc
