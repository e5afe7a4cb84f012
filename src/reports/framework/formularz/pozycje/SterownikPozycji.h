#pragma once
// The cursor of a position-list grid (Rb-N from 2008, Rb-ZN) without widgets:
// the keys of the form's key table, Enter, entering the grid and a click.
// Columns move through SterownikSiatki, so the read-only columns (the symbol
// and the totals) are passed over in the direction of travel; rows move over
// the sum rows, which are computed and never typed into.
//
//     Left / Right    one editable column that way (from ZF's left over ZO to KD)
//     Up / Down       the nearest row that is not a sum row; Down on the last
//                     row stays (and, where the form says so, tells
//                     "To już ostatnie pole tej tabeli sprawozdania.")
//     Page Up / Down  the first / last row that may be typed into
//     Home / End      the first / last editable column
//     Enter           the next editable column; from the last one Down and,
//                     unless that was the last row, Home
//     Tab / Shift+Tab as in any grid (the grid's widget says where): the
//                     next (prior) cell that takes typing, from a row's last
//                     to the next row's first; past the grid's last (first)
//                     the keyboard leaves the grid
//
// Every move first posts the row's pending edit; a refused post keeps the
// cursor where it is.
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "reports/framework/formularz/SterownikSiatki.h"

#include <functional>

class SterownikPozycji {
public:
    // `uklad`: the grid's data set and its columns in model order;
    // `tylkoDoOdczytu`: the columns never typed into.
    SterownikPozycji(UkladSiatki uklad, const QStringList &tylkoDoOdczytu);

    // The rows that hold sums (unset: none); asked at every row move.
    std::function<drzewo::SumyDrzewa()> sumy;
    // Down on the last row tells so.
    bool komunikatOstatniegoWiersza = false;
    // How a message is told (unset: at once); the grid tells it once its key is handled.
    std::function<void(const QString &)> powiedz;

    SterownikSiatki &Kolumny() { return m_kolumny; }
    const SterownikSiatki &Kolumny() const { return m_kolumny; }
    int kolumna() const { return m_kolumny.kolumna(); }
    db::DataSet *dane() const { return m_kolumny.uklad().dane; }

    // A key of the table (Qt::Key_...); false for one the table does not hold.
    bool Klawisz(int klawisz);
    void Enter();
    // The grid entered: from a read-only column on to the next editable one.
    void Wejscie();
    // A click on column `kolumna` of the current row: as entering, and with
    // `przezSumy` down while the row is a sum row and a further row exists.
    void Klikniecie(int kolumna, bool przezSumy);
    // The first row that may be typed into, the cursor in its first editable column.
    void NaPoczatek();
    // The current row is a sum row.
    bool WierszSumy() const;
    // To the cell of row `wiersz` (0-based) and column `kolumna` (the row's
    // pending edit posted first); false when the post was refused.
    bool DoKomorki(int wiersz, int kolumna);
    // The row's pending edit posted; false when it was refused.
    bool Zapisz() { return zapisz(); }

private:
    bool zapisz();
    bool wiersz(int kierunek);
    drzewo::SumyDrzewa biezaceSumy() const;

    SterownikSiatki m_kolumny;
};
