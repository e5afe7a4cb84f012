#pragma once
// What the classification-grid input forms (the revenue and expenditure
// reports D and W, the non-expiring expenditure report NWS) share: a plain
// window in the input forms' frame (RamkaFormularza) over the frame's
// controller (SterownikInpJB: rights, versions, saving, the report's
// commands, as for every input form), SterownikWierszyKlasyfikacji (what the
// grid adds: events, error marks, partial reports, sums, printouts),
// SterownikSiatki (cell movement) and the family's cell and row checks
// (KontrolaKomorekKlasyfikacji) with
// - the report date and the versions band above the grid;
// - the grid of classification rows over the family's row table, its
//   columns (KolumnaKlasyfikacji) titled, ordered and locked as the states
//   say, the dictionary list of a classification cell, F5 and Shift+Delete;
// - the current row's labels and remark ("U") under it;
// - the command bar: the row navigator, deletion, correction,
//   verification, error marks, approval, reopening, the label, the unit's
//   data, the print button with its menu, the e-signed printout, xlsx and
//   the close menu;
// - the row handlers (a new row takes the section of the row it was
//   inserted from, the row check before a post, the modified mark), the
//   showing, activation and closing of the form;
// - the printouts and exports routed through the controller (the e-signed
//   printout, CSV, xlsx of this report or of every unit's, the clipboard).
//
// A form derives from it, gives its description (OpisFormularzaKlasyfikacji,
// its columns too), makes its cell and row checks (m_kontrola) and calls
// zbuduj(); what is its own it adds through the virtual hooks below (the
// panels over and under the grid, the print menu, the preview, the
// summaries, its editing rules).
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/formularz/RamkaFormularza.h"
#include "reports/framework/formularz/SterownikSiatki.h"
#include "reports/framework/formularz/klasyfikacja/KolumnaKlasyfikacji.h"
#include "reports/framework/formularz/klasyfikacja/KontrolaKomorekKlasyfikacji.h"
#include "reports/framework/formularz/klasyfikacja/SterownikWierszyKlasyfikacji.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <memory>

class QAction;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class ListaKlasyfikacji;
class WidokSiatki;
namespace db {
class DataGrid;
class DataSet;
class DataSource;
class MemTable;
} // namespace db

// What a classification-grid form is named and made of.
struct OpisFormularzaKlasyfikacji {
    QString typ;                  // "D", "W", "NWS"
    QString klasa;                // "TfrmInpD2JB": the contexts of reported failures
    QString nazwaSiatki;          // "GridD", "GridW"
    QString nazwaWierszaLoc;      // the current row's data source ("srcMemD2Loc")
    QString nazwaUwag = QStringLiteral("MemoUwagi");   // the remark editor
    QString podpowiedzUwag;       // the remark button's hint
    bool czwartaCyfra = true;     // the paragraph's fourth digit is used (and required)
    QVector<KolumnaKlasyfikacji> kolumny;   // the grid's columns in grid order
    bool wydatki = false;         // expenditure paragraphs: the clipboard's expenditure layout
    bool opisZBiezacego = true;   // a click on the current row's codes describes the classification too
    bool tekstZablokowanych = false;   // read-only amount cells keep their text visible
    bool naglowkiKolumn = false;  // the grid's titles carry the statutory labels over their numbers
    // Templates (objects; their versions are loaded), the CSV export's base
    // template (the main one when empty) and the CSV symbol.
    QString szablon, szablonCsvPodstawa, szablonCsv, szablonEPodpis, symbol;
    // The xlsx sheet: the work folder's prefix (the type when empty), declared columns and widths.
    QString prefiksXlsx;
    int kolumnyXlsx = 18;
    QList<int> szerokosciXlsx;
};

class TfrmInpKlasyfikacji : public QDialog, public HakiFormularzaKlasyfikacji {
    Q_OBJECT
public:
    ~TfrmInpKlasyfikacji() override;

