#pragma once
// What the forms of the tree reports (Rb-WS, Rb-UN, Rb-UZ) share beside their
// grids: the panel under the grids (the representation drop-down, "E-Podpis"
// and "Xlsx" with its menu), the printout's data sets of the rows as a grid
// shows them with their sum and bold marks, the header's data set, and the
// report's remarks and the addressee asked for before a printout; and what
// their forms show and allow differently from the input forms' frame.
#include <functional>
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "platform/print/ZbiorDanych.h"

#include <QString>

class QAction;
class QComboBox;
class QToolButton;
class QWidget;
class SterownikInpJB;
class TFrmInpJB;
class TdtmDrukJB;
class TRaportJB;
struct StanPrzyciskowInpJB;
class TdtmSprawJB;
namespace db {
class DataSet;
class MemTable;
} // namespace db

namespace drzewo {

struct PanelDrzewa {
    QComboBox *RoundCombo = nullptr;          // the representations (NazwyReprezentacji)
    QToolButton *EPodpisDrukButton = nullptr;  // "E-Podpis"
    QToolButton *btnXlsx = nullptr;            // "Xlsx" with its menu, connected to the exports
};
// The panel's controls, children of `forma` (of class `klasa`, for the
// failure messages); the form lays them out and connects the combo and
// "E-Podpis". "Xlsx" runs `eksport`, its menu also `eksportWszystkich`.
PanelDrzewa UtworzPanel(QWidget *forma, const QString &klasa, const std::function<void()> &eksport,
                        const std::function<void()> &eksportWszystkich);

// The columns of a rows' data set: the fields, then JESTSUMA and JESTBOLD.
QStringList KolumnyWierszy(const db::DataSet &dane);
// The rows as the data set holds them, each with its sum and bold mark; the
// rows with a remark go to `uwagi` too when it is given (its columns KolumnyWierszy).
druk::ZbiorDanych ZbiorWierszy(const db::DataSet &dane, const SumyDrzewa &sumy, druk::ZbiorDanych *uwagi = nullptr);
// Whether the current header record's Uwagi holds text (the record itself
// prints as "frSpraw": dmDrukJB::ZbiorRekordu).
bool UwagiNaglowka(const db::MemTable &naglowek);
// The report's remarks for the template ("qrUwagi", from the session's print
// module `druk`; none without it) and the addressee, always asked for; false
// when none was chosen.
bool UwagiIAdresat(TRaportJB &raport, TdtmDrukJB *druk, TdtmSprawJB &modul, const QString &typ);

// What the tree reports' forms declare over the frame: the caption is the
// report's symbol and the unit's name; the navigator goes to the next row,
// edits, posts, cancels and refreshes (rows are neither inserted nor
// deleted); leaving the report date checks it; a failed save before printing
// is told as "Wystąpił błąd w trakcie zapisu danych przed drukowaniem."
// under the context `kontekstWydruku` and nothing is printed.
void UstawRamke(TFrmInpJB &formularz, const QString &kontekstWydruku);
// Their rights over the buttons: "Korekta" needs only the right to change
// reports (a correction may be made), "Zatwierdź" only the closing right and
// an open version. A look at the import buffer keeps what the frame gave.
void UprawnieniaPrzyciskow(const SterownikInpJB &sterownik, StanPrzyciskowInpJB &stan);

} // namespace drzewo
