// The INI accessor (private-profile rules), the locator of the program's INI
// file, reading the configuration with its defaults and the workstation
// section, and the adapter address.
#include "core/Konfiguracja.h"
#include "core/dmMainJB.h"
#include "core/TProfile.h"
#include "core/uMACAddress.h"
#include "platform/base/Errors.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/Potok.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

// Texts in failure messages as texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Opened without text mode, so \r\n comes back as it stands in the file. A file that can't be
// opened gives a marker text, which makes a failed comparison readable.
QString wczytaj(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<brak pliku>");
}

// Replaces the whole content and writes the line ends just as the text has them. The file is
// closed when f goes out of scope, so a caller may read it at once.
void zapiszPlik(const QString &plik, const QString &tekst)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(tekst.toUtf8());
}

// Gives each test its own empty folder. plik() only names the INI file; it does not exist until a
// test or the accessor writes it.
class TProfileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString plik() const { return dir.filePath("program.ini"); }
};

TEST_F(TProfileTest, ReadsKeysAsThePrivateProfileDoes)
{
    zapiszPlik(plik(), "; komentarz\r\n"
                       "[Settings]\r\n"
                       "LUpd Path = /opt/lupd/ \r\n"
                       "Cytat=\"  z blankami  \"\r\n"
                       "Apostrof='x'\r\n"
                       "Pusty=\r\n"
                       "Rownosc=a=b\r\n"
                       "[settings]\r\n"
                       "Drugi=nie czytany\r\n"
                       "[Długi]\r\n"
                       "Wartosc=" + QString(300, 'x') + "\r\n");
    // Each row gives a section, a key, the default set before the reading, and the expected value.
    // The default matters only where the key is missing, so "Pusty" comes back empty in spite of
    // its default.
    const struct {
        const char *sekcja, *klucz, *domyslny, *wynik;
    } przypadki[] = {
        {"SETTINGS", "lupd path", "", "/opt/lupd/"},   // letter case and blanks around the key
        {"Settings", "Cytat", "", "  z blankami  "},   // quotes keep the blanks inside
        {"Settings", "Apostrof", "", "x"},
        {"Settings", "Pusty", "domyślny", ""},          // present but empty: not the default
        {"Settings", "Brak", "domyślny", "domyślny"},
        {"Settings", "Rownosc", "", "a=b"},
        {"Settings", "Drugi", "d", "d"},                // only the first of repeated sections counts
        {"Brak", "Brak", "", ""},
    };
    TProfile p;
    p.setFileName(plik());
    for (const auto &c : przypadki) {
        p.setDefaultText(QString::fromUtf8(c.domyslny));
        EXPECT_EQ(p.czytaj(QString::fromUtf8(c.sekcja), QString::fromUtf8(c.klucz)), QString::fromUtf8(c.wynik))
            << c.sekcja << "/" << c.klucz;
    }
    p.setDefaultText({});
    // The file holds 300 characters under this key and the reading stops at 255. The section name
    // also shows that letters outside ASCII are matched.
    EXPECT_EQ(p.czytaj(QStringLiteral("Długi"), "Wartosc"), QString(255, 'x'));
    // Without a section, a key or a file there is nothing to read.
    EXPECT_EQ(TProfile::CzytajWartosc(plik(), "", "Cytat", "d"), "");
    // An empty file name gives an empty text even with the default "d", while a named file that
    // does not exist, in the next line, gives the default.
    EXPECT_EQ(TProfile::CzytajWartosc("", "Settings", "Cytat", "d"), "");
    EXPECT_EQ(TProfile::CzytajWartosc(dir.filePath("brak.ini"), "Settings", "Cytat", "d"), "d");
}

