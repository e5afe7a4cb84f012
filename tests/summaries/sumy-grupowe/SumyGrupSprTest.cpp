// The group sums engine on both storages: which rows it sums (current
// reports of the group's members in the period, the part, the plan), how it
// keys and orders the summary rows, its four-decimal additions, the passes of
// Rb-30..Rb-34 and Rb-50, the lists of Rb-27ZZ, the positions of Rb-ST, the
// pages of Rb-Z, Rb-N and Rb-UZ and the names of the unit rows.
#include "SumyGrupSprFixture.h"

#include "platform/db/Introspection.h"
#include "support/TestDb.h"

#include <gtest/gtest-spi.h>
#include <algorithm>

namespace {

class SumyGrupSprTest : public SumyGrupSprFixture {
protected:
    void SetUp() override
    {
        SumyGrupSprFixture::SetUp();
        jednostka(101, QStringLiteral("Szkoła nr 1"));
        jednostka(102, QStringLiteral("Przedszkole nr 2"));
        jednostka(103, QStringLiteral("Żłobek"));   // not a member
        czlonek(101);
        czlonek(102);
    }
    void licz(const QString &typ, int czast = 0, int podtyp = 0) { silnik.Licz(baza(), typ, parametry(czast, podtyp)); }
    QStringList sumy(const QStringList &k, int strona = 0) { return wiersze(*silnik.Suma(strona), k); }
    QStringList jedn(const QStringList &k, int strona = 0) { return wiersze(*silnik.Jednostki(strona), k); }

