#pragma once
// The dBase members of a dispatch archive that the families declare for their
// types (OpisTypuSprawozdania::czlonyArchiwum, with their file names and
// places), the archive each type is sent in and the archive control's line of
// it. The dispatch and import tests run without the families: they add these
// to the declarations in force (the test's own, the framework's short list,
// or a bare one of the code). tests/app/TypySprawozdanTest.cpp holds the
// program's declarations to this table, so that it cannot drift from what the
// families declare, and names a declaration missing here with the row to add.
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TypyTestowe.h"

#include <QDate>
#include <QVector>

struct CzlonyArchiwumTypu {
    const char *kod;
    QDate od, do_;   // the periods of the declaration (a type declared per period)
    QVector<OpisTypuSprawozdania::CzlonArchiwum> czlony;
    // How the import reads the type's member and where in a whole archive.
    OpisTypuSprawozdania::WczytywanieArchiwum wczytywanie{};
    OpisTypuSprawozdania::EtapArchiwum etap = OpisTypuSprawozdania::EtapArchiwum::Brak;
    int kolejnosc = 0;
    // The archive its reports are sent in, whether a partial one is held
    // back, the archive control's line.
    OpisTypuSprawozdania::Archiwum archiwum = OpisTypuSprawozdania::Archiwum::Brak;
    bool wstrzymanyCzastkowy = false;
    const char *opisKontroli = "";
    // The annexes read with the type's own rows only, never on their own.
    QStringList zalacznikiTylkoZTypem{};
};

