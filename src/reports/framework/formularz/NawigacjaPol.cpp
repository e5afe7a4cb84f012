/*
 * Works out where a key moves the focus within one row of the field table, without touching
 * widgets. przejdz turns the layout code into a vertical and a horizontal step, reduces Enter to
 * one of the other moves, and lets wstecz or naprzod look for the target. A move past either end
 * comes back as a result code with the key not taken, so the caller can act on it.
 */
#include "reports/framework/formularz/NawigacjaPol.h"

#include "platform/ui/DialogService.h"

#include <cstdlib>

namespace {

void informacja(const QString &tekst)
{
    ui::dialogs().messageDialog(ui::DialogKind::Information, tekst, ui::Button::Ok);
}

const QString pierwszePole = QStringLiteral("To jest pierwsze pole sprawozdania.");
const QString ostatniePole = QStringLiteral("To już ostatnie pole sprawozdania.");

} // namespace

bool NawigacjaPol::pominiete(int wiersz, int t) const
{
    const int k = m_tabela.kontrolka(wiersz, t);
    // A place with no control (-1) does not count as passed over, so the search stops there and
    // the focus stays.
    return k >= 0 && m_pomijane && m_pomijane(k);
}

RuchPola NawigacjaPol::wstecz(int wiersz, int t, int krok) const
{
    RuchPola r;
    r.zuzyty = true;
    int cel = t - krok;
    // After the first full step the search goes on one place at a time: from 6 with step 3 it
    // tries 3, then 2, then 1. If none is left the key is still taken, but the focus stays.
    while (cel >= 0 && pominiete(wiersz, cel))
        --cel;
    if (cel >= 0 && m_tabela.kontrolka(wiersz, cel) != -1)
        r.cel = cel;
    return r;
}

RuchPola NawigacjaPol::naprzod(int wiersz, int t, int krok) const
{
    RuchPola r;
    r.zuzyty = true;
    const int M = m_tabela.najwyzszaKolejnosc(wiersz);
    int cel = t + krok;
    while (cel <= M && pominiete(wiersz, cel))
        ++cel;
    if (cel <= M && m_tabela.kontrolka(wiersz, cel) != -1)
        r.cel = cel;
    return r;
}

RuchPola NawigacjaPol::przejdz(int wiersz, int t, KlawiszPola klawisz, bool cichy) const
{
    using namespace klawisze;
    const bool zCtrl = klawisz.ctrl && !klawisz.inne;
    int kod = klawisz.kod;
    const bool obslugiwany = kod == Enter || kod == Gora || kod == Dol
        || (zCtrl && (kod == Lewo || kod == Prawo || kod == Home || kod == End));
    if (!obslugiwany)
        return {};

    const int c = m_tabela.kodUkladu(wiersz);
    // Code 3 means columns of three: Down moves by 1, Ctrl+Right by 3. Code -2 means rows of two:
    // Down moves by 2, Ctrl+Right by 1.
    const int pionowy = c > 0 ? 1 : std::abs(c);
    const int poziomy = c > 0 ? c : 1;
    const int M = m_tabela.najwyzszaKolejnosc(wiersz);
    const bool pierwszyWiersz = wiersz == 1;
    const bool ostatniWiersz = wiersz == m_tabela.ostatniWiersz();

    bool ctrlPrawo = zCtrl && kod == Prawo;
    // Either way Enter advances one place in tab order: as Down in a column layout, as Ctrl+Right
    // in a row layout.
    if (kod == Enter) {
        if (c > 0)
            kod = Dol;
        else
            ctrlPrawo = true;
    }

    RuchPola r;
    if (ctrlPrawo) {
        // With the last order M = 5 and a step of 3, order 2 moves to 5, while 3 and 4 report
        // ZaOstatnim without a message; only 5 itself can show one.
        if (t <= M - poziomy)
            return naprzod(wiersz, t, poziomy);
        if (t == M && ostatniWiersz && !cichy)
            informacja(ostatniePole);
        r.wynik = RuchPola::ZaOstatnim;
        return r;
    }
    switch (kod) {
    case Gora:
        if (t > 0)
            return wstecz(wiersz, t, pionowy);
        if (pierwszyWiersz && !cichy)
            informacja(pierwszePole);
        r.wynik = RuchPola::PrzedPierwszym;
        return r;
    case Dol:
        // In rows of two with M = 5, Down from 4 aims at 6: the key is taken and the focus stays.
        // ZaOstatnim comes only from 5.
        if (t < M)
            return naprzod(wiersz, t, pionowy);
        if (ostatniWiersz && !cichy)
            informacja(ostatniePole);
        r.wynik = RuchPola::ZaOstatnim;
        return r;
    case Lewo:
        if (t >= poziomy)
            return wstecz(wiersz, t, poziomy);
        if (t == 0 && pierwszyWiersz && !cichy)
            informacja(pierwszePole);
        r.wynik = RuchPola::PrzedPierwszym;
        return r;
    case Home:
    case End: {
        // Home and End go straight to the end place, without passing over fields that `pomijane`
        // names.
        r.zuzyty = true;
        const int cel = kod == Home ? 0 : M;
        if (m_tabela.kontrolka(wiersz, cel) != -1)
            r.cel = cel;
        return r;
    }
    default:
        return r;
    }
}
