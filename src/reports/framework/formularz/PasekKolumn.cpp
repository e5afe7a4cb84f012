#include "reports/framework/formularz/PasekKolumn.h"

#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/RangeWidth.h"
#include "platform/db/Field.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

PasekKolumn::PasekKolumn(db::DataGrid *siatka, int wierszy, QWidget *rodzic, int wysokoscWiersza)
    : QWidget(rodzic), m_siatka(siatka), m_wierszy(qMax(wierszy, 1))
{
    m_wysokosc = wysokoscWiersza > 0 ? wysokoscWiersza : fontMetrics().height() + 8;
    setFixedHeight(m_wysokosc * m_wierszy);
    if (!siatka)
        return;
    auto uloz = [this] { Uloz(); };
    QHeaderView *h = siatka->horizontalHeader();
    connect(h, &QHeaderView::sectionResized, this, uloz);
    connect(h, &QHeaderView::sectionMoved, this, uloz);
    connect(h, &QHeaderView::geometriesChanged, this, uloz);
    connect(h, &QHeaderView::sectionCountChanged, this, uloz);
    connect(siatka->horizontalScrollBar(), &QScrollBar::valueChanged, this, uloz);
}

void PasekKolumn::Dodaj(QWidget *w, const QStringList &pola, int wiersz, int wierszy)
{
    w->setParent(this);
    m_elementy.append({w, pola, wiersz, qMax(wierszy, 1), true});
    // The widgets before stand where they stood: only the new one is laid
    // out (a column it widens lays the strip out again).
    uloz(m_elementy.last());
}

QLabel *PasekKolumn::DodajNapis(const QString &tekst, const QStringList &pola, int wiersz, int wierszy)
{
    auto *l = new QLabel(tekst, this);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setFrameShape(QFrame::Box);
    l->setFrameShadow(QFrame::Plain);
    Dodaj(l, pola, wiersz, wierszy);
    return l;
}

void PasekKolumn::UstawWidoczny(QWidget *w, bool widoczny)
{
    // Laid out again only when the widget's visibility changes: the strip
    // follows every change of the columns by itself, and a form applies its
    // state to every box of a strip at each change of it.
    bool zmiana = false;
    for (Element &e : m_elementy)
        if (e.widget == w && e.widoczny != widoczny) {
            e.widoczny = widoczny;
            zmiana = true;
        }
    if (zmiana)
        Uloz();
}

void PasekKolumn::Uloz()
{
    for (Element &e : m_elementy)
        if (!uloz(e))
            return;   // laid out again on the column's resize
}

bool PasekKolumn::uloz(Element &e)
{
    const db::DataSetModel *model = m_siatka ? m_siatka->dataModel() : nullptr;
    QHeaderView *h = m_siatka ? m_siatka->horizontalHeader() : nullptr;
    {
        if (!e.widget)
            return true;
        int lewo = 0, prawo = -1;
        bool jest = false;
        if (model && h) {
            for (const QString &pole : std::as_const(e.pola)) {
                const int k = model->columnOf(pole);
                if (k < 0 || h->isSectionHidden(k))
                    continue;
                // Positions in the grid's viewport, brought into the strip.
                const QPoint p = mapFromGlobal(m_siatka->viewport()->mapToGlobal(QPoint(h->sectionViewportPosition(k), 0)));
                const int l = p.x(), r = p.x() + h->sectionSize(k);
                lewo = jest ? qMin(lewo, l) : l;
                prawo = jest ? qMax(prawo, r) : r;
                jest = true;
            }
        }
        if (!jest || !e.widoczny) {
            e.widget->hide();
            return true;
        }
        // A control that cannot be shortened (a check box with its text, a box
        // of an amount wide enough for its widest amount)
        // widens the last of its columns instead of being cut.
        if (const auto *napis = qobject_cast<QLabel *>(e.widget.data()); !napis || !napis->wordWrap()) {
            int potrzeba = std::max(e.widget->minimumSizeHint().width(), e.widget->minimumWidth());
            // A box under amount columns shows their widest amount whole.
            if (const auto *edycja = qobject_cast<QLineEdit *>(e.widget.data())) {
                int tekst = 0;
                for (const QString &pole : std::as_const(e.pola))
                    if (const int k = model->columnOf(pole); k >= 0)
                        if (const db::Field *f = model->field(k))
                            tekst = std::max(tekst, db::widestRangeText(*f, edycja->font()));
                const int x = edycja->fontMetrics().horizontalAdvance(QLatin1Char('x'));
                if (tekst > 0)
                    potrzeba = std::max(potrzeba, tekst + edycja->sizeHint().width() - 17 * x + 2);
            }
            const int brak = potrzeba - (prawo - lewo);
            int ostatnia = -1;
            for (const QString &pole : std::as_const(e.pola))
                if (const int k = model->columnOf(pole); k >= 0 && !h->isSectionHidden(k)
                    && (ostatnia < 0 || h->visualIndex(k) > h->visualIndex(ostatnia)))
                    ostatnia = k;
            if (brak > 0 && ostatnia >= 0) {
                const int przed = h->sectionSize(ostatnia);
                h->resizeSection(ostatnia, przed + brak);
                if (h->sectionSize(ostatnia) != przed)
                    return false;
            }
        }
        e.widget->setGeometry(lewo, e.wiersz * m_wysokosc, prawo - lewo, e.wierszy * m_wysokosc);
        e.widget->show();
    }
    return true;
}

bool PasekKolumn::event(QEvent *zdarzenie)
{
    // A widget of the strip asking for more room (a box widened for the
    // widest amount of its field): laid out again.
    if (zdarzenie->type() == QEvent::LayoutRequest)
        Uloz();
    return QWidget::event(zdarzenie);
}

void PasekKolumn::resizeEvent(QResizeEvent *zdarzenie)
{
    QWidget::resizeEvent(zdarzenie);
    Uloz();
}

void PasekKolumn::showEvent(QShowEvent *zdarzenie)
{
    QWidget::showEvent(zdarzenie);
    Uloz();
}
