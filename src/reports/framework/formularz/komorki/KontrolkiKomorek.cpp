#include "reports/framework/formularz/komorki/KontrolkiKomorek.h"

#include "core/ui/SzerokoscListy.h"
#include "reports/framework/formularz/komorki/FormularzKomorek.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

namespace KontrolkiKomorek {

void Naglowki(QWidget *rodzic, QGridLayout *siatka, std::initializer_list<NaglowekKomorek> naglowki)
{
    for (const NaglowekKomorek &n : naglowki)
        siatka->addWidget(TFrmKomorkiJB::Napis(rodzic, QString::fromUtf8(n.napis)), n.w, n.k, n.wysokosc, n.szerokosc);
}

void OpisyWierszy(QWidget *rodzic, QGridLayout *siatka, int w0, std::initializer_list<const char *> opisy, int szerokosc)
{
    int w = w0;
    for (const char *o : opisy) {
        QLabel *opis = TFrmKomorkiJB::Napis(rodzic, QString::fromUtf8(o), false);
        opis->setMinimumWidth(szerokosc);
        siatka->addWidget(opis, w++, 0);
    }
}

QString PoleKolumny(const db::DataGrid *siatka, int kolumna)
{
    db::DataSetModel *model = siatka ? siatka->dataModel() : nullptr;
    const db::Field *f = model && kolumna >= 0 ? model->field(kolumna) : nullptr;
    return f ? f->fieldName() : QString();
}

int BiezacyWiersz(const db::DataGrid *siatka)
{
    const int w = siatka->dataModel() ? siatka->dataModel()->currentRow() : -1;
    return w >= 0 ? w : std::max(siatka->currentIndex().row(), 0);
}

void UstawKolumne(db::DataGrid *siatka, const QString &pole)
{
    const int k = TFrmKomorkiJB::KolumnaPola(siatka, pole);
    if (k < 0 || !siatka->model())
        return;
    siatka->setCurrentIndex(siatka->model()->index(BiezacyWiersz(siatka), k));
}

} // namespace KontrolkiKomorek

// ---- the list over a cell ------------------------------------------------------------------------------

WyborKodu::WyborKodu(QWidget *rodzic) : QComboBox(rodzic)
{
    hide();
    SzerokoscListy::Zawsze(*this);
    connect(this, qOverload<int>(&QComboBox::activated), this, &WyborKodu::Wybierz);
    view()->installEventFilter(this);
}

bool WyborKodu::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    // Enter on the open list chooses the item it stands on, here rather than
    // through the list's shortcut handling, which a list dropped after a
    // message box does not always get.
    if (obiekt == view() && (zdarzenie->type() == QEvent::ShortcutOverride || zdarzenie->type() == QEvent::KeyPress)) {
        auto *k = static_cast<QKeyEvent *>(zdarzenie);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier
            && view()->currentIndex().isValid()) {
            k->accept();
            if (zdarzenie->type() == QEvent::KeyPress)
                Wybierz(view()->currentIndex().row());
            return true;
        }
    }
    return QComboBox::eventFilter(obiekt, zdarzenie);
}

void WyborKodu::UstawPozycje(const QList<QPair<QString, QString>> &pozycje)
{
    const QSignalBlocker b(this);
    clear();
    for (const auto &[kod, nazwa] : pozycje)
        addItem(kod + QLatin1Char(';') + nazwa, kod);
}

void WyborKodu::Pokaz(db::DataGrid *siatka, db::DataSet *wiersze, const QString &pole)
{
    m_siatka = siatka;
    m_wiersze = wiersze;
    m_pole = pole;
    if (siatka) {
        uWydrukUtils::UstawNaKomorce(*siatka, *this, TFrmKomorkiJB::KolumnaPola(siatka, pole),
                                     KontrolkiKomorek::BiezacyWiersz(siatka));
        resize(std::max(width(), 220), height());
    }
    const db::Field *f = wiersze ? wiersze->findField(pole) : nullptr;
    {
        const QSignalBlocker b(this);
        setCurrentIndex(f ? findData(f->asString().trimmed()) : -1);
    }
    show();
    raise();
    setFocus();
    // Dropped once the event that asked for it is handled: a check run from a
    // grid key (Tab out of the cell) is followed by the grid's own work on the
    // key (an editor opened in the next column), which takes the focus and
    // would close the list before a person saw it.
    m_doOtwarcia = true;
    QTimer::singleShot(0, this, [this] {
        if (!m_doOtwarcia)
            return;
        m_doOtwarcia = false;
        // The editor the grid opened meanwhile is closed first: the grid must
        // take typing again once the list is closed.
        if (m_siatka)
            m_siatka->commitEditor();
        if (!isVisible())
            show();
        raise();
        setFocus();
        if (!view()->isVisible())
            showPopup();
    });
}

void WyborKodu::hidePopup()
{
    QComboBox::hidePopup();
    // The list closed without a choice (Esc, a click beside it): the chooser
    // goes too and the grid has the keyboard again, as after a choice.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !view()->isVisible() && !m_doOtwarcia)
            Zamknij();
    });
}

void WyborKodu::showPopup()
{
    QComboBox::showPopup();
    SzerokoscListy::Dopasuj(*this);
}

void WyborKodu::Wybierz(int indeks)
{
    if (m_wiersze && !m_pole.isEmpty() && indeks >= 0) {
        if (!m_wiersze->isEditing())
            m_wiersze->edit();
        m_wiersze->fieldByName(m_pole).setAsString(itemData(indeks).toString());
    }
    Zamknij();
}

void WyborKodu::Zamknij()
{
    m_doOtwarcia = false;
    if (!isVisible())
        return;
    hidePopup();
    // The list's own window as well: a list dropped while the grid was still
    // at work on a key (a check run from Tab) may outlive hidePopup.
    if (QWidget *okno = view()->window(); okno != window() && okno->isVisible())
        okno->hide();
    hide();
    if (m_siatka) {
        // Back to the grid's window: a list dropped right after a message box
        // may have no window to give the keyboard back to.
        if (QWidget *okno = m_siatka->window(); !okno->isActiveWindow())
            okno->activateWindow();
        m_siatka->setFocus();
    }
}

void WyborKodu::focusOutEvent(QFocusEvent *zdarzenie)
{
    QComboBox::focusOutEvent(zdarzenie);
    // The popup takes the focus while it is open; leaving the list for anything else closes it.
    if (zdarzenie->reason() != Qt::PopupFocusReason && !view()->isVisible())
        hide();
}
