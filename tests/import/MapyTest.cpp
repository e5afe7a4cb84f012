// Element maps, label lookups and the readings of periods and dates.
#include "import/xml/TabelaXml.h"
#include "import/xml/TdtmImport.h"
#include "reports/framework/PaczkiTypow.h"

#include <gtest/gtest.h>

using namespace import;

namespace {

TEST(MapyElementow, KolumnyWgKodu)
{
    // An empty kolumna means that the map has no column for the element: "KFP" under "Z" gives
    // "KF", while "O" under "ZF" gives an empty text, not an error.
    struct Przypadek {
        const char *kod, *element, *kolumna;
    } przypadki[] = {
        {"Z", "Z", ""},   {"Z", "KFP", "KF"},   {"ZF", "O", ""},   {"BIL", "K", "SKON"},   {"ZB", "IDK", "ZBBZ"},
    };
    for (const auto &p : przypadki) {
        const TTabelaXml *m = MapaTabeli(QString::fromLatin1(p.kod));
        // ASSERT stops the test here, because the next line dereferences the map.
        ASSERT_NE(m, nullptr) << p.kod;
        EXPECT_EQ(m->PodajKolumne(QString::fromLatin1(p.element)), QString::fromLatin1(p.kolumna)) << p.kod << "/" << p.element;
    }
    // An unknown code gives a null pointer rather than an empty map, so a caller has to check
    // before asking for a column.
    EXPECT_EQ(MapaTabeli(QStringLiteral("X")), nullptr);
    // Repeated calls give the same object, which is what lets maps be compared by address, as
    // SekcjeRb3xIUZ does.
    EXPECT_EQ(MapaTabeli(QStringLiteral("Z")), MapaTabeli(QStringLiteral("Z")));
}

// The columns of the sections the types declare (as the families declare
// them, PaczkiTypow): a map made from the pairs reads them as the maps above.
TEST(MapyElementow, KolumnySekcjiTypow)
{
    // The column depends on type and section together: "K15" is KWOTA3 in StrukturaTerminowaC3 but
    // has none in StrukturaWalutowa, and "Grupa" has a column in W but not in D. Element names are
    // case-sensitive: "PL" gives R1, "pl" nothing.
    struct Przypadek {
        const char *kod, *sekcja, *element, *kolumna;
    } przypadki[] = {
        {"ZN", "TytulyDluzne", "Z", "K_0"},   {"ZN", "Naleznosci", "KIN", "KD"}, {"N", "Naleznosci", "N", "K_0"},
        {"N", "Naleznosci", "ZPZ", "ZF"},     {"N", "PoreczeniaGwarancje", "PP", "Z"}, {"RBZZ", "NaleznosciB", "NA", "R2"},
        {"WS", "Pozycje", "B", "CURR"},       {"NWS", "Pozycje", "P4", "Par4"},   {"N", "Naleznosci", "Symbol", ""},
        {"D", "Pozycje", "PL", "R1"},         {"D", "Pozycje", "DW", "R4"},       {"D", "Pozycje", "OT", "R11R"},
        {"D", "Pozycje", "P4", "Par4"},       {"W", "Pozycje", "Grupa", "KOD_GRPAR"}, {"W", "Pozycje", "WW", "R4"},
        {"W", "Pozycje", "WFS", "R14"},       {"W", "Pozycje", "RB", "R12B"},     {"D", "Pozycje", "Grupa", ""},
        {"D", "Pozycje", "pl", ""},           {"RB50", "WydatkiB", "W", "KW2"},   {"UZ", "StrukturaWalutowa", "PWASA", "KWOTA7"},
        {"UZ", "StrukturaTerminowaC3", "K15", "KWOTA3"}, {"UZ", "StrukturaWalutowa", "K15", ""},
    };
    // Held for the whole test, since s below points into its sections. The loops go by reference
    // for the same reason; a copied element would leave s dangling.
    const QVector<PaczkaTypu> typy = PaczkiTypow();
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.kod) + "/" + p.sekcja + "/" + p.element);
        // Stays null when no type declares the section. The search does not stop at a match, so of
        // two equal sections the last would be used.
        const OpisTypuSprawozdania::OdczytPaczki::Sekcja *s = nullptr;
        for (const PaczkaTypu &t : typy)
            if (qstrcmp(t.kod, p.kod) == 0)
                for (const auto &z : t.odczyt.sekcje)
                    if (z.element == QLatin1String(p.sekcja))
                        s = &z;
        ASSERT_NE(s, nullptr);
        // A fresh map for each row: the first pair of an element wins, so pairs left from an
        // earlier section would hide this one's.
        TTabelaXml m;
        m.Dodaj(s->kolumny);
        EXPECT_EQ(m.PodajKolumne(QString::fromLatin1(p.element)), QString::fromLatin1(p.kolumna));
    }
}

