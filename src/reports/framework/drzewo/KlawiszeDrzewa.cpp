/*
 * Turns key presses in a tree grid and its cell editors into row moves that post the current row
 * first, and hands typed characters to the report's key filter. A press enters through eventFilter
 * and is decided in klawisz, where true ends the event and false leaves it to the grid or editor.
 * Moves between rows go through zapisz, so a refused post keeps the cursor where it was. The sums
 * are held by reference and must outlive this object, which is a child of the grid.
 */
#include "reports/framework/drzewo/KlawiszeDrzewa.h"

#include "reports/framework/drzewo/NawigacjaDrzewa.h"
#include "reports/framework/formularz/WidokSiatki.h"
#include "reports/framework/formularz/uWydrukUtils.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/dbui/DataGrid.h"
#include "platform/dbui/DataSetModel.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace drzewo {

KlawiszeDrzewa::KlawiszeDrzewa(db::DataGrid *siatka, const SumyDrzewa &sumy, bool poziomoJakPionowo)
    : QObject(siatka), m_siatka(siatka), m_sumy(sumy), m_poziomo(poziomoJakPionowo)
{
    kontekst = [] { return uWydrukUtils::KontekstBiezacegoSprawozdania(uWydrukUtils::Dziesietne(false)); };
    if (!siatka)
        return;
    siatka->installEventFilter(this);
    siatka->viewport()->installEventFilter(this);
    // A sum row is computed: Tab and Shift+Tab pass over it.
    siatka->takesTyping = [klawisze = QPointer<KlawiszeDrzewa>(this)](const QModelIndex &i) {
        // The grid keeps this callback, so the guarded pointer covers the time after the filter is
        // gone; then, or with no open data set, the answer is that the cell takes typing.
        const db::DataSet *d = klawisze ? klawisze->dane() : nullptr;
        return !d || !klawisze->m_sumy.JestSumaWiersza(*d, i.row());
    };
}

// A closed data set is answered as null, like a missing one, so callers test only the pointer.
db::DataSet *KlawiszeDrzewa::dane() const
{
    db::DataSource *z = m_siatka ? m_siatka->dataSource() : nullptr;
    db::DataSet *d = z ? z->dataSet() : nullptr;
    return d && d->active() ? d : nullptr;
}

bool KlawiszeDrzewa::zapisz()
{
    // The editor's text has to reach the field before the row is posted, or the post would miss
    // what was just typed.
    if (!m_siatka->commitEditor())
        return false;
    db::DataSet *d = dane();
    if (!d)
        return false;
    try {
        uRTUtilsJB::ZapiszRekord(d, true, false);
        return true;
    } catch (const EAbort &) {
        return false;   // the row's checks refused it and said why
    }
}

// The row is posted even when only sum rows lie that way; the cursor then simply stays.
void KlawiszeDrzewa::idz(int kierunek)
{
    db::DataSet *d = dane();
    if (!d || !zapisz())
        return;
    NawigacjaDrzewa::DoEdytowalnego(*d, m_sumy, kierunek);
}

void KlawiszeDrzewa::enterKolumnami()
{
    db::DataSetModel *model = m_siatka->dataModel();
    QHeaderView *naglowek = m_siatka->horizontalHeader();
    if (!model || !naglowek)
        return;
    // The visible columns in the order shown; the first one that may be typed into.
    QVector<int> kolumny;
    int pierwszaEdytowalna = -1;
    for (int v = 0; v < naglowek->count(); ++v) {
        // v is the place on screen and k the model's column; they differ once sections were moved,
        // as PokazKolumny does.
        const int k = naglowek->logicalIndex(v);
        if (m_siatka->isColumnHidden(k))
            continue;
        kolumny << k;
        const db::Field *f = model->field(k);
        if (pierwszaEdytowalna < 0 && f && !f->readOnly() && !f->isCalculated())
            pierwszaEdytowalna = k;
    }
    if (kolumny.isEmpty())
        return;
    const int biezaca = m_siatka->currentIndex().isValid() ? m_siatka->currentIndex().column() : kolumny.first();
    const qsizetype i = kolumny.indexOf(biezaca);
    // With columns 4, 2, 7 shown and 2 current, i is 1 and the step goes to 7; from 7, i + 1 is 3,
    // not below 3, so the row is posted instead. A step within the row commits the editor but does
    // not post.
    if (i >= 0 && i + 1 < kolumny.size()) {
        if (!m_siatka->commitEditor())
            return;
        m_siatka->setCurrentIndex(model->index(std::max(0, m_siatka->currentIndex().row()), kolumny.at(i + 1)));
        return;
    }
    db::DataSet *d = dane();
    if (!d || !zapisz())
        return;
    // With no further row to type into, the cursor keeps its row and only returns to the first
    // editable column.
    NawigacjaDrzewa::DoEdytowalnego(*d, m_sumy, 1);
    const int kolumna = pierwszaEdytowalna >= 0 ? pierwszaEdytowalna : kolumny.first();
    m_siatka->setCurrentIndex(model->index(std::max(0, d->currentRow()), kolumna));
}

