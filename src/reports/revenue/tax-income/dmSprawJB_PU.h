#pragma once
// The report data module of two one-row reports: the tax-income report
// Rb-PDP (type "P", table JBP2) and the request for the part of the subsidy
// that makes good lost incomes (type "U", table JBU2). Each report is one row
// of amounts in its memory table (MemP2, MemU2). The P report also keeps the
// justification of a correction in the version's remarks record (MemUwagi,
// field UwagiM1); its row and that record are saved in the module's one
// transaction, so neither is stored without the other.
//
// Besides loading and saving, the module fills the open P report of a unit
// group with the sums of its members' current P reports (LiczZbiorczePU) and
// the open P report of a unit with the sums of its own revenue report Rb-27S
// of the same period (WstawSumyZDochodow). Neither asks the user anything;
// both answer false with the reason in OstatniBlad().
//
// One instance serves both types, counted by
// ModulSprawozdan<TdtmSprawJB_PU>; the report session reaches it through the family "PU"
// (RejestracjaPU.h).
#include "reports/framework/dmSprawJB.h"

#include <QStringList>

class TdtmSprawJB_PU : public TdtmSprawJB {
    Q_OBJECT
public:
    // `kontekst`: the session to read (nullptr: the program's).
    explicit TdtmSprawJB_PU(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemP2;
    db::MemTable *MemU2;
    db::DataSource *SrcP2;
    db::DataSource *SrcU2;

    // The amount fields of "P" (67) or "U" (26), in the order of the table.
    static QStringList PolaKwot(const QString &typ);
    // The amounts of "P" that the group sums add up (all but the AA column).
    static QStringList PolaSumGrupy();
    // The memory table of a type (nullptr for another type).
    db::MemTable *PamiecTypu(const QString &typ) const;

    // Group sums of "P": MemP2 becomes one row holding, for every amount but
    // those of the AA column, the sum over the current versions of the
    // members' P reports of the session period (the group itself never
    // counts); an amount no member has stays empty, as do the unit's codes.
    // Nothing is saved. False for another type, for an approved version
    // (nothing changed), or on failure.
    bool LiczZbiorczePU(const QString &typ);

    // The P report of the session's unit filled from that unit's current
    // revenue report (Rb-27S, whole unit) of the same period:
    //   A2W, A3W  the executed incomes (R4) of chapter 75621, paragraphs 002 and 001;
    //   rows A4..A11 the paragraphs 032, 031, 033, 034, 035, 050, 041, 046:
    //   executed incomes R4, the effects of lowered upper rates R7 (rows A4..A7
    //   only), of reliefs R8, of instalments and deferrals R11R, of write-offs
    //   R11Z; the single decision column is 0;
    //   row A1 the totals of rows A2..A11.
    // Row A12 and the AA column keep their values. Without a revenue report
    // every amount computed is 0. Each amount is taken to the cent. The row
    // is left being edited (the next save stores it). False for an approved
    // version (nothing changed) or on failure (nothing changed either).
    bool WstawSumyZDochodow();

private:
    bool wersjaOtwarta();
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyPU();