TEST(MapyElementow, SekcjeRb3xIUZ)
{
    // Both calls must give the very same map, although the section "inne" is not the one asked for
    // with RB31.
    EXPECT_EQ(MapaSekcji(QStringLiteral("RB33"), QStringLiteral("inne")),
              MapaSekcji(QStringLiteral("RB31"), QStringLiteral("RozliczenieWyniku")));
    EXPECT_EQ(MapaSekcji(QStringLiteral("RB30"), QStringLiteral("Stan"))->PodajKolumne(QStringLiteral("K")), QStringLiteral("R4"));
    EXPECT_EQ(MapaSekcji(QStringLiteral("RB34"), QStringLiteral("KosztyPozycje"))->PodajKolumne(QStringLiteral("Z")), QStringLiteral("R5"));
    // Null here, although the test above finds columns for this section: those come from the
    // type's declaration, not from MapaSekcji.
    EXPECT_EQ(MapaSekcji(QStringLiteral("UZ"), QStringLiteral("StrukturaWalutowa")), nullptr);
    EXPECT_EQ(MapaSekcji(QStringLiteral("D"), QStringLiteral("Stan")), nullptr);
}

TEST(MapyElementow, PierwszaParaIOdstepyNaLiscie)
{
    TTabelaXml m;
    // Five entries make the pairs A-K1 and A-K2 and a lone B. The repeated A is kept in the list,
    // but the lookup stops at its first pair.
    m.Dodaj({QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("A"), QStringLiteral("K2"), QStringLiteral("B")});
    EXPECT_EQ(m.PodajKolumne(QStringLiteral("A")), QStringLiteral("K1"));
    EXPECT_EQ(m.pary().size(), 2);   // the odd last entry is ignored
}

TEST(EtykietyPozycji, Wyszukiwanie)
{
    // The expected results are positions in this list, so its order matters: "III. Inne przychody"
    // stands before "III. Inne", and a search by prefix alone would never reach the second.
    const QStringList nazwy = {QStringLiteral("BezSpacji"), QStringLiteral("B2. Pozycja z kropką"), QStringLiteral("B2 bez kropki"),
                               QStringLiteral("III. Inne przychody"), QStringLiteral("III. Inne"),
                               QStringLiteral("IV. Czwarta"), QStringLiteral("7. siódma"), QStringLiteral("3. trzecia"),
                               QStringLiteral("WS1 pozycja")};
    // Blanks around the label are dropped, and the name with "B2." at 1 is found before the one
    // with "B2 " at 2.
    EXPECT_EQ(ZnajdzPozycje(nazwy, QStringLiteral(" B2 ")), 1);
    EXPECT_EQ(ZnajdzPozycje(nazwy.mid(2), QStringLiteral("B2")), 0);   // a name with the label and a blank
    EXPECT_EQ(ZnajdzPozycje(nazwy, QStringLiteral("BezSpacji")), -1);  // a name without a blank matches no label
    EXPECT_EQ(ZnajdzPozycje(nazwy, QString()), -1);
    EXPECT_EQ(ZnajdzPozycjeZS(nazwy, QStringLiteral("G.III")), 4);      // exactly "III. Inne"
    EXPECT_EQ(ZnajdzPozycjeZS(nazwy, QStringLiteral("D.III")), 3);
    EXPECT_EQ(ZnajdzPozycjeZS(nazwy, QStringLiteral("C.IV")), 5);       // not in the fixed table: "IV. "
    EXPECT_EQ(ZnajdzPozycjeFJ(nazwy, QStringLiteral("7")), 6);          // "7."
    EXPECT_EQ(ZnajdzPozycjeFJ(nazwy, QStringLiteral("II.3")), 7);       // "3. "
    EXPECT_EQ(ZnajdzPozycjeFJ(nazwy, QStringLiteral("I.1")), -1);       // "1. Zwiększenia" is not there
    EXPECT_EQ(ZnajdzPozycjeWS(nazwy, QStringLiteral("WS1")), 8);
    // Part of a label is not enough: "WS" does not find "WS1 pozycja".
    EXPECT_EQ(ZnajdzPozycjeWS(nazwy, QStringLiteral("WS")), -1);
}

