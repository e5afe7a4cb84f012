#pragma once
// The Rb-3x report form (Rb-30, Rb-31, Rb-32; Rb-33 and Rb-34 take the same
// form): one tab per report section, a grid per section table (two in the
// paragraph sections: the free paragraph rows above, the fixed rows with the
// control row below), the frame's date, versions band and buttons
// (TFrmInpJB), the AutoSum switch, the collective recount, the printout and
// the worksheet export. Which tabs, grids, rows, labels, columns, sums and
// locked cells a report has is its layout (UkladRb3x); a member form only
// names its type, its templates and what it does differently.
//
// The section tables are the editing copy of the report rows (the module's
// memory table of the type, e.g. MemRB30): they are filled from it whenever
// a version is loaded and written back into it before the rows are saved.
// A doubled paragraph met while filling is renamed with the suffix "_n" and
// the report is marked modified; it cannot be saved until it is corrected.
#include "reports/framework/ZakresSum.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/plans/rb3x/UkladRb3x.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class KontrolaKlasyfikacji;
class ListaKlasyfikacji;
class TdtmSprawJB;
namespace db {
class DataGrid;
class DataSource;
class MemTable;
} // namespace db

// What the collective and group reports need of the Rb data module; the
// registration fills it (unset members: the step is skipped).
struct ZbiorczeRb3x {
    // The summed rows of the collective of plan row `podtyp` (or of the
    // group pseudo-unit) into a memory table of KOD, PAR, PAR4, R1, R4, R5;
    // nullptr when the sum failed.
    std::function<db::DataSet *(const QString &typ, int podtyp)> sumujZbiorcze;
    std::function<db::DataSet *(const QString &typ)> sumujGrupe;
    std::function<bool(int podtyp)> skladnikiZatwierdzone;
    std::function<void(int podtyp)> otworzZbiorcze;
    // The summary Rb-34 of unit `ID_JB` from its partial reports into the
    // module's rows; the failure's text (empty: done).
    std::function<QString(const QString &ROK, const QString &OKRES, int ID_JB)> sumujCzastkowe;
};

class TfrmInpRb3x : public TFrmInpJB {
    Q_OBJECT
public:
    // The session of an Rb-3x report of `typ` is open; `blokadaC` the Rb-31
    // tab C lock of the report's period.
    TfrmInpRb3x(SesjaSprawozdania &sesja, const QString &typ, bool blokadaC = false, QWidget *wlasciciel = nullptr);
    ~TfrmInpRb3x() override;

    const UkladRb3x &Uklad() const { return m_uklad; }
    const DanePlanuRb3x &Plan() const { return m_plan; }
    TdtmSprawJB *Modul() const { return m_modul; }
    // The report rows of the type in the module (MemRB30 ...).
    db::MemTable *Zrodlo() const { return m_zrodlo; }
    db::MemTable *Tabela(const QString &nazwa) const { return m_tabele.value(nazwa); }
    db::DataGrid *Siatka(const QString &nazwa) const { return m_siatki.value(nazwa); }

    // ---- state ------------------------------------------------------------------------------
    bool Zbiorcze = false;       // plan row IVAL4 = -1
    bool Skladnik = false;       // plan row IVAL4 > 0
    int IVAL4 = 0;
    bool AutoSum = false;
    bool ZnalezionoDuplikaty = false;
    // A collective report is keyed in, corrected, deleted and approved as any
    // other; its recount leaves it unmodified (Rb-33).
    bool ZbiorczeJakZwykle = false;
    // New paragraph rows take the plan row's section and chapter (a partial Rb-34).
    bool DzialZPlanu = false;
    // Rb-31: the fill dropped stored values of a locked tab C (told at the next activation).
    bool WyzerowanoC = false;
    // The version shown may be typed into: editable, open and not collective.
    bool MozeEdytowac() const;
    static ZbiorczeRb3x &Zbiorowe();

