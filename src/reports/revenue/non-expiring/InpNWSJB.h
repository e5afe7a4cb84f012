#pragma once
// The input form of the report of non-expiring expenditures ("Rb28 - NWS"):
// a grid of classification rows over MemNWS of the NWS module, each with the
// plan and the execution; below it the summary of the current row's chapter
// (its sums and control number); the versions band above and the command
// bar. Built to the design of the revenue form: a plain window over
// SterownikFormularzaKlasyfikacji (state, versions, commands), SterownikSiatki
// (cell movement) and KontrolaKomorekDW (cell and row checks, here against
// the expenditure paragraphs). No partial reports, no sum rows.
//
// The summaries by chapter and by section are rebuilt when the cursor moves
// to another row of an open version, and for every printout and CSV export.
// Its own commands: four printouts (plain, e-signed, with the summary by
// sections, with the sums by sections), the CSV export, the xlsx export of
// this report or of every unit's, and the copy to the clipboard.
//
// InpNWSJB::OtworzSprawozdanie opens it: it starts the report session, offers
// a unit group's summary, shows the form modally and always ends the session.
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/formularz/SterownikSiatki.h"
#include "reports/revenue/SterownikFormularzaKlasyfikacji.h"
#include "reports/revenue/non-expiring/WydrukNWS.h"
#include "reports/revenue/revenue-expenditure/KontrolaKomorekDW.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QAction;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class ListaKlasyfikacji;
class TPodglad_D;
class TdtmSprawJB_NWS;
class WidokSiatki;
namespace db {
class DataGrid;
class DataSource;
class MemTable;
} // namespace db

class TfrmInpNWSJB : public QDialog, public HakiFormularzaKlasyfikacji {
    Q_OBJECT
public:
    // The NWS session is open: the NWS module is the current report module.
    explicit TfrmInpNWSJB(QWidget *wlasciciel = nullptr);
    ~TfrmInpNWSJB() override;

    SterownikFormularzaKlasyfikacji &Sterownik() { return m_sterownik; }
    SterownikSiatki &Komorki() { return *m_komorki; }
    KontrolaKomorekDW &Kontrola() { return *m_kontrola; }
    TdtmSprawJB_NWS *Modul() const { return m_modul; }
    db::MemTable *Wiersze() const;
    // The paragraph's fourth digit is required (the session year "04" on).
    bool CzwartaCyfra() const { return m_czwartaCyfra; }

    // ---- the hooks of the controller ------------------------------------------------------------
    void ZatwierdzWiersze() override;
    void PrzeliczWszystkieSumy() override {}
    void SumujCzastkowe() override {}
    void PrzeliczIZapisz() override {}
    bool PodwojoneWiersze() override { return false; }
    void ZastosujStan(const StanFormularzaKlasyfikacji &stan) override;
    void PokazTytul(const QString &tytul) override;
    void PokazZnaczniki(bool wlaczone) override;
    void Drukuj() override { DrukujWariant(WydrukNWS::Wariant::Sprawozdanie); }
    void ZamknijFormularz() override;

    // ---- what the controls do --------------------------------------------------------------------
    // The summaries rebuilt when the rows may be changed (an open version,
    // nothing being typed, the events on); nothing otherwise.
    void LiczPodsumowania();
    // The cursor moved to another row: the summaries follow, the current row's labels.
    void ZmianaWiersza();
    void OdswiezBiezacyWiersz();
    // F5: the cell check forced; Shift+Delete: the cell emptied.
    void KlawiszF5();
    void WyczyscKomorke();
    // The current row's remark in the remark editor.
    void UwagiWiersza();
    // A printout: its template of the period, the addressee asked, the
    // report saved, the summaries rebuilt, the preview; the main template
    // loaded again afterwards in any case.
    void DrukujWariant(WydrukNWS::Wariant wariant);
    // The CSV export of the printout (the addressee asked, saved, summaries rebuilt).
    void EksportujCSV();
    // The rows to the clipboard (saved first).
    void KopiujDoSchowka();
    // The workbook of this report, of every unit's report of the period.
    // The written file; empty when nothing was written.
    QString EksportXlsx();
    QString EksportXlsxWszystkie();
    // The grid's titles without "U" (the workbook's header row).
    QStringList NaglowkiXlsx() const;

