// Fetching an import file through the outside programs: the stand-in programs
// are shell scripts the tests write, which log how they were called and what
// they were handed, and answer as the test tells them.
#include "../BazaImportu.h"

#include "import/pobieranie/PobieranieZewnetrzne.h"

#include <QXmlStreamReader>

using import::PobierzPlik;
using import::UstawieniaPobierania;

// The tests write shell scripts into the test's own folder and let import::PobierzPlik run them as
// its outside programs. A test calls program() to write a script, passes the path to ustawienia(),
// runs PobierzPlik, and then reads the script's traces through wywolanie() and przekazany(). The
// script's path links these steps, because both trace files take their names from it. Users that a
// lookup should find have to be inserted with uzytkownik() before the call. Other tests skip the
// scripts and check the reading of a user, the descriptor text or the answer line directly.
class PobieranieTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        // Opening a QFile for writing creates the file but not its parent folder, so
        // program("ftp/ftp.sh") would fail without these.
        for (const char *k : {"komunikacja", "ftp", "archiwum", "tmp"})
            QDir(folder()).mkpath(QString::fromLatin1(k));
    }

    QString sciezka(const QString &wzgledna) const { return QDir(folder()).filePath(wzgledna); }

    // A stand-in program: logs its working folder, arguments and the file it
    // was handed (its argument `nrPliku`), then runs `odpowiedz` with $PLIK set.
    QString program(const QString &nazwa, int nrPliku, const QString &odpowiedz)
    {
        const QString p = sciezka(nazwa);
        const QString log = p + QStringLiteral(".log");
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The order inside the script matters: `pwd >` truncates the log, so a second run starts
        // afresh, and the copy is taken before the answer, which may overwrite or delete the file.
        // With nrPliku 2 the second line becomes PLIK="$2". The log and answer go in through one
        // two-argument arg() call, so text inside the answer is not taken for a marker.
        f.write(QStringLiteral("#!/bin/sh\n"
                               "PLIK=\"$%1\"\n"
                               "pwd > '%2'\n"
                               "for a in \"$@\"; do echo \"$a\" >> '%2'; done\n"
                               "cp \"$PLIK\" '%2.kopia'\n"
                               "%3\n")
                    .arg(nrPliku)
                    .arg(log, odpowiedz)
                    .toUtf8());
        // Closing flushes the buffered text to disk before anything tries to run the script.
        f.close();
        // Without the owner's execute bit the system refuses to start the script.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return p;
    }
    // Element 0 is the working folder and element n is argument n. The list is empty when there is
    // no log, which the tests read as "the program did not run". Empty lines are skipped, so an
    // empty argument would not show up.
    QStringList wywolanie(const QString &programu) const
    {
        QFile f(programu + QStringLiteral(".log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Gives the handed file as it was before the script answered. A missing copy and an empty
    // handed file both come back as an empty array.
    QByteArray przekazany(const QString &programu) const
    {
        QFile f(programu + QStringLiteral(".log.kopia"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void uzytkownik(const QString &id, const QString &login, const QString &imie, const QString &nazwisko)
    {
        sql(QStringLiteral("INSERT INTO USER_ (USERID, USER_, RIGHTS, OPERATOR, LOGIN, IMIE, NAZWISKO) "
                           "VALUES (?, 'Użytkownik', 'A', 'A', ?, ?, ?)"),
            {id, login, imie, nazwisko});
    }

    // The archive and temporary folders are real ones under the test's folder, while folderFtp is
    // plain text that ends up in the list file. An empty `komunikacja` makes PobierzPlik turn to
    // the FTP program.
    UstawieniaPobierania ustawienia(const QString &komunikacja, const QString &ftp, bool eksportFtp = true)
    {
        UstawieniaPobierania u;
        u.programKomunikacji = komunikacja;
        u.programFtp = ftp;
        u.eksportFtp = eksportFtp;
        u.folderFtp = QStringLiteral("/ftp/przychodzace");
        u.folderArchiwum = sciezka(QStringLiteral("archiwum"));
        u.folderTymczasowy = sciezka(QStringLiteral("tmp"));
        return u;
    }
};

TEST_F(PobieranieTest, TheCommunicationProgramIsPreferredAndItsAnswerNamesTheFetchedFile)
{
    // No file is created under this name: the test expects the path back as the answer gave it,
    // whether or not it exists.
    const QString plik = sciezka(QStringLiteral("archiwum/WK1261_19_4.ZIP"));
    // The answer has two CRLF-ended lines, and the path must come from the first, without "reszta"
    // or the carriage return.
    const QString kom = program(QStringLiteral("komunikacja/kom.sh"), 1,
                                QStringLiteral("printf '%s\\r\\nreszta\\r\\n' '%1' > \"$PLIK\"").arg(plik));
    const QString ftp = program(QStringLiteral("ftp/ftp.sh"), 2, QString());
    uzytkownik(QStringLiteral("ab"), QStringLiteral("a.b"), QStringLiteral("Anna"), QStringLiteral("Bąk"));

    EXPECT_EQ(PobierzPlik(baza(), QStringLiteral("AB"), ustawienia(kom, ftp)), plik);

    const QString opis = sciezka(QStringLiteral("komunikacja/import.xml"));
    // The program is started in the archive folder, although the descriptor, its single argument,
    // lies in the program's own folder.
    EXPECT_EQ(wywolanie(kom), QStringList({sciezka(QStringLiteral("archiwum")), opis}));
    EXPECT_FALSE(QFile::exists(opis));
    EXPECT_TRUE(wywolanie(ftp).isEmpty()) << "the FTP program ran too";
    // The user was found whatever the letter case of the name.
    EXPECT_TRUE(przekazany(kom).contains("<login>a.b</login>"));
}

TEST_F(PobieranieTest, TheDescriptorIsUtf8XmlWithTheUsersValuesEscaped)
{
    // The login holds the five characters XML has predefined entities for, and the names add
    // Polish letters, so both escaping and encoding are exercised.
    uzytkownik(QStringLiteral("Zx"), QStringLiteral("<adm>&\"co'"), QStringLiteral("Zażółć"), QStringLiteral("Gęślą & <Jaźń>"));
    const auto u = import::CzytajUzytkownika(baza(), QStringLiteral("zX"));
    ASSERT_TRUE(u.has_value());
    const QByteArray opis = import::OpisImportu(*u);

    EXPECT_TRUE(opis.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<filerepository>\r\n  <system>Marvesa</system>\r\n"));
    EXPECT_TRUE(opis.endsWith("  </user>\r\n</filerepository>\r\n"));
    // The name is spelled out as UTF-8 bytes, so a descriptor written in another encoding fails
    // here even though its header says UTF-8.
    EXPECT_TRUE(opis.contains("      <firstname>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87</firstname>\r\n"));
    // Pins the layout at twelve CRLF line ends; a line added, dropped or ended by a bare LF
    // changes the count.
    EXPECT_EQ(opis.count("\r\n"), 12);
    // A parser reads back exactly the stored values.
    QXmlStreamReader r(opis);
    QMap<QString, QString> wartosci;
    while (!r.atEnd()) {
        // The two container elements are skipped because readElementText() reports an error when
        // it meets a child element.
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() != QLatin1String("user")
            && r.name() != QLatin1String("filerepository"))
            wartosci.insert(r.name().toString(), r.readElementText());
    }
    // A parse error also ends the loop above, leaving a partly filled map, so it is ruled out
    // before the values are compared.
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // The user was asked for as "zX", yet the descriptor carries the stored spelling.
    EXPECT_EQ(wartosci.value(QStringLiteral("id")), QStringLiteral("Zx"));
    EXPECT_EQ(wartosci.value(QStringLiteral("login")), QStringLiteral("<adm>&\"co'"));
    EXPECT_EQ(wartosci.value(QStringLiteral("lastname")), QStringLiteral("Gęślą & <Jaźń>"));
    EXPECT_EQ(wartosci.value(QStringLiteral("system")), QStringLiteral("Marvesa"));
    EXPECT_TRUE(wartosci.value(QStringLiteral("filepath")).isEmpty());
}

TEST_F(PobieranieTest, UserLookupIgnoresCaseAndTakesTheNameAsAValue)
{
    uzytkownik(QStringLiteral("kw"), QStringLiteral("k.w"), QStringLiteral("Kamil"), QStringLiteral("Wróbel"));
    // The last spelling has spaces around it, which the lookup has to ignore as well.
    for (const char *nazwa : {"kw", "KW", "Kw", " kW "}) {
        const auto u = import::CzytajUzytkownika(baza(), QString::fromLatin1(nazwa));
        ASSERT_TRUE(u.has_value()) << nazwa;
        EXPECT_EQ(u->NAZWISKO, QStringLiteral("Wróbel"));
    }
    // "k" shows that a prefix is not enough. The two quoted strings would match a row if the name
    // were pasted into the SQL text; bound as a value, they are names nobody has.
    for (const char *nazwa : {"", "k", "' OR '1'='1", "kw' --"})
        EXPECT_FALSE(import::CzytajUzytkownika(baza(), QString::fromLatin1(nazwa)).has_value()) << nazwa;

    // An unknown user still gets a descriptor, with empty values.
    const QString kom = program(QStringLiteral("komunikacja/kom.sh"), 1, QStringLiteral(": > \"$PLIK\""));
    EXPECT_TRUE(PobierzPlik(baza(), QStringLiteral("nikt"), ustawienia(kom, QString())).isEmpty());
    // The name that was asked for, "nikt", does not leak into the descriptor: its id stays empty.
    EXPECT_TRUE(przekazany(kom).contains("      <id></id>\r\n"));
}

TEST_F(PobieranieTest, AnswersThatNameNoFileSelectNothingAndAreDeleted)
{
    const struct {
        const char *opis;
        const char *odpowiedz;
    } przypadki[] = {
        {"empty answer", ": > \"$PLIK\""},
        {"blank first line", "printf '   \\r\\n/dane/plik.zip\\r\\n' > \"$PLIK\""},
        {"no folder", "printf 'plik.zip\\r\\n' > \"$PLIK\""},
        {"relative path", "printf 'archiwum/plik.zip' > \"$PLIK\""},
        {"descriptor left as it was", "true"},
        {"answer deleted by the program", "rm -f \"$PLIK\""},
        {"program failing", "exit 3"},
    };
    const QString opis = sciezka(QStringLiteral("komunikacja/import.xml"));
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The same script is rewritten for each case; program() truncates it, so nothing of the
        // previous answer remains.
        const QString kom = program(QStringLiteral("komunikacja/kom.sh"), 1, QString::fromLatin1(p.odpowiedz));
        EXPECT_TRUE(PobierzPlik(baza(), QStringLiteral("x"), ustawienia(kom, QString())).isEmpty());
        EXPECT_FALSE(QFile::exists(opis));
    }
    // A program that cannot be started.
    EXPECT_TRUE(PobierzPlik(baza(), QStringLiteral("x"), ustawienia(sciezka(QStringLiteral("komunikacja/brak.sh")), QString()))
                    .isEmpty());
    // Cleaning up must not depend on the program having started: the descriptor is gone here too.
    EXPECT_FALSE(QFile::exists(opis));
}

TEST_F(PobieranieTest, AnswerLineReadings)
{
    // The readings cover a UTF-8 byte order mark, which is dropped, spaces, which go at the ends
    // but stay inside "Żółw 1.zip", and dot segments, so that "/dane/./a/../WK.ZIP" becomes
    // "/dane/WK.ZIP".
    const struct {
        QByteArray odpowiedz;
        QString sciezka;
    } przypadki[] = {
        {"/dane/WK.ZIP", QStringLiteral("/dane/WK.ZIP")},
        {"\xEF\xBB\xBF/dane/WK.ZIP\r\n/inny\r\n", QStringLiteral("/dane/WK.ZIP")},
        {"  /dane/Żółw 1.zip  \n", QStringLiteral("/dane/Żółw 1.zip")},
        {"/dane/./a/../WK.ZIP", QStringLiteral("/dane/WK.ZIP")},
        {"", QString()},
        {"\r\n/dane/WK.ZIP", QString()},
        {"WK.ZIP", QString()},
        {"C:\\Dane\\WK.ZIP", QString()},   // a drive of another system names no file here
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(import::SciezkaZOdpowiedzi(p.odpowiedz), p.sciezka) << p.odpowiedz.toStdString();
}

TEST_F(PobieranieTest, TheFtpProgramGetsAListFileInTheWorkstationsTemporaryFolder)
{
    const QString plik = sciezka(QStringLiteral("archiwum/WK1261_19_4.ZIP"));
    const QString ftp = program(QStringLiteral("ftp/ftp.sh"), 2, QStringLiteral("printf '%s\\r\\n' '%1' > \"$PLIK\"").arg(plik));

    EXPECT_EQ(PobierzPlik(baza(), QStringLiteral("x"), ustawienia(QString(), ftp)), plik);

    const QStringList w = wywolanie(ftp);
    // Stops the test on a wrong count, since the lines below index four elements.
    ASSERT_EQ(w.size(), 4);
    EXPECT_EQ(w[0], sciezka(QStringLiteral("ftp")));
    EXPECT_EQ(w[1], QStringLiteral("2"));
    // Only the folder and the ".log" ending are pinned, leaving the rest of the list file's name
    // free.
    EXPECT_EQ(QFileInfo(w[2]).absolutePath(), sciezka(QStringLiteral("tmp")));
    EXPECT_TRUE(QFileInfo(w[2]).fileName().endsWith(QStringLiteral(".log")));
    EXPECT_EQ(w[3], QStringLiteral("1"));
    // The list is a single line, the FTP folder and the archive folder parted by "|", ended by
    // CRLF.
    EXPECT_EQ(przekazany(ftp), ("/ftp/przychodzace|" + sciezka(QStringLiteral("archiwum"))).toUtf8() + "\r\n");
    // The list file is gone, and nothing was written beside the programs.
    EXPECT_TRUE(QDir(sciezka(QStringLiteral("tmp"))).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(sciezka(QStringLiteral("ftp"))).entryList(QDir::Files),
              QStringList({QStringLiteral("ftp.sh"), QStringLiteral("ftp.sh.log"), QStringLiteral("ftp.sh.log.kopia")}));
}

TEST_F(PobieranieTest, NoProgramRunsWithoutTheFtpSwitchOrAnFtpProgram)
{
    // The answer would be a usable path, so an empty result below means it was not used.
    const QString ftp = program(QStringLiteral("ftp/ftp.sh"), 2, QStringLiteral("printf '/dane/x.zip' > \"$PLIK\""));
    EXPECT_TRUE(PobierzPlik(baza(), QStringLiteral("x"), ustawienia(QString(), ftp, false)).isEmpty());
    // Names made of spaces count as no program, even with the FTP switch on.
    EXPECT_TRUE(PobierzPlik(baza(), QStringLiteral("x"), ustawienia(QStringLiteral("  "), QStringLiteral(" "))).isEmpty());
    EXPECT_TRUE(wywolanie(ftp).isEmpty());
    EXPECT_TRUE(QDir(sciezka(QStringLiteral("tmp"))).entryList(QDir::Files).isEmpty());
}
