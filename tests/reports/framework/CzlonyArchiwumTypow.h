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
};

inline QVector<CzlonyArchiwumTypu> CzlonyArchiwumTypow()
{
    auto c = [](const char *tabela, const char *kod = "", bool tylkoRoczne = false) {
        return OpisTypuSprawozdania::CzlonArchiwum{QString::fromLatin1(tabela), QString::fromLatin1(kod), tylkoRoczne};
    };
    const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008, do2007 = od2008.addDays(-1);
    const QVector<OpisTypuSprawozdania::CzlonArchiwum> bilans{c("JBBILJ", "BILJ"), c("JBBILPOZ", "BILPOZ"), c("JBUWAGI")};
    const QVector<OpisTypuSprawozdania::CzlonArchiwum> z{c("JBZ2", "Z"),   c("JBZ2KZ", "ZKZ"),
                                                         c("JBZ2PW", "ZPW"), c("JBZ2KP", "ZKP"),
                                                         c("JBZ2JEDNOSTKI", "ZJEDNOSTKI", true), c("JBZ2ZB", "ZZB")};
    return {
        {"D", {}, {}, {c("JBD2", "D")}},
        {"W", {}, {}, {c("JBW2", "W")}},
        {"P", {}, {}, {c("JBP2", "P")}},
        {"U", {}, {}, {c("JBU2", "U")}},
        {"ST", {}, {}, {c("JBRBST", "ST")}},
        {"WS", {}, {}, {c("JBWS", "WS")}},
        {"NWS", {}, {}, {c("JBNWS", "NWS")}},
        {"UN", {}, {}, {c("JBUN", "UN")}},
        {"UZ", {}, {}, {c("JBUZ", "UZ")}},
        {"ZN", {}, {}, {c("JBZN2", "ZN")}},
        {"Z", {}, do2007, z},
        {"Z", od2008, {}, z},
        {"N", {}, do2007, {c("JBN2", "N")}},
        {"N", od2008, {}, {c("JBN21", "N"), c("JBN21B", "NB")}},
        {"PRBN", {}, {}, {c("JBPRBN", "PRBN")}},
        {"PRBZ", {}, {}, {c("JBPRBZE", "PRBZ"), c("JBPRBZF", "PRBZF"), c("JBPRBZK", "PRBZK"), c("JBPRBZP", "PRBZP")}},
        {"RB30", {}, {}, {c("JBRB30", "RB30")}},
        {"RB31", {}, {}, {c("JBRB31", "RB31")}},
        {"RB32", {}, {}, {c("JBRB32", "RB32")}},
        {"RB33", {}, {}, {c("JBRB33", "RB33")}},
        {"RB34", {}, {}, {c("JBRB34", "RB34")}},
        {"RB50", {}, {}, {c("JBRB50", "RB50")}},
        {"RBZZ", {}, {}, {c("JBRBZZ", "RBZZ"), c("JBRBZZDU", "RBZZDU")}},
        {"ZS", {}, {}, {c("JBZS", "ZS"), c("JBUWAGI")}},
        {"FJ", {}, {}, {c("JBFJ", "FJ"), c("JBUWAGI")}},
        {"BILJ", {}, {}, bilans},
        {"BILL", {}, {}, bilans},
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
        TypySprawozdan::Zadeklaruj(o);
    }
}
