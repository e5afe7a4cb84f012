// The declared report types and what the framework reads from them: the
// declaration in force for a period, a repeated declaration, nothing known of
// an undeclared code, the tables of row codes and types with their load
// statements, and the routines that used to keep their own lists of types
// (family, row tables, the session's memory tables, the verification's
// sources, symbols).
#include "TypyTestowe.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/RodzajeTypow.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "core/Konfiguracja.h"
#include "core/dmMainJB.h"
#include "core/uOkresy.h"
#include "core/uTypySpr.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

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

// Only what a family declared is known: no type, table, row code, symbol or
// source is answered for a code before its declaration (every code the
// framework's tests declare, taken from their declarations and forgotten).
TEST(OpisTypu, AnUndeclaredTypeIsUnknownUntilAFamilyDeclaresIt)
{
    QStringList kody;
    ZadeklarujTypyTestowe();
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (!kody.contains(o.kod))
            kody << o.kod;
    uslugi().wyczysc();
    ASSERT_GT(kody.size(), 1);
    for (const QString &kod : std::as_const(kody)) {
        const std::string k = kod.toStdString();
        EXPECT_EQ(TypySprawozdan::Opis(kod), nullptr) << k;
        EXPECT_TRUE(TabeleSprawozdan::TabeleTypu(kod, true).isEmpty()) << k;
        EXPECT_TRUE(TabeleSprawozdan::TabelaKodu(kod, true).isEmpty()) << k;
        EXPECT_TRUE(TabeleSprawozdan::TabelaTypu(kod, true).isEmpty()) << k;
        EXPECT_TRUE(TabeleSprawozdan::TekstWczytania(kod, false, true).isEmpty()) << k;
        EXPECT_TRUE(uRTUtilsJB::SymbolSprawozdania(kod, false).isEmpty()) << k;
        EXPECT_EQ(uRTUtilsJB::SymbolNaWydruk(kod), QStringLiteral(" ")) << k;
    }
    EXPECT_TRUE(bladDMJB::ZrodloWierszy(QStringLiteral("F"), OkresSprawozdawczy(Rok{QStringLiteral("19")}, KodOkresu{QStringLiteral("4")})).isEmpty());
    EXPECT_TRUE(TypySprawozdan::Wszystkie().isEmpty());
    EXPECT_TRUE(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("D"), false).isEmpty());
    EXPECT_EQ(uRTUtilsJB::SymbolNaWydruk(QStringLiteral("D")), QStringLiteral(" "));
    // A family declaring one of them takes it over.
    OpisTypuSprawozdania bilj = typ("BILJ", "Bil");
    bilj.tabeleWierszy = {QStringLiteral("JBBILJ")};
    bilj.symbol = QStringLiteral("Bilans nowy");
    TypySprawozdan::Zadeklaruj(bilj);
    EXPECT_EQ(uRTUtilsJB::SymbolSprawozdania(QStringLiteral("BILJ"), true), QStringLiteral("Bilans nowy"));
    EXPECT_EQ(TabeleSprawozdan::TabelaKodu(QStringLiteral("BILJ"), true), QStringLiteral("JBBILJ"));
}

