// The database session on both storages: the period repair of the start
// script, the session period chosen at start, the settings kept in CONF, the
// object versions, the keep-alive, the data-folder and workstation-folder
// checks and the database version gate.
#include "SesjaFixture.h"

#include "core/DBPingJB.h"
#include "core/StartProgramu.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <limits>

namespace {

class SesjaTest : public SesjaFixture {
protected:
    void SetUp() override
    {
        SesjaFixture::SetUp();
        zbudujBaze();
        wstawParams();
    }
    QString pole(const char *nazwa) const
    {
        return dmMainJB::dtmMainJB()->MemMain->fieldByName(QLatin1String(nazwa)).asString();
    }
    // The CONF rows of a code as "KOD|OPIS|PARSTR", in the order they were added.
    QStringList conf(const char *kod)
    {
        QStringList out;
        for (const QVariantList &w : wiersze("SELECT KOD, OPIS, PARSTR FROM CONF WHERE KOD = ? ORDER BY IDPAR", {QString::fromLatin1(kod)}))
            out << w[0].toString() + QLatin1Char('|') + w[1].toString() + QLatin1Char('|') + w[2].toString();
        return out;
    }
};

TEST_F(SesjaTest, PeriodRepairCodesEveryRowAndCopiesMissingQuarters)
{
    wstawOkresD("19", "2", 0, "B", {2019, 4, 1}, {2019, 6, 30});
    wstawOkresD("19", "2", -200, "B", {2019, 4, 1}, {2019, 4, 30});
    wstawOkresD("19", "2", -100, "B", {2019, 5, 1}, {2019, 5, 31});
    wstawOkresD("19", "2", -50, "B", {2019, 6, 1}, {2019, 6, 30});
    wstawOkresD("19", "4", -50, "AB", {2019, 12, 1}, {2019, 12, 31});
    // A quarter known only to OKRES, and one known to both.
    wstawOkresD("19", "3", 0, "B", {2019, 7, 1}, {2019, 9, 30}, "OKRES");
    wstawOkresD("19", "2", 0, "B", {2019, 4, 1}, {2019, 6, 30}, "OKRES");

    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_TRUE(dialogs->messages().isEmpty());
    const QList<QVariantList> w = wiersze("SELECT OKRES, OKRES2, OPZAM FROM OKRESD ORDER BY OKRES, OKRES2");
    QStringList kody;
    for (const QVariantList &r : w)
        kody << r[0].toString().trimmed() + QLatin1Char('/') + r[1].toString() + QLatin1Char('=') + r[2].toString();
    EXPECT_EQ(kody, QStringList({"2/-200=2200", "2/-100=2100", "2/-50=2050", "2/0=2000", "3/0=3000", "4/-50=4050"}));
}

TEST_F(SesjaTest, UnitsCurrentReportsAreMarkedWhereTheMarkIsMissing)
{
    // The units' rows (not the pseudo-units' from 90000 on) get RODZSPR "J":
    // on the server at every start where a row lacks it, locally once, when
    // the start adds the column (and KONS) to an older table.
    enum class Tabela { JakZbudowana, BezRodzsprIKons, BezRodzspr };
    const struct {
        const char *opis;
        bool serwer;
        Tabela tabela;
        QStringList oczekiwane;
    } przypadki[] = {
        {"server", true, Tabela::JakZbudowana, {"1|J", "2|J", "3|J", "90000|<null>"}},
        {"local table with the columns", false, Tabela::JakZbudowana, {"1|<null>", "2|X", "3|J", "90000|<null>"}},
        {"local table without them", false, Tabela::BezRodzsprIKons, {"1|J", "2|J", "3|J", "90000|<null>"}},
        {"local table with KONS only", false, Tabela::BezRodzspr, {"1|<null>", "2|<null>", "3|<null>", "90000|<null>"}},
    };
    for (const auto &p : przypadki) {
        if (p.serwer != serwer())
            continue;
        SCOPED_TRACE(p.opis);
        TearDown();
        QDir(folderDanych()).removeRecursively();   // a new database for each case
        SetUp();
        const bool zKolumna = p.tabela == Tabela::JakZbudowana;
        if (!zKolumna) {
            sql("DROP INDEX JBSPRAWAKT_RODZSPR");
            sql("ALTER TABLE JBSPRAWAKT DROP COLUMN RODZSPR");
            if (p.tabela == Tabela::BezRodzsprIKons)
                sql("ALTER TABLE JBSPRAWAKT DROP COLUMN KONS");
        }
        const struct {
            int jb;
            const char *typ;
            const char *rodzaj;
        } wiersze_[] = {{1, "D", nullptr}, {2, "W", "X"}, {3, "Z", "J"}, {90000, "D", nullptr}};
        for (const auto &w : wiersze_)
            sql(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST%1) "
                               "VALUES (?, 7, '19', '4', 0, ?, 0, 0%2)")
                    .arg(zKolumna ? QStringLiteral(", RODZSPR") : QString(), zKolumna ? QStringLiteral(", ?") : QString()),
                zKolumna ? QVariantList{w.jb, QString::fromLatin1(w.typ), w.rodzaj ? QVariant(QString::fromLatin1(w.rodzaj)) : QVariant()}
                         : QVariantList{w.jb, QString::fromLatin1(w.typ)});
        ASSERT_NE(otworzSesje(), nullptr);
        QStringList znaczniki;
        for (const QVariantList &w : wiersze("SELECT ID_JB, RODZSPR FROM JBSPRAWAKT ORDER BY ID_JB"))
            znaczniki << w[0].toString() + QLatin1Char('|') + testing_support::tekst(w[1]);
        EXPECT_EQ(znaczniki, p.oczekiwane);
        EXPECT_TRUE(testing_support::kolumny(baza(), QStringLiteral("JBSPRAWAKT")).contains(QStringLiteral("KONS")));
    }
}