    TSumyGrupSpr silnik;
};

TEST(SumyGrupSprKod, RozdzielKodKeepsTheDigitsAndReturnsTheRest)
{
    const struct {
        const char *wejscie, *cyfry, *reszta;
    } przypadki[] = {{"11KO", "11", "KO"}, {"", "", ""}, {"KO", "", "KO"}, {"42", "42", ""}, {"12I", "12", "I"}, {"1A2B", "12", "AB"}};
    for (const auto &p : przypadki) {
        QString kod = QLatin1String(p.wejscie);
        EXPECT_EQ(TSumyGrupSpr::RozdzielKod(kod), QLatin1String(p.reszta)) << p.wejscie;
        EXPECT_EQ(kod, QLatin1String(p.cyfry)) << p.wejscie;
    }
}

TEST_F(SumyGrupSprTest, RevenueRowsOfTheMembersCurrentReportsAreSummedByKey)
{
    const int d1 = biezace(101, "D"), d2 = biezace(102, "D");
    auto d = [&](int id, int jb, const char *rozdz, const char *par, double r1, double r4, const char *status = "0") {
        wiersz("JBD2", id, jb,
               {{"DZIAL", "801"}, {"ROZDZIAL", rozdz}, {"PAR", par}, {"PAR4", "0"}, {"STATUS", status}, {"R1", r1}, {"R4", r4}});
    };
    d(d1, 101, "80101", "083", 100.10, 50);
    d(d1, 101, "80101", "083", 1.01, 0);        // the same key twice in one report: two unit rows
    d(d2, 102, "80104", "097", 7, 7);
    d(d2, 102, "80101", "083", 200.20, 25.5);
    d(d2, 102, "80101", "083", 999, 999, "1"); // a chapter's sum row, not a position
    // Not summed: a unit outside the group, a version that is not current, a partial report.
    jednostka(104, QStringLiteral("Nieczłonek"));
    d(biezace(104, "D"), 104, "80101", "083", 5000, 0);
    d(niebiezace(), 101, "80101", "083", 3000, 0);
    d(biezace(101, "D", 0, 3), 101, "80101", "083", 4000, 4000);

    licz("D");
    EXPECT_EQ(sumy({"IDPOZ", "ROZWIN", "DZIAL", "ROZDZIAL", "PAR", "PAR4", "R1", "R4"}),
              QStringList({"1|false|801|80101|083|0|301.3100|75.5000", "2|false|801|80104|097|0|7.0000|7.0000"}));
    EXPECT_EQ(silnik.tblSprS->findField(QStringLiteral("OPIS")), nullptr) << "D has no description";
    // Unit rows by unit name, each under its summary row.
    EXPECT_EQ(jedn({"IDPOZ", "ID_JB", "NAZWA", "PAR", "R1"}),
              QStringList({"2|102|Przedszkole nr 2|097|7.0000", "1|102|Przedszkole nr 2|083|200.2000",
                           "1|101|Szkoła nr 1|083|100.1000", "1|101|Szkoła nr 1|083|1.0100"}));
    // The part: only its rows.
    licz("D", 3);
    EXPECT_EQ(sumy({"ROZDZIAL", "R1"}), QStringList{"80101|4000.0000"});
}

TEST_F(SumyGrupSprTest, AmountsAreAddedRoundedToFourDecimals)
{
    const struct {
        double a, b;
        const char *suma;
    } przypadki[] = {{1.00004, 2.00004, "3.0000"}, {0.1, 0.2, "0.3000"}, {-1.00004, 1.00004, "0.0000"},
                     {1234567.89, 0.01, "1234567.9000"}};
    for (const auto &p : przypadki) {
        wykonaj(QStringLiteral("DELETE FROM JBW2"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE TYPSPR = 'W'"));
        wiersz("JBW2", biezace(101, "W"), 101, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", p.a}});
        wiersz("JBW2", biezace(102, "W"), 102, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", p.b}});
        licz("W");
        EXPECT_EQ(sumy({"R1"}), QStringList{QLatin1String(p.suma)}) << p.a << " + " << p.b;
        // An amount nobody gave stays empty, a zero is a zero.
        EXPECT_EQ(sumy({"R4"}), QStringList{QString()});
    }
    const double suma = silnik.tblSprS->rowValue(0, silnik.tblSprS->fieldByName(QStringLiteral("R1")).index()).toDouble();
    EXPECT_EQ(suma, 1234567.9);
}

// The row that makes a summary row gives its amounts as they are; each later
// row is added with both addends taken to four decimals.
TEST_F(SumyGrupSprTest, TheFirstAmountOfASummaryRowIsTakenAsItIs)
{
    const struct {
        QList<double> kwoty;   // the rows of one key, in reading order
        double suma;
    } przypadki[] = {{{1.00004}, 1.00004},
                     {{0.123456}, 0.123456},
                     {{0.123456, 1}, 1.1235},
                     {{1.00004, 1.00004, 1.00004}, 3.0},
                     {{-2.00006, 0}, -2.0001}};
    for (const auto &p : przypadki) {
        wykonaj(QStringLiteral("DELETE FROM JBW2"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE TYPSPR = 'W'"));
        const int id = biezace(101, "W");
        for (double k : p.kwoty)
            wiersz("JBW2", id, 101, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", k}});
        licz("W");
        ASSERT_EQ(silnik.tblSprS->recordCount(), 1);
        const int r1 = silnik.tblSprS->fieldByName(QStringLiteral("R1")).index();
        EXPECT_DOUBLE_EQ(silnik.tblSprS->rowValue(0, r1).toDouble(), p.suma) << p.kwoty.first() << " x" << p.kwoty.size();
        // The unit rows keep their own amounts. Rows read without an order of
        // their own come as the storage keeps them: a server may give them in
        // another order than they were written, so they are compared as a set.
        const db::MemTable *jedn = silnik.Jednostki(0);
        const int j1 = jedn->fieldByName(QStringLiteral("R1")).index();
        QList<double> kwotyJednostek, oczekiwane = p.kwoty;
        for (int w = 0; w < jedn->recordCount(); ++w)
            kwotyJednostek << jedn->rowValue(w, j1).toDouble();
        std::sort(kwotyJednostek.begin(), kwotyJednostek.end());
        std::sort(oczekiwane.begin(), oczekiwane.end());
        EXPECT_EQ(kwotyJednostek, oczekiwane) << p.kwoty.first() << " x" << p.kwoty.size();
    }
}

// The unit rows are read after the sums (for the printout): where the
// reports changed in between, the sums are brought up to what the rows read
// give, the rows marked for expanding still marked.
TEST_F(SumyGrupSprTest, UnitRowsReadAfterAChangeBringTheSumsUpToDateKeepingTheMarks)
{
    const QVariantMap klucz{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}, {"STATUS", "0"}};
    auto z = [&](const char *rozdzial, double r1) {
        QVariantMap m = klucz;
        m.insert(QStringLiteral("ROZDZIAL"), QString::fromLatin1(rozdzial));
        m.insert(QStringLiteral("R1"), r1);
        return m;
    };
    const int a = biezace(101, "W"), b = biezace(102, "W");
    wiersz("JBW2", a, 101, z("80101", 10));
    wiersz("JBW2", a, 101, z("80104", 20));
    licz("W");
    db::MemTable &t = *silnik.tblSprS;
    t.first();
    t.next();
    t.edit();
    t.fieldByName(QStringLiteral("ROZWIN")).setAsBoolean(true);
    t.post();
    EXPECT_EQ(sumy({"ROZWIN", "ROZDZIAL", "R1"}), QStringList({"false|80101|10.0000", "true|80104|20.0000"}));
    wiersz("JBW2", b, 102, z("80101", 1.5));
    wiersz("JBW2", b, 102, z("80106", 7));
    EXPECT_EQ(silnik.Jednostki(0)->recordCount(), 4);
    EXPECT_EQ(sumy({"ROZWIN", "ROZDZIAL", "R1"}),
              QStringList({"false|80101|11.5000", "true|80104|20.0000", "false|80106|7.0000"}));
}

// A row lacking a required key value (NULL, empty or blank) ends the
// computation with a message naming the column and the unit; the previous
// computation's sums are gone. An optional key (the paragraphs of Rb-30)
// may be empty.
TEST_F(SumyGrupSprTest, ARowLackingARequiredKeyEndsTheComputation)
{
    wiersz("JBW2", biezace(101, "W"), 101, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "401"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", 5}});
    const QVariant brak{QMetaType(QMetaType::QString)};
    const struct {
        const char *typ, *tabela, *pole;
        QVariant wartosc;
    } przypadki[] = {{"D", "JBD2", "PAR4", QStringLiteral("")},
                     {"D", "JBD2", "ROZDZIAL", brak},
                     {"D", "JBD2", "DZIAL", QStringLiteral("   ")},
                     {"NWS", "JBNWS", "PAR", brak},
                     {"FJ", "JBFJ", "ID_S_SPRPO", QVariant(QMetaType(QMetaType::Int))}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.typ) + " " + p.pole);
        licz("W");
        ASSERT_EQ(sumy({"R1"}), QStringList{"5.0000"});
        QVariantMap pola{{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}, {"R1", 1}};
        if (QLatin1String(p.tabela) == QLatin1String("JBFJ"))
            pola = {{"ID_S_SPRPO", 11}, {"NAZWA", "Pozycja"}, {"KOLEJ", 1}, {"CURR", 3}};
        else if (QLatin1String(p.tabela) == QLatin1String("JBD2"))
            pola.insert(QStringLiteral("STATUS"), QStringLiteral("0"));
        wiersz(p.tabela, biezace(102, QString::fromLatin1(p.typ)), 102, pola);   // a sound row first
        pola.insert(QString::fromLatin1(p.pole), p.wartosc);
        wiersz(p.tabela, biezace(101, QString::fromLatin1(p.typ)), 101, pola);
        try {
            licz(QString::fromLatin1(p.typ));
            ADD_FAILURE() << "the row without its key was summed";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Pole '%1' musi mieć wartość: wiersz sprawozdania jednostki 101 go nie ma.")
                                       .arg(QLatin1String(p.pole)));
        }
        for (int strona = 0; strona < 3; ++strona) {
            EXPECT_FALSE(silnik.Suma(strona)->active() && silnik.Suma(strona)->recordCount() > 0) << strona;
            EXPECT_FALSE(silnik.Jednostki(strona)->active() && silnik.Jednostki(strona)->recordCount() > 0) << strona;
        }
        EXPECT_EQ(silnik.LiczbaStron(), 0);
        wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(p.tabela)));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE TYPSPR = ?"), {QString::fromLatin1(p.typ)});
    }

    // Rb-30: a row without its paragraphs is summed.
    const int p1 = plan(101, "RB30", "S1", "801", "80101");
    wiersz("JBRB30", biezace(101, "RB30", p1), 101,
           {{"KOD", "G"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", brak}, {"PAR4", brak}, {"R1", 2.5}});
    licz("RB30", 0, p1);
    EXPECT_EQ(sumy({"KOD", "DZIAL", "ROZDZIAL", "PAR", "R1"}), QStringList{"G|801|80101||2.5000"});
}

TEST_F(SumyGrupSprTest, AnEmptyGroupAndValuesThatAreNotCodesGiveEmptyTables)
{
    wiersz("JBD2", biezace(101, "D"), 101, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}, {"STATUS", "0"}, {"R1", 1}});
    ParametrySumGrupowych p = parametry();
    p.idGrupy = 901;   // no members
    silnik.Licz(baza(), QStringLiteral("D"), p);
    EXPECT_EQ(silnik.tblSprS->recordCount(), 0);
    EXPECT_EQ(silnik.Jednostki(0)->recordCount(), 0);
    EXPECT_TRUE(silnik.tblSprS->active());
    // Year and period are values, never statement text: a quote is just a year with no rows.
    p = parametry();
    p.ROK = QStringLiteral("1'");
    silnik.Licz(baza(), QStringLiteral("D"), p);
    EXPECT_EQ(silnik.tblSprS->recordCount(), 0);
    EXPECT_THROW(silnik.Licz(baza(), QStringLiteral("XX"), parametry()), Exception);
}

// Local governments sharing a database may number their groups alike: the
// members are the group's of this JST (a membership row of older data, with
// no JST, still counts), whatever another JST's group of the same number holds.
TEST_F(SumyGrupSprTest, TheMembersAreThoseOfTheGroupOfThisJst)
{
    jednostka(104, QStringLiteral("Biblioteka"));
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', '4', 0)"),
            {kGrupa, 103, kJst + 1});
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, 0, ?, '19', '4', 0)"),
            {kGrupa, kJst + 1});
    wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, 104, NULL, '19', '4', 0)"),
            {kGrupa});
    for (const auto &[jb, kwota] : {std::pair{101, 1.0}, std::pair{103, 10.0}, std::pair{0, 100.0}, std::pair{104, 1000.0}})
        wiersz("JBWS", biezace(jb, "WS"), jb, {{"ID_S_SPRPO", 11}, {"NAZWA", "Pozycja"}, {"KOLEJ", 1}, {"CURR", kwota}});
    licz("WS");
    EXPECT_EQ(sumy({"ID_S_SPRPO", "CURR"}), QStringList{"11|1001.0000"});
    EXPECT_EQ(jedn({"ID_JB", "NAZWA"}), QStringList({"104|Biblioteka", "101|Szkoła nr 1"}));
}

