// The export wizard's work apart from its window: the page routing, the
// target folder check, the ministry-system copy names, the FTP program's list
// file and exit code, and the dispatch of the partial reports and of the
// debt-by-title files on the storage under test.
#include "ArchiwumFixture.h"

#include "dispatch/WysylkaEksportu.h"

#include <QDirIterator>

using namespace wysylka;

namespace {

// A wizard page and a dispatch kind share the name Powtorka, and a page and a channel share
// Poczta. Pages come in bare through the using directive, so the kind and the channel are always
// written with their qualifier.
TEST(KreatorEksportu, PageRoutingByKindAndChannel)
{
    using namespace StronaKreatora;
    using R = RodzajWysylki;
    // Each row gives a page, a kind and a channel, then the page expected after it and the page
    // expected before it. The way back from Katalog, Poczta and Lista depends on the kind and
    // channel, because the wizard must return over pages it did not skip. From Lista, one unit
    // sent by FTP goes back to WyborJB, since that channel has neither a folder page nor an
    // address page. The ends hold still: back from Opcje is Opcje, next from Wysylka is Wysylka.
    const struct {
        int strona;
        R rodzaj;
        Kanal kanal;
        int dalej;
        int wstecz;
    } przypadki[] = {
        {Opcje, R::Powtorka, Kanal::Folder, Powtorka, Opcje},
        {Opcje, R::JednaJB, Kanal::Poczta, WyborJB, Opcje},
        {Opcje, R::Calosc, Kanal::Folder, Katalog, Opcje},
        {Opcje, R::NieWyslane, Kanal::Poczta, Poczta, Opcje},
        {Powtorka, R::Powtorka, Kanal::Folder, Katalog, Opcje},
        {Powtorka, R::Powtorka, Kanal::Poczta, Poczta, Opcje},
        {WyborJB, R::JednaJB, Kanal::Folder, Katalog, Opcje},
        {WyborJB, R::JednaJB, Kanal::Poczta, Poczta, Opcje},
        {WyborJB, R::JednaJB, Kanal::Ftp, Lista, Opcje},
        {Katalog, R::Powtorka, Kanal::Folder, Lista, Powtorka},
        {Katalog, R::JednaJB, Kanal::Folder, Lista, WyborJB},
        {Katalog, R::Calosc, Kanal::Folder, Lista, Opcje},
        {Poczta, R::NieWyslane, Kanal::Poczta, Lista, Opcje},
        {Poczta, R::JednaJB, Kanal::Poczta, Lista, WyborJB},
        {Lista, R::Calosc, Kanal::Folder, Wysylka, Katalog},
        {Lista, R::Calosc, Kanal::Poczta, Wysylka, Poczta},
        {Lista, R::JednaJB, Kanal::Ftp, Wysylka, WyborJB},
        {Wysylka, R::Calosc, Kanal::Folder, Wysylka, Lista},
    };
    for (const auto &p : przypadki) {
        // The enums are printed as numbers so that a failing row can be found in the table.
        EXPECT_EQ(NastepnaStrona(p.strona, p.rodzaj, p.kanal), p.dalej) << p.strona << " " << int(p.rodzaj) << " " << int(p.kanal);
        EXPECT_EQ(PoprzedniaStrona(p.strona, p.rodzaj, p.kanal), p.wstecz) << p.strona << " " << int(p.rodzaj) << " " << int(p.kanal);
    }
    // The first page's positions.
    EXPECT_EQ(RodzajZPozycji(0), R::Powtorka);
    // The position in the list is mapped to a kind explicitly, so reordering the choices on the
    // page means changing this mapping too.
    EXPECT_EQ(RodzajZPozycji(1), R::Calosc);
    EXPECT_EQ(RodzajZPozycji(2), R::NieWyslane);
    EXPECT_EQ(RodzajZPozycji(3), R::JednaJB);
    QString cz;
    // Position and group number part ways after 4: position 5 gives group 6 with the letter W, and
    // position 6 gives group 7 with the letter D. The letter comes back through the pointer and
    // stays empty for a group without one.
    EXPECT_EQ(GrupaZPozycji(4, &cz), 4);
    EXPECT_TRUE(cz.isEmpty());
    EXPECT_EQ(GrupaZPozycji(5, &cz), 6);
    EXPECT_EQ(cz, QStringLiteral("W"));
    EXPECT_EQ(GrupaZPozycji(6, &cz), 7);
    EXPECT_EQ(cz, QStringLiteral("D"));
}

// SprawdzKatalog returns a message when the folder is refused and an empty string when it is
// accepted.
TEST(KreatorEksportu, TargetFolderInsideAProgramFolderRefused)
{
    // The list is deliberately uneven: mixed case, one trailing slash, and an empty entry. The
    // empty entry must match nothing; taken as a prefix it would refuse /home/jan/wysylka, which
    // has to pass.
    const QStringList programu = {QStringLiteral("/opt/orvena"), QStringLiteral("/srv/Orvena/Dane/"), QStringLiteral("/srv/orvena/arch"),
                                  QStringLiteral("/tmp/orvena-temp"), QString()};
    // Comparison ignores case and trailing slashes and works on whole path components. So
    // /OPT/ORVENA/wysylka lies inside /opt/orvena, while /opt/orvena2 merely begins with the same
    // letters and is accepted. The parent /srv/orvena is accepted too, although two program
    // folders lie below it.
    const struct {
        const char *katalog;
        bool odmowa;
    } przypadki[] = {
        {"/opt/orvena", true},          {"/OPT/ORVENA/wysylka", true}, {"/srv/orvena/dane", true},
        {"/srv/ORVENA/DANE/x/", true},  {"/srv/orvena/arch/", true},   {"/tmp/orvena-temp/a/b", true},
        {"/opt/orvena2", false},        {"/home/jan/wysylka", false},  {"/srv/orvena", false},
    };
    for (const auto &p : przypadki)
        EXPECT_EQ(!SprawdzKatalog(QLatin1String(p.katalog), programu).isEmpty(), p.odmowa) << p.katalog;
    EXPECT_EQ(SprawdzKatalog(QStringLiteral("/opt/orvena/x"), programu), KomunikatKatalogu());
    // No folder chosen is refused as well, whatever the list of program folders holds.
    EXPECT_FALSE(SprawdzKatalog(QString(), programu).isEmpty());
}

TEST(KreatorEksportu, NamesAndSummary)
{
    // The folder is dropped, the first letter keeps its case and everything after it is lowered,
    // the extension included.
    EXPECT_EQ(NazwaWBestii(QStringLiteral("/tmp/a/D9456101JB.DBF")), QStringLiteral("D9456101jb.dbf"));
    EXPECT_EQ(NazwaBezRozszerzenia(QStringLiteral("/tmp/R9456101JB.ZIP")), QStringLiteral("R9456101JB"));
    // The name is cut at its first dot, not its last, so both .x and .xml go.
    EXPECT_EQ(NazwaBezRozszerzenia(QStringLiteral("sprawoJB194D.x.xml")), QStringLiteral("sprawoJB194D"));

    OpcjeWysylki o;
    o.kanal = Kanal::Poczta;
    o.adresat = QStringLiteral("jst@example.pl");
    // The sentence about GUS codes depends on both the group and the second argument: group 2 with
    // false shows it, group 2 with true does not, and group 0 with false does not either.
    o.grupa = 2;
    o.rodzaj = RodzajWysylki::NieWyslane;
    o.nazwaPliku = QStringLiteral("PRB__GU1261011_4_19JB.ZIP");
    const QString s = Podsumowanie(o, false);
    EXPECT_TRUE(s.startsWith(QStringLiteral("Wysyłka pocztą internetową do odbiorcy: jst@example.pl\r\n"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Wysyłka sprawozdań jeszcze nie wysłanych\r\nNazwa wysyłanego pliku: PRB__GU1261011_4_19JB.ZIP")));
    EXPECT_TRUE(s.contains(QStringLiteral("Zamiast numeru REGON w nazwach plików znajdą się kody GUS."))) << s.toStdString();
    EXPECT_FALSE(Podsumowanie(o, true).contains(QStringLiteral("GUS")));
    o.grupa = 0;
    o.kanal = Kanal::Folder;
    o.katalogDocelowy = QStringLiteral("/media/pendrive");
    EXPECT_TRUE(Podsumowanie(o, false).contains(QStringLiteral("Sprawozdania podstawowe\r\n")));
    EXPECT_FALSE(Podsumowanie(o, false).contains(QStringLiteral("GUS")));
}

// Shared by the tests that need a database or files. Everything they write lies under the
// fixture's m_dir, where tmp holds the temporary files, temp the working files and arch the
// archive.
class WysylkaTest : public ArchiwumFixture {
protected:
    // Gives a fresh object on each call, but over the same database and settings, so what one
    // dispatch recorded is seen by the next. Callbacks and the FTP program are left for the test
    // to set.
    std::unique_ptr<WysylkaEksportu> wysylka()
    {
        auto w = std::make_unique<WysylkaEksportu>(baza(), ustawienia(), m_dir.filePath(QStringLiteral("tmp")));
        w->regonJst = QStringLiteral("999888777");
        w->regon2Wybranej = QStringLiteral("00001");
        return w;
    }
    // A stand-in for the FTP program: records its folder, arguments and the
    // list file, then ends with `kod`.
    QString programFtp(int kod)
    {
        // The path is the same on each call, so asking for another exit code overwrites the
        // earlier script.
        const QString p = m_dir.filePath(QStringLiteral("ftp/wyslij.sh"));
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The first redirection truncates the record and the next two append, so ftp.txt describes
        // the last run alone: the working folder on the first line, then the arguments each
        // followed by a bar, then the contents of the file named by the second argument. The first
        // arg call fills all three %1 markers and leaves %2 for the exit code.
        f.write(QStringLiteral("#!/bin/sh\npwd > \"%1\"\nprintf '%s|' \"$@\" >> \"%1\"\ncat \"$2\" >> \"%1\"\nexit %2\n")
                    .arg(m_dir.filePath(QStringLiteral("ftp.txt")))
                    .arg(kod)
                    .toUtf8());
        f.close();
        // Without the execute bit the script could not be started as a program, and the exit code
        // would never be reached.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return p;
    }
    // A file that cannot be opened reads as an empty string, so the comparison in the test fails
    // instead of the helper.
    QString czytaj(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    // Paths are relative to the folder, with subfolders searched too. QDirIterator promises no
    // order, hence the sort before lists are compared. A folder that does not exist gives an empty
    // list.
    QStringList pliki(const QString &folder)
    {
        QStringList w;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            w << QDir(folder).relativeFilePath(it.next());
        w.sort();
        return w;
    }
};

TEST_F(WysylkaTest, FtpListFileInTheTemporaryFolderRemovedAndExitCodeExamined)
{
    auto w = wysylka();
    const QString plik = m_dir.filePath(QStringLiteral("R9456101JB.ZIP"));
    {
        // The inner block closes the file, so its contents are on disk before the dispatch copies
        // it.
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("zip");
    }
    w->folderFtp = QStringLiteral("/wysylki/jst");
    QString lista, listaWTrakcie;
    // The list file is gone by the time WyslijFtp returns, so its path and contents have to be
    // captured here, while it still exists.
    w->poUtworzeniuListy = [&](const QString &l) {
        lista = l;
        listaWTrakcie = czytaj(l);
    };
    const QString cel = m_dir.filePath(QStringLiteral("arch"));

    w->programFtp = programFtp(0);
    QString blad;
    ASSERT_TRUE(w->WyslijFtp(plik, cel, &blad)) << blad.toStdString();
    EXPECT_EQ(QFileInfo(lista).absolutePath(), m_dir.filePath(QStringLiteral("tmp")));
    EXPECT_TRUE(QFileInfo(lista).fileName().endsWith(QStringLiteral(".log")));
    EXPECT_FALSE(QFileInfo::exists(lista)) << "the list file was left behind";
    // One line of the list is the remote folder, a bar, and the local file to upload. The local
    // file is a copy in a subfolder of the target named after the package: R9456101JB.ZIP goes
    // into R9456101JB.
    const QString linia = QStringLiteral("/wysylki/jst|") + QDir::toNativeSeparators(cel + QStringLiteral("/R9456101JB/R9456101JB.ZIP"));
    EXPECT_EQ(listaWTrakcie, linia + QStringLiteral("\r\n"));
    const QStringList zapis = czytaj(m_dir.filePath(QStringLiteral("ftp.txt"))).split(QLatin1Char('\n'));
    EXPECT_EQ(zapis.value(0), m_dir.filePath(QStringLiteral("ftp")));   // run in its own folder
    // The script prints no newline after the arguments, so the list's line follows them directly.
    // Splitting at LF leaves the CR of the CRLF ending at the end of the string.
    EXPECT_EQ(zapis.value(1), QStringLiteral("1|%1|1|").arg(QDir::toNativeSeparators(lista)) + linia.chopped(0) + QStringLiteral("\r"));
    EXPECT_FALSE(QFileInfo::exists(cel + QStringLiteral("/R9456101JB"))) << "the upload copy was left behind";

    // A failing program is a failed dispatch, and cleans up the same.
    w->programFtp = programFtp(3);
    // The callback runs again and replaces lista, so the check for a removed list file concerns
    // this run and not the previous one.
    EXPECT_FALSE(w->WyslijFtp(plik, cel, &blad));
    EXPECT_TRUE(blad.contains(QStringLiteral("(kod 3)"))) << blad.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lista));
    EXPECT_FALSE(QFileInfo::exists(cel + QStringLiteral("/R9456101JB")));
    // No program at all.
    w->programFtp = m_dir.filePath(QStringLiteral("brak.sh"));
    // A program that cannot be started has no exit code, yet it must still give a failure with a
    // message.
    EXPECT_FALSE(w->WyslijFtp(plik, cel, &blad));
    EXPECT_FALSE(blad.isEmpty());
}

// Partial reports go as their package alone: no archive, no dispatch event,
// the dispatch date only on the reports in the package; the e-mail gets the
// package that was written.
TEST_F(WysylkaTest, PartialReportsSendThePackageOnly)
{
    // Three reports of one unit, of which the choice of D below must pick just the first.
    jednostka(11, QStringLiteral("Alfa"));
    sprawozdanie({101, 11, QStringLiteral("D")});
    sprawozdanie({102, 11, QStringLiteral("W")});
    sprawozdanie({103, 11, QStringLiteral("Z")});
    auto w = wysylka();
    OpcjeWysylki o;
    o.grupa = 7;
    o.czastkowe = QStringLiteral("D");
    o.kanal = Kanal::Poczta;
    o.adresat = QStringLiteral("jst@example.pl");
    EXPECT_EQ(w->NazwaPliku(o), QStringLiteral("sprawoJB194D.xml"));
    ASSERT_EQ(w->SprawozdaniaDoWysylki(o).size(), 1);

    QStringList wyslane;
    // Only paths that are files at the moment of sending are recorded, so the later comparison
    // shows that the package was already written when the e-mail went out.
    w->poczta = [&](const QStringList &p, const QString &, const QStringList &, const QString &, QString *) {
        for (const QString &x : p)
            if (QFileInfo(x).isFile())
                wyslane << QFileInfo(x).fileName();
        return true;
    };
    const WynikWysylki r = w->Wyslij(o);
    ASSERT_TRUE(r.ok) << r.komunikat.toStdString();
    EXPECT_EQ(wyslane, QStringList{QStringLiteral("sprawoJB194D.xml")});
    EXPECT_TRUE(r.komunikat.startsWith(QStringLiteral("Wysyłka powiodła się.\r\nSprawozdania zostały wysłane pocztą internetową na adres jst@example.pl")));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 0);
    // The two counts work together: one report has a date and that report is 101, so 102 and 103
    // were left undated.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL")), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=101 AND DATAWYSLANIA IS NOT NULL")), 1);
    EXPECT_TRUE(pliki(m_dir.filePath(QStringLiteral("temp"))).isEmpty()) << "an archive was written";
    EXPECT_EQ(pliki(m_dir.filePath(QStringLiteral("arch"))), QStringList{QStringLiteral("sprawoJB194D.xml")});

    // The folder channel copies the package; a failed send is no success.
    o.kanal = Kanal::Folder;
    // Report 101 already carries a dispatch date here, and the same options still send it again
    // through another channel.
    o.katalogDocelowy = m_dir.filePath(QStringLiteral("cel"));
    ASSERT_TRUE(w->Wyslij(o).ok);
    EXPECT_EQ(pliki(o.katalogDocelowy), QStringList{QStringLiteral("sprawoJB194D.xml")});
    o.kanal = Kanal::Poczta;
    // The sender reports its reason through the last pointer; Wyslij puts that text after its own
    // headline.
    w->poczta = [](const QStringList &, const QString &, const QStringList &, const QString &, QString *b) {
        *b = QStringLiteral("serwer odmówił");
        return false;
    };
    const WynikWysylki n = w->Wyslij(o);
    EXPECT_FALSE(n.ok);
    EXPECT_EQ(n.komunikat, QStringLiteral("Wysyłka nie powiodła się\r\nserwer odmówił"));
}

// The archive is written and recorded before it goes out; when the e-mail
// or the FTP program then fails, the archive keeps its event, the event says
// the sending failed, and the reports not sent before are not sent now:
// sending the reports not yet sent offers them again. A report sent earlier
// keeps its date.
TEST_F(WysylkaTest, AFailedSendingAfterTheArchiveLeavesTheReportsUnsent)
{
    // One run of the failure: the label for the trace, the channel that fails and the report group
    // sent through it.
    struct Przypadek {
        const char *opis;
        Kanal kanal;
        int grupa;
    };
    const Przypadek przypadki[] = {
        {"poczta", Kanal::Poczta, 0},
        {"ftp", Kanal::Ftp, 0},
        {"poczta, zadłużenie", Kanal::Poczta, 2},
    };
    int i = 0;
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        ++i;
        // The cases share one database and reuse the ids 11, 101 and 102, so the rows of the
        // previous case must go first. Leftover events would also upset the check for exactly one
        // event.
        for (const char *t : {"JBSPRAWOZD", "JBSPRAWAKT", "JBOBS", "JBDOP", "ZDARZEN", "ZDARZSPR"})
            sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        jednostka(11, QStringLiteral("Alfa"), QStringLiteral("111111111"), QStringLiteral("00001"));
        // Group 2 takes other report types than group 0, so the types follow the group; otherwise
        // the selection would not hold two reports.
        const QString typ = p.grupa == 2 ? QStringLiteral("PRBN") : QStringLiteral("D");
        sprawozdanie({101, 11, typ});
        // The last flag makes this report one that was sent before, with the date held in
        // wczesniej below.
        sprawozdanie({102, 11, p.grupa == 2 ? QStringLiteral("PRBZ") : QStringLiteral("W"), true, QStringLiteral("1"), true});
        const QDateTime wczesniej(QDate(2020, 1, 11), QTime(8, 0));
        auto w = wysylka();
        w->poczta = [](const QStringList &, const QString &, const QStringList &, const QString &, QString *b) {
            *b = QStringLiteral("Serwer poczty odrzucił połączenie.");
            return false;
        };
        // Both channels are set to fail in each case, and o.kanal decides which of them is used.
        w->programFtp = programFtp(3);
        OpcjeWysylki o;
        o.grupa = p.grupa;
        o.kanal = p.kanal;
        // Calosc takes reports regardless of an earlier dispatch, so 102 is included and the
        // failure has a chance to disturb its date.
        o.rodzaj = RodzajWysylki::Calosc;
        o.adresat = QStringLiteral("jst@example.pl");
        ASSERT_EQ(w->SprawozdaniaDoWysylki(o).size(), 2);
        const WynikWysylki r = w->Wyslij(o);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.komunikat.startsWith(QStringLiteral("Wysyłka nie powiodła się"))) << r.komunikat.toStdString();
        // The report sent now is unsent again, the one sent before keeps its date.
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD WHERE IDSPRAW=101 AND DATAWYSLANIA IS NULL")), 1);
        // The exact time is compared, not just that a date exists: overwriting the old date with
        // the present one would also be wrong.
        const QList<QVariantList> d = wiersze(QStringLiteral("SELECT DATAWYSLANIA FROM JBSPRAWOZD WHERE IDSPRAW=102"));
        ASSERT_EQ(d.size(), 1);
        EXPECT_EQ(d[0][0].toDateTime(), wczesniej);
        // The archive's event stays and says the sending failed.
        const QList<QVariantList> z = wiersze(QStringLiteral("SELECT KOMENTARZ FROM ZDARZEN"));
        ASSERT_EQ(z.size(), 1);
        EXPECT_TRUE(z[0][0].toString().contains(QStringLiteral("Wysyłka nie powiodła się"))) << z[0][0].toString().toStdString();
        // What was written and what was not sent, never "Wysłano".
        EXPECT_TRUE(z[0][0].toString().startsWith(
            QStringLiteral("Eksport sprawozdań. Nie wysłano żadnego; w archiwum zapisano 2, spr. nie zatw. 0. "
                           "Wysyłka nie powiodła się: ")))
            << z[0][0].toString().toStdString();
        // The reports not yet sent: the one the failed sending did not deliver.
        o.rodzaj = RodzajWysylki::NieWyslane;
        // Selection of unsent reports goes by the dispatch date. Had 101 kept the date of the
        // failed attempt, it would be missing here and never offered again; 102 is left out
        // because of its earlier date.
        const QList<WierszSprawozdania> doWysylki = w->SprawozdaniaDoWysylki(o);
        ASSERT_EQ(doWysylki.size(), 1);
        EXPECT_EQ(doWysylki[0].idSprawozdania, 101);
    }
}

