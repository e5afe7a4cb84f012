#pragma once
// What the input forms of a budget part's report with one sum row per
// chapter share (Rb-50, Rb-27ZZ): the classification-grid form over its
// TabeleRozdzialow and the Rb report module, titled with the report symbol
// and the plan row's budget part, with
// - the budget part's name and the order buttons (section or paragraph first) above the grid;
// - the sum mode switch (automatic, or manual sums typed into their panel,
//   the computed values beside them) and the copy button of the computed values;
// - the current chapter's sum recomputed when the cursor leaves a complete row;
// - the printout from the period's template (plain or e-signed) over the
//   stored rows, the preview;
// - the xlsx sheet of this report (what is typed) or of every unit's report
//   of the same budget part (what was typed is saved first; the form's own
//   report comes back as stored, nothing of it written by the export);
// - the opener of the form (InpRB50JB, InpRBZZJB).
//
// A form gives its description, its tables and checks, builds its panels
// with the helpers below and says through the hooks what is its own (the
// chapter key, the sheet, the printout's data sets).
#include "reports/framework/formularz/klasyfikacja/FormularzKlasyfikacji.h"
#include "reports/plans/rb50/TabeleRozdzialow.h"

#include <QPointer>
#include <vector>

class QCheckBox;
class QFrame;
class QLineEdit;
class TEksportXlsx;
class TdtmSprawJB_RB;
struct KontekstSesji;
struct MetrykaSprawozdania;
namespace db {
class Database;
} // namespace db

namespace FormularzCzesci {

// The Rb module of the session (nullptr when it is another one).
TdtmSprawJB_RB *ModulRB(const SesjaSprawozdania &sesja);
// The report year is 2004 or later.
bool Od2004(const TdtmSprawJB_RB *m);
// The end of the session period.
QDate KoniecKontekstu(const TdtmSprawJB_RB *m);

// What the forms share in their layout: the grid "GridPD" over the type's rows
// ("DSInp" + typ + "Loc" its current row), the remark "Uwagi", the workbook
// prefix of the type.
OpisFormularzaKlasyfikacji Opis(const QString &typ, const QString &symbol, const QString &podpowiedzUwag);

// The owner of the form's own tables: the module (they live with it until
// the form lets them go, the grid and its sources gone by then); the form
// cannot be made without it.
QObject *WlascicielTabel(SesjaSprawozdania &sesja);

// Opens the form of `typ` for the unit's report of the session period and
// plan row `podtyp` (from the import buffer when `zBufora`); `wiersze` the
// module's memory table of the report's rows; `forma` makes the form.
using Forma = std::function<std::unique_ptr<TfrmInpKlasyfikacji>(SesjaSprawozdania &sesja, OtwarcieKlasyfikacji &o,
                                                                   TdtmSprawJB_RB &modul, const KontekstSesji &k)>;
void Otworz(const QString &typ, bool zBufora, int podtyp, int idBufora, db::MemTable *TdtmSprawJB_RB::*wiersze,
            const Forma &forma);

} // namespace FormularzCzesci

class TfrmInpCzesciBudzetowej : public TfrmInpKlasyfikacji {
    Q_OBJECT
public:
    ~TfrmInpCzesciBudzetowej() override;

    TdtmSprawJB_RB *Modul() const { return m_modul; }

    // ---- the hooks of the controller ------------------------------------------------------------
    void SumujCzastkowe() override {}
    bool PodwojoneWiersze() override { return false; }
    void ZatwierdzWiersze() override;
    // Every row (of every tab too) by its chapter key, the fields that part
    // the report before dział and rozdział.
    QVector<ZbiorSum> ZbioryDoSum() override;
    void ZastosujStan(const StanFormularzaKlasyfikacji &stan) override;
    void PokazTytul(const QString &tytul) override;

    // ---- operations ------------------------------------------------------------------------------
    // The form's rows from the report module.
    virtual void WczytajDoFormularza() = 0;
    // The sum switch: manual (true) or automatic (the way back asks first).
    void UstawSumowanieReczne(bool reczne);
    // The computed values of the current chapter into its sum row.
    void KopiujWyliczone();
    // The current row's chapter sum recomputed (a complete row, the form ready).
    void PrzeliczSumeRozdzialu();
    // The rows in the order of section, chapter, paragraph (false) or of
    // paragraph, section, chapter (true).
    void Sortuj(bool wgParagrafu);
    // The sheet of this report (what is typed); the written file.
    QString EksportujXlsx();
    // One sheet per unit with a report of this type of the same budget part (saved first).
    QString EksportXlsxWszystkie() override;

