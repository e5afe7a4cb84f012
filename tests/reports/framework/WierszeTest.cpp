// Report rows moving between the report tables and the memory tables by
// position, for each shape of table: plain lists, the head with DU, the
// debt-by-title head, the one-record tables; the plan row's values, the sum of
// amounts, buffer mode, and saves that fail half-way; two workstations saving
// one version, each on its own connection.
#include "BazaTestowa.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "platform/base/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/dbui/ErrorText.h"
#include "support/TestDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <functional>
#include <thread>


namespace {

// The refusal of a save over another workstation's save of the same version.
const QString kZapisanaWTymCzasie = QStringLiteral(
    "Inna stacja robocza zapisała w tym czasie zmiany tej wersji sprawozdania; zmian z tej stacji nie zapisano. "
    "Wczytaj sprawozdanie ponownie i wprowadź je jeszcze raz.");

// Fixture for the row tests. A test begins a version with wersja, fills the module's memory table
// with wiersz, saves it with zapisz, and checks the result either in the database by SQL or, after
// Wczytaj, in the memory table with pole. Helpers that return a value use EXPECT, since
// googletest's ASSERT macros need a void function; a test goes on after such a failure.
class Wiersze : public BazaTestowa {
protected:
    // A begun (version 0) report of the type; its IDSPRAW.
    int wersja(ModulTestowy &m, const QString &typ)
    {
        // The header goes in through the module, so it takes the current plan row: a test that
        // needs a plan must call OtworzPlanBiezacy before this.
        const int id = m.DodajNaglowek(klucz(typ, kJb, 0, -1), false);
        EXPECT_GT(id, 0) << m.OstatniBlad().toStdString();
        // Only the header row is set to version 0; the registry JBSPRAWAKT keeps its own number. A
        // test that approves the version and builds on it sets the registry itself.
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET WERSJA=0 WHERE IDSPRAW=?"), {id});
        return id;
    }
    // Saves whatever the module's memory holds as the rows of version id. liczSume asks the save
    // to work out SumaKwot as well. The result is false on a refusal, and the reason is then in
    // OstatniBlad.
    bool zapisz(ModulTestowy &m, const QString &typ, int id, bool liczSume = false)
    {
        return m.ZapiszWTransakcji(id, liczSume, klucz(typ));
    }
    // Appends one record and leaves it posted as the current one. Fields not named in pola get no
    // value here, which several tests use to store a row without remarks or without a required
    // column.
    static void wiersz(db::MemTable *mem, const QList<QPair<QString, QVariant>> &pola)
    {
        // Opening on first use lets a test add or replace fields before its first row.
        if (!mem->active())
            mem->open();
        mem->append();
        for (const auto &[n, v] : pola)
            mem->fieldByName(n).setValue(v);
        mem->post();
    }
    // Reads a value by record number counted from 0, without moving the table's current record.
    static QVariant pole(db::MemTable *mem, int wiersz, const QString &nazwa)
    {
        return mem->rowValue(wiersz, mem->fieldByName(nazwa).index());
    }

    // Another workstation's connection to the same database: on the server an
    // attachment of its own; on the local storage the file under a second
    // name, which the data layer connects anew (one program shares one
    // connection per file name).
    db::ConnectionSettings drugaStacja()
    {
        // A copy, so changing the path below leaves the fixture's own connection settings as they
        // are.
        db::ConnectionSettings s = baza().settings();
        if (!serwer()) {
            // The link lies in the directory of the database file and both names lead to the same
            // data. It is made once and found again by a later call.
            const QString nazwa = QFileInfo(s.path).dir().filePath(QStringLiteral("stacja_b.sqlite"));
            if (!QFileInfo::exists(nazwa)) {
                EXPECT_TRUE(QFile::link(s.path, nazwa));
            }
            s.path = nazwa;
        }
        return s;
    }
    // The caller owns the connection and has to keep it alive longer than the modules whose
    // context points at it. Errors of open() pass to the caller, and the threads below catch them.
    static std::unique_ptr<db::Database> polacz(const db::ConnectionSettings &s)
    {
        auto d = std::make_unique<db::Database>(QStringLiteral("DBi_JB_B"));
        d->setSettings(s);
        d->open();
        return d;
    }
    // The amounts R1 of the version's rows by paragraph: "069=200|431=5".
    QString kwoty(int id)
    {
        // Reads through the fixture's connection, so a change made on another connection shows
        // here once it is committed. The paragraph is trimmed so that padding does not get into
        // the text. QString::number keeps six significant digits, enough for the small whole
        // amounts used here: 200.0 becomes "200".
        QStringList w;
        for (const auto &r : testing_support::wiersze(baza(), QStringLiteral("SELECT PAR, R1 FROM JBRB30 WHERE IDSPRAW=? "
                                                                            "ORDER BY PAR"),
                                                      {id}))
            w << r.at(0).toString().trimmed() + QLatin1Char('=') + QString::number(r.at(1).toDouble());
        return w.join(QLatin1Char('|'));
    }
    // Changes R1 of one record and leaves the other fields as loaded. The row counts from 0 as in
    // pole, while setRecNo counts from 1, so row 1 is record 2.
    static void ustaw(db::MemTable *mem, int wiersz, double r1)
    {
        mem->setRecNo(wiersz + 1);
        mem->edit();
        mem->fieldByName(QStringLiteral("R1")).setValue(r1);
        mem->post();
    }
    // A version of a Rb-30 report with the rows 069 (100) and 431 (5), saved by `m`.
    int wersjaZWierszami(ModulTestowy &m)
    {
        // Both rows stay in the memory of `m` after the save. With `m` the version is then at
        // 069=100|431=5, the starting point for the tests of two workstations, where row 0 is 069
        // and row 1 is 431.
        const int id = wersja(m, QStringLiteral("RB30"));
        wiersz(m.Mem, {{QStringLiteral("PAR"), QStringLiteral("069")}, {QStringLiteral("R1"), 100.0}});
        wiersz(m.Mem, {{QStringLiteral("PAR"), QStringLiteral("431")}, {QStringLiteral("R1"), 5.0}});
        EXPECT_TRUE(zapisz(m, QStringLiteral("RB30"), id)) << m.OstatniBlad().toStdString();
        return id;
    }
};

TEST_F(Wiersze, AListTableRoundTripsByPositionWithThePlanRowsClassification)
{
    // The plan row carries S1, 801 and 80101, and its PODTYP comes back so that the test can find
    // the same row in the module's plan.
    const int podtyp = dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"), {}, QStringLiteral("801"),
                                 QStringLiteral("80101"));
    ModulTestowy m(&kontekst, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    ASSERT_TRUE(m.OtworzPlanBiezacy(QStringLiteral("RB30")));
    // The module reads the plan from the current record, so the record is located before the
    // header is made; the header's PODTYP checked below comes from it.
    ASSERT_TRUE(m.rxqrJBSprawPlan->locate(QStringLiteral("PODTYP"), podtyp));
    EXPECT_EQ(m.PodtypPlanu(QStringLiteral("RB30")), podtyp);
    const int id = wersja(m, QStringLiteral("RB30"));
    EXPECT_EQ(liczba(QStringLiteral("SELECT PODTYP FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id}), podtyp);

    // DZIAL 999 contradicts the plan's 801 on purpose: the count below finds the row under 801
    // only if the save replaced what the memory held. The second row leaves DZIAL out and has to
    // get 801 too.
    wiersz(m.Mem, {{QStringLiteral("DZIAL"), QStringLiteral("999")}, {QStringLiteral("KOD"), QStringLiteral("G")},
                   {QStringLiteral("PAR"), QStringLiteral("069")}, {QStringLiteral("R1"), 100.5},
                   {QStringLiteral("R4"), 20.25}, {QStringLiteral("PAR4"), QStringLiteral("0")}});
    // The one row with remarks, which decides the value of JESTU after loading.
    wiersz(m.Mem, {{QStringLiteral("KOD"), QStringLiteral("M")}, {QStringLiteral("PAR"), QStringLiteral("431_1")},
                   {QStringLiteral("R5"), 3.0}, {QStringLiteral("UWAGI"), QStringLiteral("Zwrot dotacji")}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("RB30"), id)) << m.OstatniBlad().toStdString();

    // The head comes from the arguments and the unit's row; RODZ, DZIAL and
    // ROZDZIAL from the plan row whatever the memory held.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB30 WHERE IDSPRAW=? AND ID_JB=? AND ID_JST=? AND "
                                    "REGON='123456789' AND ROK='19' AND KWARTAL='4' AND RODZ='S1' AND DZIAL='801' AND "
                                    "ROZDZIAL='80101'"),
                     {id, kJb, kJst}),
              2);

    // Emptied so that the values checked next can only come from the database.
    m.Mem->emptyTable();
    ASSERT_TRUE(m.Wczytaj(QStringLiteral("RB30"), id));
    ASSERT_EQ(m.Mem->recordCount(), 2);
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("PAR")).toString(), QStringLiteral("069"));
    EXPECT_DOUBLE_EQ(pole(m.Mem, 0, QStringLiteral("R1")).toDouble(), 100.5);
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("IDSPRAW")).toInt(), id);
    // The last day of the period: the fourth quarter of 2019 ends on 2019-12-31.
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("DAT_SKW")).toDate(), QDate(2019, 12, 31));
    // JESTU tells whether the row has remarks: null for the first row, which has none, and "U" for
    // the second, which has "Zwrot dotacji".
    EXPECT_TRUE(pole(m.Mem, 0, QStringLiteral("JESTU")).isNull());
    EXPECT_EQ(pole(m.Mem, 1, QStringLiteral("PAR")).toString(), QStringLiteral("431_1"));
    EXPECT_EQ(pole(m.Mem, 1, QStringLiteral("JESTU")).toString(), QStringLiteral("U"));
    EXPECT_EQ(pole(m.Mem, 1, QStringLiteral("RODZ")).toString(), QStringLiteral("S1"));
}

