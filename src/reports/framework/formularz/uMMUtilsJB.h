#pragma once
// Moving the focus between the edit fields of a report form by a field table
// (Enter, Up, Down, Ctrl with Left, Right, Home, End). The decisions are
// NawigacjaPol's; here the table's control indexes are the positions of the
// fields among their parent's children.
#include "reports/framework/formularz/TabelaPol.h"

#include <Qt>

class QWidget;

namespace uMMUtilsJB {

// `klawisz`: a Qt key; it becomes 0 when taken. Returns 1 when the key asked
// to go before the first field, 2 beyond the last field, 0 otherwise.
// Invisible fields are passed over, read-only edits too when asked.
int PrzejdzDoPola(QWidget *formularz, int &klawisz, const TabelaPol &tabela, bool pomijajTylkoDoOdczytu,
                  bool cichy, Qt::KeyboardModifiers modyfikatory, QWidget *nadawca, int wiersz);
// The same with read-only edits kept and no messages.
int NawigujPola(QWidget *formularz, int &klawisz, const TabelaPol &tabela, Qt::KeyboardModifiers modyfikatory,
                QWidget *nadawca, int wiersz);

// The index of a field among its parent's children (the field table's entry).
int IndeksKontrolki(const QWidget *pole);

} // namespace uMMUtilsJB
