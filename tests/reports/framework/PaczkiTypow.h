#pragma once
// The types in the dispatch's XML, as the families declare them: those an
// XML report package carries (OpisTypuSprawozdania::paczka: the code the
// package writes a type under, its element and its tables in the package's
// order) and how the package readers read them (odczytPaczki, also of a type
// packages are only read with), and those signed in parts (czesciPodpisu). The dispatch and import
// tests run without the families: ZadeklarujPaczkiTypow adds these to the
// declarations in force (a bare one of the code where there is none).
// tests/app/TypySprawozdanTest.cpp holds the program's declarations to this
// table, so that it cannot drift from what the families declare, and names
// a type missing here with the row to add.
#include "reports/framework/OpisTypuSprawozdania.h"

#include <QVector>

struct PaczkaTypu {
    const char *kod;   // the declared type
    OpisTypuSprawozdania::Paczka paczka;
    OpisTypuSprawozdania::OdczytPaczki odczyt{};
};

inline QVector<PaczkaTypu> PaczkiTypow()
{
    auto p = [](const char *kod, const char *element, std::initializer_list<const char *> tabele, const char *kodPaczki = "") {
        PaczkaTypu t{kod, {.element = QString::fromLatin1(element), .kod = QString::fromLatin1(kodPaczki)}};
        for (const char *n : tabele)
            t.paczka.tabele << QString::fromLatin1(n);
        return t;
    };
    QVector<PaczkaTypu> t = {
        p("W", "Rb-28s", {"JBW2"}),
        p("D", "Rb-27s", {"JBD2"}),
        p("N", "Rb-N", {"JBN21", "JBN21B", "JBN2"}),
        p("Z", "Rb-Z", {"JBZ2", "JBZ2KZ", "JBZ2ZB", "JBZ2KP", "JBZ2PW"}),
        p("ZN", "Rb-ZN", {"JBZN2"}),
        p("RB30", "Rb-30", {"JBRB30"}),
        p("FJ", "F-Zzf", {"JBFJ"}),
        p("F", "Rb-NDS", {"JBF2"}),
        p("WS", "Rb-WS", {"JBWS"}),
        p("UZ", "Rb-UZ", {"JBUZ"}),
        p("UN", "Rb-UN", {"JBUN"}),
        p("P", "Rb-PDP", {"JBP2"}),
        p("RBZZ", "Rb-27ZZ", {"JBRBZZ", "JBRBZZDU"}),
        p("ST", "Rb-ST", {"JBRBST"}),
        p("ZS", "F-Rzs", {"JBZS"}, "RZ"),
        p("NWS", "", {}),
        p("RB50", "", {}),
        p("RB34", "", {}),
    };
    // How the readers read them.
    using O = OpisTypuSprawozdania::OdczytPaczki;
    using S = O::Sekcja;
    auto l = [](std::initializer_list<const char *> n) {
        QStringList w;
        for (const char *x : n)
            w << QString::fromLatin1(x);
        return w;
    };
    auto s = [](const char *x) { return QString::fromLatin1(x); };
    const QStringList wynik = l({"P", "PREV", "B", "CURR", "Uwagi", "UWAGI"});
    const QStringList tytuly = l({"KO", "KO", "KFP", "KF", "KG1", "KR", "KG2", "KP", "KG3", "KS", "KG4", "KU", "KBC", "KC", "KBK",
                                  "KK", "KIF", "KI", "KPN", "KB", "KGD", "KG", "KIN", "KD", "ZO", "ZO", "ZSE", "ZZ", "ZPZ", "ZF",
                                  "Uwagi", "UWAGI"});
    const QStringList rbzz = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "PAR4", "PL", "R1", "NA", "R2",
                                "DW", "R4", "DJ", "R11", "DP", "R12", "NO", "R10", "NZ", "R5", "NP", "R6", "Uwagi", "UWAGI"});
    const QStringList rb50 = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "PAR4", "P",
                                    "KW1", "W", "KW2", "Uwagi", "UWAGI"});
    const QStringList terminowa = l({"KWL", "KWOTA1", "K01", "KWOTA2", "K15", "KWOTA3", "KP5", "KWOTA4", "Uwagi",
                                           "UWAGI"});
    const std::pair<const char *, O> odczyty[] = {
        {"W", {.staryUklad = true,
               .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBW2"),
                            .kolumny = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Grupa", "KOD_GRPAR", "Paragraf",
                                           "PAR", "P4", "Par4", "PL", "R1", "ZA", "R10", "WW", "R4", "ZO", "R11", "WN",
                                           "R9", "LU", "R12U", "RB", "R12B", "WFS", "R14", "Uwagi", "UWAGI"}),
                            .dataSprawozdania = s("DAT_SKW")}},
               .informacje = O::Informacje::Brak}},
        {"D", {.staryUklad = true,
               .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBD2"),
                            .kolumny = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "Par4",
                                           "PL", "R1", "NA", "R2", "PO", "R3", "DW", "R4", "DO", "R9", "NO", "R10",
                                           "NZ", "R5", "NP", "R6", "SO", "R7", "SU", "R8", "UZ", "R11Z", "OT", "R11R",
                                           "Uwagi", "UWAGI"})}},
               .informacje = O::Informacje::Brak}},
        {"N", {.wiersze = O::Wiersze::Lista,
               .staryUklad = true,
               .sekcje = {S{.element = s("Naleznosci"), .tabela = s("JBN21"), .kolumny = l({"N", "K_0"}) + tytuly, .slownik = s("NA")},
                          S{.element = s("PoreczeniaGwarancje"), .tabela = s("JBN21B"),
                            .kolumny = l({"O", "K_0", "FP", "F", "G1", "R", "G2", "P", "G3", "S", "G4", "U", "PP", "Z", "Uwagi", "UWAGI"}),
                            .slownik = s("NB")}},
               .uzupelnij = true,
               .informacje = O::Informacje::UwagiPozycji}},
        {"Z", {.wiersze = O::Wiersze::Zobowiazania, .staryUklad = true, .informacje = O::Informacje::UwagaRaportu}},
        {"ZN", {.wiersze = O::Wiersze::ListaCzesci,
                .staryUklad = true,
                .sekcje = {S{.element = s("TytulyDluzne"), .tabela = s("JBZN2"), .kolumny = l({"Z", "K_0"}) + tytuly,
                             .slownik = s("ZNZ"), .wartosci = l({"PODTYPSPR", "ZNZ"})},
                           S{.element = s("Naleznosci"), .tabela = s("JBZN2"), .kolumny = l({"Z", "K_0"}) + tytuly,
                             .slownik = s("ZNN"), .wartosci = l({"PODTYPSPR", "ZNN"})}},
                .uzupelnij = true}},
        {"RB30", {.przedrostek = s("Rb-3"), .kodPrzedrostka = s("RB3"), .wiersze = O::Wiersze::PlanKlasyfikacji, .staryUklad = true}},
        {"FJ", {.wiersze = O::Wiersze::Lista,
                .staryUklad = true,
                .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBFJ"), .kolumny = wynik, .slownik = s("FJ")}},
                .etykieta = O::Etykieta::Fundusz,
                .slownikRodzajow = true}},
        {"F", {.wiersze = O::Wiersze::WierszNadwyzki, .staryUklad = true}},
        {"WS", {.wiersze = O::Wiersze::Lista,
                .staryUklad = true,
                .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBWS"), .kolumny = wynik, .slownik = s("WS")}},
                .etykieta = O::Etykieta::Poczatek}},
        {"UZ", {.wiersze = O::Wiersze::Kody,
                .staryUklad = true,
                .sekcje = {S{.element = s("TytulyDluzne"), .tabela = s("JBUZ")},
                           S{.element = s("StrukturaWalutowa"), .tabela = s("JBUZ"),
                             .kolumny = l({"O", "KWOTA1", "PLZ", "KWOTA2", "EUR", "KWOTA3", "USD", "KWOTA4", "CHF",
                                           "KWOTA5", "PWA", "KWOTA6", "PWASA", "KWOTA7", "Uwagi", "UWAGI"})},
                           S{.element = s("StrukturaTerminowaC1"), .tabela = s("JBUZ"), .kolumny = terminowa},
                           S{.element = s("StrukturaTerminowaC2"), .tabela = s("JBUZ"), .kolumny = terminowa},
                           S{.element = s("StrukturaTerminowaC3"), .tabela = s("JBUZ"), .kolumny = terminowa},
                           S{.element = s("StrukturaTerminowaC4"), .tabela = s("JBUZ"), .kolumny = terminowa}},
                .informacje = O::Informacje::UwagiKodow}},
        {"UN", {.wiersze = O::Wiersze::Kody,
                .staryUklad = true,
                .sekcje = {S{.element = s("Naleznosci"), .tabela = s("JBUN")}},
                .informacje = O::Informacje::UwagiKodow}},
        {"P", {.wiersze = O::Wiersze::WierszEtykiet, .staryUklad = true}},
        {"RBZZ", {.wiersze = O::Wiersze::CzesciLaczone,
                  .staryUklad = true,
                  .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBRBZZ"), .kolumny = rbzz},
                             S{.element = s("NaleznosciA"), .tabela = s("JBRBZZDU"), .kolumny = rbzz, .wartosci = l({"DU", "A"})},
                             S{.element = s("NaleznosciB"), .tabela = s("JBRBZZDU"), .kolumny = rbzz, .wartosci = l({"DU", "B"})}}}},
        {"ST", {.wiersze = O::Wiersze::WierszSekcji, .informacje = O::Informacje::UwagaRaportu}},
        {"ZS", {.wiersze = O::Wiersze::Lista,
                .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBZS"), .kolumny = wynik, .slownik = s("ZS")}},
                .etykieta = O::Etykieta::Wynik}},
        {"RB50", {.element = s("Rb-50"),
                  .przedrostek = s("Rb-50"),
                  .wiersze = O::Wiersze::PlanDysponenta,
                  .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBRB50"), .kolumny = rb50},
                             S{.element = s("WydatkiA"), .tabela = s("JBRB50"), .kolumny = rb50},
                             S{.element = s("WydatkiB"), .tabela = s("JBRB50"), .kolumny = rb50}}}},
        {"RB34", {.planZbiorczy = s("0")}},
        {"NWS", {.element = s("Rb-28nws"),
                 .wiersze = O::Wiersze::Lista,
                 .sekcje = {S{.element = s("Pozycje"), .tabela = s("JBNWS"),
                              .kolumny = l({"Dzial", "DZIAL", "Rozdzial", "ROZDZIAL", "Paragraf", "PAR", "P4", "Par4", "P", "R1",
                                            "W", "R4", "Uwagi", "UWAGI"})}}}},
    };
    for (PaczkaTypu &x : t)
        for (const auto &[kod, o] : odczyty)
            if (qstrcmp(x.kod, kod) == 0)
                x.odczyt = o;
    return t;
}

