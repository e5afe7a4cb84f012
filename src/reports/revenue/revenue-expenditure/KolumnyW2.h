#pragma once
// The columns of the expenditure report's grid (Rb-28S) as the regulations of
// the session period, the report's own period and the installation's switches
// make them, and the editing rules that change single columns while rows are
// keyed in (a new row; the paragraph-group mode from 2019), without widgets.
//
// A column's `edytowalna` is the rule the states apply; a sum box is shown
// exactly when its column is shown and may be keyed into.
#include "reports/revenue/revenue-expenditure/KolumnyD2.h"

#include <QHash>
#include <QString>
#include <QVector>

struct KontekstSesji;

struct PrzelacznikiW2 {
    bool podzial2006 = true;          // liabilities due split into R12U, R12B (the session period ends on or after 2006-06-01)
    bool wzor2010 = true;             // the 2010 layout: the header row of cells and the village-fund column R14
    bool wejscieR14 = false;          // R14 keyed in: the session period is "4" or "L" of a year after 2009
    bool grupowanie = false;          // paragraph groups (CONF "IsGrpw" and a period ending in 2019 or later)
    bool blokadaMiesieczna = true;    // INI "Par W", "BlokMies": R9 blocked in other periods than "4"
    bool blokadaZ = true;             // INI "Par W", "BlokZ": R10 (and R14 of new rows) blocked in months
    QString okresRaportu;             // the report header's period code

    // The report's period is a month ("A" to "L").
    bool miesieczny() const;

    // The switches of the session; the report's period is the header's.
    // Both INI entries are written as "tak" when missing or empty.
    static PrzelacznikiW2 Sesji(const KontekstSesji &k, const QString &okresRaportu);
};

// The grid's columns in order: DZIAL, ROZDZIAL, KOD_GRPAR, PAR, PAR4, R1,
// R10, R4, R11, R12, R12U, R12B, R14, R9, JESTU.
QVector<KolumnaDW> KolumnyW2(const PrzelacznikiW2 &p);

// The header texts of the 2010 layout's row of cells, by field; a cell over
// several columns is given on its first field with `pola` its columns.
struct KomorkaNaglowka {
    QStringList pola;   // the columns the cell spans
    QString tekst;
    int wiersz = 0;     // 0 the top line of the header, the next ones below it
    int wierszy = 3;    // lines the cell takes
};
QVector<KomorkaNaglowka> NaglowekW2(const PrzelacznikiW2 &p);
// The name a column is shown under: the header cells over it from the top
// down ("Zobowiązania wg stanu na koniec okresu spraw., ogółem"); empty when
// no cell stands over it.
QString NazwaWNaglowku(const QVector<KomorkaNaglowka> &naglowek, const QString &pole);

// The columns' read-only flags the editing rules set at a moment (the fields
// not named keep what the states gave them).
enum class MomentEdycjiW2 {
    NowyWiersz,   // a new row is started
    Kolumna       // the cursor enters or leaves a column, a cell is clicked
};
QHash<QString, bool> RegulyEdycjiW2(const PrzelacznikiW2 &p, MomentEdycjiW2 moment, const QString &kodGrupy,
                                    const QString &par);

// The INI switches of the expenditure form: true (blocked) unless they read
// "nie"; a missing or empty entry is written as "tak".
bool BlokadaMiesiecznaW();
bool BlokadaZW();
