// Plan rows of planned report types: their names from the dictionaries while
// names are switched on, the title of a header made from a plan row, and the
// unit's name for lists.
#include "BazaTestowa.h"
#include "platform/db/Query.h"

namespace {

class Plan : public BazaTestowa {
protected:
    QString nazwa(TdtmSprawJB &m, int podtyp)
    {
        EXPECT_TRUE(m.rxqrJBSprawPlan->locate(QStringLiteral("PODTYP"), podtyp));
        return m.rxqrJBSprawPlan->fieldByName(QStringLiteral("CZBNazwa")).asString();
    }
};

TEST_F(Plan, PlanRowsAreNamedFromTheDictionaryOnlyWhileNamesAreOn)
{
    wykonaj(QStringLiteral("CREATE TABLE S_SYMDOCHWLAS (SYMBOL VARCHAR(1), OPIS VARCHAR(100))"));
    wykonaj(QStringLiteral("INSERT INTO S_SYMDOCHWLAS VALUES ('A', 'Dochody własne jednostek')"));
    const int znany = dodajPlan(QStringLiteral("RB34"), QStringLiteral("A"), QStringLiteral("85"));
    const int nieznany = dodajPlan(QStringLiteral("RB34"), QStringLiteral("X"), QStringLiteral("85"));
    TdtmSprawJB m(nullptr, &kontekst);
    ASSERT_TRUE(m.OtworzPlanBiezacy(QStringLiteral("RB34")));
    EXPECT_EQ(nazwa(m, znany), QString());
    m.WlaczNazwyPlanu();
    EXPECT_EQ(nazwa(m, znany), QStringLiteral("A Dochody własne jednostek"));
    EXPECT_EQ(nazwa(m, nieznany), QString());
    m.WylaczNazwyPlanu();
    m.rxqrJBSprawPlan->refresh();
    EXPECT_EQ(nazwa(m, znany), QString());
}

TEST_F(Plan, AHeaderOfAPlanRowIsTitledWithTheRowsSymbolSectionAndChapter)
{
    const int podtyp = dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"), {}, QStringLiteral("801"),
                                 QStringLiteral("80101"));
    TdtmSprawJB m(nullptr, &kontekst);
    ASSERT_TRUE(m.OtworzPlanBiezacy(QStringLiteral("RB30")));
    ASSERT_TRUE(m.rxqrJBSprawPlan->locate(QStringLiteral("PODTYP"), podtyp));
    ASSERT_EQ(m.OtworzWersje(QStringLiteral("RB30"), 0), 1) << m.OstatniBlad().toStdString();
    EXPECT_EQ(m.MemSprawozd->fieldByName(QStringLiteral("PODTYP")).asInteger(), podtyp);
    QString tytul;
    m.TytulSprawozdania(tytul);
    EXPECT_EQ(tytul, QStringLiteral("RB30 S-S1 D-801 R-80101"));
}

TEST_F(Plan, AUnitsNameIsItsNewestShortName)
{
    wykonaj(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA_S) VALUES ('18', '4', 0, ?, ?, "
                           "'Stara nazwa')"),
            {kJst, kJb});
    TdtmSprawJB m(nullptr, &kontekst);
    QString tekst;
    m.NazwaJednostki(kJb, tekst);
    EXPECT_EQ(tekst, QStringLiteral("100 SP 1"));
    m.NazwaJednostki(4711, tekst);
    EXPECT_EQ(tekst, QString());
}

} // namespace