struct CzesciPodpisuTypu {
    const char *kod;
    QStringList czesci;
};

inline QVector<CzesciPodpisuTypu> CzesciPodpisuTypow()
{
    return {{"RB50", {QStringLiteral("D"), QStringLiteral("W")}}};
}

// Adds the package layouts and the signed parts to the declarations in
// force, every period's.
inline void ZadeklarujPaczkiTypow()
{
    for (const CzesciPodpisuTypu &t : CzesciPodpisuTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        const OpisTypuSprawozdania *obecny = TypySprawozdan::Opis(kod);
        OpisTypuSprawozdania o = obecny ? *obecny : OpisTypuSprawozdania{.kod = kod};
        o.czesciPodpisu = t.czesci;
        TypySprawozdan::Zadeklaruj(o);
    }
    for (const PaczkaTypu &t : PaczkiTypow()) {
        const QString kod = QString::fromLatin1(t.kod);
        bool jest = false;
        const QVector<OpisTypuSprawozdania> opisy = TypySprawozdan::Wszystkie();
        for (OpisTypuSprawozdania o : opisy)
            if (o.kod == kod) {
                o.paczka = t.paczka;
                o.odczytPaczki = t.odczyt;
                TypySprawozdan::Zadeklaruj(o);
                jest = true;
            }
        if (!jest)
            TypySprawozdan::Zadeklaruj({.kod = kod, .paczka = t.paczka, .odczytPaczki = t.odczyt});
    }
}
