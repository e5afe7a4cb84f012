#pragma once
// The dBase members of a dispatch archive that the families declare for their
// types (OpisTypuSprawozdania::czlonyArchiwum). The dispatch and import tests
// run without the families: they add these members to the declarations in force
// (the test's own, the framework's short list, or a bare one of the code).
// tests/app/TypySprawozdanTest.cpp holds the program's declarations to this
// table, so that it cannot drift from what the families declare.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QDate>
#include <QVector>

struct CzlonyArchiwumTypu {
    const char *kod;
    QDate od, do_;   // the periods of the declaration (a type declared per period)
    QVector<OpisTypuSprawozdania::CzlonArchiwum> czlony;
    // How the import reads the type's member and where in a whole archive.
    OpisTypuSprawozdania::Ladowanie ladowanie = OpisTypuSprawozdania::Ladowanie::Wiersze;
    OpisTypuSprawozdania::EtapArchiwum etap = OpisTypuSprawozdania::EtapArchiwum::Brak;
    int kolejnosc = 0;
};

inline QVector<CzlonyArchiwumTypu> CzlonyArchiwumTypow()
{
    auto c = [](const char *tabela, const char *kod = "", bool tylkoRoczne = false) {
        return OpisTypuSprawozdania::CzlonArchiwum{QString::fromLatin1(tabela), QString::fromLatin1(kod), tylkoRoczne};
    };
    const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008, do2007 = od2008.addDays(-1);
    using L = OpisTypuSprawozdania::Ladowanie;
    using E = OpisTypuSprawozdania::EtapArchiwum;
    const L w = L::Wiersze;
    const E s = E::Sprawozdania;
    const QVector<OpisTypuSprawozdania::CzlonArchiwum> bilans{c("JBBILJ", "BILJ"), c("JBBILPOZ", "BILPOZ"), c("JBUWAGI")};
    const QVector<OpisTypuSprawozdania::CzlonArchiwum> z{c("JBZ2", "Z"),   c("JBZ2KZ", "ZKZ"),
                                                         c("JBZ2PW", "ZPW"), c("JBZ2KP", "ZKP"),
                                                         c("JBZ2JEDNOSTKI", "ZJEDNOSTKI", true), c("JBZ2ZB", "ZZB")};
    return {
        {"D", {}, {}, {c("JBD2", "D")}, w, s, 1},
        {"W", {}, {}, {c("JBW2", "W")}, w, s, 2},
        {"P", {}, {}, {c("JBP2", "P")}, w, s, 6},
        {"U", {}, {}, {c("JBU2", "U")}, w, s, 7},
        {"ST", {}, {}, {c("JBRBST", "ST")}, w, s, 8},
        {"WS", {}, {}, {c("JBWS", "WS")}, w, s, 11},
        {"NWS", {}, {}, {c("JBNWS", "NWS")}, w, s, 5},
        {"UN", {}, {}, {c("JBUN", "UN")}, w, s, 12},
        {"UZ", {}, {}, {c("JBUZ", "UZ")}, w, s, 13},
        {"ZN", {}, {}, {c("JBZN2", "ZN")}, L::SkarbPanstwa, E::PoPozycjach, 2},
        {"Z", {}, do2007, z, L::ZZalacznikami, s, 3},
        {"Z", od2008, {}, z, L::ZZalacznikami, s, 3},
        {"N", {}, do2007, {c("JBN2", "N")}, L::CzescB, s, 4},
        {"N", od2008, {}, {c("JBN21", "N"), c("JBN21B", "NB")}, L::CzescB, s, 4},
        {"PRBN", {}, {}, {c("JBPRBN", "PRBN")}, L::Prb, E::PrzedPozycjami, 1},
        {"PRBZ", {}, {}, {c("JBPRBZE", "PRBZ"), c("JBPRBZF", "PRBZF"), c("JBPRBZK", "PRBZK"), c("JBPRBZP", "PRBZP")}, L::Prb, E::PrzedPozycjami, 2},
        {"RB30", {}, {}, {c("JBRB30", "RB30")}, L::Plan, s, 14},
        {"RB31", {}, {}, {c("JBRB31", "RB31")}, L::Plan, s, 15},
        {"RB32", {}, {}, {c("JBRB32", "RB32")}, L::Plan, s, 16},
        {"RB33", {}, {}, {c("JBRB33", "RB33")}, L::Plan, s, 17},
        {"RB34", {}, {}, {c("JBRB34", "RB34")}, L::Plan, s, 18},
        {"RB50", {}, {}, {c("JBRB50", "RB50")}, L::Plan, s, 19},
        {"RBZZ", {}, {}, {c("JBRBZZ", "RBZZ"), c("JBRBZZDU", "RBZZDU")}, L::Plan, s, 20},
        {"ZS", {}, {}, {c("JBZS", "ZS"), c("JBUWAGI")}, w, s, 9},
        {"FJ", {}, {}, {c("JBFJ", "FJ"), c("JBUWAGI")}, w, s, 10},
        {"BILJ", {}, {}, bilans, L::Bilans, E::PoPozycjach, 1},
        {"BILL", {}, {}, bilans, L::Bilans},
    };
}

// Adds the members to the declarations in force (a bare declaration of the
// code and periods where there is none).
inline void ZadeklarujCzlonyArchiwum()
{
    for (const CzlonyArchiwumTypu &t : CzlonyArchiwumTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        const OpisTypuSprawozdania *obecny = TypySprawozdan::Opis(kod, t.od.isValid() ? t.od : t.do_);
        OpisTypuSprawozdania o = obecny ? *obecny : OpisTypuSprawozdania{.kod = kod, .od = t.od, .do_ = t.do_};
        o.czlonyArchiwum = t.czlony;
        o.ladowanie = t.ladowanie;
        o.etapArchiwum = t.etap;
        o.kolejnoscArchiwum = t.kolejnosc;
        TypySprawozdan::Zadeklaruj(o);
    }
}
