// Building a new database on the storage under test (ORVENA_TEST_ENGINE):
// the layout of the program's catalogue, seed rows, the version record, the
// first administrator, generated keys, older layouts and failed builds.
#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/BudowaBazy.h"
#include "platform/base/Errors.h"
#include "support/TestDb.h"
#include "PomocTestow.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QLockFile>
#include <chrono>
#include <future>
#include <memory>

using db::schema::Catalogue;
using db::schema::TableDef;
using testing_support::engineUnderTest;

namespace {

db::ConnectionSettings ustawienia(const QTemporaryDir &dir, const QString &nazwa = QStringLiteral("baza"))
{
    return testing_support::ustawieniaPliku(dir.filePath(nazwa + testing_support::rozszerzenieBazy()));
}

std::unique_ptr<db::Database> otworz(const db::ConnectionSettings &s)
{
    auto d = std::make_unique<db::Database>(QStringLiteral("DB_JB"));
    d->setSettings(s);
    d->open();
    return d;
}

using testing_support::kolumny;
using testing_support::wiersze;

int liczba(db::Database &d, const QString &tabela)
{
    return testing_support::liczba(d, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabela));
}

QString tekst(const QVariant &v)
{
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString().trimmed();
}

// One database of the program's layout, built once for the read-only checks.
class ZbudowanaBaza : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_katalog = std::make_unique<QTemporaryDir>();
        s_ustawienia = ustawienia(*s_katalog);
        BudowaBazy().utworzBaze(s_ustawienia);
    }
    static void TearDownTestSuite() { s_katalog.reset(); }
    void SetUp() override { m_baza = otworz(s_ustawienia); }

    db::Database &baza() { return *m_baza; }

    static std::unique_ptr<QTemporaryDir> s_katalog;
    static db::ConnectionSettings s_ustawienia;
    std::unique_ptr<db::Database> m_baza;
};

std::unique_ptr<QTemporaryDir> ZbudowanaBaza::s_katalog;
db::ConnectionSettings ZbudowanaBaza::s_ustawienia;

} // namespace

// The structure read whole at once, as the upgrade's check against the
// catalogue reads it, is the structure read table by table.
TEST_F(ZbudowanaBaza, TheStructureReadWholeIsTheStructureReadTableByTable)
{
    const QStringList calosc = pomoc::struktura(baza(), true);
    EXPECT_GT(calosc.size(), 500);
    EXPECT_EQ(calosc, pomoc::struktura(baza(), false));
}

TEST_F(ZbudowanaBaza, HasEveryTableOfTheLayoutWithColumnsInCatalogueOrder)
{
    const QList<TableDef> uklad = SchemaCatalogue().layout(WersjaBazy());
    QStringList oczekiwane;
    for (const TableDef &t : uklad) {
        oczekiwane << t.name;
        EXPECT_EQ(kolumny(baza(), t.name), t.columnNames()) << t.name.toStdString();
    }
    if (baza().engine() == db::Engine::SQLite)
        oczekiwane << QStringLiteral("GEN_VALUES");
    // The server's: the local government's budget-result tables besides.
    else
        oczekiwane << QStringLiteral("F2H") << QStringLiteral("BUF_F2H") << QStringLiteral("F2UZUPELNIENIE")
                   << QStringLiteral("BUF_F2UZUPELNIENIE");
    QStringList jest;
    for (const QString &t : baza().tables())
        jest << t.toUpper();
    jest.sort();
    oczekiwane.sort();
    EXPECT_EQ(jest, oczekiwane);

    // Columns the upgrades added up to the program's version are there, with
    // the buffer identifier last in the buffer copies.
    EXPECT_EQ(kolumny(baza(), QStringLiteral("USER_")).last(), QStringLiteral("LOGIN"));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("JBSPRAWOZD")).last(), QStringLiteral("ZMIANA"));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("BUF_JBSPRAWOZD")).mid(36), QStringList({"WERPROG", "CZAST", "ZMIANA", "BUF_ID"}));
    EXPECT_EQ(kolumny(baza(), QStringLiteral("JBDOP")).indexOf(QStringLiteral("PROCENTUDZIALU")), 37);
}

