#pragma once
// The Rb-3x forms' part of the program: the openers of Rb-30, Rb-31 and
// Rb-32 (under the names their types declare), the context they open on and
// the collective operations of the Rb module the forms call. The Rb family
// itself (module, types) is registered first (ZarejestrujRodzineRB).
void ZarejestrujRodzineRb3x();
