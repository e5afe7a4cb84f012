#pragma once
// A page of a template: its bands. Each template page starts a new printed
// page and may run over several printed pages. Pages are addressed by their
// index (0 = the first in the file) and can be switched off.
#include "platform/print/PasmoSzablonu.h"

namespace druk {

struct StronaSzablonu {
    QString nazwa;
    QString warunek;          // expression; the page prints only when it is true
    bool widoczna = true;     // switched by the program
    QVector<PasmoSzablonu> pasma;
};

} // namespace druk
