#pragma once
// The data module of the two supplementary annual reports: Rb-UN, the
// supplementary report on receivables (type "UN", table JBUN), and Rb-UZ, the
// supplementary report on liabilities by debt titles (type "UZ", table JBUZ,
// one amount column more). Both are lists of the positions of the dictionary
// S_UNZPOZ, a tree by code (a position names its parent's KOD); the parents
// are sums of their children. One instance serves whichever of the two is
// open: it keeps the type, loads and saves a version's rows together with its
// remarks record in one transaction, creates the rows of a new report from
// the dictionary, and fills a unit group's report with the sums of its
// members' reports (MNOZNIKSUM ±999: absolute values).
//
// A counted singleton (ModulSprawozdan<TdtmSprawJB_UNZ>); its form is
// TfrmUNZ with the policy of the open type.
#include "reports/framework/dmSprawJB.h"

#include <functional>

namespace db {
class DataSource;
class MemTable;
} // namespace db

// The rows and the remarks record of an Rb-UN or Rb-UZ version.
class RodzinaUNZ : public RodzinaSprawozdan {
public:
    QVector<Tabela> UkladPamieci() const override;
    void Wczytaj(TdtmSprawJB &modul, const QString &typ, int IDSPRAW) override;
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override;
    void WstrzymajKontrolki(TdtmSprawJB &modul) override;
    void WznowKontrolki(TdtmSprawJB &modul) override;

    // The fields of MemUNZ (and of every copy of its rows): the columns of
    // JBUZ, JESTU and LP. An Rb-UN row leaves KWOTA7 empty.
    static QVector<db::FieldDef> PolaUNZ();
    // The amounts of the type: KWOTA1 .. KWOTA6, and KWOTA7 for "UZ".
    static QStringList PolaKwot(const QString &typ);
    // The report table of the type ("JBUN", "JBUZ"); empty for another type.
    static QString TabelaTypu(const QString &typ);
};

// What the group fill reports of its progress and asks of whoever shows it
// (the form gives its two-bar progress window, OknoSumowaniaUNZ.h). An unset
// member is not called; no progress at all: the fill runs unseen.
struct PostepSumowaniaUNZ {
    // The work begins: its comment and the number of rows.
    std::function<void(const QString &komentarz, int wiersze)> poczatek;
    // The members' rows of the next position: how many.
    std::function<void(int wiersze)> wierszePozycji;
    // One member's row done; false: the user chose to stop.
    std::function<bool()> krokPozycji;
    // One row done; false: the user chose to stop.
    std::function<bool()> krok;
    // The work ended, however it ended (called once after `poczatek`).
    std::function<void()> koniec;
};

// The arguments of the group fill: the report table ("JB" + the type), the
// period, the local government and the group (the unit id of the group), and
// where the progress goes.
struct TparSumujJBwGrupie {
    QString tabela;
    QString ROK;
    QString KWARTAL;
    int ID_JST = 0;
    int ID_GRUPY = 0;
    PostepSumowaniaUNZ postep = {};
};

class TdtmSprawJB_UNZ : public TdtmSprawJB {
    Q_OBJECT
public:
    explicit TdtmSprawJB_UNZ(QObject *owner = nullptr, const KontekstSesji *kontekst = nullptr);

    db::MemTable *MemUNZ;        // the rows of the open version, in KOLEJ order
    db::MemTable *MemUNZR;       // their rounded copy (Rb-UN views; never saved)
    db::MemTable *MemS_UNZpoz;   // the positions a new report was made of
    db::DataSource *SrcUNZ, *SrcUNZR, *SrcS_UNZpoz;

    // The type of the open report, "UN" or "UZ" (stored on every acquire).
    const QString &Typ() const { return m_typ; }
    void UstawTyp(const QString &typ) { m_typ = typ; }

    // While set, a posted row does not recompute the parent sums (loads,
    // rounded copies, group fills, a version that may not be edited). Set
    // from creation; the form clears it for an editable open version.
    bool SumyWstrzymane = true;
    // The form's recomputation after a row of MemUNZ is posted.
    std::function<void()> PoZapisieWiersza;

    // The rows of a new report of the type: one zeroed row per position of
    // the type valid over the whole period of `klucz`, with the unit's codes
    // and the header's report date; one transaction. Raises on failure.
    void UtworzPozycjeUNZ(const QString &typ, int IDSPRAW, const KluczSprawozdania &klucz);

    // A unit group's report: every row gets the sums of its position over the
    // current versions of the members' reports of the period (the group
    // itself never counts); a position whose MNOZNIKSUM is 999 or -999 adds
    // the members' amounts as absolute values; a row whose code is not in the
    // dictionary of the period gets zeros. Rb-UN keeps its KWOTA7. The
    // parents are the form's to recompute. The progress (par.postep) is told
    // the rows and the member rows of each; a step it answers false stops the
    // fill. The rows are written only when every sum is known: a failure or a stop
    // leaves the report as it was, is reported (a stop quietly) and answers
    // false. SumyWstrzymane and the check of amounts are put back in any case.
    bool SumujJBwGrupie(const TparSumujJBwGrupie &par);

private:
    void przygotujPola();
    QString m_typ = QStringLiteral("UN");
};

// The family's report types (OpisTypuSprawozdania), declared with its registration.
void ZadeklarujTypyUNZ();