    // ---- controls --------------------------------------------------------------------------------
    QDateEdit *EdDataS = nullptr;
    QToolButton *BandWybS = nullptr;
    QFrame *PanelWybS = nullptr;
    db::DataGrid *GridWybS = nullptr;
    QPushButton *BtnTak = nullptr, *BtnAnuluj = nullptr;
    QLabel *LblKor = nullptr;
    db::DataGrid *GridD = nullptr;
    ListaKlasyfikacji *Lista = nullptr;
    QFrame *PanelPodsumowania = nullptr;
    QLabel *LblBiezacy = nullptr;
    QPlainTextEdit *MemoUwagi = nullptr;
    QToolButton *BtnU = nullptr;
    QFrame *DBNavigator1 = nullptr;
    QPushButton *BtnKor = nullptr, *BtnZakoncz = nullptr, *BtnWeryfikuj = nullptr, *btnUsunSpr = nullptr,
                *btnOtworzSpr = nullptr;
    QToolButton *BtnShowE = nullptr, *ButtonMetka = nullptr, *BtnInfo = nullptr, *BtnPomoc = nullptr;
    QToolButton *tbtnDrukuj = nullptr, *EPodpisDrukButton = nullptr, *btnXlsx = nullptr, *BtnZamknij = nullptr;
    QMenu *MenuDruku = nullptr, *MenuXlsx = nullptr;
    TRaportJB frReport1;
    // The revenue form's preview, made with the form.
    TPodglad_D *Podglad = nullptr;
    // The workbook template (tests give the one of the source tree).
    QString SzablonXlsx;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void changeEvent(QEvent *zdarzenie) override;
    void done(int wynik) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;

private:
    void zbuduj();
    QFrame *zbudujNawigator();
    void zbudujMenu();
    void ustawKolumny();
    void podlaczZdarzenia();
    void odlaczZdarzenia();
    void wykonaj(const char *kontekst, const std::function<void()> &akcja);
    bool otwarty() const;   // rows may be changed here now
    static bool kolumnaKlasyfikacji(const QString &pole);
    bool wyjscieZKolumny(const QString &pole);
    bool przedWejsciem(const QString &pole);
    void sprawdzKomorke(const QString &pole, bool wymus);
    void wybranoZListy();
    void rozwinWybor(bool rozwin);
    // The template of the period loaded into the printout; false when it is missing.
    bool wczytajSzablon(const QString &obiekt);
    // The printing frame around `pokaz`: the summaries and the data sets ready.
    void drukuj(const std::function<void()> &pokaz);

    TdtmSprawJB_NWS *m_modul = nullptr;
    SterownikFormularzaKlasyfikacji m_sterownik;
    bool m_czwartaCyfra = true;
    std::unique_ptr<KontrolaKomorekDW> m_kontrola;
    std::unique_ptr<SterownikSiatki> m_komorki;
    QPointer<WidokSiatki> m_widok;
    db::DataSource *m_srcLoc = nullptr;   // the current row's remark and labels
    QMenu *m_menuZamykania = nullptr;
    QString m_dzial;                      // the dział of the row the cursor stood on before an insert
    int m_poprzedniaKolumna = 0;
    QString m_poprzedniTekst;
    bool m_zamkniety = false;
    bool m_podlaczone = false;
    QVector<QMetaObject::Connection> m_polaczenia;
};

namespace InpNWSJB {
// Opens the unit's NWS report of the session period (from the import
// buffer read-only). The session always ends with the form.
void OtworzSprawozdanie(bool zBufora, int idBufora);
// The open form (nullptr when none is open).
TfrmInpNWSJB *Formularz();
} // namespace InpNWSJB
