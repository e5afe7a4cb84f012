#pragma once
// Keyboard movement between the edit fields of a report laid out as a field
// table, without widgets: given the focused field's tab order and a key, it
// tells whether the key is taken, which tab order gets the focus, and whether
// the key asked to go before the first or beyond the last field. Messages
// ("To jest pierwsze pole sprawozdania." ...) go through ui::dialogs() unless
// the caller asks for silence.
//
// Keys: Enter, Up and Down always; Left, Right, Home and End only with Ctrl
// and nothing else held.
#include "reports/framework/formularz/TabelaPol.h"

#include <functional>

namespace klawisze {
constexpr int Enter = 13;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Lewo = 37;
constexpr int Gora = 38;
constexpr int Prawo = 39;
constexpr int Dol = 40;
} // namespace klawisze

struct KlawiszPola {
    int kod = 0;
    bool ctrl = false;
    bool inne = false;   // Shift or Alt held as well
};

struct RuchPola {
    enum Wynik { Dalej = 0, PrzedPierwszym = 1, ZaOstatnim = 2 };
    int wynik = Dalej;
    bool zuzyty = false;   // the key is taken (the caller clears it)
    int cel = -1;          // tab order that gets the focus; -1: the focus stays
};

class NawigacjaPol {
public:
    // `pomijane`: a control index (of the table) the movement passes over.
    using Pomijane = std::function<bool(int kontrolka)>;

    explicit NawigacjaPol(const TabelaPol &tabela, Pomijane pomijane = {})
        : m_tabela(tabela), m_pomijane(std::move(pomijane))
    {
    }

    // The move from tab order t of field row `wiersz`.
    RuchPola przejdz(int wiersz, int t, KlawiszPola klawisz, bool cichy) const;

private:
    bool pominiete(int wiersz, int t) const;
    RuchPola wstecz(int wiersz, int t, int krok) const;
    RuchPola naprzod(int wiersz, int t, int krok) const;

    const TabelaPol &m_tabela;
    Pomijane m_pomijane;
};