TEST_F(TProfileTest, WritesInPlaceAndKeepsTheRestOfTheFile)
{
    zapiszPlik(plik(), "; komentarz\r\n"
                       "[Settings]\r\n"
                       "LiveUpdate=ON\r\n"
                       "\r\n"
                       "[Druk]\r\n"
                       "IsTel=tak\r\n");
    TProfile p;
    p.setFileName(plik());
    // Section and key are found whatever their letter case, and only the value is replaced:
    // LiveUpdate=ON becomes LiveUpdate=OFF in the same place.
    EXPECT_TRUE(p.zapisz("settings", "liveupdate", "OFF"));      // the key keeps its spelling
    EXPECT_TRUE(p.zapisz("Settings", "timeoutMins", "5"));       // after the section's last key
    EXPECT_TRUE(p.zapisz("Zaawansowane", "EksportXlsx", "tak")); // a new section at the end
    // The whole text is compared, so the comment, the blank lines and the other sections must
    // survive. The added lines take the \r\n of the file, and a blank line sets the new section
    // apart.
    EXPECT_EQ(wczytaj(plik()), "; komentarz\r\n"
                               "[Settings]\r\n"
                               "LiveUpdate=OFF\r\n"
                               "timeoutMins=5\r\n"
                               "\r\n"
                               "[Druk]\r\n"
                               "IsTel=tak\r\n"
                               "\r\n"
                               "[Zaawansowane]\r\n"
                               "EksportXlsx=tak\r\n");

    // Nothing is written for an empty name or a text over 255 characters.
    const QString przed = wczytaj(plik());
    EXPECT_FALSE(p.zapisz("", "klucz", "x"));
    EXPECT_FALSE(p.zapisz("Settings", "", "x"));
    // The limit lies between 255 and 256 characters, the same length at which reading cuts a
    // value. A longer text is refused and not shortened, so what was written can be read back
    // whole.
    EXPECT_FALSE(p.zapisz("Settings", "Dlugi", QString(256, 'x')));
    EXPECT_TRUE(p.zapisz("Settings", "Dlugi", QString(255, 'x')));
    // The snapshot was taken before the refused writes; the file differs now because the write of
    // 255 characters went in.
    EXPECT_NE(wczytaj(plik()), przed);
    // A file in a folder that does not exist: the write fails quietly.
    EXPECT_FALSE(TProfile::ZapiszWartosc(dir.filePath("brak/program.ini"), "Settings", "a", "b"));
    // The missing folder is not created either.
    EXPECT_FALSE(QFile::exists(dir.filePath("brak/program.ini")));
}

