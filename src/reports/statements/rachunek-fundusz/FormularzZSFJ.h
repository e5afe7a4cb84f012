#pragma once
// What the profit and loss account and fund statement forms share: the
// remarks page, the printout's rows with their bold marks, the template of a
// print variant, the grid's columns and the xlsx sheet.
#include "platform/print/ZbiorDanych.h"

#include <QString>
#include <functional>

class QPlainTextEdit;
class QTabWidget;
class QWidget;
class TEksportXlsx;
class TdtmSprawJB;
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

// The label of the remarks page.
const QString &EtykietaUwag();

} // namespace zsfj