inline QVector<CzlonyArchiwumTypu> CzlonyArchiwumTypow()
{
    using C = OpisTypuSprawozdania::CzlonArchiwum;
    // A member: its table, code, letters and place; `pole` where a field tells it from another under its letters.
    auto c = [](const char *tabela, const char *kod, const char *plik, int miejsce, const char *pole = "") {
        return C{.tabela = QString::fromLatin1(tabela), .kod = QString::fromLatin1(kod), .plik = QString::fromLatin1(plik),
                 .pole = QString::fromLatin1(pole), .miejsce = miejsce};
    };
    // Rb-Z's annexes of 2005, in the reports' own archive only.
    auto z2005 = [](C c) {
        c.od = QDate(2005, 1, 1);
        c.tylkoWlasne = true;
        return c;
    };
    C jednostki = z2005(c("JBZ2JEDNOSTKI", "ZJEDNOSTKI", "JBZ2Jednostki.dbf", 13));
    jednostki.tylkoRoczne = true;
    C st = c("JBRBST", "ST", "T", 6, "RR");
    st.plikDawny = QStringLiteral("1");
    C uwagi = c("JBUWAGI", "", "1", 3);
    uwagi.plikDawny = QStringLiteral("T");
    C rbzzdu = c("JBRBZZDU", "RBZZDU", "_", 14, "R2");
    rbzzdu.od = QDate(2006, 6, 1);
    rbzzdu.kolumny = QStringList{"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK", "KWARTAL", "DAT_SKW", "DU", "UWAGI",
                                 "CZESC", "DZIAL", "ROZDZIAL", "STATUS", "R2", "R5", "R6"};
    // The columns a member picks.
    auto k = [](C c, const QStringList &kolumny, const char *warunek = "") {
        c.kolumny = kolumny;
        c.warunek = QString::fromLatin1(warunek);
        return c;
    };
    const QStringList rb3x{"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4", "R5"};
    // The Rb-30 .. Rb-33 rows, read by kind, section and chapter.
    auto wgKlasyfikacji = [](C c) {
        c.porzadek = QStringList{"RODZ", "DZIAL", "ROZDZIAL"};
        return c;
    };
    const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008, do2007 = od2008.addDays(-1);
    // The rows' shapes: the paragraph split back on the paragraph rows of the
    // plan types (by code in Rb-30 .. Rb-34, by status in Rb-50 and Rb-27ZZ),
    // Rb-34's symbol and status, its sums without section or chapter "0".
    using L = OpisTypuSprawozdania::WczytywanieArchiwum;
    const auto pole = [](const QVariantMap &w, const char *p) { return w.value(QLatin1String(p)).toString(); };
    const L wRb3x{.poprawki = [pole](const QVariantMap &w, QVariantMap &p) {
        const QString kod = pole(w, "KOD"), par = pole(w, "PAR");
        if (kod == "M" || kod == "G" || ((kod == "X" || kod == "Y") && !(par.isEmpty() || par == "100")))
            L::RozdzielPar(w, p);
    }};
    const L wRb34{.poprawki = [pole](const QVariantMap &w, QVariantMap &p) {
        const QString symbol = pole(w, "SYMBOL");
        p.insert("SYMBOL", symbol.isEmpty() ? QVariant() : QVariant(symbol));
        p.insert("STATUS", "0");
        if (pole(w, "KOD") == "M" || pole(w, "KOD") == "G")
            L::RozdzielPar(w, p);
        for (const char *c : {"DZIAL", "ROZDZIAL"})
            if (symbol == "0" && (pole(w, c).isEmpty() || pole(w, c) == "0"))
                p.insert(QLatin1String(c), QVariant());
    }};
    const L wCzesci{.poprawki = [pole](const QVariantMap &w, QVariantMap &p) {
        if (pole(w, "STATUS") == "0")
            L::RozdzielPar(w, p);
    }};
    // The revenue and expenditure rows: the amounts of 2010 an older member
    // lacks as 0 (and asked about from 2010's last quarter), the paragraph split
    // back on the paragraph rows.
    const auto wDW = [](const QStringList &dawne, const QStringList &struktura) {
        return L{.poprawki = L::ParagrafyIDawneKwoty(dawne), .dawnaStruktura = {.kolumny = struktura, .od = QDate(2010, 12, 31)},
                 .polaPoprawek = L::PolaParagrafowIKwot(dawne)};
    };
    const L wD = wDW({"R11", "R11Z", "R11R"}, {"R11Z", "R11R"}), wW = wDW({"R12U", "R12B", "R14"}, {"R12U", "R12B", "R14"});
    L wRbzz = wCzesci;
    wRbzz.zalaczniki = L::Zalaczniki::Osobno;
    const L poRaporcie{.zalaczniki = L::Zalaczniki::PoRaporcie};
    using E = OpisTypuSprawozdania::EtapArchiwum;
    using A = OpisTypuSprawozdania::Archiwum;
    const L w{};
    const E s = E::Sprawozdania;
    const A r = A::Sprawozdan;
    const QVector<C> bilans{c("JBBILJ", "BILJ", "O", 1), c("JBBILPOZ", "BILPOZ", "M", 2, "ID_BILPOZ"), uwagi};
    const QVector<C> z{c("JBZ2", "Z", "Z", 4),
                       c("JBZ2KZ", "ZKZ", "K", 5),
                       c("JBZ2PW", "ZPW", "A", 15),
                       z2005(c("JBZ2KP", "ZKP", "E", 12, "KPB")),
                       jednostki,
                       z2005(c("JBZ2ZB", "ZZB", "L", 14, "ZBAN"))};
    const QStringList zalacznikiZ{"ZKZ", "ZPW", "ZKP", "ZZB"};
    const char *opisZ = "  Sprawozdanie: o zobowiązaniach JB ", *opisN = "  Sprawozdanie: o należnościach JB ";
    const char *opisRb32 = "  Sprawozdanie z wykonania planów finans. środków specjalnych JB ";
    return {
        {"D", {}, {}, {k(c("JBD2", "D", "D", 1), {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7",
                                       "R8", "R11", "R11Z", "R11R"})}, wD, s, 1, r, false, "  Sprawozdanie: o dochodach JB "},
        {"W", {}, {}, {k(c("JBW2", "W", "W", 2), {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B",
                                       "R14", "KOD_GRPAR"})}, wW, s, 2, r, false, "  Sprawozdanie: o wydatkach JB "},
        {"F", {}, {}, {c("", "F", "F", 3)}, w, E::Brak, 0, r, false, "  Sprawozdanie: o nadyżce/deficycie JB "},
        {"P", {}, {}, {c("JBP2", "P", "P", 18)}, w, s, 6, r, false, "  Sprawozdanie: o wykonaniu dochodów podatkowych JB "},
        {"U", {}, {}, {c("JBU2", "U", "U", 19)}, w, s, 7, r, false, "  Sprawozdanie: wniosek o subwencję JB "},
        {"ST", {}, {}, {st}, w, s, 8, r},
        {"WS", {}, {}, {c("JBWS", "WS", "4", 8)}, w, s, 11, r},
        {"NWS", {}, {}, {c("JBNWS", "NWS", "JBNWS.dbf", 7)}, w, s, 5, r},
        {"UN", {}, {}, {c("JBUN", "UN", "6", 9)}, w, s, 12, r},
        {"UZ", {}, {}, {c("JBUZ", "UZ", "7", 10)}, w, s, 13, r},
        {"ZN", {}, {}, {c("JBZN2", "ZN", "8", 11)}, L{.pozycje2010Od = 361, .pozycje2010Do = 377}, E::PoPozycjach, 2, r},
        {"Z", {}, do2007, z, w, s, 3, r, false, opisZ, zalacznikiZ},
        {"Z", od2008, {}, z, w, s, 3, r, false, opisZ, zalacznikiZ},
        {"N", {}, do2007, {c("JBN2", "N", "N", 16)}, poRaporcie, s, 4, r, false, opisN},
        {"N", od2008, {}, {c("JBN21", "N", "N", 16), c("JBN21B", "NB", "5", 17)},
         L{.zalaczniki = L::Zalaczniki::PoRaporcie, .pozycje2010Od = 344, .pozycje2010Do = 360}, s, 4, r, false, opisN},
        {"PRBN", {}, {}, {c("JBPRBN", "PRBN", "PRBN", 5)}, w, E::PrzedPozycjami, 1, A::Prb, false,
         "  Sprawozdanie o stanie należności (BP) JB "},
        {"PRBZ", {}, {}, {c("JBPRBZE", "PRBZ", "PRBZE", 1), c("JBPRBZF", "PRBZF", "PRBZF", 2), c("JBPRBZK", "PRBZK", "PRBZK", 3),
                          c("JBPRBZP", "PRBZP", "PRBZP", 4)}, L{.zalacznikiWymagane = true}, E::PrzedPozycjami, 2, A::Prb, false,
         "  Sprawozdanie o stanie zobowiązań wg tytułów dłużnych, gwarancji i poręczeń (BP) JB ", {"PRBZF", "PRBZK", "PRBZP"}},
        {"RB30", {}, {}, {wgKlasyfikacji(k(c("JBRB30", "RB30", "B", 20), rb3x))}, wRb3x, s, 14, r, false,
         "  Sprawozdanie: z wykonania planów finans. zakładów budżetowych JB "},
        {"RB31", {}, {}, {wgKlasyfikacji(k(c("JBRB31", "RB31", "G", 21), rb3x))}, wRb3x, s, 15, r, false,
         "  Sprawozdanie: z wykonania planów finans. gospod. pomocniczych JB "},
        {"RB32", {}, {}, {wgKlasyfikacji(k(c("JBRB32", "RB32", "S", 22), {"RODZ", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"}))}, wRb3x, s, 16, r, false, opisRb32},
        {"RB33", {}, {}, {wgKlasyfikacji(k(c("JBRB33", "RB33", "C", 23), rb3x))}, wRb3x, s, 17, r, false,
         "  Sprawozdanie z wykonania planów finans. funduszy celowych bez os. prawnej JB "},
        {"RB34", {}, {}, {k(c("JBRB34", "RB34", "M", 24, "R1"), {"RODZ=SYMBOL", "DZIAL", "ROZDZIAL", "KOD", "PAR", "R1", "R4"}, "STATUS='0'")}, wRb34, s, 18, r, true, opisRb32},
        {"RB50", {}, {}, {k(c("JBRB50", "RB50", "E", 12, "KW1"), {"CZESC", "SYMBOL", "KODN", "KOD", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "KW1", "KW2"})}, wCzesci, s, 19, A::Planow, false, "  Sprawozdanie Rb-50 JB "},
        {"RBZZ", {}, {}, {k(c("JBRBZZ", "RBZZ", "L", 13, "R1"),
                                   {"CZESC", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R2", "R4", "R11", "R12", "R10", "R5", "R6"}),
                                 rbzzdu}, wRbzz, s, 20, A::Planow, false,
         "  Sprawozdanie Rb-27ZZ JB ", {"RBZZDU"}},
        {"ZS", {}, {}, {c("JBZS", "ZS", "2", 4), uwagi}, w, s, 9, A::Bilansowe},
        {"FJ", {}, {}, {c("JBFJ", "FJ", "3", 5), uwagi}, w, s, 10, A::Bilansowe},
        {"BILJ", {}, {}, bilans, L{.pozycjeBilansu = true}, E::PoPozycjach, 1, A::Bilansowe},
        {"BILL", {}, {}, bilans, L{.pozycjeBilansu = true}, E::Brak, 0, A::Bilansowe},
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
        o.wczytywanie = t.wczytywanie;
        o.etapArchiwum = t.etap;
        o.kolejnoscArchiwum = t.kolejnosc;
        o.archiwum = t.archiwum;
        o.wstrzymanyCzastkowy = t.wstrzymanyCzastkowy;
        o.opisKontroli = QString::fromUtf8(t.opisKontroli);
        // The balance sheets the members are read as (the statements' remarks
        // member read alone), which the unit's balance sheet declares.
        if (kod == QLatin1String("BILJ") && o.bilanse.isEmpty())
            o.bilanse = BilanseTestowe();
        o.zalacznikiTylkoZTypem = t.zalacznikiTylkoZTypem;
        TypySprawozdan::Zadeklaruj(o);
    }
}