TEST_F(Wiersze, Rb34RowsTakeSymbolPartAndStatusFromThePlan)
{
    // The two texts are the symbol and the part of the plan row; the stored row must show them as
    // SYMBOL 'A' and CZESC '85'.
    dodajPlan(QStringLiteral("RB34"), QStringLiteral("A"), QStringLiteral("85"));
    ModulTestowy m(&kontekst, QStringLiteral("JBRB34"), QStringLiteral("RB34"));
    ASSERT_TRUE(m.OtworzPlanBiezacy(QStringLiteral("RB34")));
    const int id = wersja(m, QStringLiteral("RB34"));
    // SYMBOL Z and STATUS 1 differ from what must be stored, A and 0, so a save that copied them
    // from the memory would give a count of 0.
    wiersz(m.Mem, {{QStringLiteral("SYMBOL"), QStringLiteral("Z")}, {QStringLiteral("STATUS"), QStringLiteral("1")},
                   {QStringLiteral("PAR"), QStringLiteral("001")}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("RB34"), id)) << m.OstatniBlad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRB34 WHERE IDSPRAW=? AND SYMBOL='A' AND CZESC='85' AND "
                                    "STATUS='0'"),
                     {id}),
              1);
}

TEST_F(Wiersze, TheAnnexWithDuLoadsAndSavesByPosition)
{
    // The plan and the header belong to type RBZZ, while the module works on the annex table under
    // the code RBZZDU.
    dodajPlan(QStringLiteral("RBZZ"), QStringLiteral("83"));
    ModulTestowy m(&kontekst, QStringLiteral("JBRBZZDU"), QStringLiteral("RBZZDU"));
    ASSERT_TRUE(m.OtworzPlanBiezacy(QStringLiteral("RBZZ")));
    const int id = wersja(m, QStringLiteral("RBZZ"));
    // DU and DZIAL have to be stored as entered. Unlike in the Rb-30 table, DZIAL is not taken
    // from the plan here, and only CZESC 83 is.
    wiersz(m.Mem, {{QStringLiteral("DU"), QStringLiteral("D")}, {QStringLiteral("DZIAL"), QStringLiteral("758")},
                   {QStringLiteral("R2"), 1.5}, {QStringLiteral("R6"), 2.5}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("RBZZ"), id)) << m.OstatniBlad().toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBRBZZDU WHERE IDSPRAW=? AND DU='D' AND CZESC='83' AND "
                                    "DZIAL='758' AND R6=2.5"),
                     {id}),
              1);
    m.Mem->emptyTable();
    ASSERT_TRUE(m.Wczytaj(QStringLiteral("RBZZ"), id));
    ASSERT_EQ(m.Mem->recordCount(), 1);
    // DU sits among the head fields, so a load that missed it would shift the fields after it; R2
    // is checked below for that reason.
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("DU")).toString(), QStringLiteral("D"));
    EXPECT_DOUBLE_EQ(pole(m.Mem, 0, QStringLiteral("R2")).toDouble(), 1.5);
}

TEST_F(Wiersze, DebtByTitleRowsStoreTheGroupCodeAndTheFullYear)
{
    // G1 is the group code that each row stores in PT.
    dodajPlan(QStringLiteral("PRBZ"), QStringLiteral("G1"));
    ModulTestowy m(&kontekst, QStringLiteral("JBPRBZK"), QStringLiteral("PRBZK"));
    ASSERT_TRUE(m.OtworzPlanBiezacy(QStringLiteral("PRBZ")));
    const int id = wersja(m, QStringLiteral("PRBZ"));
    // LP is an integer, KZN an amount and KZP a rate, so one row covers the kinds of field that
    // the sum has to tell apart.
    wiersz(m.Mem, {{QStringLiteral("LP"), 1}, {QStringLiteral("KZN"), 1000.0}, {QStringLiteral("KZW"), QStringLiteral("EUR")},
                   {QStringLiteral("KZP"), 2.75}, {QStringLiteral("KDZ"), QDate(2018, 5, 1)}});
    wiersz(m.Mem, {{QStringLiteral("LP"), 2}, {QStringLiteral("KZN"), 50.0}});
    // Counting is on, so the save fills SumaKwot: 1000 + 2.75 + 50 = 1052.75. With the positions 1
    // and 2 added it would be 1055.75.
    ASSERT_TRUE(zapisz(m, QStringLiteral("PRBZ"), id, true)) << m.OstatniBlad().toStdString();
    // The year is stored with four digits here, against '19' in the Rb-30 head, and the unit's
    // REGON is filled in although the memory rows did not hold it.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBPRBZK WHERE IDSPRAW=? AND PT='G1' AND ROK='2019' AND "
                                    "REGON='123456789' AND WK IS NULL"),
                     {id}),
              2);
    // Amounts and the interest rate count, the position does not.
    EXPECT_DOUBLE_EQ(m.SumaKwot, 1052.75);
    m.Mem->emptyTable();
    ASSERT_TRUE(m.Wczytaj(QStringLiteral("PRBZ"), id));
    ASSERT_EQ(m.Mem->recordCount(), 2);
    // The date in the middle of the row and the position of the second row show that fields past
    // the different head still land in their own places.
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("KDZ")).toDate(), QDate(2018, 5, 1));
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("PT")).toString(), QStringLiteral("G1"));
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("ROK")).toString(), QStringLiteral("2019"));
    EXPECT_EQ(pole(m.Mem, 1, QStringLiteral("LP")).toInt(), 2);
}

