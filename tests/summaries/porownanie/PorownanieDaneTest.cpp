// The data of the two-period comparison and of the paragraph-column summary
// on both storages.
#include "DaneZestawien.h"

#include "summaries/grupy-paragrafow/W2ZestawKolumnPar.h"
#include "summaries/porownanie/PorownanieOkresow.h"

namespace {

using PorownanieOkresow::Okres;

class PorownanieDane : public DaneZestawien {
protected:
    // The one row matching, or -1 (a failure) when there is not exactly one.
    static int jeden(const druk::ZbiorDanych &z, const QList<QPair<QString, QVariant>> &warunki)
    {
        const QList<int> w = wierszeZbioru(z, warunki);
        EXPECT_EQ(w.size(), 1);
        return w.size() == 1 ? w.first() : -1;
    }
};

TEST_F(PorownanieDane, TheCurrentReportOfEachSideOrNone)
{
    daneZestawien();
    sql("UPDATE JBSPRAWOZD SET AUTOSUM = 'N' WHERE IDSPRAW = 510");
    PorownanieOkresow::Sprawozdanie s = PorownanieOkresow::Biezace(baza(), 7, 1, {"18", "4", ""}, "W");
    EXPECT_EQ(s.IDSPRAW, 510);
    EXPECT_EQ(s.AutoSum, QStringLiteral("N"));
    s = PorownanieOkresow::Biezace(baza(), 7, 1, {"19", "1", ""}, "W");
    EXPECT_EQ(s.IDSPRAW, -1);
    EXPECT_EQ(s.AutoSum, QStringLiteral("T"));
    // A placeholder version (below 0) is no report; nor is "początkowy".
    sql("UPDATE JBSPRAWAKT SET WERSJA = -1 WHERE IDSPRAW = 510");
    EXPECT_EQ(PorownanieOkresow::Biezace(baza(), 7, 1, {"18", "4", ""}, "W").IDSPRAW, -1);
    EXPECT_EQ(PorownanieOkresow::Biezace(baza(), 7, 1, {}, "W").IDSPRAW, -1);
}

TEST_F(PorownanieDane, ALineOfOneReportOnlyIsListedOnceWithTheOtherSideEmpty)
{
    daneZestawien();
    const auto d = PorownanieOkresow::Linie(baza(), "W", 3, 510, 501);
    const druk::ZbiorDanych &z = d.value(QStringLiteral("fdsParagrafy"));
    const struct {
        const char *par, *par4;
        QVariant l1, p1;
    } przypadki[] = {
        {"421", "0", 80.0, 100.0}, {"421", "1", QVariant(), 10.0}, {"426", "0", QVariant(), 200.0},
        {"436", "0", 5.0, QVariant()}, {"430", "0", QVariant(), 7.0},
    };
    EXPECT_EQ(z.liczbaWierszy(), 5);
    for (const auto &p : przypadki) {
        const int i = jeden(z, {{"PAR", p.par}, {"PAR4", p.par4}});
        if (i < 0)
            continue;
        EXPECT_EQ(z.wartosc(i, "L_R1"), p.l1) << p.par << p.par4;
        EXPECT_EQ(z.wartosc(i, "P_R1"), p.p1) << p.par << p.par4;
    }
    const int i421 = jeden(z, {{"PAR", "421"}, {"PAR4", "0"}});
    EXPECT_DOUBLE_EQ(z.wartosc(i421, "ROZNICA").toDouble(), 10.0);     // execution 50 against 40
    EXPECT_DOUBLE_EQ(z.wartosc(i421, "DYNAMIKA").toDouble(), 125.0);
    EXPECT_TRUE(z.wartosc(jeden(z, {{"PAR", "426"}}), "DYNAMIKA").isNull());
    // The chapter carries each side's sum row.
    const druk::ZbiorDanych &r = d.value(QStringLiteral("fdsRozdzialy"));
    ASSERT_EQ(r.liczbaWierszy(), 1);
    EXPECT_DOUBLE_EQ(r.wartosc(0, "L_R1").toDouble(), 85.0);
    EXPECT_DOUBLE_EQ(r.wartosc(0, "P_R1").toDouble(), 317.0);
}

TEST_F(PorownanieDane, RevenueVariantsSumOrMatchTheFourthDigit)
{
    daneZestawien();
    // 2003 with 2005: the lines without the digit, each side summed over it.
    auto z = PorownanieOkresow::Linie(baza(), "D", 1, 511, 512).value(QStringLiteral("fdsParagrafy"));
    ASSERT_EQ(z.liczbaWierszy(), 1);
    EXPECT_EQ(z.wartosc(0, "PAR4").toString(), QString());
    EXPECT_DOUBLE_EQ(z.wartosc(0, "L_R1").toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(z.wartosc(0, "P_R1").toDouble(), 3.0);
    // 2004 with 2005: matched by the digit.
    z = PorownanieOkresow::Linie(baza(), "D", 2, 515, 512).value(QStringLiteral("fdsParagrafy"));
    ASSERT_EQ(z.liczbaWierszy(), 2);
    const int i2 = jeden(z, {{"PAR4", "2"}});
    EXPECT_DOUBLE_EQ(z.wartosc(i2, "L_R1").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(z.wartosc(i2, "P_R1").toDouble(), 2.0);
    EXPECT_TRUE(z.wartosc(jeden(z, {{"PAR4", "0"}}), "L_R1").isNull());
    // Without a left report ("początkowy" answered Yes) only the right report's lines.
    z = PorownanieOkresow::Linie(baza(), "D", 1, -1, 512).value(QStringLiteral("fdsParagrafy"));
    ASSERT_EQ(z.liczbaWierszy(), 1);
    EXPECT_TRUE(z.wartosc(0, "L_R1").isNull());
    EXPECT_DOUBLE_EQ(z.wartosc(0, "P_R1").toDouble(), 3.0);
}

TEST_F(PorownanieDane, PartialReportsAreSummedPerProgramAndUnitByLevel)
{
    daneZestawien();
    PorownanieOkresow::OpcjeCzastkowe o;
    o.paragrafy = o.rozdzialy = o.dzialy = o.jednostki = true;
    auto d = PorownanieOkresow::DaneCzastkowe(baza(), "W", {"18", "4", ""}, {"19", "4", ""}, o);
    const druk::ZbiorDanych &cz = d.value(QStringLiteral("fdsCzastki"));
    // Every program with a current report in either period, by name.
    ASSERT_EQ(cz.liczbaWierszy(), 2);
    EXPECT_EQ(cz.wartosc(0, "NAZWA").toString(), QStringLiteral("Program A"));
    EXPECT_DOUBLE_EQ(cz.wartosc(0, "L_R1").toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(cz.wartosc(0, "P_R1").toDouble(), 7000.0);
    EXPECT_DOUBLE_EQ(cz.wartosc(1, "P_R4").toDouble(), 50.0);
    // Units named by their newest version; one without a version stays unnamed.
    const druk::ZbiorDanych &j = d.value(QStringLiteral("fdsJednostki"));
    EXPECT_EQ(j.wartosc(jeden(j, {{"CZAST", 1}, {"ID_JB", 2}}), "URZAD").toString(), QStringLiteral("Zespół Szkół 'Orły'"));
    EXPECT_EQ(j.wartosc(jeden(j, {{"CZAST", 2}, {"ID_JB", 5}}), "URZAD").toString(), QString());
    const druk::ZbiorDanych &p = d.value(QStringLiteral("fdsJednostkiP"));
    EXPECT_DOUBLE_EQ(p.wartosc(jeden(p, {{"CZAST", 1}, {"PAR", "421"}, {"ID_JB", 1}}), "P_R1").toDouble(), 7000.0);
    EXPECT_EQ(d.value(QStringLiteral("fdsDzialy")).liczbaWierszy(), 2);
    // One program chosen; a level not ticked is read empty.
    o.czast = 2;
    o.paragrafy = false;
    d = PorownanieOkresow::DaneCzastkowe(baza(), "W", {"18", "4", ""}, {"19", "4", ""}, o);
    ASSERT_EQ(d.value(QStringLiteral("fdsCzastki")).liczbaWierszy(), 1);
    EXPECT_EQ(d.value(QStringLiteral("fdsParagrafy")).liczbaWierszy(), 0);
    EXPECT_GE(d.value(QStringLiteral("fdsParagrafy")).kolumna(QStringLiteral("PAR4")), 0);
    // Zero lines left out when asked.
    sql("UPDATE JBW2 SET R1 = 0, R4 = 0 WHERE IDSPRAW = 514");
    o.ukryjZerowe = true;
    d = PorownanieOkresow::DaneCzastkowe(baza(), "W", {"18", "4", ""}, {"19", "4", ""}, o);
    EXPECT_EQ(d.value(QStringLiteral("fdsJednostki")).liczbaWierszy(), 0);
}

TEST_F(PorownanieDane, TheDialogOffersThePartialReportsValidInEitherPeriod)
{
    daneZestawien();
    auto nazwy = [&](const QDate &dpL, const QDate &dkL, const QDate &dpP, const QDate &dkP) {
        const druk::ZbiorDanych z = PorownanieOkresow::CzastkiOkresow(baza(), dpL, dkL, dpP, dkP);
        QStringList n;
        for (int i = 0; i < z.liczbaWierszy(); ++i)
            n << z.wartosc(i, "NAZWA").toString();
        return n;
    };
    // Program B begins with the right period: offered; the old program is not.
    EXPECT_EQ(nazwy(QDate(2018, 10, 1), QDate(2018, 12, 31), QDate(2019, 10, 1), QDate(2019, 12, 31)),
              (QStringList{"Program A", "Program B"}));
    EXPECT_EQ(nazwy(QDate(2018, 10, 1), QDate(2018, 12, 31), QDate(2019, 1, 1), QDate(2019, 3, 31)), (QStringList{"Program A"}));
    EXPECT_EQ(nazwy(QDate(2009, 1, 1), QDate(2009, 3, 31), QDate(2018, 10, 1), QDate(2018, 12, 31)),
              (QStringList{"Program A", "Program dawny"}));
}

TEST_F(PorownanieDane, TheColumnSummaryTakesTheUnitsOfTheChosenGroupsOnce)
{
    daneZestawien();
    ZestawGrP::Okres okres{QStringLiteral("19"), QStringLiteral("4"), 0, 7, QDate(2019, 10, 1), QDate(2019, 12, 31)};
    auto jednostki = [&](const std::optional<QList<int>> &grupy) {
        const auto d = KolumnyParagrafow::Otworz(baza(), okres, grupy);
        QList<int> j;
        const druk::ZbiorDanych &z = d.value(QStringLiteral("fdsDRJ"));
        for (int i = 0; i < z.liczbaWierszy(); ++i)
            if (z.wartosc(i, "BLOK").toInt() == 1)
                j << z.wartosc(i, "ID_JB").toInt();
        std::sort(j.begin(), j.end());
        return j;
    };
    // Units 4 and 5 are not listed for the period; unit 1's partial report counts.
    EXPECT_EQ(jednostki(std::nullopt), (QList<int>{1, 2, 3}));
    EXPECT_EQ(jednostki(QList<int>{90001, 90002}), (QList<int>{1, 2, 3}));
    EXPECT_EQ(jednostki(QList<int>{90002}), (QList<int>{2, 3}));
    const auto d = KolumnyParagrafow::Otworz(baza(), okres, QList<int>{90001, 90002});
    const druk::ZbiorDanych &z = d.value(QStringLiteral("fdsDRJ"));
    const int j2 = jeden(z, {{"BLOK", 1}, {"ID_JB", 2}});
    ASSERT_GE(j2, 0);
    EXPECT_DOUBLE_EQ(z.wartosc(j2, "W1").toDouble(), 1000.0);   // column 4210
    EXPECT_EQ(d.value(QStringLiteral("fdsBloki")).wartosc(0, "K1").toString(), QStringLiteral("4210"));
    // Unit 1: the current version and the partial report (the old version, the
    // sum row left out); the columns its rows use.
    const int j1 = jeden(z, {{"BLOK", 1}, {"ID_JB", 1}});
    ASSERT_GE(j1, 0);
    EXPECT_DOUBLE_EQ(z.wartosc(j1, "W1").toDouble(), 7050.0);
    EXPECT_DOUBLE_EQ(z.wartosc(j1, "RAZEM").toDouble(), 7212.0);
    // Not grouped: each row of the unit stays a row.
    EXPECT_EQ(wierszeZbioru(d.value(QStringLiteral("qryDRJP")), {{"ID_JB", 1}, {"PAR", "421"}, {"PAR4", "0"}}).size(), 2);
}

} // namespace
