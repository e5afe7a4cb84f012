/*
 * Computes the subtotals of the ZS layouts and of the older FJ statement on a plain vector of
 * amounts, and writes the results back to a table. A ZS layout is a list of steps that name rows
 * by ordinal; PrzeliczUklad picks the list and runs it over CURR and then over PREV. The steps run
 * strictly in order, because later ones read rows that earlier ones have just set. The FJ
 * statement has no fixed list, since its row numbers shift with the unit's own rows. ZapiszSumy
 * compares the amounts before and after and passes on only the differences.
 */
#include "reports/statements/profit-loss-fund/UkladySum.h"

#include "reports/framework/drzewo/KwotyWierszy.h"
#include "platform/db/MemTable.h"

#include <cmath>
#include <functional>

namespace zsfj {

namespace {

// The steps of one layout over one amount column; rows counted from 1.
class Kolumna {
public:
    // The pointer to member chooses the column, so one set of steps serves both years. The vector
    // is held by reference and changed in place.
    Kolumna(QVector<Kwoty> &w, double Kwoty::*pole) : m_w(w), m_pole(pole) {}

    // Ordinals start at 1 and the vector at 0, hence n - 1. The range is not checked here;
    // PrzeliczUklad and PrzeliczFJ2008 compare the size with the rows needed before they build a
    // Kolumna.
    double r(int n) const { return m_w[n - 1].*m_pole; }
    double suma(int od, int do_) const
    {
        // The rows are added as they are and rounded once at the end. A range whose end lies
        // before its start gives 0.
        double s = 0;
        for (int n = od; n <= do_; ++n)
            s += r(n);
        return Grosze(s);
    }
    double plus(double a, double b) const { return Grosze(a + b); }
    double minus(double a, double b) const { return Grosze(a - b); }
    void ustaw(int n, double v) { m_w[n - 1].*m_pole = Grosze(v); }
    // Only the sign changes: -12.50 becomes 12.50, and a zero or positive amount is left alone.
    // Unlike `ustaw`, this does not round.
    void nieujemny(int n)
    {
        if (r(n) < 0)
            m_w[n - 1].*m_pole = std::fabs(r(n));
    }

private:
    QVector<Kwoty> &m_w;
    double Kwoty::*m_pole;
};

// The steps are run twice, once per column, so they must not carry anything over from the first
// run to the second.
void obieKolumny(QVector<Kwoty> &w, const std::function<void(Kolumna &)> &kroki)
{
    Kolumna curr(w, &Kwoty::curr);
    kroki(curr);
    Kolumna prev(w, &Kwoty::prev);
    kroki(prev);
}

// One step of a layout: row `cel` from rows a..d as `dzialanie` says.
enum class Dzialanie {
    Nieujemny,     // cel made non-negative
    Suma,          // suma(a..b)
    Plus,          // a + b
    Minus,         // a - b
    PlusMinus,     // (a + b) - c
    MinusPlus,     // a - (b + c)
    PlusMinusPlus, // (a + b) - (c + d)
    PlusPlusSuma,  // (a + b) + suma(c..d)
};

// Operands that an action does not use stay 0. Row 0 does not exist, so a step has to fill in
// every operand its action reads.
struct Krok {
    Dzialanie dzialanie;
    int cel;
    int a = 0, b = 0, c = 0, d = 0;
};

void wykonaj(Kolumna &k, const Krok &s)
{
    switch (s.dzialanie) {
    case Dzialanie::Nieujemny: k.nieujemny(s.cel); return;
    case Dzialanie::Suma: k.ustaw(s.cel, k.suma(s.a, s.b)); return;
    case Dzialanie::Plus: k.ustaw(s.cel, k.plus(k.r(s.a), k.r(s.b))); return;
    case Dzialanie::Minus: k.ustaw(s.cel, k.minus(k.r(s.a), k.r(s.b))); return;
    // Each pair is rounded before the next operation. With rows a, b, c of 100, 30 and 50 the
    // target becomes (100 + 30) - 50 = 80.
    case Dzialanie::PlusMinus: k.ustaw(s.cel, k.minus(k.plus(k.r(s.a), k.r(s.b)), k.r(s.c))); return;
    case Dzialanie::MinusPlus: k.ustaw(s.cel, k.minus(k.r(s.a), k.plus(k.r(s.b), k.r(s.c)))); return;
    case Dzialanie::PlusMinusPlus:
        k.ustaw(s.cel, k.minus(k.plus(k.r(s.a), k.r(s.b)), k.plus(k.r(s.c), k.r(s.d))));
        return;
    case Dzialanie::PlusPlusSuma: k.ustaw(s.cel, k.plus(k.plus(k.r(s.a), k.r(s.b)), k.suma(s.c, s.d))); return;
    }
}

using D = Dzialanie;

// Lines A to F of the layouts from 2012-10, shared by A and B.
const QVector<Krok> kKrokiAB{
    {D::Suma, 1, 2, 7},         {D::Suma, 8, 9, 18},          {D::Minus, 19, 1, 8},
    {D::Suma, 20, 21, 23},      {D::Suma, 24, 25, 26},        {D::PlusMinus, 27, 19, 20, 24},
    {D::Suma, 28, 29, 31},      {D::Suma, 32, 33, 34},        {D::PlusMinus, 35, 27, 28, 32},
};

// The steps of `przed` run ahead of the shared lines and those of `po` after them, so `po` may
// read row 35, which the shared steps set last.
QVector<Krok> krokiAB(const QVector<Krok> &przed, const QVector<Krok> &po)
{
    return przed + kKrokiAB + po;
}

const QVector<Krok> &kroki(UkladZS u)
{
    // The lists are built once, on first use, and handed out by reference. In A the last line is
    // row 38 = row 35 - (row 36 + row 37).
    static const QVector<Krok> a = krokiAB({}, {{D::MinusPlus, 38, 35, 36, 37}});
    // Row 38 is made non-negative first because row 36 = row 37 - row 38 would otherwise add a
    // loss typed with a minus. Rows 39 and 42 both read row 36, so they come after it.
    static const QVector<Krok> b = krokiAB({{D::Nieujemny, 38}}, {{D::Minus, 36, 37, 38},
                                                                    {D::Plus, 39, 35, 36},
                                                                    {D::PlusMinusPlus, 42, 35, 36, 40, 41}});
    // Line A.II (row 3) is typed but not added.
    static const QVector<Krok> c{
        {D::Nieujemny, 40},          {D::PlusPlusSuma, 1, 2, 4, 5, 7}, {D::Suma, 8, 9, 19},
        {D::Minus, 20, 1, 8},        {D::Suma, 21, 22, 25},            {D::Suma, 26, 27, 28},
        {D::PlusMinus, 29, 20, 21, 26}, {D::Suma, 30, 31, 33},         {D::Suma, 34, 35, 36},
        {D::PlusMinus, 37, 29, 30, 34}, {D::Minus, 38, 39, 40},        {D::Plus, 41, 37, 38},
        {D::PlusMinusPlus, 44, 37, 38, 42, 43},
    };
    // Row 3 is left out of row 1 here as well: row 1 = (row 2 + row 4) + the sum of rows 5 to 7.
    // Row 24 sums the single row 25, and row 26 subtracts row 25 directly.
    static const QVector<Krok> d{
        {D::Nieujemny, 37},          {D::PlusPlusSuma, 1, 2, 4, 5, 7}, {D::Suma, 8, 9, 18},
        {D::Minus, 19, 1, 8},        {D::Suma, 20, 21, 23},            {D::Suma, 24, 25, 25},
        {D::PlusMinus, 26, 19, 20, 25}, {D::Suma, 27, 28, 30},         {D::Suma, 31, 32, 33},
        {D::PlusMinus, 34, 26, 27, 31}, {D::Minus, 35, 36, 37},        {D::Plus, 38, 34, 35},
        {D::PlusMinusPlus, 41, 34, 35, 39, 40},
    };
    switch (u) {
    case UkladZS::A: return a;
    case UkladZS::B: return b;
    case UkladZS::C: return c;
    case UkladZS::D: return d;
    }
    return a;
}

} // namespace

// The tests rely on their order: D is whatever remains, that is 2011-01-01 to 2012-09-30. An
// invalid date falls to A.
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

// Each number is the highest row named in the layout's steps. It is the only guard before the rows
// are indexed, so a step that reaches further needs a higher number here.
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

// More rows than needed are accepted, and those past the layout keep their amounts.
bool PrzeliczUklad(UkladZS u, QVector<Kwoty> &w)
{
    if (w.size() < WierszyUkladu(u))
        return false;
    obieKolumny(w, [u](Kolumna &k) {
        for (const Krok &s : kroki(u))
            wykonaj(k, s);
    });
    return true;
}

// The fixed form has 23 rows, and each own row moves what follows it by one: j = 2 and i = 1 give
// 26.
int WierszyFJ2008(int j, int i)
{
    return j + i + 23;
}

// With j = 2 and i = 1: row 8 sums rows 9 to 10, row 19 is row 20, row 2 sums rows 3 to 8, row 11
// sums rows 12 to 19, row 21 = row 22 - (row 23 + row 24), and row 26 = row 25 + row 21.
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
        // Without own rows the typed amount of row 8 must stay; a sum over the empty range would
        // replace it with 0. The same holds for row j + 17 below.
        if (j > 0)
            k.ustaw(8, k.suma(9, 8 + j));
        if (i > 0)
            k.ustaw(j + 17, k.suma(j + 18, j + 17 + i));
        // The breakdowns come first because rows 2 and j + 9 include the lines they set.
        k.ustaw(2, k.suma(3, 8));
        k.ustaw(j + 9, k.suma(j + 10, j + 17));
        k.ustaw(j + i + 18, k.minus(k.r(j + i + 19), k.plus(k.r(j + i + 20), k.r(j + i + 21))));
        k.ustaw(j + i + 23, k.plus(k.r(j + i + 22), k.r(j + i + 18)));
    });
    return true;
}

