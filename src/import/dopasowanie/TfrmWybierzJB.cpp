/*
 * Lets the user pick one unit from a list and hands the choice back as an optional value. The
 * constructor queries the units once and fills the grid in the same order, so a row number doubles
 * as an index into m_jednostki. The buttons and the double click only end the dialog; WybierzJB
 * reads the chosen row once it has been accepted, and Wybor wraps that call as the callback the
 * matching takes.
 */
#include "import/dopasowanie/TfrmWybierzJB.h"

#include "core/ui/PokazModalnie.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmWybierzJB::TfrmWybierzJB(db::Database &baza, const QString &rok, const QString &okres, QWidget *parent)
    : QDialog(parent), m_jednostki(import::JednostkiDoWyboru(baza, rok, okres))
{
    setObjectName(QStringLiteral("frmWybierzJB"));
    setWindowTitle(QStringLiteral("Wybierz JB"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *uklad = new QVBoxLayout(this);

    // Row i must stay element i of m_jednostki, because Wybrana looks the unit up by row number.
    // Letting the user sort the grid would break that link.
    dbgWybJB = new QTableWidget(m_jednostki.size(), 5, this);
    dbgWybJB->setObjectName(QStringLiteral("dbgWybJB"));
    dbgWybJB->setHorizontalHeaderLabels({QStringLiteral("Id jb"), QStringLiteral("id jst"), QStringLiteral("Nazwa jb"),
                                         QStringLiteral("Regon jb"), QStringLiteral("Regon 2 jb")});
    dbgWybJB->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgWybJB->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgWybJB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgWybJB->verticalHeader()->hide();
    for (int i = 0; i < m_jednostki.size(); ++i) {
        const import::JednostkaBazy &j = m_jednostki.at(i);
        const QStringList pola{QString::number(j.ID_JB), QString::number(j.ID_JST), j.NAZWA, j.REGON, j.REGON_2};
        for (int k = 0; k < pola.size(); ++k)
            dbgWybJB->setItem(i, k, new QTableWidgetItem(pola.at(k)));
    }
    dbgWybJB->resizeColumnsToContents();
    dbgWybJB->horizontalHeader()->setStretchLastSection(true);
    // With the first row current, pressing OK at once already gives a unit.
    if (!m_jednostki.isEmpty())
        dbgWybJB->setCurrentCell(0, 0);
    uklad->addWidget(dbgWybJB);

    auto *panel = new QHBoxLayout;
    panel->addStretch();
    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Anuluj"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    panel->addWidget(BitBtn1);
    panel->addWidget(BitBtn2);
    uklad->addLayout(panel);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmWybierzJB::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmWybierzJB::BitBtn2Click);
    connect(dbgWybJB, &QTableWidget::cellDoubleClicked, this, &TfrmWybierzJB::dbgWybJBDblClick);
    resize(640, 400);
    dbgWybJB->setFocus();
}

std::optional<import::JednostkaBazy> TfrmWybierzJB::Wybrana() const
{
    const int w = dbgWybJB->currentRow();
    // An empty list has no current row (-1), so OK then ends like a cancelled dialog.
    if (w < 0 || w >= m_jednostki.size())
        return std::nullopt;
    return m_jednostki.at(w);
}

void TfrmWybierzJB::dbgWybJBDblClick()
{
    accept();
}

void TfrmWybierzJB::BitBtn1Click()
{
    accept();
}

void TfrmWybierzJB::BitBtn2Click()
{
    reject();
}

namespace fmWybierzJB {

std::optional<import::JednostkaBazy> WybierzJB(db::Database &baza, const QString &rok, const QString &okres)
{
    TfrmWybierzJB okno(baza, rok, okres);
    if (PokazModalnie(okno) != QDialog::Accepted)
        return std::nullopt;
    // The row is read while the dialog object still exists, since the answer comes from its grid.
    return okno.Wybrana();
}

import::WyborJednostki Wybor(db::Database &baza)
{
    // The callback holds the database by reference, so the database must outlive it.
    return [&baza](const QString &rok, const QString &okres) { return WybierzJB(baza, rok, okres); };
}

} // namespace fmWybierzJB
