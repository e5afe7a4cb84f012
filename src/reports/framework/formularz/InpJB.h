#pragma once
// The base of the newer report input forms. It holds everything that does
// not depend on the report's rows: the report date, the version chooser, the
// status line, the bottom button bar (navigator, delete, correction,
// verification, approval, print, remarks, label, reopen, close) enabled by
// the user's rights, saving on close, and the print action. The date, the
// versions band, the report's buttons, the close button and the save on
// close are the input forms' frame (RamkaFormularza); the logic lives in the
// controller (SterownikInpJB); the form binds it to its controls.
//
// A family's form derives from it and, while being created, sets
// TypSprawozdania and ModulSprawozdania (Sterownik()), adds its grids or
// fields to Obszar, binds the navigator to its row data source
// (UstawZrodloWierszy) and overrides the hooks of HakiInpJB its report needs:
//   - ZatwierdzEdycje: post the pending edits of its row tables;
//   - PrzedZapisem: sums or derived fields before the rows are saved;
//   - BtnViewClick: load the print template (and ask for the addressee),
//     then call the base;
//   - PrzygotujWydruk: fill the printout's data sets;
//   - WstrzymajKontrolki / WznowKontrolki: its row tables too (call the base);
//   - PoPokazaniu: focus the first field;
//   - PokazStanWeryfikacji: its own controls by the state (call the base).
// What the family's report form shows differently from the frame it declares
// while being created, instead of inheriting the frame's: its window caption
// (TytulOkna, TytulKrotki), the print button's caption (UstawPrzyciskWydruku),
// the navigator's buttons (UstawPrzyciskiNawigatora), whether the
// verification shows its result (Sterownik().PokazujWynikWeryfikacji) and
// whether leaving the report date checks it (SprawdzanieDaty). A drop-down
// whose menu has no item shows no arrow.
// The opener sets Sterownik().ZBufora for a look at the import buffer and
// shows the form modally (exec).
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/formularz/EksportXlsxSprawozdania.h"
#include "reports/framework/formularz/HakiInpJB.h"
#include "reports/framework/formularz/KontrolkiFormularza.h"
#include "reports/framework/formularz/RamkaFormularza.h"
#include "reports/framework/formularz/SterownikInpJB.h"

#include <QDialog>
#include <QPointer>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class SesjaSprawozdania;
class TEksportXlsx;
struct KontekstSesji;
namespace db {
class Database;
class DataGrid;
class DataSource;
class FieldBinder;
} // namespace db

class TFrmInpJB : public QDialog, public HakiInpJB {
    Q_OBJECT
public:
    // `sesja`: the open report session the form works on; it outlives the form.
    explicit TFrmInpJB(SesjaSprawozdania &sesja, QWidget *wlasciciel = nullptr);
    ~TFrmInpJB() override;

    // The report session of the form (its module, print and verification
    // modules, input state and context).
    SesjaSprawozdania &Sesja() const { return m_sesja; }

    SterownikInpJB &Sterownik() { return m_sterownik; }
    const SterownikInpJB &Sterownik() const { return m_sterownik; }
    // The window title of the report type.
    const QString &Tytul() const { return m_tytul; }

    // The family's row data source for the navigator (nullptr: none).
    void UstawZrodloWierszy(db::DataSource *zrodlo);
    // The navigator's delete button (when the form has one) shown for the
    // rows of a list and hidden for a report's single row.
    void PokazUsuwanieWierszy(bool pokaz);

    // ---- what the form shows differently from the frame (set while it is created) --------------
    // The window caption before the name of the unit chosen in the main
    // window; empty: the report title of the type, or with TytulKrotki the
    // type's symbol.
    QString TytulOkna;
    bool TytulKrotki = false;
    // The print button's caption (the frame's: "&Drukuj").
    void UstawPrzyciskWydruku(const QString &napis);
    // The navigator's buttons in their order (the frame's: edit, post,
    // cancel, refresh).
    void UstawPrzyciskiNawigatora(const QList<KontrolkiFormularza::PrzyciskNawigatora> &przyciski);
    // Leaving the report date while the header is being edited asks the
    // session's date check; a refused date is cancelled (off in the frame).
    bool SprawdzanieDaty = false;
    // The print button's menu (its drop-down arrow is shown only while an
    // item of it is visible).
    QMenu *MenuWydruku() const { return m_menuWydruku; }

    // ---- the hooks, with the base's behaviour --------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    void PrzygotujWydruk() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;
    void UruchomWydruk() override;
    void ZamknijFormularz() override;
    // A print variable of the family's form, asked before the common ones:
    // true with `wartosc` set when the form knows the name. Base: none.
    virtual bool ZmiennaWydruku(const QString &nazwa, QVariant &wartosc);
    // The data source whose current row's UWAGI the remarks editor edits.
    // Base: the report module's source of the form's type.
    virtual db::DataSource *ZrodloUwag();

