#pragma once
// The cell and row checks of the Rb-50 grid: the classification cells of a
// revenue tab against the revenue paragraphs, those of the expenditure tabs
// (and their parts A and B) against the expenditure ones; the code column
// KOD (the first of the grid) is the user's free code and is not checked.
#include "reports/framework/formularz/klasyfikacja/KontrolaPodzialek.h"

#include <memory>

class TabeleRB50;

// The checks of a budget part's form (Rb-50, Rb-27ZZ): as the revenue form's,
// and every dictionary list opens dropped down for a choice.
class KontrolaPodzialekCzesci : public KontrolaPodzialek {
public:
    using KontrolaPodzialek::KontrolaPodzialek;
    WynikKomorki SprawdzKomorke(const QString &pole, bool wymus) override;
};

class KontrolaRB50 : public KontrolaKomorekKlasyfikacji {
public:
    KontrolaRB50(TdtmSprawJB &modul, TabeleRB50 &tabele, int &stanNegatywny);

    WynikKomorki SprawdzKomorke(const QString &pole, bool wymus) override;
    // `kolumna` the grid column (0: KOD); a refused row is let through from
    // the section column (1).
    WynikWiersza SprawdzWiersz(int kolumna) override;

private:
    KontrolaPodzialek &biezaca();
    TabeleRB50 &m_tabele;
    std::unique_ptr<KontrolaPodzialekCzesci> m_dochody, m_wydatki;
};
