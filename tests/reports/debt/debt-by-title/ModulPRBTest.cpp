// The data module of the debt-by-title reports on both storages: what a save
// writes into the five tables (the plan row's group code, the four-digit
// year, no territorial codes, the lists row by row), the control sum, a
// version saved whole or not at all, the approved version left alone, the
// report's own plan row, loading, and the verification of a liabilities
// report that reads its guarantees.
#include "BazaPRB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "support/TestDb.h"

namespace {

class ModulPRB : public BazaPRB {
protected:
    // A report of the type on a new plan row of category `grupa`, the module's plan open on the unit's rows.
    int nowy(const QString &typ, int &podtyp, const QString &grupa = QStringLiteral("G1"), const QDate &zatwierdzona = {})
    {
        podtyp = plan(typ, grupa);
        const int id = raport(typ, podtyp, 0, kJb, zatwierdzona);
        EXPECT_TRUE(prb->OtworzPlanBiezacy(typ)) << prb->OstatniBlad().toStdString();
        return id;
    }
    bool zapisz(const QString &typ, int id, int podtyp, bool liczSume = false)
    {
        return prb->ZapiszWTransakcji(id, liczSume, klucz(typ, kJb, 0, podtyp));
    }
};

TEST_F(ModulPRB, ALiabilitiesSaveWritesOneRowOfEachGridAndTheListsRowByRow)
{
    int podtyp = 0;
    const int id = nowy(QStringLiteral("PRBZ"), podtyp);
    // What an earlier save stored in every table goes.
    wiersz(QStringLiteral("JBPRBZE"), id, {{"E", 1.0}});
    wiersz(QStringLiteral("JBPRBZF"), id, {{"F1", 1.0}});
    wiersz(QStringLiteral("JBPRBZK"), id, {{"LP", 1}, {"KZN", 1.0}});
    wiersz(QStringLiteral("JBPRBZP"), id, {{"LP", 1}, {"PWN", 1.0}});
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), id)) << prb->OstatniBlad().toStdString();
    ustaw(*prb->MemPRBZE, {{"E", 1.5}, {"E41ZF", 3.0}, {"UWAGI", QStringLiteral("uwaga")}});
    ustaw(*prb->MEmPRBZF, {{"F1", 2.25}, {"F7U", 4.0}});
    prb->MEmPRBZK->emptyTable();
    prb->MemPRBZP->emptyTable();
    ustaw(*prb->MemPRBZP, {{"LP", 1}, {"PRI", QStringLiteral("s")}, {"PWN", 10.0}, {"PWE", QStringLiteral("EUR")},
                           {"PDE", QDate(2019, 2, 1)}, {"PDW", QDate(2024, 2, 1)}}, true);
    ustaw(*prb->MemPRBZP, {{"LP", 2}, {"PRI", QStringLiteral("z")}, {"PWN", 20.004}}, true);

    ASSERT_TRUE(zapisz(QStringLiteral("PRBZ"), id, podtyp, true)) << prb->OstatniBlad().toStdString();
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBZE"), id), 1);
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBZF"), id), 1);
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBZK"), id), 0);
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBZP"), id), 2);
    // The head: the plan row's group code, the year in four digits, no territorial codes.
    const QString glowa = QStringLiteral("ID_JB, ID_JST, REGON, PT, ROK, KWARTAL, WK, PK, GK, GT");
    const QString oczekiwana = QStringLiteral("100|1|123456789|G1|2019|4|<null>|<null>|<null>|<null>");
    for (const char *t : {"JBPRBZE", "JBPRBZF"})
        EXPECT_EQ(zapisane(QString::fromLatin1(t), id, glowa), QStringList{oczekiwana}) << t;
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZP"), id, glowa), (QStringList{oczekiwana, oczekiwana}));
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZE"), id, QStringLiteral("E, E41ZF, UWAGI")), QStringList{QStringLiteral("1.5|3|uwaga")});
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZP"), id, QStringLiteral("LP, PRI, PWE, PDE, PDW")),
              (QStringList{QStringLiteral("1|s|EUR|2019-02-01|2024-02-01"), QStringLiteral("2|z|<null>|<null>|<null>")}));
    // Amounts to the cent; positions are no amounts.
    EXPECT_DOUBLE_EQ(prb->SumaKwot, 1.5 + 3 + 2.25 + 4 + 10 + 20);

    // Loaded back: each grid its one row, the lists as stored.
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), id));
    EXPECT_EQ(prb->MemPRBZE->recordCount(), 1);
    EXPECT_EQ(prb->MemPRBZE->fieldByName(QStringLiteral("JESTU")).asString(), QStringLiteral("U"));
    EXPECT_DOUBLE_EQ(prb->MEmPRBZF->fieldByName(QStringLiteral("F7U")).asFloat(), 4.0);
    EXPECT_EQ(prb->MEmPRBZK->recordCount(), 0);
    ASSERT_EQ(prb->MemPRBZP->recordCount(), 2);
    EXPECT_EQ(prb->MemPRBZP->fieldByName(QStringLiteral("PRI")).asString(), QStringLiteral("s"));

    // Without the count flag the sum is 0.
    ASSERT_TRUE(zapisz(QStringLiteral("PRBZ"), id, podtyp, false));
    EXPECT_DOUBLE_EQ(prb->SumaKwot, 0.0);
}

