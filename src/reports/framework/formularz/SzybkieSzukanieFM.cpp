/*
 * Lets the person search a grid's current column by typing its beginning. The F3 handler opens a
 * frameless modal box over the column, and each change of the text runs one lookup that moves the
 * dataset's current record. The box takes its picture of the grid's layout once, at construction,
 * so column and field stay fixed while it is open. Lookup errors are caught per keystroke;
 * failures in building or running the box end in a message.
 */
#include "reports/framework/formularz/SzybkieSzukanieFM.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "platform/db/DataSet.h"
#include "platform/dbui/DataGrid.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

bool SzybkieSzukanie::MoznaSzukac(const UkladSiatki &siatka)
{
    if (!siatka.dane || siatka.wybieranieWierszy || siatka.biezacaKolumna < 0)
        return false;
    const db::Field *f = siatka.pole(siatka.biezacaKolumna);
    if (!f || f->isCalculated())
        return false;
    const db::FieldType t = f->dataType();
    return t != db::FieldType::Memo && t != db::FieldType::Blob && t != db::FieldType::Unknown;
}

// String fields go through locate(); other types are scanned row by row by their displayed text.
// In that scan an empty text matches the first row, since every string starts with an empty one.
bool SzybkieSzukanie::Szukaj(db::DataSet &dane, const QString &pole, const QString &tekst)
{
    try {
        if (!dane.active())
            return false;
        const db::Field &f = dane.fieldByName(pole);
        const QString szukany = tekst.trimmed();
        if (db::isStringType(f.dataType()))
            return dane.locate(pole, szukany, db::loCaseInsensitive | db::loPartialKey);
        // other fields by their text as shown
        for (int r = 0; r < dane.recordCount(); ++r)
            if (dane.rowDisplayText(r, f.index()).startsWith(szukany, Qt::CaseInsensitive)) {
                // The scan counts rows from 0 while setRecNo() counts from 1: a match at r = 4
                // goes to record 5.
                dane.setRecNo(r + 1);
                return true;
            }
    } catch (...) {
        // This runs from the edit's textChanged signal, so an exception must not escape into Qt's
        // event loop; the answer is then false, as for no match.
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("SzybkieSzukanie.Szukaj"));
    }
    return false;
}

TFrmSzybkieSzukanie::TFrmSzybkieSzukanie(QWidget *wlasciciel, db::DataGrid *siatka)
    : QDialog(wlasciciel, Qt::FramelessWindowHint | Qt::Dialog), m_siatka(siatka)
{
    setObjectName(QStringLiteral("FrmSzybkieSzukanie"));
    setWindowTitle(QStringLiteral("Wyszukiwanie"));
    auto *uklad = new QHBoxLayout(this);
    uklad->setContentsMargins(1, 1, 1, 1);
    MaskEditSzukane = new QLineEdit(this);
    MaskEditSzukane->setObjectName(QStringLiteral("MaskEditSzukane"));
    MaskEditSzukane->setToolTip(QStringLiteral("Wpisz fragment tekstu szukany w wybranej kolumnie,\n"
                                               "zakończ wyszukiwanie klawiszem Enter lub Esc."));
    QPalette p = MaskEditSzukane->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    MaskEditSzukane->setPalette(p);
    uklad->addWidget(MaskEditSzukane);
    if (m_siatka) {
        // Without a current column m_pole stays empty, and MoznaSzukac() then keeps the box from
        // opening.
        m_uklad = UkladSiatki::zSiatki(*m_siatka);
        if (m_uklad.biezacaKolumna >= 0)
            m_pole = m_uklad.kolumny[m_uklad.biezacaKolumna].pole;
    }
    connect(MaskEditSzukane, &QLineEdit::textChanged, this, &TFrmSzybkieSzukanie::Szukaj);
    connect(MaskEditSzukane, &QLineEdit::returnPressed, this, &QDialog::accept);
}

