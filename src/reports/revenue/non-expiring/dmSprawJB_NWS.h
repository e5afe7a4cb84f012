#pragma once
// The data module of the report of non-expiring expenditures (type "NWS",
// symbol "Rb28 - NWS", table JBNWS): budget-classification rows (dział,
// rozdział, paragraf with its fourth digit) with two amounts each, the plan
// R1 and the execution R4. A classification may occur more than once: the
// rows' index is not unique and no paragraph is ever suffixed.
//
// The module loads and saves a version's rows together with its remarks
// record (JBUWAGI) in one transaction, fills a unit group's report with the
// sums of its members' reports, and holds the two summaries the form shows
// and prints: by chapter (MemNWS_S, each with the chapter's control number)
// and by section (MemNWS_Dzial). Every load empties them: they belong to the
// version shown and are rebuilt by LiczPodsumowania.
//
// A counted singleton without a release: the report session acquires it for
// "NWS" and never gives it back, so it lives until the program ends.
#include "reports/framework/dmSprawJB.h"

namespace db {
class DataSource;
class MemTable;
} // namespace db

class RodzinaNWS : public RodzinaSprawozdan {
public:
    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void OtworzSlownikiTypu(TdtmSprawJB &modul, const QString &typ) override;
    void WstrzymajKontrolki(TdtmSprawJB &modul) override;
    void WznowKontrolki(TdtmSprawJB &modul) override;
};

class TdtmSprawJB_NWS : public TdtmSprawJB {
    Q_OBJECT
public:
    // `kontekst`: the session context to read (tests); nullptr: the program's session.
    explicit TdtmSprawJB_NWS(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    static const QString &Typ();

    db::MemTable *MemNWS;         // the rows, in the order dział, rozdział, paragraf, fourth digit
    db::MemTable *MemNWS_S;       // by chapter: DZIAL, ROZDZIAL, PAR (the control number), R1, R4
    db::MemTable *MemNWS_Dzial;   // by section: DZIAL, R1, R4
    db::DataSource *SrcNWS, *SrcNWS_S, *SrcNWS_Dzial;

    // The rows of a unit group's report (the session's unit is the group):
    // per classification, the sums of R1 and R4 over the current versions of
    // the members' NWS reports of the period (the group itself never counts;
    // repeated classifications of a member merge). The rows carry no unit
    // fields until the report is saved. False on a failure, the reason in
    // OstatniBlad(); the rows are then as they were.
    bool LiczZbiorczeNWS();

    // The summaries rebuilt from nothing out of the rows: per chapter the sums
    // of R1 and R4 (to the cent) and the control number (DZIAL + ROZDZIAL +
    // each row's PAR followed by PAR4 as numbers, a text that is no number
    // counting 0), per section the sums of its chapters. A row being typed is
    // posted first (a refusal raises). The rows keep their current record.
    void LiczPodsumowania();
    // Stands the chapter summary on the current row's chapter; false when it has none.
    bool PokazPodsumowanieRozdzialu();
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyNWS();
