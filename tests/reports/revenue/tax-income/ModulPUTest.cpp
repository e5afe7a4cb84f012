// The data module of Rb-PDP and the lost-income request on both storages:
// the row saved with its justification as one transaction, an approved
// version never written nor refilled, the amounts typed within what a column
// keeps, the group sums of the members' current reports, and the report
// filled from the unit's revenue report.
#include "../SesjaRodzin.h"
#include "reports/revenue/tax-income/dmSprawJB_PU.h"
#include "platform/db/MemTable.h"

namespace {

class ModulPU : public SesjaRodzin {
protected:
    TdtmSprawJB_PU &m() { return *ModulSprawozdan<TdtmSprawJB_PU>::Instancja(); }
    db::Field &p(const QString &pole) { return m().MemP2->fieldByName(pole); }
    QVariant zapisane(const QString &pole, int id)
    {
        return wartosc(QStringLiteral("SELECT %1 FROM JBP2 WHERE IDSPRAW=?").arg(pole), {id});
    }
    void ustaw(const QVariantMap &kwoty)
    {
        db::MemTable &w = *m().MemP2;
        w.edit();
        for (auto it = kwoty.cbegin(); it != kwoty.cend(); ++it)
            w.fieldByName(it.key()).setValue(it.value());
        w.post();
    }
    void uzasadnienie(const QString &tekst)
    {
        db::MemTable &u = *m().MemUwagi;
        u.edit();
        u.fieldByName(QStringLiteral("UwagiM1")).setAsString(tekst);
        u.post();
    }
    // The next insert into the remarks table fails.
    void odmowaZapisuUwag()
    {
        if (serwer()) {
            wykonaj(QStringLiteral("CREATE EXCEPTION E_TEST_UWAGI 'odmowa zapisu uwag'"));
            wykonaj(QStringLiteral("CREATE TRIGGER T_TEST_UWAGI FOR JBUWAGI ACTIVE BEFORE INSERT POSITION 10 AS "
                                   "BEGIN EXCEPTION E_TEST_UWAGI; END"));
        } else {
            wykonaj(QStringLiteral("CREATE TRIGGER T_TEST_UWAGI BEFORE INSERT ON JBUWAGI BEGIN "
                                   "SELECT RAISE(ABORT, 'odmowa zapisu uwag'); END"));
        }
    }
};

TEST_F(ModulPU, TheRowAndItsJustificationAreSavedTogetherOrNotAtAll)
{
    const int id = raport(QStringLiteral("P"), kJb, 1, true);
    ASSERT_TRUE(otworz(QStringLiteral("P"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    // Loaded without a remarks record: none in memory, and a save writes none.
    EXPECT_EQ(m().MemUwagi->recordCount(), 0);
    ustaw({{QStringLiteral("A1WP"), 10.0}, {QStringLiteral("AA11W"), 2.5}});
    ASSERT_TRUE(m().ZapiszBiezace(QStringLiteral("P"), false)) << m().OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("A1WP"), id).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("AA11W"), id).toDouble(), 2.5);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBUWAGI WHERE IDSPRAW=?"), {id}), 0);

    uzasadnienie(QStringLiteral("Korekta błędnie wykazanych ulg"));
    ASSERT_TRUE(m().ZapiszBiezace(QStringLiteral("P"), false)) << m().OstatniBlad().toStdString();
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIM1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(),
              QStringLiteral("Korekta błędnie wykazanych ulg"));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT TYPSPR FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString().trimmed(),
              QStringLiteral("P"));

    // The justification cannot be written: the row's change is not kept either.
    odmowaZapisuUwag();
    ustaw({{QStringLiteral("A1WP"), 20.0}});
    uzasadnienie(QStringLiteral("inne"));
    EXPECT_FALSE(m().ZapiszBiezace(QStringLiteral("P"), false));
    EXPECT_FALSE(m().OstatniBlad().isEmpty());
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("A1WP"), id).toDouble(), 10.0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBP2 WHERE IDSPRAW=?"), {id}), 1);
    EXPECT_EQ(wartosc(QStringLiteral("SELECT UWAGIM1 FROM JBUWAGI WHERE IDSPRAW=?"), {id}).toString(),
              QStringLiteral("Korekta błędnie wykazanych ulg"));

    // Loading brings back what is stored: the row and its record.
    ASSERT_TRUE(m().Wczytaj(QStringLiteral("P"), id));
    EXPECT_DOUBLE_EQ(p(QStringLiteral("A1WP")).asFloat(), 10.0);
    ASSERT_EQ(m().MemUwagi->recordCount(), 1);
    EXPECT_EQ(m().MemUwagi->fieldByName(QStringLiteral("UwagiM1")).asString(), QStringLiteral("Korekta błędnie wykazanych ulg"));
    zamknij(QStringLiteral("P"));
}

// Both reports of the module, each by its table and an amount field.
const struct {
    const char *typ, *tabela, *pole;
} kRaportyModuluPU[] = {{"P", "JBP2", "A1WP"}, {"U", "JBU2", "G"}};