TEST_F(ZbudowanaBaza, StandardSqliteToolsCheckCopyAndQueryTheFileWhileTheProgramSortsThePolishWay)
{
    if (baza().isServer())
        GTEST_SKIP() << "the local database file";
    const QString plik = s_ustawienia.path;
    const QString kopia = s_katalog->filePath(QStringLiteral("kopia.sqlite"));
    const QString wybrane = QStringLiteral("SELECT DISTINCT NAZWA FROM S_JSTWYK WHERE NAZWA IN "
                                           "('Mława', 'Łódź', 'Lubliniec', 'Łomża', 'Lublin') ORDER BY NAZWA");
    const struct {
        QString plik;
        QString sql;
        QStringList wynik;
    } przypadki[] = {
        {plik, QStringLiteral("PRAGMA integrity_check"), {QStringLiteral("ok")}},
        {plik, QStringLiteral("VACUUM INTO '%1'").arg(kopia), {}},
        {kopia, QStringLiteral("PRAGMA integrity_check"), {QStringLiteral("ok")}},
        // The tool's own order: Polish letters after every plain one.
        {kopia, wybrane, {"Lublin", "Lubliniec", "Mława", "Łomża", "Łódź"}},
        {plik, QStringLiteral("SELECT COUNT(*) FROM JBS_RODZJEDN WHERE RODZ_JEDN > ''"),
         {QString::number(testing_support::liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_RODZJEDN")))}},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.sql.toStdString());
        QString blad;
        EXPECT_EQ(testing_support::zwyklySqlite(c.plik, c.sql, &blad), c.wynik);
        EXPECT_EQ(blad, QString());
    }
    // The program's own queries keep the Polish order.
    QStringList nazwy;
    for (const QVariantList &w : wiersze(baza(), wybrane))
        nazwy << w.value(0).toString();
    EXPECT_EQ(nazwy, QStringList({"Lublin", "Lubliniec", "Łomża", "Łódź", "Mława"}));
}

TEST_F(ZbudowanaBaza, RecordsTheDatabaseVersion)
{
    const auto w = wiersze(baza(), QStringLiteral("SELECT KOD, OPIS, PARSTR, PARDAT, IDPAR FROM CONF "
                                                  "WHERE KOD IN ('WerPl', 'WerP') ORDER BY KOD"));
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(tekst(w[0][0]), QStringLiteral("WerP"));
    EXPECT_EQ(tekst(w[1][0]), QStringLiteral("WerPl"));
    EXPECT_EQ(tekst(w[1][1]), QStringLiteral("Wersja bazy Marvesa"));
    // The layout version is derived from the catalogue (WersjaBazy); the
    // shipped one is pinned here, since every installation records it: a
    // table, column or seed row of a newer version changes it on purpose.
    const char *zmiana = "the layout version changed: a table, column or seed row of a newer version raised it; "
                         "if that is the new step's version, pin it and its day (WersjaBazy.cpp) here";
    EXPECT_EQ(WersjaBazy(), QStringLiteral("4.0.91")) << zmiana;
    EXPECT_EQ(DataWersjiBazy(), QDate(2019, 2, 20)) << zmiana;
    for (const auto &r : w) {
        EXPECT_EQ(tekst(r[2]), WersjaBazy());
        EXPECT_EQ(r[3].toDate(), DataWersjiBazy());
        EXPECT_GT(r[4].toInt(), 0);
    }
    EXPECT_NE(w[0][4].toInt(), w[1][4].toInt());
    const auto g = wiersze(baza(), QStringLiteral("SELECT PARNUM, OPIS FROM CONF WHERE KOD = 'IsGrpw'"));
    ASSERT_EQ(g.size(), 1);
    EXPECT_EQ(g[0][0].toInt(), 0);
    EXPECT_EQ(tekst(g[0][1]), QStringLiteral("Postać Rb-28S(W)"));
}

TEST_F(ZbudowanaBaza, LeavesTheFirstRunAndTheFirstPeriodToTheWizards)
{
    // S_JSTWYK comes filled: the first-run wizard picks the JST from it.
    for (const char *t : {"PARAMS", "OKRES", "OKRESD", "JSTOBS", "JBOBS", "JBDOP", "JSTDOP",
                          "JBSPRAWOZD", "JBSPRAWAKT", "JBSPRAWPLAN", "ZDARZEN"})
        EXPECT_EQ(liczba(baza(), QString::fromLatin1(t)), 0) << t;
}

TEST_F(ZbudowanaBaza, HoldsTheSeedRows)
{
    for (const QString &t : SchemaSeedTables()) {
        const auto dane = SchemaSeed(t);
        ASSERT_TRUE(dane);
        // CONF holds the version rows and the record of every start's repairs
        // besides its seed rows, JBS_BLEDY the rule P_U1_3 that those repairs
        // add (P_UUU5Z_1, their other rule, comes with the seed rows).
        // S_OBIEKTYWERSJE the template versions of this program's printouts
        // that those repairs write.
        const int dodatkowe = t == QLatin1String("CONF")              ? 3
                              : t == QLatin1String("JBS_BLEDY")       ? 1
                              : t == QLatin1String("S_OBIEKTYWERSJE") ? 52
                                                                      : 0;
        EXPECT_EQ(liczba(baza(), t), int(dane->rows.size()) + dodatkowe) << t.toStdString();
    }
    QString kolejnosc;
    for (const auto &r : wiersze(baza(), QStringLiteral("SELECT OKRES FROM S_OKRESNR ORDER BY NUMER")))
        kolejnosc += tekst(r[0]);
    EXPECT_EQ(kolejnosc, QStringLiteral("ABC1DEF2GHI3JKL4"));

    const auto d = wiersze(baza(), QStringLiteral("SELECT NAZWA, NAZWAS FROM S_TYPSPR WHERE TYPSPR = 'D'"));
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(tekst(d[0][0]), QStringLiteral("Sprawozdanie o dochodach budżetowych"));
    EXPECT_EQ(tekst(d[0][1]), QStringLiteral("Rb-27S"));

    // Every type owed in some period has a name, and every type of the
    // rights pattern is a known type (the users dialog joins them).
    EXPECT_EQ(liczba(baza(), QStringLiteral("JBS_TYPOKR T WHERE NOT EXISTS (SELECT 1 FROM S_TYPSPR S WHERE S.TYPSPR = T.TYPSPR)")), 0);
    EXPECT_EQ(liczba(baza(), QStringLiteral("RIGHPAT R WHERE MODUL = 'Sprawozdania' AND NOT EXISTS "
                                            "(SELECT 1 FROM S_TYPSPR S WHERE S.TYPSPR = R.OPCJA)")),
              0);
    // Every period code of the owed types is a numbered period.
    EXPECT_EQ(liczba(baza(), QStringLiteral("JBS_TYPOKR T WHERE NOT EXISTS (SELECT 1 FROM S_OKRESNR O WHERE O.OKRES = T.OKRES)")), 0);
    // A unit group owes only the group balance sheet, at the end of the year.
    const auto r = wiersze(baza(), QStringLiteral("SELECT TYPSPR, OKRES FROM JBS_TYPOKR WHERE GMPW LIKE '%R%'"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(tekst(r[0][0]), QStringLiteral("BILL"));
    EXPECT_EQ(tekst(r[0][1]), QStringLiteral("4"));
}

// The rules of a report type in force on a day (the day after a period), by
// function (Rb-27S and Rb-28S with the three rules of the classification in
// force); a function in force twice on a day reports its finding twice,
// which only the two tax relief rules of 2007 and 2010 of one name do.
TEST_F(ZbudowanaBaza, RuleDictionaryHoldsOneRuleSetPerDay)
{
    struct Przypadek {
        QDate dzien;
        const char *typ;
        int ile;
        int rozne = ile;
    } przypadki[] = {
        // Until the third quarter of 2008: the 2007 forms of the balance family
        // (the balance sheet's with the six of its totals, in force in every form).
        // (Rb-27S and Rb-28S with the program's rule of their chapters' sum rows.)
        {QDate(2008, 7, 1), "FJ", 15}, {QDate(2008, 7, 1), "BILJ", 18}, {QDate(2008, 7, 1), "ZS", 5},
        {QDate(2008, 7, 1), "D", 6}, {QDate(2008, 7, 1), "W", 8},
        // From the fourth quarter of 2008: the new statement of the fund.
        {QDate(2008, 10, 1), "FJ", 22}, {QDate(2008, 10, 1), "BILJ", 17}, {QDate(2008, 10, 1), "ZS", 5},
        {QDate(2007, 9, 30), "BILJ", 0},
        {QDate(2008, 10, 1), "D", 6}, {QDate(2008, 10, 1), "W", 8},
        {QDate(2020, 1, 1), "FJ", 22},
        // Commitments against the plan from 2010.
        {QDate(2009, 12, 31), "W", 8}, {QDate(2010, 1, 1), "W", 9},
        // The sum rows of Rb-50 and Rb-27ZZ (its supplementary parts too).
        {QDate(2019, 1, 1), "RB50", 1}, {QDate(2019, 1, 1), "RBZZ", 2},
        // Tax reliefs: P_U1_3, the two sums over chapters 75615 and 75616 of
        // 2007 and the 42 rules of 2010 (two of them of the 2007 names).
        // With them the program's sums of row A1 (execution and reliefs).
        {QDate(2009, 12, 31), "P", 5}, {QDate(2010, 1, 1), "P", 47, 45},
        {QDate(2006, 12, 31), "ST", 1}, {QDate(2007, 1, 1), "ST", 0},
        // Rb-30: the six totals of its form (the program's own), with net
        // current assets from 2012; the totals of Rb-31 to Rb-34.
        {QDate(2011, 12, 31), "RB30", 6}, {QDate(2012, 1, 1), "RB30", 8}, {QDate(2019, 1, 1), "RB31", 5},
        {QDate(2005, 1, 1), "RB32", 4}, {QDate(2019, 1, 1), "RB33", 7}, {QDate(2019, 1, 1), "RB34", 4},
        // The lost-income request: the totals of its layout until 2002 (in
        // force through the day after the year 2002), then of the layout from 2003.
        {QDate(2003, 1, 1), "U", 5}, {QDate(2003, 1, 2), "U", 3}, {QDate(2020, 1, 1), "U", 3},
        // The liabilities report: the 162 rules of the forms of 2008.
        // Before it the program's twelve sums of row E of the form until 2007,
        // and the receivables' twelve of row N (ended with 2007, as the steps
        // of the ladder end every rule of those forms; on the day after 2007
        // alone, the day the year's report is verified on, the same twelve
        // of row N again, and of row E the five columns whose sum no rule of
        // 2008 checks: rows of their own, which those steps leave alone).
        {QDate(2007, 12, 31), "Z", 12}, {QDate(2008, 1, 1), "Z", 162 + 5}, {QDate(2008, 1, 2), "Z", 162},
        {QDate(2007, 12, 31), "N", 12}, {QDate(2008, 1, 1), "N", 12}, {QDate(2008, 1, 2), "N", 0},
        {QDate(2019, 1, 1), "PRBN", 12}, {QDate(2019, 1, 1), "PRBZ", 12},
    };
    const QString wTabeli = QStringLiteral("SELECT FUNKCJA FROM %1 WHERE TYPSPR = ? AND DPOCZ <= ? AND DKON >= ?");
    for (const auto &p : przypadki) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromLatin1(p.typ), p.dzien.toString(Qt::ISODate)).toStdString());
        QStringList funkcje;
        for (const char *t : {"JBS_BLEDY", "JBS_BLEDYPL"})
            for (const auto &r : wiersze(baza(), wTabeli.arg(QString::fromLatin1(t)), {QString::fromLatin1(p.typ), p.dzien, p.dzien}))
                funkcje << tekst(r[0]);
        EXPECT_EQ(funkcje.size(), p.ile) << funkcje.join(QLatin1Char(' ')).toStdString();
        funkcje.removeDuplicates();
        EXPECT_EQ(funkcje.size(), p.rozne);
    }
}

TEST_F(ZbudowanaBaza, HasAnAdministratorWithEveryRight)
{
    const auto u = wiersze(baza(), QStringLiteral("SELECT USERID, LOGIN, PTYPE, PAS FROM USER_"));
    ASSERT_EQ(u.size(), 1);
    EXPECT_EQ(tekst(u[0][0]), BudowaBazy::idAdministratora());
    EXPECT_EQ(tekst(u[0][1]), QStringLiteral("ADMIN"));
    EXPECT_EQ(u[0][2].toInt(), 0); // no password: the first login asks none
    EXPECT_TRUE(u[0][3].isNull());

    EXPECT_EQ(liczba(baza(), QStringLiteral("RIGHTS")), liczba(baza(), QStringLiteral("RIGHPAT")));
    EXPECT_EQ(liczba(baza(), QStringLiteral("RIGHTS WHERE USERID = 'ADM' AND VAL1 = 'Tak'")), liczba(baza(), QStringLiteral("RIGHPAT")));
    for (const char *prawo : {"Administrator", "Wszystkie JB", "Wszystkie sprawozdania", "Funkcje specjalne", "Inicjalizacja okresu spr."})
        EXPECT_EQ(wiersze(baza(), QStringLiteral("SELECT COUNT(*) FROM RIGHTS WHERE GRUPA = 'Uprawnienia' AND OPCJA = ?"),
                          {QString::fromUtf8(prawo)})
                      .value(0)
                      .value(0)
                      .toInt(),
                  1)
            << prawo;
}

TEST_F(ZbudowanaBaza, FillsGeneratedKeysOnInsert)
{
    db::Database &d = baza();
    d.startTransaction();
    d.execute(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                             "VALUES (1, 2, '19', '1', 0, 'D', 0, -1, 0)"));
    d.execute(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA) "
                             "VALUES (1, 2, '19', '1', 0, 'W', 0, -1)"));
    d.execute(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (ID_JB, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, BUF_ID) "
                             "VALUES (1, '19', '1', 0, 'D', 0, 0, 5)"));
    d.execute(QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR) VALUES (2, 1, '19', '1', 0, 'RB30')"));
    d.execute(QStringLiteral("INSERT INTO CONF (KOD, PARSTR) VALUES (?, ?)"), {QStringLiteral("Bufor"), QStringLiteral("/tmp")});
    d.execute(QStringLiteral("INSERT INTO ZDARZEN (TYP, ROK, OKRES) VALUES ('Eksp', '19', '1')"));
    d.execute(QStringLiteral("INSERT INTO S_SPRCZAST (NAZWA) VALUES (?)"), {QStringLiteral("Szkoła Podstawowa nr 1")});
    d.commit();

    const auto s = wiersze(d, QStringLiteral("SELECT TYPSPR, IDSPRAW, CZAST FROM JBSPRAWOZD ORDER BY TYPSPR"));
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0][1].toInt(), 1);
    EXPECT_EQ(s[1][1].toInt(), 2);
    EXPECT_EQ(s[1][2].toInt(), 0); // report part by default: the whole report
    EXPECT_EQ(wiersze(d, QStringLiteral("SELECT IDSPRAW FROM BUF_JBSPRAWOZD"))[0][0].toInt(), 1);
    EXPECT_EQ(wiersze(d, QStringLiteral("SELECT PODTYP FROM JBSPRAWPLAN"))[0][0].toInt(), 1);
    EXPECT_EQ(wiersze(d, QStringLiteral("SELECT ID_ZD FROM ZDARZEN"))[0][0].toInt(), 1);
    // CONF already holds four rows numbered by the generator.
    EXPECT_EQ(wiersze(d, QStringLiteral("SELECT IDPAR FROM CONF WHERE KOD = 'Bufor'"))[0][0].toInt(), 5);
    const auto c = wiersze(d, QStringLiteral("SELECT CZAST, DATAMODYFIKACJI FROM S_SPRCZAST"));
    EXPECT_EQ(c[0][0].toInt(), 1);
    EXPECT_EQ(c[0][1].toDate(), QDate::currentDate());

    // The same report twice is refused by the report key.
    try {
        d.execute(QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                 "VALUES (1, 2, '19', '1', 0, 'D', 0, -1, 0)"));
        ADD_FAILURE() << "second header accepted";
    } catch (const EDBEngineError &e) {
        EXPECT_TRUE(e.isKeyViolation()) << e.message().toStdString();
    }
}

