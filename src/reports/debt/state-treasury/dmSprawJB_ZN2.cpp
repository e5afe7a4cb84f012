/*
 * Describes the module's two parts and declares the report type that uses them. Uklad() is the
 * common source: the constructor passes it to the base class, and the declaration derives its
 * memory layout from it. Both parts share the table JBZN2, so the codes ZNZ and ZNN alone keep
 * their rows apart and must agree between the layout, the row codes and the package sections.
 */
#include "reports/debt/state-treasury/dmSprawJB_ZN2.h"

#include "reports/debt/PolaNaleznosci.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"

namespace {

// One code fills kod, typPozycji and podtyp, so a part's positions and its stored rows go by the
// same string. For sumyKolumn the address is kept, not a copy, so the object SumyKolumn16()
// returns must outlive the layout.
CzescPozycji czesc(const char *pamiec, const char *zrodlo, const char *kod)
{
    return {.pamiec = QString::fromLatin1(pamiec),
            .zrodlo = QString::fromLatin1(zrodlo),
            .tabela = QStringLiteral("JBZN2"),
            .kod = QString::fromLatin1(kod),
            .typPozycji = QString::fromLatin1(kod),
            .podtyp = QString::fromLatin1(kod),
            .sumy = CzescPozycji::Sumy::Drzewo,
            .sumyKolumn = &SumyPozycji::SumyKolumn16()};
}

} // namespace

UkladPozycji TdtmSprawJB_ZN2::Uklad()
{
    // The order fixes the indexes used elsewhere: Czesc(0) is MemZN2 and Czesc(1) is MemZN2N.
    // Swapping the two would exchange the module's named pointers and the parts that the form
    // exports under its titles.
    return {.typ = QStringLiteral("ZN"),
            .czesci = {czesc("MemZN2", "SrcZN2", "ZNZ"), czesc("MemZN2N", "SrcZN2N", "ZNN")},
            .czescBudzetuZPlanu = true};
}

// The base class is built first, from the static Uklad(), so its tables and sources can be asked
// for by index here. The four members are only named shortcuts to them.
TdtmSprawJB_ZN2::TdtmSprawJB_ZN2(QObject *owner, const KontekstSesji *kontekst)
    : TdtmSprawJB_Pozycje(owner, Uklad(), kontekst),
      MemZN2(Czesc(0)),
      MemZN2N(Czesc(1)),
      SrcZN2(ZrodloCzesci(0)),
      SrcZN2N(ZrodloCzesci(1))
{
    setObjectName(QStringLiteral("dtmSprawJB_ZN2"));
}

