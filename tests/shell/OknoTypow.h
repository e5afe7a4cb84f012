#pragma once
// The main window's part of the report types' declarations as the families
// declare it: the launcher, the units a report is made for, the periods the
// launcher opens it in, the planned-report list it makes available and its
// box of the error recount. The shell's tests, which run without the
// families, declare their types with it; app_typy_sprawozdan_test holds it
// equal to the families' declarations and names a type missing here with the
// row to add.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QDate>
#include <QVector>

// Each type once (a type declared per period gives the same in each), with
// its code and the main window's members alone.
inline QVector<OpisTypuSprawozdania> OknoTypow()
{
    using J = OpisTypuSprawozdania::Jednostki;
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    auto typ = [&](const char *kod, const char *przycisk, J jednostki = J::ZGrupami) {
        OpisTypuSprawozdania o;
        o.kod = s(kod);
        o.przycisk = s(przycisk);
        o.jednostki = jednostki;
        return o;
    };
    auto pole = [&](OpisTypuSprawozdania o, const char *kontrolka, const char *napis, int kolejnosc, bool widoczne = true) {
        o.przeliczanieBledow = OpisTypuSprawozdania::PolePrzeliczania{s(kontrolka), s(napis), widoczne, kolejnosc};
        return o;
    };
    auto wykaz = [](OpisTypuSprawozdania o) {
        o.otwieraWykazPlanow = true;
        return o;
    };
    auto okres = [](OpisTypuSprawozdania o, QDate od, QDate do_) {
        o.przyciskOd = od;
        o.przyciskDo = do_;
        return o;
    };
    return {
        pole(typ("D", "BtnInpD"), "chbDochody", "dochody", 1),
        pole(typ("W", "BtnInpW"), "chbWydatki", "wydatki", 2),
        pole(typ("Z", "BtnInpZ"), "chbZobowiazan", "zobowiązania", 3),
        pole(typ("N", "BtnInpN"), "chbNaleznosci", "należności", 4),
        pole(typ("P", "BtnInpP"), "chbDochPodat", "dochody podatkowe", 5, false),
        typ("U", "BtnInpU", J::BezGrup),
        okres(typ("WS", "btnInpWS"), {}, QDate(2017, 11, 30)),
        typ("ST", "BtnInpRbST"),
        typ("UN", "klawiszRbUN"),
        typ("UZ", "klawiszRbUZ"),
        typ("NWS", "btnInpnws"),
        wykaz(pole(typ("RB30", "BtnInpRb30"), "chbRB30", "Rb-30", 6)),
        pole(typ("RB31", "BtnInpRb31"), "chbRB31", "Rb-31", 7),
        pole(okres(typ("RB32", "BtnInpRb32", J::BezGrup), {}, QDate(2005, 12, 31)), "chbRB32", "Rb-32", 8),
        pole(typ("RB33", "BtnInpRb33"), "chbRB33", "Rb-33", 9),
        pole(okres(typ("RB34", "BtnInpRb34"), QDate(2005, 6, 30), {}), "chbRB34", "Rb-34", 10),
        wykaz(pole(typ("RB50", "BtnInpRb50"), "ChbRB50", "Rb-50", 11)),
        pole(typ("RBZZ", "BtnInpRb27ZZ"), "ChbRBZZ", "Rb-27ZZ", 12),
        typ("ZN", "BtnInpZN"),
        wykaz(pole(typ("PRBN", "BtnInpPRBN", J::BezGrup), "ChkPRBN", "należności (DDP)", 13)),
        wykaz(pole(typ("PRBZ", "BtnInpPRBZ", J::BezGrup), "ChkPRBZ", "zobowiązania (DDP)", 14)),
        typ("BILJ", "bttnInpBilJ", J::BezGrup),
        typ("BILL", "bttnInpBilL", J::TylkoGrupy),
        typ("ZS", "BtnInpZS"),
        typ("FJ", "BtnInpFJ"),
    };
}

// Gives a declaration the main window's members of its type (none for a type
// the table does not hold).
inline void UzupelnijOknoTypu(OpisTypuSprawozdania &o)
{
    for (const OpisTypuSprawozdania &t : OknoTypow())
        if (t.kod == o.kod) {
            o.przycisk = t.przycisk;
            o.jednostki = t.jednostki;
            o.przyciskOd = t.przyciskOd;
            o.przyciskDo = t.przyciskDo;
            o.otwieraWykazPlanow = t.otwieraWykazPlanow;
            o.przeliczanieBledow = t.przeliczanieBledow;
        }
}

// Declares the launchers' types with the main window's members alone.
inline void ZadeklarujOknoTypow()
{
    for (const OpisTypuSprawozdania &o : OknoTypow())
        TypySprawozdan::Zadeklaruj(o);
}
