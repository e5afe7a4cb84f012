#pragma once
// The report data module of the liabilities report "Z" (every period) and of
// the receivables report "N" of periods ending before 2008: the rows of the
// open version in memory tables, loading and saving them (all of a version's
// tables in one transaction), the sums of a unit group's report from the
// current reports of its members, and the list of reporting units that a
// group's annual liabilities report carries.
//
// Memory tables (each with its data source "Src" + the name after "Mem"):
//   MemZ2           JBZ2           one row: liabilities by debt title (E...) and guarantees (F...)
//   MemN2           JBN2           one row: receivables before 2008 (N...)
//   MemZ2KP         JBZ2KP         one row: credits and loans, additional data
//   MemZ2ZB         JBZ2ZB         contracts for the following years (+ ZBAUX, ZBBUX check-box views)
//   MemZ2KZ         JBZ2KZ         foreign credits
//   MemZ2PW         JBZ2PW         issued securities
//   MemZ2Jednostki  JBZ2JEDNOSTKI  reporting units (+ SORT, calculated from LP)
//
// Failures: the public routines answer false with the reason in
// OstatniBlad(); the module asks the user nothing.
#include "reports/framework/formularz/komorki/ModulDlugu.h"

class TdtmSprawJB_ZN : public TdtmSprawJB_Dlugu {
    Q_OBJECT
public:
    explicit TdtmSprawJB_ZN(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemZ2, *MemN2, *MemZ2KP, *MemZ2ZB, *MemZ2KZ, *MemZ2PW, *MemZ2Jednostki;
    db::DataSource *SrcZ2, *SrcN2, *SrcZ2KP, *SrcZ2ZB, *SrcZ2KZ, *SrcZ2PW, *SrcZ2Jednostki;

    // Replaces the open liabilities report of a unit group (the session's
    // unit) by the sums of its members' current reports of the period: the
    // amounts of MemZ2 and MemZ2KP, the rows of the three lists and, for the
    // year (period "4"), the list of reporting units. False on a failure;
    // what was filled until then stays.
    bool LiczZbiorczeZ();
    // The same for the receivables report before 2008 (MemN2).
    bool LiczZbiorczeN();

    // The list of reporting units of the open group report: the members'
    // own lists under a heading per member, numbered.
    bool ZbudujListeJednostek();
    // LP of every row from the tree (ListaJednostekZ::Numeruj).
    bool NumerujListeJednostek();
    // The list of the unit's liabilities report of the previous year in
    // place of this one; nothing when there is no such report.
    bool PrzepiszListeJednostek();

    // The heading whose rows the units list shows while it is filtered.
    int FiltrRodzica = 0;

private:
    friend class RodzinaZN;
    void przygotujTabele();
    db::Database &baza() const;
    KluczSprawozdania kluczGrupy(const QString &typ) const;
    void sumujWiersz(const QString &tabela, const QStringList &pola, db::MemTable &cel);
    void kopiujListe(const QString &tabela, db::MemTable &cel);
    void zbudujListe();
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyZN();