TEST_F(ZbudowanaBaza, NumbersTheSignatureTablesFromOneGeneratorAndKeepsAGivenKey)
{
    // The report's XML, its signature and a verification code share one
    // generator; a key given other than 0 is kept, 0 or none takes the next.
    db::Database &d = baza();
    d.startTransaction();
    d.execute(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYP, WYEKSPORTOWANY_XML, XMLELEMENTID, TYPPODPISU) "
                             "VALUES (0, 7, ?, ?, ?, 0)"),
              {QStringLiteral("D"), QStringLiteral("<Sprawozdanie Id=\"S-7\">Łódź</Sprawozdanie>"), QStringLiteral("S-7")});
    d.execute(QStringLiteral("INSERT INTO JBSPRAWOZDXML (IDSPRAW, TYP, TYPPODPISU) VALUES (7, 'W', 0)"));
    d.execute(QStringLiteral("INSERT INTO JBSPRAWOZDXML (ID_SPRAWXML, IDSPRAW, TYPPODPISU) VALUES (500, 8, 1)"));
    d.execute(QStringLiteral("INSERT INTO JBSPRAWOZDEPODPIS (IDSPRAW, TYP, PODPISUJACY, ROLA, DATA_WAZNOSCI, CZY_KWALIFIKOWANY, "
                             "ID_SPRAWXML, ZUPOWAZNIENIA, DANE) VALUES (7, 'D', ?, ?, ?, 1, 1, 0, ?)"),
              {QStringLiteral("Józef Żółkiewski"), QStringLiteral("Skarbnik"), QDate(2026, 12, 13), QStringLiteral("<ds:Signature/>")});
    d.execute(QStringLiteral("INSERT INTO S_EPODPIS_WERYFIKAC (KOD, NAZWA) VALUES ('OK', 'Podpis poprawny')"));
    d.commit();

    EXPECT_EQ(wiersze(d, QStringLiteral("SELECT ID_SPRAWXML, IDSPRAW FROM JBSPRAWOZDXML ORDER BY ID_SPRAWXML")),
              (QList<QVariantList>{{1, 7}, {2, 7}, {500, 8}}));
    EXPECT_EQ(testing_support::liczba(d, QStringLiteral("SELECT ID_EPODPIS FROM JBSPRAWOZDEPODPIS")), 3);
    const auto kod = wiersze(d, QStringLiteral("SELECT ID_WERYFIKACJA, DATA_POCZ, DATA_KONC FROM S_EPODPIS_WERYFIKAC"));
    ASSERT_EQ(kod.size(), 1);
    EXPECT_EQ(kod[0][0].toInt(), 4);
    EXPECT_EQ(kod[0][1].toDate(), QDate(2000, 1, 1));
    EXPECT_EQ(kod[0][2].toDate(), QDate(2100, 12, 31));
    const auto p = wiersze(d, QStringLiteral("SELECT PODPISUJACY, DATA_WAZNOSCI FROM JBSPRAWOZDEPODPIS"));
    EXPECT_EQ(tekst(p[0][0]), QStringLiteral("Józef Żółkiewski"));
    EXPECT_EQ(p[0][1].toDate(), QDate(2026, 12, 13));
    EXPECT_EQ(tekst(wiersze(d, QStringLiteral("SELECT WYEKSPORTOWANY_XML FROM JBSPRAWOZDXML WHERE ID_SPRAWXML = 1"))[0][0]),
              QStringLiteral("<Sprawozdanie Id=\"S-7\">Łódź</Sprawozdanie>"));
    // A signature needs its report, its date and the XML it signed.
    for (const char *sql : {"INSERT INTO JBSPRAWOZDEPODPIS (IDSPRAW, DATA_WAZNOSCI) VALUES (7, '2026-12-13')",
                            "INSERT INTO JBSPRAWOZDEPODPIS (IDSPRAW, ID_SPRAWXML) VALUES (7, 1)"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(d.execute(QString::fromLatin1(sql)), EDBEngineError);
    }
    d.startTransaction();
    for (const char *t : {"JBSPRAWOZDEPODPIS", "JBSPRAWOZDXML", "S_EPODPIS_WERYFIKAC"})
        d.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    d.commit();
}

