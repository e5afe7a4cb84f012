// Report symbols and titles; default CSV names.
#include "../TypyTestowe.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"

#include <gtest/gtest.h>

// Table-driven checks of the functions that turn a report type code into a symbol, a title, a
// short name or a CSV file name. The tests that look up type codes declare the test types first;
// the CSV test works from plain strings and needs no such step. The tests share no fixture.
TEST(NazwySprawozdan, SymbolsAndTitles)
{
    ZadeklarujTypyTestowe();
    using namespace uRTUtilsJB;
    // wzor2010 reaches only the symbol lookup. RB30 and WS therefore stand twice, with a different
    // symbol but the same title.
    const struct {
        const char *typ;
        bool wzor2010;
        const char *symbol;
        const char *tytul;
    } przypadki[] = {
        {"D", true, "Rb-27S", "Sprawozdanie o dochodach budżetowych"},
        {"W", true, "Rb-28S", "Sprawozdanie o wydatkach budżetowych"},
        {"RB30", false, "Rb-30", "Rb-30 Sprawozdanie z wykonania planów finansowych zakładów budżetowych"},
        {"RB30", true, "Rb-30S", "Rb-30 Sprawozdanie z wykonania planów finansowych zakładów budżetowych"},
        {"WS", false, "Rb-WS", "Sprawozdanie o wydatkach strukturalnych"},
        {"WS", true, "Rb-WSa", "Sprawozdanie o wydatkach strukturalnych"},
        {"RB34", true, "Rb-34", "Rb-34 "},
        {"BILJ", true, "Bilans", "Bilans jednostki"},
        {"BILL", true, "Bilans", "Bilans łączny"},
        {"NWS", true, "Rb28 - NWS", "Rb28 - NWS"},
        {"RBZZ", true, "Rb-ZZ", "Sprawozdanie Rb-27ZZ"},
        {"d", true, "", ""},     // codes are compared exactly
        {"X", true, "", ""},
    };
    for (const auto &p : przypadki) {
        EXPECT_EQ(SymbolSprawozdania(QString::fromLatin1(p.typ), p.wzor2010), QString::fromUtf8(p.symbol)) << p.typ;
        EXPECT_EQ(TytulSprawozdania(QString::fromLatin1(p.typ)), QString::fromUtf8(p.tytul)) << p.typ;
    }
    // Without a session the short name is the bare symbol.
    QString n;
    // The last argument picks what n receives: the symbol for true, the title for false. The
    // second call must replace the text left by the first, not append to it.
    NazwaSprawozdania(QStringLiteral("D"), n, true);
    EXPECT_EQ(n, "Rb-27S");
    NazwaSprawozdania(QStringLiteral("D"), n, false);
    EXPECT_EQ(n, "Sprawozdanie o dochodach budżetowych");
}

TEST(NazwySprawozdan, SymbolOnThePrintout)
{
    ZadeklarujTypyTestowe();
    using uRTUtilsJB::SymbolNaWydruk;
    EXPECT_EQ(SymbolNaWydruk(QStringLiteral("D")), "Rb-27S");
    EXPECT_EQ(SymbolNaWydruk(QStringLiteral("BILL")), "BILL");
    // These codes give a single space, not an empty string, and so does an empty code.
    for (const char *t : {"U", "NWS", "ZN", "ST", ""})
        EXPECT_EQ(SymbolNaWydruk(QString::fromLatin1(t)), " ") << t;
}

TEST(NazwyPlikowCsv, ByPeriod)
{
    using SzablonyWydrukow::NazwaPlikuCsv;
    // A digit names the quarter and a letter the month by its place in the alphabet, written in
    // Roman numerals: H, the eighth, gives VIII. C, L and an empty period leave the year alone.
    const struct {
        const char *okres;
        const char *nazwa;
    } przypadki[] = {
        {"2", "Rb-27S_2019_kwartal_2"}, {"4", "Rb-27S_2019_kwartal_4"}, {"A", "Rb-27S_2019-I"},
        {"H", "Rb-27S_2019-VIII"},      {"K", "Rb-27S_2019-XI"},        {"C", "Rb-27S_2019"},
        {"L", "Rb-27S_2019"},           {"", "Rb-27S_2019"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(NazwaPlikuCsv(QStringLiteral("Rb-27S"), QStringLiteral("19"), QString::fromLatin1(p.okres)),
                  QString::fromLatin1(p.nazwa))
            << p.okres;
}
