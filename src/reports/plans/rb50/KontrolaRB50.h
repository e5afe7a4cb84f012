#pragma once
// The cell and row checks of a budget part's grid (Rb-50, Rb-27ZZ).
//
// A cell is checked as on the revenue form, every dictionary list opening
// dropped down for a choice. A row is checked by its codes and by its
// section and chapter only (the paragraph is chosen from its list when its
// cell is left, not looked up again at the post): a row missing a code, or
// with a section or chapter the dictionaries lack, is refused with
// "Niepełne dane"; from the form's exempt column the unknown codes pass
// (they are checked when the cell is left), the missing ones do not.
//
// The Rb-50 grid checks the classification cells of a revenue tab against
// the revenue paragraphs, those of the expenditure tabs (and their parts A
// and B) against the expenditure ones; its code column KOD (the first of
// the grid) is the user's free code and is not checked.
#include "reports/framework/formularz/klasyfikacja/KontrolaPodzialek.h"

#include <functional>
#include <memory>

class TabeleRB50;

class KontrolaPodzialekCzesci : public KontrolaPodzialek {
public:
    // `kolumnaWyjatku`: the grid column from which a section or chapter the
    // dictionaries lack does not hold the row back; `czwartaWymagana`: PAR4 is
    // required of the current row.
    KontrolaPodzialekCzesci(TdtmSprawJB &modul, db::MemTable &wiersze, db::Query *paragrafy, db::Query *czwarteCyfry,
                            int &stanNegatywny, bool czwartaCyfra, int kolumnaWyjatku,
                            std::function<bool()> czwartaWymagana);

    WynikKomorki SprawdzKomorke(const QString &pole, bool wymus) override;
    WynikWiersza SprawdzWiersz(int kolumna) override;

    // The classification of the current row: 0 valid, 1 a section the
    // dictionary lacks, 2 a chapter the section lacks, 4 a code missing.
    enum Podzialka { Poprawna = 0, NieznanyDzial = 1, NieznanyRozdzial = 2, Niepelna = 4 };
    Podzialka SprawdzPodzialke();

private:
    int m_kolumnaWyjatku;
    std::function<bool()> m_czwartaWymagana;
};

class KontrolaRB50 : public KontrolaKomorekKlasyfikacji {
public:
    KontrolaRB50(TdtmSprawJB &modul, TabeleRB50 &tabele, int &stanNegatywny);

    WynikKomorki SprawdzKomorke(const QString &pole, bool wymus) override;
    // `kolumna` the grid column (0: KOD, 1: the section, the exempt one).
    WynikWiersza SprawdzWiersz(int kolumna) override;
    // PAR4 is required from 2004 and on the expenditure tab.
    KontrolaPodzialekCzesci::Podzialka SprawdzPodzialke() { return biezaca().SprawdzPodzialke(); }

private:
    KontrolaPodzialekCzesci &biezaca();
    TabeleRB50 &m_tabele;
    std::unique_ptr<KontrolaPodzialekCzesci> m_dochody, m_wydatki;
};