TEST_F(SumyGrupSprTest, UnitNamesComeFromThePeriodAndTheJstsOwnReportsCarryItsName)
{
    czlonek(0);
    czlonek(105);   // a member without a row of the period
    for (int jb : {101, 0, 105})
        wiersz("JBUN", biezace(jb, "UN"), jb, {{"KOD", "A01"}, {"NAZWA", "Dochody"}, {"KWOTA1", 1.5}, {"KOLEJ", 1}});
    licz("UN");
    EXPECT_EQ(sumy({"OPIS", "KOD", "KWOTA1"}), QStringList{"Dochody|A01|4.5000"});
    EXPECT_EQ(jedn({"ID_JB", "NAZWA"}), QStringList({"105|", "0|Gmina Testowa", "101|Szkoła nr 1"}));
}

// The types keyed by one position list: the OPIS of the first row
// seen, the amounts summed, a unit row per source row, rows in KOLEJ order.
TEST_F(SumyGrupSprTest, PositionListTypesSumByTheirKeyWithTheFirstRowsDescription)
{
    const struct {
        const char *typ, *tabela, *kolumnaKlucza;
        QVariant klucz1, klucz2;
        QStringList kwoty;
        bool plan;
    } typy[] = {{"WS", "JBWS", "ID_S_SPRPO", 11, 12, {"CURR"}, false},
                {"FJ", "JBFJ", "ID_S_SPRPO", 21, 22, {"PREV", "CURR"}, false},
                {"ZS", "JBZS", "ID_S_SPRPO", 31, 32, {"PREV", "CURR"}, false},
                {"UN", "JBUN", "KOD", "B01", "A02", {"KWOTA1"}, false},
                {"ZN", "JBZN2", "ID_S_SPRPO", 41, 42, {"K_0", "ZF"}, true}};
    for (const auto &t : typy) {
        const int podtyp = t.plan ? plan(101, t.typ, "ZN1") : 0;
        const int inny = t.plan ? plan(102, t.typ, "ZN2") : 0;
        const int a = biezace(101, t.typ, podtyp), b = biezace(102, t.typ, t.plan ? plan(102, t.typ, "ZN1") : 0);
        auto w = [&](int id, int jb, const QVariant &klucz, const char *nazwa, double kwota, int kolej) {
            QVariantMap pola{{t.kolumnaKlucza, klucz}, {"NAZWA", QString::fromUtf8(nazwa)}};
            if (QLatin1String(t.typ) != QLatin1String("ZN"))
                pola.insert(QStringLiteral("KOLEJ"), kolej);
            for (const QString &k : t.kwoty)
                pola.insert(k, kwota);
            wiersz(t.tabela, id, jb, pola);
        };
        w(a, 101, t.klucz2, "Druga", 1, 2);
        w(a, 101, t.klucz1, "Pierwsza", 10, 1);
        w(b, 102, t.klucz1, "Pierwsza inaczej", 20.25, 1);
        if (t.plan)
            w(biezace(102, t.typ, inny), 102, t.klucz1, "Inny plan", 500, 1);
        licz(t.typ, 0, podtyp);
        QStringList k{"OPIS", t.kolumnaKlucza};
        k << t.kwoty.last();
        const QString k1 = t.klucz1.toString(), k2 = t.klucz2.toString();
        if (t.plan)   // ZN: in reading order
            EXPECT_EQ(sumy(k), QStringList({"Druga|" + k2 + "|1.0000", "Pierwsza|" + k1 + "|30.2500"})) << t.typ;
        else
            EXPECT_EQ(sumy(k), QStringList({"Pierwsza|" + k1 + "|30.2500", "Druga|" + k2 + "|1.0000"})) << t.typ;
        EXPECT_EQ(silnik.Jednostki(0)->recordCount(), 3) << t.typ;
    }
}

