/*
 * Declares the two report types to the framework and ties each code to the functions that run it.
 * For each family ZarejestrujZSFJ passes on a type description, a RodzinaSesji (take the module,
 * release it, write the rows of a new report) and the opener of the form. The three registrations
 * meet only through the code, "ZS" or "FJ", so the same string has to stand in each of them. The
 * descriptions are data; the functions stored beside them run later, when the framework calls
 * them.
 */
#include "reports/statements/profit-loss-fund/RejestracjaZSFJ.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/statements/profit-loss-fund/dmSprawJB_FJ.h"
#include "reports/statements/profit-loss-fund/dmSprawJB_ZS.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/statements/CzlonUwagArchiwum.h"
#include "reports/statements/profit-loss-fund/InpFJJB.h"
#include "reports/statements/profit-loss-fund/InpZSJB.h"
#include "platform/base/Errors.h"

namespace {

// The plain and e-signed templates of the four print variants of a base name.
QVector<SzablonTypu> szablony(const QString &baza)
{
    // The result holds eight names, the four variants each followed by its e-signed twin. From
    // "jb_frSprZS" come jb_frSprZS.frf, jb_frSprZS_epodpis.frf, jb_frSprZSa.frf,
    // jb_frSprZSa_epodpis.frf and so on up to jb_frSprZS_1a_epodpis.frf. The variant goes before
    // the signature mark in the name, so the nesting of the loops fixes both the spelling and the
    // order.
    QVector<SzablonTypu> s;
    for (const char *wariant : {"", "a", "_1", "_1a"})
        for (const char *podpis : {"", "_epodpis"})
            s.append({.plik = baza + QString::fromLatin1(wariant) + QString::fromLatin1(podpis) + QStringLiteral(".frf")});
    return s;
}

} // namespace

// The rows table JBZS is named separately for the rows, the archive, the buffer, the package, the
// copies and the group sums. A change of the table has to be made in each of these entries,
// because none is derived from another.
void ZadeklarujTypyZS()
{
    // The memory layout is given as a lambda, so the RodzinaZS object is built when the layout is
    // asked for and not during registration.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("ZS"),
        .rodzina = QStringLiteral("ZS"),
        .tabelaGlowna = QStringLiteral("MemZS"),
        .tabeleWierszy = {QStringLiteral("JBZS")},
        .kodyWierszy = {{.kod = QStringLiteral("ZS"), .tabela = QStringLiteral("JBZS"), .wgKolej = true}},
        .uklad = [] { return RodzinaZS().UkladPamieci(); },
        .weryfikacjaCalosci = true,
        .symbol = QStringLiteral("Rachunek zysków i strat"),
        .tytul = QStringLiteral("Rachunek zysków i strat"),
        .szablony = szablony(QStringLiteral("jb_frSprZS")),
        .otwieracz = QStringLiteral("InpZSJB.OtworzSprawozdanie"),
        .edytowalnyWZamknietejJednostce = true,
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBZS"), .kod = QStringLiteral("ZS"), .plik = QStringLiteral("2"), .miejsce = 4}, CzlonUwagArchiwum()},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 9,
        .zrodlaBufora = {{QStringLiteral("ZS"), QStringLiteral("JBZS")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Bilansowe,
        // Written in a package under the code "RZ".
        .paczka = {.element = QStringLiteral("F-Rzs"), .tabele = {QStringLiteral("JBZS")}, .kod = QStringLiteral("RZ")},
        .tabeleKopii = {{QStringLiteral("JBZS")}},
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Lista,
                         .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = QStringLiteral("JBZS"),
                                     .kolumny = {QStringLiteral("P"), QStringLiteral("PREV"), QStringLiteral("B"), QStringLiteral("CURR"),
                                                 QStringLiteral("Uwagi"), QStringLiteral("UWAGI")},
                                     .slownik = QStringLiteral("ZS")}},
                         .etykieta = OpisTypuSprawozdania::OdczytPaczki::Etykieta::Wynik},
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 14,
                        .strony = {OpisTypuSprawozdania::SumaGrupowa::Pozycje(
                            QStringLiteral("JBZS"), {QStringLiteral("PREV"), QStringLiteral("CURR")})}},
        .przycisk = QStringLiteral("BtnInpZS"),
        .zestawienieWeryfikacji = {2, QStringLiteral(" &Rachunek zysków i strat "),
                                   QStringLiteral("Rachunki zysków i strat jednostek")},
    });
}