TEST_F(SesjaTest, SessionTakesTheLatestPeriodOfThisProgram)
{
    wstawOkresD("18", "4", 0, "B", {2018, 10, 1}, {2018, 12, 31});
    wstawOkresD("19", "4", -200, "B", {2019, 10, 1}, {2019, 10, 31});
    wstawOkresD("19", "4", -100, "B", {2019, 11, 1}, {2019, 11, 30});
    wstawOkresD("19", "4", 0, "B", {2019, 10, 1}, {2019, 12, 31});
    wstawOkresD("20", "1", 0, "A", {2020, 1, 1}, {2020, 3, 31});   // the sibling program's only
    sql("INSERT INTO JSTOBS (ROK, OKRES, OKRES2, ID_JST, WK, PK, GK, GT, PT, NAZWA, TYPJST, ZWK, WOJEWODZTWO, POWIAT, GMINA) "
        "VALUES ('19', '4', 0, 7, '02', '01', '01', '1', '1', 'Gmina Testowa', 'G', '0201', 'dolnośląskie', 'bolesławiecki', 'Bolesławiec')");

    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_EQ(pole("ROK"), "19");
    EXPECT_EQ(pole("OKRES"), "4");
    EXPECT_EQ(pole("OkresOkres2"), "4000");
    EXPECT_EQ(pole("OkresNazwa"), QStringLiteral("IV kwartał"));
    EXPECT_EQ(dmMainJB::dtmMainJB()->MemMain->fieldByName("DPOCZ").asDate(), QDate(2019, 10, 1));
    EXPECT_EQ(dmMainJB::dtmMainJB()->MemMain->fieldByName("DKON").asDate(), QDate(2019, 12, 31));
    EXPECT_EQ(pole("RioW"), QStringLiteral("RIO Testowe"));
    // The JST of the period.
    EXPECT_EQ(pole("ID_JST"), "7");
    EXPECT_EQ(pole("NAZWA"), "Gmina Testowa");
    EXPECT_EQ(pole("Powiat"), QStringLiteral("bolesławiecki"));
    EXPECT_FALSE(pole("TblTypNgmL").isEmpty());   // the commune type's short name
    EXPECT_TRUE(dmMainJB::JestRokOd2004());
}

