/*
 * Computes totals on amounts held in memory and then writes them back to the data set. Both Wstaw
 * functions go through wstaw, which loads the named fields, lets the matching Licz function fill
 * in the sums and returns the result of the write. Sums run in table order and each is stored
 * before the next is read, so a table must list a partial total ahead of the total that adds it.
 */
#include "reports/framework/formularz/pozycje/SumyPozycji.h"

#include "reports/framework/drzewo/SumyDrzewa.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <cmath>
#include <functional>

namespace SumyPozycji {

namespace {

// Writes what `licz` computes into the data set's rows, its handlers held
// back, the pending edit posted first and the current row kept.
int wstaw(db::DataSet &dane, const QStringList &pola, const std::function<void(drzewo::KwotyWierszy &)> &licz)
{
    if (!dane.active())
        return 0;
    // Set up before the post and alive until the return, so the handlers stay held back for the
    // pending edit and for the sums alike.
    drzewo::WstrzymaneZdarzenia wstrzymane(dane, pola);
    if (dane.isEditing())
        dane.post();
    if (dane.isEmpty())
        return 0;
    // Read only after the post, so the amounts include what was just typed.
    drzewo::KwotyWierszy k(dane, pola);
    licz(k);
    return k.zapisz(dane);
}

QStringList polaSum(const QVector<SumaKolumn> &sumy)
{
    QStringList pola;
    for (const SumaKolumn &s : sumy) {
        // The target is added without a check for duplicates, so a table must name it before a
        // later total uses it: KF is listed first and then skipped among the terms of KO.
        pola << s.cel;
        for (const QString &p : s.skladniki)
            if (!pola.contains(p))
                pola << p;
    }
    return pola;
}

} // namespace

const QVector<SumaKolumn> &SumyKolumn16()
{
    // With KR 10, KP 5, KC 3, ZZ 2 and the rest zero, KF becomes 15, KO 18, ZO 2 and K_0 20.
    static const QVector<SumaKolumn> sumy = {
        {QStringLiteral("KF"), {QStringLiteral("KR"), QStringLiteral("KP"), QStringLiteral("KS"), QStringLiteral("KU")}},
        {QStringLiteral("KO"),
         {QStringLiteral("KF"), QStringLiteral("KC"), QStringLiteral("KK"), QStringLiteral("KI"), QStringLiteral("KB"),
          QStringLiteral("KG"), QStringLiteral("KD")}},
        {QStringLiteral("ZO"), {QStringLiteral("ZZ"), QStringLiteral("ZF")}},
        {QStringLiteral("K_0"), {QStringLiteral("KO"), QStringLiteral("ZO")}},
    };
    return sumy;
}

const QVector<SumaKolumn> &SumyKolumn7()
{
    static const QVector<SumaKolumn> sumy = {
        {QStringLiteral("F"), {QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("U")}},
        {QStringLiteral("K_0"), {QStringLiteral("F"), QStringLiteral("Z")}},
    };
    return sumy;
}

int WstawSumyKolumn(db::DataSet &dane, const QVector<SumaKolumn> &sumy)
{
    return wstaw(dane, polaSum(sumy), [&sumy](drzewo::KwotyWierszy &k) { LiczSumyKolumn(k, sumy); });
}

void LiczSumyKolumn(drzewo::KwotyWierszy &k, const QVector<SumaKolumn> &sumy)
{
    for (int r = 0; r < k.wierszy(); ++r)
        for (const SumaKolumn &s : sumy) {
            qint64 suma = 0;
            for (const QString &p : s.skladniki)
                suma += k.kwota(r, p);
            // Replaces the old total instead of adding to it, so a repeated run gives the same
            // sums.
            k.ustaw(r, s.cel, suma);
        }
}

const QVector<SumaWierszy> &SumyWierszy2008()
{
    // Row 1 comes last because it adds the five subtotals: with 1 in each of the twelve detail
    // rows they are 2, 2, 3, 2 and 3, and row 1 gets 12.
    static const QVector<SumaWierszy> sumy = {
        {2, {3, 4}}, {5, {6, 7}}, {8, {9, 10, 11}}, {12, {13, 14}}, {15, {16, 17, 18}}, {1, {2, 5, 8, 12, 15}},
    };
    return sumy;
}

namespace {

bool wszystkieWiersze(const SumaWierszy &s, int wierszy)
{
    if (s.cel < 1 || s.cel > wierszy)
        return false;
    for (int w : s.skladniki)
        if (w < 1 || w > wierszy)
            return false;
    return true;
}

} // namespace

int WstawSumyWierszy(db::DataSet &dane, const QVector<SumaWierszy> &sumy, const QStringList &polaKwot)
{
    return wstaw(dane, polaKwot, [&](drzewo::KwotyWierszy &k) { LiczSumyWierszy(k, sumy, polaKwot); });
}

void LiczSumyWierszy(drzewo::KwotyWierszy &k, const QVector<SumaWierszy> &sumy, const QStringList &polaKwot)
{
    for (const SumaWierszy &s : sumy) {
        // With 11 rows, sums 2, 5 and 8 are computed, while 12, 15 and also 1, which needs row 12,
        // are passed over.
        if (!wszystkieWiersze(s, k.wierszy()))
            continue;
        for (const QString &p : polaKwot) {
            qint64 suma = 0;
            for (int w : s.skladniki)
                suma += k.kwota(w - 1, p);
            k.ustaw(s.cel - 1, p, suma);
        }
    }
}

QVector<int> WierszeSum(const db::DataSet &dane, const QVector<SumaWierszy> &sumy)
{
    QVector<int> wiersze;
    // An inactive data set counts as having no rows, which rules out every sum.
    const int n = dane.active() ? dane.recordCount() : 0;
    for (const SumaWierszy &s : sumy)
        if (wszystkieWiersze(s, n))
            wiersze << s.cel;
    return wiersze;
}

QStringList PolaKwot(const db::DataSet &dane)
{
    QStringList pola;
    const db::Field *od = dane.findField(QStringLiteral("K_0"));
    const db::Field *kolej = dane.findField(QStringLiteral("KOLEJ"));
    if (!od || !kolej)
        return pola;
    // Goes by field position, so the amount columns must stand together; the result is empty if
    // KOLEJ comes before K_0.
    for (int i = od->index(); i < kolej->index(); ++i)
        pola << dane.fields(i).fieldName();
    return pola;
}

QString Symbol(const QString &nazwa)
{
    // The search starts at index 1, so a blank in first place does not end the symbol.
    const int spacja = int(nazwa.indexOf(QLatin1Char(' '), 1));
    if (spacja < 0)
        return {};
    return nazwa.left(spacja).left(5);
}

} // namespace SumyPozycji
