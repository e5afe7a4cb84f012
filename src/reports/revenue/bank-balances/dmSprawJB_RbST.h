#pragma once
// The report data module of the bank balances report Rb-ST (type "ST",
// table JBRBST): one row of account balances in MemST. MemSTR holds a copy
// of that row rounded to whole złoty or to thousands for the form's
// read-only views; it is never saved and refuses every change.
//
// The total ROG is the balance of the local government's budget account RJST
// plus that of its budget units' accounts RJB: MemST keeps it so whenever one
// of the two changes. The group sums fill the open report of a unit group with
// the sums of its members' current reports and answer the counts of the
// message the form shows.
//
// One instance, counted by ModulSprawozdan<TdtmSprawJB_RbST>; the
// report session reaches it through the family "RbST" (RejestracjaRbST.h).
// Nothing here asks the user anything; failures answer false with the reason
// in OstatniBlad().
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/dmSprawJB.h"

#include <QStringList>

class TdtmSprawJB_RbST : public TdtmSprawJB {
    Q_OBJECT
public:
    // `kontekst`: the session to read (nullptr: the program's).
    explicit TdtmSprawJB_RbST(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemST;
    db::MemTable *MemSTR;
    db::DataSource *SrcST;
    db::DataSource *SrcSTR;

    // The eight amounts, in the order of the table: RJST, RN, RD, RR, RJB, ROG, RFP, RDW.
    static const QStringList &PolaKwot();

    // How the form shows the amounts.
    enum class Reprezentacja { Grosze, Zlote, TysiaceZlotych };
    // Fills MemSTR with the current MemST row, each amount divided by 1000
    // for thousands and rounded half away from zero to a whole number, ROG
    // the sum of the rounded RJST and RJB; MemSTR is read-only afterwards.
    // Nothing to do for Grosze.
    void ZaokraglijKopie(Reprezentacja r);

    // Group sums: the row of MemST (posted first; it stays being edited when
    // it was) takes the sums of the members' current Rb-ST reports of the
    // session period (the group itself never counts), `liczniki` the counts
    // of the group's members, of those without a report and of those whose
    // report is not approved. False for an approved version (nothing
    // changed) or on failure (the row as it was posted).
    bool LiczGrupowe(SumyGrupowe::Liczniki &liczniki);
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyRbST();