TEST_F(SumyGrupSprTest, NonExpiringAndBalanceSheetRowsAreSummedInTheirOrder)
{
    const int a = biezace(101, "NWS"), b = biezace(102, "NWS");
    wiersz("JBNWS", a, 101, {{"DZIAL", "900"}, {"ROZDZIAL", "90001"}, {"PAR", "605"}, {"PAR4", "0"}, {"R1", 5}, {"R4", 1}});
    wiersz("JBNWS", b, 102, {{"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "605"}, {"PAR4", "0"}, {"R1", 2}, {"R4", 2}});
    wiersz("JBNWS", b, 102, {{"DZIAL", "900"}, {"ROZDZIAL", "90001"}, {"PAR", "605"}, {"PAR4", "0"}, {"R1", 3}, {"R4", 3}});
    licz("NWS");
    EXPECT_EQ(sumy({"OPIS", "DZIAL", "ROZDZIAL", "R1", "R4"}), QStringList({"|801|80101|2.0000|2.0000", "|900|90001|8.0000|4.0000"}));

    for (const auto &[id, typ, kolej, nazwa] : {std::tuple{7001, "P", 1, "Fundusz"}, std::tuple{7002, "A", 2, "Środki trwałe"},
                                                 std::tuple{7003, "A", 1, "Aktywa trwałe"}})
        wykonaj(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, KOLEJ, NAZWA) "
                               "VALUES (?, ?, 0, '19', '4', 0, ?, ?, ?)"),
                {id, kJst, QString::fromLatin1(typ), kolej, QString::fromUtf8(nazwa)});
    const int c = biezace(101, "BILJ"), e = biezace(102, "BILJ");
    wiersz("JBBILJ", c, 101, {{"ID_BILPOZ", 7001}, {"SPOCZ", 1}, {"SKON", 2}});
    wiersz("JBBILJ", c, 101, {{"ID_BILPOZ", 7002}, {"SPOCZ", 3}, {"SKON", 4}});
    wiersz("JBBILJ", e, 102, {{"ID_BILPOZ", 7002}, {"SPOCZ", 5}, {"SKON", 6}});
    wiersz("JBBILJ", e, 102, {{"ID_BILPOZ", 7003}, {"SPOCZ", 7}, {"SKON", 8}});
    licz("BILJ");
    EXPECT_EQ(sumy({"OPIS", "TYP", "ID_BILPOZ", "SPOCZ", "SKON"}),
              QStringList({"Aktywa trwałe|A|7003|7.0000|8.0000", "Środki trwałe|A|7002|8.0000|10.0000", "Fundusz|P|7001|1.0000|2.0000"}));
}

TEST_F(SumyGrupSprTest, Rb30PassesOrderTheRowsAndMergeTheParagraphsOfSectionsHAndN)
{
    OpisTypuSprawozdania rb30 = *TypySprawozdan::Opis(QStringLiteral("RB30"));
    rb30.opisPozycjiSumy = [](const QString &kod, const QString &par) {
        return kod == QLatin1String("P") && par == QLatin1String("100") ? QStringLiteral("Przychody") : QString();
    };
    TypySprawozdan::Zadeklaruj(rb30);
    const int p1 = plan(101, "RB30", "S1", "801", "80101"), p2 = plan(102, "RB30", "S1", "801", "80101");
    const int obcy = plan(102, "RB30", "S2", "801", "80101");
    const int a = biezace(101, "RB30", p1), b = biezace(102, "RB30", p2);
    auto w = [&](int id, int jb, const char *kod, const char *par, double r1) {
        wiersz("JBRB30", id, jb, {{"KOD", kod}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", par}, {"PAR4", "0"}, {"R1", r1}, {"R4", r1}});
    };
    // Written against the passes' order; each unit's rows in reading order.
    w(a, 101, "Y", "010", 1);
    w(a, 101, "P", "200", 2);
    w(a, 101, "P", "150", 3);
    w(a, 101, "H", "210", 4);
    w(a, 101, "H", "230", 5);   // merged with the row above
    w(a, 101, "P", "100", 6);
    w(b, 102, "N", "010", 7);
    w(b, 102, "N", "020", 8);
    w(b, 102, "G", "010", 9);
    w(b, 102, "K", "999", 10);  // K with another row code: in no pass
    w(b, 102, "H", "210", 11);
    w(biezace(102, "RB30", obcy), 102, "G", "010", 100);   // another symbol
    licz("RB30", 0, p1);
    EXPECT_EQ(sumy({"KOD", "PAR", "R1", "OPIS"}),
              QStringList({"G|010|9.0000|", "H|210|20.0000|", "P|100|6.0000|Przychody", "N|010|15.0000|", "P|150|3.0000|",
                           "P|200|2.0000|", "Y|010|1.0000|"}));
    EXPECT_EQ(jedn({"KOD", "PAR", "IDPOZ"}).size(), 10);
    // H's summary row keeps the first row's paragraph, its unit rows their own.
    QStringList h;
    for (const QString &r : jedn({"KOD", "PAR", "IDPOZ"}))
        if (r.startsWith(QLatin1String("H|")))
            h << r;
    EXPECT_EQ(h, QStringList({"H|210|2", "H|210|2", "H|230|2"}));
    // Without a plan: nothing, no message.
    licz("RB30");
    EXPECT_EQ(silnik.tblSprS->recordCount(), 0);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(SumyGrupSprTest, Rb50PassesGoByKindAndSymbol)
{
    const int p1 = plan(101, "RB50", "750"), p2 = plan(102, "RB50", "750");
    const int a = biezace(101, "RB50", p1), b = biezace(102, "RB50", p2);
    const char *const pary[][2] = {{"W", "B"}, {"G", "A"}, {"P", "D"}, {"W", "D"}, {"P", "B"}, {"G", "W"},
                                   {"P", "W"}, {"G", "D"}, {"W", "W"}, {"P", "A"}, {"G", "B"}, {"W", "A"}, {"X", "D"}};
    int n = 0;
    for (const auto &pr : pary) {
        ++n;
        for (const auto &[id, jb] : {std::pair{a, 101}, std::pair{b, 102}})
            wiersz("JBRB50", id, jb, {{"KODN", pr[0]}, {"SYMBOL", pr[1]}, {"KOD", "1"}, {"DZIAL", "750"}, {"ROZDZIAL", "75011"},
                                      {"PAR", "201"}, {"PAR4", "0"}, {"STATUS", "0"}, {"KW1", n}, {"KW2", 1}});
    }
    licz("RB50", 0, p1);
    EXPECT_EQ(sumy({"KODN", "SYMBOL", "KW2"}),
              QStringList({"P|D|2.0000", "P|W|2.0000", "G|D|2.0000", "G|W|2.0000", "W|D|2.0000", "W|W|2.0000", "P|A|2.0000",
                           "P|B|2.0000", "G|A|2.0000", "G|B|2.0000", "W|A|2.0000", "W|B|2.0000"}));
    EXPECT_EQ(silnik.Jednostki(0)->recordCount(), 24);
}

// A key column that one type requires and the next leaves optional (Rb-30's
// KOD, Rb-50's): after Rb-30, an Rb-50 row without KOD is marked for
// expanding like any other.
TEST_F(SumyGrupSprTest, AKeyRequiredByTheTypeBeforeIsOptionalForTheNext)
{
    const int p30 = plan(101, "RB30", "S1", "801", "80101");
    wiersz("JBRB30", biezace(101, "RB30", p30), 101,
           {{"KOD", "G"}, {"DZIAL", "801"}, {"ROZDZIAL", "80101"}, {"PAR", "083"}, {"PAR4", "0"}, {"R1", 5}});
    const int p50 = plan(101, "RB50", "750");
    wiersz("JBRB50", biezace(101, "RB50", p50), 101,
           {{"KODN", "G"}, {"SYMBOL", "D"}, {"DZIAL", "750"}, {"ROZDZIAL", "75011"}, {"PAR", "201"}, {"PAR4", "0"}, {"STATUS", "0"},
            {"KW1", 7}});
    licz("RB30", 0, p30);
    ASSERT_EQ(silnik.tblSprS->recordCount(), 1);
    licz("RB50", 0, p50);
    ASSERT_EQ(silnik.tblSprS->recordCount(), 1);
    db::MemTable &t = *silnik.tblSprS;
    t.first();
    t.edit();
    t.fieldByName(QStringLiteral("ROZWIN")).setAsBoolean(true);
    EXPECT_NO_THROW(t.post());
    EXPECT_EQ(sumy({"ROZWIN", "KODN", "KOD", "KW1"}), QStringList{"true|G||7.0000"});
}

TEST_F(SumyGrupSprTest, Rb27zzListsStayApartFromTheMainRows)
{
    const int p1 = plan(101, "RBZZ", "010"), p2 = plan(102, "RBZZ", "010");
    const int a = biezace(101, "RBZZ", p1), b = biezace(102, "RBZZ", p2);
    for (const auto &[id, jb] : {std::pair{a, 101}, std::pair{b, 102}}) {
        wiersz("JBRBZZ", id, jb, {{"DZIAL", "852"}, {"ROZDZIAL", "85203"}, {"PAR", "201"}, {"PAR4", "0"}, {"STATUS", "0"},
                                  {"R1", 10}, {"R2", 1}, {"R5", 2}, {"R6", 3}});
        wiersz("JBRBZZDU", id, jb, {{"DU", "B"}, {"DZIAL", "852"}, {"ROZDZIAL", "85203"}, {"STATUS", "0"}, {"R2", 4}, {"R5", 5}, {"R6", 6}});
        wiersz("JBRBZZDU", id, jb, {{"DU", "A"}, {"DZIAL", "852"}, {"ROZDZIAL", "85203"}, {"STATUS", "0"}, {"R2", 7}, {"R5", 8}, {"R6", 9}});
    }
    licz("RBZZ", 0, p1);
    EXPECT_EQ(sumy({"DU", "DZIAL", "ROZDZIAL", "PAR", "R1", "R2", "R5", "R6"}),
              QStringList({" |852|85203|201|20.0000|2.0000|4.0000|6.0000", "A|852|85203| ||14.0000|16.0000|18.0000",
                           "B|852|85203| ||8.0000|10.0000|12.0000"}));
    EXPECT_EQ(jedn({"DU", "R1", "R2"}).count(QStringLiteral("A||7.0000")), 2);
}

TEST_F(SumyGrupSprTest, BankBalancesSpreadOverFourPositions)
{
    wiersz("JBRBST", biezace(101, "RBST"), 101, {{"RJST", 1}, {"RN", 2}, {"RD", 3}, {"RFP", 4}, {"RR", 1000}});
    wiersz("JBRBST", biezace(102, "RBST"), 102, {{"RJST", 10}, {"RN", 20}, {"RD", 30}, {"RFP", 40}});
    licz("RBST");
    EXPECT_EQ(sumy({"KOD", "ILE"}), QStringList({"RJST|11.0000", "RN|22.0000", "RD|33.0000", "RFP|44.0000"}));
    EXPECT_EQ(sumy({"OPIS"}).first(), QStringLiteral(" Stan środków na rachunku budżetu jednostki samorządu terytorialnego"));
    EXPECT_EQ(sumy({"OPIS"}).last(), QStringLiteral("1. stan środków na rachunku wydatków niewygasających"));
    EXPECT_EQ(silnik.Jednostki(0)->recordCount(), 8);
}

TEST_F(SumyGrupSprTest, LiabilitiesTurnColumnsIntoPositionRows)
{
    // Without reports: the fixed rows, empty, and no unit rows.
    licz("Z");
    ASSERT_EQ(silnik.LiczbaStron(), 3);
    EXPECT_EQ(sumy({"KOD", "E"}, 0), QStringList({"|", "1|", "11|", "12|", "2|", "21|", "22|", "3|", "4|", "41|", "42|"}));
    EXPECT_EQ(sumy({"KOD", "OPIS"}, 1).size(), 3);
    EXPECT_EQ(sumy({"OPIS", "KPB"}, 2), QStringList{"|"});
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(silnik.Jednostki(s)->recordCount(), 0) << s;

    const int a = biezace(101, "Z"), b = biezace(102, "Z");
    wiersz("JBZ2", a, 101, {{"E", 100}, {"E2", 60}, {"E21KO", 1.5}, {"E42ZF", 2}, {"F2", 5}, {"F7", 1000}, {"F8R", 3}, {"F12I", 4}});
    wiersz("JBZ2", b, 102, {{"E", 50}, {"E2", 40}, {"E21KO", 2.5}, {"F2", 1}, {"F9U", 1000}, {"F12I", 6}});
    for (double kpb : {1.0, 2.0, 3.0})
        wiersz("JBZ2KP", a, 101, {{"KPB", kpb}, {"KPI2", 1}, {"KPI2D", 1000}});
    wiersz("JBZ2KP", b, 102, {{"KPB", 10}});
    licz("Z");
    EXPECT_EQ(sumy({"KOD", "E", "EKO", "EZF"}, 0),
              QStringList({"|150.0000||", "1|||", "11|||", "12|||", "2|100.0000||", "21||4.0000|", "22|||", "3|||", "4|||", "41|||",
                           "42|||2.0000"}));
    // Eleven unit rows per member, each under its position.
    const QStringList j = jedn({"NAZWA", "KOD", "E", "EKO", "IDPOZ"}, 0);
    ASSERT_EQ(j.size(), 22);
    EXPECT_EQ(j.filter(QStringLiteral("Szkoła nr 1|21|")), QStringList{"Szkoła nr 1|21||1.5000|6"});
    EXPECT_EQ(j.filter(QStringLiteral("Przedszkole nr 2|2|")), QStringList{"Przedszkole nr 2|2|40.0000||5"});
    // Page 2: positions 2, 8 and 12 only; F12I goes to FI of "12".
    EXPECT_EQ(sumy({"KOD", "F", "FR", "FU", "FI"}, 1), QStringList({"2|6.0000|||", "8||3.0000||", "12||||10.0000"}));
    EXPECT_EQ(silnik.Jednostki(1)->recordCount(), 6);
    // Page 3: one row, a unit row per member holding its rows' totals, KPI2D left out.
    EXPECT_EQ(sumy({"KPB", "KPI2"}, 2), QStringList{"16.0000|3.0000"});
    EXPECT_EQ(silnik.TblSprS2->findField(QStringLiteral("KPI2D")), nullptr);
    EXPECT_EQ(jedn({"ID_JB", "KPB", "KPI2", "IDPOZ"}, 2), QStringList({"102|10.0000||1", "101|6.0000|3.0000|1"}));
}

TEST_F(SumyGrupSprTest, ReceivablesAndAnnualLiabilitiesFillTheirPages)
{
    const int a = biezace(101, "N"), b = biezace(102, "N");
    wiersz("JBN21", a, 101, {{"ID_S_SPRPO", 5}, {"NAZWA", "Należności"}, {"KOLEJ", 1}, {"K_0", 1}, {"ZF", 2}});
    wiersz("JBN21", b, 102, {{"ID_S_SPRPO", 5}, {"NAZWA", "Należności"}, {"KOLEJ", 1}, {"K_0", 3}, {"ZF", 4}});
    wiersz("JBN21B", b, 102, {{"ID_S_SPRPO", 9}, {"NAZWA", "Poręczenia"}, {"KOLEJ", 1}, {"K_0", 7}, {"Z", 8}});
    licz("N");
    ASSERT_EQ(silnik.LiczbaStron(), 2);
    EXPECT_EQ(sumy({"OPIS", "ID_S_SPRPO", "K_0", "ZF"}, 0), QStringList{"Należności|5|4.0000|6.0000"});
    EXPECT_EQ(sumy({"OPIS", "ID_S_SPRPO", "K_0", "Z"}, 1), QStringList{"Poręczenia|9|7.0000|8.0000"});
    EXPECT_EQ(silnik.Jednostki(1)->recordCount(), 1);

    const int c = biezace(101, "UZ"), d = biezace(102, "UZ");
    int kolej = 0;
    for (const auto &[id, jb, kod] : {std::tuple{c, 101, "A01"}, std::tuple{c, 101, "B01"}, std::tuple{c, 101, "C01"},
                                      std::tuple{c, 101, "D01"}, std::tuple{d, 102, "B01"}, std::tuple{d, 102, "C02"}})
        wiersz("JBUZ", id, jb, {{"KOD", kod}, {"NAZWA", QStringLiteral("Poz. ") + kod}, {"KOLEJ", ++kolej}, {"KWOTA1", 1},
                                 {"KWOTA4", 4}, {"KWOTA7", 7}});
    licz("UZ");
    ASSERT_EQ(silnik.LiczbaStron(), 3);
    EXPECT_EQ(sumy({"KOD", "KWOTA1"}, 0), QStringList{"A01|1.0000"});
    EXPECT_EQ(sumy({"KOD", "KWOTA1", "KWOTA7"}, 1), QStringList{"B01|2.0000|14.0000"});
    EXPECT_EQ(sumy({"KOD", "KWOTA4", "OPIS"}, 2), QStringList({"C01|4.0000|Poz. C01", "C02|4.0000|Poz. C02"}));
    EXPECT_EQ(silnik.TblSprS2->findField(QStringLiteral("KWOTA5")), nullptr);
    EXPECT_EQ(silnik.Jednostki(0)->recordCount() + silnik.Jednostki(1)->recordCount() + silnik.Jednostki(2)->recordCount(), 5)
        << "the D row is on no page";
}

// The engine and the window sum what a type's declaration says: its code,
// place and pages, each page's statement. A type summed under a code of its
// own is not summed under the type's, and a type declaring no sums is not
// summed at all.
TEST_F(SumyGrupSprTest, ATypeIsSummedAsItsDeclarationSays)
{
    using S = OpisTypuSprawozdania::SumaGrupowa;
    OpisTypuSprawozdania ws = *TypySprawozdan::Opis(QStringLiteral("WS"));
    ws.sumaGrupowa = {.krok = S::Krok::Wiersze, .kodSumy = QStringLiteral("WSX"), .pozycja = QStringLiteral("Wydatki strukturalne"),
                      .strony = {S::Pozycje(QStringLiteral("JBWS"), {QStringLiteral("CURR")}, QStringLiteral("Pozycje")),
                                 {.tytul = QStringLiteral("Kolejność"), .tabela = QStringLiteral("JBWS"),
                                  .klucze = {{.nazwa = QStringLiteral("KOLEJ")}}, .kwoty = {QStringLiteral("CURR")}}}};
    TypySprawozdan::Zadeklaruj(ws);
    EXPECT_EQ(TSumyGrupSpr::Typy().first(), QStringLiteral("WSX"));   // the lowest place comes first
    EXPECT_FALSE(TSumyGrupSpr::Typy().contains(QStringLiteral("WS")));
    EXPECT_EQ(TSumyGrupSpr::Pozycja(QStringLiteral("WSX")), QStringLiteral("Wydatki strukturalne"));
    EXPECT_EQ(TSumyGrupSpr::StronyTypu(QStringLiteral("WSX")), QStringList({"Pozycje", "Kolejność"}));

    const int a = biezace(101, "WS"), b = biezace(102, "WS");
    wiersz("JBWS", a, 101, {{"ID_S_SPRPO", 11}, {"NAZWA", "Pierwsza"}, {"KOLEJ", 1}, {"CURR", 10}});
    wiersz("JBWS", a, 101, {{"ID_S_SPRPO", 12}, {"NAZWA", "Druga"}, {"KOLEJ", 2}, {"CURR", 1}});
    wiersz("JBWS", b, 102, {{"ID_S_SPRPO", 12}, {"NAZWA", "Druga"}, {"KOLEJ", 1}, {"CURR", 20}});
    licz(QStringLiteral("WSX"));
    EXPECT_EQ(silnik.LiczbaStron(), 2);
    EXPECT_EQ(sumy({"OPIS", "ID_S_SPRPO", "CURR"}), QStringList({"Pierwsza|11|10.0000", "Druga|12|21.0000"}));
    // The second page has no description and is keyed by KOLEJ, a whole number.
    EXPECT_EQ(silnik.Suma(1)->findField(QStringLiteral("OPIS")), nullptr);
    EXPECT_EQ(silnik.Suma(1)->fieldByName(QStringLiteral("KOLEJ")).dataType(), db::FieldType::Integer);
    EXPECT_EQ(sumy({"KOLEJ", "CURR"}, 1), QStringList({"1|30.0000", "2|1.0000"}));

    for (const char *nieSumowany : {"WS", "ST", "P"})
        EXPECT_THROW(licz(QLatin1String(nieSumowany)), Exception) << nieSumowany;
}

// A new group-summed type whose family has not yet given the types' test
// companion its sample rows: the tests that go over every summed type fail
// naming it and where its rows go, and put none of its reports in the
// database (they once divided by the number of its rows).
TEST_F(SumyGrupSprTest, ASummedTypeWithoutSampleRowsFailsNamingTheType)
{
    // A code no family declares: a type of that code added to the program
    // would make this no longer a type without rows.
    ASSERT_EQ(TypySprawozdan::Opis(QStringLiteral("QPROBA")), nullptr) << "a family declares the planted code QPROBA";
    OpisTypuSprawozdania qy = *TypySprawozdan::Opis(QStringLiteral("NWS"));
    qy.kod = QStringLiteral("QPROBA");
    qy.rodzina = QStringLiteral("QPROBA");
    qy.sumaGrupowa.kolejnosc = 99;
    TypySprawozdan::Zadeklaruj(qy);
    ASSERT_TRUE(TSumyGrupSpr::Typy().contains(QStringLiteral("QPROBA")));

    std::optional<int> podtyp = 0;
    EXPECT_NONFATAL_FAILURE(podtyp = daneCzlonkow(QStringLiteral("QPROBA")), "typ QPROBA nie ma przykładowych wierszy sum grupowych");
    EXPECT_FALSE(podtyp.has_value());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE TYPSPR = 'QPROBA'")), 0);
    EXPECT_NONFATAL_FAILURE(szablony(QStringLiteral("QPROBA")), "ZadeklarujPrzykladyQPROBA()");
    // Every other summed type has its rows.
    for (const QString &typ : TSumyGrupSpr::Typy())
        if (typ != QLatin1String("QPROBA"))
            EXPECT_FALSE(szablony(typ).isEmpty()) << typ.toStdString();
}

// A summary row's unit rows are read by their key: every page a type's
// statement sums has an index on IDSPRAW and the page's key columns of its
// row table (a key taken from another table left out), so that they are a
// few looks per member's report, not a read of every member's rows.
TEST_F(SumyGrupSprTest, EveryPageSummedByAStatementHasAnIndexOnItsReportAndKey)
{
    using S = OpisTypuSprawozdania::SumaGrupowa;
    db::Introspection &struktura = baza().structure();
    int stron = 0;
    for (const QString &typ : TSumyGrupSpr::Typy()) {
        const S &sg = TSumyGrupSpr::Opis(typ)->sumaGrupowa;
        if (sg.krok != S::Krok::Wiersze)
            continue;
        for (const S::Strona &st : sg.strony) {
            QStringList kolumny{QStringLiteral("IDSPRAW")};
            for (const S::Kolumna &k : st.klucze)
                if (k.wyrazenie.isEmpty() || k.wyrazenie == QStringLiteral("db.") + k.nazwa)
                    kolumny << k.nazwa;
            EXPECT_TRUE(struktura.hasIndexOn(st.tabela, kolumny))
                << typ.toStdString() << ": " << st.tabela.toStdString() << " (" << kolumny.join(u',').toStdString() << ")";
            ++stron;
        }
    }
    EXPECT_GT(stron, 0);
}

TEST_F(SumyGrupSprTest, AGroupAmongItsOwnMembersAddsItsOwnReport)
{
    czlonek(kGrupa);
    wiersz("JBRBST", biezace(kGrupa, "RBST"), kGrupa, {{"RJST", 5}});
    wiersz("JBRBST", biezace(101, "RBST"), 101, {{"RJST", 1}});
    licz("RBST");
    EXPECT_EQ(sumy({"KOD", "ILE"}).first(), QStringLiteral("RJST|6.0000"));
    EXPECT_EQ(jedn({"KOD", "NAZWA"}).filter(QStringLiteral("RJST")),
              QStringList({"RJST|Grupa szkół", "RJST|Szkoła nr 1"}));
}

// The unit's balance sheet and a group's combined one keep their rows in one
// table: the sums of the unit sheets add up the members' unit sheets alone,
// also where a member holds a combined sheet as well (a group listed among
// its own members, a member with both kinds current).
TEST_F(SumyGrupSprTest, UnitBalanceSheetSumsLeaveOutCombinedSheets)
{
    wykonaj(QStringLiteral("INSERT INTO JBBILPOZ (ID_BILPOZ, ID_JST, ID_JB, ROK, OKRES, OKRES2, TYP, KOLEJ, NAZWA) "
                           "VALUES (7001, ?, 0, '19', '4', 0, 'A', 1, 'Aktywa trwałe')"),
                {kJst});
    auto bilans = [&](int jb, const char *typ, double spocz, double skon) {
        wiersz("JBBILJ", biezace(jb, QLatin1String(typ)), jb, {{"ID_BILPOZ", 7001}, {"SPOCZ", spocz}, {"SKON", skon}});
    };
    bilans(101, "BILJ", 1, 2);
    bilans(102, "BILJ", 10, 20);
    czlonek(kGrupa);
    bilans(kGrupa, "BILL", 11, 22);       // the group's sheet combined of its members'
    czlonek(0);
    bilans(0, "BILJ", 100, 200);
    bilans(0, "BILL", 1000, 2000);
    licz("BILJ");
    EXPECT_EQ(sumy({"OPIS", "TYP", "ID_BILPOZ", "SPOCZ", "SKON"}), QStringList{"Aktywa trwałe|A|7001|111.0000|222.0000"});
    EXPECT_EQ(jedn({"ID_JB", "NAZWA", "SPOCZ"}),
              QStringList({"0|Gmina Testowa|100.0000", "102|Przedszkole nr 2|10.0000", "101|Szkoła nr 1|1.0000"}));
}

} // namespace
