#pragma once
// The shared base of the input forms of the position-list statements (the
// profit and loss account, the fund statement): TFrmInpZestawienia holds
// what both forms are made of and do alike (the representation drop-down,
// the carry-over, the members' sums and e-signature buttons beside the
// frame's, the remarks page, the print variants), each form keeping its
// grids, its sums, its pages and its opener. Beside it the pieces
// it is built from: the remarks page, the printout's rows with their bold
// marks, the template of a print variant, the grid's columns and the xlsx sheet.
#include "reports/framework/formularz/InpJB.h"
#include "platform/print/ZbiorDanych.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVariant;
class SterownikInpJB;
class TRaportJB;
struct StanPrzyciskowInpJB;
class QTabWidget;
class QWidget;
class TEksportXlsx;
class TdtmSprawJB;
class TdtmSprawJB_Zestawienia;
class TBZnaBO;
class TKonfiguracja;
class QComboBox;
class QHBoxLayout;
namespace db {
class DataGrid;
class DataSet;
} // namespace db

namespace zsfj {

// The page "Uwagi": the label and the memo on UwagiM1 of the module's remarks record.
QPlainTextEdit *DodajStroneUwag(QTabWidget *strony, TdtmSprawJB &modul);

// The grid shows "Pozycja" (NAZWA), "poprzedniego" (PREV) and "bieżącego" (CURR) only.
void UstawKolumny(db::DataGrid *siatka);

// The rows as `dane` holds them, with JESTBOLD from `pogrubiona` (by position).
druk::ZbiorDanych ZbiorWierszy(const db::DataSet &dane, const std::function<bool(int pozycja)> &pogrubiona);
// Some row carries a remark.
bool SaUwagiWierszy(const db::DataSet &dane);

// The template's file: the base name ("jb_frSprZS"), "_1" for a rounded
// view, "a" when printed with the report date, "_epodpis" for the e-signed
// printout, ".frf".
QString PlikSzablonu(const QString &baza, bool zaokraglone, bool zData, bool epodpis);

// The report sheet: the metadata block, the grid's titles and rows (amounts
// in the money format), then with `uwagi` the rows "UWAGI" and the remarks
// label with the remarks text.
void ArkuszXlsx(TEksportXlsx &xlsx, const QString &nazwa, TdtmSprawJB &modul, db::DataGrid *siatka, db::DataSet *dane,
                const QString &dokladnosc, int kolumny, bool uwagi);

// A button's action: a cancel (EAbort) ends it quietly, another failure is
// reported with the context.
void Akcja(const char *kontekst, const std::function<void()> &f);

// The buttons of the statements beside the frame's: the members' sums (not
// for the buffer; for a unit group while the report may be approved), the
// carry-over (for a unit, not for the buffer), xlsx and the e-signed print
// (by the session's configuration).
struct Przyciski {
    QPushButton *grupSum;
    QToolButton *impPopRok;
    QToolButton *xlsx;
    QToolButton *epodpis;
};
void PokazPrzyciski(const SterownikInpJB &sterownik, StanPrzyciskowInpJB &stan, bool grupa, const Przyciski &p,
                    const TKonfiguracja &ustawienia);
// "BO" (btnImpPopRok) and "Sumy z JB grupy" (named `nazwaGrupSum`) made on
// `forma`, beside the panel's xlsx and e-signature buttons.
Przyciski UtworzPrzyciski(QWidget *forma, QToolButton *xlsx, QToolButton *epodpis, const QString &nazwaGrupSum);

// The members' sums of a unit group's report, asked first: only while it may
// be approved, not in a rounded view, after the pending row is saved
// (`zapisz`); `wypelnij` fills the rows (true: something was filled, told).
void SumyGrupy(const SterownikInpJB &sterownik, bool grupa, bool zaokraglone, const std::function<bool()> &zapisz,
               const std::function<bool()> &wypelnij);

// The printout's data sets: the rows as `zbior` ("frZS"), "frSpraw" with the
// report's header and "frUwagi" with the remarks.
void UstawZbioryWydruku(TRaportJB &raport, TdtmSprawJB &modul, const QString &zbior, const druk::ZbiorDanych &wiersze);

// The print variables of the rounded view, "ZAOKRAGLENIE" and
// "ZAOKRAGLENIE_TEKST" (`n` trimmed, upper case); false for another name.
bool ZmiennaZaokraglenia(const QString &n, int reprezentacja, QVariant &wartosc);

// An open version aligned with the positions in force (`aktualizuj` tells
// how many changed) before the form shows: the user is warned of a change.
// Not for the buffer nor an approved version.
void AktualizujOtwierana(TdtmSprawJB &modul, bool zBufora, const std::function<int()> &aktualizuj);

// The label of the remarks page.
const QString &EtykietaUwag();

} // namespace zsfj