TEST_F(Wiersze, AOneRecordWriterRefusesAMemoryTableOfTheWrongLayoutAndKeepsTheStoredRow)
{
    dodajPlan(QStringLiteral("PRBN"), QStringLiteral("G1"));
    // The last argument makes this a module for a one-record table: its load gives one record to
    // edit, so the test edits instead of appending.
    ModulTestowy m(&kontekst, QStringLiteral("JBPRBN"), QStringLiteral("PRBN"), true);
    ASSERT_TRUE(m.OtworzPlanBiezacy(QStringLiteral("PRBN")));
    const int id = wersja(m, QStringLiteral("PRBN"));
    ASSERT_TRUE(m.Wczytaj(QStringLiteral("PRBN"), id));
    ASSERT_EQ(m.Mem->recordCount(), 1);   // nothing stored: one empty record
    m.Mem->edit();
    m.Mem->fieldByName(QStringLiteral("N")).setValue(10.0);
    m.Mem->post();
    ASSERT_TRUE(zapisz(m, QStringLiteral("PRBN"), id)) << m.OstatniBlad().toStdString();

    // A second module for the same table, whose memory has one field more than the layout. The
    // list tables in PositionListsAreNumberedInLoadOrder save with an extra field, but the
    // one-record writer has to refuse it.
    ModulTestowy inny(&kontekst, QStringLiteral("JBPRBN"), QStringLiteral("PRBN"), true);
    inny.Mem->addField(QStringLiteral("NADMIAR"), db::FieldType::Integer);
    wiersz(inny.Mem, {{QStringLiteral("N"), 99.0}});
    EXPECT_FALSE(zapisz(inny, QStringLiteral("PRBN"), id));
    // The stored 10 is still there and not 99, and the count of 1 shows that the old row was not
    // deleted before the refusal either.
    EXPECT_DOUBLE_EQ(wartosc(QStringLiteral("SELECT N FROM JBPRBN WHERE IDSPRAW=?"), {id}).toDouble(), 10.0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBPRBN WHERE IDSPRAW=?"), {id}), 1);
}

TEST_F(Wiersze, OneRecordTablesLoadOneRecordAndSaveTheCurrentOne)
{
    // The table's code is P but the header is of type ST: loading names the table's code, while
    // saving names the type of the report.
    ModulTestowy m(&kontekst, QStringLiteral("JBP2"), QStringLiteral("P"), true);
    const int id = wersja(m, QStringLiteral("ST"));
    ASSERT_TRUE(m.Wczytaj(QStringLiteral("P"), id));
    ASSERT_EQ(m.Mem->recordCount(), 1);
    // With nothing stored yet the load still gives a record, whose amounts are null and not 0.
    EXPECT_TRUE(pole(m.Mem, 0, QStringLiteral("A1WP")).isNull());
    m.Mem->edit();
    m.Mem->fieldByName(QStringLiteral("A1WP")).setValue(7.0);
    m.Mem->fieldByName(QStringLiteral("AA111W")).setValue(8.0);
    m.Mem->post();
    ASSERT_TRUE(zapisz(m, QStringLiteral("ST"), id)) << m.OstatniBlad().toStdString();
    // The memory is unchanged, so a second insert without a delete would leave two equal rows; the
    // counts below must stay at 1, for this version and for the whole table.
    ASSERT_TRUE(zapisz(m, QStringLiteral("ST"), id));   // a save replaces the row
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBP2 WHERE IDSPRAW=? AND A1WP=7 AND AA111W=8"), {id}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBP2")), 1);
}

TEST_F(Wiersze, PositionListsAreNumberedInLoadOrder)
{
    // The third value is the number that the first loaded row gets: the JBWS list counts from 1
    // and the JBUN list from 2.
    for (const auto &[tabela, kod, pierwszy] : {std::tuple{QStringLiteral("JBWS"), QStringLiteral("WS"), 1},
                                                std::tuple{QStringLiteral("JBUN"), QStringLiteral("UN"), 2}}) {
        ModulTestowy m(&kontekst, tabela, kod);
        // LP is not part of the stored layout. It is added before the first row opens the table,
        // and the load fills it.
        m.Mem->addField(QStringLiteral("LP"), db::FieldType::Integer);
        const int id = wersja(m, kod);
        // Saved out of order on purpose, so that the order 10, 20, 30 after the load has to come
        // from KOLEJ and not from the order of the inserts.
        for (int kolej : {30, 10, 20})
            wiersz(m.Mem, {{QStringLiteral("KOLEJ"), kolej}});
        ASSERT_TRUE(zapisz(m, kod, id)) << m.OstatniBlad().toStdString();
        m.Mem->emptyTable();
        ASSERT_TRUE(m.Wczytaj(kod, id));
        ASSERT_EQ(m.Mem->recordCount(), 3) << kod.toStdString();
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(pole(m.Mem, r, QStringLiteral("KOLEJ")).toInt(), (r + 1) * 10) << kod.toStdString();
            // Numbers follow the loaded order: for JBUN the rows with KOLEJ 10, 20 and 30 get LP
            // 2, 3 and 4.
            EXPECT_EQ(pole(m.Mem, r, QStringLiteral("LP")).toInt(), pierwszy + r) << kod.toStdString();
        }
    }
}

TEST_F(Wiersze, TablesStoringTheJstBeforeTheUnitLoadTheIdentifiersRight)
{
    ModulTestowy m(&kontekst, QStringLiteral("JBZS"), QStringLiteral("ZS"));
    // The family's memory table keeps ID_JB before ID_JST.
    m.Mem->clearFields();
    // The standard layout has ID_JST at index 2 and ID_JB at index 3. After the swap the memory
    // has them the other way round, so a load that copied both by plain position would exchange
    // the two identifiers.
    QVector<db::FieldDef> pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBZS"));
    std::swap(pola[2], pola[3]);
    m.Mem->addFieldDefs(pola);
    // Guards the swap itself: should the standard layout change, the test stops here instead of
    // passing without testing anything.
    ASSERT_EQ(m.Mem->fieldDefs().at(2).name, QStringLiteral("ID_JB"));
    const int id = wersja(m, QStringLiteral("ZS"));
    wiersz(m.Mem, {{QStringLiteral("KOLEJ"), 1}, {QStringLiteral("CURR"), 5.0}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("ZS"), id)) << m.OstatniBlad().toStdString();
    m.Mem->emptyTable();
    ASSERT_TRUE(m.Wczytaj(QStringLiteral("ZS"), id));
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("ID_JB")).toInt(), kJb);
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("ID_JST")).toInt(), kJst);
}