TEST_F(SesjaTest, WithoutTheQuarterRowTheLatestMonthIsTheSessionPeriod)
{
    wstawOkresD("19", "4", -200, "B", {2019, 10, 1}, {2019, 10, 31});
    wstawOkresD("19", "4", -100, "B", {2019, 11, 1}, {2019, 11, 30});
    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_EQ(pole("OKRES"), "K");
    EXPECT_EQ(pole("OkresOkres2"), "4100");
    EXPECT_EQ(pole("Okres2"), "0");
}

TEST_F(SesjaTest, NoPeriodLeavesTheSessionPeriodEmpty)
{
    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_EQ(pole("ROK"), "");
    EXPECT_EQ(pole("OKRES"), "");
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(SesjaTest, PartialReportsSwitchMovesIntoTheDatabaseOnce)
{
    ini("Settings", "Czastkowe", "2");
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    start.UstawCzastkowe();
    EXPECT_TRUE(Konfiguracja().Czastkowe);
    EXPECT_TRUE(Konfiguracja().CzastkoweEdycja);
    EXPECT_EQ(ini("Settings", "Czastkowe"), "0");
    EXPECT_EQ(conf("CZS"), QStringList{"CZS||2"});

    // From now on the database decides, whatever the INI file says.
    ini("Settings", "Czastkowe", "0");
    Konfiguracja().Czastkowe = Konfiguracja().CzastkoweEdycja = false;
    start.UstawCzastkowe();
    EXPECT_TRUE(Konfiguracja().Czastkowe);
    EXPECT_TRUE(Konfiguracja().CzastkoweEdycja);
    EXPECT_EQ(conf("CZS").size(), 1);
}

TEST_F(SesjaTest, PartialReportsSwitchValues)
{
    const struct {
        const char *ini, *wiersz;
        bool czastkowe, edycja;
    } przypadki[] = {
        {"1", nullptr, true, false},
        {"0", nullptr, false, false},
        {"", nullptr, false, false},
        {"", "1", true, false},
        {"", "0", false, false},
        {"", "x", false, false},   // not a number: off
    };
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    for (const auto &p : przypadki) {
        dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD = 'CZS'");
        if (p.wiersz)
            dmMainJB::dtmMainJB()->DB_JB->execute("INSERT INTO CONF (KOD, PARSTR) VALUES ('CZS', ?)", {QString::fromLatin1(p.wiersz)});
        dmMainJB::dtmMainJB()->TblConf->refresh();
        ini("Settings", "Czastkowe", QString::fromLatin1(p.ini));
        Konfiguracja().Czastkowe = Konfiguracja().CzastkoweEdycja = false;
        start.UstawCzastkowe();
        EXPECT_EQ(Konfiguracja().Czastkowe, p.czastkowe) << p.ini << "/" << (p.wiersz ? p.wiersz : "-");
        EXPECT_EQ(Konfiguracja().CzastkoweEdycja, p.edycja) << p.ini << "/" << (p.wiersz ? p.wiersz : "-");
    }
}

TEST_F(SesjaTest, GroupSumsCodeIsStoredInSixCharacters)
{
    ini("SumyGrupowych", "PokazSumyGrupowych", "tak");
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    start.UstawSumyGrupowe();
    EXPECT_EQ(Konfiguracja().PokazSumyGrupowych, 0);
    EXPECT_EQ(conf("PokazS"), QStringList{"PokazS|Pokaz sumy grupowych dla JB|0"});
    start.UstawSumyGrupowe();   // edited, not added again
    EXPECT_EQ(conf("PokazS").size(), 1);
    dmMainJB::dtmMainJB()->DB_JB->execute("UPDATE CONF SET PARSTR = '5' WHERE KOD = 'PokazS'");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    start.UstawSumyGrupowe();
    EXPECT_EQ(conf("PokazS"), QStringList{"PokazS|Pokaz sumy grupowych dla JB|0"});

    ini("SumyGrupowych", "PokazSumyGrupowych", "nie");
    dmMainJB::dtmMainJB()->DB_JB->execute("UPDATE CONF SET PARSTR = '3' WHERE KOD = 'PokazS'");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    start.UstawSumyGrupowe();
    EXPECT_EQ(Konfiguracja().PokazSumyGrupowych, 3);
    dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD = 'PokazS'");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    start.UstawSumyGrupowe();
    EXPECT_EQ(Konfiguracja().PokazSumyGrupowych, -1);
    EXPECT_TRUE(conf("PokazS").isEmpty());
}

TEST_F(SesjaTest, SignatureSettingIsRecordedAndTheDatabaseCanSwitchItOn)
{
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    start.UstawPodpis();
    EXPECT_EQ(Konfiguracja().Podpis, 1);
    EXPECT_EQ(conf("Podpis"), QStringList{QStringLiteral("Podpis|Obsługa podpisu|1")});

    // The row, once there, is not rewritten from the INI file ...
    ini("PodpisElektroniczny", "PokazPodpis", "tak");
    ini("PodpisElektroniczny", "PokazWieloPodpis", "tak");
    start.UstawPodpis();
    EXPECT_EQ(Konfiguracja().Podpis, 0);
    EXPECT_TRUE(Konfiguracja().PokazWieloPodpis);
    EXPECT_EQ(conf("Podpis").size(), 1);
    EXPECT_EQ(conf("Podpis").first(), QStringLiteral("Podpis|Obsługa podpisu|1"));
    // ... but a "0" in it switches the signature on for every workstation.
    ini("PodpisElektroniczny", "PokazPodpis", "nie");
    dmMainJB::dtmMainJB()->DB_JB->execute("UPDATE CONF SET PARSTR = '0' WHERE KOD = 'Podpis'");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    start.UstawPodpis();
    EXPECT_EQ(Konfiguracja().Podpis, 0);
}

TEST_F(SesjaTest, ObjectVersionValidOnADate)
{
    sql("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, ?, ?)",
        {"frSprW_csv.frf", "frSprW_csv_2009.frf", QDate(2000, 1, 1), QDate(2009, 12, 31)});
    sql("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) VALUES (?, ?, ?, ?)",
        {"frSprW_csv.frf", "frSprW_csv.frf", QDate(2010, 1, 1), QDate(2080, 12, 31)});
    wstawOkresD("09", "4", 0, "B", {2009, 10, 1}, {2009, 12, 31});
    ASSERT_NE(otworzSesje(), nullptr);
    using dmMainJB::PodajWersjeObiektu;
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf", "", "", QDate(2009, 12, 31)), "frSprW_csv_2009.frf");
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf", "", "", QDate(2010, 1, 1)), "frSprW_csv.frf");
    EXPECT_EQ(PodajWersjeObiektu("frInny.frf", "", "", QDate(2010, 1, 1)), "frInny.frf");
    // Without a date: the end of the session period (2009 quarter 4), or of the period given.
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf"), "frSprW_csv_2009.frf");
    EXPECT_EQ(PodajWersjeObiektu("frSprW_csv.frf", "10", "A"), "frSprW_csv.frf");
}

TEST_F(SesjaTest, GroupingRulesNeedTheSwitchAndThePeriod)
{
    wstawOkresD("19", "1", 0, "B", {2019, 1, 1}, {2019, 3, 31});
    ASSERT_NE(otworzSesje(), nullptr);
    EXPECT_FALSE(dmMainJB::JestGrupowanieOd2019());   // the seed row has ParNum 0
    dmMainJB::dtmMainJB()->DB_JB->execute("UPDATE CONF SET PARNUM = 1 WHERE KOD = 'IsGrpw'");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    EXPECT_TRUE(dmMainJB::JestGrupowanieOd2019());
}

TEST_F(SesjaTest, KeepAliveStartsForAnyPositiveIntervalAndNeverEndsTheStart)
{
    const struct {
        const char *minuty;
        int interwal;   // 0: no keep-alive
    } przypadki[] = {
        {"", 0}, {"0", 0}, {"-3", 0}, {"abc", 0}, {"5", 300000},
        {"40000", std::numeric_limits<int>::max()},          // more than the timer holds
        {"99999999999", std::numeric_limits<int>::max()},
    };
    for (const auto &p : przypadki) {
        ini("Settings", "timeoutMins", QString::fromLatin1(p.minuty));
        TdtmMainJB *sesja = otworzSesje();
        ASSERT_NE(sesja, nullptr) << p.minuty;
        EXPECT_FALSE(Main::ProgramZatrzymany()) << p.minuty;
        if (p.interwal == 0) {
            EXPECT_EQ(sesja->DBPing(), nullptr) << p.minuty;
        } else {
            ASSERT_NE(sesja->DBPing(), nullptr) << p.minuty;
            EXPECT_TRUE(sesja->DBPing()->Stoper.isActive());
            EXPECT_EQ(sesja->DBPing()->Stoper.interval(), p.interwal) << p.minuty;
            sesja->DBPing()->StoperTimer();   // a tick: the count query, nothing shown
        }
        EXPECT_TRUE(dialogs->messages().isEmpty()) << p.minuty;
        dmMainJB::ZwolnijDtmMainJB();
    }
}

TEST_F(SesjaTest, WorkstationFoldersAreRegisteredAndSharedOnesReported)
{
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    TKonfiguracja &k = Konfiguracja();
    start.SprawdzKatalogBufor();
    start.SprawdzKatalogTemp();
    EXPECT_EQ(conf("Bufor"), QStringList{"Bufor|" + adres + "|" + k.PathBufor});
    EXPECT_EQ(conf("Temp"), QStringList{"Temp|" + adres + "|" + k.PathTemp});
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // A moved folder is registered anew; another workstation with the same folder is reported.
    k.PathBufor = QStringLiteral("/wspolny/Bufor");
    dmMainJB::dtmMainJB()->DB_JB->execute("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('Bufor', 'AABBCCDDEEFF', '/WSPOLNY/BUFOR')");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    start.SprawdzKatalogBufor();
    EXPECT_EQ(conf("Bufor").first(), "Bufor|" + adres + "|/wspolny/Bufor");
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text,
              QStringLiteral("BŁĄD!!! Twój komputer posiada ustawienia dla katalogu Bufor take same jak komputer z kartą "
                             "sieciową o adresie AABBCCDDEEFF. Taka konfiguracja spowoduje błąd gdy z obu komputerów będzie "
                             "się jednocześnie wczytywać dane. Należy zmienić nazwę katalogu na unikalną!"));

    // Without an adapter address nothing is registered and nothing reported.
    dialogs->clear();
    for (const char *brak : {"", "000000000000"}) {
        adres = QString::fromLatin1(brak);
        start.SprawdzKatalogBufor();
        start.SprawdzKatalogTemp();
    }
    EXPECT_EQ(conf("Bufor").size(), 2);
    EXPECT_EQ(conf("Temp").size(), 1);
    EXPECT_TRUE(dialogs->messages().isEmpty());

    // Statement 28 of the start script forgets every workstation's registration.
    dmMainJB::dtmMainJB()->sqlMain.execute(28);
    EXPECT_TRUE(conf("Bufor").isEmpty());
    EXPECT_TRUE(conf("Temp").isEmpty());
    EXPECT_EQ(conf("IsGrpw").size(), 1);   // the other settings stay
}

