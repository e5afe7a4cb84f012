// The whole start on a new database of the storage under test: through the
// first-run and new-period wizards to the login, and every way it can end
// early, each with its one message; a start that writes nothing once the
// database is set up, and so is not held up by another program that is in
// the middle of saving.
#include "core/start/SesjaFixture.h"

#include "core/DBPingJB.h"
#include "core/ZDutils/Baza.h"
#include "core/shell/StartProgramu.h"
#include "core/shell/UserPass.h"
#include "core/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/ScreenCursor.h"
#include "support/ObcaTransakcja.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

class StartTest;

// The program's start with the test's stand-ins for the main window, the
// new-period wizard and, where a case asks, the upgrade ladders.
class StartTestowy : public TStartProgramu {
public:
    StartTestowy(StartTest &t, TAppException *logger) : TStartProgramu(logger), m_t(t) {}

protected:
    void przygotujOknoGlowne() override;
    void poZalogowaniu() override;
    void uruchomDrabiny(QString &wersja) override;
    bool otworzPierwszyOkres() override;

private:
    StartTest &m_t;
};

class StartTest : public SesjaFixture {
protected:
    void SetUp() override
    {
        SesjaFixture::SetUp();
        kroki.clear();
        kreatorZapisuje = kreatorKonczy = okresZapisuje = okresKonczy = logowanie = true;
        nowaBaza();
        drabiny = nullptr;
        uslugi().daj<UslugiSesji>().PierwszeUruchomienie = [this] {
            kroki << "kreator";
            db::SqlScript &s = dmMainJB::dtmMainJB()->sqlMain;
            const struct {
                const char *nazwa, *wartosc;
            } parametry[] = {{"typuzytk", "J"}, {"typjst", "G"}, {"jedb", "T"}, {"regon", "000000000"}, {"wk", "02"},
                             {"pk", "01"}, {"gk", "01"}, {"gt", "1"}, {"pt", "1"}, {"nazwa", "Gmina Testowa"},
                             {"wojewodztwo", "dolnośląskie"}, {"powiat", "bolesławiecki"}, {"gmina", "Bolesławiec"},
                             {"typgminy", "gmina miejska"}};
            for (const auto &p : parametry)
                s.params().paramByName(QString::fromLatin1(p.nazwa)).setAsString(QString::fromUtf8(p.wartosc));
            s.params().paramByName("idjst").setAsInteger(7);
            if (kreatorZapisuje)
                s.execute(0);
            return kreatorKonczy;
        };
        kreatorOkresu = [this] {
            kroki << "pierwszy okres";
            if (okresZapisuje)
                dmMainJB::dtmMainJB()->DB_JB->execute(
                    "INSERT INTO OKRESD (ROK, OKRES, OKRES2, TYPOKRESU, OPZAM, OPOTW, DPOCZ, DKON) "
                    "VALUES ('19', '4', 0, 'K', '4000', 'B', ?, ?)",
                    {QDate(2019, 10, 1), QDate(2019, 12, 31)});
            return okresKonczy;
        };
        // The program's login dialog, answered by the case.
        UstawPokazywanieModalne([this](QDialog &d) {
            if (!qobject_cast<TfrmUserPass *>(&d)) {
                ADD_FAILURE() << "nieoczekiwane okno " << d.metaObject()->className();
                return int(QDialog::Rejected);
            }
            kroki << "logowanie";
            kursorPrzyLogowaniu = ui::ScreenCursor::shape();
            return int(logowanie ? QDialog::Accepted : QDialog::Rejected);
        });
    }

    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        SesjaFixture::TearDown();
    }

    // A database that has never been started: on the local storage no file at
    // all (the start builds it), on the server the installer's database.
    void nowaBaza()
    {
        dmMainJB::ZwolnijDtmMainJB();
        zamknijPomocnicza();
        QDir(folderDanych()).removeRecursively();
        if (serwer())
            zbudujBaze();
    }

    bool uruchom()
    {
        StartTestowy start(*this, logger.get());
        return start.Uruchom();
    }

