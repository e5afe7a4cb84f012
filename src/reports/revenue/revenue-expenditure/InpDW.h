#pragma once
// The input form of the revenue report (Rb-27S, "D") and the expenditure
// report (Rb-28S, "W"): the classification-grid form (TfrmInpKlasyfikacji)
// over the type's rows of the D/W module with the header cells above the
// grid, the sums of the current row's rozdział below it (computed, and kept
// by hand in manual mode), the sorting, the partial reports and the
// printouts and exports of the two types; the column rules are KolumnyD2's
// and KolumnyW2's.
//
// TfrmInpD2JB and TfrmInpW2JB give what is their own (the columns, the
// templates, the expenditure form's editing rules and group rows are kept
// here behind the type); each unit's OtworzSprawozdanie opens its form
// through OtworzSprawozdanieDW and the report opener (OtwarcieFormularza).
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "reports/revenue/revenue-expenditure/KolumnyD2.h"
#include "reports/revenue/revenue-expenditure/KolumnyW2.h"

class QCheckBox;
class QLineEdit;
class PasekKolumn;
class TdtmSprawJB_DW;

// What a form of the two types is made of: the classification-grid form's
// description and what only these two types have.
struct OpisFormularzaDW : OpisFormularzaKlasyfikacji {
    QVector<KomorkaNaglowka> naglowek;   // the header cells above the grid
    // Templates (objects; their versions are loaded) of the printouts with
    // sums by paragraph, with the plan's execution in percent, of the partial reports.
    QString szablonPar, szablonR, szablonCzastkowych;
    // The Excel template and its sheet.
    QString szablonExcel, arkuszExcel;
    // The expenditure form's switches (the editing rules, the grouping mode).
    PrzelacznikiW2 w;

    // What is named alike for both types ("TfrmInpD2JB", "GridD",
    // "srcMemD2Loc", "jb_frSprD.frf" and its "_csv", "_par", "_R",
    // "_epodpis", "jb_D2.xls", the xlsx column widths).
    static OpisFormularzaDW Typu(const QString &typ);
};

class TfrmInpDW : public TfrmInpKlasyfikacji {
    Q_OBJECT
public:
    ~TfrmInpDW() override;

    const QString &Typ() const { return m_opis.typ; }
    bool Wydatki() const { return m_opis.typ == QLatin1String("W"); }
    TdtmSprawJB_DW *Modul() const { return m_modul; }
    db::MemTable *Sumy() const;

    // ---- the hooks of the controller ------------------------------------------------------------
    void ZatwierdzWiersze() override;
    void PrzeliczWszystkieSumy() override;
    void SumujCzastkowe() override;
    void PrzeliczIZapisz() override;
    bool PodwojoneWiersze() override;
    void Drukuj() override;
    // The header cells over the column from the top down ("Zobowiązania wg
    // stanu na koniec okresu spraw., ogółem").
    QString NazwaKolumny(const QString &pole) const override;

    // ---- what the controls do ---------------------------------------------------------------------
    // The rows in the order dział, rozdział, paragraf or paragraf, dział, rozdział.
    void Sortuj(bool wgParagrafu);
    // The sum panels' buttons and switch.
    void PrzeliczSumyClick();
    void KopiujSumyClick();
    void SumujRecznieClick(bool reczne);
    // The printouts besides the shared ones: with sums by paragraph, with
    // the plan's execution in percent; the partial reports; Excel (plain or
    // descriptive).
    void DrukujParClick();
    void DrukujRClick();
    void RaportCzastkowychClick();
    void EksportExcelClick(bool opisowy);
    // The row change: the rozdział's sums and the expenditure form's editing rules follow.
    void ZmianaWiersza() override;
    // The expenditure form's editing rules at a moment (nothing for revenue).
    void ZastosujRegulyEdycji(MomentEdycjiW2 moment);
    // The sum boxes (automatic, manual) of a field shown now.
    bool SumaWidoczna(const QString &pole) const;

    // ---- controls ----------------------------------------------------------------------------------
    QToolButton *BtnSortDzial = nullptr, *BtnSortPar = nullptr;
    PasekKolumn *PanelNaglowkiKolumn = nullptr;
    PasekKolumn *PanelAuto = nullptr, *PanelReczny = nullptr;
    QToolButton *BtnPrzelicz = nullptr, *BtnKopiuj = nullptr;
    QCheckBox *CbSumujRecznie = nullptr;

protected:
    TfrmInpDW(SesjaSprawozdania &sesja, OpisFormularzaDW opis, QWidget *wlasciciel);

    QWidget *zbudujNadSiatka() override;
    void zbudujPodSiatka(QVBoxLayout *uklad) override;
    void zbudujMenuDruku() override;
    void przedPodlaczeniemSiatki() override;
    void poPodlaczeniuSiatki() override;
    void zastosujStanWlasny(const StanFormularzaKlasyfikacji &stan) override;
    void przyNowymWierszu() override;
    void wartosciNowegoWiersza(db::DataSet &ds) override;
    void pokazPodsumowanie() override;
    void przygotujWydruk() override;
    void pokazPodglad() override;
    void wejscieDoKolumny(const QString &pole) override;
    bool poWyjsciuZKolumny(const QString &pole, bool wynik) override;
    void poWyjsciuZKwoty(const QString &pole) override;
    void podlaczZdarzenia() override;
    void odlaczZdarzenia() override;
    bool kolumnaKlasyfikacji(const QString &pole) const override;

private:
    void przeliczRozdzial();

    OpisFormularzaDW m_opis;
    // The sum boxes of the amount fields (automatic, manual) and the manual
    // chapter check number.
    QHash<QString, QLineEdit *> m_sumyAuto, m_sumyReczne;
    QLineEdit *m_parReczny = nullptr;
    TdtmSprawJB_DW *m_modul = nullptr;
    bool m_wierszeTylkoDoOdczytu = true;
};

// The opener of the two forms: `czastka` -1 asks for the partial report (0
// when partial reports are off) before the session begins, and giving the
// choice up opens nothing; from the import buffer the report is shown
// read-only. A unit group's open report may be summed again from its
// members. The session always ends with the form.
void OtworzSprawozdanieDW(const QString &typ, bool zBufora, int idBufora, int czastka,
                          const std::function<std::unique_ptr<TfrmInpDW>(SesjaSprawozdania &)> &utworz);

// The module of the session when it is the family's (nullptr otherwise).
TdtmSprawJB_DW *ModulDW(const SesjaSprawozdania &sesja);