TEST_F(SesjaTest, KeysTheServerFillsAreReadOnlyThere)
{
    TdtmMainJB *sesja = otworzSesje();
    ASSERT_NE(sesja, nullptr);
    ASSERT_TRUE(sesja->TblConf->active());
    EXPECT_EQ(sesja->TblConf->fieldByName("IDPAR").readOnly(), serwer());
    db::Table naglowki(nullptr, sesja->DB_JB.get(), serwer() ? QStringLiteral("JBSPRAWOZD") : QStringLiteral("jbsprawozd.db"));
    naglowki.afterOpen = [sesja](db::DataSet &ds) { sesja->TabelaAfterOpen(ds); };
    naglowki.open();
    EXPECT_EQ(naglowki.fieldByName("IDSPRAW").readOnly(), serwer());
    // A table with no such key: nothing changes.
    db::Table okresy(nullptr, sesja->DB_JB.get(), QStringLiteral("OKRESD"));
    okresy.afterOpen = [sesja](db::DataSet &ds) { sesja->TabelaAfterOpen(ds); };
    okresy.open();
    for (int i = 0; i < okresy.fieldCount(); ++i)
        EXPECT_FALSE(okresy.fields(i).readOnly()) << okresy.fields(i).fieldName().toStdString();
}

TEST_F(SesjaTest, DataFolderRecordedOnFirstUseAndKeptWhenEqual)
{
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    start.SprawdzPolozenieBazy();
    EXPECT_EQ(conf("DBDir"), QStringList{QStringLiteral("DBDir|Położenie bazy danych|") + Konfiguracja().PathData});
    // The same folder written in other letter case is the same folder.
    Konfiguracja().PathData = Konfiguracja().PathData.toUpper();
    start.SprawdzPolozenieBazy();
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_FALSE(Main::ProgramZatrzymany());
}