TEST_F(TProfileTest, NewFileGetsItsSectionAndLineEnds)
{
    EXPECT_TRUE(TProfile::ZapiszWartosc(plik(), "Settings", "ListaJBSort", "0"));
    EXPECT_TRUE(TProfile::ZapiszWartosc(plik(), "Settings", "LiveUpdate", "OFF"));
    // A file made by the accessor has plain \n line ends, unlike the \r\n kept in a file that
    // already used them. The second write joins the section made by the first.
    EXPECT_EQ(wczytaj(plik()), "[Settings]\nListaJBSort=0\nLiveUpdate=OFF\n");
    // It may come to hold the server's password.
    EXPECT_EQ(QFile::permissions(plik()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// Returns the bytes undecoded. Content that is not UTF-8 has to be compared this way, since
// decoding would replace the bad bytes and could make different files look equal.
QByteArray bajty(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<brak pliku>");
}

TEST_F(TProfileTest, AFileThatCannotBeReadOrDecodedIsNeverRewritten)
{
    // Written by another program in its own code page: "ą" and "ł" are no UTF-8.
    const QByteArray obcy = "[configJB]\nGDBPath=serwer:/bazy/jb.fdb\nOpis=Urz\xb9" "d \xb3\xf3" "dzki\n";
    QFile f(plik());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(obcy);
    f.close();
    const QString folder = dir.filePath("folder.ini");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Three states are told apart: content that can't be decoded, a path that can't be read as a
    // file, and no file at all. Only the last leaves the accessor free to create one.
    const struct {
        QString plik;
        TProfile::StanPliku stan;
    } przypadki[] = {
        {plik(), TProfile::StanPliku::Niezdekodowany},
        {folder, TProfile::StanPliku::Nieczytelny},
        {dir.filePath("brak.ini"), TProfile::StanPliku::Brak},
    };
    for (const auto &c : przypadki)
        EXPECT_EQ(TProfile::Stan(c.plik), c.stan) << c.plik.toStdString();
    EXPECT_FALSE(TProfile::ZapiszWartosc(plik(), "Settings", "LiveUpdate", "OFF"));
    // Rewriting decoded text would lose the three foreign bytes for good, so the write is refused
    // and the file must match byte for byte.
    EXPECT_EQ(bajty(plik()), obcy);
    EXPECT_FALSE(TProfile::ZapiszWartosc(folder, "Settings", "LiveUpdate", "OFF"));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Read as a missing file: the default.
    EXPECT_EQ(TProfile::CzytajWartosc(plik(), "configJB", "GDBPath", "d"), "d");
}

// A pipe or a device given as the INI file: a pipe would hold the start up
// for good, a device like /dev/zero would be read until the memory runs out.
// Only a regular file is read; anything else is a file that cannot be read.
TEST_F(TProfileTest, OnlyARegularFileIsRead)
{
    const QString potok = dir.filePath("potok.ini");
    ASSERT_TRUE(testing_support::utworzPotok(potok));
    // The starting values are the opposite of what is expected below, so the checks can't pass if
    // the calls never ran.
    TProfile::StanPliku stan = TProfile::StanPliku::Brak;
    QString wartosc;
    bool zapisany = true;
    // State, reading and writing are all tried on the pipe, as any one of them could block on
    // opening it.
    EXPECT_TRUE(testing_support::wCzasie(
        [&] {
            stan = TProfile::Stan(potok);
            wartosc = TProfile::CzytajWartosc(potok, "configJB", "GDBPath", "d");
            zapisany = TProfile::ZapiszWartosc(potok, "configJB", "GDBPath", "x");
        },
        potok));
    EXPECT_EQ(stan, TProfile::StanPliku::Nieczytelny);
    EXPECT_EQ(wartosc, "d");
    EXPECT_FALSE(zapisany);
    // A device is only read here: a faulty write would replace it for the
    // whole machine.
    EXPECT_EQ(TProfile::Stan(QStringLiteral("/dev/null")), TProfile::StanPliku::Nieczytelny);
    // A write that replaced the path with a new file would turn the pipe into a regular file, and
    // this check would notice.
    EXPECT_FALSE(QFileInfo(potok).isFile());   // still the pipe
    // A UTF-8 sequence cut off at the end of the file is no UTF-8 either.
    QFile f(plik());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The byte C4 opens a sequence of two bytes, and the file ends before the second.
    f.write("[configJB]\nOpis=Urz\xc4");
    f.close();
    EXPECT_EQ(TProfile::Stan(plik()), TProfile::StanPliku::Niezdekodowany);
}

TEST_F(TProfileTest, AFileHoldingAPasswordIsTheOwnersUnlessItsFolderIsShared)
{
    using P = QFileDevice;
    // Qt reports the rights of the owner and of the current user as separate flags. The test's
    // user owns the files, so both sets appear in an exact comparison.
    const P::Permissions wlasciciela = P::ReadOwner | P::WriteOwner | P::ReadUser | P::WriteUser;
    // The usual mode 0644: the owner reads and writes, everyone else reads.
    const P::Permissions zwykle = wlasciciela | P::ReadGroup | P::ReadOther;
    const P::Permissions folderWspolny = wlasciciela | P::ExeOwner | P::ExeUser | P::ReadGroup | P::WriteGroup | P::ExeGroup;
    // Each row gives the kind of folder, the key to be written and the mode expected afterwards.
    // In a shared folder the group keeps access, as its members work with the same file, but
    // others lose theirs.
    const struct {
        const char *opis;
        bool wspolny;
        const char *klucz;
        P::Permissions wynik;
    } przypadki[] = {
        {"password in a private folder", false, "PasswordInterbase", wlasciciela},
        {"password in a group-writable folder", true, "PasswordInterbase", wlasciciela | P::ReadGroup | P::WriteGroup},
        {"no password: the mode stays", false, "PathData", zwykle},
    };
    int n = 0;
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Each case gets its own numbered folder, so the mode set for one can't affect the next.
        const QString folder = dir.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.wspolny) {
            ASSERT_TRUE(QFile::setPermissions(folder, folderWspolny));
        }
        const QString ini = QDir(folder).filePath("program.ini");
        zapiszPlik(ini, "[configJB]\nGDBPath=serwer:/bazy/jb.fdb\n");
        ASSERT_TRUE(QFile::setPermissions(ini, zwykle));   // as another program left it
        // The same value goes under either key, so it is the name of the key that decides whether
        // the file's mode is tightened.
        ASSERT_TRUE(TProfile::ZapiszWartosc(ini, "configJB", QString::fromLatin1(c.klucz), "tajne"));
        EXPECT_EQ(QFile::permissions(ini), c.wynik);
    }
}

// Section and entry are set once, and setText, State and Value then all work on that one entry.
// State and Value are two readings of the same text, checked side by side.
TEST_F(TProfileTest, StateAndValueViews)
{
    TProfile p;
    p.setFileName(plik());
    p.setSection("S");
    p.setEntry("K");
    // Being on is not the same as being non-zero: "2" has the value 2 but counts as off, and "T"
    // is no short form of "True". Words without a number have the value 0, except the words for
    // on, which have 1.
    const struct {
        const char *tekst;
        bool stan;
        int wartosc;
    } przypadki[] = {
        {"yes", true, 1}, {"True", true, 1}, {"1", true, 1}, {"2", false, 2},
        {"T", false, 0},  {"nie", false, 0}, {"-7", false, -7}, {"", false, 0},
    };
    for (const auto &c : przypadki) {
        // The result of setText is not required for the empty text; for the others a failed write
        // would make the checks below meaningless.
        ASSERT_TRUE(p.setText(QString::fromLatin1(c.tekst)) || !*c.tekst);
        EXPECT_EQ(p.State(), c.stan) << c.tekst;
        EXPECT_EQ(p.Value(), c.wartosc) << c.tekst;
    }
    p.setState(true);
    // The state is stored as "True", one of the spellings that State reads as on, so it survives
    // the round trip.
    EXPECT_EQ(p.Text(), "True");
    p.setValue(42);
    EXPECT_EQ(p.Text(), "42");
}

// The locator and the program's INI file in a temporary folder; the
// workstation's adapter address is fixed.
class KonfiguracjaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt then uses separate test folders for the standard locations, so the default INI file
        // can't touch the user's real configuration.
        QStandardPaths::setTestModeEnabled(true);
        // The variable names the locator file. It is set before any test calls the configuration,
        // and a test may point it elsewhere.
        qputenv("ORVENA_WELMORA_INI", winIni().toUtf8());
        // The callback reads adres anew at each call, so a test can change the address between two
        // readings. It holds this fixture, which is why TearDown has to remove it.
        uMACAddress::UstawZrodloAdresu([this] { return adres; });
        // The configuration is one object shared by the whole process. It is replaced by a fresh
        // one before and after each test, so no setting leaks into the next.
        Konfiguracja() = TKonfiguracja();
        k().NazwaProgramu = QStringLiteral("orvena-jb");
        k().PathExe = QStringLiteral("/opt/orvena");
    }
    void TearDown() override
    {
        uMACAddress::UstawZrodloAdresu(nullptr);
        qunsetenv("ORVENA_WELMORA_INI");
        Konfiguracja() = TKonfiguracja();
    }
    static TKonfiguracja &k() { return Konfiguracja(); }
    QString winIni() const { return dir.filePath("welmora.ini"); }
    QString ini(const char *nazwa) const { return dir.filePath(QString::fromLatin1(nazwa)); }
    // Registers a program in the locator: under its entry in the section WELMORA stands the path
    // of its INI file.
    void lokalizator(const QString &wpis, const QString &sciezka)
    {
        ASSERT_TRUE(TProfile::ZapiszWartosc(winIni(), "WELMORA", wpis, sciezka));
    }
    // The default "<brak>" tells a missing key from one that is present but empty. It also makes a
    // comparison with an expected value fail when the key was never written.
    QString wartosc(const QString &plik, const char *sekcja, const char *klucz)
    {
        return TProfile::CzytajWartosc(plik, QString::fromLatin1(sekcja), QString::fromLatin1(klucz), "<brak>");
    }

    QTemporaryDir dir;
    QString adres = QStringLiteral("525400123456");
};

