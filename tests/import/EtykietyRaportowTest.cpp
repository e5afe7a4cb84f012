// Labels of the package's one-row reports and of the debt reports turned into
// columns and codes: the labels the forms moved, the sections of the plan
// reports, the term-structure codes and what is refused.
#include "import/xml/EtykietyRaportow.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace import;

namespace {

// The lookup has to be a single step, because targets are sources too: D23 gives D24 and D24 gives
// D26, while D15 and D16 swap. Applying it twice would turn D23 into D26 and bring D15 back to
// itself. B3, D151, D26 and the empty label come back unchanged.
TEST(EtykietyRaportow, PrzeniesioneEtykietyNDS)
{
    // Each label is remapped once: "B2" becomes "B1" and stays so, although "B1" is itself remapped.
    const QList<QPair<QString, QString>> przypadki = {
        {"B1", "B3"},     {"B2", "B1"},     {"B3", "B3"},   {"D15", "D16"}, {"D16", "D15"}, {"D151", "D151"},
        {"D161", "D151"}, {"D23", "D24"},   {"D231", "D241"}, {"D24", "D26"}, {"D26", "D26"}, {"", ""}};
    for (const auto &[etykieta, kolumny] : przypadki)
        EXPECT_EQ(EtykietaNDS(etykieta), kolumny) << etykieta.toStdString();
}

TEST(EtykietyRaportow, EtykietyZobowiazan)
{
    // Only the first dot goes: "E1.1" gives "E11", but "E1.1.1" gives "E11.1". A symbol without a
    // dot and an empty one pass through.
    const QList<QPair<QString, QString>> tytuly = {{"E1.1", "E11"}, {"E", "E"}, {"E4.2", "E42"}, {"E1.1.1", "E11.1"}, {"", ""}};
    for (const auto &[symbol, etykieta] : tytuly)
        EXPECT_EQ(EtykietaTytuluDluznego(symbol), etykieta) << symbol.toStdString();
    // F1 gives F2 and F2 gives F8, so this too must be applied once; a second pass would turn F1
    // into F8.
    const QList<QPair<QString, QString>> poreczenia = {{"F1", "F2"}, {"F2", "F8"}, {"F3", "F12"}, {"F8", "F8"}, {"F12", "F12"}};
    for (const auto &[symbol, etykieta] : poreczenia)
        EXPECT_EQ(EtykietaPoreczen(symbol), etykieta) << symbol.toStdString();
}

TEST(EtykietyRaportow, SekcjeRaportowPlanowych)
{
    // One row is a section name and the three values expected for it; the text is plain ASCII, so
    // QLatin1String can wrap it without converting.
    struct Przypadek {
        const char *sekcja;
        const char *mapa;
        const char *kod;
        bool drugiegoRodzaju;
    };
    // Dochody and Przychody sections share one map, as do Wydatki and Koszty. The flag is true
    // just for the two rows that carry code X or Y.
    const Przypadek przypadki[] = {
        {"PrzychodyPozycje", "PrzychodyPozycje", "G", false}, {"DochodyPozycje", "PrzychodyPozycje", "G", false},
        {"KosztyPozycje", "KosztyPozycje", "M", false},       {"WydatkiPozycje", "KosztyPozycje", "M", false},
        {"DochodyPodsumowanie", "PrzychodyPodsumowanie", "", false},
        {"WydatkiPodsumowanie", "KosztyPodsumowanie", "", false},
        {"RozliczenieWyniku", "inne", "", false},             {"Stan", "Stan", "", false},
        {"RozliczenieKasowe", "RozliczenieKasowe", "", false}, {"NaleznosciPodsumowanie", "inne", "X", true},
        {"ZobowiazaniaPozycje", "inne", "Y", true}};
    for (const Przypadek &p : przypadki) {
        const auto s = import::SekcjaRb3x(QLatin1String(p.sekcja));
        // Fatal, unlike the checks after it, since they dereference the optional.
        ASSERT_TRUE(s.has_value()) << p.sekcja;
        EXPECT_EQ(s->mapa, QLatin1String(p.mapa)) << p.sekcja;
        EXPECT_EQ(s->kod, QLatin1String(p.kod)) << p.sekcja;
        EXPECT_EQ(s->drugiegoRodzaju, p.drugiegoRodzaju) << p.sekcja;
    }
    // A bare "Pozycje" has no section, "inne" is a map name and not a section name, and
    // "dochodyPozycje" shows that case matters.
    for (const char *nieczytana : {"Pozycje", "inne", "Naglowek", "dochodyPozycje"})
        EXPECT_FALSE(import::SekcjaRb3x(QLatin1String(nieczytana)).has_value()) << nieczytana;
}

TEST(EtykietyRaportow, KodyStrukturyZobowiazan)
{
    // For B, B1 and B4 the number rises by two, with a bare B counted as 0: B4 gives B06. B5 and a
    // small b come back as they were.
    const QList<QPair<QString, QString>> waluty = {{"B", "B02"}, {"B1", "B03"}, {"B4", "B06"}, {"B5", "B5"}, {"b", "b"}};
    for (const auto &[symbol, kod] : waluty)
        EXPECT_EQ(KodStrukturyWalutowej(symbol), kod) << symbol.toStdString();

    // The code is C, the last digit of the section name and the symbol padded to two digits: C3
    // with "7" gives C307. Spaces around the symbol are dropped, while an empty, mixed or
    // fractional symbol gives no code.
    const QList<std::tuple<QString, QString, std::optional<QString>>> terminy = {
        {"StrukturaTerminowaC1", "5", QStringLiteral("C105")},   {"StrukturaTerminowaC3", "7", QStringLiteral("C307")},
        {"StrukturaTerminowaC3", "12", QStringLiteral("C312")},  {"StrukturaTerminowaC4", " 02 ", QStringLiteral("C402")},
        {"StrukturaTerminowaC2", "", std::nullopt},               {"StrukturaTerminowaC2", "7a", std::nullopt},
        {"StrukturaTerminowaC2", "1.5", std::nullopt}};
    for (const auto &[sekcja, symbol, kod] : terminy)
        EXPECT_EQ(KodStrukturyTerminowej(sekcja, symbol), kod) << sekcja.toStdString() << " " << symbol.toStdString();

    // Sixteen codes, A02 first and A17 last, each once.
    const auto &kody = KodyTytulowDluznych();
    // Fatal, because first() and last() below need a list that is not empty.
    ASSERT_EQ(kody.size(), 16);
    EXPECT_EQ(kody.first(), (KolumnaElementu{"A02", "N"}));
    EXPECT_EQ(kody.last(), (KolumnaElementu{"A17", "ZPZ"}));
    // Both halves of each pair go into one set, so 16 pairs reach 32 only if no code and no suffix
    // repeats.
    QSet<QString> rozne;
    for (const auto &k : kody)
        rozne << k.first << k.second;
    EXPECT_EQ(rozne.size(), 32);
}

} // namespace