TEST_F(SesjaTest, DataFolderDifferingFromTheDatabases)
{
    using W = Uslugi::WyborPolozeniaBazy;
    const QString restart = QStringLiteral("Jeśli na komputerze są uruchomione inne programy korzystające z silnika bazy danych "
                                           "PARADOX to należy teraz zakończyć ich pracę. Nowe ustawienia będą uwzględnione po "
                                           "ponownym uruchomieniu programu.");
    const struct {
        W wybor;
        ui::Button potwierdzenie;   // NoButton: not asked
        bool zatrzymany;
        const char *dbDir;          // the row afterwards
        bool zapisanoIni;
        QString komunikat;          // the stop's message
    } przypadki[] = {
        {W::ZakonczProgram, ui::Button::NoButton, true, "/inny/folder", false, QString()},
        {W::UstawJakWBazie, ui::Button::Yes, true, "/inny/folder", true, restart},
        {W::UstawJakWBazie, ui::Button::No, true, "/inny/folder", false, QString()},
        {W::UstawWBazieJakWKomputerze, ui::Button::Yes, false, nullptr, false, QString()},
        {W::UstawWBazieJakWKomputerze, ui::Button::No, true, "/inny/folder", false, QString()},
        {W::Zamknieto, ui::Button::NoButton, false, "/inny/folder", false, QString()},
    };
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    const QString mojFolder = Konfiguracja().PathData;
    int n = 0;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(n++);
        Main::WyczyscZatrzymanie();
        dialogs->clear();
        ini(adres.toLatin1().constData(), "PathData", mojFolder);
        dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD = 'DBDir'");
        dmMainJB::dtmMainJB()->DB_JB->execute("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('DBDir', 'x', '/inny/folder')");
        dmMainJB::dtmMainJB()->TblConf->refresh();
        QStringList pytania;
        Uslugi::OstrzezenieOPolozeniuBazy = [&](const QString &bazy, const QString &komputera) {
            pytania << bazy + QLatin1Char('|') + komputera;
            return p.wybor;
        };
        if (p.potwierdzenie != ui::Button::NoButton)
            dialogs->answer(p.potwierdzenie);
        if (p.zatrzymany)
            EXPECT_THROW(start.SprawdzPolozenieBazy(), EAbort);
        else
            EXPECT_NO_THROW(start.SprawdzPolozenieBazy());
        EXPECT_EQ(Main::ProgramZatrzymany(), p.zatrzymany);
        EXPECT_EQ(pytania, QStringList{"/inny/folder|" + mojFolder});
        EXPECT_TRUE(conf("DBDir").first().endsWith(QLatin1Char('|') + (p.dbDir ? QString::fromLatin1(p.dbDir) : mojFolder)));
        EXPECT_EQ(ini(adres.toLatin1().constData(), "PathData"), p.zapisanoIni ? "/inny/folder" : mojFolder);
        const QList<ui::MessageRequest> m = dialogs->messages();
        ASSERT_EQ(m.size(), (p.potwierdzenie != ui::Button::NoButton) + int(p.zatrzymany));
        if (p.zatrzymany) {
            EXPECT_EQ(m.last().text, p.komunikat + QStringLiteral("\r\r Program zakończy teraz pracę!"));
        }
    }
}

