#pragma once
// The error list: the findings of one report's last verification, one at a
// time with their details; from the revenue and expenditure forms it leads
// to the row of a finding's classification.
#include <QString>
#include <functional>

class SesjaListyBledow;

namespace InpBledyJB {
// Shows the list modally. Tryb 1 hides "Skocz do pozycji"; IdSpraw 0: the
// report open in the session `sesja`, whose open form the jump reaches;
// ZZestawienia: opened from the balance-sheet summary (print title).
void PokazListeBledow(const QString &Typ, int Tryb, int IdSpraw, bool ZZestawienia,
                      const SesjaListyBledow *sesja = nullptr);

// Places the open form of the type in `sesja` on the row of the current
// finding; false when no form is open or no row matches.
bool SkoczDoPozycji(const QString &Typ, const SesjaListyBledow *sesja);

// Set by the approval wizard while it is open (cleared with an empty
// function): the list then shows "Anuluj zatwierdzanie", and choosing it (or
// "Skocz do pozycji") calls this to stop the approval.
void UstawPrzerwanieZatwierdzania(std::function<void()> przerwij);
} // namespace InpBledyJB
