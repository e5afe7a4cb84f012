/*
 * Connects a report grid to the balance engine, so that keyboard movement, typing and cell looks
 * follow the engine's lists of blocked, bold and grey positions. An event filter on the grid and
 * its viewport receives key presses and hands them first to the handler of movement keys, then to
 * the handler of characters. A movement handled here saves the row first and goes on only if that
 * succeeded. A delegate asks the same object for fonts, backgrounds and permission to edit. Every
 * decision goes from a grid row to its position id and then to the engine, so with empty engine
 * lists no row is blocked or styled.
 */
#include "reports/statements/balance-positions/SiatkaBilansu.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"
#include "platform/dbui/ErrorText.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/formularz/NakladkaDelegata.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/sesja/uRTUtilsJB.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>

namespace bilanse {

namespace {

const QString kPozSiatki = QStringLiteral("ID_S_SPRPO");

bool kwota(const QString &pole)
{
    return pole.compare(QLatin1String("PREV"), Qt::CaseInsensitive) == 0
        || pole.compare(QLatin1String("CURR"), Qt::CaseInsensitive) == 0;
}

// The cells as the engine says: bold rows, grey amounts; a blocked row opens
// no cell editor.
class WygladSiatkiBilansu : public NakladkaDelegata {
public:
    WygladSiatkiBilansu(db::DataGrid *siatka, const SiatkaBilansu &obsluga) : NakladkaDelegata(siatka), m_obsluga(obsluga) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const db::DataSetModel *model = siatka() ? siatka()->dataModel() : nullptr;
        const db::Field *f = model ? model->field(index.column()) : nullptr;
        // The option arrives const, so the font is changed on a copy.
        QStyleOptionViewItem o(option);
        QFont czcionka = o.font;
        QColor tlo;
        const bool zaznaczona = option.state.testFlag(QStyle::State_Selected);
        if (f && m_obsluga.UstawWygladKomorki(index.row(), f->fieldName(), czcionka, tlo, zaznaczona)) {
            o.font = czcionka;
            // The fill must come before the cell is drawn, or it would cover the text. A selected
            // cell gets no fill.
            if (tlo.isValid() && !zaznaczona)
                painter->fillRect(option.rect, tlo);
        }
        malujWlasnie(painter, o, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (m_obsluga.WierszZablokowany(index.row()))
            return nullptr;
        return NakladkaDelegata::createEditor(parent, option, index);
    }

private:
    // Held by reference, so the handler must outlive the delegate.
    const SiatkaBilansu &m_obsluga;
};

} // namespace

SiatkaBilansu::SiatkaBilansu(db::DataGrid *siatka, TdtmBilanse *silnik)
    : QObject(siatka), m_siatka(siatka), m_silnik(silnik)
{
    // Without a grid nothing is installed, and the other methods return early on the null
    // m_siatka.
    if (!siatka)
        return;
    siatka->installEventFilter(this);
    siatka->viewport()->installEventFilter(this);
    new WygladSiatkiBilansu(siatka, *this);
    // Tab never stops on a blocked row (what is typed there would be lost).
    siatka->takesTyping = [this](const QModelIndex &komorka) { return !WierszZablokowany(komorka.row()); };
}

db::DataSet *SiatkaBilansu::dane() const
{
    return m_siatka && m_siatka->dataModel() ? m_siatka->dataModel()->dataSet() : nullptr;
}

// Reads through the model by row number, so a row can be asked about without moving the data set's
// cursor. 0 means no position: no open data, a negative row or no such field.
int SiatkaBilansu::PozycjaWiersza(int wiersz) const
{
    const db::DataSetModel *model = m_siatka ? m_siatka->dataModel() : nullptr;
    const db::DataSet *d = dane();
    if (!model || !d || !d->active() || wiersz < 0)
        return 0;
    const db::Field *f = d->findField(kPozSiatki);
    // The record being inserted stands among the rows.
    return f ? model->value(wiersz, *f).toInt() : 0;
}

bool SiatkaBilansu::WierszZablokowany(int wiersz) const
{
    return m_silnik && m_silnik->JestBlokowana(PozycjaWiersza(wiersz));
}

// Unlike WierszZablokowany, this asks about the data set's current record and not about a given
// grid row.
bool SiatkaBilansu::biezacyZablokowany() const
{
    const db::DataSet *d = dane();
    return m_silnik && d && d->active() && m_silnik->BiezacaBlokowana(*d);
}

void SiatkaBilansu::NastepnaOdblokowana()
{
    if (db::DataSet *d = dane(); d && d->active() && m_silnik)
        m_silnik->NastepnaOdblokowana(*d);
}

void SiatkaBilansu::PoprzedniaOdblokowana()
{
    if (db::DataSet *d = dane(); d && d->active() && m_silnik)
        m_silnik->PoprzedniaOdblokowana(*d);
}

void SiatkaBilansu::PrzesunKursor(bool doPrzodu)
{
    if (db::DataSet *d = dane(); d && d->active() && m_silnik)
        m_silnik->PrzesunKursor(*d, doPrzodu);
}

void SiatkaBilansu::ZejdzZBlokowanej(bool doPrzodu)
{
    if (db::DataSet *d = dane(); d && d->active() && m_silnik)
        m_silnik->ZejdzZBlokowanej(*d, doPrzodu);
}

// True means the cursor may leave the row, also when there was nothing to save; false means it
// must stay. The editor is committed before isEditing is checked, because its text may be the
// row's only change.
bool SiatkaBilansu::ZapiszWiersz()
{
    db::DataSet *d = dane();
    if (!m_siatka || !d || !d->active())
        return true;
    // The text of an open cell editor belongs to the row; text the field
    // refuses keeps the row (the grid gives it back and says why).
    if (!m_siatka->commitEditor())
        return false;
    if (!d->isEditing())
        return true;
    QScrollBar *pasek = m_siatka->verticalScrollBar();
    // Taken before the save, as the post can change the row number. With the top visible row at 5
    // and the record in row 12, the line is 7; if the record lands in row 20, the scroll value
    // becomes 13.
    const int linia = m_siatka->currentIndex().row() - pasek->value();
    try {
        uRTUtilsJB::ZapiszRekord(d, true, true);
    } catch (const EAbort &) {
        // EAbort is a silent cancel: no message, but the row still counts as not saved.
        return false;
    } catch (const std::exception &e) {
        if (m_siatka->onError)
            m_siatka->onError(db::errorText(e));
        else
            ui::dialogs().messageDialog(ui::DialogKind::Error, db::errorText(e));
        return false;
    }
    // The post may have moved the record among the rows: it comes back to the
    // line of the grid it was seen on.
    const int wiersz = m_siatka->dataModel()->currentRow();
    if (wiersz >= 0 && m_siatka->verticalScrollMode() == QAbstractItemView::ScrollPerItem)
        pasek->setValue(qMax(0, wiersz - linia));
    return true;
}

void SiatkaBilansu::wyslijKlawisz(int klawisz)
{
    if (!m_siatka)
        return;
    // Posted events are delivered later by the event loop, which also deletes them, so they must
    // be on the heap. They pass through eventFilter again, where Key_Right matches no case and
    // reaches the grid.
    QCoreApplication::postEvent(m_siatka, new QKeyEvent(QEvent::KeyPress, klawisz, Qt::NoModifier));
    QCoreApplication::postEvent(m_siatka, new QKeyEvent(QEvent::KeyRelease, klawisz, Qt::NoModifier));
}

// True means the key is used up, and klawisz is then 0; false leaves it to the grid.
bool SiatkaBilansu::ObsluzKlawisz(int &klawisz, Qt::KeyboardModifiers shift)
{
    db::DataSet *d = dane();
    if (!m_siatka || !m_silnik || !d || !d->active())
        return false;
    // Keys of the numeric pad carry this flag, which would make the exact comparisons with
    // ControlModifier fail.
    shift &= ~Qt::KeypadModifier;
    switch (klawisz) {
    case Qt::Key_Delete:
        if (shift != Qt::ControlModifier)
            return false;
        break;   // the grid deletes no row
    case Qt::Key_Insert:
        break;   // nor inserts one
    case Qt::Key_Down:
    case Qt::Key_Up:
        // After a failed save the key is still consumed, so the grid cannot move off the unsaved
        // row by itself.
        if (ZapiszWiersz())
            PrzesunKursor(klawisz == Qt::Key_Down);
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (shift != Qt::ControlModifier)
            return false;
        if (!ZapiszWiersz())
            break;
        const bool poczatek = klawisz == Qt::Key_Home;
        d->disableControls();
        poczatek ? d->first() : d->last();
        d->enableControls();
        // From the first row the search for an unblocked one goes forward, from the last row
        // backward.
        ZejdzZBlokowanej(poczatek);
        break;
    }
    default:
        return false;
    }
    klawisz = 0;
    return true;
}