TEST_F(SesjaTest, DataFolderQuestionWithoutTheDialogIsAskedInAMessageBox)
{
    ASSERT_NE(otworzSesje(), nullptr);
    dmMainJB::dtmMainJB()->DB_JB->execute("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('DBDir', 'x', '/inny/folder')");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    dialogs->answer(ui::Button::No);    // "Ustaw w bazie jak w komputerze"
    dialogs->answer(ui::Button::Yes);   // "Czy kontynuować?"
    TStartProgramu start;
    EXPECT_NO_THROW(start.SprawdzPolozenieBazy());
    ASSERT_EQ(dialogs->messages().size(), 2);
    EXPECT_TRUE(dialogs->messages().first().text.contains("/inny/folder"));
    EXPECT_TRUE(conf("DBDir").first().endsWith(QLatin1Char('|') + Konfiguracja().PathData));
}

TEST_F(SesjaTest, VersionGateRefusesADatabaseOfANewerProgram)
{
    const struct {
        const char *wersja;
        bool odmowa;
    } przypadki[] = {{"4.0.91", false}, {"4.0.9", false}, {"3.9.7", false}, {"4.0.100", true}, {"4.0.92", true}, {"4.1.0", true}};
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    for (const auto &p : przypadki) {
        Main::WyczyscZatrzymanie();
        dialogs->clear();
        dmMainJB::dtmMainJB()->DB_JB->execute("UPDATE CONF SET PARSTR = ? WHERE KOD = 'WerPl'", {QString::fromLatin1(p.wersja)});
        dmMainJB::dtmMainJB()->TblConf->refresh();
        if (p.odmowa) {
            dialogs->answer(ui::Button::No);
            EXPECT_THROW(start.SprawdzWersjeBazy(), EAbort) << p.wersja;
            EXPECT_TRUE(Main::BladWersjiBazy());
            ASSERT_EQ(dialogs->messages().size(), 1) << p.wersja;
            EXPECT_TRUE(dialogs->messages().first().text.startsWith(
                QStringLiteral("BŁĄD!!! Baza była aktualizowana nowszą wersją programu (version.dll).")));
            EXPECT_TRUE(dialogs->messages().first().text.endsWith(QStringLiteral("Czy chcesz sprawdzic dostepne aktualizacje?")));
        } else {
            EXPECT_NO_THROW(start.SprawdzWersjeBazy()) << p.wersja;
            EXPECT_TRUE(dialogs->messages().isEmpty()) << p.wersja;
            EXPECT_EQ(Konfiguracja().WersjaBazy, QString::fromLatin1(p.wersja));
        }
    }
}

TEST_F(SesjaTest, VersionRowWerPlIsMadeFromWerP)
{
    ASSERT_NE(otworzSesje(), nullptr);
    dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD = 'WerPl'");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    TStartProgramu start;
    start.SprawdzWersjeBazy();
    EXPECT_EQ(Konfiguracja().WersjaBazy, "4.0.91");
    const QList<QVariantList> w = wiersze("SELECT OPIS, PARSTR, PARDAT FROM CONF WHERE KOD = 'WerPl'");
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0][0], "Wersja bazy Marvesa");
    EXPECT_EQ(w[0][1], "4.0.91");
    EXPECT_EQ(w[0][2].toDate(), QDate(2019, 2, 20));

    // No version record at all: the program cannot tell whether it may work on it.
    dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD IN ('WerPl', 'WerP')");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    EXPECT_THROW(start.SprawdzWersjeBazy(), EAbort);
    EXPECT_EQ(dialogs->messages().size(), 1);
}

} // namespace