// BrakiTypu() checks this declaration against the schema and the shipped data. As a launcher
// button is named, it expects rows for "ZN" in JBS_TYPOKR.csv and RIGHPAT.csv. It also compares
// the archive file letters with other types' members: "8" would meet "81" in an overlapping period
// when both have the same distinguishing field, since the digit after the 8 could belong to the
// archive's base name.
void ZadeklarujTypyZN2()
{
    // Both package sections below use this one list, so a column added to KolumnyPaczki() reaches
    // the liabilities and the receivables alike.
    const QStringList kolumny = QStringList{QStringLiteral("Z"), QStringLiteral("K_0")} + PolaNaleznosci::KolumnyPaczki();
    // The amounts of a position, as the group sums add them.
    const QStringList kwotyN{QStringLiteral("K_0"), QStringLiteral("KO"), QStringLiteral("KF"), QStringLiteral("KR"),
                             QStringLiteral("KP"),  QStringLiteral("KS"), QStringLiteral("KU"), QStringLiteral("KC"),
                             QStringLiteral("KK"),  QStringLiteral("KI"), QStringLiteral("KB"), QStringLiteral("KG"),
                             QStringLiteral("KD"),  QStringLiteral("ZO"), QStringLiteral("ZZ"), QStringLiteral("ZF")};
    // Several strings repeat names defined elsewhere and have to change with them: the memory
    // tables come from Uklad(), the template files from TFrmInpZN2JB::NazwaSzablonu(). The layout
    // is given as a lambda, so it is made when asked for, not during the declaration.
    TypySprawozdan::Zadeklaruj({
        .kod = QStringLiteral("ZN"),
        .rodzina = QStringLiteral("ZN2"),
        .tabelaGlowna = QStringLiteral("MemZN2"),
        .tabeleWierszy = {QStringLiteral("JBZN2")},
        // The two parts of the one table, none by the type's code.
        .kodyWierszy = {{.kod = QStringLiteral("ZNZ"), .tabela = QStringLiteral("JBZN2"), .czesc = QStringLiteral("ZNZ"), .wgKolej = true},
                        {.kod = QStringLiteral("ZNN"), .tabela = QStringLiteral("JBZN2"), .czesc = QStringLiteral("ZNN"), .wgKolej = true}},
        .tabeleDodatkowe = {QStringLiteral("MemZN2N")},
        .uklad = [] { return RodzinaPozycji(TdtmSprawJB_ZN2::Uklad()).UkladPamieci(); },
        // Every row written by a row code takes the plan's budget part.
        .polaPlanu = {{QStringLiteral("CZESC"), OpisTypuSprawozdania::PolePlanu::Z::VAL1}},
        .zrodlaWeryfikacji = {{QStringLiteral("ZN2"), QStringLiteral("MemZN2")},
                              {QStringLiteral("ZN2N"), QStringLiteral("MemZN2N")}},
        .symbol = QStringLiteral("Rb-ZN"),
        .tytul = QStringLiteral("Rb-ZN Sprawozdanie o stanie zobowiązań oraz należności Skarbu Państwa"),
        .szablony = {{.plik = QStringLiteral("jb_frSprZN2.frf")}, {.plik = QStringLiteral("jb_frSprZN2_epodpis.frf")}},
        .otwieracz = QStringLiteral("InpZN2JB.OtworzSprawozdanie"),
        // A plan row is named after its budget part (VAL3).
        .nazwaPlanu = {.slownik = QStringLiteral("SELECT CZB_ID,NAZWA,CZESCBUDZET FROM S_CZESCIB"),
                       .klucz = QStringLiteral("CZB_ID"),
                       .polePlanu = QStringLiteral("VAL3"),
                       .symbol = QStringLiteral("CZESCBUDZET"),
                       .nazwa = QStringLiteral("NAZWA"),
                       .kluczLiczbowy = true},
        .czlonyArchiwum = {{.tabela = QStringLiteral("JBZN2"), .kod = QStringLiteral("ZN"), .plik = QStringLiteral("8"), .miejsce = 11}},
        // The positions of 2010 by the dictionary's names.
        .wczytywanie = {.pozycje2010Od = 361, .pozycje2010Do = 377},
        .etapArchiwum = OpisTypuSprawozdania::EtapArchiwum::PoPozycjach,
        .kolejnoscArchiwum = 2,
        .archiwum = OpisTypuSprawozdania::Archiwum::Sprawozdan,
        .paczka = {.element = QStringLiteral("Rb-ZN"), .tabele = {QStringLiteral("JBZN2")}},
        // Both parts' rows at once; a report is kept under its budget part's plan row.
        .tabeleKopii = {{QStringLiteral("JBZN2")}},
        .kluczPlanu = [](const QVariantMap &, const QVariantMap &wiersz) {
            // The key comes from the row alone; the first map is not used. A row with CZESC "29"
            // is looked up by VAL1 = "29", the reverse of polaPlanu, which fills CZESC from VAL1.
            // A row without CZESC gives an invalid QVariant as the value.
            return QVector<OpisTypuSprawozdania::CzescKluczaPlanu>{{QStringLiteral("VAL1"), wiersz.value(QStringLiteral("CZESC"))}};
        },
        // The liabilities and the receivables, each a full list of its part's positions.
        .odczytPaczki = {.wiersze = OpisTypuSprawozdania::OdczytPaczki::Wiersze::ListaCzesci,
                         .staryUklad = true,
                         .sekcje = {{.element = QStringLiteral("TytulyDluzne"), .tabela = QStringLiteral("JBZN2"),
                                     .kolumny = kolumny, .slownik = QStringLiteral("ZNZ"),
                                     .wartosci = {QStringLiteral("PODTYPSPR"), QStringLiteral("ZNZ")}},
                                    {.element = QStringLiteral("Naleznosci"), .tabela = QStringLiteral("JBZN2"),
                                     .kolumny = kolumny, .slownik = QStringLiteral("ZNN"),
                                     .wartosci = {QStringLiteral("PODTYPSPR"), QStringLiteral("ZNN")}}},
                         .uzupelnij = true},
        .plan = OpisTypuSprawozdania::Plan::CzescBudzetu,
        // Summed by position over the reports of the chosen plan's part, in the order read.
        .sumaGrupowa = {.krok = OpisTypuSprawozdania::SumaGrupowa::Krok::Wiersze, .kolejnosc = 17,
                        .plan = OpisTypuSprawozdania::SumaGrupowa::Plan::Symbol,
                        .strony = {{.tabela = QStringLiteral("JBZN2"), .klucze = {{QStringLiteral("ID_S_SPRPO")}},
                                    .kwoty = kwotyN, .zOpisem = true, .opis = QStringLiteral("db.NAZWA")}}},
        .przycisk = QStringLiteral("BtnInpZN"),
    });
}
