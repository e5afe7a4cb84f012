// The declared report types and what the framework reads from them: the
// declaration in force for a period, a repeated declaration, the types the
// program stores without a family, and the routines that used to keep their
// own lists of types (family, row tables, the session's memory tables, the
// verification's sources, symbols).
#include "TypyTestowe.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/base/Uslugi.h"

#include <gtest/gtest.h>

namespace {

OpisTypuSprawozdania typ(const char *kod, const char *rodzina, QDate od = {}, QDate do_ = {})
{
    return {.kod = QString::fromLatin1(kod), .od = od, .do_ = do_, .rodzina = QString::fromLatin1(rodzina)};
}

QString rodzina(const OpisTypuSprawozdania *o) { return o ? o->rodzina : QStringLiteral("<brak>"); }

} // namespace

TEST(OpisTypu, TheDeclarationInForceForThePeriodEnd)
{
    TypySprawozdan::Zadeklaruj(typ("N", "stara", {}, QDate(2007, 12, 31)));
    TypySprawozdan::Zadeklaruj(typ("N", "nowa", QDate(2008, 1, 1)));
    TypySprawozdan::Zadeklaruj(typ("X", "srodek", QDate(2010, 1, 1), QDate(2012, 12, 31)));
    const struct {
        const char *kod;
        QDate koniec;
        const char *rodzina;
    } przypadki[] = {
        {"N", QDate(2007, 12, 31), "stara"},  {"N", QDate(2008, 1, 1), "nowa"},   {"N", QDate(1999, 3, 31), "stara"},
        {"N", QDate(2030, 6, 30), "nowa"},    {"N", {}, "nowa"},                   // no period: the latest
        {"X", QDate(2009, 12, 31), "<brak>"}, {"X", QDate(2010, 1, 1), "srodek"},  {"X", QDate(2012, 12, 31), "srodek"},
        {"X", QDate(2013, 1, 1), "<brak>"},   {"X", {}, "srodek"},                 {"n", QDate(2008, 1, 1), "<brak>"},
        {"Q", {}, "<brak>"},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(rodzina(TypySprawozdan::Opis(QString::fromLatin1(p.kod), p.koniec)), QString::fromLatin1(p.rodzina))
            << p.kod << " " << p.koniec.toString(Qt::ISODate).toStdString();
    // The switch of the forms of 2008.
    EXPECT_EQ(rodzina(TypySprawozdan::Opis(QStringLiteral("N"), true)), QStringLiteral("nowa"));
    EXPECT_EQ(rodzina(TypySprawozdan::Opis(QStringLiteral("N"), false)), QStringLiteral("stara"));
}

TEST(OpisTypu, ADeclarationOfTheSameStartReplacesTheEarlierOne)
{
    TypySprawozdan::Zadeklaruj(typ("D", "pierwsza"));
    TypySprawozdan::Zadeklaruj(typ("D", "druga"));
    TypySprawozdan::Zadeklaruj(typ("D", "od2010", QDate(2010, 1, 1)));
    ASSERT_EQ(TypySprawozdan::Wszystkie().size(), 2);
    EXPECT_EQ(TypySprawozdan::Wszystkie().first().rodzina, QStringLiteral("druga"));
    // The services object emptied: nothing is declared.
    uslugi().wyczysc();
    EXPECT_TRUE(TypySprawozdan::Wszystkie().isEmpty());
    EXPECT_EQ(TypySprawozdan::Opis(QStringLiteral("D")), nullptr);
}

// The types stored without a family in the program are answered from the
// framework's own list until a family declares them.
TEST(OpisTypu, TypesWithoutAFamilyKeepTheirTablesAndNames)
{
    EXPECT_EQ(TabeleSprawozdan::TabeleTypu(QStringLiteral("N21"), true),
              (QStringList{QStringLiteral("JBN21"), QStringLiteral("JBN21B")}));
    EXPECT_EQ(TabeleSprawozdan::TabeleTypu(QStringLiteral("BILL"), true), QStringList{QStringLiteral("JBBILJ")});
    EXPECT_EQ(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("BILJ"), false), QStringLiteral("Bilans"));
    EXPECT_EQ(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("F"), true), QStringLiteral("Rb-NDS"));
    EXPECT_EQ(uRTUtilsJB::SymbolNaWydruk(QStringLiteral("BILL")), QStringLiteral("BILL"));
    EXPECT_EQ(uRTUtilsJB::SymbolNaWydruk(QStringLiteral("ZS")), QStringLiteral(" "));
    EXPECT_EQ(bladDMJB::ZrodloWierszy(QStringLiteral("F"), OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")})), QStringLiteral("F2"));
    EXPECT_TRUE(TypySprawozdan::Wszystkie().isEmpty());
    // Until declared, the program's own families' types are unknown.
    EXPECT_TRUE(TabeleSprawozdan::TabeleTypu(QStringLiteral("D"), true).isEmpty());
    EXPECT_TRUE(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("D"), false).isEmpty());
    EXPECT_EQ(uRTUtilsJB::SymbolNaWydruk(QStringLiteral("D")), QStringLiteral(" "));
    // A family declaring one of them takes it over.
    OpisTypuSprawozdania bilj = typ("BILJ", "Bil");
    bilj.tabeleWierszy = {QStringLiteral("JBBILJ")};
    bilj.symbol = QStringLiteral("Bilans nowy");
    TypySprawozdan::Zadeklaruj(bilj);
    EXPECT_EQ(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("BILJ"), true), QStringLiteral("Bilans nowy"));
}

