#include "reports/framework/formularz/ListaKlasyfikacji.h"

#include "platform/db/DataSet.h"
#include "reports/framework/formularz/uWydrukUtils.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

ListaKlasyfikacji::ListaKlasyfikacji(QWidget *rodzic) : QComboBox(rodzic)
{
    setObjectName(QStringLiteral("ListaKlasyfikacji"));
    view()->setTextElideMode(Qt::ElideRight);
    hide();
    connect(this, qOverload<int>(&QComboBox::activated), this, &ListaKlasyfikacji::wybrano);
}

void ListaKlasyfikacji::Wyczysc()
{
    m_pole.clear();
    m_wiersze = nullptr;
    clear();
    hide();
}

void ListaKlasyfikacji::Pokaz(const WyborKlasyfikacji &wybor, db::DataSet *wiersze)
{
    if (wybor.wyczyscListe)
        Wyczysc();
    if (!wybor.pokazListe || !wybor.slownik || !wybor.slownik->active())
        return;
    blockSignals(true);
    clear();
    m_pole = wybor.pole;
    m_wiersze = wiersze;
    db::DataSet &s = *wybor.slownik;
    const db::Field *kod = s.findField(wybor.pole);
    // The name shown beside the code: the second of the fields to show, else NAZWA.
    const QString poleNazwy = wybor.polaWyswietlane.section(QLatin1Char(';'), 1, 1);
    const db::Field *nazwa = s.findField(poleNazwy.isEmpty() ? QStringLiteral("NAZWA") : poleNazwy);
    if (kod)
        for (int r = 0; r < s.recordCount(); ++r) {
            const QString k = s.rowValue(r, kod->index()).toString();
            const QString n = nazwa ? s.rowValue(r, nazwa->index()).toString() : QString();
            addItem(n.isEmpty() ? k : k + QStringLiteral("  ") + n, k);
        }
    const db::Field *biezacy = wiersze ? wiersze->findField(wybor.pole) : nullptr;
    setCurrentIndex(biezacy ? findData(biezacy->asString()) : -1);
    blockSignals(false);
    show();
    setFocus();
}

int ListaKlasyfikacji::SzerokoscTresci() const
{
    const int ramka = 2 * view()->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
        + 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    return view()->sizeHintForColumn(0) + ramka;
}

void ListaKlasyfikacji::showPopup()
{
    m_wybrano = false;
    QComboBox::showPopup();
    // As wide as the entries, within the window (a long name is shortened, not the screen filled).
    QWidget *okno = view()->window();
    if (!okno || okno == window())
        return;
    const QRect granica(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    QRect g = okno->geometry();
    g.setWidth(qMin(qMax(width(), SzerokoscTresci()), granica.width()));
    if (g.right() > granica.right())
        g.moveRight(granica.right());
    if (g.left() < granica.left())
        g.moveLeft(granica.left());
    okno->setGeometry(g);
}

void ListaKlasyfikacji::hidePopup()
{
    QComboBox::hidePopup();
    // A choice in the dropped-down list comes right after it closes; without
    // one the list is left as with Esc.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_wybrano && isVisible())
                emit porzucono();
        },
        Qt::QueuedConnection);
}

void ListaKlasyfikacji::keyPressEvent(QKeyEvent *zdarzenie)
{
    switch (zdarzenie->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        zdarzenie->accept();
        Wybierz();
        return;
    case Qt::Key_Escape:
        zdarzenie->accept();
        emit porzucono();
        return;
    default:
        break;
    }
    // Arrows and typed characters move in the list without choosing.
    const QSignalBlocker cisza(this);
    QComboBox::keyPressEvent(zdarzenie);
}

void ListaKlasyfikacji::Wybierz()
{
    if (currentIndex() >= 0)
        emit activated(currentIndex());
}

void ListaKlasyfikacji::wheelEvent(QWheelEvent *zdarzenie)
{
    const QSignalBlocker cisza(this);
    QComboBox::wheelEvent(zdarzenie);
}

void ListaKlasyfikacji::wybrano(int indeks)
{
    m_wybrano = true;
    if (!m_wiersze || m_pole.isEmpty() || indeks < 0)
        return;
    if (!m_wiersze->isEditing())
        m_wiersze->edit();
    m_wiersze->fieldByName(m_pole).setValue(itemData(indeks).toString());
}
