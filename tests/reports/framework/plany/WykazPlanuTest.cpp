// The plan of planned reports rebuilt for a new period: which earlier period
// is copied, which types and rows go, the collective statements relinked
// whichever unit comes first, and the whole rebuild undone on a failure.
#include "../BazaTestowa.h"
#include "platform/base/Errors.h"
#include "reports/framework/plany/WykazPlanu.h"
#include "support/TestDb.h"

namespace {

// A type test that accepts every type in every period, so that in the tests passing it only the
// rebuild's own rules decide which rows are copied.
bool zawsze(const QString &, const QString &)
{
    return true;
}

// wiersze() looks rows up by the OKRES2 of the value built here, while the inserting helpers write
// a fixed 0. The two agree only as long as a period made from year and code alone has OKRES2 = 0.
OkresSprawozdawczy okres(const char *rok, const char *kod)
{
    return OkresSprawozdawczy(Rok{QString::fromLatin1(rok)}, KodOkresu{QString::fromLatin1(kod)});
}

// Gives the tests short ways to fill the three tables the rebuild works from: the types reported
// in a period, the units present in it and the plan rows themselves. All rows belong to the one
// JST kJst, so tests differ only in unit, period and type.
class WykazPlanuTest : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        // Clears the declared types after the base fixture has set up the database, so a type is
        // reported only where the test itself says so with typOkresu().
        wykonaj(QStringLiteral("DELETE FROM JBS_TYPOKR"));
    }

    // The row carries no year, so one call declares the type for that period code in every year.
    // The default GMPW equals the default TYPJST of jednostkaWOkresie().
    void typOkresu(const QString &typ, const QString &kod, const QString &gmpw = QStringLiteral("G"))
    {
        wykonaj(QStringLiteral("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW) VALUES (?, ?, 0, ?)"), {typ, kod, gmpw});
    }

    void jednostkaWOkresie(int idJb, const OkresSprawozdawczy &o, const QString &typJst = QStringLiteral("G"))
    {
        wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, TYPJST, TYP_JB) VALUES (?, ?, 0, ?, ?, ?, 'B')"),
                {o.ROK, o.OKRES, kJst, idJb, typJst});
    }

    // Inserts one plan row and returns its key. PODTYP is left out of the insert, so the storage
    // assigns it; an empty val3 is bound as a null value rather than as an empty text.
    int plan(int idJb, const OkresSprawozdawczy &o, const QString &typ, const QString &val1, const QString &val2 = QStringLiteral("x"),
             const QVariant &ival4 = {}, const QString &val3 = {})
    {
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, DZIAL, ROZDZIAL, VAL1, VAL2, "
                               "VAL3, IVAL4) VALUES (?, ?, ?, ?, 0, ?, '801', '80101', ?, ?, ?, ?)"),
                {kJst, idJb, o.ROK, o.OKRES, typ, val1, val2, val3.isEmpty() ? QVariant() : QVariant(val3), ival4});
        // The highest key is that of the row just inserted only because keys grow with each
        // insert; tests use it as the link value of member rows.
        return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
    }

    // "TYPSPR:VAL1" of the unit's plan rows of a period, sorted.
    QStringList wiersze(int idJb, const OkresSprawozdawczy &o)
    {
        QStringList out;
        for (const QVariantList &w : testing_support::wiersze(
                 baza(), QStringLiteral("SELECT TYPSPR, VAL1 FROM JBSPRAWPLAN WHERE ID_JST = ? AND ID_JB = ? AND ROK = ? AND "
                                        "KWARTAL = ? AND OKRES2 = ?"),
                 {kJst, idJb, o.ROK, o.OKRES, o.OKRES2}))
            out << w.at(0).toString().trimmed() + QLatin1Char(':') + w.at(1).toString().trimmed();
        // The query has no ORDER BY, so sorting here makes the comparison independent of the order
        // in which the storage returns the rows.
        out.sort();
        return out;
    }
};