// The attachments are examined after Wyslij returns, so the files must exist and also outlast the
// sending.
TEST_F(WysylkaTest, DebtByTitleFilesByEmailNameOnlyFilesThatExist)
{
    jednostka(11, QStringLiteral("Alfa"), QStringLiteral("111111111"), QStringLiteral("00001"));
    sprawozdanie({601, 11, QStringLiteral("PRBZ")});
    auto w = wysylka();
    OpcjeWysylki o;
    o.grupa = 3;
    o.kanal = Kanal::Poczta;
    o.adresat = QStringLiteral("jst@example.pl");
    QStringList zalaczniki;
    w->poczta = [&](const QStringList &p, const QString &, const QStringList &, const QString &, QString *) {
        zalaczniki = p;
        return true;
    };
    const WynikWysylki r = w->Wyslij(o);
    ASSERT_TRUE(r.ok) << r.komunikat.toStdString();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(zalaczniki.isEmpty());
    for (const QString &p : zalaczniki)
        EXPECT_TRUE(QFileInfo(p).isFile()) << p.toStdString();
}

// The list of reports to send names each planned report by its plan row:
// two Rb-30S of one unit differ by their chapter, an Rb-50 names its budget
// part; a report without a plan row keeps its type's name.
TEST_F(WysylkaTest, TheListNamesEachPlannedReportByItsPlanRow)
{
    jednostka(11, QStringLiteral("Alfa"));
    // Only the first row names std::tuple: it fixes the element type, and the plain braces after
    // it are converted to that type.
    for (const auto &[podtyp, typ, val1, dzial, rozdzial] :
         {std::tuple{21, "RB30", "100", "801", "80101"}, {22, "RB30", "100", "801", "80104"}, {23, "RB50", "85/02", "", ""}})
        sql(QStringLiteral("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, VAL2, DZIAL, "
                           "ROZDZIAL) VALUES (?, ?, 11, ?, ?, ?, ?, ?, '', ?, ?)"),
            {podtyp, kJst, okres.rok, okres.okres, okres.okres2, QString::fromLatin1(typ), QString::fromLatin1(val1),
             QString::fromLatin1(dzial), QString::fromLatin1(rozdzial)});
    sprawozdanie({101, 11, QStringLiteral("D")});
    // The last value is the PODTYP of the plan row, which ties the report to its entry: 21 here
    // leads to chapter 80101. Report 101 is given none and so has no plan row.
    sprawozdanie({102, 11, QStringLiteral("RB30"), true, QStringLiteral("1"), false, 21});
    sprawozdanie({103, 11, QStringLiteral("RB30"), true, QStringLiteral("1"), false, 22});
    sprawozdanie({104, 11, QStringLiteral("RB50"), true, QStringLiteral("1"), false, 23});
    // The type's name is read from the dictionary table, so the expected texts below hold whatever
    // wording it contains.
    const auto nazwa = [this](const char *typ) {
        return wiersze(QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR=?"), {QString::fromLatin1(typ)})
            .value(0)
            .value(0)
            .toString()
            .trimmed();
    };
    auto w = wysylka();
    QMap<int, QString> typy;
    // The reports are spread over two groups, so both selections are gathered into one map keyed
    // by report id.
    for (const int grupa : {0, 1}) {
        OpcjeWysylki o;
        o.grupa = grupa;
        o.kanal = Kanal::Folder;
        o.rodzaj = RodzajWysylki::Calosc;
        for (const WierszSprawozdania &r : w->SprawozdaniaDoWysylki(o))
            typy.insert(r.idSprawozdania, r.typ1);
    }
    // The whole map is compared, so an extra or a missing report fails too. For 102 the suffix is
    // built from VAL1 100, DZIAL 801 and ROZDZIAL 80101. The parentheses keep the macro from
    // splitting its argument at the commas.
    EXPECT_EQ(typy, (QMap<int, QString>{{101, nazwa("D")},
                                       {102, nazwa("RB30") + QStringLiteral(" S-100 D-801 R-80101")},
                                       {103, nazwa("RB30") + QStringLiteral(" S-100 D-801 R-80104")},
                                       {104, nazwa("RB50") + QStringLiteral(" Część: 85/02")}}));
}

TEST_F(WysylkaTest, MinistrySystemCopyKeepsTheFirstLetterAndLowersTheRest)
{
    auto w = wysylka();
    const QString roboczy = m_dir.filePath(QStringLiteral("temp"));
    // This creates the working folder itself and also a subfolder whose name begins with D, a
    // letter that is mapped below. It must not be mistaken for a file to copy.
    QDir().mkpath(roboczy + QStringLiteral("/DKATALOG"));
    // conf.dbf begins with a letter that has no entry in typyBestii, so it must stay behind.
    for (const char *n : {"D9456101JB.DBF", "W9456101JB.DBF", "conf.dbf"}) {
        QFile f(QDir(roboczy).filePath(QLatin1String(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(n);
    }
    // The first letter of a file name selects the subfolder its copy goes to.
    w->typyBestii = {{QStringLiteral("D"), QStringLiteral("RB27S")}, {QStringLiteral("W"), QStringLiteral("RB28S")}};
    // The slash in the period makes two folder levels, 19 and then IV kwartał, and both are
    // created under the target.
    w->okresBestii = QStringLiteral("19/IV kwartał");
    const QString bestia = m_dir.filePath(QStringLiteral("Bestia"));
    QString blad;
    ASSERT_TRUE(w->KopiujDoBestii(bestia, &blad)) << blad.toStdString();
    // D9456101JB.DBF ends up as 19/IV kwartał/RB27S/D9456101jb.dbf: period, folder for the letter
    // D, then the name with all but its first letter lowered.
    EXPECT_EQ(pliki(bestia), (QStringList{QStringLiteral("19/IV kwartał/RB27S/D9456101jb.dbf"),
                                          QStringLiteral("19/IV kwartał/RB28S/W9456101jb.dbf")}));
}

} // namespace
