/*
 * Lets the user pick a row of the report plan in a modal dialog. ChooseSprawPlan builds the form,
 * sets it up for the report type, has the module supply the plan's names while the dialog runs and
 * returns whether OK was pressed. Two grids show the same data source, SrcSprawPlan, and the type
 * decides which one is visible: one lists classification columns, the other names. UstawTyp must
 * run before FormShow, which builds the columns from what it stored.
 */
#include "reports/framework/sesja/PJRoboczyJB.h"

#include "core/ui/PokazModalnie.h"
#include "core/uTypySpr.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/ui/BusyCursor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Shows exactly the listed fields of the grid's data set, with their captions.
void pokazKolumny(db::DataGrid *grid, const QVector<QPair<QString, QString>> &kolumny)
{
    // A grid has no model until it has a data source, and there are then no columns to set.
    db::DataSetModel *model = grid->dataModel();
    if (!model)
        return;
    // Everything is hidden first, so a field not listed stays out of sight whatever the data set
    // holds.
    for (int c = 0; c < model->columnCount(); ++c)
        grid->setColumnHidden(c, true);
    for (const auto &[pole, naglowek] : kolumny) {
        const int c = model->columnOf(pole);
        // A listed field the data set lacks is passed over and the others are still shown.
        if (c < 0)
            continue;
        grid->setColumnHidden(c, false);
        if (db::Field *f = model->field(c))
            f->setDisplayLabel(naglowek);
    }
}

} // namespace

TfrmWybierzPlanJB::TfrmWybierzPlanJB(QWidget *parent)
    : QDialog(parent), GridRb3x(new db::DataGrid(this)), GridRB(new db::DataGrid(this)),
      OKBtn(new QPushButton(QStringLiteral("Ok"), this)), CancelBtn(new QPushButton(QStringLiteral("Anuluj"), this))
{
    setObjectName(QStringLiteral("frmWybierzPlanJB"));
    setWindowTitle(QStringLiteral("Wybierz sprawozdanie do edycji"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
    GridRb3x->setObjectName(QStringLiteral("GridRb3x"));
    GridRB->setObjectName(QStringLiteral("GridRB"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (db::DataGrid *g : {GridRb3x, GridRB}) {
        g->setReadOnly(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(GridRb3x);
    uklad->addWidget(GridRB);
    auto *przyciski = new QHBoxLayout;
    przyciski->addStretch();
    przyciski->addWidget(OKBtn);
    przyciski->addWidget(CancelBtn);
    uklad->addLayout(przyciski);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmWybierzPlanJB::UstawTyp(const QString &typ)
{
    PokazRodzaj = TypySprawozdan::RodzajWPlanie(typ);
    // The wider form makes room for the "Rodzaj" column that ustawKolumny adds under the same
    // flag.
    resize(PokazRodzaj ? 485 : 434, height());
    // A budget part's and a debt title group's rows are listed by name.
    using P = OpisTypuSprawozdania::Plan;
    const P plan = TypySprawozdan::PlanTypu(typ);
    const bool nazwy = plan == P::CzescBudzetu || plan == P::Tytul;
    // Only the two kinds listed by name get a heading; for the rest it stays empty, as GridRB is
    // hidden.
    NaglowekNazwy = plan == P::CzescBudzetu ? QStringLiteral("Nazwa części budżetu")
                                            : nazwy ? QStringLiteral("Grupa jednostek") : QString();
    GridRb3x->setVisible(!nazwy);
    GridRB->setVisible(nazwy);
}

void TfrmWybierzPlanJB::FormShow()
{
    TdtmSprawJB *m = dtmSprawJB();
    if (!m)
        return;
    // Both grids are bound whichever is visible, and before ustawKolumny, which needs their
    // models.
    GridRb3x->setDataSource(m->SrcSprawPlan);
    GridRB->setDataSource(m->SrcSprawPlan);
    ustawKolumny();
}

void TfrmWybierzPlanJB::ustawKolumny()
{
    QVector<QPair<QString, QString>> rb3x{{QStringLiteral("DZIAL"), QStringLiteral("Dział")},
                                          {QStringLiteral("ROZDZIAL"), QStringLiteral("Rozdział")},
                                          {QStringLiteral("VAL1"), QStringLiteral("Symbol")}};
    if (PokazRodzaj)
        rb3x.append({QStringLiteral("VAL2"), QStringLiteral("Rodzaj")});
    pokazKolumny(GridRb3x, rb3x);
    pokazKolumny(GridRB, {{QStringLiteral("CZBNazwa"), NaglowekNazwy}});
    // The names take the list's width, not the width their field could hold.
    if (db::DataSetModel *model = GridRB->dataModel(); model && model->columnOf(QStringLiteral("CZBNazwa")) >= 0)
        GridRB->horizontalHeader()->setSectionResizeMode(model->columnOf(QStringLiteral("CZBNazwa")), QHeaderView::Stretch);
    // The captions were changed on the fields, so the headers are asked to repaint.
    for (db::DataGrid *g : {GridRb3x, GridRB})
        g->horizontalHeader()->viewport()->update();
}

void TfrmWybierzPlanJB::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

bool ChooseSprawPlan(const QString &typ)
{
    TdtmSprawJB *m = dtmSprawJB();
    if (!m)
        return false;
    // Declared outside the block so that the form outlives the busy cursor, which must be gone
    // before the user gets the dialog.
    std::unique_ptr<TfrmWybierzPlanJB> forma;
    {
        ui::BusyCursor klepsydra;
        forma = std::make_unique<TfrmWybierzPlanJB>();
        forma->UstawTyp(typ);
    }
    // Switched on before the columns are set up, because GridRB shows the name field CZBNazwa;
    // switched off again after the dialog, also when it throws.
    m->WlaczNazwyPlanu();
    // Runs once more from showEvent; repeating it is harmless, as it only binds and sets the
    // columns again.
    forma->FormShow();
    int wynik = QDialog::Rejected;
    try {
        wynik = PokazModalnie(*forma);
    } catch (...) {
        m->WylaczNazwyPlanu();
        throw;
    }
    m->WylaczNazwyPlanu();
    // Only the yes or no is returned; the row itself has to be read from the module's plan data.
    return wynik == QDialog::Accepted;
}
