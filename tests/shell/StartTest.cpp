// The whole start on a new database of the storage under test: through the
// first-run and new-period wizards to the login, and every way it can end
// early, each with its one message; a start that writes nothing once the
// database is set up, and so is not held up by another program that is in
// the middle of saving.
#include "core/schema/WersjaBazy.h"
#include "core/start/SesjaFixture.h"

#include "core/DBPingJB.h"
#include "core/ZDutils/Baza.h"
#include "shell/StartProgramu.h"
#include "shell/UserPass.h"
#include "core/ui/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/ScreenCursor.h"
#include "support/ObcaTransakcja.h"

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
        // A workstation that was never installed (a case run again in one test).
        TProfile::ZapiszWartosc(plikIni(), adres, "BazaLokalna", "");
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
    EXPECT_EQ(kroki, QStringList({"kreator", "pierwszy okres", "logowanie", "okno", "po logowaniu"}));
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
    // The start's version gate takes the database the start has just built at the layout version.
    EXPECT_EQ(Konfiguracja().WersjaBazy, WersjaBazy());
    // The shared settings the start records.
    for (const char *kod : {"DBDir", "Bufor", "Temp", "Podpis"})
        EXPECT_EQ(wiersze("SELECT COUNT(*) FROM CONF WHERE KOD = ?", {QString::fromLatin1(kod)}).first().first().toInt(), 1) << kod;
    EXPECT_EQ(logger->ErrorLog(), QDir(folderDanych()).filePath("except.log"));

    // The next start finds everything in place and goes straight to the login.
    kroki.clear();
    dmMainJB::ZwolnijDtmMainJB();
    zamknijPomocnicza();
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(kroki, QStringList({"logowanie", "okno", "po logowaniu"}));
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
        {"period wizard cancelled", [](StartTest &t) { t.okresKonczy = false; }, okres, {"kreator", "pierwszy okres"}},
        {"period wizard reports success without a period", [](StartTest &t) { t.okresZapisuje = false; }, okres,
         {"kreator", "pierwszy okres"}},
        {"no period wizard", [](StartTest &t) { t.kreatorOkresu = nullptr; }, okres, {"kreator"}},
        {"login cancelled", [](StartTest &t) { t.logowanie = false; }, QStringLiteral("Rezygnacja z użytkowania programu."),
         {"kreator", "pierwszy okres", "logowanie"}},
        {"upgrade fails",
         [](StartTest &t) {
             t.drabiny = [](QString &) {
                 Main::ZatrzymajProgram(QStringLiteral("Próba aktualizacji bazy zakończyła się niepowodzeniem. Program zostanie zamknięty."));
             };
         },
         QStringLiteral("Próba aktualizacji bazy zakończyła się niepowodzeniem. Program zostanie zamknięty."), {"kreator"}},
        {"a step fails unforeseen",
         [](StartTest &t) { t.drabiny = [](QString &) { throw EDatabaseError("awaria"); }; },
         QStringLiteral("Błąd w trakcie uruchamiania programu.\rawaria"), {"kreator"}},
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
    // The engine's reason on a line below the message.
    const QString tekst = dialogs->messages().first().text;
    const QString poczatek = QStringLiteral("Błąd w trakcie otwierania tabel bazy danych.\r");
    const QString koniec = QStringLiteral("\r\r Program zakończy teraz pracę!");
    EXPECT_TRUE(tekst.startsWith(poczatek)) << tekst.toStdString();
    EXPECT_TRUE(tekst.endsWith(koniec)) << tekst.toStdString();
    EXPECT_FALSE(tekst.mid(poczatek.size(), tekst.size() - poczatek.size() - koniec.size()).trimmed().isEmpty());
    // The data folder of a server installation is shared by its workstations:
    // one the server does not let into the database (here no database at the
    // place; on a real server also a refused password) writes its failure in
    // its user's own log, where main() put it. On the local storage the data
    // folder is the database's own and takes it.
    const QString wspolny = QDir(folderDanych()).filePath("except.log");
    EXPECT_EQ(logger->ErrorLog(), serwer() ? dir.filePath("except.log") : wspolny);
    if (serwer())
        EXPECT_FALSE(QFileInfo::exists(wspolny));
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
    testing_support::CzekanieNaBlokade czekanie;
    ASSERT_TRUE(uruchom());
    const bool czekano = czekanie.czekano();
    obca.zwolnij();
    EXPECT_EQ(kroki, QStringList({"logowanie", "okno", "po logowaniu"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_FALSE(obca.czekanoNaNia());
    EXPECT_FALSE(czekano);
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
    EXPECT_EQ(kroki, QStringList({"logowanie", "okno", "po logowaniu"}));
    EXPECT_EQ(stan(), przed);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(StartTest, TwoWorkstationsOnOneSharedDataFolderWorkOneAfterTheOther)
{
    if (serwer())
        GTEST_SKIP() << "a shared data folder is the local storage's";
    ASSERT_TRUE(uruchom());
    dmMainJB::ZwolnijDtmMainJB();
    zamknijPomocnicza();

    // The second workstation: its own adapter and its own INI file on the same
    // data folder, with its own temporary and buffer folders.
    const QString drugiIni = dir.filePath("stacja2.ini");
    TProfile::ZapiszWartosc(dir.filePath("welmora.ini"), "WELMORA", "orvena-jb", drugiIni);
    adres = QStringLiteral("525400ABCDEF");
    for (const auto &[klucz, wartosc] : {std::pair<const char *, QString>{"PathData", folderDanych()},
                                         {"PathTemp", dir.filePath("stacja2/Temp")},
                                         {"PathBufor", dir.filePath("stacja2/Bufor")}})
        ASSERT_TRUE(TProfile::ZapiszWartosc(drugiIni, "configJB", QString::fromLatin1(klucz), wartosc));
    Konfiguracja() = TKonfiguracja();
    Konfiguracja().NazwaProgramu = QStringLiteral("orvena-jb");
    Konfiguracja().PathExe = dir.path();
    kroki.clear();
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(kroki, QStringList({"logowanie", "okno", "po logowaniu"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(wiersze("SELECT COUNT(*) FROM CONF WHERE KOD = 'Bufor'").first().first().toInt(), 2);
    EXPECT_EQ(wiersze("SELECT COUNT(*) FROM PARAMS").first().first().toInt(), 1);
    dmMainJB::ZwolnijDtmMainJB();
    zamknijPomocnicza();

    // And the first again, on what the second left.
    TProfile::ZapiszWartosc(dir.filePath("welmora.ini"), "WELMORA", "orvena-jb", plikIni());
    adres = QStringLiteral("525400123456");
    Konfiguracja() = TKonfiguracja();
    Konfiguracja().NazwaProgramu = QStringLiteral("orvena-jb");
    Konfiguracja().PathExe = dir.path();
    kroki.clear();
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(kroki, QStringList({"logowanie", "okno", "po logowaniu"}));
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(wiersze("SELECT COUNT(*) FROM OKRESD").first().first().toInt(), 1);
}

QByteArray bajty(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak pliku>");
}

TEST_F(StartTest, AConfigurationThatCannotBeReadStopsBeforeAnythingIsMadeAnew)
{
    const QString konczy = QStringLiteral("\r\r Program zakończy teraz pracę!");
    const QString odczyt = QStringLiteral("Błąd w odczycie konfiguracji systemu.\r");
    const struct {
        const char *opis;
        std::function<QString()> przygotuj;   // the file the message names
        QString powod;
    } przypadki[] = {
        // A server workstation's INI, written by another program in its own code page.
        {"the INI file is not UTF-8",
         [this] {
             QFile f(plikIni());
             EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("[configJB]\nGDBPath=serwer:/bazy/jb.fdb\nPathData=" + folderDanych().toUtf8()
                     + "\nOpis=Urz\xb9" "d\n");
             return plikIni();
         },
         QStringLiteral("Plik konfiguracji %1 nie jest zapisany w kodowaniu UTF-8; pozostawiono go bez zmian.")},
        {"the locator names a folder",
         [this] {
             const QString folder = dir.filePath("folder.ini");
             QDir().mkpath(folder);
             TProfile::ZapiszWartosc(dir.filePath("welmora.ini"), "WELMORA", "orvena-jb", folder);
             return folder;
         },
         QStringLiteral("Nie można odczytać pliku konfiguracji %1.")},
        {"the locator is a folder",
         [this] {
             const QString folder = dir.filePath("welmora.d");
             QDir().mkpath(folder);
             qputenv("ORVENA_WELMORA_INI", folder.toUtf8());
             return folder;
         },
         QStringLiteral("Nie można odczytać pliku konfiguracji %1.")},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TearDown();
        SetUp();
        const QString plik = p.przygotuj();
        const QByteArray przed = bajty(plik);
        EXPECT_FALSE(uruchom());
        EXPECT_TRUE(kroki.isEmpty());
        ASSERT_EQ(dialogs->messages().size(), 1);
        EXPECT_EQ(dialogs->messages().first().text, odczyt + p.powod.arg(plik) + konczy);
        EXPECT_EQ(bajty(plik), przed);
        EXPECT_FALSE(QFileInfo::exists(QDir(folderDanych()).filePath(TdtmMainJB::NazwaPlikuBazy())));
        QFile::remove(plikIni());   // the next case writes its own
    }
}

TEST_F(StartTest, ADatabaseGoneFromAnInstalledWorkstationIsMadeAnewOnlyWhenTheUserSaysSo)
{
    if (serwer())
        GTEST_SKIP() << "the local database is a file of the workstation";
    ASSERT_TRUE(uruchom());
    const QString plik = TdtmMainJB::UstawieniaPolaczenia().path;
    dmMainJB::ZwolnijDtmMainJB();
    zamknijPomocnicza();
    ASSERT_TRUE(QFile::remove(plik));

    // Enter keeps the default: the program stops and makes nothing.
    kroki.clear();
    EXPECT_FALSE(uruchom());
    EXPECT_TRUE(kroki.isEmpty());
    ASSERT_EQ(dialogs->messages().size(), 2);
    const ui::MessageRequest pytanie = dialogs->messages().first();
    EXPECT_TRUE(pytanie.text.contains(plik));
    EXPECT_EQ(pytanie.defaultButton, ui::Button::No);
    EXPECT_EQ(dialogs->messages().last().text,
              QStringLiteral("Nie znaleziono pliku bazy danych %1.\r\r Program zakończy teraz pracę!").arg(plik));
    EXPECT_FALSE(QFileInfo::exists(plik));

    // Yes: a new database, and the first-run wizard on it.
    Main::WyczyscZatrzymanie();
    dialogs->clear();
    dialogs->answer(ui::Button::Yes);
    kroki.clear();
    ASSERT_TRUE(uruchom());
    EXPECT_EQ(kroki, QStringList({"kreator", "pierwszy okres", "logowanie", "okno", "po logowaniu"}));
    EXPECT_TRUE(QFileInfo::exists(plik));
}

TEST_F(StartTest, ADataFolderThatCannotBeWrittenIsNamedAndTheCauseLoggedInTheStateFolder)
{
    const QString zwyklyPlik = dir.filePath("plik");
    QFile f(zwyklyPlik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString folder = zwyklyPlik + "/dane";
    ini("configJB", "PathData", folder);
    ASSERT_TRUE(TProfile::ZapiszWartosc(plikIni(), adres, "PathData", folder));   // the workstation's own, when it has one
    qputenv("XDG_STATE_HOME", dir.filePath("stan").toUtf8());
    EXPECT_FALSE(uruchom());
    qunsetenv("XDG_STATE_HOME");
    EXPECT_TRUE(kroki.isEmpty());
    const QString powod = QStringLiteral("Nie można zapisywać w folderze danych %1.").arg(folder);
    ASSERT_EQ(dialogs->messages().size(), 1);
    EXPECT_EQ(dialogs->messages().first().text,
              QStringLiteral("Błąd w trakcie uruchamiania programu.\r") + powod + "\r\r Program zakończy teraz pracę!");
    EXPECT_TRUE(logger->ErrorLog().startsWith(dir.filePath("stan/")));
    EXPECT_TRUE(QString::fromUtf8(bajty(logger->ErrorLog())).contains(powod));
}

TEST_F(StartTest, FilesHoldingSecretsAreTheOwnersUnlessTheFolderIsShared)
{
    using P = QFileDevice;
    const P::Permissions wlasciciela = P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser;
    const P::Permissions grupy = P::ReadGroup | P::WriteGroup;
    const struct {
        const char *opis;
        bool wspolny;
    } przypadki[] = {{"a private data folder", false}, {"a data folder shared with the group", true}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        TearDown();
        SetUp();
        ASSERT_TRUE(QDir().mkpath(folderDanych()));
        if (p.wspolny) {
            ASSERT_TRUE(QFile::setPermissions(folderDanych(), wlasciciela | P::ExeOwner | P::ExeUser | grupy | P::ExeGroup));
        }
        // The server's password in an INI file another program left readable by all.
        ini("configJB", "PasswordInterbase", serwer() ? QStringLiteral("masterkey") : QStringLiteral("tajne"));
        ASSERT_TRUE(QFile::setPermissions(plikIni(), wlasciciela | P::ReadGroup | P::ReadOther));
        ASSERT_TRUE(uruchom());
        EXPECT_EQ(QFile::permissions(plikIni()), wlasciciela);
        if (!serwer()) {
            EXPECT_EQ(QFile::permissions(TdtmMainJB::UstawieniaPolaczenia().path),
                      p.wspolny ? wlasciciela | grupy : wlasciciela);
        }
    }
}

} // namespace