TEST_F(KonfiguracjaTest, CombinedInstallationOnlyWithExactlyTak)
{
    // Both programs are registered, so the choice between their two files rests on the switch
    // alone and not on a missing entry.
    lokalizator("Delvano", ini("delvano.ini"));
    lokalizator("Orvena", ini("orvena.ini"));
    TProfile::ZapiszWartosc(ini("delvano.ini"), "Settings", "MarvesaZJB", "Tak");
    k().NazwaProgramu = QStringLiteral("Orvena");
    k().LokalizujPlikIni();
    EXPECT_TRUE(k().MarvesaZJB);
    // The program runs as Orvena but takes the other program's file, because the switch in that
    // file is on.
    EXPECT_EQ(k().PathIni, ini("delvano.ini"));
    EXPECT_EQ(k().SekcjaKonfiguracji(), "ConfigDelvano");

    // The object is not reset between the passes, so locating the file again must also clear a
    // switch found on earlier. With "TAK" the path goes back to orvena.ini.
    for (const char *inny : {"tak", "TAK", "Tak ", "1"}) {
        TProfile::ZapiszWartosc(ini("delvano.ini"), "Settings", "MarvesaZJB", QString::fromLatin1(inny));
        k().LokalizujPlikIni();
        // "Tak " reads as "Tak": the value loses its surrounding blanks.
        const bool laczona = QString::fromLatin1(inny).trimmed() == QLatin1String("Tak");
        EXPECT_EQ(k().MarvesaZJB, laczona) << inny;
        EXPECT_EQ(k().PathIni, laczona ? ini("delvano.ini") : ini("orvena.ini")) << inny;
    }
}

TEST_F(KonfiguracjaTest, EntryIsTheExecutableNameUpToItsFirstDot)
{
    lokalizator("Raport", ini("raport.ini"));
    // "Raport.exe" is looked up as "Raport", the entry registered above.
    k().NazwaProgramu = QStringLiteral("Raport.exe");
    k().LokalizujPlikIni();
    EXPECT_EQ(k().PathIni, ini("raport.ini"));
    EXPECT_FALSE(k().MarvesaZJB);
    // The accessor kept in the configuration must point to the same file as PathIni, or later
    // reads and writes would go elsewhere.
    EXPECT_EQ(k().Ini.FileName(), ini("raport.ini"));

    // Not registered: the program's own file in the configuration folder.
    k().NazwaProgramu = QStringLiteral("orvena-jb");
    k().LokalizujPlikIni();
    EXPECT_EQ(k().PathIni, QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                               .filePath("Welmora/orvena-jb.ini"));
}

