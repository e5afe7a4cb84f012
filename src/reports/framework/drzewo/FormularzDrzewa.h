#pragma once
// What the forms of the tree reports (Rb-WS, Rb-UN, Rb-UZ) share beside their
// grids: the panel under the grids (the representation drop-down, "E-Podpis"
// and "Xlsx" with its menu), the printout's data sets of the rows as a grid
// shows them with their sum and bold marks, the header's data set, and the
// report's remarks and the addressee asked for before a printout.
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
    QToolButton *btnXlsx = nullptr;            // "Xlsx", its menu below
    QAction *EksportXlsx = nullptr;            // "Eksport do xlsx"
    QAction *EksportWszystkich = nullptr;      // "Eksport wszystkich sprawozdań"
};
// The panel's controls, children of `forma`; the form lays them out and connects them.
PanelDrzewa UtworzPanel(QWidget *forma);

// The columns of a rows' data set: the fields, then JESTSUMA and JESTBOLD.
QStringList KolumnyWierszy(const db::DataSet &dane);
// The rows as the data set holds them, each with its sum and bold mark; the
// rows with a remark go to `uwagi` too when it is given (its columns KolumnyWierszy).
druk::ZbiorDanych ZbiorWierszy(const db::DataSet &dane, const SumyDrzewa &sumy, druk::ZbiorDanych *uwagi = nullptr);
// The current header record ("frSpraw"), and whether its Uwagi holds text.
druk::ZbiorDanych ZbiorNaglowka(const db::MemTable &naglowek);
bool UwagiNaglowka(const db::MemTable &naglowek);
// The report's remarks for the template ("qrUwagi", from the print module)
// and the addressee, always asked for; false when none was chosen.
bool UwagiIAdresat(TRaportJB &raport, TdtmSprawJB &modul, const QString &typ);

} // namespace drzewo
