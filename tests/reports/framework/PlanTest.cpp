// Plan rows of planned report types: their names from the dictionaries while
// names are switched on, the title of a header made from a plan row, the
// unit's name for lists, and the plan rows of collective statements.
#include "BazaTestowa.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/PlanPozaZbiorowka.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "support/TestDb.h"

namespace {

class Plan : public BazaTestowa {
protected:
    QString nazwa(TdtmSprawJB &m, int podtyp)
    {
        EXPECT_TRUE(m.rxqrJBSprawPlan->locate(QStringLiteral("PODTYP"), podtyp));
        return m.rxqrJBSprawPlan->fieldByName(QStringLiteral("CZBNazwa")).asString();
    }
};

// The own-revenue symbol's name, as the Rb family declares it for Rb-34.
const OpisTypuSprawozdania::NazwaPlanu kNazwaSymbolu{.slownik = QStringLiteral("SELECT SYMBOL,OPIS FROM S_SYMDOCHWLAS"),
                                                     .klucz = QStringLiteral("SYMBOL"),
                                                     .polePlanu = QStringLiteral("VAL1"),
                                                     .symbol = QStringLiteral("SYMBOL"),
                                                     .nazwa = QStringLiteral("OPIS")};

TEST_F(Plan, PlanRowsAreNamedFromTheDictionaryOnlyWhileNamesAreOn)
{
    TypySprawozdan::Zadeklaruj({.kod = QStringLiteral("RB34"), .nazwaPlanu = kNazwaSymbolu});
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

// A plan row's name follows its type's declaration: the dictionary, the
// row's field and how it is looked up (a whole-number key from the field's
// trimmed text); a type declaring none, or a row whose field is null, has none.
TEST_F(Plan, APlanRowsNameFollowsItsTypesDeclaration)
{
    wykonaj(QStringLiteral("INSERT INTO S_SYMDOCHWLAS VALUES ('A', 'Dochody własne jednostek')"));
    wykonaj(QStringLiteral("INSERT INTO S_CZESCIB (CZB_ID, CZESCBUDZET, NAZWA) VALUES (9907, 'T9', 'Część testowa')"));
    const OpisTypuSprawozdania::NazwaPlanu liczbowy{.slownik = QStringLiteral("SELECT CZB_ID,NAZWA,CZESCBUDZET FROM S_CZESCIB"),
                                                    .klucz = QStringLiteral("CZB_ID"),
                                                    .polePlanu = QStringLiteral("VAL2"),
                                                    .symbol = QStringLiteral("CZESCBUDZET"),
                                                    .nazwa = QStringLiteral("NAZWA"),
                                                    .kluczLiczbowy = true};
    const struct {
        const char *typ;
        OpisTypuSprawozdania::NazwaPlanu nazwa;
        const char *val1, *val2;
        QString oczekiwana;
    } przypadki[] = {
        {"RB34", kNazwaSymbolu, "A", "", QStringLiteral("A Dochody własne jednostek")},
        {"RB34", kNazwaSymbolu, "B", "", QString()},                    // not in the dictionary
        {"RB50", liczbowy, "A", " 9907 ", QStringLiteral("T9 Część testowa")},
        {"RB50", liczbowy, "A", "", QString()},                         // the field is null
        {"RB31", {}, "A", "7", QString()},                               // the type names none
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(std::string(p.typ) + " " + p.val1 + " " + p.val2);
        TypySprawozdan::Zadeklaruj({.kod = QString::fromLatin1(p.typ), .nazwaPlanu = p.nazwa});
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWPLAN"));
        const int podtyp = dodajPlan(QString::fromLatin1(p.typ), QString::fromLatin1(p.val1), QString::fromLatin1(p.val2));
        TdtmSprawJB m(nullptr, &kontekst);
        m.WlaczNazwyPlanu();
        ASSERT_TRUE(m.OtworzPlanBiezacy(QString::fromLatin1(p.typ)));
        EXPECT_EQ(nazwa(m, podtyp), p.oczekiwana);
    }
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

TEST_F(Plan, APlanRowAboveZeroTiesTheReportToACollectiveStatement)
{
    using uPlanZbiorowki::PlanPozaZbiorowka;
    // Types outside the Rb-30 family do not read the database (an empty one has no plan table).
    testing_support::TempDatabase pusta;
    EXPECT_TRUE(PlanPozaZbiorowka(pusta.db(), QStringLiteral("D"), 1));
    EXPECT_TRUE(PlanPozaZbiorowka(pusta.db(), QStringLiteral("RB50"), 1));
    EXPECT_TRUE(PlanPozaZbiorowka(pusta.db(), QStringLiteral("rb31"), 1));
    EXPECT_THROW(PlanPozaZbiorowka(pusta.db(), QStringLiteral("RB31"), 1), EDBEngineError);

    auto plan = [this](int podtyp, const QVariant &ival4) {
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, "
                               "IVAL4) VALUES (?, 1, ?, '19', '1', 0, 'RB33', 'x', ?)"),
                {podtyp, podtyp, ival4});
    };
    plan(10, 5);
    plan(11, 0);
    plan(12, QVariant());
    const struct {
        const char *typ;
        int podtyp;
        bool poza;
    } przypadki[] = {{"RB31", 99, true}, {"RB33", 10, false}, {"RB33", 11, true}, {"RB33", 12, true}};
    for (const auto &p : przypadki)
        EXPECT_EQ(PlanPozaZbiorowka(baza(), QString::fromLatin1(p.typ), p.podtyp), p.poza) << p.typ << " " << p.podtyp;
}

TEST_F(Plan, RegisteringReadsThePlanRowOfTheModulesOwnReportDatabase)
{
    // The report database holds a plan row of a collective statement; the
    // dictionary database of the same context holds none of that subtype.
    std::unique_ptr<db::Database> slowniki = innaBaza(QStringLiteral("slowniki"));
    ASSERT_TRUE(slowniki);
    const int podtyp = dodajPlan(QStringLiteral("RB33"), QStringLiteral("S1"), {}, QStringLiteral("801"),
                                 QStringLiteral("80101"));
    wykonaj(QStringLiteral("UPDATE JBSPRAWPLAN SET IVAL4=3 WHERE PODTYP=?"), {podtyp});
    ASSERT_EQ(testing_support::liczba(*slowniki, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWPLAN")), 0);
    kontekst.DB_JB = slowniki.get();

    TdtmSprawJB m(nullptr, &kontekst);
    ASSERT_GT(m.DodajNaglowek(klucz(QStringLiteral("RB33"), kJb, 0, podtyp), false), 0)
        << m.OstatniBlad().toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT PRZEKAZ FROM JBSPRAWAKT WHERE PODTYP=?"), {podtyp}).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(testing_support::liczba(*slowniki, QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT")), 0);
}

} // namespace
