#pragma once
// The input form of the report of non-expiring expenditures ("Rb28 - NWS"):
// the classification-grid form (TfrmInpKlasyfikacji) over MemNWS of the NWS
// module, each row with the plan and the execution, the cells checked
// against the expenditure paragraphs; below the grid the summary of the
// current row's chapter (its sums and control number). No partial reports,
// no sum rows.
//
// The summaries by chapter and by section are rebuilt when the cursor moves
// to another row of an open version, and for every printout and CSV export.
// Its own commands: four printouts (plain, e-signed, with the summary by
// sections, with the sums by sections), the CSV export, the xlsx export of
// this report or of every unit's, and the copy to the clipboard.
//
// InpNWSJB::OtworzSprawozdanie opens it through the report opener
// (OtwarcieFormularza): the report session, a unit group's summary offered,
// the form shown modally, the session always ended.
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "reports/revenue/non-expiring/WydrukNWS.h"

class QFrame;
class TPodglad_D;
class TdtmSprawJB_NWS;

class TfrmInpNWSJB : public TfrmInpKlasyfikacji {
    Q_OBJECT
public:
    // The NWS session is open: the NWS module is the current report module.
    explicit TfrmInpNWSJB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TfrmInpNWSJB() override;

    TdtmSprawJB_NWS *Modul() const { return m_modul; }

    // ---- the hooks of the controller ------------------------------------------------------------
    void PrzeliczWszystkieSumy() override {}
    void SumujCzastkowe() override {}
    void PrzeliczIZapisz() override {}
    bool PodwojoneWiersze() override { return false; }
    void Drukuj() override { DrukujWariant(WydrukNWS::Wariant::Sprawozdanie); }

    // ---- what the controls do --------------------------------------------------------------------
    // The summaries rebuilt when the rows may be changed (an open version,
    // nothing being typed, the events on); nothing otherwise.
    void LiczPodsumowania();
    // The cursor moved to another row: the summaries follow, the current row's labels.
    void ZmianaWiersza() override;
    // A printout: its template of the period, the addressee asked, the
    // report saved, the summaries rebuilt, the preview; the main template
    // loaded again afterwards in any case.
    void DrukujWariant(WydrukNWS::Wariant wariant);
    void EPodpisClick() override { DrukujWariant(WydrukNWS::Wariant::EPodpis); }
    // The CSV export of the printout (the addressee asked, saved, summaries rebuilt).
    void EksportujCSV() { EksportCsvClick(); }
    // The rows to the clipboard (saved first).
    void KopiujDoSchowka() { DoSchowkaClick(); }
    QString EksportXlsxWszystkie() override;

    // ---- controls --------------------------------------------------------------------------------
    QFrame *PanelPodsumowania = nullptr;
    // The revenue form's preview, made with the form.
    TPodglad_D *Podglad = nullptr;

protected:
    void zbudujPodSiatka(QVBoxLayout *uklad) override;
    void zbudujMenuDruku() override;
    void poPodlaczeniuSiatki() override;
    void pokazPodsumowanie() override;
    void poWczytaniuWersji() override { ZmianaWiersza(); }
    void przygotujWydruk() override;
    void pokazPodglad() override;
    void poWydruku() override;

private:
    TdtmSprawJB_NWS *m_modul = nullptr;
};

namespace InpNWSJB {
// Opens the unit's NWS report of the session period (from the import
// buffer read-only). The session always ends with the form.
void OtworzSprawozdanie(bool zBufora, int idBufora);
} // namespace InpNWSJB