TEST_F(KonfiguracjaTest, FirstRunOfAWorkstationCopiesItsFoldersIntoItsSection)
{
    lokalizator("orvena-jb", ini("jb.ini"));
    // Only the data folder and the server path are given, so the other folders have to come from
    // defaults.
    TProfile::ZapiszWartosc(ini("jb.ini"), "configJB", "PathData", "/srv/dane");
    TProfile::ZapiszWartosc(ini("jb.ini"), "configJB", "GDBPath", "serwer:/bazy/jb.fdb");
    k().CzytajKonfiguracje();

    EXPECT_TRUE(k().PierwszeUzycie);
    EXPECT_EQ(k().PathData, "/srv/dane");
    // The folders are derived from PathData when they are missing: "/srv/dane" gives
    // "/srv/dane/FRM" and "/srv/dane/Bufor". PathMain comes from the folder of the program
    // instead.
    EXPECT_EQ(k().PathFrm, "/srv/dane/FRM");
    EXPECT_EQ(k().PathBufor, "/srv/dane/Bufor");
    EXPECT_EQ(k().PathMain, "/opt/orvena");
    EXPECT_TRUE(k().PathArch.endsWith("/Arch"));
    EXPECT_FALSE(k().PathArch.startsWith("/opt/orvena"));   // nothing beside the program
    // The defaults are written back into the configuration section ...
    EXPECT_EQ(wartosc(ini("jb.ini"), "configJB", "PathFrm"), "/srv/dane/FRM");
    EXPECT_EQ(wartosc(ini("jb.ini"), "Settings", "ListaJBSort"), "0");
    // ... and the ten folders, with the server path, into the workstation's own.
    for (const char *klucz : {"PathData", "PathMain", "PathFrm", "PathTemp", "PathBufor", "PathArch", "PathTools",
                              "PathArchZIP", "PathBackup", "PathPoczta"})
        EXPECT_EQ(wartosc(ini("jb.ini"), "525400123456", klucz), wartosc(ini("jb.ini"), "configJB", klucz)) << klucz;
    // Compared with the literal path: two missing keys would both read as "<brak>" and pass a
    // comparison with each other.
    EXPECT_EQ(wartosc(ini("jb.ini"), "525400123456", "GDBPath"), "serwer:/bazy/jb.fdb");

    // The next run reads the workstation section.
    TProfile::ZapiszWartosc(ini("jb.ini"), "525400123456", "PathData", "/home/ja/dane");
    k().CzytajKonfiguracje();
    EXPECT_FALSE(k().PierwszeUzycie);
    EXPECT_EQ(k().PathData, "/home/ja/dane");
    // The first run stored PathFrm in full, so it keeps the old folder: it is read back and not
    // derived again from the new PathData.
    EXPECT_EQ(k().PathFrm, "/srv/dane/FRM");
}

TEST_F(KonfiguracjaTest, CombinedInstallationUsesItsSectionAndItsOwnSubfolders)
{
    lokalizator("Delvano", ini("delvano.ini"));
    TProfile::ZapiszWartosc(ini("delvano.ini"), "Settings", "MarvesaZJB", "Tak");
    // The data folder stands in the section ConfigDelvano, which the switch selects, and not in
    // configJB.
    TProfile::ZapiszWartosc(ini("delvano.ini"), "ConfigDelvano", "PathData", "/srv/jst");
    k().NazwaProgramu = QStringLiteral("Orvena");
    k().CzytajKonfiguracje();
    // In a combined installation JO is added below the temporary and buffer folders, while
    // PathBuforWspolny keeps the buffer folder without it.
    EXPECT_EQ(k().PathTemp, "/srv/jst/Temp/JO");
    EXPECT_EQ(k().PathBufor, "/srv/jst/Bufor/JO");
    EXPECT_EQ(k().PathBuforWspolny, "/srv/jst/Bufor");
    // The workstation section gets the folders as the INI file has them.
    EXPECT_EQ(wartosc(ini("delvano.ini"), "525400123456", "PathTemp"), "/srv/jst/Temp");
    // The subfolder exists only in the loaded values. With the extended path stored, the next run
    // would start from a folder that already ends in JO.
    EXPECT_EQ(wartosc(ini("delvano.ini"), "525400123456", "PathBufor"), "/srv/jst/Bufor");
    EXPECT_EQ(k().PathActuHTTP, TKonfiguracja::StronaAktualizacjiDelvano());
}

TEST_F(KonfiguracjaTest, SwitchesAndTheirDefaults)
{
    lokalizator("orvena-jb", ini("jb.ini"));
    const QString p = ini("jb.ini");
    // This switch alone is not enough: it counts only together with ProgFTP, which is added in the
    // second half of the test.
    TProfile::ZapiszWartosc(p, "configJB", "EksportFTP", "tak");
    TProfile::ZapiszWartosc(p, "Druk", "IsTel", "nie");
    TProfile::ZapiszWartosc(p, "RB3x", "RB30Sum", "tak");
    TProfile::ZapiszWartosc(p, "Settings", "ListaJBSort", "7");
    k().CzytajKonfiguracje();
    EXPECT_FALSE(k().EksportFTP);   // no FTP program
    EXPECT_FALSE(k().IsTel);
    EXPECT_TRUE(k().RB30Sum);
    EXPECT_TRUE(k().SprGrupy);      // missing: on
    // The stored 7 is out of range and falls back to 0 instead of being passed on.
    EXPECT_EQ(k().ListaJBSort, 0);  // no such order
    EXPECT_FALSE(k().Rb34sCzast);

    TProfile::ZapiszWartosc(p, "configJB", "ProgFTP", "/usr/bin/ftp");
    TProfile::ZapiszWartosc(p, "Settings", "SprGrupy", "tak");
    // The same object is read again without a reset, so each reading must set the switches anew
    // from the file.
    k().CzytajKonfiguracje();
    EXPECT_TRUE(k().EksportFTP);
    EXPECT_TRUE(k().SprGrupy);
    TProfile::ZapiszWartosc(p, "Settings", "SprGrupy", "nie");
    k().CzytajKonfiguracje();
    // This switch goes off only on an explicit "nie": a missing key and "tak" both left it on
    // above.
    EXPECT_FALSE(k().SprGrupy);
}

