#pragma once
// The sign an amount keyed into a report row may have, as the position allows
// it (DOPUSZCZAZNAK: above 0 the amount must not be negative, below 0 it must
// not be positive, 0, empty or no position: any sign): S_SPRPOZ for the rows
// of the position-tree reports (by ID_S_SPRPO), JBBILPOZ for the balance-sheet
// rows (by ID_BILPOZ, ID_JST, ROK and KWARTAL of the row). A wrong sign is
// told (when the caption is given) and ends the edit or post in progress
// through the silent abort (EAbort).
//
// And the share of an amount.
#include <QString>
#include <QVariant>

namespace db {
class DataSet;
class Database;
} // namespace db

namespace ZDutils {

// The sign allowed: 1, -1 or 0 (any).
int DopuszczalnyZnakBilansu(db::Database &baza, int idBilPoz, int idJst, const QString &rok, const QString &okres);
// The warning for a wrong sign: empty when the amount may have its sign.
QString OstrzezenieZnaku(int dopuszczalny, double kwota, const QString &napis);

void SprawdzZnakKwotyBil(bool sprawdzaj, db::DataSet &wiersz, const QString &pole, const QString &napis,
                         db::Database &baza);

// procent x kwota / 100 rounded to four decimals; with `zaokraglaj` then to
// the cent, halves away from zero.
double ProcentKwoty(bool zaokraglaj, double procent, double kwota);

} // namespace ZDutils
