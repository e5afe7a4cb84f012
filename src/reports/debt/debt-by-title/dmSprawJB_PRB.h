#pragma once
// The report data module of the debt-by-title reports: the receivables by
// titles ("PRBN", "Należności (BP)") and the liabilities by debt titles with
// guarantees, foreign credits and issued securities ("PRBZ", "Zobowiązania
// (BP)"). Both are kept in the unit's report plan: a report belongs to a plan
// row of its type (PODTYP), whose VAL1 is the unit-group category (S_DDP) the
// report speaks for; its rows store that code in PT and the year in four
// digits, and leave WK, PK, GK and GT empty. Every report is keyed in: there
// are no group or partial-report sums.
//
// Memory tables (each with its data source "Src" + the name after "Mem"/"MEm"):
//   MemPRBN   JBPRBN   PRBN: receivables by titles            one row
//   MemPRBZE  JBPRBZE  PRBZ: liabilities by debt titles       one row
//   MEmPRBZF  JBPRBZF  PRBZ: guarantees and sureties          one row
//   MEmPRBZK  JBPRBZK  PRBZ: foreign credits                  any number
//   MemPRBZP  JBPRBZP  PRBZ: issued securities                any number
// A load reads, and a save writes, every table of the type in that order; a
// save is one transaction (the module's), so a failing table leaves the
// version's stored rows as they were.
//
// Failures: the public routines answer false with the reason in
// OstatniBlad(); the module asks the user nothing.
#include "reports/framework/formularz/komorki/ModulDlugu.h"

class TdtmSprawJB_PRB : public TdtmSprawJB_Dlugu {
    Q_OBJECT
public:
    explicit TdtmSprawJB_PRB(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemPRBN, *MemPRBZE, *MEmPRBZF, *MEmPRBZK, *MemPRBZP;
    db::DataSource *SrcPRBN, *SrcPRBZE, *SrcPRBZF, *SrcPRBZK, *SrcPRBZP;

private:
    friend class RodzinaPRB;
    void przygotujTabele();
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyPRB();
