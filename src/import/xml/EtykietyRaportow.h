#pragma once
// How the package's one-row reports, the liabilities report and the debt
// reports by code turn a position's label ("Symbol") and its value elements
// into buffer columns and row codes. The readers of TdtmImport use these; they
// are here on their own so that every label can be looked at without a
// database.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace import {

// Element name and column name.
using KolumnaElementu = QPair<QString, QString>;

// Rb-NDS of the periods before 2018 (one row per report): the label whose
// columns a position fills; its "W" goes to label + "W", its "P" to label + "P".
// The form's labels moved, so some are remapped ("B2" fills B1W and B1P).
QString EtykietaNDS(const QString &symbol);

// Rb-PDP: the values a label carries (element, column); none for a label the
// form does not have.
QList<KolumnaElementu> KolumnyPDP(const QString &symbol);

// Rb-ST: the column of a position's "K" by section and label; empty for none.
QString KolumnaRbST(const QString &sekcja, const QString &symbol);

// Rb-Z, debt titles: the label with its first "." removed (E1.1 gives E11).
QString EtykietaTytuluDluznego(const QString &symbol);
// Rb-Z, sureties and guarantees: F1, F2, F3 are stored as F2, F8, F12.
QString EtykietaPoreczen(const QString &symbol);
// Rb-Z annex of loans, supplementary data, short-term liabilities and
// interest: the values of a section's label (element, column).
QList<KolumnaElementu> KolumnyKredytow(const QString &sekcja, const QString &symbol);

// Rb-30..Rb-34: how a section is read (the map of the section and the KOD of
// its rows, empty when the map gives KOD); none for a section not read.
struct SekcjaPlanu {
    QString mapa;
    QString kod;
    bool drugiegoRodzaju = false;   // receivables and liabilities sections
};
std::optional<SekcjaPlanu> SekcjaRb3x(const QString &sekcja);

// Rb-UN and Rb-UZ debt titles: the sixteen codes of one position and the
// element of each, in the order they are written.
const QList<KolumnaElementu> &KodyTytulowDluznych();
// Rb-UZ currency structure: "B".."B4" give "B02".."B06"; any other label stays.
QString KodStrukturyWalutowej(const QString &symbol);
// Rb-UZ term structure: the section's "C1".."C4" and the label as a whole
// number with at least two digits ("StrukturaTerminowaC3", "7" give "C307");
// none when the label is no whole number.
std::optional<QString> KodStrukturyTerminowej(const QString &sekcja, const QString &symbol);

} // namespace import