    // The frame's controller (as every input form's) and the grid's.
    SterownikInpJB &Sterownik() { return m_sterownikRamki; }
    SterownikWierszyKlasyfikacji &Klasyfikacja() { return m_sterownik; }
    // The report session of the form (its module, print and verification
    // modules, input state and context); it outlives the form.
    SesjaSprawozdania &Sesja() const { return m_sesja; }
    SterownikSiatki &Komorki() { return *m_komorki; }
    KontrolaKomorekKlasyfikacji &Kontrola() { return *m_kontrola; }
    db::MemTable *Wiersze() const { return m_wiersze; }
    const QVector<KolumnaKlasyfikacji> &Kolumny() const { return m_kolumny; }
    // The paragraph's fourth digit is used (and required).
    bool CzwartaCyfra() const { return m_opisKlasyfikacji.czwartaCyfra; }
    // The grid's columns over the rows, in grid order (the clipboard and xlsx take it).
    UkladSiatki Uklad() const;
    // The grid's title of column `pole` numbered `numer`: under its statutory
    // label, line by line, where the form shows the labels.
    QString TytulKolumny(const QString &pole, const QString &numer) const;
    // The name the form shows column `pole` under, as a message names it:
    // its statutory label on one line ("Dochody wykonane"); a column without
    // one, its grid title.
    virtual QString NazwaKolumny(const QString &pole) const;

    // ---- the hooks of the controller the forms answer alike ---------------------------------------------
    void ZatwierdzWiersze() override;
    // The form's rows by dział and rozdział, every amount column of the grid.
    QVector<ZbiorSum> ZbioryDoSum() override;
    void ZastosujStan(const StanFormularzaKlasyfikacji &stan) override;
    void PokazTytul(const QString &tytul) override;
    void PokazZnaczniki(bool wlaczone) override;
    void ZamknijFormularz() override;

    // ---- what the controls do (and the error list's jump) ----------------------------------------------
    // The cursor to the first column, then to the column of `pole` (the
    // column exit and enter handling run).
    bool UstawKolumne(const QString &pole);
    // F5: the cell check forced; Shift+Delete: the cell emptied.
    void KlawiszF5();
    void WyczyscKomorke();
    // Esc in a dictionary list: the cell's old code back, the cursor to the column it came from.
    void ZamknijListe();
    // The current row's remark in the remark editor.
    void UwagiWiersza();
    // The current row's labels (and, between edits, the summary of its rozdział).
    void OdswiezBiezacyWiersz();
    // The cursor moved to another row (scrolling, a post).
    virtual void ZmianaWiersza();
    // The read-only flags of the columns as they stand now.
    bool KolumnaTylkoDoOdczytu(const QString &pole) const;
    // The standard printout (the print button), the e-signed one, the CSV
    // export of the printout, the rows to the clipboard (saved first).
    void DrukujClick();
    virtual void EPodpisClick();
    void EksportCsvClick();
    void DoSchowkaClick();
    // The workbook of this report, of every unit's report of the period:
    // the written file; empty when nothing was written. The Click variants
    // report a failure instead of raising it.
    QString EksportXlsx();
    virtual QString EksportXlsxWszystkie();
    void EksportXlsxClick();
    void EksportXlsxWszystkieClick();
    // The ready-made parts of the xlsx export.
    ArkuszXlsxKlasyfikacji ArkuszXlsx() const;

    // ---- controls ----------------------------------------------------------------------------------------
    QDateEdit *EdDataS = nullptr;
    QToolButton *BandWybS = nullptr;
    QFrame *PanelWybS = nullptr;
    db::DataGrid *GridWybS = nullptr;
    QPushButton *BtnTak = nullptr, *BtnAnuluj = nullptr;
    QLabel *LblKor = nullptr;
    db::DataGrid *Grid = nullptr;
    ListaKlasyfikacji *Lista = nullptr;
    QLabel *LblBiezacy = nullptr;
    QPlainTextEdit *MemoUwagi = nullptr;
    QToolButton *BtnU = nullptr;
    QFrame *DBNavigator1 = nullptr;
    QPushButton *BtnKor = nullptr, *BtnZakoncz = nullptr, *BtnWeryfikuj = nullptr, *btnUsunSpr = nullptr,
                *btnOtworzSpr = nullptr;
    QToolButton *BtnShowE = nullptr, *ButtonMetka = nullptr, *BtnInfo = nullptr, *BtnPomoc = nullptr;
    QToolButton *tbtnDrukuj = nullptr, *EPodpisDrukButton = nullptr, *btnXlsx = nullptr, *BtnZamknij = nullptr;
    QMenu *MenuDruku = nullptr, *MenuXlsx = nullptr;
    // The print menu's e-signed printout (the form's menu hook sets it).
    QAction *AkcjaEPodpis = nullptr;
    TRaportJB frReport1;
    // The workbook template (tests give the one of the source tree).
    QString SzablonXlsx;

protected:
    // `sesja` the open report session, `modul` the family's report module (the
    // window refuses to be made without one: `brakModulu` says so), `wiersze`
    // its row table shown through `zrodlo`.
    TfrmInpKlasyfikacji(SesjaSprawozdania &sesja, OpisFormularzaKlasyfikacji opis, TdtmSprawJB *modul,
                        db::MemTable *wiersze, db::DataSource *zrodlo, const QString &brakModulu, QWidget *wlasciciel);

