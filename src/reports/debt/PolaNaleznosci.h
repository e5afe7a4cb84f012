#pragma once
// The amounts of receivables as the receivables report before 2008 laid them
// out, rows by columns; the liabilities family and the debt-by-title reports
// both use them.
#include <QString>
#include <QStringList>
#include <QVector>

namespace PolaNaleznosci {

// Rows N .. N41.
const QStringList &Wiersze();
// Columns: (none), KO .. ZF.
const QStringList &Kolumny();
// The amounts of a debt title in an XML report package (Rb-N, Rb-ZN) after
// its first value: each element and the column it fills, in pairs, then the
// remarks.
const QStringList &KolumnyPaczki();


// The caption of a row as the forms show it ("/" stands for a line break).
struct Wiersz {
    QString kod;    // the row prefix
    QString opis;   // the caption
};
// The receivables' rows: "N." .. "N41." and their texts.
const QVector<Wiersz> &OpisyN();
// The column headings of a grid of these columns, left to right, and the
// group heading standing above a column (empty: none), "/" for a line break.
struct Kolumna {
    QString naglowek;
    QString grupa;
};
const QVector<Kolumna> &KolumnyFormularzaN();
// An amount of a grid of rows `wiersze` by these columns named as the form
// shows its cell: the row's symbol and the column's header under its group
// ("N, z tego od dłużników krajowych, ogółem"); empty: no such cell.
QString NazwaKomorki(const QString &pole, const QVector<Wiersz> &wiersze, const QVector<Kolumna> &kolumny);
// The same for the receivables.
QString NazwaKomorkiN(const QString &pole);

} // namespace PolaNaleznosci
