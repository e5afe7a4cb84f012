#pragma once
// The rounded representations of a statement (whole złoty, thousands) are
// for viewing only: what refuses a change made in one of them.

namespace bilanse {

// The refusal to edit a rounded, view-only representation: the information
// box, then (with `przerwij`) the silent abort that cancels the edit.
void TylkoDoPrzegladu(bool przerwij);

} // namespace bilanse
