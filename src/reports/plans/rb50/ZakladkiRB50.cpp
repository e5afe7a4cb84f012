/*
 * Keeps the fixed table of the Rb-50 tabs and answers lookups in it: by page index, by kind of
 * local government and by the pair SYMBOL and KODN. A tab's place in the list equals its `indeks`;
 * Zakladka relies on that, and Widoczne and Indeks give out the same numbers.
 */
#include "reports/plans/rb50/ZakladkiRB50.h"

namespace ZakladkiRB50 {

const QVector<ZakladkaRB50> &Wszystkie()
{
    // Built on the first call and kept until the program ends, so references into it stay valid. A
    // row inserted in the middle would shift the places against `indeks` and against the numbers
    // written in Widoczne.
    static const QVector<ZakladkaRB50> z{
        {0, QStringLiteral("TabSheetPD"), QStringLiteral("1. Powiat - dochody"), QStringLiteral("D"), QStringLiteral("P")},
        {1, QStringLiteral("TabSheetPW"), QStringLiteral("2. Powiat - wydatki"), QStringLiteral("W"), QStringLiteral("P")},
        {2, QStringLiteral("TabSheetGD"), QStringLiteral("3. Gmina - dochody"), QStringLiteral("D"), QStringLiteral("G")},
        {3, QStringLiteral("TabSheetGW"), QStringLiteral("4. Gmina - wydatki"), QStringLiteral("W"), QStringLiteral("G")},
        {4, QStringLiteral("TabSheetWD"), QStringLiteral("5. Województwo - dochody"), QStringLiteral("D"),
         QStringLiteral("W")},
        {5, QStringLiteral("TabSheetWW"), QStringLiteral("6. Województwo - wydatki"), QStringLiteral("W"),
         QStringLiteral("W")},
        {6, QStringLiteral("TabSheetPA"), QStringLiteral("7. Powiat - wydatki A"), QStringLiteral("A"), QStringLiteral("P")},
        {7, QStringLiteral("TabSheetPB"), QStringLiteral("8. Powiat - wydatki B"), QStringLiteral("B"), QStringLiteral("P")},
        {8, QStringLiteral("TabSheetGA"), QStringLiteral("9. Gmina - wydatki A"), QStringLiteral("A"), QStringLiteral("G")},
        {9, QStringLiteral("TabSheetGB"), QStringLiteral("10. Gmina - wydatki B"), QStringLiteral("B"), QStringLiteral("G")},
        {10, QStringLiteral("TabSheetWA"), QStringLiteral("11. Województwo - wydatki A"), QStringLiteral("A"),
         QStringLiteral("W")},
        {11, QStringLiteral("TabSheetWB"), QStringLiteral("12. Województwo - wydatki B"), QStringLiteral("B"),
         QStringLiteral("W")},
    };
    return z;
}

const ZakladkaRB50 &Zakladka(int indeks)
{
    const QVector<ZakladkaRB50> &z = Wszystkie();
    // An index of -1, as Indeks gives for an unknown pair, ends up at the powiat revenue tab, so a
    // caller that must notice it has to test before.
    return indeks >= 0 && indeks < z.size() ? z[indeks] : z.first();
}

QVector<int> Widoczne(const QString &TYPJST)
{
    // By the numbers that open the captions: G 3, 4, 9, 10; M 1-4 and 7-10;
    // P 1, 2, 7, 8; W 5, 6, 11, 12 (the A and B tabs follow their level's expenditure tab).
    const QString t = TYPJST.trimmed().toUpper();
    // The captions count from 1 and the indexes from 0: captions 3, 4, 9, 10 are the pages 2, 3,
    // 8, 9.
    if (t == QLatin1String("G"))
        return {2, 3, 8, 9};
    if (t == QLatin1String("M"))
        return {0, 1, 2, 3, 6, 7, 8, 9};
    if (t == QLatin1String("P"))
        return {0, 1, 6, 7};
    if (t == QLatin1String("W"))
        return {4, 5, 10, 11};
    return {};
}

int Indeks(const QString &SYMBOL, const QString &KODN)
{
    // The comparison is exact; unlike in Widoczne, the codes are neither trimmed nor raised to
    // capitals here.
    for (const ZakladkaRB50 &z : Wszystkie())
        if (z.SYMBOL == SYMBOL && z.KODN == KODN)
            return z.indeks;
    return -1;
}

} // namespace ZakladkiRB50
