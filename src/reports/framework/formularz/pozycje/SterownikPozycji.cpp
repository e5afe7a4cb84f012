/*
 * Turns keys, Enter and clicks into moves of two cursors: the column held by m_kolumny and the
 * current record of the data set. Klawisz posts the pending edit through zapisz before it moves
 * either one. The sum rows are asked for again at each row move, so a changed set of them counts
 * from the next move on.
 */
#include "reports/framework/formularz/pozycje/SterownikPozycji.h"

#include "reports/framework/drzewo/NawigacjaDrzewa.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"
#include "platform/ui/DialogService.h"

#include <Qt>

SterownikPozycji::SterownikPozycji(UkladSiatki uklad, const QStringList &tylkoDoOdczytu) : m_kolumny(std::move(uklad))
{
    for (const QString &p : tylkoDoOdczytu)
        m_kolumny.UstawTylkoDoOdczytu(p, true);
}

drzewo::SumyDrzewa SterownikPozycji::biezaceSumy() const
{
    return sumy ? sumy() : drzewo::SumyDrzewa();
}

bool SterownikPozycji::WierszSumy() const
{
    const db::DataSet *d = dane();
    return d && d->active() && biezaceSumy().JestSumaBiezacego(*d);
}

bool SterownikPozycji::zapisz()
{
    db::DataSet *d = dane();
    if (!d || !d->active())
        return false;
    try {
        d->checkBrowseMode();
        // Only EAbort counts as a refusal; other exceptions pass on to the caller.
        return true;
    } catch (const EAbort &) {
        return false;   // the row's checks refused it and said why
    }
}

bool SterownikPozycji::wiersz(int kierunek)
{
    db::DataSet *d = dane();
    // zapisz is also false for a missing or inactive data set, so it must be tested before d is
    // used.
    if (!zapisz() || d->isEmpty())
        return false;
    if (kierunek > 0 && d->recNo() >= d->recordCount()) {
        if (komunikatOstatniegoWiersza) {
            const QString tekst = QStringLiteral("To już ostatnie pole tej tabeli sprawozdania.");
            if (powiedz)
                powiedz(tekst);
            else
                ui::dialogs().messageDialog(ui::DialogKind::Information, tekst, ui::Button::Ok);
        }
        return false;
    }
    return drzewo::NawigacjaDrzewa::DoEdytowalnego(*d, biezaceSumy(), kierunek);
}

bool SterownikPozycji::Klawisz(int klawisz)
{
    db::DataSet *d = dane();
    if (!d || !d->active())
        return false;
    // True says that the key belongs to the table, not that anything moved: a refused post still
    // answers true.
    switch (klawisz) {
    case Qt::Key_Left:
        if (zapisz())
            m_kolumny.wLewo();
        return true;
    case Qt::Key_Right:
        if (zapisz())
            m_kolumny.wPrawo();
        return true;
    case Qt::Key_Down:
        wiersz(1);
        return true;
    case Qt::Key_Up:
        wiersz(-1);
        return true;
    case Qt::Key_PageUp:
        if (zapisz())
            drzewo::NawigacjaDrzewa::DoPierwszego(*d, biezaceSumy());
        return true;
    case Qt::Key_PageDown:
        if (zapisz())
            drzewo::NawigacjaDrzewa::DoOstatniego(*d, biezaceSumy());
        return true;
    case Qt::Key_Home:
        if (zapisz())
            m_kolumny.doKolumny(0, 1);
        return true;
    case Qt::Key_End:
        if (zapisz())
            m_kolumny.doKolumny(int(m_kolumny.uklad().kolumny.size()) - 1, -1);
        return true;
    default:
        return false;
    }
}

void SterownikPozycji::Enter()
{
    const int przed = m_kolumny.kolumna();
    if (m_kolumny.wPrawo() || m_kolumny.kolumna() != przed)
        return;
    // The last editable column: on to the next row that may be typed into, at its beginning.
    db::DataSet *d = dane();
    // Read before the move, because wiersz(1) changes recNo. Going from row 17 to row 18 of 18, a
    // later test would see the last row and leave out the return to the first column.
    const bool ostatni = !d || d->recNo() >= d->recordCount();
    wiersz(1);
    if (!ostatni)
        m_kolumny.doKolumny(0, 1);
}

void SterownikPozycji::Wejscie()
{
    // Without a column yet (a negative index) the search starts at column 0.
    if (!m_kolumny.Dostepna(m_kolumny.kolumna()))
        m_kolumny.doKolumny(qMax(m_kolumny.kolumna(), 0), 1);
}

void SterownikPozycji::Klikniecie(int kolumna, bool przezSumy)
{
    if (kolumna >= 0 && kolumna != m_kolumny.kolumna())
        m_kolumny.doKolumny(kolumna, 1);
    Wejscie();
    db::DataSet *d = dane();
    if (!przezSumy || !d || !d->active())
        return;
    const drzewo::SumyDrzewa s = biezaceSumy();
    // Stops on the last row even when that is a sum row, so the loop ends.
    while (s.JestSumaBiezacego(*d) && d->recNo() < d->recordCount())
        d->next();
}

bool SterownikPozycji::DoKomorki(int wiersz, int kolumna)
{
    db::DataSet *d = dane();
    if (!d || !zapisz() || wiersz < 0 || wiersz >= d->recordCount())
        return false;
    // Rows count from 0 here and from 1 in recNo: wiersz 4 is record 5.
    if (d->recNo() != wiersz + 1)
        d->setRecNo(wiersz + 1);
    // The second argument keeps the direction of travel: from column 3 to 6 a read-only target is
    // passed over to the right, from 6 to 3 to the left.
    if (kolumna != m_kolumny.kolumna())
        m_kolumny.doKolumny(kolumna, kolumna > m_kolumny.kolumna() ? 1 : -1);
    return true;
}

void SterownikPozycji::NaPoczatek()
{
    db::DataSet *d = dane();
    if (!d || !d->active() || !zapisz())
        return;
    drzewo::NawigacjaDrzewa::DoPierwszego(*d, biezaceSumy());
    m_kolumny.doKolumny(0, 1);
}
