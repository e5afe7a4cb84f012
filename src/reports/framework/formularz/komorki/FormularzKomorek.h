#pragma once
// The frame of the debt report forms laid out as edit cells ("Ed_" + the
// field's name), one cell per amount of a report's wide row: the form frame
// (TFrmInpJB) with a page control, and groups of cells built as cell
// matrices (MacierzPol), each bound to its data source, registered for the
// keyboard navigation and painted by the report's state (StanKomorek). A
// family's form derives from it, builds its pages and groups, and overrides
// what its report needs:
//   - KomorkaWejscie: a cell got the focus (base: the error description of
//     its field in the status memo);
//   - KomorkaWyjscie: a cell was left, its text written to the field (base:
//     nothing; the liabilities form sums there);
//   - KrawedzGrupy: a key asked to go before the first cell of a group or
//     past its last (base: the previous or the next shown page);
//   - SzablonWydruku: the template file of a printout variant;
//   - EksportXlsxWszystkichSprawozdan: "Eksport wszystkich sprawozdań" (base:
//     every unit of the period).
// The buttons "E-Podpis" and "Xlsx" come at the end of the bar above the
// pages (DodajPrzyciskiWydruku), shown and enabled by the configuration.
// Sum cells named by OznaczSumy are painted as sums; OznaczBledneSumy paints
// the text of disagreeing sums red.
#include "reports/framework/formularz/komorki/StanKomorek.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/formularz/MacierzPol.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>

class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TEksportXlsx;
class TdtmDrukJB;
class TdtmSprawJB;
namespace db {
class DataGrid;
class DataSet;
class DataSource;
class FieldBinder;
class MemTable;
} // namespace db

class TFrmKomorkiJB : public TFrmInpJB {
    Q_OBJECT
public:
    explicit TFrmKomorkiJB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TFrmKomorkiJB() override;

    // The pages of the report (in Obszar), and a bar above them for the family's buttons.
    QTabWidget *PCtrl = nullptr;
    QHBoxLayout *PasekFormularza = nullptr;

    // A group of cells: a matrix of `uklad` on `rodzic` (placed in `siatka`
    // from (w0, k0) on), bound to `zrodlo`, painted as `rodzaj`, on `strona`
    // of the page control (nullptr: not on a page).
    MacierzPol *DodajGrupe(int numer, const UkladMacierzy &uklad, QWidget *rodzic, QGridLayout *siatka, int w0, int k0,
                           db::DataSource *zrodlo, RodzajKomorki rodzaj, QWidget *strona);
    // The cell of a field (nullptr when there is none).
    QLineEdit *Komorka(const QString &pole) const;
    MacierzPol *Grupa(int numer) const;
    QList<int> Grupy() const;

    // These fields' cells are sums.
    void OznaczSumy(const QSet<QString> &pola);
    // Every cell as the report's state says.
    void UstawStanKomorek(bool zapisywalny, bool reczneSumy);
    // The amounts of the tables shown with decimals, their typing checked
    // (two decimals at most) while the version may be changed; the rate
    // fields `oprocentowanie` of those tables shown "0.00" and not checked.
    void UstawFormatyKwot(const QList<db::MemTable *> &tabele, bool zapisywalny, const QStringList &oprocentowanie);
    // The text of these sum cells of a group red, of its other sum cells as usual.
    void OznaczBledneSumy(int grupa, const QSet<QString> &bledne);
    bool BlednaSuma(const QString &pole) const { return m_bledne.contains(pole); }
    // The background and the text colour a cell shows.
    QColor TloKomorki(const QString &pole) const;

    // Shows the page (when shown) that comes before or after `strona`; false when there is none.
    bool SasiedniaStrona(QWidget *strona, int kierunek);

    // ---- the printout and the workbooks -------------------------------------------------------------
    QToolButton *btnXlsx = nullptr, *BtnViewEPodpis = nullptr;
    QAction *ActionPodpis = nullptr, *Eksportdoxlsx1 = nullptr, *Eksportwszystkichsprawozda1 = nullptr;
    // A stretch, then "E-Podpis" (the signed printout) and "Xlsx" (this
    // report; its menu "Eksport do xlsx", "Eksport wszystkich sprawozdań").
    void DodajPrzyciskiWydruku();
    // The printout, 0 plain or 1 electronically signed: the variant's
    // template, the addressee, the preview.
    virtual void PodgladWydruku(int wariant);
    // The metadata rows of a sheet; 6.
    virtual int EksportXlsxMetryka(TEksportXlsx &xlsx);
    // "Eksport wszystkich sprawozdań"; the written file.
    virtual QString EksportXlsxWszystkichSprawozdan();
    void BtnViewClick() override;
    // "E-Podpis" and "Xlsx" by the configuration, then the frame's buttons.
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    // The frame's, and the controls of the tables the form shows.
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;