TEST(OkresyIDaty, Przeliczenia)
{
    // Quarters 1 to 4 keep their digit and months 1 to 12 become the letters A to L, so month 10
    // is J. Quarter 5 shares L with month 12. A number out of range, a text that is no number, or
    // another type, even "kwartal" in lower case, gives an empty code.
    struct {
        const char *typ, *numer, *kod;
    } okresy[] = {{"Kwartal", "5", "L"}, {"Kwartal", "4", "4"}, {"Kwartal", "1", "1"}, {"Kwartal", "6", ""},
                  {"Miesiac", "10", "J"}, {"Miesiac", "1", "A"}, {"Miesiac", "12", "L"}, {"Miesiac", "13", ""},
                  {"Miesiac", "x", ""},  {"Rok", "1", ""},      {"kwartal", "1", ""}};
    for (const auto &o : okresy)
        EXPECT_EQ(PrzeliczOkres(QString::fromLatin1(o.typ), QString::fromLatin1(o.numer)), QString::fromLatin1(o.kod))
            << o.typ << " " << o.numer;

    EXPECT_EQ(DataKoncaOkresu(QStringLiteral("19"), QStringLiteral("4")), QDate(2019, 12, 31));
    // The last day is worked out for the year: B ends on 29 February in 2020 but on the 28th in
    // 2019.
    EXPECT_EQ(DataKoncaOkresu(QStringLiteral("20"), QStringLiteral("B")), QDate(2020, 2, 29));
    EXPECT_EQ(DataKoncaOkresu(QStringLiteral("19"), QStringLiteral("B")), QDate(2019, 2, 28));
    EXPECT_EQ(DataKoncaOkresu(QStringLiteral("19"), QStringLiteral("F")), QDate(2019, 6, 30));
    // A year that is no number, or an unknown period code, gives an invalid QDate.
    EXPECT_FALSE(DataKoncaOkresu(QStringLiteral("xx"), QStringLiteral("4")).isValid());
    EXPECT_FALSE(DataKoncaOkresu(QStringLiteral("19"), QStringLiteral("Z")).isValid());

    // Three layouts are read, and a time after the date is dropped. Anything else gives
    // DataZerowa(): 30 February is not carried over into March, and "31.3.2019" fails for its
    // one-digit month.
    struct {
        const char *tekst;
        QDate data;
    } daty[] = {{"2019-03-31", QDate(2019, 3, 31)},          {"31.03.2019", QDate(2019, 3, 31)},
                {"2019-02-20T10:11:12Z", QDate(2019, 2, 20)}, {"31-03-2019", QDate(2019, 3, 31)},
                {"2019-02-30", DataZerowa()},                 {"wczoraj", DataZerowa()},
                {"", DataZerowa()},                           {"31.3.2019", DataZerowa()}};
    for (const auto &d : daty)
        EXPECT_EQ(CzytajDate(QString::fromLatin1(d.tekst)), d.data) << d.tekst;
}

} // namespace
