#pragma once
// The input form of the revenue report (Rb-27S, "D") and the expenditure
// report (Rb-28S, "W"): a grid of classification rows over the type's rows
// of the D/W module, the header cells above it, the sums of the current row's
// rozdział below it (computed, and kept by hand in manual mode), the versions
// band and the command bar with the printouts and exports. A plain window
// over SterownikFormularzaKlasyfikacji (its state and commands),
// SterownikSiatki (cell movement) and KontrolaKomorekDW (cell and row
// checks); the column rules are KolumnyD2's and KolumnyW2's.
//
// TfrmInpD2JB and TfrmInpW2JB give what is their own (the columns, the
// templates, the expenditure form's editing rules and group rows are kept
// here behind the type); each unit's OtworzSprawozdanie opens its form: it
// starts the report session, shows the form modally and always ends the
// session (OtworzSprawozdanieDW).
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/formularz/SterownikSiatki.h"
#include "reports/revenue/SterownikFormularzaKlasyfikacji.h"
#include "reports/revenue/revenue-expenditure/KolumnyD2.h"
#include "reports/revenue/revenue-expenditure/KolumnyW2.h"
#include "reports/revenue/revenue-expenditure/KontrolaKomorekDW.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <memory>

class QAction;
class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ListaKlasyfikacji;
class PasekKolumn;
class TDoSchowkaDW;
class TdtmSprawJB_DW;
class WidokSiatki;
namespace db {
class DataGrid;
class DataSource;
class FieldBinder;
class MemTable;
} // namespace db

// What a form of the two types is made of.
struct OpisFormularzaDW {
    QString typ;                 // "D" or "W"
    QString klasa;               // "TfrmInpD2JB": the contexts of reported failures
    QString nazwaSiatki;         // "GridD", "GridW"
    bool czwartaCyfra = true;    // the paragraph's fourth digit is used
    QVector<KolumnaDW> kolumny;  // the grid's columns in grid order
    QVector<KomorkaNaglowka> naglowek;   // the header cells above the grid
    QString podpowiedzUwag;      // the remark button's hint
    bool tekstZablokowanych = false;     // read-only amount cells keep their text visible
    // Templates (objects; their versions are loaded) and the CSV symbol.
    QString szablon, szablonCsv, szablonPar, szablonR, szablonEPodpis, szablonCzastkowych, symbol;
    // The Excel template and its sheet.
    QString szablonExcel, arkuszExcel;
    // The xlsx sheet: declared columns and widths.
    int kolumnyXlsx = 18;
    QList<int> szerokosciXlsx;
    // The expenditure form's switches (the editing rules, the grouping mode).
    PrzelacznikiW2 w;

    // What is named alike for both types ("TfrmInpD2JB", "GridD",
    // "jb_frSprD.frf" and its "_csv", "_par", "_R", "_epodpis", "jb_D2.xls",
    // the xlsx column widths).
    static OpisFormularzaDW Typu(const QString &typ);
};

class TfrmInpDW : public QDialog, public HakiFormularzaKlasyfikacji {
    Q_OBJECT
public:
    ~TfrmInpDW() override;

    const QString &Typ() const { return m_opis.typ; }
    bool Wydatki() const { return m_opis.typ == QLatin1String("W"); }
    SterownikFormularzaKlasyfikacji &Sterownik() { return m_sterownik; }
    SterownikSiatki &Komorki() { return *m_komorki; }
    KontrolaKomorekDW &Kontrola() { return *m_kontrola; }
    TdtmSprawJB_DW *Modul() const { return m_modul; }
    const QVector<KolumnaDW> &Kolumny() const { return m_opis.kolumny; }
    db::MemTable *Wiersze() const;
    db::MemTable *Sumy() const;
    // The grid's columns over the rows, in grid order (the clipboard and xlsx take it).
    UkladSiatki Uklad() const;

    // ---- the hooks of the controller ------------------------------------------------------------
    void ZatwierdzWiersze() override;
    void PrzeliczWszystkieSumy() override;
    void SumujCzastkowe() override;
    void PrzeliczIZapisz() override;
    bool PodwojoneWiersze() override;
    void ZastosujStan(const StanFormularzaKlasyfikacji &stan) override;
    void PokazTytul(const QString &tytul) override;
    void PokazZnaczniki(bool wlaczone) override;
    void Drukuj() override;
    void ZamknijFormularz() override;

    // ---- what the controls do (and the error list's jump) ---------------------------------------
    // The cursor to the first column, then to the column of `pole` (the
    // column exit and enter handling run).
    bool UstawKolumne(const QString &pole);
    // F5: the cell check forced; Shift+Delete: the cell emptied.
    void KlawiszF5();
    // Esc in a dictionary list: the cell's old code back, the cursor to the column it came from.
    void ZamknijListe();
    void WyczyscKomorke();
    // The rows in the order dział, rozdział, paragraf or paragraf, dział, rozdział.
    void Sortuj(bool wgParagrafu);
    // The current row's remark in the remark editor.
    void UwagiWiersza();
    // The sum panels' buttons and switch.
    void PrzeliczSumyClick();
    void KopiujSumyClick();
    void SumujRecznieClick(bool reczne);
    // The printouts: standard (asked for the addressee first), e-signed, with
    // sums by paragraph, with the plan's execution in percent; CSV; the
    // partial reports; Excel (plain or descriptive); the clipboard; xlsx.
    void DrukujClick();
    void EPodpisClick();
    void DrukujParClick();
    void DrukujRClick();
    void EksportCsvClick();
    void RaportCzastkowychClick();
    void EksportExcelClick(bool opisowy);
    void DoSchowkaClick();
    void EksportXlsxClick();
    void EksportXlsxWszystkieClick();
    // The sum row shown for the current row's rozdział; the current row's labels.
    void OdswiezBiezacyWiersz();
    // The expenditure form's editing rules at a moment (nothing for revenue).
    void ZastosujRegulyEdycji(MomentEdycjiW2 moment);
    // The read-only flags of the columns as they stand now.
    bool KolumnaTylkoDoOdczytu(const QString &pole) const;
    // The sum boxes (automatic, manual) of a field shown now.
    bool SumaWidoczna(const QString &pole) const;
    // The ready-made parts of the xlsx export and of the clipboard.
    ArkuszXlsxKlasyfikacji ArkuszXlsx() const;