    // ---- controls --------------------------------------------------------------------------------
    QLineEdit *EdNazwaCzB = nullptr;
    QCheckBox *RxSwitch1 = nullptr;
    QFrame *PanelSum = nullptr, *PanelSumReczny = nullptr;
    QToolButton *RxSpeedButton2 = nullptr;
    QToolButton *BtnSortD = nullptr, *BtnSortP = nullptr;

protected:
    TfrmInpCzesciBudzetowej(SesjaSprawozdania &sesja, const OpisFormularzaKlasyfikacji &opis, TabeleRozdzialow *tabele,
                            QWidget *wlasciciel);

    // The form's own tables, owned by the module (FormularzCzesci::WlascicielTabel).
    template <class Tabele>
    static Tabele *noweTabele(SesjaSprawozdania &sesja)
    {
        return new Tabele(FormularzCzesci::Od2004(FormularzCzesci::ModulRB(sesja)), FormularzCzesci::WlascicielTabel(sesja));
    }

    // ---- what the form adds ------------------------------------------------------------------------------
    // The key of a chapter of the rows shown (the sum table's key).
    virtual QStringList kluczRozdzialu(const QString &DZIAL, const QString &ROZDZIAL) const = 0;
    // A complete row of the rows shown has PAR4.
    virtual bool czwartaWymagana() const = 0;
    // The manual sums' panel is shown (manual mode).
    virtual bool panelSumRecznychWidoczny() const { return !automatyczne(); }
    // The sheet of the report the tables hold.
    virtual void zapiszArkusz(TEksportXlsx &xlsx, const QString &nazwa, const MetrykaSprawozdania &metryka) = 0;
    // The tables filled from the report module (another unit's report during the export).
    virtual void wczytajZModulu() = 0;
    // Every table another unit's report passes through.
    virtual std::vector<db::MemTable *> tabeleEksportu() const = 0;
    // After an export (the form's own rows are back).
    virtual void poEksporcie() {}
    // The printout's data sets of the stored report `IDSPRAW`.
    virtual void ustawZbioryWydruku(db::Database &baza, db::MemTable &naglowek, int IDSPRAW) = 0;

    // ---- helpers of the panels --------------------------------------------------------------------------
    // The budget part's name (a row of `uklad`).
    void dodajNazweCzesci(QWidget *panel, class QVBoxLayout *uklad);
    // The order buttons in a new row.
    class QHBoxLayout *przyciskiPorzadku(QWidget *panel);
    // The sum mode switch, the copy button (the manual sums' panel takes
    // it), and the sum table's formats and changes followed.
    QCheckBox *przelacznikSum(QWidget *rodzic);
    QToolButton *przyciskKopiowania();
    void sledzSumy();
    // After zbuduj(): the xlsx button and menu export this form's sheet; the
    // form takes the keyboard back from a dropped-down list.
    void poZbudowaniu();
    // A dropped-down list of `lista` has its own window: once a choice is made
    // or dropped the form takes the keyboard back; Tab in it takes the entry
    // it stands on and moves on as Tab in the list does.
    void wracajZListy(ListaKlasyfikacji *lista);
    // After a load: the budget part's name, the sum mode of the version.
    void pokazCzescITrybSum();
    // The sum controls follow a state.
    void zastosujStanSum(const StanFormularzaKlasyfikacji &stan);
    // A printout of template `obiekt` (its main template `glowny`), e-signed or not.
    void drukuj(const char *metoda, const QString &obiekt, const QString &glowny, bool ePodpis);

    bool automatyczne() const;
    QDate koniecOkresu() const;
    QString typ() const { return opisKlasyfikacji().typ; }
    static QString tekst(const db::DataSet &d, const char *pole);

    void pokazPodsumowanie() override;
    // Leaving the grid with a row whose classification is wrong offers to drop the row.
    void poWyjsciuZSiatki() override;
    // The current row's codes are complete and its section and chapter known.
    virtual bool podzialkaPoprawna() = 0;
    // A classification repeated in the rows shown is refused with its own
    // message, the row staying in edit.
    void podlaczZdarzenia() override;
    void odlaczZdarzenia() override;
    void przygotujWydruk() override;
    void pokazPodglad() override;
    void ZmianaWiersza() override;

    TdtmSprawJB_RB *m_modul = nullptr;
    QPointer<TabeleRozdzialow> m_tabeleRozdzialow;
    bool m_gotowy = false;
    bool m_przelaczanie = false;

    // The caption without the changes mark: the symbol and the budget part's name.
    QString tytulBazowy() const;

private:
    void pokazTrybSum();
};