TEST(BudowaBazy, BuildsAnOlderLayoutForUpgradeTests)
{
    QTemporaryDir dir;
    const auto s = ustawienia(dir);
    BudowaBazy b;
    b.ustawWersje(QStringLiteral("3.7.5"));
    b.utworzBaze(s);
    auto d = otworz(s);

    EXPECT_FALSE(kolumny(*d, QStringLiteral("USER_")).contains(QStringLiteral("LOGIN")));       // 3.9.7
    EXPECT_FALSE(kolumny(*d, QStringLiteral("JBSPRAWOZD")).contains(QStringLiteral("CZAST")));  // 3.7.6
    EXPECT_FALSE(kolumny(*d, QStringLiteral("JBDOP")).contains(QStringLiteral("NAZWA_S")));     // 3.8.1
    EXPECT_TRUE(kolumny(*d, QStringLiteral("JBDOP")).contains(QStringLiteral("PROCENTUDZIALU"))); // 3.62
    EXPECT_TRUE(d->tableExists(QStringLiteral("RIGHTJB")));                                      // 3.7
    EXPECT_FALSE(d->tableExists(QStringLiteral("S_SPRCZAST")));                                  // 3.7.6
    EXPECT_FALSE(d->tableExists(QStringLiteral("SPRCZAST_JB")));

    const auto w = wiersze(*d, QStringLiteral("SELECT PARSTR, PARDAT FROM CONF WHERE KOD = 'WerPl'"));
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(tekst(w[0][0]), QStringLiteral("3.7.5"));
    EXPECT_TRUE(w[0][1].isNull());
    EXPECT_EQ(liczba(*d, QStringLiteral("USER_")), 1);
    EXPECT_EQ(liczba(*d, QStringLiteral("RIGHTS")), liczba(*d, QStringLiteral("RIGHPAT")));

    // The report key of that time had no report part.
    d->execute(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP) VALUES (1, 2, '19', '1', 0, 'D', 0)"));
    EXPECT_THROW(d->execute(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP) "
                                           "VALUES (1, 2, '19', '1', 0, 'D', 0)")),
                 EDBEngineError);
}

