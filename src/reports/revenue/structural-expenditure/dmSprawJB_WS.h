#pragma once
// The data module of the annual structural expenditure report Rb-WS (type
// "WS", table JBWS): the report is the list of the "WS" positions of the
// position dictionary valid in the period, a tree through PARENT in KOLEJ
// order, each with the expenditure CURR (and PREV). The module loads and
// saves a version's rows together with its remarks record and its parameter
// (the number of unit reports the report covers) in one transaction, creates
// the rows of a new report from the dictionary, holds the rounded copy the
// form shows in its view-only representations (MemWSR), and fills a unit
// group's report with the sums of its members' reports.
//
// A counted singleton (ModulSprawozdan<TdtmSprawJB_WS>), acquired by
// the report session for the type "WS"; its form is TfrmInpWS.
#include "reports/framework/dmSprawJB.h"

#include <functional>

namespace db {
class DataSource;
class MemTable;
} // namespace db

// The rows, the remarks record and the parameter of an Rb-WS version.
class RodzinaWS : public RodzinaSprawozdan {
public:
    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void WstrzymajKontrolki(TdtmSprawJB &modul) override;
    void WznowKontrolki(TdtmSprawJB &modul) override;

    // The memory fields of MemWS and MemWSR: the columns of JBWS, JESTU and LP.
    static QVector<db::FieldDef> PolaWS();
};

class TdtmSprawJB_WS : public TdtmSprawJB {
    Q_OBJECT
public:
    explicit TdtmSprawJB_WS(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemWS;         // the rows of the open version, in KOLEJ order
    db::MemTable *MemWSR;        // their rounded copy (view only, never saved)
    db::MemTable *MemS_SprPoz;   // the positions a new report was made of
    db::DataSource *SrcWS, *SrcWSR, *SrcS_SprPoz;

    // While set, a posted row does not recompute the parent sums (loads,
    // rounded copies, group fills, a version that may not be edited). Set
    // from creation; the form clears it for an editable open version.
    bool SumyWstrzymane = true;
    // The form's recomputation after a posted row (set while the form is open).
    std::function<void()> PoZapisieWiersza;

    // The rows of a new report: one zeroed JBWS row per "WS" position valid
    // over the whole period of `klucz`, with the unit's codes and the
    // header's report date; one transaction. Raises on failure.
    void UtworzPozycjeWS(int IDSPRAW, const KluczSprawozdania &klucz);

    // A unit group's open report: every row whose position the members
    // reported gets the sums of PREV and CURR over the current versions of
    // the members' Rb-WS reports of the period (the group itself never
    // counts); the other rows keep their values. The parents are the form's
    // to recompute. A failure is reported ("Błąd w trakcie uzupełniania
    // sprawozdania sumami ...") and answers false.
    bool GrupSumuj();

    // The session's unit is a unit group (its TYP_JB of the period is "G").
    bool JednostkaJestGrupa() const;

    // The report parameter of the number of unit reports.
    static QString NazwaParametru() { return QStringLiteral("ILOSC_JEDNOSTEK_SPRAWOZDANIA"); }

private:
    void przygotujPola();
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyWS();