bool KlawiszeDrzewa::klawisz(QObject *obiekt, QKeyEvent *k)
{
    db::DataSet *d = dane();
    if (!d)
        return false;
    // Enter on the numeric keypad carries the keypad modifier; without masking it the tests for no
    // modifier would fail.
    const Qt::KeyboardModifiers mod = k->modifiers() & ~Qt::KeypadModifier;
    const bool edytor = obiekt != m_siatka;
    switch (k->key()) {
    case Qt::Key_Insert:
        // Swallowed without any action, so the grid never gets to insert a row.
        return mod == Qt::NoModifier;
    case Qt::Key_Delete:
        return mod == Qt::ControlModifier;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mod != Qt::NoModifier)
            return false;
        EnterKolumnami ? enterKolumnami() : idz(1);
        // Answered true even when the post was refused, otherwise the grid would go on to handle
        // the key itself.
        return true;
    case Qt::Key_Down:
        if (mod != Qt::NoModifier)
            return false;
        idz(1);
        return true;
    case Qt::Key_Up:
        if (mod != Qt::NoModifier)
            return false;
        idz(-1);
        return true;
    case Qt::Key_Right:
    case Qt::Key_Left:
        // Inside an editor these keys must keep moving the text caret.
        if (!m_poziomo || edytor || mod != Qt::NoModifier)
            return false;
        idz(k->key() == Qt::Key_Right ? 1 : -1);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (mod != Qt::ControlModifier)
            return false;
        if (zapisz())
            k->key() == Qt::Key_Home ? NawigacjaDrzewa::DoPierwszego(*d, m_sumy) : NawigacjaDrzewa::DoOstatniego(*d, m_sumy);
        return true;
    default:
        break;
    }
    const QString tekst = k->text();
    // Control characters such as Backspace (8) or Escape (27) are not typed text and go on to the
    // grid or editor.
    if (tekst.size() != 1 || tekst.at(0).unicode() < 32)
        return false;
    // Tested after the navigation keys, so a cursor standing on a sum row can still leave it.
    if (m_sumy.JestSumaBiezacego(*d)) {
        // A sum is computed, never typed: told so.
        if (obiekt == m_siatka)
            m_siatka->refuseTyping(m_siatka->currentIndex());
        return true;
    }
    const db::Field *pole = m_siatka->dataModel() ? m_siatka->dataModel()->field(m_siatka->currentIndex().column()) : nullptr;
    const KolumnaFiltra kolumna{pole ? pole->fieldName() : QString(), pole ? pole->dataType() : db::FieldType::String, false};
    return WidokSiatki::ZastosujFiltr(obiekt, *k,
                                      FiltrKlawiszy::Siatka(tekst.at(0), kolumna, kontekst ? kontekst() : KontekstFiltra{}));
}

bool KlawiszeDrzewa::eventFilter(QObject *obiekt, QEvent *zdarzenie)
{
    if (!m_siatka)
        return false;
    if (WidokSiatki::FiltrujEdytory(*m_siatka, this, obiekt, zdarzenie))
        return false;
    // klawisz takes whatever is not the grid for an editor, so presses arriving at the viewport
    // must not reach it.
    if (zdarzenie->type() != QEvent::KeyPress || obiekt == m_siatka->viewport())
        return false;
    return klawisz(obiekt, static_cast<QKeyEvent *>(zdarzenie));
}

} // namespace drzewo
