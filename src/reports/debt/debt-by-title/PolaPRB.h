#pragma once
// The fields of the debt-by-title reports by the row prefixes and column
// suffixes their names are made of, the captions the forms, the printouts
// and the workbook sheets give them, and the columns of the two lists of the
// liabilities report (securities and foreign credits), as plain values.
//
// Receivables (PRBN) and liabilities (PRBZ) share one grid of 8 rows by 12
// columns ("N" / "E" rows, the same column suffixes); the guarantees of the
// liabilities report are 7 rows by 6 columns ("F1" .. "F7").
#include "reports/debt/PolaNaleznosci.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace PolaPRB {

// Rows N .. N41 and E .. E41, columns (none), KO .. ZF.
const QStringList &WierszeN();
const QStringList &WierszeE();
const QStringList &Kolumny();
// Guarantees and sureties: rows F1 .. F7, suffixes (none), F, R, P, S, U.
const QStringList &WierszeF();
const QStringList &KolumnyF();
// Every amount of a table, row after row, as the table stores them.
QStringList PolaN();
QStringList PolaE();
QStringList PolaF();

// The caption of a row as the forms show it ("/" stands for a line break);
// the receivables' are those of the receivables report.
using PolaNaleznosci::Wiersz;
using PolaNaleznosci::OpisyN;
const QVector<Wiersz> &OpisyE();
// The guarantees' rows: "F1." .. "F7." and their texts.
const QVector<Wiersz> &OpisyF();
// The column headings of the grids, left to right, and the group heading
// standing above a column (empty: none), "/" for a line break.
using PolaNaleznosci::Kolumna;
using PolaNaleznosci::KolumnyFormularzaN;
const QVector<Kolumna> &KolumnyFormularzaE();
// An amount of the receivables (N) or liabilities (E) grid named as the
// form shows its cell: the row's symbol and the column's header under its
// group ("N, z tego od dłużników krajowych, ogółem"); empty: no such cell.
using PolaNaleznosci::NazwaKomorkiN;
QString NazwaKomorkiE(const QString &pole);
const QStringList &NaglowkiF();

// One column of a list: its field and its title.
struct KolumnaListy {
    QString pole;
    QString tytul;
};
// The securities ("Wyemitowane papiery wartościowe", JBPRBZP) and the foreign
// credits ("Kredyty zagraniczne", JBPRBZK), in grid order.
const QVector<KolumnaListy> &KolumnyPapierow();
const QVector<KolumnaListy> &KolumnyKredytow();
// The fields a user fills in a list row (the number and the defaults aside):
// a new row with all of them empty was not begun.
const QStringList &PolaWpisywanePapierow();
const QStringList &PolaWpisywaneKredytow();

// The instruments and the currency menu of the lists are KontrolaList's.

} // namespace PolaPRB