TEST(BudowaBazy, FailedBuildLeavesNoFileBehind)
{
    // The last seed row does not fit its column: everything before it was
    // already written when the build fails.
    const Catalogue k = Catalogue::parse(QStringLiteral("table A\n  ID INTEGER generator GEN_A\n  X VARCHAR(3)\n  primary key (ID)\nend\n"
                                                        "table CONF\n  IDPAR INTEGER generator GEN_CONF\n  KOD VARCHAR(6)\n"
                                                        "  OPIS VARCHAR(50)\n  PARNUM INTEGER\n  PARSTR VARCHAR(255)\n  PARDAT DATE\nend\n"),
                                         QStringLiteral("test.schema"));
    BudowaBazy b(k, [](const QString &t) -> std::optional<db::schema::CsvData> {
        if (t == QLatin1String("A"))
            return db::schema::readCsv(QStringLiteral("X\nabc\nabcd\n"), QStringLiteral("A.csv"));
        return std::nullopt;
    });
    QTemporaryDir dir;
    const auto s = ustawienia(dir);
    try {
        b.utworzBaze(s);
        ADD_FAILURE() << "build with a bad seed row succeeded";
    } catch (const EConvertError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("A.csv, wiersz 3"))) << e.message().toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
}

TEST(BudowaBazy, RefusesAnExistingDatabase)
{
    QTemporaryDir dir;
    const auto s = ustawienia(dir);
    BudowaBazy().utworzBaze(s);
    EXPECT_THROW(BudowaBazy().utworzBaze(s), EAbstractError);
    auto d = otworz(s);
    EXPECT_THROW(BudowaBazy().zbuduj(*d), EAbstractError);
    EXPECT_EQ(liczba(*d, QStringLiteral("USER_")), 1);
}

