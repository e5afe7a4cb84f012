#pragma once
// The report data module of every financial-plan execution report: Rb-30,
// Rb-31, Rb-32, Rb-33, Rb-34, Rb-50 and Rb-27ZZ (type codes "RB30" ...
// "RB34", "RB50", "RBZZ"). Every report is kept by a plan row (JBSPRAWPLAN,
// PODTYP) on which the framework's plan query (rxqrJBSprawPlan) stands while
// the report is open; the rows take their symbol, section and chapter, or
// their budget part, from it when they are saved.
//
// The memory tables, their fields and indexes are the family's (RodzinaRB.h):
// MemRB30 ... MemRBZZ, MemRBZZdu and memRB3xZbior, each with its data source
// (SrcRB30 ... SrcRBZZdu, srcRB3xZbior). The forms bind to them; the base
// module loads (Wczytaj) and saves (ZapiszWTransakcji, ZapiszBiezace) them
// through the family, a save being one transaction.
//
// Besides the rows the module forms the reports that are summed from other
// reports:
//   - a collective report of a unit (plan row IVAL4 -1) from its members
//     (plan rows whose IVAL4 is the collective's PODTYP): SumCollectiveRb3x,
//     the approval guard CollectiveMembersApproved, and ReopenCollectiveReport
//     after a member changed;
//   - a group report (a group pseudo-unit, TYP_JB "G") from the group's
//     members of the period: GenerateGroupTotal (Rb-3x), BuildCollectiveRb50;
//   - the summary Rb-34 of a unit (plan row DZIAL "0") from its partial
//     Rb-34 reports: SumPartialRb34.
// Only the current version (JBSPRAWAKT) of each report counts, approved or
// not. A version counts as approved by NaglowkiSprawozdan::Zatwierdzona.
//
// Failures: the routines answer false with the reason in OstatniBlad(). The
// information boxes the operations end with ("Sprawozdanie zbiorcze zostało
// otwarte", the counts of BuildCollectiveRb50) and the duplicate
// classification error of MemRB50 go through the dialog service.
//
// One instance, counted by ModulSprawozdan<TdtmSprawJB_RB>; the report
// session reaches it through the family "RB" (RejestracjaRB.h).
#include "reports/framework/SumyGrupowe.h"
#include "reports/framework/dmSprawJB.h"

class TdtmSprawJB_RB : public TdtmSprawJB {
    Q_OBJECT
public:
    // `kontekst`: the session to read (nullptr: the program's).
    explicit TdtmSprawJB_RB(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemRB30, *MemRB31, *MemRB32, *MemRB33, *MemRB34, *MemRB50, *MemRBZZ, *MemRBZZdu;
    db::MemTable *memRB3xZbior;
    db::DataSource *SrcRB30, *SrcRB31, *SrcRB32, *SrcRB33, *SrcRB34, *SrcRB50, *SrcRBZZ, *SrcRBZZdu;
    db::DataSource *srcRB3xZbior;

    // The memory table of a type's rows ("RB30" -> MemRB30 ... "RBZZ" ->
    // MemRBZZ); nullptr for another type.
    db::MemTable *TabelaTypu(const QString &typ) const;

    // Set when a bulk fill met a doubled classification (the forms rename the
    // double); cleared at the start of each load.
    bool ZnalezionoDuplikaty = false;

    // The text of a doubled classification posted into MemRB50 or MemRB34.
    static QString TekstPodwojonejKlasyfikacji();
    // Post-error handler of MemRB50 and MemRB34 (bound by the module): a
    // duplicate key is, by TrybBleduDopisania, 0 dropped silently, 1 shown as
    // the error "Taka klasyfikacja budżetowa już jest wprowadzona!" and
    // dropped, 2 left to fail the post.
    void MemRB50PostError(db::DataSet &ds, const std::exception &e, db::DataAction &akcja);

    // ---- collective, group and summary reports ---------------------------------------------------
    // Every member of the collective `podtyp` (plan rows with IVAL4 =
    // podtyp) has an approved current version; true for a collective without
    // members, false for a member without a report and on failure.
    bool CollectiveMembersApproved(int podtyp);
    // After a member of the collective `podtyp` was corrected or deleted: an
    // approved collective not yet sent is opened again (information
    // "Sprawozdanie zbiorcze zostało otwarte"); one already sent gets a
    // correcting version holding the collective's own last rows (information
    // "Dokonano korekty sprawozdania zbiorczego. "). Nothing happens to an
    // open collective or one never begun. The memory tables of this module
    // (the member's report) are left as they are. False on failure.
    bool ReopenCollectiveReport(int podtyp);
    // The sums of the members' current reports of the collective `podtyp`,
    // per KOD, PAR, PAR4, into memRB3xZbior (emptied first); Rb-32 and Rb-34
    // carry no R5. False on failure (memRB3xZbior holds what came so far).
    bool SumCollectiveRb3x(const QString &typ, int podtyp);
    // The sums of the group's members' current reports of the type into
    // memRB3xZbior (emptied first), per DZIAL, ROZDZIAL, PAR, PAR4, KOD: the
    // session unit is the group, the plan row the group's report's. Members'
    // reports of the plan row's section and chapter (Rb-33: also of its fund
    // symbol, VAL1; Rb-34: partial reports only, or on the summary plan row,
    // DZIAL "0", the rows of the plan row's symbol); a member's collective
    // report (IVAL4 -1) never counts, its components do. False on failure.
    bool GenerateGroupTotal(const QString &typ);
    // Rebuilds the rows of the open Rb-50 report of a group (the current
    // header) from the detail rows (STATUS "0") of the members' current Rb-50
    // reports of the plan row's budget part, then shows "Ilość sprawozdań - n,
    // brakujących - m, nie zakończonych - k" (members; without a current
    // report of that budget part; not approved). One transaction; an approved
    // version is refused. `liczniki` (optional) receives the counts.
    bool BuildCollectiveRb50(SumyGrupowe::Liczniki *liczniki = nullptr);
    // The summary Rb-34 of unit ID_JB: MemRB34 (emptied first) takes the sums
    // of the unit's partial Rb-34 reports of the period (revenue G and cost M
    // rows per part, symbol "0", section, chapter and paragraph; every other
    // row per KOD and PAR), then the control rows: H (control number and sums
    // of the G rows), L (H plus K 150), N (of the M rows), S (N plus P 150).
    bool SumPartialRb34(const QString &ROK, const QString &OKRES, int ID_JB);

private:
    void przygotujTabele();
};

// The family's report types (OpisTypuSprawozdania), declared with its
// registration (TypyRB.cpp).
void ZadeklarujTypyRB();