    // ---- what the form does ----------------------------------------------------------------------
    // The section tables from the report rows (`zrodlo`: other rows, e.g. summed ones).
    void Wypelnij(db::DataSet *zrodlo = nullptr);
    // The section tables back into the report rows, in the order of the layout.
    void PrzepiszDoZrodla();
    // The rules of `grupy` (every group when empty) applied, when AutoSum is
    // on and the version may be typed into (`wymus`: whatever the state);
    // the refusal of a total beyond its range, empty when none is (told
    // unless `cicho`).
    QString Przelicz(const QStringList &grupy = {}, bool wymus = false, bool cicho = false);
    // AutoSum switched.
    virtual void btnSumyClick(bool wlaczone);
    // editH and editN in the button-face colour while AutoSum is on, else in
    // the window colour; the grids repainted (their computed rows follow it).
    void pokazAutoSum();
    // The collective recount ("&Przelicz (bez zapisu)", "Przelicz i &zapisz").
    void Przelicz_Zbiorcze(bool zapisz);
    // The group total of a group pseudo-unit.
    void SumaGrupy();
    // The printout: 0 plain, 1 e-signed, 2 the plain template in its version
    // for the end of 2009.
    virtual void DrukujSprawozdanie(int wariant);
    // The template of the printout (before its version for the period).
    virtual QString SzablonWydruku(int wariant) const;
    // The file of `szablon` printed for the period `rok`, `okres`: its version
    // for the period's end (the template itself where the form has no versions).
    QString PlikWydruku(const QString &szablon, const QString &rok, const QString &okres) const;
    // The templates are looked up among the versions of the print objects (not in Rb-32).
    bool WersjeSzablonow = true;
    // The template pages hidden in the period's layout.
    virtual QList<int> UkryteStrony() const { return {}; }
    // The export of all units' reports of the same section and chapter.
    QString EksportXlsxRb3x();
    // A row's label in the worksheet (the member's PodajOpisPozycji).
    virtual QString OpisPozycji(const QString &kod, const QString &par) const { return m_uklad.Etykieta(kod, par); }
    // The control number typed into editH (editN).
    void WpiszKontrolna(const QString &kod, const QString &tekst);

    // ---- the frame's hooks ----------------------------------------------------------------------
    void ZatwierdzEdycje(bool zUwag) override;
    void PrzedZapisem() override;
    QString SumyDoZapisu() override;
    void SprawdzPrzedZapisem() override;
    void PrzygotujWydruk() override;
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PoPokazaniu() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;
    void BezZdarzen(const std::function<void()> &akcja) override;
    void PoWczytaniu() override;
    void PoKorekcie() override;
    void PoUsunieciu() override;
    bool MoznaZatwierdzic() override;
    void Zatwierdzanie(const std::function<void()> &akcja) override;
    db::DataSource *ZrodloUwag() override;
    void EksportXlsxArkusz(TEksportXlsx &xlsx, const QString &nazwa) override;

