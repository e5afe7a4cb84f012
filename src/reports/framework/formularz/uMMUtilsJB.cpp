/*
 * Turns a key pressed in a report form's field into a focus change. The Qt key is first reduced to
 * a navigation code, the sender is found in the field table by its position among its parent's
 * children, NawigacjaPol picks the move, and the control at the resulting position gets the focus.
 * Nothing is kept between calls, so the table has to match the current order of the parent's
 * children.
 */
#include "reports/framework/formularz/uMMUtilsJB.h"

#include "reports/framework/formularz/NawigacjaPol.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace uMMUtilsJB {

namespace {

int kodKlawisza(int klawisz)
{
    switch (klawisz) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return klawisze::Enter;
    case Qt::Key_Left:
        return klawisze::Lewo;
    case Qt::Key_Right:
        return klawisze::Prawo;
    case Qt::Key_Up:
        return klawisze::Gora;
    case Qt::Key_Down:
        return klawisze::Dol;
    case Qt::Key_Home:
        return klawisze::Home;
    case Qt::Key_End:
        return klawisze::End;
    default:
        return 0;
    }
}

// The casts go by base class, so date edits and number boxes are caught as QAbstractSpinBox. A
// widget of another class, a combo box for example, counts as editable.
bool tylkoDoOdczytu(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->isReadOnly();
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->isReadOnly();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->isReadOnly();
    return false;
}

// children() also holds layouts and other non-widgets, so an index within range may still give
// null; both callers treat that as no field.
QWidget *kontrolkaRodzica(QWidget *rodzic, int indeks)
{
    if (!rodzic || indeks < 0 || indeks >= rodzic->children().size())
        return nullptr;
    return qobject_cast<QWidget *>(rodzic->children().at(indeks));
}

} // namespace

int IndeksKontrolki(const QWidget *pole)
{
    if (!pole || !pole->parentWidget())
        return -1;
    return int(pole->parentWidget()->children().indexOf(const_cast<QWidget *>(pole)));
}

int PrzejdzDoPola(QWidget *formularz, int &klawisz, const TabelaPol &tabela, bool pomijajTylkoDoOdczytu,
                  bool cichy, Qt::KeyboardModifiers modyfikatory, QWidget *nadawca, int wiersz)
{
    Q_UNUSED(formularz);
    const int kod = kodKlawisza(klawisz);
    if (!kod || !nadawca)
        return 0;
    QWidget *rodzic = nadawca->parentWidget();
    const int t = tabela.kolejnosc(wiersz, IndeksKontrolki(nadawca));
    if (t < 0)
        return 0;
    // Tells which positions the move passes over. isHidden() looks at the field itself, so a field
    // does not drop out merely because an ancestor is not visible.
    const NawigacjaPol nawigacja(tabela, [rodzic, pomijajTylkoDoOdczytu](int indeks) {
        QWidget *w = kontrolkaRodzica(rodzic, indeks);
        return !w || w->isHidden() || (pomijajTylkoDoOdczytu && tylkoDoOdczytu(w));
    });
    const KlawiszPola k{kod, modyfikatory.testFlag(Qt::ControlModifier),
                        bool(modyfikatory & (Qt::ShiftModifier | Qt::AltModifier))};
    const RuchPola ruch = nawigacja.przejdz(wiersz, t, k, cichy);
    // Taking the key and moving the focus are separate answers: the key may be taken although
    // there is no target.
    if (ruch.zuzyty)
        klawisz = 0;
    if (ruch.cel >= 0)
        if (QWidget *w = kontrolkaRodzica(rodzic, tabela.kontrolka(wiersz, ruch.cel)))
            w->setFocus(Qt::OtherFocusReason);
    return ruch.wynik;
}

int NawigujPola(QWidget *formularz, int &klawisz, const TabelaPol &tabela, Qt::KeyboardModifiers modyfikatory,
                QWidget *nadawca, int wiersz)
{
    return PrzejdzDoPola(formularz, klawisz, tabela, false, true, modyfikatory, nadawca, wiersz);
}

} // namespace uMMUtilsJB
