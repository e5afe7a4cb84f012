// Plans taken from the earlier report of the year: which report that is, the
// copy of its plan column into a new report (one transaction, the other
// amounts 0, the unit's codes, the classification warning), and the one
// approval predicate.
#include "SesjaTestowa.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "platform/db/Database.h"
#include "support/TestDb.h"

namespace {

// Builds small report histories directly in the test database and asks a TdtmSprawJB, made afresh
// for the case, what it finds in them or copies from them. Results of a copy are read back with
// SQL and not through the module, so a wrong stored row shows even when the call reports success.
// The report asked about belongs to the fourth quarter of 2019.
class Plany : public SesjaTestowa {
protected:
    void SetUp() override
    {
        SesjaTestowa::SetUp();
        m = std::make_unique<TdtmSprawJB>(nullptr, &kontekst);
    }
    void TearDown() override
    {
        m.reset();
        SesjaTestowa::TearDown();
    }
    // Adds a plan row of the test unit for year 19 and returns its PODTYP. The number is read back
    // as the highest in the table, which is right only while PODTYP grows with each insert and
    // nothing else writes in between.
    int planRB(const QString &typ, const QString &kwartal, const QString &dzial, const QString &rozdzial,
               const QVariant &ival4 = {}, const QVariant &val2 = {})
    {
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, "
                               "ROZDZIAL, IVAL4, VAL2) VALUES (?, ?, '19', ?, 0, ?, 'S1', ?, ?, ?, ?)"),
                {kJst, kJb, kwartal, typ, dzial, rozdzial, ival4, val2});
        return liczba(QStringLiteral("SELECT MAX(PODTYP) FROM JBSPRAWPLAN"));
    }
    // Replaces three classification dictionaries with one entry apiece. With wazne false the
    // entries end on 2018-12-31, before the 2019 report under test, so the classification 756,
    // 75601, 035 of the copied row has lapsed.
    void slowniki(bool wazne)
    {
        for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD"})
            wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const QString koniec = wazne ? QStringLiteral("2030-12-31") : QStringLiteral("2018-12-31");
        // A database server gets a real date, the other engine the ISO text, so the same INSERT
        // serves both.
        auto d = [this](const QString &t) { return serwer() ? QVariant(QDate::fromString(t, Qt::ISODate)) : QVariant(t); };
        wykonaj(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, DPOCZ, DKON) VALUES ('756', ?, ?)"), {d(QStringLiteral("2000-01-01")), d(koniec)});
        wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, DPOCZ, DKON) VALUES ('756', '75601', ?, ?)"), {d(QStringLiteral("2000-01-01")), d(koniec)});
        wykonaj(QStringLiteral("INSERT INTO S_PARD (PAR, GPW, DPOCZ, DKON) VALUES ('035', 'GMP', ?, ?)"), {d(QStringLiteral("2000-01-01")), d(koniec)});
    }
    // Reduces the search to one comparable value: the period found, or brak when there is none. An
    // empty result is a third outcome, a search that succeeded without a period. Finding nothing
    // must leave OstatniBlad empty, which tells it apart from a failed query.
    QString poprzednie(const QString &typ, int podtyp = 0, int czast = 0)
    {
        QString okres;
        if (!m->ZnajdzPoprzednie(klucz(typ, kJb, czast, podtyp), okres)) {
            EXPECT_EQ(m->OstatniBlad(), QString());
            return QStringLiteral("brak");
        }
        return okres;
    }

    std::unique_ptr<TdtmSprawJB> m;
};

// Grows the history step by step and asks again after each step, so a changed answer points to
// what was just added. Version -1 marks a report registered but not begun, and such rows are
// passed over.
TEST_F(Plany, TheEarlierRevenueReportIsTheLatestBegunOneOfTheYear)
{
    EXPECT_EQ(poprzednie(QStringLiteral("D")), QStringLiteral("brak"));
    dodajWersje(QStringLiteral("D"), -1, {}, 0, 0, QStringLiteral("1"));
    EXPECT_EQ(poprzednie(QStringLiteral("D")), QStringLiteral("brak"));
    dodajWersje(QStringLiteral("D"), 0, {}, 0, 0, QStringLiteral("1"));
    EXPECT_EQ(poprzednie(QStringLiteral("D")), QStringLiteral("1"));
    dodajWersje(QStringLiteral("D"), -1, {}, 0, 0, QStringLiteral("3"));
    EXPECT_EQ(poprzednie(QStringLiteral("D")), QStringLiteral("1"));
    dodajWersje(QStringLiteral("D"), 0, {}, 0, 0, QStringLiteral("I"));
    EXPECT_EQ(poprzednie(QStringLiteral("D")), QStringLiteral("I"));
    // Another partial report, a later period and another type do not count.
    dodajWersje(QStringLiteral("D"), 0, {}, 0, 2, QStringLiteral("3"));
    dodajWersje(QStringLiteral("W"), 0, {}, 0, 0, QStringLiteral("3"));
    EXPECT_EQ(poprzednie(QStringLiteral("D")), QStringLiteral("I"));
    // Asked for part 2, the search finds the row that the whole report ignored: a part has a
    // history of its own.
    EXPECT_EQ(poprzednie(QStringLiteral("D"), 0, 2), QStringLiteral("3"));
    EXPECT_EQ(poprzednie(QStringLiteral("ZN")), QStringLiteral("brak"));
}