TEST_F(WykazPlanuTest, TheLatestEarlierPeriodOfTheYearInWhichTheTypeIsReportedIsCopied)
{
    const OkresSprawozdawczy nowy = okres("19", "4");
    typOkresu(QStringLiteral("RB30"), QStringLiteral("2"));
    typOkresu(QStringLiteral("RB30"), QStringLiteral("3"));
    // The new period is declared as well and already holds an RB30 row below. It must still not
    // serve as its own source, since only earlier periods count.
    typOkresu(QStringLiteral("RB30"), QStringLiteral("4"));
    // Declared for period 2 alone, so the source is chosen per type: RB30 comes from period 3
    // while RB33 comes from period 2 in the same rebuild.
    typOkresu(QStringLiteral("RB33"), QStringLiteral("2"));
    typOkresu(QStringLiteral("RB31"), QStringLiteral("3"));   // only last year's rows: none copied
    typOkresu(QStringLiteral("RB50"), QStringLiteral("3"), QStringLiteral("P"));   // not for a "G" JST
    plan(kJb, okres("19", "2"), QStringLiteral("RB30"), QStringLiteral("z drugiego"));
    plan(kJb, okres("19", "3"), QStringLiteral("RB30"), QStringLiteral("z trzeciego"));
    plan(kJb, okres("19", "2"), QStringLiteral("RB33"), QStringLiteral("z drugiego"));
    plan(kJb, okres("19", "3"), QStringLiteral("RB50"), QStringLiteral("z trzeciego"));
    plan(kJb, okres("18", "3"), QStringLiteral("RB31"), QStringLiteral("z zeszlego roku"));
    plan(kJb, nowy, QStringLiteral("RB30"), QStringLiteral("stary wiersz"));
    WykazPlanu::OdtworzWykazSprawozdan(baza(), kJst, kJb, nowy, zawsze);
    EXPECT_EQ(wiersze(kJb, nowy), QStringList({"RB30:z trzeciego", "RB33:z drugiego"}));
    // The source periods keep their rows; the copy has a key of its own.
    EXPECT_EQ(wiersze(kJb, okres("19", "3")), QStringList({"RB30:z trzeciego", "RB50:z trzeciego"}));
    // As many distinct keys as rows means that no copy took over the PODTYP of its source row.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT PODTYP) FROM JBSPRAWPLAN")), liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN")));
}

TEST_F(WykazPlanuTest, TypesTheTypeTestRefusesAndUnitsWithoutAPeriodRowGetNothing)
{
    const OkresSprawozdawczy nowy = okres("19", "4");
    typOkresu(QStringLiteral("RB30"), QStringLiteral("3"));
    typOkresu(QStringLiteral("RB33"), QStringLiteral("3"));
    plan(kJb, okres("19", "3"), QStringLiteral("RB30"), QStringLiteral("a"));
    plan(kJb, okres("19", "3"), QStringLiteral("RB33"), QStringLiteral("b"));
    // The lambda accepts RB33 only together with code 4, so the copied row also shows that the
    // test is asked about the new period and not about the source period 3.
    WykazPlanu::OdtworzWykazSprawozdan(baza(), kJst, kJb, nowy,
                                       [](const QString &typ, const QString &kod) { return typ == QLatin1String("RB33") && kod == QLatin1String("4"); });
    EXPECT_EQ(wiersze(kJb, nowy), QStringList({"RB33:b"}));

    // Unit 300 has plan rows of the new period but no JBOBS row there: they go.
    plan(300, okres("19", "3"), QStringLiteral("RB30"), QStringLiteral("a"));
    plan(300, nowy, QStringLiteral("RB30"), QStringLiteral("stary"));
    // With zawsze the type test cannot be what stops the copy, although period 3 has a row to
    // offer. The empty result also shows that the old rows are deleted even when nothing replaces
    // them.
    WykazPlanu::OdtworzWykazSprawozdan(baza(), kJst, 300, nowy, zawsze);
    EXPECT_EQ(wiersze(300, nowy), QStringList());
}

TEST_F(WykazPlanuTest, Rb34CarriesOnlyVal1ZeroAfter2011AndRb32OnlyBefore2006)
{
    const struct {
        const char *rok;
        QStringList oczekiwane;
    } przypadki[] = {
        {"05", {"RB32:0", "RB32:1", "RB34:0", "RB34:1"}},   // ends 2005-12-31
        {"06", {"RB34:0", "RB34:1"}},
        {"11", {"RB34:0", "RB34:1"}},                       // ends 2011-12-31
        {"12", {"RB34:0"}},
    };
    // Each case has a year of its own and copying stays within a year, so rows left by earlier
    // cases do not disturb later ones. For 05 all four source rows arrive; for 06 the two RB32
    // rows drop out; for 12 RB34 with VAL1 = 1 goes too, leaving one.
    for (const auto &p : przypadki) {
        const OkresSprawozdawczy nowy = okres(p.rok, "4");
        jednostkaWOkresie(kJb, nowy);
        for (const char *typ : {"RB32", "RB34"}) {
            // The declaration holds for every year, so it is made in the first case only;
            // repeating it would insert the same row again.
            if (&p == &przypadki[0])
                typOkresu(QString::fromLatin1(typ), QStringLiteral("3"));
            for (const char *val1 : {"0", "1"})
                plan(kJb, okres(p.rok, "3"), QString::fromLatin1(typ), QString::fromLatin1(val1));
        }
        WykazPlanu::OdtworzWykazSprawozdan(baza(), kJst, kJb, nowy, zawsze);
        EXPECT_EQ(wiersze(kJb, nowy), p.oczekiwane) << p.rok;
    }
}

