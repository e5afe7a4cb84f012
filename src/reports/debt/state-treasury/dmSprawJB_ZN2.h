#pragma once
// The data module of the quarterly report on the liabilities and receivables
// of the State Treasury (Rb-ZN, type "ZN"): part A "A. Zobowiązania według
// tytułów dłużnych" (the "ZNZ" positions, MemZN2) and part B "B. Należności
// oraz wybrane aktywa finansowe" (the "ZNN" positions, MemZN2N), both kept in
// JBZN2 and told apart by PODTYPSPR; every row carries the budget part of the
// report's plan row (CZESC). The parents of both parts are the sums of their
// children in every period. A counted singleton (ModulSprawozdan<TdtmSprawJB_ZN2>)
// acquired by the report session; its form is TFrmInpZN2JB.
#include "reports/framework/formularz/pozycje/ModulPozycji.h"

class TdtmSprawJB_ZN2 : public TdtmSprawJB_Pozycje {
    Q_OBJECT
public:
    explicit TdtmSprawJB_ZN2(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    static UkladPozycji Uklad();

    db::MemTable *MemZN2, *MemZN2N;
    db::DataSource *SrcZN2, *SrcZN2N;

    // The rows of a new version (see TdtmSprawJB_Pozycje::UtworzPozycje).
    void UtworzPozycjeZN2(int IDSPRAW, const KluczSprawozdania &klucz) { UtworzPozycje(IDSPRAW, klucz); }
    // A unit group's report filled from its members' reports (see LiczZbiorcze).
    bool LiczZbiorczeZN2(SumyGrupowe::Liczniki &liczniki) { return LiczZbiorcze(liczniki); }
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyZN2();