TEST_F(ModulPU, AnApprovedVersionIsNeitherWrittenNorFilled)
{
    for (const auto &c : kRaportyModuluPU) {
        const QString typ = QString::fromLatin1(c.typ), pole = QString::fromLatin1(c.pole);
        SCOPED_TRACE(c.typ);
        const int id = raport(typ, kJb, 0, true, QDate(2020, 1, 20));
        wiersz(QString::fromLatin1(c.tabela), id, kJb, {{pole, 7.0}});
        ASSERT_TRUE(otworz(typ)) << komunikaty().join(QLatin1Char('|')).toStdString();
        db::MemTable &w = *m().PamiecTypu(typ);
        w.edit();
        w.fieldByName(pole).setAsFloat(99);
        w.post();
        EXPECT_FALSE(m().ZapiszBiezace(typ, false));
        EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT %1 FROM %2 WHERE IDSPRAW=?").arg(pole, QString::fromLatin1(c.tabela)), {id})
                             .toDouble(),
                         7.0);
        if (typ == QLatin1String("P")) {
            // Neither refilled from the revenue report nor from a group.
            ASSERT_TRUE(m().Wczytaj(typ, id));
            EXPECT_FALSE(m().WstawSumyZDochodow());
            EXPECT_FALSE(m().LiczZbiorczePU(typ));
            EXPECT_DOUBLE_EQ(p(pole).asFloat(), 7.0);
            EXPECT_FALSE(m().MemP2->isEditing());
        }
        zamknij(typ);
    }
}

// An amount is typed within what a report column keeps to the grosz, in
// either report; a stored amount past it loads as it is.
TEST_F(ModulPU, TypedAmountsStayWithinWhatAColumnKeepsStoredOnesLoadWhole)
{
    for (const auto &c : kRaportyModuluPU) {
        const QString typ = QString::fromLatin1(c.typ), pole = QString::fromLatin1(c.pole);
        SCOPED_TRACE(c.typ);
        const int id = raport(typ, kJb, 1, true);
        wiersz(QString::fromLatin1(c.tabela), id, kJb, {{pole, 15000000000000.0}});
        ASSERT_TRUE(otworz(typ)) << komunikaty().join(QLatin1Char('|')).toStdString();
        db::MemTable &w = *m().PamiecTypu(typ);
        EXPECT_DOUBLE_EQ(w.fieldByName(pole).asFloat(), 15000000000000.0);
        for (const double zaDuza : {10000000000000.01, -10000000000000.01}) {
            w.edit();
            EXPECT_ANY_THROW(w.fieldByName(pole).setAsFloat(zaDuza)) << zaDuza;
            w.cancel();
        }
        w.edit();
        w.fieldByName(pole).setAsFloat(-9999999999999.99);
        w.post();
        EXPECT_DOUBLE_EQ(w.fieldByName(pole).asFloat(), -9999999999999.99);
        zamknij(typ);
    }
}

