#pragma once
// The checks a classification-grid form runs on its cells and rows, as the
// family gives them to the form: the check of a classification cell that is
// left (or forced with F5) and the check of a row before it is posted. The
// form only acts on the answers (opens the dictionary list, moves the
// cursor, refuses the post); what is checked and against which dictionaries
// is the family's.
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"

#include <QString>

class KontrolaKomorekKlasyfikacji {
public:
    virtual ~KontrolaKomorekKlasyfikacji() = default;

    // The type must be sent even empty (set by the form when it is shown).
    bool PrzekazujPuste = false;

    struct WynikKomorki {
        WyborKlasyfikacji lista;           // the dictionary list to open over the cell
        bool doPierwszejKolumny = false;   // the cursor goes to the first column
        bool zatrzymano = false;           // the report was left empty: nothing further
        bool klawiszWDol = false;          // the list gets one Down key when it opens
    };
    // The cell of `pole` is left or F5 pressed (`wymus`).
    virtual WynikKomorki SprawdzKomorke(const QString &pole, bool wymus) = 0;

    struct WynikWiersza {
        bool zapisz = true;                // the post may go on
        bool doPierwszejKolumny = false;
    };
    // Before the current row is posted; `kolumna` the grid column of the cursor.
    virtual WynikWiersza SprawdzWiersz(int kolumna) = 0;
};