    // ---- controls --------------------------------------------------------------------------------
    QTabWidget *PCtrl = nullptr;
    QLineEdit *editH = nullptr, *editN = nullptr;
    QToolButton *btnSumy = nullptr, *BtnPrzelZ = nullptr, *EPodpisDrukButton = nullptr, *btnXlsx = nullptr;
    QMenu *mnuPrzel = nullptr;
    // The print button's drop-down (shown for the periods of the 2010 forms):
    // the printout in its 2009 version (Rb-30, Rb-33, Rb-34 only) and the
    // e-signed printout.
    QAction *Podgldwydruku_konga = nullptr, *ActionPodpis = nullptr;
    QPlainTextEdit *Uwagi = nullptr;
    // The paragraph lookup of the paragraph grids (F5).
    ListaKlasyfikacji *RxLook = nullptr;
    // F5 in a paragraph grid: a row appended to an empty table, the lookup
    // of the current classification cell dropped down; true when it shows.
    bool Lookup(db::DataGrid *siatka);
    // The tables (the last of a tab) whose read-only grid moves on to the next
    // tab with Enter on its last row from any column; empty: every table.
    QStringList EnterZTylkoDoOdczytu;
    // Shift+Del in a grid: the current cell emptied (the codes in front) or
    // set to 0 (the amounts); a locked cell is left alone. True when cleared.
    bool WyczyscKomorke(db::DataGrid *siatka);
    // Enter on the last value cell of the row above a control row moves into
    // its edit (not in Rb-32).
    bool EnterDoKontrolnej = true;
    // The remark memo shows the row of the tab's grid that has the focus;
    // off (Rb-31), it follows the tab only: the upper grid's current row.
    bool UwagiZaFokusem = true;
    // The row is posted when a code is chosen in the lookup or the lookup is
    // left by a click elsewhere (off in Rb-34: the row stays in editing).
    bool PostPoLiscie = true;

protected:
    void showEvent(QShowEvent *zdarzenie) override;
    void changeEvent(QEvent *zdarzenie) override;
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override;
    // The form was activated (Rb-31 tells of a zeroed tab C here).
    virtual void poAktywacji() {}
    // The section tables were filled (Rb-34 reads its counting mode here).
    virtual void poWypelnieniu() {}

private:
    void zbuduj();
    // `zParagrafami`: the tab holds paragraph rows too (fixed rows under them show whole).
    void zbudujSekcje(const SekcjaRb3x &s, QWidget *strona, class QVBoxLayout *uklad, bool zParagrafami);
    void podlaczZdarzenia(const SekcjaRb3x &s, db::MemTable *t);
    void ustawEdycje();
    void ustawEdytyKontrolne();
    void pokazUwagi();
    void zmianaZakladki(int indeks);
    bool enterWSiatce(db::DataGrid *siatka);
    // The lookup's row posted after a choice (a refusal: the cursor back on its code).
    void zapiszPoLiscie();
    // The code typed into column `kolumna` of a row being keyed, checked when the cursor left it.
    void sprawdzKolumne(db::DataGrid *siatka, int kolumna);
    void nastepnaZakladka();
    db::DataGrid *siatkaZakladki(int indeks) const;
    void zapiszSekcje();
    void pokazDuplikaty();
    void wezZbiorcze(db::DataSet *zbior);
    db::MemTable *utworzTabele(const SekcjaRb3x &s);
    // The first code a paragraph row of the section is keyed from: its
    // section where the row takes it, else the paragraph.
    QString kolumnaPierwszegoKodu(const SekcjaRb3x *sekcja) const;
    // The grid of the section moved to that code on its current row.
    void naPierwszyKod(const SekcjaRb3x *sekcja);
    // The same to the code of `pole`.
    void naKod(const SekcjaRb3x *sekcja, const QString &pole);
    // The cursor of an editable section grid off a column no row takes
    // typing in (the codes, the labels): on to the row's next cell that
    // takes it, leftwards when `wLewo` (none there: the other way). True
    // when it moved.
    bool zKolumnyStalej(db::DataGrid *siatka, bool wLewo);
    // Where a row of the totals' recount stands.
    struct Miejsce {
        db::MemTable *t;
        int wiersz;   // -1: the record being inserted
    };
    // The refusal of a recounted total its cell does not hold (empty: all held).
    QString sumaPozaZakresem(const QVector<KwotyWierszaRb3x> &wiersze, const QVector<Miejsce> &miejsca) const;
    // The recounted totals written into their rows, the cursors kept.
    void zapiszSumy(const QVector<KwotyWierszaRb3x> &wiersze, const QVector<Miejsce> &miejsca);

protected:
    UkladRb3x m_uklad;

private:
    QPointer<TdtmSprawJB> m_modul;
    db::MemTable *m_zrodlo = nullptr;
    QHash<QString, db::MemTable *> m_tabele;
    QHash<QString, db::DataSource *> m_zrodla;
    QHash<QString, db::DataGrid *> m_siatki;
    std::unique_ptr<KontrolaKlasyfikacji> m_kontrola;
    DanePlanuRb3x m_plan;
    bool m_zdarzenia = true;     // the section tables' handlers act
    bool m_przeliczanie = false;
    ZakresSum::Powiadomienia m_sumaPozaZakresem;   // the totals beyond their range told
    bool m_pokazano = false;
    int m_podtyp = 0;
    QString m_lookupPole, m_lookupPoprzedni;   // the lookup's cell and its code before it
    QPointer<db::DataGrid> m_lookupSiatka;     // the grid the lookup serves
    bool m_lookupEsc = false;                  // the lookup was left with Esc
};

namespace OtwarcieRb3x {
// The context the Rb-3x reports open on (the registration sets it to the Rb
// module's; unset: the program's session).
std::function<KontekstSesji()> &Kontekst();
using Utworz = std::function<std::unique_ptr<TfrmInpRb3x>(SesjaSprawozdania &sesja)>;
// The family's opener: the session of `typ` on the plan row `podtyp` (or the
// import buffer `bufId`), the form made by `utworz` and shown modally, the
// session ended on every path. Failures are told under `kontekst`.
void Otworz(const QString &typ, bool zBufora, int podtyp, int bufId, const Utworz &utworz, const char *kontekst);
} // namespace OtwarcieRb3x