// A tak/nie switch written by hand counts whatever the letter case; other
// words are not "tak" (and not "nie" for the switches that are on unless "nie").
TEST_F(KonfiguracjaTest, SwitchWordsAreReadWithoutRegardToLetterCase)
{
    lokalizator("orvena-jb", ini("jb.ini"));
    const QString p = ini("jb.ini");
    // Two flags are needed because a word can be neither: "1" leaves the switches that need "tak"
    // off and leaves SprGrupy on. The quoted "Tak" counts because the accessor takes the quotes
    // off.
    const struct {
        const char *wartosc;
        bool tak, nie;
    } przypadki[] = {{"tak", true, false}, {"Tak", true, false}, {"TAK", true, false}, {"\"Tak\"", true, false},
                     {"nie", false, true}, {"Nie", false, true}, {"NIE", false, true},
                     {"1", false, false},  {"yes", false, false}, {"takk", false, false}};
    // Every word is written to four switches at once, three that need "tak" and one that is on
    // unless it says "nie".
    for (const auto &c : przypadki) {
        TProfile::ZapiszWartosc(p, "Zaawansowane", "EksportXlsx", c.wartosc);
        TProfile::ZapiszWartosc(p, "Druk", "IsTel", c.wartosc);
        TProfile::ZapiszWartosc(p, "RB3x", "RB30Sum", c.wartosc);
        TProfile::ZapiszWartosc(p, "Settings", "SprGrupy", c.wartosc);
        k().CzytajKonfiguracje();
        EXPECT_EQ(k().EksportXlsx, c.tak) << c.wartosc;
        EXPECT_EQ(k().IsTel, c.tak) << c.wartosc;
        EXPECT_EQ(k().RB30Sum, c.tak) << c.wartosc;
        // For "takk" nie is false, so the expected value is true; only the three spellings of
        // "nie" turn it off.
        EXPECT_EQ(k().SprGrupy, !c.nie) << c.wartosc;
    }
}

TEST_F(KonfiguracjaTest, AWorkstationWithoutAnAdapterNeverGetsASection)
{
    lokalizator("orvena-jb", ini("jb.ini"));
    // A missing address comes as an empty text or as twelve zeros, and both must end as an empty
    // AdresMAC.
    for (const char *brak : {"", "000000000000"}) {
        adres = QString::fromLatin1(brak);
        k().CzytajKonfiguracje();
        // No section was stored on the first pass, so the second one is a first use again.
        EXPECT_TRUE(k().PierwszeUzycie);
        EXPECT_TRUE(k().AdresMAC.isEmpty());
    }
    // Such a section would be shared by every workstation without an adapter, and each would take
    // over the folders of another.
    EXPECT_FALSE(wczytaj(ini("jb.ini")).contains("[000000000000]"));
    EXPECT_FALSE(wczytaj(ini("jb.ini")).contains("[]"));
}

