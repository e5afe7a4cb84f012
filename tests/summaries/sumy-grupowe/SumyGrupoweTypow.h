#pragma once
// How the group sums add up each type, as the families declare it
// (OpisTypuSprawozdania::sumaGrupowa: the step, the window's code, item and
// order, the rows' status, part and plan, the pages and their statements,
// the reports of the type alone).
// The engine's tests run without the families: ZadeklarujSumyGrupoweTypow
// adds these to the declarations in force (the latest period's of the code).
// tests/app/TypySprawozdanTest.cpp holds the program's declarations to this
// table, so that it cannot drift from what the families declare.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QVector>

struct SumaGrupowaTypu {
    const char *kod;   // the declared type
    OpisTypuSprawozdania::SumaGrupowa suma;
};

inline QVector<SumaGrupowaTypu> SumyGrupoweTypow()
{
    using S = OpisTypuSprawozdania::SumaGrupowa;
    using K = S::Kolumna;
    auto s = [](const char *t) { return QString::fromUtf8(t); };
    auto kwoty = [&](std::initializer_list<const char *> k) {
        QStringList l;
        for (const char *n : k)
            l << s(n);
        return l;
    };
    const QVector<K> klasyfikacja{{s("DZIAL"), 3}, {s("ROZDZIAL"), 5}, {s("PAR"), 3}, {s("PAR4"), 1}};
    const QStringList kwotyN =
        kwoty({"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"});
    auto czesci = [&](int kolejnosc, const char *pozycja, const char *tabela, const QStringList &k) {
        return S{.krok = S::Krok::Wiersze, .pozycja = s(pozycja), .kolejnosc = kolejnosc, .status0 = true, .czesci = true,
                 .strony = {{.tabela = s(tabela), .klucze = klasyfikacja, .kwoty = k}}};
    };
    auto pozycje = [&](int kolejnosc, const char *tabela, const QStringList &k) {
        return S{.krok = S::Krok::Wiersze, .kolejnosc = kolejnosc, .strony = {S::Pozycje(s(tabela), k)}};
    };
    auto krok = [](S::Krok k, int kolejnosc, S::Plan plan = S::Plan::Brak, bool status0 = false) {
        return S{.krok = k, .kolejnosc = kolejnosc, .status0 = status0, .plan = plan};
    };
    auto tytuly = [&](S suma, std::initializer_list<const char *> t) {
        for (const char *n : t)
            suma.strony.append({.tytul = s(n)});
        return suma;
    };
    auto dwaArkusze = [](S suma) {
        suma.arkusze = 2;
        return suma;
    };
    S salda = krok(S::Krok::Salda, 9);
    salda.kodSumy = s("RBST");
    return {
        {"D", czesci(1, "RB27s - Dochody", "JBD2", kwoty({"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11Z", "R11R"}))},
        {"W", czesci(2, "RB28 - Wydatki", "JBW2", kwoty({"R1", "R10", "R4", "R11", "R12U", "R12B", "R14", "R9"}))},
        {"RB30", krok(S::Krok::PrzebiegiPlanu, 3, S::Plan::SymbolDzialRozdzial)},
        {"RB31", krok(S::Krok::PrzebiegiPlanu, 4, S::Plan::SymbolDzialRozdzial)},
        {"RB33", krok(S::Krok::PrzebiegiPlanu, 5, S::Plan::SymbolDzialRozdzial)},
        {"RB34", krok(S::Krok::PrzebiegiPlanu, 6, S::Plan::Symbol, true)},
        {"RB50", krok(S::Krok::ParyKodow, 7, S::Plan::Symbol, true)},
        {"RBZZ", krok(S::Krok::ZListami, 8, S::Plan::Symbol, true)},
        {"ST", salda},
        {"WS", pozycje(10, "JBWS", kwoty({"CURR"}))},
        {"NWS", S{.krok = S::Krok::Wiersze, .kolejnosc = 11,
                  .strony = {{.tabela = s("JBNWS"), .klucze = klasyfikacja, .kwoty = kwoty({"R1", "R4"}), .zOpisem = true,
                              .porzadek = s("db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4")}}}},
        {"BILJ", S{.krok = S::Krok::Wiersze, .kolejnosc = 12,
                   .strony = {{.tabela = s("JBBILJ"), .klucze = {{s("TYP"), 1, s("p.TYP")}, {s("ID_BILPOZ")}},
                               .kwoty = kwoty({"SPOCZ", "SKON"}), .zOpisem = true, .opis = s("p.NAZWA"),
                               .zlaczenie = s("JOIN JBBILPOZ p ON p.ID_BILPOZ = db.ID_BILPOZ AND p.ROK = db.ROK AND p.OKRES = db.KWARTAL"),
                               .porzadek = s("p.TYP, p.KOLEJ")}},
                   .tylkoTegoTypu = true}},
        {"FJ", pozycje(13, "JBFJ", kwoty({"PREV", "CURR"}))},
        {"ZS", pozycje(14, "JBZS", kwoty({"PREV", "CURR"}))},
        {"Z", dwaArkusze(tytuly(krok(S::Krok::BlokiKolumn, 15),
                                {"Zobowiązania wg tytułów dłużnych", "Poręczenia i gwarancje", "Kredyty i pożyczki"}))},
        {"N", S{.krok = S::Krok::Wiersze, .kolejnosc = 16,
                .strony = {S::Pozycje(s("JBN21"), kwotyN, s("A. Należności oraz wybrane aktywa finansowe")),
                           S::Pozycje(s("JBN21B"), kwoty({"K_0", "F", "R", "P", "S", "U", "Z"}),
                                      s("B. Należności z tytułu udzielonych poręczeń i gwarancji"))},
                .arkusze = 2}},
        {"ZN", S{.krok = S::Krok::Wiersze, .kolejnosc = 17, .plan = S::Plan::Symbol,
                 .strony = {{.tabela = s("JBZN2"), .klucze = {{s("ID_S_SPRPO")}}, .kwoty = kwotyN, .zOpisem = true,
                             .opis = s("db.NAZWA")}}}},
        {"UN", S{.krok = S::Krok::Wiersze, .kolejnosc = 18,
                 .strony = {{.tabela = s("JBUN"), .klucze = {{s("KOD"), 5}}, .kwoty = kwoty({"KWOTA1"}), .zOpisem = true,
                             .opis = s("db.NAZWA"), .porzadek = s("db.KOLEJ")}}}},
        {"UZ", tytuly(krok(S::Krok::Sekcje, 19),
                      {"A. Zobowiązania z tytułu papierów wartościowych wg wartości księgowej",
                       "B. Struktura walutowa zobowiązań z tytułu zaciągniętych kredytów, pożyczek oraz wyemitowanych "
                       "papierów wartościowych wg w. nominalnej",
                       "C. wg terminu zapadalności - stan na koniec okresu sprawozdawczego (wg w. nominalnej)"})},
    };
}

// Adds the group sums to the declarations in force (the latest period's of
// each code; a bare one of the code where there is none).
inline void ZadeklarujSumyGrupoweTypow()
{
    for (const SumaGrupowaTypu &t : SumyGrupoweTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        const OpisTypuSprawozdania *obecny = TypySprawozdan::Opis(kod);
        OpisTypuSprawozdania o = obecny ? *obecny : OpisTypuSprawozdania{.kod = kod};
        o.sumaGrupowa = t.suma;
        TypySprawozdan::Zadeklaruj(o);
    }
}
