#pragma once
// The positions of the report-position dictionary S_SPRPOZ that the profit
// and loss account ("ZS") and the fund statement ("FJ", "FJZ", "FJS", "FJW")
// are made of: those whose validity covers the whole period, in KOLEJ order.
//
// The alignment of an open report with them: a position in force without a
// row gets one (amounts 0); a row whose position is no longer in force hands
// its amounts to the position that replaces it (ZASTAP), when that one has a
// row, and is removed. Rows of the unit's own (position below 0) are left
// alone when the caller says so. Rows whose position stays keep their stored
// name, order and parent.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace db {
class Database;
class MemTable;
} // namespace db

namespace zsfj {

struct PozycjaWMocy {
    int id = 0;
    QString nazwa;
    int kolej = 0;
    int parent = 0;
    int zastap = 0;
    QString typ;
    QString pogrub = QStringLiteral("N");   // an empty mark reads "N"
    double mnoznik = 1;                      // taken as a whole number
    int znak = 0;                            // DOPUSZCZAZNAK: >0 not negative, <0 not positive
};

QVector<PozycjaWMocy> PozycjeWMocy(db::Database &baza, const QStringList &typy, const OkresSprawozdawczy &okres);

struct Wyrownanie {
    bool wlasneWiersze = false;   // rows below 0 are the unit's own: kept, not counted
    bool cechyFJ = false;         // a new row also takes POGRUB and MNOZNIKSUM
};
// The number of rows added, moved onto their replacement or removed. The
// table's handlers are held back meanwhile; it ends on its first row.
int WyrownajPozycje(db::MemTable &raport, const QVector<PozycjaWMocy> &pozycje, const Wyrownanie &w);

} // namespace zsfj