TEST_F(KonfiguracjaTest, AFileThatExistsButCannotBeReadStopsTheReadingNamingIt)
{
    const QString folder = dir.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The literal is split after \xb9 because a hex escape takes every hex digit that follows, and
    // the "d" would become part of it.
    const QByteArray obcy = "[configJB]\nGDBPath=serwer:/bazy/jb.fdb\nOpis=Urz\xb9" "d\n";
    // Each row holds a step that sets up the obstacle, the file the message must name and the
    // message with %1 for its path. The steps capture by reference and run only inside the loop,
    // while their variables are alive.
    const struct {
        const char *opis;
        std::function<void()> przygotuj;
        QString plik;
        QString powod;
    } przypadki[] = {
        {"the locator is a folder", [&] { qputenv("ORVENA_WELMORA_INI", folder.toUtf8()); }, folder,
         QStringLiteral("Nie można odczytać pliku konfiguracji %1.")},
        {"the locator names a folder", [&] { lokalizator("orvena-jb", folder); }, folder,
         QStringLiteral("Nie można odczytać pliku konfiguracji %1.")},
        {"the INI file is not UTF-8",
         [&] {
             lokalizator("orvena-jb", ini("jb.ini"));
             QFile f(ini("jb.ini"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(obcy);
         },
         ini("jb.ini"), QStringLiteral("Plik konfiguracji %1 nie jest zapisany w kodowaniu UTF-8; pozostawiono go bez zmian.")},
        {"the INI file is a pipe",
         [&] {
             lokalizator("orvena-jb", ini("potok.ini"));
             ASSERT_TRUE(testing_support::utworzPotok(ini("potok.ini")));
         },
         ini("potok.ini"), QStringLiteral("Nie można odczytać pliku konfiguracji %1.")},
        {"the locator is not UTF-8",
         [&] {
             QFile f(winIni());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("[WELMORA]\norvena-jb=" + ini("jb.ini").toUtf8() + "\n; \xb9\n");
         },
         winIni(), QStringLiteral("Plik konfiguracji %1 nie jest zapisany w kodowaniu UTF-8; pozostawiono go bez zmian.")},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.opis);
        // The fixture is taken down and set up by hand to give each case a fresh configuration and
        // the normal locator variable, which the first case redirects. The framework's own
        // TearDown then closes the last case.
        TearDown();
        SetUp();
        const QString domyslny =
            QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath("Welmora/orvena-jb.ini");
        // The temporary folder stays the same through all cases, so files left by an earlier one
        // are removed. This comes before przygotuj, which creates them anew.
        for (const QString &plik : {winIni(), ini("jb.ini"), domyslny})
            QFile::remove(plik);
        c.przygotuj();
        // Only a regular file is read for the comparison; opening the pipe here would block the
        // test.
        const QByteArray przed = QFileInfo(c.plik).isFile() ? bajty(c.plik) : QByteArray();
        try {
            k().CzytajKonfiguracje();
            ADD_FAILURE() << "read on defaults";
        } catch (const EAbstractError &e) {
            // The exact text is compared, so the message must name the file at fault: the locator
            // where it can't be read, the INI file where the locator was fine.
            EXPECT_EQ(e.message(), c.powod.arg(c.plik));
        }
        // Nothing was written anywhere: the file and the program's default INI.
        if (QFileInfo(c.plik).isFile()) {
            EXPECT_EQ(bajty(c.plik), przed);
        }
        // Had the program fallen back on defaults, it would have created its default INI file
        // here.
        EXPECT_FALSE(QFileInfo::exists(domyslny));
    }
}

TEST_F(KonfiguracjaTest, StorageAndServerCredentialsFollowTheConfiguration)
{
    k().PathData = QStringLiteral("/srv/dane");
    // A server path of blanks counts as none, so both cases give the local database file in the
    // data folder.
    for (const char *lokalna : {"", "   "}) {
        k().GDBPath = QString::fromLatin1(lokalna);
        const db::ConnectionSettings s = TdtmMainJB::UstawieniaPolaczenia();
        EXPECT_EQ(s.engine, db::Engine::SQLite);
        EXPECT_EQ(s.path, "/srv/dane/orvena-jb.sqlite");
    }
    // The blanks around the path are removed before it is used; its form with a host selects
    // Firebird.
    k().GDBPath = QStringLiteral(" serwer:/bazy/jb.fdb ");
    db::ConnectionSettings s = TdtmMainJB::UstawieniaPolaczenia();
    EXPECT_EQ(s.engine, db::Engine::Firebird);
    EXPECT_EQ(s.path, "serwer:/bazy/jb.fdb");
    // With no user configured the name falls back to SYSDBA, while the password has no such
    // fallback and stays empty.
    EXPECT_EQ(s.userName, "SYSDBA");
    EXPECT_EQ(s.password, "");   // never a built-in password
    k().UserInterbase = QStringLiteral("JB");
    k().PasswordInterbase = QStringLiteral("tajne");
    s = TdtmMainJB::UstawieniaPolaczenia();
    EXPECT_EQ(s.userName, "JB");
    EXPECT_EQ(s.password, "tajne");
}

TEST_F(KonfiguracjaTest, AMissingServerPasswordIsAskedForOrTheStartRefused)
{
    k().GDBPath = QStringLiteral("serwer:/bazy/jb.fdb");
    k().UserInterbase = QStringLiteral("ORVENA");
    // The empty case holds an empty text, not nullopt: the prompt was confirmed with nothing
    // typed. It has to be refused just like a cancelled one.
    const struct {
        const char *opis;
        std::optional<QString> odpowiedz;   // nullopt: the prompt is cancelled
        const char *haslo;                  // nullptr: refused
    } przypadki[] = {
        {"typed", QStringLiteral("wpisane"), "wpisane"},
        {"cancelled", std::nullopt, nullptr},
        {"empty", QString(), nullptr},
    };
    for (const auto &c : przypadki) {
        SCOPED_TRACE(c.opis);
        // A new service for each case starts with no records, so the count below covers one prompt
        // only. The override ends with the pass of the loop.
        auto dialogi = std::make_shared<ui::ScriptedDialogService>();
        const ui::DialogServiceOverride zastepstwo(dialogi);
        dialogi->answerText(c.odpowiedz);
        // The settings are built first, with an empty password, and UzupelnijHasloSerwera then
        // completes this same object.
        db::ConnectionSettings s = TdtmMainJB::UstawieniaPolaczenia();
        if (c.haslo) {
            TdtmMainJB::UzupelnijHasloSerwera(s);
            EXPECT_EQ(s.password, QString::fromLatin1(c.haslo));
        } else {
            try {
                TdtmMainJB::UzupelnijHasloSerwera(s);
                ADD_FAILURE() << "no refusal";
            } catch (const EAbstractError &e) {
                // The refusal names the INI key under which the password can be given.
                EXPECT_TRUE(e.message().contains(QStringLiteral("PasswordInterbase"))) << e.message().toStdString();
            }
        }
        // Asked exactly once, even after a cancelled or empty answer; the prompt is flagged as a
        // password and its label names the user.
        ASSERT_EQ(dialogi->records().size(), 1);
        EXPECT_TRUE(dialogi->records().first().prompt.password);
        EXPECT_TRUE(dialogi->records().first().prompt.label.contains(QStringLiteral("ORVENA")));
    }
    // A password in the configuration is used as it is: nothing is asked.
    k().PasswordInterbase = QStringLiteral("tajne");
    // No answer is prepared here, as the prompt must not appear at all.
    auto dialogi = std::make_shared<ui::ScriptedDialogService>();
    const ui::DialogServiceOverride zastepstwo(dialogi);
    db::ConnectionSettings s = TdtmMainJB::UstawieniaPolaczenia();
    TdtmMainJB::UzupelnijHasloSerwera(s);
    EXPECT_EQ(s.password, "tajne");
    EXPECT_TRUE(dialogi->records().isEmpty());
}

TEST(uMACAddress, TwelveUpperCaseHexDigitsChosenStably)
{
    using uMACAddress::KartaSieciowa;
    using uMACAddress::WybierzAdres;
    // The address is that of the machine running the test, so only its form is checked. An empty
    // result passes, as a machine may have no usable adapter.
    const QString adres = uMACAddress::PodajAdresMAC();
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{12})?$").match(adres).hasMatch()) << adres.toStdString();
    EXPECT_NE(adres, "000000000000");

    // The third value marks the loopback. The fourth sets wlan and eth apart from docker and tun,
    // and the checks below show cards that have it being preferred.
    const KartaSieciowa lo{"lo", "00:00:00:00:00:00", true, false};
    const KartaSieciowa docker{"docker0", "02:42:ac:11:00:01", false, false};
    const KartaSieciowa wlan{"wlp2s0", "a4:5e:60:aa:bb:cc", false, true};
    const KartaSieciowa eth{"enp3s0", "3c:52:82:01:02:03", false, true};
    const KartaSieciowa tun{"tun0", "", false, false};
    // The result is written without colons and in capitals: 3c:52:82:01:02:03 becomes
    // 3C5282010203.
    EXPECT_EQ(WybierzAdres({lo, docker, wlan, eth, tun}), "3C5282010203");
    // The order the system lists them in does not matter.
    EXPECT_EQ(WybierzAdres({tun, eth, wlan, docker, lo}), "3C5282010203");
    // With no card that has the fourth value set, docker's address is still better than none; a
    // loopback or a card without an address is not taken.
    EXPECT_EQ(WybierzAdres({lo, docker}), "0242AC110001");
    EXPECT_EQ(WybierzAdres({lo, tun}), "");
    // This address has 20 bytes. It is rejected as a whole and not cut to six, so the result is
    // empty.
    EXPECT_EQ(uMACAddress::NormalizujAdres("80:00:00:00:00:00:00:00:fe:80:00:00:00:00:00:00:02:00:5e:10"), "");
}

// The adapters are read from the C library's list: the same links, addresses
// and loopbacks as Qt's network module lists on this machine.
TEST(uMACAddress, TheAdaptersAreTheOnesQtNetworkLists)
{
    QStringList nasze, qt;
    // Name, address and loopback flag are joined into one text per card, so a difference in any of
    // them shows as a differing line.
    for (const uMACAddress::KartaSieciowa &k : uMACAddress::KartySieciowe())
        nasze << QStringLiteral("%1 %2 %3").arg(k.nazwa, k.adres).arg(k.petla);
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
        qt << QStringLiteral("%1 %2 %3")
                  .arg(i.name(), i.hardwareAddress())
                  .arg(i.flags().testFlag(QNetworkInterface::IsLoopBack) || i.type() == QNetworkInterface::Loopback);
    // Both lists are sorted because the two sources need not give the cards in the same order.
    nasze.sort();
    qt.sort();
    // Two empty lists would be equal, so at least one adapter is required.
    EXPECT_FALSE(nasze.isEmpty());
    EXPECT_EQ(nasze, qt);
}

} // namespace