// The walk goes back from quarter 4. Quarter 3 holds chapter 80104, which does not match 80101, so
// the search goes on to quarter 2, where the matching plan row has a begun version, and answers 2.
TEST_F(Plany, TheEarlierPlanRowMustMatchAndARowTiedToACollectiveStatementHasNone)
{
    const int wczesniejszy = planRB(QStringLiteral("RB30"), QStringLiteral("2"), QStringLiteral("801"), QStringLiteral("80101"));
    dodajWersje(QStringLiteral("RB30"), 0, QDate(2019, 7, 1), wczesniejszy, 0, QStringLiteral("2"));
    planRB(QStringLiteral("RB30"), QStringLiteral("3"), QStringLiteral("801"), QStringLiteral("80104"));
    const int biezacy = planRB(QStringLiteral("RB30"), QStringLiteral("4"), QStringLiteral("801"), QStringLiteral("80101"));
    // Same classification as biezacy, but with IVAL4 at -1 and VAL2 filled. These two columns tie
    // the row to a collective statement, and it gets no earlier plan although quarter 2 would
    // match.
    const int zbiorowy = planRB(QStringLiteral("RB30"), QStringLiteral("4"), QStringLiteral("801"),
                                QStringLiteral("80101"), -1, QStringLiteral("Zbiorcze"));
    EXPECT_EQ(poprzednie(QStringLiteral("RB30"), biezacy), QStringLiteral("2"));
    EXPECT_EQ(poprzednie(QStringLiteral("RB30"), zbiorowy), QStringLiteral("brak"));
    // A plan row never registered ends the walk with an empty period.
    planRB(QStringLiteral("RB30"), QStringLiteral("3"), QStringLiteral("801"), QStringLiteral("80101"));
    // The new quarter 3 row matches and is nearer than quarter 2, yet has no version. The walk
    // stops there instead of falling back to 2, and the helper returns the empty period and not
    // brak.
    EXPECT_EQ(poprzednie(QStringLiteral("RB30"), biezacy), QString());
}

// Copies quarter 3 into a registered quarter 4 report. The call also begins that report: its
// version goes from -1 to 0 and DAT_SKW becomes the last day of the period. The source rows were
// inserted without period, REGON and unit, so these must be filled in by the copy.
TEST_F(Plany, ANewRb30TakesThePlanWithoutTheRowsOfKindsWAndZ)
{
    const int stary = planRB(QStringLiteral("RB30"), QStringLiteral("3"), QStringLiteral("801"), QStringLiteral("80101"));
    const int zrodlo = dodajWersje(QStringLiteral("RB30"), 0, QDate(2019, 10, 5), stary, 0, QStringLiteral("3"));
    for (const char *kod : {"G", "W", "Z", "M"})
        wykonaj(QStringLiteral("INSERT INTO JBRB30 (IDSPRAW, KOD, DZIAL, ROZDZIAL, PAR, R1, R4, R5) VALUES (?, ?, '801', "
                               "'80101', '0830', 100, 40, 30)"),
                {zrodlo, QString::fromLatin1(kod)});
    const int podtyp = planRB(QStringLiteral("RB30"), QStringLiteral("4"), QStringLiteral("801"), QStringLiteral("80101"));
    const int cel = dodajWersje(QStringLiteral("RB30"), -1, {}, podtyp, 0, QStringLiteral("4"), QDate(2019, 11, 1));

    ASSERT_TRUE(m->PrzepiszPlan(klucz(QStringLiteral("RB30"), kJb, 0, podtyp))) << m->OstatniBlad().toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT WERSJA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {cel}).toInt(), 0);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT DAT_SKW FROM JBSPRAWOZD WHERE IDSPRAW=?"), {cel}).toDate(), QDate(2019, 12, 31));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT NODATA FROM JBSPRAWOZD WHERE IDSPRAW=?"), {cel}).toString(), QStringLiteral("N"));
    const auto wiersze = testing_support::wiersze(
        baza(), QStringLiteral("SELECT KOD, R1, R4, R5, REGON, KWARTAL, DAT_SKW, ID_JB FROM JBRB30 WHERE IDSPRAW=? ORDER BY KOD"),
        {cel});
    ASSERT_EQ(wiersze.size(), 2);
    EXPECT_EQ(wiersze[0][0].toString(), QStringLiteral("G"));
    EXPECT_EQ(wiersze[1][0].toString(), QStringLiteral("M"));
    for (const auto &w : wiersze) {
        // The plan column R1 keeps its 100, while 40 in R4 and 30 in R5 become 0.
        EXPECT_DOUBLE_EQ(w[1].toDouble(), 100);
        EXPECT_DOUBLE_EQ(w[2].toDouble(), 0);
        EXPECT_DOUBLE_EQ(w[3].toDouble(), 0);
        EXPECT_EQ(w[4].toString(), QStringLiteral("123456789"));
        EXPECT_EQ(w[5].toString(), QStringLiteral("4"));
        EXPECT_EQ(w[6].toDate(), QDate(2019, 12, 31));
        EXPECT_EQ(w[7].toInt(), kJb);
    }
}