    // ---- building the pages -----------------------------------------------------------------------
    // A page of the page control, named.
    QWidget *NowaStrona(const char *nazwa, const QString &tytul);
    // `tresc` on `strona`, scrolled when the window is smaller than its cells; `tresc`.
    static QWidget *Przewijana(QWidget *strona, QWidget *tresc);
    // A caption: a raised, centred heading, or a plain label left-aligned.
    static QLabel *Napis(QWidget *rodzic, const QString &tekst, bool naglowek = true);
    // Shows the grid's columns of `pola` in that order and hides the others.
    static void PokazKolumny(db::DataGrid *siatka, const QStringList &pola);
    // The model column of a field in the grid (letter case ignored); -1 when none.
    static int KolumnaPola(const db::DataGrid *siatka, const QString &pole);

    // The cell of `pole` takes the focus when it may be typed into.
    void FokusNaKomorce(const QString &pole);

    // The window caption: the report symbol of the form's type, " - " and
    // the name of the unit selected in the main window (set at creation and
    // again when the form is first shown).
    void UstawTytulFormularza();

    // A row of a list refused by its check (a before-post run while the
    // grid changes rows, a key is handled or the form saves): told once the
    // handler has returned, in the box of the debt forms' checks; `pokaz`
    // (the list's page, its grid, the column to mend) runs before the box
    // and again after it. One refusal is told at a time.
    void PowiedzOdmoweWiersza(const QString &komunikat, std::function<void()> pokaz);

    // The addressee of a printout, always asked (the chooser on the report
    // module's dictionary database): 1 when one was chosen.
    int WybierzAdresata();

protected:
    // The template file of a printout variant; empty: no printout.
    virtual QString SzablonWydruku(int wariant) const;
    // The module's tables the form shows. None by default.
    virtual QList<db::MemTable *> TabeleFormularza() const;
    // The print module, with the IDSPRAW of the header shown in `idSpraw`;
    // nullptr when there is no print module or no header (nothing to print).
    TdtmDrukJB *ModulWydruku(int &idSpraw);
    void showEvent(QShowEvent *zdarzenie) override;
    // Once the form is on the screen (queued), `przelicz` run as a control's
    // action (wykonaj): the recount a unit group's report is offered when the
    // form is shown.
    void PoPokazaniuFormularza(const char *kontekst, std::function<void()> przelicz);

    virtual void KomorkaWejscie(QLineEdit *komorka, int grupa);
    virtual void KomorkaWyjscie(QLineEdit *komorka, int grupa);
    virtual void KrawedzGrupy(int grupa, int wynik);

private:
    struct Grupa_ {
        int numer = 0;
        MacierzPol *macierz = nullptr;
        db::DataSource *zrodlo = nullptr;
        db::FieldBinder *wiazanie = nullptr;
        RodzajKomorki rodzaj = RodzajKomorki::Zwykla;
        QWidget *strona = nullptr;
        QGridLayout *siatka = nullptr;
        int w0 = 0, k0 = 0;
    };
    const Grupa_ *grupa(const QObject *komorka) const;
    void zdarzenieKomorki(QObject *obiekt, QEvent *zdarzenie);
    void pomaluj(QLineEdit *komorka);
    db::FieldBinder *wiazanie(db::DataSource *zrodlo);
    // The fields of a group's cells without a label of their own are named
    // as the page labels the cell: its row caption and its column heading.
    void nazwijPola(const MacierzPol &m, QGridLayout *siatka, int w0, int k0, db::DataSource *zrodlo);
    // A text the field refused: told once control is back in the event
    // loop, then the cell takes the focus again with the text selected.
    void odmowa(QWidget *komorka, const QString &komunikat);
    void pokazOdmowe();

    QList<Grupa_> m_grupy;
    QHash<db::DataSource *, db::FieldBinder *> m_wiazania;
    QSet<QString> m_sumy, m_bledne;
    QHash<QString, QColor> m_tla;
    QObject *m_filtr = nullptr;
    bool m_pokazany = false;
    // The refusal waiting to be told, and whether one is being told now.
    QPointer<QLineEdit> m_odrzucona;
    QString m_odmowa;
    bool m_odmowaCzeka = false, m_mowiOdmowie = false, m_odmowaWierszaCzeka = false;
    // The labels given to the fields, taken back when the form goes.
    QList<QPair<QPointer<db::DataSet>, QString>> m_nazwanePola;
};

namespace FormularzKomorek {

// Opens the report `typ` of the session's unit and period (of the plan row
// `podtyp` of a planned type; 0 or less: the user chooses it), or from the
// import buffer `idBufora` for a read-only look, in the form `utworz` makes
// on the session's report module, shown modally; the user may change it
// with the right "Modyfikacja". `poZamknieciu` runs on the session's module
// before the session ends, which it does whatever happens. Through the
// report opener (OtwarcieFormularza): a cancelled opening ends quietly, a
// failure goes on to the caller.
void OtworzSprawozdanie(const QString &typ, bool zBufora, int podtyp, int idBufora,
                        const std::function<std::unique_ptr<TFrmKomorkiJB>(SesjaSprawozdania &, TdtmSprawJB &)> &utworz,
                        const std::function<void(TdtmSprawJB &)> &poZamknieciu = {});

} // namespace FormularzKomorek
