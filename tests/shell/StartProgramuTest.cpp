// The start's own steps on both storages: the settings it keeps in CONF
// (partial reports, group sums, signature), the workstation folders, the
// data-folder check with its warning window, the database version gate, and
// the upgrade ladders on the session's databases.
#include "core/start/SesjaFixture.h"

#include "core/ui/PokazModalnie.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "shell/NetWarning.h"
#include "shell/StartProgramu.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Versions newer than the program's layout (WersjaBazy(), which a table of a
// new type raises): its last part one more ("4.0.92" for "4.0.91"), its
// second part one more ("4.1.0"), and its last part with one digit more,
// newer by number though it sorts before as text ("4.0.100").
QStringList wersjeNowsze()
{
    const QStringList c = WersjaBazy().split(QLatin1Char('.'));
    if (c.size() < 3) {
        ADD_FAILURE() << "the layout version " << WersjaBazy().toStdString() << " has fewer than three parts";
        return {};
    }
    auto z = [&](int i, const QString &czesc) {
        QStringList w = c;
        w[i] = czesc;
        if (i == 1)
            for (int j = 2; j < w.size(); ++j)
                w[j] = QStringLiteral("0");
        return w.join(QLatin1Char('.'));
    };
    const qint64 ostatnia = c.last().toLongLong();
    return {z(int(c.size()) - 1, QString::number(ostatnia + 1)), z(1, QString::number(c.at(1).toLongLong() + 1)),
            z(int(c.size()) - 1, QStringLiteral("1") + QString(QString::number(ostatnia).size(), QLatin1Char('0')))};
}