    // ---- the actions behind the controls (also for the families' own controls) ------------------
    void DrukPodgladAkcja();
    void OtworzWyborWersji();
    void BtnTakClick();
    void BtnAnulujClick();
    // "Korekta"; a family may add what a correction of its report needs.
    virtual void BtnKorClick();
    void BtnWeryfikujClick();
    void BtnZakonczClick();
    void btnUsunSprClick();
    void btnOtworzSprClick();
    void BtnInfoClick();
    void ButtonUwagiClick();
    void ButtonMetkaClick();
    // The close menu of the "Zamknij" button, handed this form and its flag.
    QMenu *ToolbarButton971Dropdown();

    // ---- xlsx export -------------------------------------------------------------------------------
    // One report sheet named `nazwa`. Base: the metadata block only. A form
    // with rows overrides it: BeginSheet, BeginSheetData, AddMoneyFormat,
    // EksportXlsxSprawozdania::EksportXlsxMetryka, its rows, EndSheet.
    virtual void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa);
    // The open report as a workbook (the family's "Eksport do xlsx" item),
    // the same report of every unit of the period, of the current unit
    // group and its members; the written file (empty when cancelled). The
    // form shows the current unit's report again afterwards.
    // The workbooks are built in the program's folder from its template, in
    // a work folder named by PrefiksZeszytu (empty: the report type), the
    // year and, for the open report, the unit.
    QString SzablonXlsx;
    QString PrefiksZeszytu;
    QString EksportXlsx();
    QString EksportXlsxWszystkie();
    QString EksportXlsxGrupy();
    // The same report of every unit whose plan of the period has a row of
    // the type with the unit-group code VAL1 (the debt-by-title reports),
    // each of its own subtype, in a folder of the type's name.
    QString EksportXlsxPlanu(const QString &VAL1);

    // ---- controls --------------------------------------------------------------------------------
    QDateEdit *EdDataS = nullptr;
    QToolButton *BtnInfo = nullptr;
    QToolButton *BandWybS = nullptr;        // "&Wybierz sprawozdanie": opens and closes the chooser
    QFrame *PanelWybS = nullptr;            // the chooser's body
    QLineEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr;
    QLabel *LblKor = nullptr;
    db::DataGrid *GridWybS = nullptr;
    QPushButton *BtnTak = nullptr, *BtnAnuluj = nullptr;
    QVBoxLayout *Obszar = nullptr;          // the family's grids or fields
    QPlainTextEdit *EdBl = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QFrame *DBNavigator1 = nullptr;
    QPushButton *btnUsunSpr = nullptr, *BtnKor = nullptr, *BtnWeryfikuj = nullptr, *BtnZakoncz = nullptr;
    QToolButton *btnView = nullptr;         // "&Drukuj"; its menu takes the family's further prints
    QToolButton *ButtonUwagi = nullptr, *ButtonMetka = nullptr;
    QPushButton *btnOtworzSpr = nullptr;
    QToolButton *ToolbarButton971 = nullptr;
    TRaportJB frReport1;
    // How the printout opens (ZDutils::DrukujRaport): 2 first in the
    // template editor when the program was started with the switch "frf";
    // 0 never (a form whose printout has no designer).
    int TrybProjektowaniaWydruku = 2;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void hideEvent(QHideEvent *zdarzenie) override;
    void changeEvent(QEvent *zdarzenie) override;
    void closeEvent(QCloseEvent *zdarzenie) override;
    void done(int wynik) override;
    void keyPressEvent(QKeyEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    // The caption with " *" while the form holds input not saved yet.
    void PokazZmiane(bool zmieniony) override;
    // Runs an action of a control; the silent cancellation ends it quietly,
    // other failures are reported with the context ("TFrmInpJB.BtnKorClick").
    void wykonaj(const char *kontekst, const std::function<void()> &akcja);

private:
    void zbuduj();
    RamkaFormularza::Haki hakiRamki();
    void pokazMenuWydruku();
    void podlaczSiatkeWersji();
    QString prefiksZeszytu() const;
    // Saves, exports other units' reports through the module with this form's
    // sheet, shows the current unit's report again.
    QString eksportujJednostki(const std::function<QString(db::Database &, const KontekstSesji &,
                                                           const EksportXlsxSprawozdania::Jednostki &)> &eksport);

    SesjaSprawozdania &m_sesja;
    SterownikInpJB m_sterownik;
    RamkaFormularza m_ramka;
    QString m_tytul;
    QPointer<db::DataSource> m_zrodloWierszy;
    QMenu *m_menuWydruku = nullptr;
    bool m_pokazany = false;
};
