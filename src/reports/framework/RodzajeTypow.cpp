/*
 * Answers questions about report types by looking up their declarations afresh on each call;
 * nothing is cached here. Questions about one code go through `Opis`, and a null result becomes
 * the answer for an undeclared code. Lists and balance-sheet searches walk `Wszystkie()` in
 * declaration order. Pointers handed out lead into those declarations, so they hold only while the
 * declarations stay in place.
 */
#include "reports/framework/RodzajeTypow.h"

#include <algorithm>

namespace TypySprawozdan {

namespace {
using Plan = OpisTypuSprawozdania::Plan;
} // namespace

OpisTypuSprawozdania::Plan PlanTypu(const QString &kod)
{
    const OpisTypuSprawozdania *o = Opis(kod);
    return o ? o->plan : Plan::Brak;
}

bool PlanZDzialem(const QString &kod)
{
    const OpisTypuSprawozdania *o = Opis(kod);
    return o && PlanZDzialem(*o);
}

bool PlanZDzialem(const OpisTypuSprawozdania &opis)
{
    return opis.plan == Plan::Klasyfikacja || opis.plan == Plan::DochodyWlasne;
}

bool RodzajWPlanie(const QString &kod)
{
    const OpisTypuSprawozdania *o = Opis(kod);
    return o && o->rodzajWPlanie;
}


// With `nazwaTypu` "Rb-30", `val1` "2", `dzial` "801" and `rozdzial` "80101", a Klasyfikacja type
// gives "Rb-30 S-2 D-801 R-80101"; a DochodyWlasne type drops the S- piece and ignores `val1`.
QString NazwaZPlanem(const QString &kod, const QString &nazwaTypu, const QString &val1, const QString &dzial,
                     const QString &rozdzial)
{
    switch (PlanTypu(kod)) {
    case Plan::Klasyfikacja:
        return nazwaTypu + QStringLiteral(" S-") + val1 + QStringLiteral(" D-") + dzial + QStringLiteral(" R-") + rozdzial;
    case Plan::DochodyWlasne:
        return nazwaTypu + QStringLiteral(" D-") + dzial + QStringLiteral(" R-") + rozdzial;
    case Plan::Tytul:
        return nazwaTypu + QStringLiteral(" Grupa: ") + val1;
    // Plan::Brak also lands here, so an undeclared code is still given a name, built from `val1`.
    default:
        return nazwaTypu + QStringLiteral(" Część: ") + val1;
    }
}

QStringList TypyPlanu()
{
    QStringList typy;
    // The plan is tested per declaration, so a code whose first declaration has another plan is
    // still listed if a later one qualifies.
    for (const OpisTypuSprawozdania &o : Wszystkie())
        if ((o.plan == Plan::Klasyfikacja || o.plan == Plan::DochodyWlasne || o.plan == Plan::CzescBudzetu)
            && !typy.contains(o.kod))
            typy << o.kod;
    return typy;
}

namespace {

// The first declared balance sheet meeting `warunek`.
template <typename W>
const OpisTypuSprawozdania::Bilans *pierwszyBilans(W warunek)
{
    // When several balance sheets meet the condition, the earliest type wins, then the earliest
    // entry in its list.
    for (const OpisTypuSprawozdania &o : Wszystkie())
        for (const OpisTypuSprawozdania::Bilans &b : o.bilanse)
            if (warunek(b))
                return &b;
    return nullptr;
}

} // namespace

const OpisTypuSprawozdania::Bilans *Bilans(const QString &kod)
{
    // An empty code is turned away before the search, because it would otherwise match a balance
    // sheet declared without one.
    return kod.isEmpty() ? nullptr : pierwszyBilans([&](const OpisTypuSprawozdania::Bilans &b) { return b.kod == kod; });
}


const OpisTypuSprawozdania::Bilans *BilansElementu(const QString &element)
{
    return element.isEmpty() ? nullptr
                             : pierwszyBilans([&](const OpisTypuSprawozdania::Bilans &b) { return b.element == element; });
}

QString BilansCzlonuUwag()
{
    const OpisTypuSprawozdania::Bilans *b = pierwszyBilans([](const OpisTypuSprawozdania::Bilans &b) { return b.zCzlonuUwag; });
    return b ? b->kod : QString();
}

QVector<const OpisTypuSprawozdania *> OpisyWKolejnosciArchiwum(
    const std::function<bool(const OpisTypuSprawozdania &)> &warunek)
{
    QVector<const OpisTypuSprawozdania *> typy;
    QStringList kody;
    // The code is marked as taken only once `warunek` accepts a declaration, so a rejected one
    // leaves later declarations of the same code their chance.
    for (const OpisTypuSprawozdania &o : Wszystkie())
        if (!kody.contains(o.kod) && warunek(o)) {
            typy << &o;
            kody << o.kod;
        }
    // The sort must be stable: types with equal kolejnoscArchiwum keep the order they were
    // declared in.
    std::stable_sort(typy.begin(), typy.end(), [](const OpisTypuSprawozdania *a, const OpisTypuSprawozdania *b) {
        return a->kolejnoscArchiwum < b->kolejnoscArchiwum;
    });
    return typy;
}

QStringList TypyWKolejnosciArchiwum(const std::function<bool(const OpisTypuSprawozdania &)> &warunek)
{
    QStringList kody;
    for (const OpisTypuSprawozdania *o : OpisyWKolejnosciArchiwum(warunek))
        kody << o->kod;
    return kody;
}

bool WOkresieTypu(const QString &kod, const QDate &koniecOkresu)
{
    const OpisTypuSprawozdania *o = Opis(kod);
    return !o || WOkresieTypu(*o, koniecOkresu);
}

bool WOkresieTypu(const OpisTypuSprawozdania &o, const QDate &koniecOkresu)
{
    // Both limits are inclusive. With przyciskOd 2018-01-01, an end of 2018-01-01 passes, while
    // 2017-12-31 or an invalid date fails.
    if (o.przyciskOd.isValid() && !(koniecOkresu.isValid() && koniecOkresu >= o.przyciskOd))
        return false;
    // An invalid end is never past przyciskDo, so it passes this limit.
    return !(o.przyciskDo.isValid() && koniecOkresu.isValid() && koniecOkresu > o.przyciskDo);
}

} // namespace TypySprawozdan
