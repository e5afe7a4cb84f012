#pragma once
// The summaries by paragraph groups ("opisówki") across the units of the JST,
// without widgets: the grouped SQL of one summary query built from code
// letters, the layouts of the four summing orders, the summary data sets with
// the names of sections, chapters, paragraphs, fourth digits, units and
// groups, the printed pages of a template and the names under which the font
// size of a layout is remembered.
//
// Code letters: d section, r chapter, j unit, g paragraph group, p paragraph,
// 4 fourth digit of the paragraph; J unit name, G group name, K group code.
// The builder writes only identifiers and fixed pieces of its own list; every
// value (period, JST, flow, report symbol) is a bound parameter.
#include "platform/print/ZbiorDanych.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVector>
#include <functional>

namespace db {
class Database;
}

namespace ZestawGrP {

// The period values of one summary (copied from the session record).
struct Okres {
    QString ROK, OKRES;
    int OKRES2 = 0;
    int ID_JST = 0;
    QDate DPOCZ, DKON;
};

// The options of one summary, read from the side's half of the window.
struct Opcje {
    QString strona = QStringLiteral("D");   // "D" income, "W" expenditure
    bool rb50 = false;                      // source Rb-50 instead of Rb-27S / Rb-28S
    bool rb50Gmina = false, rb50Powiat = false;
    int kolejnosc = 0;                      // summing order 0..3
    bool planWykonanie = false;             // only R1 and R4
    bool bezNazwJednostek = false, bezNazwGrup = false;
};

// One summary query of a layout: its data set name and its three code strings.
struct Zapytanie {
    QString nazwa;     // "1", "2", "3" (levels) or "D", "DG", "DGP", "J", "JG", "JGP"
    QString wybor, grupowanie, porzadek;
};

// The queries of a summing order, the name letters left out by the two options.
QVector<Zapytanie> Uklad(int kolejnosc, bool bezNazwJednostek, bool bezNazwGrup);

// The SQL text of one summary query. Throws EAbstractError for a side other
// than "D"/"W" or a letter outside the list.
QString ZbudujSQL(const Opcje &o, const QString &wybor, const QString &grupowanie, const QString &porzadek, bool serwer);

// The data set name of a query for the side and source: "fdsD1".."fdsW3",
// "fds1".."fds3" (Rb-50), and "fdsD", "fdsDG"... for the cross summaries of order 1.
QString NazwaZbioru(const Opcje &o, const QString &zapytanie);

// The template of the side and source: "jb_ZestawGrP_D.frf", "jb_ZestawGrP_W.frf", "ZestawGrP_RB50.frf".
QString Szablon(const Opcje &o);

// Which of the template's pages print: with the own source pages 0..11 by the
// table of orders and column sets (later pages untouched, -1 in the answer);
// with Rb-50 every page off but the plan-and-execution page(s) of the order.
// 1 printed, 0 not, -1 left as it is.
QVector<int> StronyWydruku(const Opcje &o, int liczbaStron);

// The name under which the font size of the side's current layout is kept;
// empty for an order outside 0..3.
QString NazwaUstawienia(const Opcje &o);

// The fourth-digit name looked up in its dictionary only when the digit changes.
class TRelacjaS_PAR4 {
public:
    explicit TRelacjaS_PAR4(const QHash<QString, QString> *slownik) : m_slownik(slownik) {}
    // True when found (or the digit did not change since the last look-up).
    bool Odswiez(const QString &par4);
    QString KluczPAR4, NazwaPAR4;
    int Wyszukania = 0;   // dictionary searches made

private:
    bool m_zmiana = false;
    bool m_wynik = true;
    const QHash<QString, QString> *m_slownik;
};

// The opened data of one summary: the data sets by name.
struct Dane {
    QHash<QString, druk::ZbiorDanych> zbiory;
};

// Builds and reads every query of the options' order, with the name columns
// NAZWA_DZIAL, NAZWA_ROZDZ, NAZWA_PAR, NAZWA_PAR4, NAZWA_JB (the unit's
// version valid in the period), NAZWA_GRPAR (the group, by flow) added where
// the key is selected; an empty unit or group reads as 0. Raises on a
// database failure. `postep` is told after each query read.
Dane Otworz(db::Database &baza, const Opcje &o, const Okres &okres, bool serwer,
            const std::function<void(const QString &)> &postep = {});

} // namespace ZestawGrP
