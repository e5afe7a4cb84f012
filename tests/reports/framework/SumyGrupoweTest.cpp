// The reports a group's report sums and the counts of its message: current
// versions of members of the period only, never the group itself, never
// another period's member, type or part.
#include "BazaTestowa.h"
#include "reports/framework/SumyGrupowe.h"
#include "platform/db/Statement.h"

namespace {

constexpr int kGrupa = 90001;

class SumyGrupoweTest : public BazaTestowa {
protected:
    void SetUp() override
    {
        BazaTestowa::SetUp();
        dodajJednostke(kGrupa, QStringLiteral("G"), QStringLiteral("G"));
    }

    void czlonek(int idJb, const QString &okres = QStringLiteral("4"), int jst = kJst)
    {
        wykonaj(QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', ?, 0)"),
                {kGrupa, idJb, jst, okres});
    }
    QVariant data(const QDate &d) { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }

    // A version of a Rb-ST report with one row of RJST `kwota`; `biezaca`
    // makes it the unit's current version.
    int wersja(int idJb, int nr, double kwota, bool biezaca, const QDate &zatwierdzona = {},
               const QString &typ = QStringLiteral("ST"), int czast = 0)
    {
        const int id = ++m_id;
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                               "DATAZAK, CZAST) VALUES (?, ?, ?, '19', '4', 0, ?, 0, ?, ?, ?)"),
                {id, idJb, kJst, typ, nr, zatwierdzona.isValid() ? data(zatwierdzona) : QVariant(), czast});
        wykonaj(QStringLiteral("INSERT INTO JBRBST (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, RJST) VALUES (?, ?, ?, '19', '4', ?)"),
                {id, idJb, kJst, kwota});
        if (biezaca) {
            wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE ID_JB=? AND TYPSPR=? AND CZAST=?"), {idJb, typ, czast});
            wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                                   "IDSPRAW, CZAST) VALUES (?, ?, '19', '4', 0, ?, 0, ?, ?, ?)"),
                    {idJb, kJst, typ, nr, id, czast});
        }
        return id;
    }

    double suma(const KluczSprawozdania &grupa)
    {
        db::Statement s(baza(), QStringLiteral("SELECT SUM(b.RJST) FROM JBRBST b WHERE ")
                                    + SumyGrupowe::WarunekWersji(QStringLiteral("b.IDSPRAW")));
        SumyGrupowe::Wiaz(s, grupa);
        return s.scalar().toDouble();
    }

    int m_id = 1000;
};

TEST_F(SumyGrupoweTest, OnlyCurrentVersionsOfTheMembersOfThePeriodCount)
{
    czlonek(101);
    czlonek(102);
    czlonek(kGrupa);                    // listed as its own member
    czlonek(103, QStringLiteral("3"));  // a member of another period only
    wersja(101, 0, 10.0, false);        // superseded
    const int w101 = wersja(101, 1, 100.0, true);
    const int w102 = wersja(102, 0, 50.25, true);
    wersja(kGrupa, 0, 1000.0, true);
    wersja(103, 0, 7.0, true);
    wersja(104, 0, 9.0, true);          // not a member at all
    czlonek(105, QStringLiteral("4"), kJst + 1);  // a member of the same group id of another JST
    wersja(105, 0, 11.0, true);
    wersja(101, 0, 3.0, true, {}, QStringLiteral("ST"), 2);  // another part

    const KluczSprawozdania g = klucz(QStringLiteral("ST"), kGrupa);
    EXPECT_DOUBLE_EQ(suma(g), 150.25);
    EXPECT_EQ(SumyGrupowe::WersjeCzlonkow(baza(), g), (QVector<int>{w101, w102}));
    KluczSprawozdania czesc = g;
    czesc.CZAST = 2;
    EXPECT_DOUBLE_EQ(suma(czesc), 3.0);
    EXPECT_TRUE(SumyGrupowe::WersjeCzlonkow(baza(), klucz(QStringLiteral("D"), kGrupa)).isEmpty());
}

TEST_F(SumyGrupoweTest, CountsOfMembersMissingAndUnfinishedReports)
{
    for (int jb : {101, 102, 103, kGrupa})
        czlonek(jb);
    czlonek(105, QStringLiteral("4"), kJst + 1);  // another JST's group of the same id
    wersja(101, 0, 1.0, true, QDate(2020, 1, 15));  // approved
    wersja(102, 0, 1.0, true);                      // open
    // 103 has no report; the group's own report counts nowhere.
    wersja(kGrupa, 0, 1.0, true);
    EXPECT_EQ(SumyGrupowe::Policz(baza(), klucz(QStringLiteral("ST"), kGrupa)),
              (SumyGrupowe::Liczniki{.jednostek = 3, .brakujacych = 1, .niezakonczonych = 1}));
}

TEST_F(SumyGrupoweTest, AGroupWithoutMembersSumsNothing)
{
    wersja(101, 0, 5.0, true);
    const KluczSprawozdania g = klucz(QStringLiteral("ST"), kGrupa);
    EXPECT_TRUE(SumyGrupowe::WersjeCzlonkow(baza(), g).isEmpty());
    EXPECT_EQ(SumyGrupowe::Policz(baza(), g), SumyGrupowe::Liczniki{});
}

} // namespace
