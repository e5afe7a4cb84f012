#pragma once
// What the profit and loss account and fund statement forms share: the
// remarks page, the printout's rows with their bold marks, the template of a
// print variant, the grid's columns and the xlsx sheet.
#include "platform/print/ZbiorDanych.h"

#include <QString>
#include <functional>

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
class TKonfiguracja;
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