TEST(BudowaBazy, SqliteBuildIsOneTransaction)
{
    if (engineUnderTest() != db::Engine::SQLite)
        GTEST_SKIP() << "one transaction for structure and rows only on SQLite";
    const Catalogue k = Catalogue::parse(QStringLiteral("table A\n  X VARCHAR(3)\nend\ntable CONF\n  KOD VARCHAR(6)\n  OPIS VARCHAR(50)\n"
                                                        "  PARSTR VARCHAR(255)\n  PARDAT DATE\nend\n"));
    BudowaBazy b(k, [](const QString &t) -> std::optional<db::schema::CsvData> {
        if (t == QLatin1String("A"))
            return db::schema::readCsv(QStringLiteral("X\nabc\n"));
        return std::nullopt;
    });
    testing_support::TempDatabase tdb;
    // No user table in this catalogue: the build fails after the rows went in.
    EXPECT_THROW(b.zbuduj(tdb.db()), EAbstractError);
    EXPECT_FALSE(tdb.db().tableExists(QStringLiteral("A")));
    EXPECT_FALSE(tdb.db().inTransaction());
}

TEST(BudowaBazy, LocalStartBuildsTheMissingDatabaseOnce)
{
    if (engineUnderTest() != db::Engine::SQLite)
        GTEST_SKIP() << "the local database is a SQLite file";
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("dane/orvena.sqlite"));
    EXPECT_TRUE(BudowaBazy::utworzBazeLokalnaGdyBrak(plik));
    EXPECT_TRUE(QFileInfo::exists(plik));
    {
        db::ConnectionSettings s;
        s.path = plik;
        auto d = otworz(s);
        d->execute(QStringLiteral("INSERT INTO PARAMS (IDJST) VALUES (10)"));
    }
    EXPECT_FALSE(BudowaBazy::utworzBazeLokalnaGdyBrak(plik));
    db::ConnectionSettings s;
    s.path = plik;
    auto d = otworz(s);
    EXPECT_EQ(liczba(*d, QStringLiteral("PARAMS")), 1); // the existing database is left as it was
}