TEST_F(ModulPRB, TheControlSumTakesTheInterestRateButNotThePosition)
{
    int podtyp = 0;
    const int id = nowy(QStringLiteral("PRBZ"), podtyp);
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), id));
    ustaw(*prb->MEmPRBZK, {{"LP", 7}, {"KZN", 1000.0}, {"KZW", QStringLiteral("USD")}, {"KZO", QStringLiteral("s")},
                           {"KZP", 2.75}, {"KDZ", QDate(2018, 5, 1)}, {"KDS", QDate(2028, 5, 1)}}, true);
    ASSERT_TRUE(zapisz(QStringLiteral("PRBZ"), id, podtyp, true)) << prb->OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(prb->SumaKwot, 1002.75);
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZK"), id, QStringLiteral("LP, KZN, KZW, KZO, KZP, KDZ, KDS, PT")),
              QStringList{QStringLiteral("7|1000|USD|s|2.75|2018-05-01|2028-05-01|G1")});
}

TEST_F(ModulPRB, AMemoryTableOfAnotherLayoutFailsTheSaveAndEveryTableKeepsItsRows)
{
    int podtyp = 0;
    const int id = nowy(QStringLiteral("PRBZ"), podtyp);
    wiersz(QStringLiteral("JBPRBZE"), id, {{"E", 5.0}});
    wiersz(QStringLiteral("JBPRBZK"), id, {{"LP", 1}, {"KZN", 1.0}});
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), id));
    ustaw(*prb->MemPRBZE, {{"E", 99.0}});
    prb->MEmPRBZK->emptyTable();
    // The securities, written last, with one field too many: their values
    // would land in the wrong columns.
    prb->MemPRBZP->close();
    prb->MemPRBZP->addField(QStringLiteral("NADMIAR"), db::FieldType::Integer);
    prb->MemPRBZP->open();
    ustaw(*prb->MemPRBZP, {{"LP", 1}, {"PWN", 3.0}}, true);

    EXPECT_FALSE(zapisz(QStringLiteral("PRBZ"), id, podtyp));
    EXPECT_TRUE(prb->OstatniBlad().contains(QStringLiteral("MemPRBZP"))) << prb->OstatniBlad().toStdString();
    // Nothing of the version was written: the tables before it kept their rows.
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZE"), id, QStringLiteral("E")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBZK"), id, QStringLiteral("KZN")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBZP"), id), 0);
}

TEST_F(ModulPRB, AnApprovedVersionIsNeverRewritten)
{
    const struct {
        QDate zatwierdzona;
        bool zapisana;
    } przypadki[] = {
        {QDate(2020, 1, 15), false}, {QDate(1999, 1, 2), false}, {QDate(1999, 1, 1), false},
        {QDate(1998, 12, 31), true}, {QDate(), true},
    };
    int nr = 0;
    for (const auto &p : przypadki) {
        const std::string opis = p.zatwierdzona.toString(Qt::ISODate).toStdString();
        int podtyp = 0;
        // A plan row of its own for each (a unit has one row per group code).
        const int id = nowy(QStringLiteral("PRBN"), podtyp, QStringLiteral("A") + QString::number(nr++), p.zatwierdzona);
        wiersz(QStringLiteral("JBPRBN"), id, {{"N", 5.0}});
        ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBN"), id));
        ustaw(*prb->MemPRBN, {{"N", 6.0}});
        EXPECT_EQ(zapisz(QStringLiteral("PRBN"), id, podtyp), p.zapisana) << opis;
        EXPECT_EQ(zapisane(QStringLiteral("JBPRBN"), id, QStringLiteral("N")),
                  QStringList{p.zapisana ? QStringLiteral("6") : QStringLiteral("5")})
            << opis;
    }
}

