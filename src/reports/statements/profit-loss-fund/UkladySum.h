#pragma once
// The hard-wired subtotals of the profit and loss account ("ZS") and of the
// older fund statement ("FJ" of the dictionary before 2008-10-01). The rows
// are addressed by their ordinal in KOLEJ order, counted from 1; each step
// works on PREV and CURR alike.
//
// Every sum of rows, every sum or difference of two rows and every value
// written is rounded to hundredths, ties to even. Making a row non-negative
// replaces a negative value by its absolute value.
//
// A layout needs a number of rows; a report holding fewer is left as it is
// (nothing is read or written past the end) and the caller is told.
#include "reports/statements/ZnakPozycji.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace db {
class MemTable;
} // namespace db

namespace zsfj {

struct Kwoty {
    double prev = 0;
    double curr = 0;
};

// The four layouts of the profit and loss account, chosen by the last day of
// the report's own period: A from 2016-01-01, B from 2012-10-01, C up to
// 2010-12-31, D in between.
enum class UkladZS { A, B, C, D };
UkladZS UkladDlaOkresu(const QDate &koniec);
QString NazwaUkladu(UkladZS u);
// The rows a layout addresses (38, 42, 44, 41).
int WierszyUkladu(UkladZS u);

// The subtotals of the layout; false (nothing changed) when `wiersze` holds
// fewer rows than the layout addresses.
bool PrzeliczUklad(UkladZS u, QVector<Kwoty> &wiersze);

// The fund statement of the dictionary before 2008-10-01: `j` rows of the
// unit's other increases stand after line 1.6 (row 8), `i` rows of its other
// decreases after line 2.8. `bezZwiekszen` / `bezZmniejszen` tell that the
// breakdown of line 1.6 / 2.8 was missing (the lines then count as a whole).
// False (nothing changed) when fewer than j+i+23 rows are held.
struct WynikFJ {
    bool bezZwiekszen = false;
    bool bezZmniejszen = false;
};
int WierszyFJ2008(int j, int i);
bool PrzeliczFJ2008(QVector<Kwoty> &wiersze, int j, int i, WynikFJ *wynik = nullptr);
// The rows (ordinals from 1, ascending) whose amounts PrzeliczFJ2008 computes:
// lines 1.6 and 2.8 when broken down, 1, 2, 3 and the fund at the end.
QList<int> WierszeSumFJ2008(int j, int i);

// The sums `kwoty` of the rows of `t` (PREV and CURR, in its order), computed
// from `przed` as read: the rows that changed written (the current row kept,
// the table's handlers the caller's to hold back). A sum its field cannot
// hold writes none of them: the answer tells why, naming the row (NAZWA) and
// the column; empty when they were written.
QString ZapiszSumy(db::MemTable &t, const QVector<Kwoty> &przed, const QVector<Kwoty> &kwoty);

// The message for a report whose positions are fewer than the layout needs.
QString KomunikatZaMaloPozycji(int potrzeba, int jest);

} // namespace zsfj
