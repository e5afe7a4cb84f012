/*
 * Computes the subtotals of a statement in place, on rows addressed by their number in the report.
 * The end date of the period picks a layout, PrzeliczUklad checks that there are enough rows, and
 * the layout's steps then run through Kolumna, first for curr and then for prev. The order of the
 * steps matters, because later lines read subtotals written by earlier ones. The rows must stand
 * in report order, since nothing here checks which position a row holds. PrzeliczFJ2008 works the
 * same way, but its row numbers move with two counts.
 */
#include "reports/statements/rachunek-fundusz/UkladySum.h"

#include <cmath>
#include <functional>

namespace zsfj {

namespace {

// The steps of one layout over one amount column; rows counted from 1.
class Kolumna {
public:
    // The pointer to member picks the column, so one set of steps serves both amounts. The vector
    // is held by reference and changed directly.
    Kolumna(QVector<Kwoty> &w, double Kwoty::*pole) : m_w(w), m_pole(pole) {}

    // Row 1 is index 0. There is no range check here, so the size has to be checked before the
    // steps run.
    double r(int n) const { return m_w[n - 1].*m_pole; }
    // Both ends are included, and an empty range gives 0. The sum is rounded once, after the last
    // row.
    double suma(int od, int do_) const
    {
        double s = 0;
        for (int n = od; n <= do_; ++n)
            s += r(n);
        return Grosze(s);
    }
    double plus(double a, double b) const { return Grosze(a + b); }
    double minus(double a, double b) const { return Grosze(a - b); }
    void ustaw(int n, double v) { m_w[n - 1].*m_pole = Grosze(v); }
    // Turns a negative amount into its absolute value in the row itself, so that a later
    // subtraction cannot add it.
    void nieujemny(int n)
    {
        if (r(n) < 0)
            m_w[n - 1].*m_pole = std::fabs(r(n));
    }

private:
    QVector<Kwoty> &m_w;
    double Kwoty::*m_pole;
};

void obieKolumny(QVector<Kwoty> &w, const std::function<void(Kolumna &)> &kroki)
{
    Kolumna curr(w, &Kwoty::curr);
    kroki(curr);
    Kolumna prev(w, &Kwoty::prev);
    kroki(prev);
}

void krokiA(Kolumna &k)
{
    k.ustaw(1, k.suma(2, 7));
    k.ustaw(8, k.suma(9, 18));
    k.ustaw(19, k.minus(k.r(1), k.r(8)));
    k.ustaw(20, k.suma(21, 23));
    k.ustaw(24, k.suma(25, 26));
    k.ustaw(27, k.minus(k.plus(k.r(19), k.r(20)), k.r(24)));
    k.ustaw(28, k.suma(29, 31));
    k.ustaw(32, k.suma(33, 34));
    k.ustaw(35, k.minus(k.plus(k.r(27), k.r(28)), k.r(32)));
}

} // namespace

// The limits are inclusive: an end on 2010-12-31 gives C, 2011-01-01 to 2012-09-30 gives D,
// 2012-10-01 gives B. An invalid date is treated as the newest period.
UkladZS UkladDlaOkresu(const QDate &koniec)
{
    if (!koniec.isValid() || koniec >= QDate(2016, 1, 1))
        return UkladZS::A;
    if (koniec >= QDate(2012, 10, 1))
        return UkladZS::B;
    if (koniec <= QDate(2010, 12, 31))
        return UkladZS::C;
    return UkladZS::D;
}

QString NazwaUkladu(UkladZS u)
{
    switch (u) {
    case UkladZS::A: return QStringLiteral("A");
    case UkladZS::B: return QStringLiteral("B");
    case UkladZS::C: return QStringLiteral("C");
    case UkladZS::D: return QStringLiteral("D");
    }
    return {};
}

// Each number is the last row its layout writes, so it must change together with the steps in
// PrzeliczUklad.
int WierszyUkladu(UkladZS u)
{
    switch (u) {
    case UkladZS::A: return 38;
    case UkladZS::B: return 42;
    case UkladZS::C: return 44;
    case UkladZS::D: return 41;
    }
    return 0;
}

double Grosze(double kwota)
{
    // std::nearbyint rounds in the current mode: to nearest, ties to even.
    return std::nearbyint(kwota * 100.0) / 100.0;
}

bool PrzeliczUklad(UkladZS u, QVector<Kwoty> &w)
{
    // Too few rows leave every amount as it was; surplus rows are allowed and ignored.
    if (w.size() < WierszyUkladu(u))
        return false;
    switch (u) {
    case UkladZS::A:
        obieKolumny(w, [](Kolumna &k) {
            krokiA(k);
            k.ustaw(38, k.minus(k.r(35), k.plus(k.r(36), k.r(37))));
        });
        break;
    case UkladZS::B:
        obieKolumny(w, [](Kolumna &k) {
            // Must come before row 36 is computed: with row 37 = 100 and row 38 = -40, row 38
            // becomes 40 and row 36 is 60, where the raw sign would give 140.
            k.nieujemny(38);
            krokiA(k);
            k.ustaw(36, k.minus(k.r(37), k.r(38)));
            k.ustaw(39, k.plus(k.r(35), k.r(36)));
            k.ustaw(42, k.minus(k.plus(k.r(35), k.r(36)), k.plus(k.r(40), k.r(41))));
        });
        break;
    case UkladZS::C:
        obieKolumny(w, [](Kolumna &k) {
            k.nieujemny(40);
            // Line A.II (row 3) is typed but not added.
            k.ustaw(1, k.plus(k.plus(k.r(2), k.r(4)), k.suma(5, 7)));
            k.ustaw(8, k.suma(9, 19));
            k.ustaw(20, k.minus(k.r(1), k.r(8)));
            k.ustaw(21, k.suma(22, 25));
            k.ustaw(26, k.suma(27, 28));
            k.ustaw(29, k.minus(k.plus(k.r(20), k.r(21)), k.r(26)));
            k.ustaw(30, k.suma(31, 33));
            k.ustaw(34, k.suma(35, 36));
            k.ustaw(37, k.minus(k.plus(k.r(29), k.r(30)), k.r(34)));
            k.ustaw(38, k.minus(k.r(39), k.r(40)));
            k.ustaw(41, k.plus(k.r(37), k.r(38)));
            k.ustaw(44, k.minus(k.plus(k.r(37), k.r(38)), k.plus(k.r(42), k.r(43))));
        });
        break;
    case UkladZS::D:
        obieKolumny(w, [](Kolumna &k) {
            k.nieujemny(37);
            k.ustaw(1, k.plus(k.plus(k.r(2), k.r(4)), k.suma(5, 7)));
            k.ustaw(8, k.suma(9, 18));
            k.ustaw(19, k.minus(k.r(1), k.r(8)));
            k.ustaw(20, k.suma(21, 23));
            // Row 24 has a single component, row 25, so the next step may subtract row 25
            // directly.
            k.ustaw(24, k.r(25));
            k.ustaw(26, k.minus(k.plus(k.r(19), k.r(20)), k.r(25)));
            k.ustaw(27, k.suma(28, 30));
            k.ustaw(31, k.suma(32, 33));
            k.ustaw(34, k.minus(k.plus(k.r(26), k.r(27)), k.r(31)));
            k.ustaw(35, k.minus(k.r(36), k.r(37)));
            k.ustaw(38, k.plus(k.r(34), k.r(35)));
            k.ustaw(41, k.minus(k.plus(k.r(34), k.r(35)), k.plus(k.r(39), k.r(40))));
        });
        break;
    }
    return true;
}

// The row count is also the number of the last line: j = 2 and i = 1 give 26.
int WierszyFJ2008(int j, int i)
{
    return j + i + 23;
}

// Here j rows of detail follow row 8 and i rows follow row j + 17, and all later lines shift by
// them. With j = 2 and i = 1, row 8 sums 9 to 10, row 19 takes row 20, row 11 sums 12 to 19, row
// 21 is 22 less 23 and 24, and row 26 is 25 plus 21. `wynik` may be null and is filled only when
// the counts fit.
bool PrzeliczFJ2008(QVector<Kwoty> &w, int j, int i, WynikFJ *wynik)
{
    if (j < 0 || i < 0 || w.size() < WierszyFJ2008(j, i))
        return false;
    if (wynik) {
        wynik->bezZwiekszen = j == 0;
        wynik->bezZmniejszen = i == 0;
    }
    obieKolumny(w, [j, i](Kolumna &k) {
        // The loss is typed as a positive amount.
        k.nieujemny(j + i + 20);
        // Without detail rows the line keeps its own amount instead of being set to 0. Both detail
        // sums must precede the totals below, which include them.
        if (j > 0)
            k.ustaw(8, k.suma(9, 8 + j));
        if (i > 0)
            k.ustaw(j + 17, k.suma(j + 18, j + 17 + i));
        k.ustaw(2, k.suma(3, 8));
        k.ustaw(j + 9, k.suma(j + 10, j + 17));
        k.ustaw(j + i + 18, k.minus(k.r(j + i + 19), k.plus(k.r(j + i + 20), k.r(j + i + 21))));
        k.ustaw(j + i + 23, k.plus(k.r(j + i + 22), k.r(j + i + 18)));
    });
    return true;
}

QString KomunikatZaMaloPozycji(int potrzeba, int jest)
{
    return QStringLiteral("Pozycje sprawozdania nie odpowiadają układowi sum tego okresu: potrzeba co najmniej %1 "
                          "pozycji, sprawozdanie ma %2.\nSumy pośrednie nie zostały przeliczone.")
        .arg(potrzeba)
        .arg(jest);
}

} // namespace zsfj