TEST(BudowaBazy, TwoFirstStartsOnOneFolderTakeTurns)
{
    if (engineUnderTest() != db::Engine::SQLite)
        GTEST_SKIP() << "the local database is a SQLite file";
    QTemporaryDir dir;
    const QString plik = dir.filePath(QStringLiteral("dane/orvena.sqlite"));
    const QString wzorzec = dir.filePath(QStringLiteral("wzorzec.sqlite"));
    ASSERT_TRUE(BudowaBazy::utworzBazeLokalnaGdyBrak(wzorzec));
    QDir().mkpath(dir.filePath(QStringLiteral("dane")));

    // The first start holds the lock while it builds; the second waits for it
    // and then takes what the first built, touching nothing of its work.
    auto pierwszy = std::make_unique<QLockFile>(BudowaBazy::plikBlokady(plik));
    ASSERT_TRUE(pierwszy->tryLock(0));
    auto drugi = std::async(std::launch::async, [&] { return BudowaBazy::utworzBazeLokalnaGdyBrak(plik); });
    EXPECT_EQ(drugi.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("dane"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(BudowaBazy::plikBlokady(plik)).fileName()});
    ASSERT_TRUE(QFile::copy(wzorzec, plik));
    {
        db::ConnectionSettings s;
        s.path = plik;
        otworz(s)->execute(QStringLiteral("INSERT INTO PARAMS (IDJST) VALUES (10)"));
    }
    pierwszy.reset();
    EXPECT_FALSE(drugi.get());
    db::ConnectionSettings s;
    s.path = plik;
    EXPECT_EQ(liczba(*otworz(s), QStringLiteral("PARAMS")), 1);

    // A lock that is never given up: the wait ends with a message naming the database.
    const QString inny = dir.filePath(QStringLiteral("inny/orvena.sqlite"));
    QDir().mkpath(dir.filePath(QStringLiteral("inny")));
    QLockFile obcy(BudowaBazy::plikBlokady(inny));
    ASSERT_TRUE(obcy.tryLock(0));
    const int czas = BudowaBazy::czasOczekiwaniaMs();
    BudowaBazy::czasOczekiwaniaMs() = 200;
    std::async(std::launch::async, [&] {
        try {
            BudowaBazy::utworzBazeLokalnaGdyBrak(inny);
            ADD_FAILURE() << "built under another start's lock";
        } catch (const EAbstractError &e) {
            EXPECT_TRUE(e.message().contains(inny)) << e.message().toStdString();
        }
    }).get();
    BudowaBazy::czasOczekiwaniaMs() = czas;
    EXPECT_FALSE(QFileInfo::exists(inny));
}

// The pre-built database that the suite's database tests copy, built anew
// for each run of the suite into the folder ctest names (ORVENA_WZORZEC_BUDUJ)
// before any of them starts; elsewhere there is nothing to build.
TEST(BazaWzorcowaSuity, IsBuiltForTheRun)
{
    const QString folder = qEnvironmentVariable("ORVENA_WZORZEC_BUDUJ");
    if (folder.isEmpty())
        GTEST_SKIP() << "ctest builds it for its run";
    const QString plik = QDir(folder).filePath(QStringLiteral("wzorzec") + testing_support::rozszerzenieBazy());
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::remove(plik);
    ASSERT_FALSE(QFileInfo::exists(plik));
    BudowaBazy().utworzBaze(testing_support::ustawieniaPliku(plik));
    testing_support::czytelnikBazy(testing_support::ustawieniaPliku(plik));
    auto baza = otworz(testing_support::ustawieniaPliku(plik));
    EXPECT_EQ(testing_support::wartosc(*baza, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'")).toString().trimmed(),
              WersjaBazy());
}
