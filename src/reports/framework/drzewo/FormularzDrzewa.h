#pragma once
// What the forms of the tree reports (Rb-WS, Rb-UN, Rb-UZ) share beside their
// grids: the panel under the grids (the representation drop-down, "E-Podpis"
// and "Xlsx" with its menu), the printout's data sets of the rows as a grid
// shows them with their sum and bold marks, the header's data set, and the
// report's remarks and the addressee asked for before a printout.
#include <functional>
#include "reports/framework/drzewo/SumyDrzewa.h"
#include "platform/print/ZbiorDanych.h"

#include <QString>

class QAction;
class QComboBox;
class QToolButton;
class QWidget;
class TRaportJB;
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
// The report's remarks for the template ("qrUwagi", from the print module)
// and the addressee, always asked for; false when none was chosen.
bool UwagiIAdresat(TRaportJB &raport, TdtmSprawJB &modul, const QString &typ);

} // namespace drzewo
