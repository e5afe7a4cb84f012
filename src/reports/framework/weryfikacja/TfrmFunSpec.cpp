/*
 * Shows the extra functions in a table and runs the chosen one through the callback given by the
 * caller. wczytaj() replaces m_funkcje and the table's rows together, so that row i stands for
 * m_funkcje[i]; WykonajWybrana() relies on this to turn the current row into a function name. The
 * list is read at construction and again after a run.
 */
#include "reports/framework/weryfikacja/TfrmFunSpec.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmFunSpec::TfrmFunSpec(std::function<QList<FunkcjaDodatkowa>()> lista, QString plik,
                         std::function<void(const QString &, const QString &)> wykonaj, QWidget *parent)
    : QDialog(parent), m_lista(std::move(lista)), m_plik(std::move(plik)), m_wykonaj(std::move(wykonaj))
{
    setObjectName(QStringLiteral("frmFunSpec"));
    setWindowTitle(QStringLiteral("Funkcje dodatkowe"));
    auto *uklad = new QVBoxLayout(this);
    grdFunkcje = new QTableWidget(0, 2, this);
    grdFunkcje->setHorizontalHeaderLabels({QString(), QStringLiteral("Opis funkcji specjalnej")});
    grdFunkcje->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFunkcje->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFunkcje->setSelectionMode(QAbstractItemView::SingleSelection);
    grdFunkcje->horizontalHeader()->setStretchLastSection(true);
    uklad->addWidget(grdFunkcje);
    auto *dol = new QHBoxLayout;
    btnWykonaj = new QPushButton(QStringLiteral("Wykonaj wybraną funkcję"), this);
    auto *btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    dol->addWidget(btnWykonaj);
    dol->addStretch();
    dol->addWidget(btnZamknij);
    uklad->addLayout(dol);
    // Decided once, at opening; WykonajWybrana() checks the file again, because a double click
    // does not go through the button and the file may have gone since.
    btnWykonaj->setEnabled(QFile::exists(m_plik));
    connect(btnWykonaj, &QPushButton::clicked, this, &TfrmFunSpec::WykonajWybrana);
    connect(grdFunkcje, &QTableWidget::cellDoubleClicked, this, [this](int, int) { WykonajWybrana(); });
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::reject);
    setFixedSize(600, 400);
    wczytaj();
}

void TfrmFunSpec::wczytaj()
{
    m_funkcje = m_lista ? m_lista() : QList<FunkcjaDodatkowa>();
    grdFunkcje->setRowCount(int(m_funkcje.size()));
    for (int i = 0; i < m_funkcje.size(); ++i) {
        grdFunkcje->setItem(i, 0, new QTableWidgetItem(m_funkcje.at(i).FORMULARZ));
        grdFunkcje->setItem(i, 1, new QTableWidgetItem(m_funkcje.at(i).TRESC));
    }
    // A reload puts the selection back on the first row, whichever function was run.
    if (!m_funkcje.isEmpty())
        grdFunkcje->selectRow(0);
}

void TfrmFunSpec::WykonajWybrana()
{
    const int i = grdFunkcje->currentRow();
    // An empty table has no current row, so the index is checked before m_funkcje is read.
    if (!QFile::exists(m_plik) || i < 0 || i >= m_funkcje.size())
        return;
    if (m_wykonaj)
        m_wykonaj(m_plik, m_funkcje.at(i).FUNKCJA);
    wczytaj();
}
