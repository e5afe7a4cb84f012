/*
 * Shows the matching table as a read-only grid and passes the user's clicks to the matching
 * object, which asks the questions and changes the rows. The page keeps no copy of the data: each
 * button handler hands over the current grid row as an index into MemJB, then redraws the whole
 * grid from MemJB. The check box writes straight into the matching object, which is held by
 * reference and so must outlive the page.
 */
#include "import/dopasowanie/StronaDopasowaniaJB.h"

#include "import/dopasowanie/TfrmWybierzJB.h"

#include <QCheckBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

StronaDopasowaniaJB::StronaDopasowaniaJB(import::DopasowanieJB &dopasowanie, db::Database &baza, QWidget *parent)
    : QWidget(parent), m_dopasowanie(dopasowanie), m_baza(baza)
{
    setObjectName(QStringLiteral("StronaDopasowaniaJB"));
    auto *uklad = new QVBoxLayout(this);
    RxDBGrid1 = new QTableWidget(0, 9, this);
    RxDBGrid1->setObjectName(QStringLiteral("RxDBGrid1"));
    // The labels must stay in the order in which Odswiez builds its nine texts.
    RxDBGrid1->setHorizontalHeaderLabels({QStringLiteral("id jb"), QStringLiteral("Regon"), QStringLiteral("Regon 2"),
                                          QStringLiteral("Nazwa jb"), QStringLiteral("Id jb nowy"),
                                          QStringLiteral("Nazwa nowa"), QStringLiteral("Regon nowy"),
                                          QStringLiteral("Regon 2 nowy"), QStringLiteral("Zmiana Regonu")});
    RxDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    RxDBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    RxDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RxDBGrid1->verticalHeader()->hide();
    RxDBGrid1->setTabKeyNavigation(false);   // Tab goes on to the buttons
    uklad->addWidget(RxDBGrid1);

    auto *przyciski = new QHBoxLayout;
    btnDopasujJB = new QPushButton(QStringLiteral("Dopasuj JB"), this);
    btnDopasujJB->setObjectName(QStringLiteral("btnDopasujJB"));
    brnUsunDopasJB = new QPushButton(QStringLiteral("Usuń dopasowanie JB"), this);
    brnUsunDopasJB->setObjectName(QStringLiteral("brnUsunDopasJB"));
    btnZmianaRegonu = new QPushButton(QStringLiteral("Ustaw zmianę Regonu"), this);
    btnZmianaRegonu->setObjectName(QStringLiteral("btnZmianaRegonu"));
    cbIsImpJBDop = new QCheckBox(QStringLiteral("Przepisz dane z JB"), this);
    cbIsImpJBDop->setObjectName(QStringLiteral("cbIsImpJBDop"));
    cbIsImpJBDop->setChecked(false);
    // Set by hand because the box is already unchecked and not yet connected, so a value left from
    // an earlier page would otherwise stay.
    m_dopasowanie.PrzepiszDaneZJB = false;
    for (QWidget *w : {static_cast<QWidget *>(btnDopasujJB), static_cast<QWidget *>(brnUsunDopasJB),
                       static_cast<QWidget *>(btnZmianaRegonu)})
        przyciski->addWidget(w);
    przyciski->addStretch();
    przyciski->addWidget(cbIsImpJBDop);
    uklad->addLayout(przyciski);

    connect(btnDopasujJB, &QPushButton::clicked, this, &StronaDopasowaniaJB::btnDopasujJBClick);
    connect(brnUsunDopasJB, &QPushButton::clicked, this, &StronaDopasowaniaJB::brnUsunDopasJBClick);
    connect(btnZmianaRegonu, &QPushButton::clicked, this, &StronaDopasowaniaJB::btnZmianaRegonuClick);
    connect(cbIsImpJBDop, &QCheckBox::toggled, this, [this](bool t) { m_dopasowanie.PrzepiszDaneZJB = t; });
    Odswiez();
}

QColor StronaDopasowaniaJB::KolorWiersza(const import::WierszDopasowania &w)
{
    // Below 0 is a temporary identifier, so such a row is coloured as unmatched, just like 0.
    return w.ID_JB_New > 0 ? QPalette().color(QPalette::Base) : QColor(0, 255, 255);
}

void StronaDopasowaniaJB::Odswiez()
{
    // Read before the row count changes, since shrinking the grid can move the current row.
    const int biezacy = RxDBGrid1->currentRow();
    const QList<import::WierszDopasowania> &mem = m_dopasowanie.MemJB;
    RxDBGrid1->setRowCount(int(mem.size()));
    for (int i = 0; i < mem.size(); ++i) {
        const import::WierszDopasowania &w = mem.at(i);
        const QStringList pola{QString::number(w.ID_JB),
                               w.REGON,
                               w.REGON_2,
                               w.NAZWA,
                               w.ID_JB_New == 0 ? QString() : QString::number(w.ID_JB_New),
                               w.NAZWA_New,
                               w.REGON_New,
                               w.REGON_2_New,
                               w.ZMIANA_REGONU ? QStringLiteral("Tak") : QStringLiteral("Nie")};
        const QColor kolor = KolorWiersza(w);
        for (int k = 0; k < pola.size(); ++k) {
            auto *item = new QTableWidgetItem(pola.at(k));
            item->setBackground(kolor);
            // The grid takes ownership of the item and deletes the one it replaces.
            RxDBGrid1->setItem(i, k, item);
        }
    }
    RxDBGrid1->resizeColumnsToContents();
    // An empty table would give std::clamp an upper bound of -1, below its lower bound. Otherwise
    // the selection stays near its place: with the last of 5 rows removed, 4 becomes 3, and -1 (no
    // current row) becomes 0.
    if (!mem.isEmpty())
        RxDBGrid1->setCurrentCell(std::clamp(biezacy, 0, int(mem.size()) - 1), 0);
}

void StronaDopasowaniaJB::btnDopasujJBClick()
{
    // With no current row the index is -1, which DopasujJB refuses before opening the picker.
    m_dopasowanie.DopasujJB(RxDBGrid1->currentRow(), fmWybierzJB::Wybor(m_baza));
    Odswiez();
}

void StronaDopasowaniaJB::brnUsunDopasJBClick()
{
    // A matched row only loses its match here; a second click on the now unmatched row offers to
    // remove it, so the grid may come back shorter.
    m_dopasowanie.UsunDopasowanieJB(RxDBGrid1->currentRow());
    Odswiez();
}

void StronaDopasowaniaJB::btnZmianaRegonuClick()
{
    // Either answer overwrites the flag, so No also clears an earlier "Tak".
    m_dopasowanie.UstawZmianeRegonu(RxDBGrid1->currentRow());
    Odswiez();
}