public:
    // What the wizards and the login dialog do, set by each case. Without
    // `drabiny` the program's own ladders run; without `kreatorOkresu` the
    // start has no period wizard that opens anything.
    std::function<bool()> kreatorOkresu;
    std::function<void(QString &)> drabiny;
    QStringList kroki;
    bool kreatorZapisuje = true, kreatorKonczy = true;
    bool okresZapisuje = true, okresKonczy = true;
    bool logowanie = true;
    Qt::CursorShape kursorPrzyLogowaniu = Qt::BusyCursor;
};

void StartTestowy::przygotujOknoGlowne()
{
    m_t.kroki << "okno";
}

void StartTestowy::poZalogowaniu()
{
    m_t.kroki << "po logowaniu";
}

void StartTestowy::uruchomDrabiny(QString &wersja)
{
    if (m_t.drabiny)
        m_t.drabiny(wersja);
    else
        TStartProgramu::uruchomDrabiny(wersja);
}

bool StartTestowy::otworzPierwszyOkres()
{
    return m_t.kreatorOkresu ? m_t.kreatorOkresu() : false;
}

TEST_F(StartTest, NewDatabaseGoesThroughTheWizardsToTheLogin)
{
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(kroki, QStringList({"kreator", "okno", "pierwszy okres", "logowanie", "po logowaniu"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_FALSE(Main::ProgramZatrzymany());
    // The user answers the login with the normal cursor, and keeps it afterwards.
    EXPECT_EQ(kursorPrzyLogowaniu, Qt::ArrowCursor);
    EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    EXPECT_EQ(ZDutils::JestInterBase(), serwer());
    if (!serwer()) {
        EXPECT_TRUE(QFileInfo::exists(QDir(folderDanych()).filePath(TdtmMainJB::NazwaPlikuBazy())));
    }

    TdtmMainJB *sesja = dmMainJB::dtmMainJB();
    ASSERT_NE(sesja, nullptr);
    // The period the wizard opened is the session's, and the installation's row is read.
    EXPECT_EQ(sesja->MemMain->fieldByName("ROK").asString(), "19");
    EXPECT_EQ(sesja->MemMain->fieldByName("OKRES").asString(), "4");
    EXPECT_EQ(sesja->rxqrParams->recordCount(), 1);
    // No table of the reports' history is read at the start; the unit list
    // opens the current reports of its unit when it is built.
    for (const db::Table *t : {sesja->tblJBSprawAkt, sesja->tblJBSprawozd, sesja->tblJBSprawPlan, sesja->tblS_SprCzast})
        EXPECT_FALSE(t->active()) << t->objectName().toStdString();
    EXPECT_EQ(Konfiguracja().WersjaBazy, "4.0.91");
    // The shared settings the start records.
    for (const char *kod : {"DBDir", "Bufor", "Temp", "Podpis"})
        EXPECT_EQ(wiersze("SELECT COUNT(*) FROM CONF WHERE KOD = ?", {QString::fromLatin1(kod)}).first().first().toInt(), 1) << kod;
    EXPECT_EQ(logger->ErrorLog(), QDir(folderDanych()).filePath("except.log"));

    // The next start finds everything in place and goes straight to the login.
    kroki.clear();
    dmMainJB::ZwolnijDtmMainJB();
    zamknijPomocnicza();
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(kroki, QStringList({"okno", "logowanie", "po logowaniu"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(StartTest, EveryAbandonedStepStopsWithItsOneMessage)
{
    const QString konczy = QStringLiteral("\r\r Program zakończy teraz pracę!");
    const QString kreator = QStringLiteral("Czynności związane z pierwszym uruchomieniem programu nie zostały ukończone z "
                                           "sukcesem. Trzeba będzie je powtórzyć przy ponownym uruchomieniu programu.");
    const QString okres = QStringLiteral("Nie zainicjalizowano pierwszego okresu sprawozdawczego!");
    const struct {
        const char *opis;
        std::function<void(StartTest &)> przygotuj;
        QString komunikat;
        QStringList kroki;
    } przypadki[] = {
        {"first-run wizard cancelled", [](StartTest &t) { t.kreatorKonczy = false; }, kreator, {"kreator"}},
        {"first-run wizard reports success without the installation's row",
         [](StartTest &t) { t.kreatorZapisuje = false; }, kreator, {"kreator"}},
        {"no first-run wizard", [](StartTest &) { uslugi().daj<UslugiSesji>().PierwszeUruchomienie = nullptr; }, kreator, {}},
        {"first-run wizard fails",
         [](StartTest &) { uslugi().daj<UslugiSesji>().PierwszeUruchomienie = []() -> bool { throw EDatabaseError("awaria"); }; },
         kreator, {}},
        {"period wizard cancelled", [](StartTest &t) { t.okresKonczy = false; }, okres, {"kreator", "okno", "pierwszy okres"}},
        {"period wizard reports success without a period", [](StartTest &t) { t.okresZapisuje = false; }, okres,
         {"kreator", "okno", "pierwszy okres"}},
        {"no period wizard", [](StartTest &t) { t.kreatorOkresu = nullptr; }, okres, {"kreator", "okno"}},
        {"login cancelled", [](StartTest &t) { t.logowanie = false; }, QStringLiteral("Rezygnacja z użytkowania programu."),
         {"kreator", "okno", "pierwszy okres", "logowanie"}},
        {"upgrade fails",
         [](StartTest &t) {
             t.drabiny = [](QString &) {
                 Main::ZatrzymajProgram(QStringLiteral("Próba aktualizacji bazy zakończyła się niepowodzeniem. Program zostanie zamknięty."));
             };
         },
         QStringLiteral("Próba aktualizacji bazy zakończyła się niepowodzeniem. Program zostanie zamknięty."), {"kreator"}},
        {"a step fails unforeseen",
         [](StartTest &t) { t.drabiny = [](QString &) { throw EDatabaseError("awaria"); }; },
         QStringLiteral("Błąd w trakcie uruchamiania programu."), {"kreator"}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TearDown();
        SetUp();
        p.przygotuj(*this);
        EXPECT_FALSE(uruchom());
        EXPECT_TRUE(Main::ProgramZatrzymany());
        EXPECT_EQ(kroki, p.kroki);
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages().first().text, p.komunikat + konczy);
        EXPECT_EQ(ui::ScreenCursor::shape(), Qt::ArrowCursor);
    }
}

TEST_F(StartTest, CombinedInstallationLeavesTheFirstRunToTheSiblingProgram)
{
    ini("Settings", "MarvesaZJB", "Tak");
    ini("ConfigDelvano", "PathData", folderDanych());
    if (serwer()) {
        ini("ConfigDelvano", "GDBPath", QDir(folderDanych()).filePath("baza.fdb"));
        ini("ConfigDelvano", "UserInterbase", "SYSDBA");
        ini("ConfigDelvano", "PasswordInterbase", "masterkey");
    }
    EXPECT_FALSE(uruchom());
    EXPECT_TRUE(kroki.isEmpty());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text,
              QStringLiteral("Przed pierwszym uruchomieniem programu <Budżet Orvena - Sprawozdania Jednostkowe> należy "
                             "zainicjalizować bazę z użyciem programu <Budżet Delvano>.\r\r Program zakończy teraz pracę!"));
}

TEST_F(StartTest, ADatabaseThatCannotBeOpenedStopsWithOneMessageAndALogEntry)
{
    if (serwer())
        ini("configJB", "GDBPath", dir.filePath("nie/ma/takiej.fdb"));
    else
        QDir().mkpath(QDir(folderDanych()).filePath(TdtmMainJB::NazwaPlikuBazy()));   // a folder where the file should be
    EXPECT_FALSE(uruchom());
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text,
              QStringLiteral("Błąd w trakcie otwierania tabel bazy danych.\r\r Program zakończy teraz pracę!"));
    QFile log(logger->ErrorLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("dmMainJB.CreateDtmMainIB"));
}

TEST_F(StartTest, AnyKeepAliveIntervalLetsTheStartGoOn)
{
    ini("Settings", "timeoutMins", "2147483647");
    ASSERT_TRUE(uruchom());
    ASSERT_NE(dmMainJB::dtmMainJB()->DBPing(), nullptr);
    EXPECT_TRUE(dmMainJB::dtmMainJB()->DBPing()->Stoper.isActive());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(StartTest, AStartReachesTheLoginWhileAnotherProgramHoldsAnOpenWriteTransaction)
{
    ASSERT_TRUE(uruchom());
    // A current report of a unit, marked as the start marks them.
    sql("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, CZAST, RODZSPR, PRZEKAZ) "
        "VALUES (1, 7, '19', '4', 0, 'D', 0, 0, 'J', '1')");
    dmMainJB::ZwolnijDtmMainJB();
    zamknijPomocnicza();
    kroki.clear();

    // Another program is saving: it added an event (SQLite: the write lock is
    // the database's), or it updated every row of the settings, the periods,
    // the installation's row and the registry (server: the rows the start
    // reads stay locked). A write of the start would wait for it: on SQLite
    // for the 10 seconds of the lock wait and then fail, on the server until
    // the other program gives up after 20 seconds.
    const QStringList zapisy = serwer()
        ? QStringList{"UPDATE CONF SET PARSTR = PARSTR", "UPDATE OKRESD SET OPZAM = OPZAM", "UPDATE PARAMS SET NAZWA = NAZWA",
                      "UPDATE JBSPRAWAKT SET PRZEKAZ = PRZEKAZ"}
        : QStringList{"INSERT INTO ZDARZEN (ID_ZD, TYP, KOMENTARZ) VALUES (999, 'TEST', 'zapis innego programu')"};
    testing_support::ObcaTransakcja obca(TdtmMainJB::UstawieniaPolaczenia(), zapisy, 20000);
    QElapsedTimer czas;
    czas.start();
    ASSERT_TRUE(uruchom());
    const qint64 ms = czas.elapsed();
    obca.zwolnij();
    EXPECT_EQ(kroki, QStringList({"okno", "logowanie", "po logowaniu"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_FALSE(obca.czekanoNaNia());
    EXPECT_LT(ms, 5000);
}

// The file change counter of a SQLite database (its header's bytes 24 to 27),
// which every transaction that writes anything moves on.
quint32 licznikZmianPliku(const QString &plik)
{
    QFile f(plik);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return 0;
    const QByteArray b = f.read(4);
    return b.size() == 4 ? (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16) | (quint32(quint8(b[2])) << 8) | quint8(b[3]) : 0;
}

TEST_F(StartTest, TheSecondStartInARowWritesNothing)
{
    ASSERT_TRUE(uruchom());
    dmMainJB::ZwolnijDtmMainJB();
    zamknijPomocnicza();
    kroki.clear();

    // SQLite: the file's change counter; server: the rows inserted, updated
    // and deleted in the database (system tables too, so a change of
    // structure counts), as the server counts them while it stays attached.
    const QString plik = TdtmMainJB::UstawieniaPolaczenia().path;
    const QString zapisy = QStringLiteral("SELECT R.MON$RECORD_INSERTS + R.MON$RECORD_UPDATES + R.MON$RECORD_DELETES "
                                          "FROM MON$DATABASE D JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = D.MON$STAT_ID");
    auto stan = [&]() -> qint64 {
        return serwer() ? wiersze(zapisy).value(0).value(0).toLongLong() : licznikZmianPliku(plik);
    };
    if (serwer())
        baza();   // keeps the database attached between the readings
    const qint64 przed = stan();
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(kroki, QStringList({"okno", "logowanie", "po logowaniu"}));
    EXPECT_EQ(stan(), przed);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

} // namespace
