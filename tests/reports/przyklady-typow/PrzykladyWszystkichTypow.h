#pragma once
// Every family's part of the types' test companion (support/PrzykladyTypow.h
// and the tests' copies of the declarations, KopieTypow.h), declared in one
// call as the program registers its families: a new family puts its
// ZadeklarujPrzyklady<Family>() beside its tests and calls it here.
// Then the companion read by what the declarations in force name: the sample
// rows of a group-summed type, the row codes of a launcher's grids.
#include "../../support/PrzykladyTypow.h"
#include "KopieTypow.h"
#include "../debt/debt-by-title/PrzykladyPRB.h"
#include "../debt/liabilities/PrzykladyZN.h"
#include "../debt/receivables/PrzykladyN21.h"
#include "../debt/state-treasury/PrzykladyZN2.h"
#include "../plans/rb/PrzykladyRB.h"
#include "../revenue/bank-balances/PrzykladyRbST.h"
#include "../revenue/non-expiring/PrzykladyNWS.h"
#include "../revenue/revenue-expenditure/PrzykladyDW.h"
#include "../revenue/structural-expenditure/PrzykladyWS.h"
#include "../revenue/supplementary/PrzykladyUNZ.h"
#include "../revenue/tax-income/PrzykladyPU.h"
#include "../statements/balance-sheet/PrzykladyBil.h"
#include "../statements/profit-loss-fund/PrzykladyZSFJ.h"

#include "reports/framework/OpisTypuSprawozdania.h"

inline void ZadeklarujPrzykladyTypow()
{
    ZadeklarujPrzykladyDW();
    ZadeklarujPrzykladyNWS();
    ZadeklarujPrzykladyWS();
    ZadeklarujPrzykladyRbST();
    ZadeklarujPrzykladyUNZ();
    ZadeklarujPrzykladyPU();
    ZadeklarujPrzykladyRB();
    ZadeklarujPrzykladyZN();
    ZadeklarujPrzykladyN21();
    ZadeklarujPrzykladyZN2();
    ZadeklarujPrzykladyPRB();
    ZadeklarujPrzykladyBil();
    ZadeklarujPrzykladyZSFJ();
}

// The companion declared once (for the tables built from it).
inline void ZadeklarujPrzykladyTypowRaz()
{
    static const bool zadeklarowane = (ZadeklarujPrzykladyTypow(), true);
    Q_UNUSED(zadeklarowane);
}

namespace przyklady_typow {

// The companion's entries of the types declared with the launcher `przycisk`
// (a type declared per period names it in each declaration: its entry once);
// the companion declared on the first call.
inline QList<const PrzykladyTypu *> PrzykladyPrzycisku(const QString &przycisk)
{
    static const bool zadeklarowane = (ZadeklarujPrzykladyTypow(), true);
    Q_UNUSED(zadeklarowane);
    QList<const PrzykladyTypu *> p;
    QStringList kody;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.przycisk == przycisk && !kody.contains(o.kod)) {
            kody << o.kod;
            if (const PrzykladyTypu *t = Przyklady(o.kod))
                p << t;
        }
    return p;
}

// The codes of a new row of the grid `siatka` of the form of `przycisk` (none: the form takes its amounts at once).
inline QList<KodyNowegoWiersza> KodyNowegoWierszaSiatki(const QString &przycisk, const QString &siatka)
{
    QList<KodyNowegoWiersza> k;
    for (const PrzykladyTypu *p : PrzykladyPrzycisku(przycisk))
        for (const KodyNowegoWiersza &w : p->kodyNowegoWiersza)
            if (w.siatka == siatka)
                k << w;
    return k;
}

// What the code columns of a new row of the grid `siatka` of the form of `przycisk` are keyed with.
inline QList<KodKolumny> KodyKolumnSiatki(const QString &przycisk, const QString &siatka)
{
    QList<KodKolumny> k;
    for (const PrzykladyTypu *p : PrzykladyPrzycisku(przycisk))
        for (const KodKolumny &w : p->kodyKolumn)
            if (w.siatka == siatka)
                k << w;
    return k;
}

// The types declared with the launcher `przycisk`, for a message ("D", "D, DSUM").
inline QString TypyPrzycisku(const QString &przycisk)
{
    QStringList kody;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.przycisk == przycisk && !kody.contains(o.kod))
            kody << o.kod;
    return kody.join(QStringLiteral(", "));
}

// The family that declares the type `kod` (empty: none declares it).
inline QString RodzinaTypu(const QString &kod)
{
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod);
    return o ? o->rodzina : QString();
}

} // namespace przyklady_typow
