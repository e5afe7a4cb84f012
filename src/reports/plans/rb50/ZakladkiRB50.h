#pragma once
// The twelve tabs of the Rb-50 form: revenue and expenditure (and its parts
// A and B) of each level of the local government, and which of them a kind
// of local government sees. Plain data, shared by the form, its printouts
// and its workbook export.
#include <QString>
#include <QVector>

struct ZakladkaRB50 {
    int indeks;        // page index of the form's page control
    QString arkusz;    // "TabSheetPD"
    QString napis;     // "1. Powiat - dochody"
    QString SYMBOL;    // "D" revenue, "W" expenditure, "A", "B" the expenditure parts
    QString KODN;      // "G" gmina, "P" powiat, "W" województwo

    // The A and B tabs have no plan column.
    bool bezPlanu() const { return SYMBOL == QLatin1String("A") || SYMBOL == QLatin1String("B"); }
    // Revenue rows; the others are checked against the expenditure dictionaries.
    bool dochody() const { return SYMBOL == QLatin1String("D"); }
};

namespace ZakladkiRB50 {
// All twelve, in page order.
const QVector<ZakladkaRB50> &Wszystkie();
// The tab of a page index (the first one for an index out of range).
const ZakladkaRB50 &Zakladka(int indeks);
// The page indexes shown to a kind of local government (TYPJST "G", "M",
// "P", "W"), in page order; empty for any other kind (the form is not shown).
QVector<int> Widoczne(const QString &TYPJST);
// The page index of a (SYMBOL, KODN) pair; -1 when there is none.
int Indeks(const QString &SYMBOL, const QString &KODN);
} // namespace ZakladkiRB50