TEST_F(Wiersze, TheSumOfAmountsCountsAmountFieldsOnlyToTheCent)
{
    // JBWS rows mix amounts (PREV, CURR) with integers that are no amounts (KOLEJ, ID_S_SPRPO,
    // PARENT), which must stay out of the sum.
    ModulTestowy m(&kontekst, QStringLiteral("JBWS"), QStringLiteral("WS"));
    const int id = wersja(m, QStringLiteral("WS"));
    // 0.1 + 0.2 is 0.30000000000000004 in floating point; the stored amounts
    // keep their values, the sum is of cents.
    wiersz(m.Mem, {{QStringLiteral("PREV"), 0.1}, {QStringLiteral("CURR"), 0.2}, {QStringLiteral("KOLEJ"), 777},
                   {QStringLiteral("ID_S_SPRPO"), 5000}});
    // Less than half a cent, so it adds nothing: the raw total 0.1 + 0.2 - 0.004 = 0.296 rounds to
    // 0.30, and so does the sum of amounts rounded one by one.
    wiersz(m.Mem, {{QStringLiteral("CURR"), -0.004}, {QStringLiteral("PARENT"), 3}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("WS"), id, true)) << m.OstatniBlad().toStdString();
    // Compared exactly: EXPECT_DOUBLE_EQ allows a few units in the last place and would accept
    // 0.30000000000000004 as well.
    EXPECT_EQ(m.SumaKwot, 0.3);
    ASSERT_TRUE(zapisz(m, QStringLiteral("WS"), id, false));
    EXPECT_EQ(m.SumaKwot, 0.3);   // a save without counting leaves the sum
}

TEST_F(Wiersze, EmptyRowRemarksAreNullOnTheServerAndEmptyTextLocally)
{
    ModulTestowy m(&kontekst, QStringLiteral("JBNWS"), QStringLiteral("NWS"));
    const int id = wersja(m, QStringLiteral("NWS"));
    wiersz(m.Mem, {{QStringLiteral("DZIAL"), QStringLiteral("801")}, {QStringLiteral("UWAGI"), QStringLiteral("")}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("NWS"), id)) << m.OstatniBlad().toStdString();
    // One row is saved, so the count is 1 where the remarks become NULL and 0 where they stay a
    // text. A query for rows without remarks has to allow for both storages.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBNWS WHERE IDSPRAW=? AND UWAGI IS NULL"), {id}),
              serwer() ? 1 : 0);
}

TEST_F(Wiersze, BufferModeReadsOnlyThisWorkstationsRowsAndDropsBufId)
{
    // The buffer table is read without a report header; 555 is just a number that the two rows
    // below share.
    ModulTestowy m(&kontekst, QStringLiteral("JBRB33"), QStringLiteral("RB33"));
    // A field after the layout shows whether BUF_ID was copied into it.
    m.Mem->addField(QStringLiteral("EKSTRA"), db::FieldType::Integer);
    // Two workstations' rows for the same IDSPRAW, told apart by BUF_ID alone: P7 with amount 7
    // and P8 with amount 8.
    for (int buf : {7, 8})
        wykonaj(QStringLiteral("INSERT INTO BUF_JBRB33 (IDSPRAW, ID_JB, ID_JST, PAR, R1, BUF_ID) VALUES (555, ?, ?, "
                               "?, ?, ?)"),
                {kJb, kJst, QStringLiteral("P%1").arg(buf), double(buf), buf});
    // Both fields are set before the load: the mode chooses the BUF_ table and BufId becomes the
    // second condition of its query.
    m.TrybBufora = true;
    m.BufId = 8;
    EXPECT_EQ(m.ZapytanieTabeli(QStringLiteral("RB33")),
              QStringLiteral("SELECT * FROM BUF_JBRB33 WHERE IDSPRAW= :IDSPRAW AND BUF_ID=:BUF_ID ORDER BY IDD"));
    // Of the two rows stored under 555 only the one with BUF_ID 8 may arrive; a load that filtered
    // by IDSPRAW alone would give two.
    ASSERT_TRUE(m.Wczytaj(QStringLiteral("RB33"), 555));
    ASSERT_EQ(m.Mem->recordCount(), 1);
    EXPECT_EQ(pole(m.Mem, 0, QStringLiteral("PAR")).toString(), QStringLiteral("P8"));
    // SELECT * also returns BUF_ID. Copied by position past the end of the layout, its 8 would
    // land in EKSTRA.
    EXPECT_TRUE(pole(m.Mem, 0, QStringLiteral("EKSTRA")).isNull());
}

TEST_F(Wiersze, ASaveThatFailsHalfWayLeavesThePreviousRowsIntact)
{
    ModulTestowy m(&kontekst, QStringLiteral("JBZ2JEDNOSTKI"), QStringLiteral("ZJEDNOSTKI"));
    const int id = wersja(m, QStringLiteral("Z"));
    // The first save stores two complete rows, the state that must survive the failing save.
    wiersz(m.Mem, {{QStringLiteral("NUMER"), 1}, {QStringLiteral("PARENT"), 0}, {QStringLiteral("URZAD"), QStringLiteral("A")}});
    wiersz(m.Mem, {{QStringLiteral("NUMER"), 2}, {QStringLiteral("PARENT"), 1}, {QStringLiteral("URZAD"), QStringLiteral("B")}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("Z"), id)) << m.OstatniBlad().toStdString();

    // The third row breaks a NOT NULL column: the delete and the first two
    // inserts of this save are undone with it.
    m.Mem->first();
    // The first row is changed as well, so that a partly kept save would show: 'zmienione' in the
    // table means that an insert of the failed save stayed.
    m.Mem->edit();
    m.Mem->fieldByName(QStringLiteral("URZAD")).setValue(QStringLiteral("zmienione"));
    m.Mem->post();
    // PARENT and URZAD are left without a value, and the save fails on this last row after the
    // others have been written.
    wiersz(m.Mem, {{QStringLiteral("NUMER"), 3}});
    EXPECT_FALSE(zapisz(m, QStringLiteral("Z"), id));
    EXPECT_FALSE(m.OstatniBlad().isEmpty());
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZ2JEDNOSTKI WHERE IDSPRAW=?"), {id}), 2);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBZ2JEDNOSTKI WHERE URZAD='zmienione'")), 0);
    // The failed save has to end its transaction too. Left open, it would hold its locks and take
    // in the statements that follow on this connection.
    EXPECT_FALSE(baza().inTransaction());
}