    // Builds the window (the form's checks and columns are there).
    void zbuduj();
    // ---- what a form adds ------------------------------------------------------------------------------------
    // The panel above the grid (none by default).
    virtual QWidget *zbudujNadSiatka() { return nullptr; }
    // The panels under the grid.
    virtual void zbudujPodSiatka(QVBoxLayout *) {}
    // The items of the print button's menu.
    virtual void zbudujMenuDruku() = 0;
    // Before the grid takes its columns (their display widths), and after it did.
    virtual void przedPodlaczeniemSiatki() {}
    virtual void poPodlaczeniuSiatki() {}
    // The form's own part of a state (after the common controls followed it).
    virtual void zastosujStanWlasny(const StanFormularzaKlasyfikacji &) {}
    // A new row is started (before and after the cursor went to its first column).
    virtual void przyNowymWierszu() {}
    // The column a new row, a cancelled or deleted one and a refused one begin in.
    virtual int pierwszaKolumnaWiersza() const { return 0; }
    // The table holds one row only, and it holds nothing keyed (no code but
    // perhaps a section, no amount to the cent, no remark): the blank row of a new report.
    bool tylkoPustyWiersz(const db::DataSet &ds) const;
    // The values a new row starts with (the section comes after them).
    virtual void wartosciNowegoWiersza(db::DataSet &) {}
    // The summary of the current row's rozdział shown (between edits).
    virtual void pokazPodsumowanie() {}
    // A version was loaded by a command (chosen, corrected, reopened, the
    // one left after a deletion, the form's own after exporting every unit's).
    virtual void poWczytaniuWersji() { OdswiezBiezacyWiersz(); }
    // The printout's data sets and variables; the preview of the prepared printout.
    virtual void przygotujWydruk();
    virtual void pokazPodglad() = 0;
    void pokazWydruk();
    // After a printout or the CSV export (the displays are back).
    virtual void poWydruku() {}
    // The cursor's column handling: leaving (a refusal keeps the cursor),
    // before entering, entering.
    virtual bool wyjscieZKolumny(const QString &pole);
    bool przedWejsciem(const QString &pole);
    virtual void wejscieDoKolumny(const QString &pole);
    // After a column was left with its checks done: `wynik` what leaving
    // returns (the form's own rules may follow it).
    virtual bool poWyjsciuZKolumny(const QString &, bool wynik) { return wynik; }
    // An amount column was left (no list open).
    virtual void poWyjsciuZKwoty(const QString &) {}
    // The keyboard left the grid for another control of the window (no list
    // open, the cell's text taken): the current classification cell is checked.
    virtual void poWyjsciuZSiatki();
    // What Shift+Del leaves in a cell of `pole`.
    virtual QVariant wyczyszczonaWartosc(const QString &pole) const;
    virtual void podlaczZdarzenia();
    virtual void odlaczZdarzenia();