// The character is changed in place: a null one on return means it is swallowed. True means
// handled, even if the character was only replaced.
bool SiatkaBilansu::ObsluzZnak(QChar &znak)
{
    db::DataSet *d = dane();
    if (!m_siatka || !m_silnik || !d || !d->active())
        return false;
    bool obsluzony = false;
    if (znak == QLatin1Char('\r') || znak == QLatin1Char('\n')) {
        znak = QChar();
        obsluzony = true;
        if (ZapiszWiersz()) {
            // The last visible column goes on to the first cell of the next
            // row that takes typing (never a name, nor a blocked row), as Tab does.
            int ostatnia = -1;
            // Searches from the right: with columns 0 to 4 and column 4 hidden, the result is 3.
            for (int c = m_siatka->model()->columnCount() - 1; c >= 0 && ostatnia < 0; --c)
                if (!m_siatka->isColumnHidden(c))
                    ostatnia = c;
            const int logiczna = m_siatka->currentIndex().column();
            if (logiczna >= 0 && logiczna == ostatnia) {
                if (const QModelIndex dalej = m_siatka->nextTypedCell(m_siatka->currentIndex(), true); dalej.isValid())
                    m_siatka->setCurrentIndex(dalej);
            } else {
                wyslijKlawisz(Qt::Key_Right);
            }
        }
    }
    // Checked after Enter has been handled, so it judges the row that is current by then.
    if (biezacyZablokowany()) {
        znak = QChar();
        return true;
    }
    if (znak == QLatin1Char(',') || znak == QLatin1Char('.')) {
        // Either key gives the separator of the default locale, so with a decimal comma "1.5" is
        // typed as "1,5".
        znak = QLocale().decimalPoint().at(0);
        return true;
    }
    return obsluzony;
}

