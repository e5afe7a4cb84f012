#pragma once
// The rows of a newly begun report whose rows are the positions of a
// dictionary (Rb-WS, Rb-N from 2008, Rb-ZN from S_SPRPOZ; Rb-UN and Rb-UZ
// from S_UNZPOZ): one zeroed row per position of the report's type valid over
// the whole period. A position that begins or ends inside the period gets no
// row.
//
// The rows carry the head of the version: IDSPRAW, the unit and its JST, the
// unit's codes of its JBOBS row of the period, ROK, KWARTAL (the period code)
// and the header's report date; then the position's own columns (same names
// in the dictionary and the report table), fixed values of the family, and 0
// in every other amount column. They are written in one transaction (joined
// when one is open): after a failure none of them is stored.
#include "core/OkresSprawozdawczy.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace db {
class Database;
} // namespace db

namespace drzewo {

// A position dictionary: its table and the columns a report copies.
struct SlownikPozycji {
    QString tabela;
    QStringList kolumny;
    // S_SPRPOZ: ID_S_SPRPO, NAZWA, KOLEJ, PARENT.
    static SlownikPozycji Sprpoz();
    // S_UNZPOZ: ID_S_POZ, KOLEJ, KOD, PARENT, NAZWA.
    static SlownikPozycji Unzpoz();
};

// The positions of the type valid over the whole period, in KOLEJ order: one
// list of values per position, in the order of the dictionary's columns.
QVector<QVariantList> PozycjeOkresu(db::Database &baza, const SlownikPozycji &slownik, const QString &typ,
                                    const OkresSprawozdawczy &okres);

struct NoweWiersze {
    QString tabela;                  // the report table ("JBWS")
    int IDSPRAW = 0;
    KluczSprawozdania klucz;         // the unit, its JST and the period
    QStringList kolumnyPozycji;      // the columns the positions fill
    QVector<QVariantList> pozycje;   // their values, one list per row
    QList<QPair<QString, QVariant>> stale;   // further columns, the same in every row
};
// Writes the rows; answers how many.
int UtworzWiersze(db::Database &baza, const NoweWiersze &w);

} // namespace drzewo
