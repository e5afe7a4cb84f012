#pragma once
// The report data module of the balance sheets: the unit balance sheet
// "BILJ" of one budget unit and the combined balance sheet "BILL" of a unit
// group. Both keep their rows in JBBILJ, one row per version (IDSPRAW) and
// balance position (ID_BILPOZ); MemBILJ holds the rows of an open "BILJ",
// MemBILL those of an open "BILL", in the column order of JBBILJ followed by
// JESTU ("U" when the row's remark is not empty). The save writes the memory
// fields by position from DAT_SKW on, so that order is binding.
//
// A version's remark block is one JBUWAGI record: it is loaded into MemUwagi
// and saved from the last record of MemUwagi; an empty MemUwagi keeps what
// is stored. Rows and remark block are saved in one transaction: a failure
// of either stores nothing. An approved version is never written.
//
// A combined sheet also keeps which member reports it was built from (the
// rebuild of dmSprLaczneJB sets SkladBILL; it is written with the rows as the
// version's parameters "SKLAD_BILANSU", one per member: "ID_JB=IDSPRAW").
//
// One instance, counted by ModulSprawozdan<TdtmSprawJB_Bil>; the
// report session reaches it through the family "Bil". Nothing here asks the
// user anything; failures answer false with the reason in OstatniBlad().
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/weryfikacja/PodpisyPol.h"

#include <QMap>
#include <QVariant>

class TdtmSprawJB_Bil : public TdtmSprawJB {
    Q_OBJECT
public:
    explicit TdtmSprawJB_Bil(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemBILJ;
    db::MemTable *MemBILL;
    db::DataSource *dsBILJ;
    db::DataSource *dsBILL;

    // The rows of a type ("BILJ" or "BILL"); nullptr for another type.
    db::MemTable *WierszeTypu(const QString &typ) const;

    // The percentage share of a unit (JBDOP.PROCENTUDZIALU of its row valid
    // on the last day of the session period); null when there is none.
    QVariant ProcentUdzialu(int idJb) const;

    // The member reports (member ID_JB -> IDSPRAW) the combined rows in
    // MemBILL were last built from; empty after a load.
    QMap<int, int> SkladBILL;

    // The composition stored with a combined sheet's version (member ID_JB ->
    // IDSPRAW); empty when none was stored.
    QMap<int, int> ZapisanySklad(int IDSPRAW) const;
};

// The family's report types, declared with its registration.
void ZadeklarujTypyBil();

// The amounts of a balance sheet's position as its form captions their
// columns (SPOCZ, SKON); a finding of the verification names them so too.
const QVector<PodpisPola> &PodpisyKwotBilansu();