// Returns true if the font or background was changed, and leaves both untouched otherwise. Bold
// applies to the whole row, grey only to the two amount columns.
bool SiatkaBilansu::UstawWygladKomorki(int wiersz, const QString &pole, QFont &czcionka, QColor &tlo, bool) const
{
    if (!m_silnik)
        return false;
    const int pozycja = PozycjaWiersza(wiersz);
    bool zmiana = false;
    if (m_silnik->JestPogrubiona(pozycja)) {
        czcionka.setBold(true);
        zmiana = true;
    }
    if (kwota(pole) && m_silnik->JestSzara(pozycja)) {
        tlo = QApplication::palette().color(QPalette::Button);
        zmiana = true;
    }
    return zmiana;
}

bool SiatkaBilansu::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (!m_siatka || !m_silnik)
        return false;
    // Returning false lets the event continue to its receiver.
    if (WidokSiatki::FiltrujEdytory(*m_siatka, this, obiekt, zdarzenie))
        return false;
    if (zdarzenie->type() != QEvent::KeyPress)
        return false;
    auto *k = static_cast<QKeyEvent *>(zdarzenie);
    int klawisz = k->key();
    // Enter has to be caught here, because its text is a control character below 32 that the test
    // further down lets pass unhandled.
    if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
        QChar znak = QLatin1Char('\r');
        ObsluzZnak(znak);
        return true;
    }
    if (ObsluzKlawisz(klawisz, k->modifiers()))
        return true;
    const QString tekst = k->text();
    // Only a single printable character goes on; shortcuts with Ctrl or Alt stay with the grid.
    if (tekst.size() != 1 || tekst.at(0).unicode() < 32 || k->modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier))
        return false;
    QChar znak = tekst.at(0);
    if (!ObsluzZnak(znak))
        return false;
    WynikKlawisza w;
    w.znak = znak;
    // A null character tells ZastosujFiltr that the key was refused; otherwise it receives the
    // replacement.
    w.odrzucony = znak.isNull();
    return WidokSiatki::ZastosujFiltr(obiekt, *k, w);
}

} // namespace bilanse
