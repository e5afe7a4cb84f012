#pragma once
// The input grid of a position-tree report, driven by the balance engine:
// the keyboard and the look of the cells of the report rows.
//
// Down and Up save the row and move to the next (prior) row that is not
// blocked; Ctrl+Home and Ctrl+End go to the first (last) row and off a
// blocked one; Ctrl+Delete and Insert neither delete nor insert a row; Enter
// saves the row and goes one column right, from the last visible column to
// the first cell of the next row that takes typing, as Tab does (Tab and
// Shift+Tab pass over the names and the blocked rows). A blocked row takes no characters (and
// opens no cell editor); a comma or full stop typed elsewhere becomes the
// decimal separator. Bold rows are drawn bold, the amounts of grey rows on
// the button face.
//
// Made on a grid, owned by it; the engine must outlive it (or be gone before
// the next key: a grid whose engine is gone is left to itself).
#include "platform/dbui/DataGrid.h"
#include "reports/statements/balance-positions/BilanseDM.h"

#include <QColor>
#include <QFont>
#include <QModelIndex>
#include <QObject>
#include <QPointer>

namespace bilanse {

class SiatkaBilansu : public QObject {
    Q_OBJECT
public:
    SiatkaBilansu(db::DataGrid *siatka, TdtmBilanse *silnik);

    db::DataGrid *Siatka() const { return m_siatka; }
    TdtmBilanse *Silnik() const { return m_silnik; }

    // The cursor over the grid's dataset, as the engine moves it.
    void NastepnaOdblokowana();
    void PoprzedniaOdblokowana();
    void ZejdzZBlokowanej(bool doPrzodu);
    void PrzesunKursor(bool doPrzodu);
    // Writes the open cell editor and posts the row being edited (with its
    // before-post handler), keeping the record on the same visible line of
    // the grid. False when the row could not be saved: the user has been
    // told and the cursor stays.
    bool ZapiszWiersz();

    // The grid's key-down: true when the key was taken (then it becomes 0).
    bool ObsluzKlawisz(int &klawisz, Qt::KeyboardModifiers shift);
    // The grid's typed character: true when it was taken or changed (a
    // dropped character becomes 0; Enter is taken and becomes 0).
    bool ObsluzZnak(QChar &znak);
    // The look of a cell of the given row and field: bold font, grey
    // background. True when anything was changed.
    bool UstawWygladKomorki(int wiersz, const QString &pole, QFont &czcionka, QColor &tlo, bool zaznaczona) const;

    // The position of a grid row (0 outside the rows).
    int PozycjaWiersza(int wiersz) const;
    bool WierszZablokowany(int wiersz) const;

protected:
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    db::DataSet *dane() const;
    bool biezacyZablokowany() const;
    void wyslijKlawisz(int klawisz);

    QPointer<db::DataGrid> m_siatka;
    QPointer<TdtmBilanse> m_silnik;
};

} // namespace bilanse