// The list repeats the targets of PrzeliczFJ2008 and has to change together with them. For j = 2
// and i = 1 it is 2, 8, 11, 19, 21, 26. The row whose sign is turned, j + i + 20, is an entry and
// not a sum, so it is not listed.
QList<int> WierszeSumFJ2008(int j, int i)
{
    QList<int> w{2};
    if (j > 0)
        w << 8;
    w << j + 9;
    if (i > 0)
        w << j + 17;
    w << j + i + 18 << j + i + 23;
    return w;
}

QString KomunikatZaMaloPozycji(int potrzeba, int jest)
{
    return QStringLiteral("Pozycje sprawozdania nie odpowiadają układowi sum tego okresu: potrzeba co najmniej %1 "
                          "pozycji, sprawozdanie ma %2.\nSumy pośrednie nie zostały przeliczone.")
        .arg(potrzeba)
        .arg(jest);
}

QString ZapiszSumy(db::MemTable &t, const QVector<Kwoty> &przed, const QVector<Kwoty> &kwoty)
{
    drzewo::KwotyWierszy zapis(t, {QStringLiteral("PREV"), QStringLiteral("CURR")});
    // Amounts are passed on as whole numbers of 1/kSkala, rounded to the nearest.
    const auto jednostki = [](double kwota) { return std::llround(kwota * drzewo::KwotyWierszy::kSkala); };
    // The shortest of the three lengths ends the loop. Column 0 is PREV and column 1 is CURR, as
    // listed for `zapis`.
    for (int n = 0; n < kwoty.size() && n < przed.size() && n < zapis.wierszy(); ++n) {
        if (kwoty[n].prev != przed[n].prev)
            zapis.ustaw(n, 0, jednostki(kwoty[n].prev));
        if (kwoty[n].curr != przed[n].curr)
            zapis.ustaw(n, 1, jednostki(kwoty[n].curr));
    }
    // All changes are gathered before this check and written only after it, which is what makes
    // the write all or nothing.
    if (QString odmowa = zapis.odmowa(t, QStringLiteral("NAZWA")); !odmowa.isEmpty())
        return odmowa;
    zapis.zapisz(t);
    return {};
}

} // namespace zsfj