// The plan lies in two tables, JBD2 and JBD2SUM, and a copy that fails on one of them must undo
// its work in the other.
TEST_F(Plany, ARevenuePlanCopyIsOneTransactionAndWarnsOfClassificationNotInForce)
{
    const int zrodlo = dodajWersje(QStringLiteral("D"), 0, QDate(2019, 10, 5), 0, 0, QStringLiteral("3"));
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, ROZDZIAL, PAR, STATUS, R1, R4, R11) VALUES (?, '756', "
                           "'75601', '035', '0', 1234.56, 500, 7)"),
            {zrodlo});
    wykonaj(QStringLiteral("INSERT INTO JBD2SUM (IDSPRAW, DZIAL, ROZDZIAL, APAR, STATUS, AR1, AR4) VALUES (?, '756', "
                           "'75601', '035', '1', 1234.56, 500)"),
            {zrodlo});
    const int cel = dodajWersje(QStringLiteral("D"), 0);
    // A row that exists only in the target. Its paragraph 0970 is absent from the source, so
    // finding it afterwards proves that the old content is still there and not a copy.
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, PAR, R1) VALUES (?, '010', '0970', 5)"), {cel});

    // A failure half-way leaves the target as it was.
    wykonaj(QStringLiteral("DROP TABLE JBD2SUM"));
    EXPECT_FALSE(m->PrzepiszPlan(klucz(QStringLiteral("D"))));
    EXPECT_FALSE(m->OstatniBlad().isEmpty());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE IDSPRAW=? AND PAR='0970'"), {cel}), 1);
    // A transaction left open would take in the next write on this connection, so the failure path
    // has to close it too.
    EXPECT_FALSE(baza().inTransaction());
}