TEST_F(ModulPU, AGroupSumsTheCurrentReportsOfItsMembersOnly)
{
    grupaJakoJednostka();
    for (int jb : {101, 102, 103, kGrupa})
        czlonek(kGrupa, jb);
    // 101: a superseded version and the current one; 102 current; 103 none;
    // 104 is no member; the group's own report holds its earlier sums.
    wiersz(QStringLiteral("JBP2"), raport(QStringLiteral("P"), 101, 0, false, QDate(2020, 1, 10)), 101,
           {{QStringLiteral("A1WP"), 1000.0}});
    wiersz(QStringLiteral("JBP2"), raport(QStringLiteral("P"), 101, 1, true), 101,
           {{QStringLiteral("A1WP"), 100.0}, {QStringLiteral("UU4"), 1.25}, {QStringLiteral("AA4W"), 7.0}});
    wiersz(QStringLiteral("JBP2"), raport(QStringLiteral("P"), 102, 0, true), 102,
           {{QStringLiteral("A1WP"), 50.5}, {QStringLiteral("UUU111R"), 0.1}});
    wiersz(QStringLiteral("JBP2"), raport(QStringLiteral("P"), 104, 0, true), 104, {{QStringLiteral("A1WP"), 9999.0}});
    const int grupa = raport(QStringLiteral("P"), kGrupa, 0, true);
    wiersz(QStringLiteral("JBP2"), grupa, kGrupa, {{QStringLiteral("A1WP"), 5.0}, {QStringLiteral("AA5W"), 3.0}});

    ASSERT_TRUE(otworz(QStringLiteral("P"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(m().LiczZbiorczePU(QStringLiteral("P"))) << m().OstatniBlad().toStdString();
    EXPECT_EQ(m().MemP2->recordCount(), 1);
    EXPECT_DOUBLE_EQ(p(QStringLiteral("A1WP")).asFloat(), 150.5);
    EXPECT_DOUBLE_EQ(p(QStringLiteral("UU4")).asFloat(), 1.25);
    EXPECT_DOUBLE_EQ(p(QStringLiteral("UUU111R")).asFloat(), 0.1);
    // No member had the amount: empty. The column of earlier decisions is not summed.
    EXPECT_TRUE(p(QStringLiteral("A2W")).isNull());
    EXPECT_TRUE(p(QStringLiteral("AA4W")).isNull());
    EXPECT_TRUE(p(QStringLiteral("AA5W")).isNull());
    EXPECT_FALSE(m().LiczZbiorczePU(QStringLiteral("U")));
    zamknij(QStringLiteral("P"));
}

TEST_F(ModulPU, TheReportIsFilledFromTheUnitsRevenueReport)
{
    const int p2 = raport(QStringLiteral("P"), kJb, 0, true);
    wiersz(QStringLiteral("JBP2"), p2, kJb,
           {{QStringLiteral("A111W"), 11.11}, {QStringLiteral("UU111"), 1.5}, {QStringLiteral("AA4W"), 4.44},
            {QStringLiteral("UUU4"), 77.0}, {QStringLiteral("A9W"), 123.0}});
    // A superseded revenue report does not count; the current one does.
    const int stary = raport(QStringLiteral("D"), kJb, 0, false, QDate(2020, 1, 5));
    wierszD(stary, "75615", "032", {{QStringLiteral("R4"), 999999.0}});
    const int d = raport(QStringLiteral("D"), kJb, 1, true);
    wierszD(d, "75621", "002", {{QStringLiteral("R4"), 1000.0}});
    wierszD(d, "75621", "001", {{QStringLiteral("R4"), 2500.5}});
    wierszD(d, "75615", "032",
            {{QStringLiteral("R4"), 300.0}, {QStringLiteral("R7"), 30.0}, {QStringLiteral("R8"), 3.0},
             {QStringLiteral("R11R"), 10.0}, {QStringLiteral("R11Z"), 5.0}});
    wierszD(d, "75616", "032", {{QStringLiteral("R4"), 200.0}});
    wierszD(d, "75615", "031", {{QStringLiteral("R4"), 1000.0}, {QStringLiteral("R7"), 100.0}});
    wierszD(d, "75615", "033", {{QStringLiteral("R7"), 6.0}});
    // Rows 8 to 11 have no lowered-rates column: R7 of paragraph 035 goes nowhere.
    wierszD(d, "75615", "035", {{QStringLiteral("R4"), 35.0}, {QStringLiteral("R7"), 99.0}, {QStringLiteral("R8"), 8.0}});
    // The chapter's sum row is no paragraph row, whatever its control number reads.
    wierszD(d, "75615", "032", {{QStringLiteral("R4"), 500.0}}, QStringLiteral("1"));

    ASSERT_TRUE(otworz(QStringLiteral("P"))) << komunikaty().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(m().WstawSumyZDochodow()) << m().OstatniBlad().toStdString();
    const struct {
        const char *pole;
        double kwota;
    } oczekiwane[] = {
        {"A2W", 1000.0},  {"A3W", 2500.5}, {"A4W", 500.0},   {"U4", 30.0},     {"UU4", 3.0},      {"UUU4", 0.0},
        {"UUU4R", 10.0},  {"UUU4Z", 5.0},  {"A5W", 1000.0},  {"U5", 100.0},    {"U6", 6.0},       {"U7", 0.0},
        {"A8W", 35.0},    {"UU8", 8.0},    {"A9W", 0.0},     {"A11W", 0.0},
        // Totals of A1: U1 of rows 4 to 7 only.
        {"A1WP", 5035.5}, {"U1", 136.0},   {"UU1P", 11.0},   {"UUU1P", 0.0},   {"UUU1PR", 10.0},  {"UUU1PZ", 5.0},
        // Row A12 and the earlier decisions are left as they were.
        {"A111W", 11.11}, {"UU111", 1.5},  {"AA4W", 4.44},
    };
    for (const auto &o : oczekiwane)
        EXPECT_DOUBLE_EQ(p(QString::fromLatin1(o.pole)).asFloat(), o.kwota) << o.pole;
    EXPECT_TRUE(m().MemP2->isEditing());
    // Kept by the next save.
    ASSERT_TRUE(m().ZapiszBiezace(QStringLiteral("P"), false)) << m().OstatniBlad().toStdString();
    EXPECT_DOUBLE_EQ(zapisane(QStringLiteral("A1WP"), p2).toDouble(), 5035.5);

    // Without a revenue report of the period every computed amount is 0.
    wykonaj(QStringLiteral("DELETE FROM JBSPRAWAKT WHERE TYPSPR='D'"));
    ASSERT_TRUE(m().WstawSumyZDochodow()) << m().OstatniBlad().toStdString();
    for (const char *pole : {"A1WP", "A2W", "A3W", "A4W", "U1", "U4", "UU1P", "UUU1PR", "UUU4Z"})
        EXPECT_DOUBLE_EQ(p(QString::fromLatin1(pole)).asFloat(), 0.0) << pole;
    EXPECT_DOUBLE_EQ(p(QStringLiteral("A111W")).asFloat(), 11.11);
    zamknij(QStringLiteral("P"));
}

} // namespace