TEST_F(WykazPlanuTest, MemberRowsNameTheNewCollectiveRowWhicheverUnitIsCopiedFirst)
{
    const OkresSprawozdawczy z = okres("19", "3");
    const OkresSprawozdawczy nowy = okres("19", "4");
    typOkresu(QStringLiteral("RB30"), QStringLiteral("3"));
    // The collective row is the one with VAL2 = 'Zbiorcze'. Member rows, here those with VAL2 =
    // 'x', name it by holding its PODTYP in IVAL4.
    const int zbiorczy = plan(kJb, z, QStringLiteral("RB30"), QStringLiteral("S"), QStringLiteral("Zbiorcze"));
    plan(kJb, z, QStringLiteral("RB30"), QStringLiteral("W"), QStringLiteral("x"), zbiorczy);   // the unit's own member row
    plan(200, z, QStringLiteral("RB30"), QStringLiteral("W"), QStringLiteral("x"), zbiorczy);
    plan(300, z, QStringLiteral("RB30"), QStringLiteral("W"), QStringLiteral("x"), zbiorczy);
    jednostkaWOkresie(200, nowy);
    jednostkaWOkresie(300, nowy);
    // Unit 200 before the collective statement's unit, 300 after it.
    for (int jb : {200, kJb, 300})
        WykazPlanu::OdtworzWykazSprawozdan(baza(), kJst, jb, nowy, zawsze);
    // When unit 200 is copied the new collective row does not exist yet, so its link can be set
    // only when kJb is rebuilt. Unit 300 comes later and has to find the row already there.
    const int nowyZbiorczy = liczba(QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE ROK = '19' AND KWARTAL = '4' AND VAL2 = 'Zbiorcze'"));
    ASSERT_GT(nowyZbiorczy, zbiorczy);
    const QList<QVariantList> czlonkowie = testing_support::wiersze(
        baza(), QStringLiteral("SELECT ID_JB, IVAL4 FROM JBSPRAWPLAN WHERE ROK = '19' AND KWARTAL = '4' AND VAL2 = 'x' ORDER BY ID_JB"));
    ASSERT_EQ(czlonkowie.size(), 3);
    for (const QVariantList &w : czlonkowie)
        EXPECT_EQ(w.at(1).toInt(), nowyZbiorczy) << w.at(0).toInt();
    // Rebuilding the collective statement's unit again keeps the other units' rows linked.
    WykazPlanu::OdtworzWykazSprawozdan(baza(), kJst, kJb, nowy, zawsze);
    // The second rebuild deletes and copies the collective row again, which gives it another key.
    // Units 200 and 300 are not rebuilt this time, so their IVAL4 must be moved to the new key by
    // the rebuild of kJb.
    const int ponownie = liczba(QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN WHERE ROK = '19' AND KWARTAL = '4' AND VAL2 = 'Zbiorcze'"));
    ASSERT_NE(ponownie, nowyZbiorczy);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE ROK = '19' AND KWARTAL = '4' AND VAL2 = 'x' AND IVAL4 = ?"),
                     {ponownie}),
              3);
    // The source period's rows still name the old collective row.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN WHERE ROK = '19' AND KWARTAL = '3' AND IVAL4 = ?"), {zbiorczy}), 3);
}

TEST_F(WykazPlanuTest, AFailedRebuildLeavesTheOldPlan)
{
    const OkresSprawozdawczy nowy = okres("19", "4");
    typOkresu(QStringLiteral("RB30"), QStringLiteral("3"));
    typOkresu(QStringLiteral("RB33"), QStringLiteral("3"));
    plan(kJb, okres("19", "3"), QStringLiteral("RB30"), QStringLiteral("a"));
    // Marked with VAL3 = 'BLAD', which the trigger below reacts to. The row has to be inserted
    // before the trigger exists, or this set-up would be refused itself.
    plan(kJb, okres("19", "3"), QStringLiteral("RB33"), QStringLiteral("b"), QStringLiteral("x"), {}, QStringLiteral("BLAD"));
    plan(kJb, nowy, QStringLiteral("RB30"), QStringLiteral("stary"));
    // The storage refuses the copy of the second type's row.
    if (serwer()) {
        // The exception is created first because the trigger names it.
        wykonaj(QStringLiteral("CREATE EXCEPTION E_TEST_PLANU 'odmowa'"));
        wykonaj(QStringLiteral("CREATE TRIGGER T_TEST_PLANU FOR JBSPRAWPLAN BEFORE INSERT AS BEGIN "
                               "IF (NEW.VAL3 = 'BLAD') THEN EXCEPTION E_TEST_PLANU; END"));
    } else {
        // RAISE(ABORT) undoes only the statement that failed and keeps earlier changes of the
        // transaction, so the old plan comes back only if the rebuild rolls its own work back.
        wykonaj(QStringLiteral("CREATE TRIGGER T_TEST_PLANU BEFORE INSERT ON JBSPRAWPLAN WHEN NEW.VAL3 = 'BLAD' "
                               "BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
    }
    EXPECT_THROW(WykazPlanu::OdtworzWykazSprawozdan(baza(), kJst, kJb, nowy, zawsze), EDatabaseError);
    // The old row is present again and neither "RB30:a" nor "RB33:b" is left, so both the deletion
    // and any copy made before the failure were undone.
    EXPECT_EQ(wiersze(kJb, nowy), QStringList({"RB30:stary"}));
}

} // namespace