// The entries run parallel to those of ZS with the table JBFJ. What differs beyond names and
// numbers is the package part: no separate package code is set, and reading also sets `staryUklad`
// and `slownikRodzajow`, which ZS leaves at their defaults.
void ZadeklarujTypyFJ()
{
    // The two orders are independent: in the archive ZS (9) stands before FJ (10), while in the
    // group sums FJ (13) stands before ZS (14).
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("FJ"),
        .rodzina = QStringLiteral("FJ"),
        .tabelaGlowna = QStringLiteral("MemFJ"),
        .tabeleWierszy = {QStringLiteral("JBFJ")},
        .kodyWierszy = {{.kod = QStringLiteral("FJ"), .tabela = QStringLiteral("JBFJ"), .wgKolej = true}},
        .uklad = [] { return RodzinaFJ().UkladPamieci(); },
        .weryfikacjaCalosci = true,
        .symbol = QStringLiteral("Zestawienie zmian w funduszu jednostki"),
        .tytul = QStringLiteral("Zmiany w funduszu jednostki"),
        .szablony = szablony(QStringLiteral("jb_frSprFJ")),
        .otwieracz = QStringLiteral("InpFJJB.OtworzSprawozdanie"),
        .edytowalnyWZamknietejJednostce = true,
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBFJ"), .kod = QStringLiteral("FJ"), .plik = QStringLiteral("3"), .miejsce = 5}, CzlonUwagArchiwum()},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::Sprawozdania,
        .kolejnoscArchiwum = 10,
        .zrodlaBufora = {{QStringLiteral("FJ"), QStringLiteral("JBFJ")}},
        .archiwum = OpisTypuSprawozdania::Archiwum::Bilansowe,
        .paczka = {.element = QStringLiteral("F-Zzf"), .tabele = {QStringLiteral("JBFJ")}},
        .tabeleKopii = {{QStringLiteral("JBFJ")}},
        // The positions of every kind of fund (FJ, FJZ, FJS, FJW).
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::Lista,
                         .staryUklad = true,
                         .sekcje = {{.element = QStringLiteral("Pozycje"), .tabela = QStringLiteral("JBFJ"),
                                     .kolumny = {QStringLiteral("P"), QStringLiteral("PREV"), QStringLiteral("B"), QStringLiteral("CURR"),
                                                 QStringLiteral("Uwagi"), QStringLiteral("UWAGI")},
                                     .slownik = QStringLiteral("FJ")}},
                         .etykieta = OpisTypuSprawozdania::OdczytPaczki::Etykieta::Fundusz,
                         .slownikRodzajow = true},
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 13,
                        .strony = {OpisTypuSprawozdania::SumaGrupowa::Pozycje(
                            QStringLiteral("JBFJ"), {QStringLiteral("PREV"), QStringLiteral("CURR")})}},
        .przycisk = QStringLiteral("BtnInpFJ"),
        .zestawienieWeryfikacji = {3, QStringLiteral(" Zmiany w &funduszu jednostki "),
                                   QStringLiteral("Zmiany w funduszu jednostek")},
    });
}

// Pobierz and Zwolnij work on the same ModulSprawozdan holder, so each Acquire needs its own
// Release. The string argument is ignored, since this family has a single module type.
RodzinaSesji RodzinaSesjiZS()
{
    return {.Pobierz = [](const QString &) { return ModulSprawozdan<TdtmSprawJB_ZS>::Acquire(); },
            .Zwolnij = [] { return ModulSprawozdan<TdtmSprawJB_ZS>::Release(); },
            .UtworzPozycje =
                [](TdtmSprawJB &modul, const QString &, const KluczSprawozdania &klucz, int IDSPRAW) {
                    // The session hands over the module as its base class, so the real type is
                    // checked here. A module of another family gives null, and the exception stops
                    // the work before a row is written.
                    auto *m = qobject_cast<TdtmSprawJB_ZS *>(&modul);
                    if (!m)
                        throw EAbstractError(QStringLiteral("Nie otwarto rachunku zysków i strat."));
                    // The generator takes the identifier first and the key second, the reverse of
                    // the order in which the lambda receives them.
                    m->GenerujNoweSprawozdanieZS(IDSPRAW, klucz);
                }};
}

// The same contract as RodzinaSesjiZS, over the FJ module. The two holders are separate instances
// of the template, so taking one report's module does not count towards the other's.
RodzinaSesji RodzinaSesjiFJ()
{
    return {.Pobierz = [](const QString &) { return ModulSprawozdan<TdtmSprawJB_FJ>::Acquire(); },
            .Zwolnij = [] { return ModulSprawozdan<TdtmSprawJB_FJ>::Release(); },
            .UtworzPozycje =
                [](TdtmSprawJB &modul, const QString &, const KluczSprawozdania &klucz, int IDSPRAW) {
                    // As with ZS, a module of the wrong type ends in an exception and not in rows
                    // written for the wrong report.
                    auto *m = qobject_cast<TdtmSprawJB_FJ *>(&modul);
                    if (!m)
                        throw EAbstractError(QStringLiteral("Nie otwarto zestawienia zmian w funduszu jednostki."));
                    m->GenerujNoweSprawozdanieFJ(IDSPRAW, klucz);
                }};
}

// Each family gets its type, its session part and its opener in turn.
void ZarejestrujZSFJ()
{
    ZadeklarujTypyZS();
    RejestracjaRodziny::Rodzina(QStringLiteral("ZS"), RodzinaSesjiZS());
    // The opener unpacks only the buffer flag and the buffer's identifier. The form's function
    // then runs the whole opening, including the closing of the session.
    RejestracjaRodziny::Otwieracz(QStringLiteral("ZS"), [](const ArgumentyOtwarcia &a) {
        InpZSJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
    ZadeklarujTypyFJ();
    RejestracjaRodziny::Rodzina(QStringLiteral("FJ"), RodzinaSesjiFJ());
    RejestracjaRodziny::Otwieracz(QStringLiteral("FJ"), [](const ArgumentyOtwarcia &a) {
        InpFJJB::OtworzSprawozdanie(a.zBufora, a.idBufora);
    });
}