bool TFrmSzybkieSzukanie::MoznaSzukac() const
{
    // The grid pointer is tested first and the column index is known to be valid by the time its
    // position is asked. A negative position means the column's left edge lies outside the view,
    // where the box could not be placed over it.
    return m_siatka && SzybkieSzukanie::MoznaSzukac(m_uklad)
        && m_siatka->columnViewportPosition(m_uklad.biezacaKolumna) >= 0;
}

void TFrmSzybkieSzukanie::Szukaj()
{
    if (m_uklad.dane)
        SzybkieSzukanie::Szukaj(*m_uklad.dane, m_pole, MaskEditSzukane->text());
}

void TFrmSzybkieSzukanie::UstawPolozenie()
{
    if (!m_siatka)
        return;
    const int kol = m_uklad.biezacaKolumna;
    const int lewa = m_siatka->columnViewportPosition(kol);
    const QPoint punkt = m_siatka->viewport()->mapToGlobal(QPoint(lewa, 0));
    // A top-level window is placed in global coordinates; only a box embedded in its parent needs
    // the point mapped back.
    const QPoint wRodzicu = parentWidget() && !isWindow() ? parentWidget()->mapFromGlobal(punkt) : punkt;
    // The width is cut at the viewport's right edge, and the 6 extra pixels pair with the shift of
    // 3 to the left below. A column 200 wide at 300 in a viewport of 400 gives min(200, 100) + 6 =
    // 106.
    const int szerokosc = qMin(m_siatka->columnWidth(kol), m_siatka->viewport()->width() - lewa) + 6;
    MaskEditSzukane->setFont(m_siatka->font());
    if (const db::Field *f = m_uklad.pole(kol); f && db::isStringType(f->dataType()) && f->size() > 0)
        MaskEditSzukane->setMaxLength(f->size());
    setGeometry(wRodzicu.x() - 3, wRodzicu.y() - 4, szerokosc, MaskEditSzukane->sizeHint().height() + 2);
}

void TFrmSzybkieSzukanie::showEvent(QShowEvent *zdarzenie)
{
    QDialog::showEvent(zdarzenie);
    UstawPolozenie();
    MaskEditSzukane->setFocus();
}

void TFrmSzybkieSzukanie::keyPressEvent(QKeyEvent *zdarzenie)
{
    // Escape accepts as well, so it does not undo the search: the record found stays current.
    if (zdarzenie->key() == Qt::Key_Escape || zdarzenie->key() == Qt::Key_Return || zdarzenie->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(zdarzenie);
}

namespace SzybkieSzukanieFM {

// The key is zeroed before the search starts, so F3 counts as handled even when the column turns
// out not to be searchable and no box appears.
bool SzybkieSzukanieKlawisz(QWidget *formularz, QObject *nadawca, int &klawisz)
{
    auto *siatka = qobject_cast<db::DataGrid *>(nadawca);
    if (klawisz != Qt::Key_F3 || !siatka || siatka->selectionBehavior() == QAbstractItemView::SelectRows)
        return false;
    klawisz = 0;
    SzybkieSzukanie(formularz, siatka);
    return true;
}

void SzybkieSzukanie(QWidget *formularz, db::DataGrid *siatka)
{
    if (!siatka)
        return;
    try {
        std::unique_ptr<TFrmSzybkieSzukanie> okno;
        {
            // The inner scope limits the busy cursor to building the box, so that it is gone
            // before exec() waits for typing.
            ui::BusyCursor kursor;
            okno = std::make_unique<TFrmSzybkieSzukanie>(formularz ? formularz : siatka->window(), siatka);
        }
        if (okno->MoznaSzukac())
            okno->exec();
    } catch (...) {
        ui::MessageRequest m;
        m.text = QStringLiteral("Błąd w opcji wyszukiwania danych w kolumnie tabeli");
        m.icon = ui::Icon::Error;
        m.buttons = {ui::Button::Ok};
        ui::dialogs().messageBox(m);
    }
}

} // namespace SzybkieSzukanieFM