class TFrmInpZestawienia : public TFrmInpJB {
    Q_OBJECT
public:
    // What a statement's form is named and made of.
    struct Opis {
        QString typ;            // the report type ("ZS")
        QString nazwa;          // the window's object name ("FrmInpZSJB")
        QString klasa;          // the prefix of its actions' names in the log ("TFrmInpZSJB")
        QString tytul;          // the window's caption
        QString szablon;        // the base name of its print templates ("jb_frSprZS")
        QString tabela;         // its row table, for the carry-over ("JBZS")
        QString nazwaGrupSum;   // the object name of the members' sums button
    };

    ~TFrmInpZestawienia() override;

    // ---- the hooks of the frame ------------------------------------------------------------------
    void WstrzymajKontrolki() override;
    void WznowKontrolki() override;
    void PokazStanWeryfikacji(StanPrzyciskowInpJB &stan) override;
    void BtnViewClick() override;

    // ---- the form's own actions -------------------------------------------------------------------
    // Last year's amounts carried over into the exact rows.
    void btnImpPopRokClick();
    // Printing: with the report date, e-signed.
    void Drukuj(bool zData, bool epodpis);
    // The template of the print variant for the view shown.
    QString WczytajSzablonWydruku(bool zData, bool epodpis) const;
    // A rounded representation is shown.
    bool Zaokraglone() const;

    // ---- controls --------------------------------------------------------------------------------
    QComboBox *RoundCombo = nullptr;
    QPlainTextEdit *MemoUwagi = nullptr;
    QToolButton *btnImpPopRok = nullptr;
    QToolButton *EPodpisDrukButton = nullptr;
    QToolButton *btnXlsx = nullptr;

protected:
    // `modul`: the session's module, checked by the statement's form.
    TFrmInpZestawienia(SesjaSprawozdania &sesja, TdtmSprawJB_Zestawienia &modul, Opis opis, QWidget *wlasciciel);

    // The form built (its captions, its controls on Obszar): the frame set,
    // the navigator on the rows, the rights and the buttons' state settled,
    // the rows on their first.
    void ZakonczBudowe();
    // The representation drop-down, "E-Podpis" and "Xlsx" made.
    void UtworzPanelWidoku();
    // "BO" and the members' sums button made; returned the latter.
    QPushButton *UtworzPrzyciskiZestawienia();
    // The bottom row: `pierwszy`, then the carry-over, the members' sums, "E-Podpis" and "Xlsx".
    void UlozPanel(QWidget *pierwszy);
    // "Drukuj z datą sprawozdania" in the print menu, the e-signed printout on "E-Podpis".
    void PolaczWydruki();
    // The number control of the input support, when the form is not a look at the buffer.
    void WlaczKontroleLiczb();

    // The pending edit of the grid in use saved; false when it was refused.
    virtual bool ZapiszBiezacyWiersz() = 0;
    // What may be changed now that the version's state is known.
    virtual void UstawEdycje() = 0;
    // The carry-over of this statement's rows.
    virtual std::unique_ptr<TBZnaBO> PrzeniesienieBO();

    TdtmSprawJB_Zestawienia &ModulZestawienia() const { return *m_modulZestawienia; }
    const Opis &OpisZestawienia() const { return m_opis; }
    QString Miejsce(const char *akcja) const { return m_opis.klasa + QLatin1Char('.') + QLatin1String(akcja); }

    bool m_grupa = false;   // the working unit is a unit group
    bool m_zData = false;   // the printout running is the one with the report date

private:
    QPointer<TdtmSprawJB_Zestawienia> m_modulZestawienia;
    const Opis m_opis;
    QPushButton *m_grupSum = nullptr;
};