    // ---- controls ----------------------------------------------------------------------------------
    QDateEdit *EdDataS = nullptr;
    QToolButton *BandWybS = nullptr;
    QFrame *PanelWybS = nullptr;
    db::DataGrid *GridWybS = nullptr;
    QPushButton *BtnTak = nullptr, *BtnAnuluj = nullptr;
    QLabel *LblKor = nullptr;
    QToolButton *BtnSortDzial = nullptr, *BtnSortPar = nullptr;
    PasekKolumn *PanelNaglowkiKolumn = nullptr;
    db::DataGrid *Grid = nullptr;
    ListaKlasyfikacji *Lista = nullptr;
    PasekKolumn *PanelAuto = nullptr, *PanelReczny = nullptr;
    QToolButton *BtnPrzelicz = nullptr, *BtnKopiuj = nullptr;
    QCheckBox *CbSumujRecznie = nullptr;
    QLabel *LblBiezacy = nullptr;
    QPlainTextEdit *MemoUwagi = nullptr;
    QToolButton *BtnU = nullptr;
    QFrame *DBNavigator1 = nullptr;
    QPushButton *BtnKor = nullptr, *BtnZakoncz = nullptr, *BtnWeryfikuj = nullptr, *btnUsunSpr = nullptr,
                *btnOtworzSpr = nullptr;
    QToolButton *BtnShowE = nullptr, *ButtonMetka = nullptr, *BtnInfo = nullptr, *BtnPomoc = nullptr;
    QToolButton *tbtnDrukuj = nullptr, *EPodpisDrukButton = nullptr, *btnXlsx = nullptr, *BtnZamknij = nullptr;
    QMenu *MenuDruku = nullptr, *MenuXlsx = nullptr;
    QAction *AkcjaEPodpis = nullptr;
    TRaportJB frReport1;

protected:
    TfrmInpDW(OpisFormularzaDW opis, QWidget *wlasciciel);

    void showEvent(QShowEvent *zdarzenie) override;
    void changeEvent(QEvent *zdarzenie) override;
    void done(int wynik) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void zbuduj();
    void zbudujNaglowek();
    void zbudujPanelSum();
    void zbudujPasekPolecen(class QHBoxLayout *dol);
    void podlaczZdarzenia();
    void odlaczZdarzenia();
    void ustawKolumny();
    // Runs an action of a control; the silent cancellation ends it quietly,
    // other failures are reported.
    void wykonaj(const char *metoda, const std::function<void()> &akcja);
    QString kontekst(const char *metoda) const;
    bool otwarty() const;   // rows may be changed here now
    bool kolumnaKlasyfikacji(const QString &pole) const;
    int indeksKolumny(const QString &pole) const;
    void ustawTylkoDoOdczytu(const QString &pole, bool tylkoDoOdczytu);
    // The cursor's column handling.
    bool wyjscieZKolumny(const QString &pole);
    bool przedWejsciem(const QString &pole);
    void wejscieDoKolumny(const QString &pole);
    void sprawdzKomorke(const QString &pole, bool wymus);
    void wybranoZListy();
    void przeliczRozdzial();
    void rozwinWybor(bool rozwin);
    // The printing frame's data: the row remarks and the sums, the variables.
    void przygotujWydruk();
    void pokazWydruk();

    OpisFormularzaDW m_opis;
    TdtmSprawJB_DW *m_modul = nullptr;
    SterownikFormularzaKlasyfikacji m_sterownik;
    std::unique_ptr<KontrolaKomorekDW> m_kontrola;
    std::unique_ptr<SterownikSiatki> m_komorki;
    QPointer<WidokSiatki> m_widok;
    db::DataSource *m_srcLoc = nullptr;   // srcMemD2Loc / srcMemW2Loc: the current row's remark and labels
    QMenu *m_menuZamykania = nullptr;
    // The read-only flags the states gave the columns, and those the editing rules set since.
    QHash<QString, bool> m_tylkoDoOdczytu;
    QHash<QString, bool> m_reguly;
    bool m_wierszeTylkoDoOdczytu = true;
    // The codes of the row the cursor stood on before a row was inserted.
    QString m_dzial, m_rozdzial, m_par;
    // Where the cursor returns and what comes back after a refused move.
    int m_poprzedniaKolumna = 0;
    QString m_poprzedniTekst;
    bool m_zamkniety = false;
    bool m_podlaczone = false;
    QVector<QMetaObject::Connection> m_polaczenia;
};

// The opener of the two forms: `czastka` -1 asks for the partial report (0
// when partial reports are off); from the import buffer the report is shown
// read-only. A unit group's open report may be summed again from its
// members. The session always ends with the form.
void OtworzSprawozdanieDW(const QString &typ, bool zBufora, int idBufora, int czastka,
                          const std::function<std::unique_ptr<TfrmInpDW>()> &utworz);