// The lists the framework kept by type, now read from the declarations: the
// receivables report by the period's forms.
TEST(OpisTypu, TheFrameworkReadsTheDeclarations)
{
    ZadeklarujTypyTestowe();
    const OkresSprawozdawczy q4_2007(Rok{QStringLiteral("07")}, KodOkresu{QStringLiteral("4")}), q1_2008(Rok{QStringLiteral("08")}, KodOkresu{QStringLiteral("1")});
    EXPECT_EQ(TabeleSprawozdan::TabeleTypu(QStringLiteral("N"), false), QStringList{QStringLiteral("JBN2")});
    EXPECT_EQ(TabeleSprawozdan::TabeleTypu(QStringLiteral("N"), true),
              (QStringList{QStringLiteral("JBN21"), QStringLiteral("JBN21B")}));
    EXPECT_EQ(TabeleSprawozdan::TabeleTypu(QStringLiteral("PRBZ"), true).first(), QStringLiteral("JBPRBZE"));
    EXPECT_EQ(bladDMJB::ZrodloWierszy(QStringLiteral("N"), q4_2007), QStringLiteral("N2"));
    EXPECT_EQ(bladDMJB::ZrodloWierszy(QStringLiteral("N"), q1_2008), QString());
    EXPECT_EQ(bladDMJB::ZrodloWierszy(QStringLiteral("P"), q1_2008), QStringLiteral("P2"));
    EXPECT_EQ(bladDMJB::ZrodloWierszy(QStringLiteral("D"), q1_2008), QString());   // verified as a whole
    EXPECT_EQ(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("WS"), false), QStringLiteral("Rb-WS"));
    EXPECT_EQ(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("WS"), true), QStringLiteral("Rb-WSa"));
    EXPECT_EQ(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("D"), true), QStringLiteral("Rb-27S"));
    EXPECT_EQ(uRTUtilsJB::SymbolNaWydruk(QStringLiteral("Z")), QStringLiteral("Rb-Z"));
    EXPECT_EQ(uRTUtilsJB::SymbolNaWydruk(QStringLiteral("U")), QStringLiteral(" "));
    EXPECT_EQ(uRTUtilsJB::TytulSprawozdania(QStringLiteral("UN")), QStringLiteral("Sprawozdanie uzupełniające o stanie należności"));
    EXPECT_TRUE(uRTUtilsJB::TytulSprawozdania(QStringLiteral("XX")).isEmpty());
}
