#pragma once
// The input form of the Rb-50 report of a budget part (type "RB50"): the
// budget part's form (TfrmInpCzesciBudzetowej) over its own rows
// (TabeleRB50: InpRB50 and InpRB50SUM), one tab per kind of row and level of
// the local government as the unit's kind shows them (ZakladkiRB50), the
// code, section, chapter, paragraph and its fourth digit with the plan and
// the execution; every chapter of a tab has one sum row with its control
// number, kept by the rows (automatic sums) or typed by the user (manual
// sums, the computed values shown beside them).
//
// The rows come from the report module's MemRB50 when a version is loaded
// and go back into it before every save (sum row first, orphan sum rows
// dropped). An imported report (ZRODLODAN "X") that is open and editable gets
// its chapter sums rebuilt and saved when the form is shown; nothing else
// (the export of every unit's report, another version) saves a report it did
// not change.
//
// Printouts: plain, rounded to whole złoty and e-signed, each from its
// period's template (SzablonyRB50) over the stored rows (WydrukRB50); the
// xlsx sheet of this report (with what is typed) or of every unit's report
// of the same budget part (saved first).
//
// A new row, like the cursor after a cancelled or deleted row, starts in the
// section column; the code (KOD) is keyed by going back to it. The rows are
// shown in the order of section or of paragraph (the sort buttons).
//
// InpRB50JB::OtworzSprawozdanie opens it through the report opener; a unit
// group's open report is rebuilt from its members first.
#include "reports/plans/rb50/FormularzCzesciBudzetowej.h"
#include "reports/plans/rb50/TabeleRB50.h"

class QTabBar;

class TfrmInpRB50JB : public TfrmInpCzesciBudzetowej {
    Q_OBJECT
public:
    // The Rb-50 session is open: the Rb module is its module.
    explicit TfrmInpRB50JB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TfrmInpRB50JB() override;

    TabeleRB50 &Tabele() const { return *m_tabele; }

    // ---- the hooks of the controller ------------------------------------------------------------
    // Before every save: the chapter sums, then the form's rows into MemRB50.
    void PrzeliczWszystkieSumy() override;
    // The budget part's sums, a tab's named by its caption.
    QVector<ZbiorSum> ZbioryDoSum() override;
    // An imported report shown open and editable: sums forced and saved.
    void PrzeliczIZapisz() override;
    void Drukuj() override { DrukujSprawozdanie(false, 0); }

    // ---- operations ------------------------------------------------------------------------------
    // The form's rows from MemRB50 (the chapter sums computed while the report may be changed).
    void WczytajDoFormularza() override;
    // The form's rows into MemRB50.
    void ZapiszZFormularza();
    // The active tab by its page index (ZakladkiRB50), the grid's columns with it.
    void UstawFiltrZakladki(int indeks);
    int AktywnaZakladka() const { return m_zakladka; }
    // The report label's remark (UWAGI of the header), trimmed.
    QString UwagaNaglowka() const;
    // A printout: `zaokraglony` the rounded one; `wariant` 1 the e-signed one.
    void DrukujSprawozdanie(bool zaokraglony, int wariant);
    void EPodpisClick() override { DrukujSprawozdanie(false, 1); }

    // ---- controls --------------------------------------------------------------------------------
    QTabBar *PCtrl = nullptr;
    QLineEdit *EdSum_PAR = nullptr, *EdSum_R1 = nullptr, *EdSum_R2 = nullptr;
    QLineEdit *Ed_APAR = nullptr, *Ed_AKW1 = nullptr, *Ed_AKW2 = nullptr;
    QAction *DrukujBezGroszy = nullptr;

protected:
    QWidget *zbudujNadSiatka() override;
    void zbudujPodSiatka(QVBoxLayout *uklad) override;
    void zbudujMenuDruku() override;
    void przyNowymWierszu() override;
    int pierwszaKolumnaWiersza() const override;
    bool podzialkaPoprawna() override;
    // The fourth digit is cleared to "0", the codes to nothing, the amounts to 0.
    QVariant wyczyszczonaWartosc(const QString &pole) const override;
    void wartosciNowegoWiersza(db::DataSet &ds) override;
    void poWczytaniuWersji() override;
    void zastosujStanWlasny(const StanFormularzaKlasyfikacji &stan) override;
    bool poWyjsciuZKolumny(const QString &pole, bool wynik) override;
    bool kolumnaKlasyfikacji(const QString &pole) const override;

    QStringList kluczRozdzialu(const QString &DZIAL, const QString &ROZDZIAL) const override;
    bool czwartaWymagana() const override { return m_tabele->ZCzwartaCyfra(m_tabele->Symbol()); }
    void zapiszArkusz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka) override;
    void wczytajZModulu() override;
    std::vector<db::MemTable *> tabeleEksportu() const override;
    void poEksporcie() override { UstawFiltrZakladki(m_zakladka); }
    void ustawZbioryWydruku(db::Database &baza, db::MemTable &naglowek, int IDSPRAW) override;

private:
    TfrmInpRB50JB(SesjaSprawozdania &sesja, TabeleRB50 *tabele, QWidget *wlasciciel);
    void zmianaZakladki(int pozycja);
    void ustawKolumnyZakladki();

    QPointer<TabeleRB50> m_tabele;
    int m_zakladka = 0;
    bool m_zaokraglony = false;
};

namespace InpRB50JB {
// Opens the unit's Rb-50 of the session period for the plan row `podtyp`
// (0: the user chooses), from the import buffer read-only.
void OtworzSprawozdanie(bool zBufora, int podtyp, int idBufora);
} // namespace InpRB50JB