class KrokiStartu : public SesjaFixture {
protected:
    void SetUp() override
    {
        SesjaFixture::SetUp();
        zbudujBaze();
        wstawParams();
    }
    void TearDown() override
    {
        UstawPokazywanieModalne(nullptr);
        SesjaFixture::TearDown();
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

TEST_F(KrokiStartu, PartialReportsSwitchMovesIntoTheDatabaseOnce)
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

TEST_F(KrokiStartu, PartialReportsSwitchValues)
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

TEST_F(KrokiStartu, GroupSumsCodeIsStoredInSixCharacters)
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

TEST_F(KrokiStartu, SignatureSettingIsRecordedAndTheDatabaseCanSwitchItOn)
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

TEST_F(KrokiStartu, WorkstationFoldersAreRegisteredAndSharedOnesReported)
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

TEST_F(KrokiStartu, DataFolderRecordedOnFirstUseAndKeptWhenEqual)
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

TEST_F(KrokiStartu, DataFolderDifferingFromTheDatabases)
{
    const QString restart = QStringLiteral("Jeśli na komputerze są uruchomione inne programy korzystające z silnika bazy danych "
                                           "PARADOX to należy teraz zakończyć ich pracę. Nowe ustawienia będą uwzględnione po "
                                           "ponownym uruchomieniu programu.");
    const struct {
        const char *odpowiedz;      // the warning's button clicked; "Esc": closed with Esc; nullptr: closed otherwise
        ui::Button potwierdzenie;   // NoButton: not asked
        bool zatrzymany;
        const char *dbDir;          // the row afterwards
        bool zapisanoIni;
        QString komunikat;          // the stop's message
    } przypadki[] = {
        {"btnZakoncz", ui::Button::NoButton, true, "/inny/folder", false, QString()},
        {"Esc", ui::Button::NoButton, true, "/inny/folder", false, QString()},
        {"btnJakWBazie", ui::Button::Yes, true, "/inny/folder", true, restart},
        {"btnJakWBazie", ui::Button::No, true, "/inny/folder", false, QString()},
        {"btnWBazie", ui::Button::Yes, false, nullptr, false, QString()},
        {"btnWBazie", ui::Button::No, true, "/inny/folder", false, QString()},
        {nullptr, ui::Button::NoButton, false, "/inny/folder", false, QString()},
    };
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    const QString mojFolder = Konfiguracja().PathData;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.odpowiedz ? p.odpowiedz : "closed otherwise");
        Main::WyczyscZatrzymanie();
        dialogs->clear();
        ini(adres.toLatin1().constData(), "PathData", mojFolder);
        dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD = 'DBDir'");
        dmMainJB::dtmMainJB()->DB_JB->execute("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('DBDir', 'x', '/inny/folder')");
        dmMainJB::dtmMainJB()->TblConf->refresh();
        // The warning window, answered as the case says.
        QStringList pytania;
        UstawPokazywanieModalne([&](QDialog &d) {
            auto *okno = qobject_cast<TfrmNetWarning *>(&d);
            if (!okno) {
                ADD_FAILURE() << "nieoczekiwane okno " << d.metaObject()->className();
                return int(QDialog::Rejected);
            }
            pytania << okno->lblDBInDB->text() + QLatin1Char('|') + okno->lblDBInComp->text();
            if (!p.odpowiedz)
                return int(QDialog::Accepted);
            if (qstrcmp(p.odpowiedz, "Esc") == 0)
                return int(QDialog::Rejected);
            QPushButton *b = okno->findChild<QPushButton *>(QLatin1String(p.odpowiedz));
            if (!b) {
                ADD_FAILURE() << "brak przycisku " << p.odpowiedz;
                return int(QDialog::Rejected);
            }
            b->click();
            return okno->result();
        });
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

TEST_F(KrokiStartu, VersionGateRefusesADatabaseOfANewerProgram)
{
    // The versions around the layout version the catalogue gives: the next
    // in its last part, in the part before it, one part longer, and a last
    // part of more digits (newer by number, older as a text: "4.0.100").
    const QStringList czesci = WersjaBazy().split(QLatin1Char('.'));
    QStringList nastepna = czesci, wyzsza = czesci.mid(0, 2), dluzsza = czesci;
    nastepna.last() = QString::number(nastepna.last().toInt() + 1);
    wyzsza.last() = QString::number(wyzsza.last().toInt() + 1);
    dluzsza.last() = QStringLiteral("1") + QString(czesci.last().size(), QLatin1Char('0'));
    const struct {
        QString wersja;
        bool odmowa;
    } przypadki[] = {{WersjaBazy(), false},
                     {QStringLiteral("4.0.9"), false},
                     {QStringLiteral("3.9.7"), false},
                     {nastepna.join(QLatin1Char('.')), true},
                     {wyzsza.join(QLatin1Char('.')) + QStringLiteral(".0"), true},
                     {WersjaBazy() + QStringLiteral(".1"), true},
                     {dluzsza.join(QLatin1Char('.')), true}};
    ASSERT_NE(otworzSesje(), nullptr);
    TStartProgramu start;
    // The database the builder made, as it recorded its version.
    EXPECT_NO_THROW(start.SprawdzWersjeBazy());
    EXPECT_TRUE(dialogs->messages().isEmpty());
    EXPECT_EQ(Konfiguracja().WersjaBazy, WersjaBazy());
    for (const auto &p : przypadki) {
        Main::WyczyscZatrzymanie();
        dialogs->clear();
        dmMainJB::dtmMainJB()->DB_JB->execute("UPDATE CONF SET PARSTR = ? WHERE KOD = 'WerPl'", {p.wersja});
        dmMainJB::dtmMainJB()->TblConf->refresh();
        if (p.odmowa) {
            dialogs->answer(ui::Button::No);
            EXPECT_THROW(start.SprawdzWersjeBazy(), EAbort) << p.wersja.toStdString();
            EXPECT_TRUE(Main::BladWersjiBazy());
            ASSERT_EQ(dialogs->messages().size(), 1) << p.wersja.toStdString();
            EXPECT_TRUE(dialogs->messages().first().text.startsWith(
                QStringLiteral("BŁĄD!!! Baza była aktualizowana nowszą wersją programu (version.dll).")));
            EXPECT_TRUE(dialogs->messages().first().text.endsWith(QStringLiteral("Czy chcesz sprawdzic dostepne aktualizacje?")));
        } else {
            EXPECT_NO_THROW(start.SprawdzWersjeBazy()) << p.wersja.toStdString();
            EXPECT_TRUE(dialogs->messages().isEmpty()) << p.wersja.toStdString();
            EXPECT_EQ(Konfiguracja().WersjaBazy, p.wersja);
        }
    }
}

TEST_F(KrokiStartu, VersionRowWerPlIsMadeFromWerP)
{
    ASSERT_NE(otworzSesje(), nullptr);
    dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD = 'WerPl'");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    TStartProgramu start;
    start.SprawdzWersjeBazy();
    // The pre-built database's WerP: the program's layout and its date.
    EXPECT_EQ(Konfiguracja().WersjaBazy, WersjaBazy());
    const QList<QVariantList> w = wiersze("SELECT OPIS, PARSTR, PARDAT FROM CONF WHERE KOD = 'WerPl'");
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0][0], "Wersja bazy Marvesa");
    EXPECT_EQ(w[0][1], WersjaBazy());
    EXPECT_EQ(w[0][2].toDate(), DataWersjiBazy());

