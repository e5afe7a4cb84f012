/*
 * Offers a dictionary's codes in a combo box laid over a grid cell and writes the picked code into
 * the bound row. Pokaz binds the field and the data set and fills the list, and PolozNaKomorce
 * places it on the cell. Enter and a click in the dropped-down list both end in activated, which
 * runs wybrano, the step that writes. Moves by keyboard or wheel go with signals blocked, so they
 * change the entry but not the row. m_wybrano links showPopup, wybrano and hidePopup, to tell a
 * choice from a list merely closed.
 */
#include "reports/framework/formularz/ListaKlasyfikacji.h"

#include "core/ui/SzerokoscListy.h"
#include "platform/db/DataSet.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

ListaKlasyfikacji::ListaKlasyfikacji(QWidget *rodzic) : QComboBox(rodzic)
{
    setObjectName(QStringLiteral("ListaKlasyfikacji"));
    view()->setTextElideMode(Qt::ElideRight);
    SzerokoscListy::Zawsze(*this);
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
    // Comes before the test below, so a choice that shows no list can still drop the old binding
    // and hide the list.
    if (wybor.wyczyscListe)
        Wyczysc();
    if (!wybor.pokazListe || !wybor.slownik || !wybor.slownik->active())
        return;
    // Filling makes entries current along the way, the first one added included; listeners must
    // not take that for a move by the user.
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
            // The bare code goes in as item data: findData below and wybrano work on it, not on
            // the text with the name.
            addItem(n.isEmpty() ? k : k + QStringLiteral("  ") + n, k);
        }
    const db::Field *biezacy = wiersze ? wiersze->findField(wybor.pole) : nullptr;
    // A code missing from the dictionary gives -1: no entry is current, and Enter then chooses
    // nothing.
    setCurrentIndex(biezacy ? findData(biezacy->asString()) : -1);
    blockSignals(false);
    show();
    setFocus();
}

void ListaKlasyfikacji::PolozNaKomorce(const QTableView &siatka, const QWidget &okno)
{
    const QRect r = siatka.visualRect(siatka.currentIndex());
    const QPoint lewyGorny = siatka.viewport()->mapTo(&okno, r.topLeft());
    // With entries 300 wide, a window of 800 and an 80 wide cell at x = 600, the room left is 200,
    // so the list gets 200; the cell's width is the lower bound.
    const int szerokosc = qMax(qMin(SzerokoscListy::Tresci(*this), okno.width() - lewyGorny.x()), qMin(r.width(), okno.width()));
    setGeometry(QRect(lewyGorny, QSize(szerokosc, r.height() + 4)));
    raise();
}

void ListaKlasyfikacji::showPopup()
{
    m_wybrano = false;
    QComboBox::showPopup();
    SzerokoscListy::Dopasuj(*this);
}

void ListaKlasyfikacji::hidePopup()
{
    QComboBox::hidePopup();
    // A choice in the dropped-down list comes right after it closes; without
    // one the list is left as with Esc.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Queued, so wybrano has had its turn to set m_wybrano; a list hidden meanwhile
            // reports nothing.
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
    // Unblocked, the base class would emit activated on arrow keys and wybrano would write the
    // codes passed on the way.
    QComboBox::keyPressEvent(zdarzenie);
}

void ListaKlasyfikacji::Wybierz()
{
    // Emitted even if the entry has not changed, so confirming the present code counts as a choice
    // too.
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
    // Set before the checks, so a choice with nothing bound still keeps hidePopup from reporting
    // porzucono.
    m_wybrano = true;
    if (!m_wiersze || m_pole.isEmpty() || indeks < 0)
        return;
    // A row already being edited keeps its other pending changes; the record is not posted here.
    if (!m_wiersze->isEditing())
        m_wiersze->edit();
    m_wiersze->fieldByName(m_pole).setValue(itemData(indeks).toString());
}