// The table of each row code and of each type as the declarations give them:
// a type without row codes of its own reads its first table by its code; the
// receivables by the period's forms; the codes of parts of one table.
TEST(OpisTypu, RowCodesAndTypesReadTheirTablesFromTheDeclarations)
{
    ZadeklarujTypyTestowe();
    const struct {
        const char *kod;
        bool nowe;
        const char *tabelaKodu, *tabelaTypu;
    } przypadki[] = {
        {"N", false, "JBN2", "JBN2"},       {"N", true, "JBN21", "JBN21"},        {"D", true, "JBD2", "JBD2"},
        {"DSUM", true, "JBD2SUM", "JBD2SUM"}, {"WSUM", false, "JBW2SUM", "JBW2SUM"}, {"NA", false, "JBN21", "JBN21"},
        {"NB", true, "JBN21B", "JBN21B"},   {"N21", true, "", "JBN21"},           {"BILL", true, "JBBILJ", "JBBILJ"},
        {"BILJ", false, "JBBILJ", "JBBILJ"}, {"PRBZ", true, "", "JBPRBZE"},       {"PRBZE", true, "JBPRBZE", "JBPRBZE"},
        {"PRBZP", true, "JBPRBZP", "JBPRBZP"}, {"ST", true, "JBRBST", "JBRBST"},  {"ZKZ", false, "JBZ2KZ", "JBZ2KZ"},
        {"ZJEDNOSTKI", true, "JBZ2JEDNOSTKI", "JBZ2JEDNOSTKI"},                    {"RB34", true, "JBRB34", "JBRB34"},
        {"RBZZ", true, "JBRBZZ", "JBRBZZ"}, {"RBZZDU", true, "JBRBZZDU", "JBRBZZDU"}, {"ZN", true, "", "JBZN2"},
        {"ZNZ", true, "JBZN2", "JBZN2"},    {"F", false, "JBF2", "JBF2"},         {"ZS", true, "JBZS", "JBZS"},
        {"d", true, "", ""},                {"", true, "", ""},                   {"BILS", true, "", ""},
        {"RB3", true, "", ""},
    };
    for (const auto &p : przypadki) {
        const QString kod = QString::fromLatin1(p.kod);
        EXPECT_EQ(TabeleSprawozdan::TabelaKodu(kod, p.nowe), QString::fromLatin1(p.tabelaKodu)) << p.kod << p.nowe;
        EXPECT_EQ(TabeleSprawozdan::TabelaTypu(kod, p.nowe), QString::fromLatin1(p.tabelaTypu)) << p.kod << p.nowe;
    }
    EXPECT_EQ(TabeleSprawozdan::TabeleTypu(QStringLiteral("N21"), true),
              (QStringList{QStringLiteral("JBN21"), QStringLiteral("JBN21B")}));

    // The load statements: the part of the shared table, the order, the buffer.
    const struct {
        const char *kod;
        bool bufor, nowe;
        const char *tekst;
    } wczytania[] = {
        {"ZNN", false, true, "SELECT * FROM JBZN2 WHERE IDSPRAW= :IDSPRAW AND (PODTYPSPR='ZNN') ORDER BY KOLEJ"},
        {"ZNZ", true, true,
         "SELECT * FROM BUF_JBZN2 WHERE IDSPRAW= :IDSPRAW AND (PODTYPSPR='ZNZ') AND BUF_ID=:BUF_ID ORDER BY KOLEJ"},
        {"N", false, false, "SELECT * FROM JBN2 WHERE IDSPRAW= :IDSPRAW ORDER BY IDD"},
        {"N", false, true, "SELECT * FROM JBN21 WHERE IDSPRAW= :IDSPRAW ORDER BY KOLEJ"},
        {"NB", true, false, "SELECT * FROM BUF_JBN21B WHERE IDSPRAW= :IDSPRAW AND BUF_ID=:BUF_ID ORDER BY KOLEJ"},
        {"DSUM", false, true, "SELECT * FROM JBD2SUM WHERE IDSPRAW= :IDSPRAW ORDER BY IDD"},
        {"WS", false, true, "SELECT * FROM JBWS WHERE IDSPRAW= :IDSPRAW ORDER BY KOLEJ"},
        {"PRBZ", false, true, ""},
        {"ZN", false, true, ""},
    };
    for (const auto &w : wczytania)
        EXPECT_EQ(TabeleSprawozdan::TekstWczytania(QString::fromLatin1(w.kod), w.bufor, w.nowe), QString::fromLatin1(w.tekst))
            << w.kod;
    EXPECT_EQ(TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBZN2"), QStringLiteral("ZNZ")),
              QStringLiteral("DELETE FROM JBZN2 WHERE IDSPRAW=:IDSPRAW AND (PODTYPSPR='ZNZ')"));
    EXPECT_EQ(TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBD2")), QStringLiteral("DELETE FROM JBD2 WHERE IDSPRAW=:IDSPRAW"));
}

// Without the switch, the table of a type goes by the forms of the session's
// period, and the buffer's copy follows.
TEST(OpisTypu, TheTableOfATypeByTheSessionPeriod)
{
    ZadeklarujTypyTestowe();
    Konfiguracja() = TKonfiguracja();
    TdtmMainJB modul;
    modul.OtworzMemMain();
    dmMainJB::UstawDtmMainJB(&modul);
    auto okres = [&](const char *rok, const char *kod) {
        modul.MemMain->edit();
        modul.MemMain->fieldByName("ROK").setValue(QString::fromLatin1(rok));
        modul.MemMain->fieldByName("OKRES").setValue(QString::fromLatin1(kod));
        modul.MemMain->post();
    };
    okres("07", "4");
    EXPECT_EQ(TabeleSprawozdan::TabelaTypu(QStringLiteral("N")), QStringLiteral("JBN2"));
    EXPECT_EQ(TabeleSprawozdan::TabelaBuforaTypu(QStringLiteral("N")), QStringLiteral("BUF_JBN2"));
    okres("08", "A");
    EXPECT_EQ(TabeleSprawozdan::TabelaTypu(QStringLiteral("N")), QStringLiteral("JBN21"));
    EXPECT_EQ(TabeleSprawozdan::TabelaBuforaTypu(QStringLiteral("D")), QStringLiteral("BUF_JBD2"));
    EXPECT_EQ(TabeleSprawozdan::TabelaBuforaTypu(QStringLiteral("d")), QStringLiteral("BUF_"));
    dmMainJB::UstawDtmMainJB(nullptr);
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

// What kind of report a type is comes from its declaration: the plan it is
// kept under and whether that plan names the establishment's kind; an
// undeclared code, and a code in other letters, is of no kind.
TEST(OpisTypu, TheKindOfATypeIsItsDeclarationsPlan)
{
    using Plan = OpisTypuSprawozdania::Plan;
    using namespace TypySprawozdan;
    EXPECT_FALSE(uTypySpr::JestZPlanu(QStringLiteral("PRBN")));
    EXPECT_TRUE(TypySprawozdan::TypyPlanu().isEmpty());
    ZadeklarujTypyTestowe();
    const struct {
        const char *kod;
        Plan plan;
        bool zDzialem, rodzaj;
    } przypadki[] = {
        {"RB30", Plan::Klasyfikacja, true, true},
        {"RB32", Plan::Klasyfikacja, true, true},
        {"RB33", Plan::Klasyfikacja, true, false},
        {"RB34", Plan::DochodyWlasne, true, false},
        {"RB50", Plan::CzescBudzetu, false, false},
        {"RBZZ", Plan::CzescBudzetu, false, false},
        {"ZN", Plan::CzescBudzetu, false, false},
        {"PRBN", Plan::Tytul, false, false},
        {"PRBZ", Plan::Tytul, false, false},
        {"D", Plan::Brak, false, false},
        {"NWS", Plan::Brak, false, false},
        {"BILJ", Plan::Brak, false, false},
        {"rb30", Plan::Brak, false, false},
        {"RB35", Plan::Brak, false, false},
        {"", Plan::Brak, false, false},
    };
    for (const auto &p : przypadki) {
        const QString kod = QString::fromLatin1(p.kod);
        SCOPED_TRACE(p.kod);
        EXPECT_EQ(PlanTypu(kod), p.plan);
        EXPECT_EQ(PlanZDzialem(kod), p.zDzialem);
        EXPECT_EQ(RodzajWPlanie(kod), p.rodzaj);
        // Core, below the declarations, learns the same of the plan.
        EXPECT_EQ(uTypySpr::JestZPlanu(kod), p.plan != Plan::Brak);
    }
    // The unit's plan list: the types kept under a financial plan's row,
    // an own-revenue account or a budget part, each once.
    QStringList wykaz = TypySprawozdan::TypyPlanu();
    wykaz.sort();
    EXPECT_EQ(wykaz, QStringList({"RB30", "RB31", "RB32", "RB33", "RB34", "RB50", "RBZZ", "ZN"}));

    // The periods a type is made in: Rb-32 up to 2005, Rb-34 from mid-2005; a
    // period of unknown end counts as earlier than any day.
    const struct {
        const char *kod, *rok, *okres;
        bool wOkresie;
    } okresy[] = {
        {"RB32", "05", "L", true},  {"RB32", "06", "A", false}, {"RB32", "05", "X", true},
        {"RB34", "05", "2", true},  {"RB34", "05", "1", false}, {"RB34", "05", "X", false},
        {"RB30", "99", "1", true},  {"XX", "05", "1", true},
    };
    for (const auto &o : okresy) {
        SCOPED_TRACE(std::string(o.kod) + " " + o.rok + o.okres);
        EXPECT_EQ(WOkresieTypu(QString::fromLatin1(o.kod), uOkresy::KoniecOkresu(QString::fromLatin1(o.rok), QString::fromLatin1(o.okres))),
                  o.wOkresie);
    }

    // A declaration replaced by one of no plan takes the type off core's set
    // too; one declared again puts it back.
    OpisTypuSprawozdania prbn = *Opis(QStringLiteral("PRBN"));
    prbn.plan = Plan::Brak;
    Zadeklaruj(prbn);
    EXPECT_FALSE(uTypySpr::JestZPlanu(QStringLiteral("PRBN")));
    EXPECT_TRUE(uTypySpr::JestZPlanu(QStringLiteral("PRBZ")));
    prbn.plan = Plan::Tytul;
    Zadeklaruj(prbn);
    EXPECT_TRUE(uTypySpr::JestZPlanu(QStringLiteral("PRBN")));
    // Emptied with the declarations.
    uslugi().wyczysc();
    EXPECT_FALSE(uTypySpr::JestZPlanu(QStringLiteral("PRBN")));
    EXPECT_EQ(PlanTypu(QStringLiteral("RB30")), Plan::Brak);
}