    void showEvent(QShowEvent *zdarzenie) override;
    void changeEvent(QEvent *zdarzenie) override;
    void done(int wynik) override;
    void keyPressEvent(QKeyEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

    // ---- for the forms ---------------------------------------------------------------------------------------
    // Runs an action of a control; the silent cancellation ends it quietly,
    // other failures are reported under `klasa.metoda`.
    void wykonaj(const char *metoda, const std::function<void()> &akcja);
    QString kontekst(const char *metoda) const;
    // An item of the print button's menu (disabled without an action).
    QAction *pozycjaDruku(const char *napis, const std::function<void()> &akcja);
    bool otwarty() const;   // rows may be changed here now
    virtual bool kolumnaKlasyfikacji(const QString &pole) const;
    int indeksKolumny(const QString &pole) const;
    // An editing rule's read-only flag of a column (till the next state).
    void ustawTylkoDoOdczytu(const QString &pole, bool tylkoDoOdczytu);
    const OpisFormularzaKlasyfikacji &opisKlasyfikacji() const { return m_opisKlasyfikacji; }

    SesjaSprawozdania &m_sesja;
    SterownikWierszyKlasyfikacji m_sterownik;
    SterownikInpJB m_sterownikRamki;
    std::unique_ptr<KontrolaKomorekKlasyfikacji> m_kontrola;
    std::unique_ptr<SterownikSiatki> m_komorki;
    QPointer<WidokSiatki> m_widok;
    QVector<KolumnaKlasyfikacji> m_kolumny;
    // The codes of the row the cursor stood on before a row was inserted.
    QString m_dzial, m_rozdzial, m_par;
    // Where the cursor returns and what comes back after a refused move;
    // the column is remembered on entering it (else on leaving it).
    int m_poprzedniaKolumna = 0;
    QString m_poprzedniTekst;
    bool m_kolumnaPrzyWejsciu = false;
    bool m_podlaczone = false;
    QVector<QMetaObject::Connection> m_polaczenia;

private:
    void zbudujPasekPolecen(QHBoxLayout *dol);
    void ustawKolumny();
    void sprawdzKomorke(const QString &pole, bool wymus);
    void wybranoZListy();
    // The grid (with its cell editor and the dictionary list) holds `w`.
    bool wSiatce(const QWidget *w) const;
    void zmianaFokusu(QWidget *byl, QWidget *jest);
    void wyjscieZSiatki();
    RamkaFormularza::Haki hakiRamki();

    OpisFormularzaKlasyfikacji m_opisKlasyfikacji;
    TdtmSprawJB *m_modulSprawozdan;
    db::MemTable *m_wiersze;
    db::DataSource *m_zrodlo;
    // The date, the versions band, the report's buttons, the close button and the save on close.
    RamkaFormularza m_ramka;
    db::DataSource *m_srcLoc = nullptr;   // the current row's remark and labels
    // The read-only flags the states gave the columns, and those the editing rules set since.
    QHash<QString, bool> m_tylkoDoOdczytu;
    QHash<QString, bool> m_reguly;
    bool m_wyjscieCzeka = false;   // the grid was left: its check waits for the event loop
    // A cell check runs: one it starts (a row it begins moves the cursor) does not run again.
    bool m_sprawdzanieKomorki = false;
};

// What the report opener (OtwarcieFormularza) settles around the session for
// a classification-grid form: the user's rights, the unit's, the unit
// group's sums.
struct OtwarcieKlasyfikacji {
    bool zBufora = false;
    int czastka = 0;
    bool edytowalny = false;            // rights, not from the buffer, the unit editable in the period
    bool jednostkaEdytowalna = false;
    bool grupa = false;                 // the session's unit is a unit group
    bool przeliczono = false;           // the group's rows were summed again (saved with the form)

    // Makes the form on the session; may settle the group's sums first.
    using Utworz = std::function<std::unique_ptr<TfrmInpKlasyfikacji>(SesjaSprawozdania &sesja, OtwarcieKlasyfikacji &o)>;

    // The opener's parameters of the form of `typ` on the session period (or
    // the import buffer): before the session, `wiersze` gives the family's
    // rows of a module that outlived its last form (nullptr when there is
    // none yet), made writable again, since an approved report shown last left
    // them read-only; once the session is open `utworz` makes the form, which
    // takes what was settled (and warns of doubled rows the load suffixed).
    static OtwarcieFormularza::Parametry Parametry(const QString &typ, bool zBufora, int idBufora, int czastka,
                                                   const KontekstSesji &k, std::function<db::MemTable *()> wiersze,
                                                   Utworz utworz);
    // The form takes what was settled.
    void Ustaw(TfrmInpKlasyfikacji &forma) const;
};