TEST_F(ModulPRB, RowsAreStoredUnderTheirOwnPlanRowsGroupOrNotAtAll)
{
    const int g1 = plan(QStringLiteral("PRBN"), QStringLiteral("G1"));
    const int g2 = plan(QStringLiteral("PRBN"), QStringLiteral("G2"));
    const int id = raport(QStringLiteral("PRBN"), g2);
    ASSERT_TRUE(prb->OtworzPlanBiezacy(QStringLiteral("PRBN")));
    ASSERT_EQ(prb->rxqrJBSprawPlan->fieldByName(QStringLiteral("PODTYP")).asInteger(), g1);
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBN"), id));
    ASSERT_TRUE(zapisz(QStringLiteral("PRBN"), id, g2)) << prb->OstatniBlad().toStdString();
    EXPECT_EQ(zapisane(QStringLiteral("JBPRBN"), id, QStringLiteral("PT")), QStringList{QStringLiteral("G2")});

    // A plan row that is gone: nothing is written under no group.
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWPLAN WHERE PODTYP=?"), {g2});
    ASSERT_TRUE(prb->OtworzPlanBiezacy(QStringLiteral("PRBN")));
    wiersz(QStringLiteral("JBPRBN"), id, {{"N", 1.0}});
    EXPECT_FALSE(zapisz(QStringLiteral("PRBN"), id, g2));
    EXPECT_TRUE(prb->OstatniBlad().contains(QStringLiteral("wykazie sprawozdań"))) << prb->OstatniBlad().toStdString();
    EXPECT_EQ(wierszy(QStringLiteral("JBPRBN"), id), 2);
}

TEST_F(ModulPRB, LoadingGivesEachGridItsRowAndRefusesOtherTypes)
{
    int podtyp = 0;
    const int id = nowy(QStringLiteral("PRBZ"), podtyp);
    prb->MemPRBZP->appendRecord({});
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBZ"), id)) << prb->OstatniBlad().toStdString();
    EXPECT_EQ(prb->MemPRBZE->recordCount(), 1);
    EXPECT_EQ(prb->MEmPRBZF->recordCount(), 1);
    EXPECT_EQ(prb->MEmPRBZK->recordCount(), 0);
    EXPECT_EQ(prb->MemPRBZP->recordCount(), 0);
    ASSERT_TRUE(prb->Wczytaj(QStringLiteral("PRBN"), id));
    EXPECT_EQ(prb->MemPRBN->recordCount(), 1);
    EXPECT_TRUE(prb->MemPRBN->fieldByName(QStringLiteral("N")).isNull());
    // Amounts from -100 000 000 000 to 100 000 000 000; rates from 0 to 99.999.
    prb->MemPRBN->edit();
    EXPECT_NO_THROW(prb->MemPRBN->fieldByName(QStringLiteral("N")).setAsFloat(-100000000000.0));
    EXPECT_THROW(prb->MemPRBN->fieldByName(QStringLiteral("N")).setAsFloat(100000000000.01), std::exception);
    prb->MemPRBN->cancel();
    prb->MEmPRBZK->append();
    EXPECT_NO_THROW(prb->MEmPRBZK->fieldByName(QStringLiteral("KZP")).setAsFloat(99.999));
    EXPECT_THROW(prb->MEmPRBZK->fieldByName(QStringLiteral("KZP")).setAsFloat(100.0), std::exception);
    EXPECT_THROW(prb->MEmPRBZK->fieldByName(QStringLiteral("KZP")).setAsFloat(-0.5), std::exception);
    prb->MEmPRBZK->cancel();

    EXPECT_FALSE(prb->Wczytaj(QStringLiteral("Z"), id));
    EXPECT_FALSE(prb->OstatniBlad().isEmpty());
    EXPECT_FALSE(prb->ZapiszWTransakcji(id, false, klucz(QStringLiteral("Z"))));
}

// The rule set of a liabilities report reads the liabilities row with the
// guarantees' columns beside it.
TEST_F(ModulPRB, TheVerificationOfALiabilitiesReportReadsItsGuarantees)
{
    regula(QStringLiteral("PRBZ"), QStringLiteral("PRBZ_F"), QStringLiteral("B"), QStringLiteral("F1"));
    skryptRegul(QStringLiteral("function PRBZ_F(a) { var f = PRBZ.pole('F1'); var e = PRBZ.pole('E'); "
                               "return f > e ? f + '#' + e + '#<=' : ''; }"));
    const int podtyp = plan(QStringLiteral("PRBZ"), QStringLiteral("G1"));
    const int id = raport(QStringLiteral("PRBZ"), podtyp);
    wiersz(QStringLiteral("JBPRBZE"), id, {{"E", 10.0}, {"UWAGI", QStringLiteral("E")}});
    wiersz(QStringLiteral("JBPRBZF"), id, {{"F1", 25.0}, {"UWAGI", QStringLiteral("F")}});
    ASSERT_TRUE(otworz(QStringLiteral("PRBZ"), podtyp)) << komunikaty().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(uRTUtilsJB::WeryfikujSprawozdanie(false)) << komunikaty().join(QLatin1Char('|')).toStdString();
    const auto bledy = testing_support::wiersze(baza(), QStringLiteral("SELECT LEWA, PRAWA FROM JBBLEDY WHERE IDSPRAW=?"), {id});
    ASSERT_EQ(bledy.size(), 1);
    EXPECT_DOUBLE_EQ(bledy[0][0].toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(bledy[0][1].toDouble(), 10.0);
    zamknij(QStringLiteral("PRBZ"));
}

} // namespace