// Copies a row and its total with known amounts under lapsed and under valid classification. The
// amounts must come out the same both times: lapsed classification brings a warning but does not
// block the copy.
TEST_F(Plany, TheCopiedRevenuePlanCarriesItsPlanColumnOnly)
{
    const int zrodlo = dodajWersje(QStringLiteral("D"), 0, QDate(2019, 10, 5), 0, 0, QStringLiteral("3"));
    wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, ROZDZIAL, PAR, STATUS, R1, R4, R11) VALUES (?, '756', "
                           "'75601', '035', '0', 1234.56, 500, 7)"),
            {zrodlo});
    wykonaj(QStringLiteral("INSERT INTO JBD2SUM (IDSPRAW, DZIAL, ROZDZIAL, APAR, STATUS, AR1, AR4) VALUES (?, '756', "
                           "'75601', '035', '1', 1234.56, 500)"),
            {zrodlo});
    // The lapsed pass goes first. The same module then runs the valid one, where a warning kept
    // from the first copy would show up as a non-empty text.
    for (const bool wazne : {false, true}) {
        SCOPED_TRACE(wazne ? "klasyfikacja w mocy" : "klasyfikacja nieaktualna");
        slowniki(wazne);
        const int cel = dodajWersje(QStringLiteral("D"), 0);
        ASSERT_TRUE(m->PrzepiszPlan(klucz(QStringLiteral("D")))) << m->OstatniBlad().toStdString();
        EXPECT_EQ(m->OstrzezeniePlanu(),
                  wazne ? QString()
                        : QStringLiteral("Sprawozdanie o dochodach\r\nW przepisywanym planie wystąpiły rekordy z "
                                         "podziałką klasyfikacyjną niewłaściwą dla aktualnego okresu"));
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT R1 FROM JBD2 WHERE IDSPRAW=?"), {cel}).toDouble(), 1234.56);
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT R4 + R11 FROM JBD2 WHERE IDSPRAW=?"), {cel}).toDouble(), 0);
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT AR1 FROM JBD2SUM WHERE IDSPRAW=?"), {cel}).toDouble(), 1234.56);
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT AR4 FROM JBD2SUM WHERE IDSPRAW=?"), {cel}).toDouble(), 0);
        EXPECT_EQ(wartosc(QStringLiteral("SELECT KWARTAL FROM JBD2SUM WHERE IDSPRAW=?"), {cel}).toString(), QStringLiteral("4"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE IDSPRAW=?"), {cel});
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD WHERE IDSPRAW=?"), {cel});
    }
}

// The boundary is inclusive: 1998-12-31 is not approved, 1999-01-01 is. An invalid QDate and
// 1899-12-30, the zero day of OLE automation dates, both fall on the unapproved side.
TEST_F(Plany, AVersionIsApprovedFromTheFirstDayOf1999)
{
    const struct {
        QDate data;
        bool zatwierdzona;
    } przypadki[] = {{QDate(), false}, {QDate(1899, 12, 30), false}, {QDate(1998, 12, 31), false},
                     {QDate(1999, 1, 1), true}, {QDate(2020, 2, 3), true}};
    for (const auto &p : przypadki)
        EXPECT_EQ(NaglowkiSprawozdan::Zatwierdzona(p.data), p.zatwierdzona) << p.data.toString().toStdString();
}

TEST_F(Plany, APartialReportsNameComesFromTheDictionary)
{
    wykonaj(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA, KOD) VALUES ('Szkoła filialna', 'SF')"));
    const int czast = liczba(QStringLiteral("SELECT MAX(CZAST) FROM S_SPRCZAST"));
    // The starting x and, later, the name left by the first call show that NazwaCzastki overwrites
    // its argument even when it finds nothing.
    QString nazwa = QStringLiteral("x");
    m->NazwaCzastki(czast, nazwa);
    EXPECT_EQ(nazwa, QStringLiteral("Szkoła filialna"));
    m->NazwaCzastki(czast + 1, nazwa);
    EXPECT_EQ(nazwa, QString());
}

// Makes a new version of approved part 5 and watches the whole report, part 0. An approved whole
// gets a correction of its own, version 1, open and with the rows copied. A whole that is still
// open stays a single version.
TEST_F(Plany, CorrectingAPartReportOpensACorrectionOfTheApprovedWholeReport)
{
    ModulTestowy dw(&kontekst, QStringLiteral("JBD2"), QStringLiteral("D"));
    for (const bool caloscZatwierdzona : {false, true}) {
        SCOPED_TRACE(caloscZatwierdzona ? "całość zatwierdzona" : "całość otwarta");
        for (const char *t : {"JBSPRAWAKT", "JBSPRAWOZD", "JBD2"})
            wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const int calosc = dodajWersje(QStringLiteral("D"), 0, caloscZatwierdzona ? QDate(2020, 1, 20) : QDate());
        wykonaj(QStringLiteral("INSERT INTO JBD2 (IDSPRAW, DZIAL, PAR, R1, R4) VALUES (?, '756', '0350', 100, 80)"), {calosc});
        const int czesc = dodajWersje(QStringLiteral("D"), 0, QDate(2020, 1, 21), 0, 5);
        ASSERT_GT(dw.UtworzWersje(czesc, klucz(QStringLiteral("D"), kJb, 5)), 0) << dw.OstatniBlad().toStdString();
        const auto wersjeCalosci = testing_support::wiersze(
            baza(), QStringLiteral("SELECT IDSPRAW, WERSJA, DATAZAK FROM JBSPRAWOZD WHERE TYPSPR='D' AND CZAST=0 ORDER BY WERSJA"));
        ASSERT_EQ(wersjeCalosci.size(), caloscZatwierdzona ? 2 : 1);
        if (caloscZatwierdzona) {
            const int nowa = wersjeCalosci[1][0].toInt();
            EXPECT_EQ(wersjeCalosci[1][1].toInt(), 1);
            EXPECT_TRUE(wersjeCalosci[1][2].isNull());
            EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT R4 FROM JBD2 WHERE IDSPRAW=?"), {nowa}).toDouble(), 80);
        }
    }
}

} // namespace
