#pragma once
// The data module of the receivables report of periods ending on or after
// 2008-01-01 (type "N", also "N21"): part A "A. Należności oraz wybrane
// aktywa finansowe" (the "NA" positions, JBN21, MemN21) and part B
// "B. Należności z tytułu udzielonych poręczeń i gwarancji " (the "NB"
// positions, JBN21B, MemN21B). Part A's parents are the sums of their
// children from 2010, the fixed row sums of the form of 2008 and 2009 before;
// part B has column totals only. A counted singleton (ModulSprawozdan<TdtmSprawJB_N21>)
// acquired by the report session; its form is TFrmInpN21JB.
#include "reports/framework/formularz/pozycje/ModulPozycji.h"

class TdtmSprawJB_N21 : public TdtmSprawJB_Pozycje {
    Q_OBJECT
public:
    explicit TdtmSprawJB_N21(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    static UkladPozycji Uklad();

    db::MemTable *MemN21, *MemN21B;
    db::DataSource *SrcN21, *SrcN21B;

    // The rows of a new version (see TdtmSprawJB_Pozycje::UtworzPozycje).
    void UtworzPozycjeN21(int IDSPRAW, const KluczSprawozdania &klucz) { UtworzPozycje(IDSPRAW, klucz); }
    // A unit group's report filled from its members' reports (see LiczZbiorcze).
    bool LiczZbiorczeN21(SumyGrupowe::Liczniki &liczniki) { return LiczZbiorcze(liczniki); }
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyN21();