TEST_F(Wiersze, AFamilySaveFailingAfterItsWritesLeavesNothingOfThem)
{
    ModulTestowy m(&kontekst, QStringLiteral("JBNWS"), QStringLiteral("NWS"));
    const int id = wersja(m, QStringLiteral("NWS"));
    wiersz(m.Mem, {{QStringLiteral("R1"), 1.0}});
    ASSERT_TRUE(zapisz(m, QStringLiteral("NWS"), id));
    wiersz(m.Mem, {{QStringLiteral("R1"), 2.0}});
    // Makes the family part of the save fail after it has written the rows. The memory then holds
    // two rows and the table one, so a count of 2 below would mean that the writes were kept.
    m.rodzina().zawiedzPoZapisie = true;   // e.g. its remarks could not be written
    EXPECT_FALSE(zapisz(m, QStringLiteral("NWS"), id));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBNWS WHERE IDSPRAW=?"), {id}), 1);
}

TEST_F(Wiersze, AnApprovedVersionIsNeverRewritten)
{
    ModulTestowy m(&kontekst, QStringLiteral("JBNWS"), QStringLiteral("NWS"));
    const int id = wersja(m, QStringLiteral("NWS"));
    // Approved from 1999-01-01 on, the boundary day included.
    for (const auto &[dataZak, zapisano] : {std::pair{QDate(1998, 12, 31), true}, std::pair{QDate(1999, 1, 1), false},
                                           std::pair{QDate(1999, 1, 2), false}}) {
        // The date is bound as a date on the server and as ISO text locally, where the year comes
        // first and text order equals date order. Each round overwrites the date of the one
        // before.
        wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET DATAZAK=? WHERE IDSPRAW=?"),
                {serwer() ? QVariant(dataZak) : QVariant(dataZak.toString(Qt::ISODate)), id});
        // The memory has no rows, so the first case also shows that saving an empty list succeeds.
        EXPECT_EQ(zapisz(m, QStringLiteral("NWS"), id), zapisano) << dataZak.toString().toStdString();
    }
}

TEST_F(Wiersze, AMemoryTableWithHandlersLoadsThroughThemWithTheSameValues)
{
    // The plain module saves and loads the two rows first; its memory is the pattern that the
    // table with handlers is compared with, field by field.
    ModulTestowy zwykly(&kontekst, QStringLiteral("JBNWS"), QStringLiteral("NWS"));
    const int id = wersja(zwykly, QStringLiteral("NWS"));
    wiersz(zwykly.Mem, {{QStringLiteral("DZIAL"), QStringLiteral("801")}, {QStringLiteral("R1"), 1.5},
                        {QStringLiteral("UWAGI"), QStringLiteral("uwaga")}});
    wiersz(zwykly.Mem, {{QStringLiteral("DZIAL"), QStringLiteral("900")}});
    ASSERT_TRUE(zapisz(zwykly, QStringLiteral("NWS"), id)) << zwykly.OstatniBlad().toStdString();
    ASSERT_TRUE(zwykly.Wczytaj(QStringLiteral("NWS"), id));

    // The family's own fields: one a new record fills, one calculated; the
    // version's key read-only for the forms.
    ModulTestowy zZdarzeniami(&kontekst, QStringLiteral("JBNWS"), QStringLiteral("NWS"));
    db::MemTable *mem = zZdarzeniami.Mem;
    // Both extra fields come after the standard layout, so the indexes of the stored fields are
    // the same in the two tables.
    mem->addField(QStringLiteral("ZRODLO"), db::FieldType::String, 10);
    mem->addField(QStringLiteral("OPIS"), db::FieldType::String, 20, db::FieldKind::Calculated);
    // Has to run for each loaded record as it does for one entered by hand: both rows come from
    // the database, yet ZRODLO reads "nowy".
    mem->onNewRecord = [](db::DataSet &ds) { ds.fieldByName(QStringLiteral("ZRODLO")).setValue(QStringLiteral("nowy")); };
    // Builds on DZIAL and JESTU, so it gives the right text only if it is calculated once the
    // loaded values are in the record.
    mem->onCalcFields = [](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("OPIS")).setValue(ds.fieldByName(QStringLiteral("DZIAL")).asString() + QLatin1Char('/')
                                                        + ds.fieldByName(QStringLiteral("JESTU")).asString());
    };
    mem->open();
    // The load must be able to fill this field although it is read-only, and leave it read-only
    // afterwards, as checked at the end.
    mem->fieldByName(QStringLiteral("IDSPRAW")).setReadOnly(true);
    ASSERT_TRUE(zZdarzeniami.Wczytaj(QStringLiteral("NWS"), id)) << zZdarzeniami.OstatniBlad().toStdString();

    ASSERT_EQ(mem->recordCount(), 2);
    // The plain table has neither ZRODLO nor OPIS, so its field count is the number of fields to
    // compare.
    const int stale = zwykly.Mem->fieldCount();
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < stale; ++i)
            EXPECT_EQ(mem->rowValue(r, i), zwykly.Mem->rowValue(r, i)) << r << " " << i;
    EXPECT_EQ(pole(mem, 0, QStringLiteral("ZRODLO")).toString(), QStringLiteral("nowy"));
    // Row 0 has remarks and gives "801/U"; row 1 has none, so its JESTU is null, reads as empty
    // text and gives "900/".
    EXPECT_EQ(pole(mem, 0, QStringLiteral("OPIS")).toString(), QStringLiteral("801/U"));
    EXPECT_EQ(pole(mem, 1, QStringLiteral("OPIS")).toString(), QStringLiteral("900/"));
    EXPECT_TRUE(mem->fieldByName(QStringLiteral("IDSPRAW")).readOnly());
    EXPECT_DOUBLE_EQ(pole(mem, 0, QStringLiteral("R1")).toDouble(), 1.5);
}

TEST_F(Wiersze, TheModuleHandsTheTypesDictionariesAndControlsToItsFamily)
{
    // Adds a chapter valid from 2000-01-01 to dkon. The dates are bound by storage, as dates on
    // the server and as ISO text locally.
    auto rozdzial = [this](const char *dzial, const char *rozdzial, const QDate &dkon) {
        const QDate dpocz(2000, 1, 1);
        wykonaj(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, DPOCZ, DKON) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(dzial), QString::fromLatin1(rozdzial),
                 serwer() ? QVariant(dpocz) : QVariant(dpocz.toString(Qt::ISODate)),
                 serwer() ? QVariant(dkon) : QVariant(dkon.toString(Qt::ISODate))});
    };
    // The test's own chapters in place of the classification the database is built with.
    wykonaj(QStringLiteral("DELETE FROM S_ROZDZ"));
    rozdzial("801", "80101", QDate(2099, 12, 31));
    rozdzial("801", "80102", QDate(2010, 12, 31));   // no longer valid at the period's end
    rozdzial("600", "60016", QDate(2099, 12, 31));

    ModulTestowy m(&kontekst, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    // The chapters offered depend on DZIAL of the current memory row. For 801 only 80101 is
    // expected, since 80102 ended in 2010; without a row the list is empty.
    const struct {
        const char *dzial;   // of the current memory row; nullptr: no row
        QStringList rozdzialy;
    } przypadki[] = {{"801", {"80101"}}, {"600", {"60016"}}, {nullptr, {}}};
    for (const auto &p : przypadki) {
        // Opened before it is emptied, because the first round comes here with a table that no row
        // has opened yet.
        if (!m.Mem->active())
            m.Mem->open();
        m.Mem->emptyTable();
        // The appended row stays current, and that is the record whose DZIAL the dictionary
        // follows.
        if (p.dzial)
            wiersz(m.Mem, {{QStringLiteral("DZIAL"), QString::fromLatin1(p.dzial)}});
        ASSERT_TRUE(m.OtworzSlownikiTypu(QStringLiteral("RB30"))) << m.OstatniBlad().toStdString();
        QStringList rozdzialy;
        // Read by record number, so the dictionary's own current record plays no part in the
        // comparison.
        for (int r = 0; r < m.rxqrS_Rozdz->recordCount(); ++r)
            rozdzialy << m.rxqrS_Rozdz->rowValue(r, m.rxqrS_Rozdz->fieldByName(QStringLiteral("ROZDZIAL")).index()).toString();
        EXPECT_EQ(rozdzialy, p.rozdzialy) << (p.dzial ? p.dzial : "(brak)");
    }

    // The module passes the call on to the family's memory table. The two calls form a pair:
    // without WznowKontrolki the controls would stay disabled.
    m.WstrzymajKontrolki();
    EXPECT_TRUE(m.Mem->controlsDisabled());
    m.WznowKontrolki();
    EXPECT_FALSE(m.Mem->controlsDisabled());
}

