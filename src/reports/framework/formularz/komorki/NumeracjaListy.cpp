/*
 * Numbers the rows of an open data set 1, 2, 3 in their current order, writing to a row only when
 * its number is missing or differs. Both event methods end in Przenumeruj, which takes the list's
 * post handlers, read-only flag and bound controls out of play, edits row by row through
 * UstawNumer, and puts them back on success and on failure alike.
 */
#include "reports/framework/formularz/komorki/NumeracjaListy.h"

#include "platform/db/DataSet.h"

#include <utility>

void NumeracjaListy::PoZapisie(db::DataSet &lista)
{
    if (!m_oznaczona)
        return;
    m_oznaczona = false;
    Przenumeruj(lista, m_pole);
}

void NumeracjaListy::PoUsunieciu(db::DataSet &lista)
{
    Przenumeruj(lista, m_pole);
}

void NumeracjaListy::UstawNumer(db::DataSet &lista, int numer, const QString &pole)
{
    db::Field &f = lista.fieldByName(pole);
    const bool tylkoDoOdczytu = f.readOnly();
    f.setReadOnly(false);
    f.setAsInteger(numer);
    f.setReadOnly(tylkoDoOdczytu);
}

int NumeracjaListy::Przenumeruj(db::DataSet &lista, const QString &pole)
{
    // A list with an open edit is left alone, since the loop below has to move between rows. The 0
    // returned here looks the same as a list already numbered correctly.
    if (!lista.active() || lista.isEmpty() || lista.isEditing())
        return 0;
    // The handlers of a post are kept out: renumbering is not the user's post.
    db::DataSet::Event przed = std::exchange(lista.beforePost, {});
    db::DataSet::Event po = std::exchange(lista.afterPost, {});
    const bool tylkoDoOdczytu = lista.readOnly();
    lista.setReadOnly(false);
    const db::Bookmark powrot = lista.getBookmark();
    int zmienione = 0;
    lista.disableControls();
    try {
        // Bookmarks first: a list ordered by its number could move under the edits.
        std::vector<db::Bookmark> wiersze;
        for (lista.first(); !lista.eof(); lista.next())
            wiersze.push_back(lista.getBookmark());
        int lp = 0;
        for (const db::Bookmark &b : wiersze) {
            ++lp;
            lista.gotoBookmark(b);
            db::Field &f = lista.fieldByName(pole);
            // An empty number is written too. With 1, 2, 3 and the second row deleted, 1 passes
            // and 3 becomes 2, so one row is changed.
            if (!f.isNull() && f.asInteger() == lp)
                continue;
            lista.edit();
            // The number may be shown read-only; only the numbering writes it.
            UstawNumer(lista, lp, pole);
            lista.post();
            ++zmienione;
        }
    } catch (...) {
        // The half-edited row is given up while the handlers are still off.
        if (lista.isEditing())
            lista.cancel();
        lista.beforePost = std::move(przed);
        lista.afterPost = std::move(po);
        lista.setReadOnly(tylkoDoOdczytu);
        lista.enableControls();
        throw;
    }
    if (lista.bookmarkValid(powrot))
        lista.gotoBookmark(powrot);
    lista.beforePost = std::move(przed);
    lista.afterPost = std::move(po);
    lista.setReadOnly(tylkoDoOdczytu);
    lista.enableControls();
    return zmienione;
}