    // No version record at all: the program cannot tell whether it may work on it.
    dmMainJB::dtmMainJB()->DB_JB->execute("DELETE FROM CONF WHERE KOD IN ('WerPl', 'WerP')");
    dmMainJB::dtmMainJB()->TblConf->refresh();
    EXPECT_THROW(start.SprawdzWersjeBazy(), EAbort);
    EXPECT_EQ(dialogs->messages().size(), 1);
}

// A start whose main ladder carries one more row without its routine, above
// the program's version: every database of this program would need it.
class StartZBrakujacymKrokiem : public TStartProgramu {
protected:
    void uruchomDrabiny(QString &wersja) override
    {
        TdtmMainJB *sesja = dmMainJB::dtmMainJB();
        TKontekstAktualizacji kontekst;
        kontekst.DB_JB = sesja->DB_JB.get();
        kontekst.DBi_JB = sesja->DBi_JB.get();
        QList<aktualizacja::TKrok> drabina = aktualizacja::KrokiDrabiny();
        aktualizacja::TKrok brak;
        brak.prog = wersjeNowsze().value(1);
        brak.nazwa = QStringLiteral("krok bez procedury");
        drabina.append(brak);
        TAktualizacjaBazy a(kontekst, aktualizacja::KrokiPierwszegoPrzebiegu(), drabina, aktualizacja::NaprawyKazdegoStartu());
        a.UpgradeDATAInterbase(wersja);
        a.UpgradeDATA(wersja);
    }
};

TEST_F(KrokiStartu, TheUpgradeRunsBothLaddersOnTheSessionsDatabase)
{
    ASSERT_NE(otworzSesje(), nullptr);
    db::Database &sesja = *dmMainJB::dtmMainJB()->DB_JB;
    auto wersjaZapisana = [&] {
        return testing_support::wartosc(sesja, "SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'").toString().trimmed();
    };
    // A database that needs a step the program does not carry: refused
    // before any change, the version left as it was.
    sesja.execute("UPDATE CONF SET PARSTR = '3.9.86' WHERE KOD IN ('WerPl', 'WerP')");
    Konfiguracja().WersjaBazy = QStringLiteral("3.9.86");
    StartZBrakujacymKrokiem odmowa;
    EXPECT_THROW(odmowa.AktualizujBaze(), EAbort);
    EXPECT_TRUE(Main::ProgramZatrzymany());
    EXPECT_EQ(wersjaZapisana(), QStringLiteral("3.9.86"));
    EXPECT_EQ(Konfiguracja().WersjaBazy, QStringLiteral("3.9.86"));
    ASSERT_EQ(dialogs->messages().size(), 1);

    TStartProgramu start;

    // A database at the program's version: both ladders run and the version stays recorded.
    Main::WyczyscZatrzymanie();
    dialogs->clear();
    sesja.execute("UPDATE CONF SET PARSTR = ? WHERE KOD IN ('WerPl', 'WerP')", {WersjaBazy()});
    Konfiguracja().WersjaBazy = WersjaBazy();
    EXPECT_NO_THROW(start.AktualizujBaze());
    EXPECT_FALSE(Main::ProgramZatrzymany());
    EXPECT_EQ(Konfiguracja().WersjaBazy, WersjaBazy());
    EXPECT_EQ(wersjaZapisana(), WersjaBazy());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

} // namespace