TEST_F(Wiersze, CollaboratorsRaiseWhereTheModuleAnswersFalseWithTheReason)
{
    ModulTestowy m(&kontekst, QStringLiteral("JBNWS"), QStringLiteral("NWS"));
    // Each case makes one failing request twice, directly to the collaborator and through the
    // module, and both have to give the same reason: an unknown table code, a header that does not
    // exist, an identifier of 0.
    const struct {
        std::function<void()> wspolpracownik;
        std::function<bool()> modul;
        QString powod;
    } przypadki[] = {
        {[&] { m.Wiersze().wczytaj(1, *m.Mem, QStringLiteral("XX")); },
         [&] { return m.WczytajWiersze(1, m.Mem, QStringLiteral("XX")); },
         QStringLiteral("Nieznany kod tabeli sprawozdania \"XX\".")},
        {[&] { m.Naglowki().zatwierdz(999999, 0); }, [&] { return m.Zatwierdz(999999); },
         QStringLiteral("Nie znaleziono nagłówka sprawozdania 999999.")},
        {[&] { m.Naglowki().usunWersje(0, 0); }, [&] { return m.UsunWersje(0, 0); },
         QStringLiteral("Nieprawidłowy identyfikator wersji sprawozdania.")},
    };
    for (const auto &p : przypadki) {
        try {
            p.wspolpracownik();
            // Reaching this line means that nothing was thrown. ADD_FAILURE does not leave the
            // test, so the module's half of the case is still checked.
            ADD_FAILURE() << "no exception: " << p.powod.toStdString();
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), p.powod);
        }
        EXPECT_FALSE(p.modul()) << p.powod.toStdString();
        // The three cases share one module, so the text must be that of the latest failure and not
        // one left from the case before.
        EXPECT_EQ(m.OstatniBlad(), p.powod);
    }
}

// ---- two workstations saving one version ----------------------------------------------------------

