// Report symbols and titles; the Rb-3x section lists; default CSV names.
#include "../TypyTestowe.h"
#include "reports/framework/druk/SekcjeRB3x.h"
#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"

#include <gtest/gtest.h>

TEST(NazwySprawozdan, SymbolsAndTitles)
{
    ZadeklarujTypyTestowe();
    using namespace uRTUtilsJB;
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
    for (const char *t : {"U", "NWS", "ZN", "ST", ""})
        EXPECT_EQ(SymbolNaWydruk(QString::fromLatin1(t)), " ") << t;
}

namespace {

QStringList nazwy(const QString &typ, const QString &kod, bool wzor, bool od2014)
{
    QStringList n;
    for (const SekcjaRB3x &s : SekcjeRB3x(typ, wzor, od2014))
        n << s.nazwaTabeli(kod);
    return n;
}

} // namespace

TEST(SekcjeRB3x, Rb30ByPatternAndYear)
{
    const QStringList przed = nazwy(QStringLiteral("RB30"), QStringLiteral("RB30"), false, false);
    for (const char *t : {"frRB30W050", "frRB30W051", "frRB30W052", "frRB30W053", "frRB30G", "frRB30U303", "frRB30Z101"})
        EXPECT_TRUE(przed.contains(QString::fromLatin1(t))) << t;
    for (const char *t : {"frRB30I110", "frRB30I100", "frRB30J100", "frRB30W021", "frRB30W022", "frRB30W080",
                          "frRB30W094", "frRB30Z102", "frRB30T140", "frRB30W023", "frRB30W040"})
        EXPECT_FALSE(przed.contains(QString::fromLatin1(t))) << t;

    const QStringList wzor2014 = nazwy(QStringLiteral("RB30"), QStringLiteral("RB30"), true, true);
    for (const char *t : {"frRB30T140", "frRB30W023", "frRB30W044", "frRB30W040", "frRB30Z102", "frRB30J100"})
        EXPECT_TRUE(wzor2014.contains(QString::fromLatin1(t))) << t;
    EXPECT_FALSE(wzor2014.contains(QStringLiteral("frRB30W050")));
    // 2014 without the pattern: T 140 and W 023, not W 044.
    const QStringList bez2014 = nazwy(QStringLiteral("RB30"), QStringLiteral("RB30"), false, true);
    EXPECT_TRUE(bez2014.contains(QStringLiteral("frRB30T140")));
    EXPECT_TRUE(bez2014.contains(QStringLiteral("frRB30W023")));
    EXPECT_FALSE(bez2014.contains(QStringLiteral("frRB30W044")));
    // The order of filling.
    EXPECT_EQ(wzor2014.mid(0, 4), (QStringList{"frRB30G", "frRB30I110", "frRB30K100", "frRB30H"}));
}

TEST(SekcjeRB3x, ListsOfTheOtherReports)
{
    EXPECT_EQ(nazwy(QStringLiteral("RB32"), QStringLiteral("RB32"), true, true),
              (QStringList{"frRB32G", "frRB32H", "frRB32K110", "frRB32L190", "frRB32M", "frRB32N", "frRB32P120",
                           "frRB32S190", "frRB32W020", "frRB32W040"}));
    const QStringList rb33 = nazwy(QStringLiteral("RB33"), QStringLiteral("RB33"), true, false);
    EXPECT_EQ(rb33.mid(rb33.size() - 6),
              (QStringList{"frRB33X", "frRB33X100", "frRB33XRAZEM", "frRB33Y", "frRB33Y100", "frRB33YRAZEM"}));
    EXPECT_FALSE(nazwy(QStringLiteral("RB33"), QStringLiteral("RB33"), false, false).contains(QStringLiteral("frRB33X")));
    const QStringList rb31 = nazwy(QStringLiteral("RB31"), QStringLiteral("RB31"), false, false);
    EXPECT_EQ(rb31.size(), 1 + 1 + 1 + 1 + 1 + 1 + 1 + 3 + 4 + 6 + 2 + 3 + 2);
    EXPECT_TRUE(nazwy(QStringLiteral("RB34"), QStringLiteral("RB34"), true, true).isEmpty());
    // Read from the buffer, the table keeps the report's code.
    EXPECT_EQ(SekcjaRB3x({QStringLiteral("W"), QStringLiteral("010"), false}).nazwaTabeli(QStringLiteral("RB31")),
              "frRB31W010");
}

TEST(NazwyPlikowCsv, ByPeriod)
{
    using SzablonyWydrukow::NazwaPlikuCsv;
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