TEST_F(Wiersze, ASaveOverAVersionAnotherWorkstationSavedSinceItsRowsWereLoadedIsRefusedAndWritesNothing)
{
    dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"));
    // Declared before the context and the module that use it: locals are destroyed in reverse
    // order, so the connection goes last.
    const auto bazaB = polacz(drugaStacja());
    KontekstSesji kontekstB = kontekst;
    // The copied context differs from the fixture's in its connection alone. Both pointers are
    // replaced, so that nothing of module `b` runs over A's connection.
    kontekstB.DB_JB = kontekstB.DBi_JB = bazaB.get();
    ModulTestowy a(&kontekst, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    ModulTestowy b(&kontekstB, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    for (ModulTestowy *m : {&a, &b})
        ASSERT_TRUE(m->OtworzPlanBiezacy(QStringLiteral("RB30")));
    const int id = wersjaZWierszami(a);
    const QString typ = QStringLiteral("RB30");

    // B loads the version after A, changes the first row and saves; A then
    // changes the other row of what it loaded and saves.
    ASSERT_TRUE(a.Wczytaj(typ, id));
    ASSERT_TRUE(b.Wczytaj(typ, id));
    // B saves 069=200, while the memory of A still holds 100 for that row.
    ustaw(b.Mem, 0, 200);
    ASSERT_TRUE(zapisz(b, typ, id)) << b.OstatniBlad().toStdString();
    ustaw(a.Mem, 1, 7);
    // A save writes all the rows of the memory, so accepting this one would give 069=100|431=7 and
    // undo B's 200 without a word.
    EXPECT_FALSE(zapisz(a, typ, id));
    EXPECT_EQ(a.OstatniBlad(), kZapisanaWTymCzasie);
    EXPECT_EQ(kwoty(id), QStringLiteral("069=200|431=5"));
    EXPECT_FALSE(baza().inTransaction());

    // Loaded again, A's change goes in beside B's; now B's rows are the old ones.
    ASSERT_TRUE(a.Wczytaj(typ, id));
    // The memory of A now has 200 in row 0, so the same change of row 1 no longer costs B's
    // amount.
    ustaw(a.Mem, 1, 7);
    ASSERT_TRUE(zapisz(a, typ, id)) << a.OstatniBlad().toStdString();
    EXPECT_EQ(kwoty(id), QStringLiteral("069=200|431=7"));
    // B has loaded nothing since its own save and A has saved in between, so B is now the one
    // refused and its 300 must not appear.
    ustaw(b.Mem, 0, 300);
    EXPECT_FALSE(zapisz(b, typ, id));
    EXPECT_EQ(kwoty(id), QStringLiteral("069=200|431=7"));

    // A workstation's own saves follow each other without a load between them.
    ustaw(a.Mem, 0, 1);
    ASSERT_TRUE(zapisz(a, typ, id)) << a.OstatniBlad().toStdString();
    // The second save has no load before it. It passes only if the first one also brought up to
    // date what this module takes as the last known state of the version.
    ustaw(a.Mem, 0, 2);
    ASSERT_TRUE(zapisz(a, typ, id)) << a.OstatniBlad().toStdString();
    EXPECT_EQ(kwoty(id), QStringLiteral("069=2|431=7"));
}

// A header save (remarks, counts, flags of the listed versions) and a save of
// the rows are both saves of the version: whichever of them a workstation
// makes over the other's save since it loaded the version is refused, and
// the other's change stays.
TEST_F(Wiersze, HeaderAndRowSavesOverAnotherWorkstationsSaveSinceTheLoadAreRefused)
{
    dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"));
    const auto bazaB = polacz(drugaStacja());
    KontekstSesji kontekstB = kontekst;
    kontekstB.DB_JB = kontekstB.DBi_JB = bazaB.get();
    ModulTestowy a(&kontekst, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    ModulTestowy b(&kontekstB, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    for (ModulTestowy *m : {&a, &b})
        ASSERT_TRUE(m->OtworzPlanBiezacy(QStringLiteral("RB30")));
    const QString typ = QStringLiteral("RB30");
    // Reads the remarks stored in the header. value(0) gives an empty default instead of failing
    // if the query returns no row.
    const auto uwagi = [&](int id) {
        return testing_support::wiersze(baza(), QStringLiteral("SELECT UWAGI FROM JBSPRAWOZD WHERE IDSPRAW=?"), {id})
            .value(0)
            .value(0)
            .toString();
    };
    // The writers: the header's remarks, or the amount of the first row.
    struct Zapis {
        const char *opis;
        // znak says who writes, "A" or "B", and the writer turns it into a value that differs
        // between the two, so the stored data show whose save is in place.
        std::function<bool(ModulTestowy &, int id, const QString &znak)> zapisz;
    };
    const Zapis zapisy[] = {
        {"header",
         [&](ModulTestowy &m, int, const QString &znak) {
             // Edits the first record of the version list, which is the tested version because
             // WczytajWersje has to return exactly 1 for it.
             m.MemSprawozd->first();
             m.MemSprawozd->edit();
             m.MemSprawozd->fieldByName(QStringLiteral("Uwagi")).setValue(znak);
             m.MemSprawozd->post();
             return m.ZapiszNaglowek();
         }},
        {"rows",
         [&](ModulTestowy &m, int id, const QString &znak) {
             // B writes 200 and A writes 300 into the row 069; the other row keeps its 5.
             ustaw(m.Mem, 0, znak == QLatin1String("B") ? 200 : 300);
             return zapisz(m, typ, id);
         }},
    };
    const int id = wersjaZWierszami(a);
    // Runs all four pairs: header then header, header then rows, rows then header, rows then rows.
    // They share one version.
    for (const Zapis &pierwszy : zapisy)
        for (const Zapis &drugi : zapisy) {
            SCOPED_TRACE(std::string("B saves ") + pierwszy.opis + ", then A saves " + drugi.opis);
            // Both workstations load the header list and the rows again in each round, so that
            // they start level. After the round before, A's last save has left B with an old
            // state.
            for (ModulTestowy *m : {&a, &b}) {
                ASSERT_EQ(m->WczytajWersje(klucz(typ, kJb, 0, -1)), 1) << m->OstatniBlad().toStdString();
                ASSERT_TRUE(m->Wczytaj(typ, id)) << m->OstatniBlad().toStdString();
            }
            ASSERT_TRUE(pierwszy.zapisz(b, id, QStringLiteral("B"))) << b.OstatniBlad().toStdString();
            // Both the amounts and the remarks are taken down after B's save: a refused save of A
            // may touch neither, whichever kind of save it was.
            const QString kwotyB = kwoty(id), uwagiB = uwagi(id);
            EXPECT_FALSE(drugi.zapisz(a, id, QStringLiteral("A")));
            EXPECT_EQ(a.OstatniBlad(), kZapisanaWTymCzasie);
            EXPECT_EQ(kwoty(id), kwotyB);
            EXPECT_EQ(uwagi(id), uwagiB);
            EXPECT_FALSE(baza().inTransaction());
            // Loaded again, A's save goes in.
            ASSERT_GT(a.WczytajWersje(klucz(typ, kJb, 0, -1)), 0);
            ASSERT_TRUE(a.Wczytaj(typ, id));
            // The same save that was refused passes once the header and the rows are loaded again,
            // so it was the old state that stopped it and not the change itself.
            EXPECT_TRUE(drugi.zapisz(a, id, QStringLiteral("A"))) << a.OstatniBlad().toStdString();
        }
}

TEST_F(Wiersze, ASaveThatMeetsAnotherWorkstationsSaveOfTheVersionWaitsForItAndIsRefusedInWords)
{
    dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"));
    ModulTestowy a(&kontekst, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    ASSERT_TRUE(a.OtworzPlanBiezacy(QStringLiteral("RB30")));
    const int id = wersjaZWierszami(a);
    ASSERT_TRUE(a.Wczytaj(QStringLiteral("RB30"), id));
    // A's change waits in memory, ready to be saved while the thread of B holds its transaction
    // open.
    ustaw(a.Mem, 1, 7);

    // Workstation B, in a thread of its own, is in the middle of saving the
    // version when A saves: A waits for it and, once B's save is committed,
    // is refused in words (on the server the engine reports the conflict of
    // the two updates).
    const db::ConnectionSettings s = drugaStacja();
    QSemaphore zaczeta;
    QString bladB;
    // B opens and uses its connection entirely inside this thread. It records the change of the
    // version and then the new amount in one transaction, so A sees both or neither.
    std::thread stacjaB([&] {
        try {
            auto bazaB = polacz(s);
            bazaB->startTransaction();
            NaglowkiSprawozdan(*bazaB).zapiszZmiane(id, std::nullopt);
            db::execute(*bazaB, QStringLiteral("UPDATE JBRB30 SET R1=200 WHERE IDSPRAW=? AND PAR='069'"), {id});
            // Released only after B's writes, so that A's save begins when they are in place but
            // not committed. The 400 ms after it keep the transaction open while A runs into it.
            zaczeta.release();
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            bazaB->commit();
        } catch (const std::exception &e) {
            // An exception leaving a std::thread ends the program, so it is kept as text for the
            // test to report. The semaphore is released here too, or the test would wait in
            // acquire() for good.
            bladB = db::errorText(e);
            zaczeta.release();
        }
    });
    zaczeta.acquire();
    // Kept in a variable and checked later: an ASSERT that left the test before join() would
    // destroy a running thread, which ends the program.
    const bool zapisano = zapisz(a, QStringLiteral("RB30"), id);
    stacjaB.join();
    // Safe to read only after join(), as the thread writes bladB.
    ASSERT_TRUE(bladB.isEmpty()) << bladB.toStdString();
    EXPECT_FALSE(zapisano);
    EXPECT_EQ(a.OstatniBlad(), kZapisanaWTymCzasie);
    EXPECT_EQ(kwoty(id), QStringLiteral("069=200|431=5"));
}

// A new version is made from the rows this workstation loaded, so it takes
// the version it builds on as a save would: another workstation's save since
// the load (here: approval undone, saved, approved again), or a save in
// progress at that moment, refuses it; no header is left, and once the rows
// are loaded again the new version carries the other workstation's change.
TEST_F(Wiersze, ANewVersionFromRowsAnotherWorkstationSavedSinceTheLoadIsRefused)
{
    dodajPlan(QStringLiteral("RB30"), QStringLiteral("S1"));
    const auto bazaB = polacz(drugaStacja());
    KontekstSesji kontekstB = kontekst;
    kontekstB.DB_JB = kontekstB.DBi_JB = bazaB.get();
    ModulTestowy a(&kontekst, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    ModulTestowy b(&kontekstB, QStringLiteral("JBRB30"), QStringLiteral("RB30"));
    for (ModulTestowy *m : {&a, &b})
        ASSERT_TRUE(m->OtworzPlanBiezacy(QStringLiteral("RB30")));
    const QString typ = QStringLiteral("RB30");
    // Counts the headers of this type in all versions, to show that a refused new version leaves
    // none behind.
    const auto naglowkow = [&] { return liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE TYPSPR='RB30'")); };
    // The save in progress runs on a connection of its own (locally the file
    // under a third name: B's module holds the second).
    db::ConnectionSettings s = baza().settings();
    if (!serwer()) {
        const QString nazwa = QFileInfo(s.path).dir().filePath(QStringLiteral("stacja_c.sqlite"));
        if (!QFileInfo::exists(nazwa)) {
            EXPECT_TRUE(QFile::link(s.path, nazwa));
        }
        s.path = nazwa;
    }

    // B's save, given the version and the amount of row 069; either finished
    // before A makes its version or in progress on B's connection while A does.
    struct Przypadek {
        const char *opis;
        // False: B's whole save is finished before A makes the new version. True: B's transaction
        // is still open at that moment.
        bool wTrakcie;
    };
    // Not constant: after each case it moves on to the version just made, which the next case
    // builds on.
    int id = wersjaZWierszami(a);
    // The registry names version 0 as the current one, as a begun report's does.
    wykonaj(QStringLiteral("UPDATE JBSPRAWAKT SET WERSJA=0 WHERE IDSPRAW=?"), {id});
    ASSERT_TRUE(a.Zatwierdz(id)) << a.OstatniBlad().toStdString();
    // Grows by 100 with each case. The new version carries B's 200 over, so writing 200 again
    // would change nothing and the comparison with przed would fail.
    double kwotaB = 200;
    for (const Przypadek p : {Przypadek{"a save finished before", false}, Przypadek{"a save in progress", true}}) {
        SCOPED_TRACE(p.opis);
        ASSERT_TRUE(a.Wczytaj(typ, id)) << a.OstatniBlad().toStdString();
        // The state before B's save; the amounts must differ from it later, which proves that B's
        // change was really committed.
        const QString przed = kwoty(id);
        const int przedNaglowkow = naglowkow();
        QSemaphore zaczeta;
        QString bladB;
        // Stays without a thread in the first case, which is why joinable() is asked before
        // join().
        std::thread stacjaB;
        if (!p.wTrakcie) {
            // An approved version cannot be saved, so B undoes the approval, loads, changes, saves
            // and approves again. The version ends as approved as it was when A loaded it, and
            // only the save in between gives a reason to refuse A.
            ASSERT_TRUE(b.CofnijZatwierdzenie(id)) << b.OstatniBlad().toStdString();
            ASSERT_TRUE(b.Wczytaj(typ, id)) << b.OstatniBlad().toStdString();
            ustaw(b.Mem, 0, kwotaB);
            ASSERT_TRUE(zapisz(b, typ, id)) << b.OstatniBlad().toStdString();
            ASSERT_TRUE(b.Zatwierdz(id)) << b.OstatniBlad().toStdString();
        } else {
            // B's save in progress: the writes come before the release, and the transaction stays
            // open for 400 ms while A tries to make its version.
            stacjaB = std::thread([&] {
                try {
                    auto baza = std::make_unique<db::Database>(QStringLiteral("DBi_JB_C"));
                    baza->setSettings(s);
                    baza->open();
                    baza->startTransaction();
                    NaglowkiSprawozdan(*baza).zapiszZmiane(id, std::nullopt);
                    db::execute(*baza, QStringLiteral("UPDATE JBRB30 SET R1=? WHERE IDSPRAW=? AND PAR='069'"), {kwotaB, id});
                    zaczeta.release();
                    std::this_thread::sleep_for(std::chrono::milliseconds(400));
                    baza->commit();
                } catch (const std::exception &e) {
                    bladB = db::errorText(e);
                    zaczeta.release();
                }
            });
            zaczeta.acquire();
        }
        // Returns the IDSPRAW of the new version, or 0 when refused. Like the save above it is
        // checked only after the thread has been joined.
        const int nowa = a.UtworzWersje(id, klucz(typ, kJb, 0, -1));
        if (stacjaB.joinable())
            stacjaB.join();
        ASSERT_TRUE(bladB.isEmpty()) << bladB.toStdString();
        EXPECT_EQ(nowa, 0);
        EXPECT_EQ(a.OstatniBlad(), kZapisanaWTymCzasie);
        // The new header is part of the refused work, so the number of headers has to be what it
        // was before the case.
        EXPECT_EQ(naglowkow(), przedNaglowkow);
        EXPECT_NE(kwoty(id), przed);
        EXPECT_FALSE(baza().inTransaction());

        // Loaded again, the new version carries B's change; it is approved
        // for the next case to build on.
        ASSERT_TRUE(a.Wczytaj(typ, id)) << a.OstatniBlad().toStdString();
        const int nastepna = a.UtworzWersje(id, klucz(typ, kJb, 0, -1));
        ASSERT_GT(nastepna, 0) << a.OstatniBlad().toStdString();
        // The new version starts with the rows of the one it builds on, including B's amount, for
        // example 069=200|431=5 after the first case.
        EXPECT_EQ(kwoty(nastepna), kwoty(id));
        EXPECT_EQ(naglowkow(), przedNaglowkow + 1);
        ASSERT_TRUE(a.Zatwierdz(nastepna)) << a.OstatniBlad().toStdString();
        id = nastepna;
        kwotaB += 100;
    }
}

// Every report table: the memory layout has two fields more than the insert
// has parameters (six for the debt-by-title tables), and the insert names the
// stored columns after IDD.
TEST(TabeleSprawozdan, InsertTextsMatchTheMemoryLayoutOfEveryTable)
{
    // The list is written out by hand, so a new report table is covered only after it is added
    // here.
    const QStringList tabele = {"JBD2", "JBD2SUM", "JBW2", "JBW2SUM", "JBNWS", "JBP2", "JBU2", "JBRBST", "JBWS",
                                "JBUN", "JBUZ", "JBN21", "JBN21B", "JBZN2", "JBZ2", "JBZ2KZ", "JBZ2PW", "JBZ2KP",
                                "JBZ2ZB", "JBZ2JEDNOSTKI", "JBN2", "JBPRBN", "JBPRBZE", "JBPRBZF", "JBPRBZK",
                                "JBPRBZP", "JBRB30", "JBRB31", "JBRB32", "JBRB33", "JBRB34", "JBRB50", "JBRBZZ",
                                "JBRBZZDU", "JBBILJ", "JBZS", "JBFJ"};
    for (const QString &t : tabele) {
        // The parameters are taken from the text of the insert itself. The plain TEST is enough
        // because nothing here needs a database.
        const QStringList parametry = db::sql::paramNames(TabeleSprawozdan::TekstWstawiania(t));
        const auto pola = TabeleSprawozdan::PolaPamieci(t);
        const int nadmiar = TabeleSprawozdan::JestTabelaPRB(t) ? 6 : 2;
        // An insert with 30 parameters, for example, needs a layout of 32 fields, or 36 for a
        // debt-by-title table. A column added on one side only breaks the equality.
        EXPECT_EQ(pola.size(), parametry.size() + nadmiar) << t.toStdString();
        EXPECT_EQ(pola.first().name, QStringLiteral("IDD")) << t.toStdString();
        EXPECT_EQ(pola.last().name, QStringLiteral("JESTU")) << t.toStdString();
        if (t != QLatin1String("JBD2SUM") && t != QLatin1String("JBW2SUM")) {
            // Rows move by position, so DAT_SKW has to be the fourteenth field; the two SUM tables
            // are left out of this check.
            EXPECT_EQ(pola.at(13).name, QStringLiteral("DAT_SKW")) << t.toStdString();
        }
    }
}

} // namespace
