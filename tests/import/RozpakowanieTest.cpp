// An archive on its way to the folder of its members: the numbered copies,
// the password and the question for an unprotected archive of basic reports,
// and an archive from outside that tries to write elsewhere, to fill the disk
// or is simply damaged.
#include "import/archiwum/RozpakowanieArchiwum.h"

#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/excel/ArchiwumZip.h"
#include "platform/ui/ScriptedDialogService.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace import;

namespace {

// GoogleTest builds a new fixture object for each test, so every test has its own empty sandbox
// and its own settings, and a limit changed in one test does not reach the next. Paths are built
// under the sandbox, with "zrodlo" for the archives chosen for import, "pliki" for the loose
// members they are packed from, "ArchZIP" for numbered copies and "Temp" for what is unpacked.
class RozpakowanieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
        QDir(dir.path()).mkpath(QStringLiteral("zrodlo"));
        QDir(dir.path()).mkpath(QStringLiteral("pliki"));
        // Only the paths are set. Neither folder exists yet, so a test that needs one beforehand
        // creates it itself, mostly through plik().
        ust.KatalogArchiwum = sciezka(QStringLiteral("ArchZIP"));
        ust.KatalogTymczasowy = sciezka(QStringLiteral("Temp"));
    }

    QString sciezka(const QString &wzgledna) const { return QDir(dir.path()).filePath(wzgledna); }

    // Creates the missing parent folders and replaces the old content. The assertion needs a void
    // function and leaves only this helper, so the calling test goes on after a failure here.
    void plik(const QString &s, const QByteArray &tresc)
    {
        QDir().mkpath(QFileInfo(s).absolutePath());
        QFile f(s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
    }
    // A missing file and an empty one both give an empty array, so comparing with non-empty
    // content also proves that the file exists.
    QByteArray czytaj(const QString &s)
    {
        QFile f(s);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // An archive of the members given (name -> content) in the source folder.
    QString archiwum(const QString &nazwa, const QList<std::pair<QString, QByteArray>> &czlony, const QString &haslo = {})
    {
        QList<excel::PlikArchiwumZip> pliki;
        // The zip writer takes paths, not bytes, so each member is first written as a loose file
        // under "pliki" and then listed as a pair of member name and path.
        for (const auto &[n, tresc] : czlony) {
            const QString p = sciezka(QStringLiteral("pliki/") + n);
            plik(p, tresc);
            pliki.append({n, p});
        }
        const QString zip = sciezka(QStringLiteral("zrodlo/") + nazwa);
        excel::zapiszArchiwumZip(zip, pliki, haslo);
        return zip;
    }
    // An archive written by libzip itself, names as given (no check of ours).
    QString archiwumSurowe(const QString &nazwa, const QList<std::pair<QByteArray, QByteArray>> &czlony)
    {
        const QString zip = sciezka(QStringLiteral("zrodlo/") + nazwa);
        // An archive left by an earlier round of a loop goes first, so the new one holds just the
        // members of this call.
        QFile::remove(zip);
        int blad = 0;
        zip_t *z = zip_open(QFile::encodeName(zip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &blad);
        EXPECT_NE(z, nullptr);
        for (const auto &[n, tresc] : czlony) {
            // The last argument 0 means libzip does not take over the buffer. It reads the bytes
            // only in zip_close, so the contents in czlony must stay alive and unchanged until
            // then.
            zip_source_t *s = zip_source_buffer(z, tresc.constData(), zip_uint64_t(tresc.size()), 0);
            // The overwrite flag replaces a member of exactly the same name. Names are compared
            // with their case, so "A.DBF" and "a.dbf" stay two members, which the duplicate case
            // relies on.
            EXPECT_GE(zip_file_add(z, n.constData(), s, ZIP_FL_OVERWRITE), 0) << n.constData();
        }
        EXPECT_EQ(zip_close(z), 0);
        return zip;
    }
    static QList<std::pair<QString, QByteArray>> czlonyRaportu()
    {
        // The order matches the sorted listings the tests expect: sorting is by character code, so
        // upper-case names come before "conf.dbf".
        return {{QStringLiteral("D9456101JB.DBF"), QByteArray("dochody")},
                {QStringLiteral("X9456101JB.DBF"), QByteArray("naglowki")},
                {QStringLiteral("conf.dbf"), QByteArray("konfiguracja")}};
    }
    // Every file under the sandbox, relative, sorted.
    QStringList wszystkiePliki() const
    {
        QStringList l;
        // Folders are not listed, only files. A refused archive may therefore leave an empty
        // target folder behind without changing the result.
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            l << QDir(dir.path()).relativeFilePath(it.next());
        l.sort();
        return l;
    }
    QStringList pliki(const QString &katalog) const
    {
        // A folder that does not exist gives an empty list too, so an emptiness check holds
        // whether the folder was cleared or never created.
        QStringList l = QDir(katalog).entryList(QDir::Files | QDir::Hidden);
        l.sort();
        return l;
    }

    QTemporaryDir dir;
    UstawieniaRozpakowania ust;
    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    // Members are destroyed in reverse order, so the override goes before the scripted service it
    // was given, and the sandbox folder goes last.
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
};

TEST_F(RozpakowanieTest, NumerowaneKopieWKataloguArchiwum)
{
    struct Przypadek {
        QStringList istniejace;
        const char *nazwa;
        const char *kopia;   // empty: no copy
    };
    // The expected number is one above the highest copy present, and gaps are not filled: Z01 and
    // Z09 give Z10, not Z02. Numbers have at least two digits, so "Z7" is no copy, while 99 is
    // followed by 100. The lower-case row shows that copies are matched without regard to case,
    // yet the new file keeps the letters of the chosen name.
    const QList<Przypadek> przypadki = {
        {{}, "R1234JB.ZIP", "R1234JB.Z01"},
        {{"R1234JB.Z01"}, "R1234JB.ZIP", "R1234JB.Z02"},
        {{"R1234JB.Z05"}, "R1234JB.ZIP", "R1234JB.Z06"},
        {{"R1234JB.Z01", "R1234JB.Z09"}, "R1234JB.ZIP", "R1234JB.Z10"},
        {{"R1234JB.Z99"}, "R1234JB.ZIP", "R1234JB.Z100"},
        // A copy past 99 is counted too: it is never written over.
        {{"R1234JB.Z99", "R1234JB.Z100"}, "R1234JB.ZIP", "R1234JB.Z101"},
        // Another archive's copies and look-alikes do not count.
        {{"R9999JB.Z07", "R1234JB.Z7", "R1234JB.ZIP.Z05"}, "R1234JB.ZIP", "R1234JB.Z01"},
        {{"R1234JB.Z02"}, "r1234jb.zip", "r1234jb.Z03"},
        // A kept copy chosen for import, and other names: not copied.
        {{"R1234JB.Z02"}, "R1234JB.Z03", ""},
        {{}, "D9456101.DBF", ""},
    };
    for (const Przypadek &p : przypadki) {
        const QString nazwa = QString::fromLatin1(p.nazwa);
        SCOPED_TRACE(nazwa.toStdString() + " po " + p.istniejace.join(u',').toStdString());
        // Copies from the previous row would raise the next number. For rows without earlier
        // copies the folder is now missing altogether, so KopiaArchiwum has to create it.
        QDir(ust.KatalogArchiwum).removeRecursively();
        // Each old copy holds its own name as content, so the later comparison shows if the new
        // copy was written over one of them.
        for (const QString &n : p.istniejace)
            plik(QDir(ust.KatalogArchiwum).filePath(n), "stara kopia " + n.toLatin1());
        plik(sciezka(QStringLiteral("zrodlo/") + nazwa), "archiwum");
        dialogi->clear();
        RozpakowanieArchiwum r(ust);
        const QString kopia = r.KopiaArchiwum(nazwa, sciezka(QStringLiteral("zrodlo/") + nazwa));
        // A row without an expected copy must return an empty path and also stay silent, with no
        // information shown to the user.
        if (QByteArray(p.kopia).isEmpty()) {
            EXPECT_TRUE(kopia.isEmpty());
            EXPECT_TRUE(dialogi->messages().isEmpty());
            continue;
        }
        EXPECT_EQ(kopia, QDir(ust.KatalogArchiwum).filePath(QString::fromLatin1(p.kopia)));
        EXPECT_EQ(czytaj(kopia), QByteArray("archiwum"));
        for (const QString &n : p.istniejace)
            EXPECT_EQ(czytaj(QDir(ust.KatalogArchiwum).filePath(n)), "stara kopia " + n.toLatin1());
        ASSERT_EQ(dialogi->messages().size(), 1);
        EXPECT_EQ(dialogi->messages()[0].text,
                  QStringLiteral("Wykonano kopię pliku. Plik otrzymał nazwę - \"%1\"").arg(QDir::toNativeSeparators(kopia)));
    }
}

TEST_F(RozpakowanieTest, KopieDoLimituNajstarszeOdchodza)
{
    // With Z01 to Z04 present the new copy becomes Z05, and the limit of 3 then removes Z01 and
    // Z02, leaving Z03, Z04 and Z05. The limit counts copies of one archive, so R9999JB.Z01 stays
    // and does not use up a place.
    ust.LimitKopii = 3;
    for (const char *n : {"R1234JB.Z01", "R1234JB.Z02", "R1234JB.Z03", "R1234JB.Z04", "R9999JB.Z01"})
        plik(QDir(ust.KatalogArchiwum).filePath(QLatin1String(n)), "x");
    plik(sciezka(QStringLiteral("zrodlo/R1234JB.ZIP")), "archiwum");
    RozpakowanieArchiwum r(ust);
    r.KopiaArchiwum(QStringLiteral("R1234JB.ZIP"), sciezka(QStringLiteral("zrodlo/R1234JB.ZIP")));
    EXPECT_EQ(pliki(ust.KatalogArchiwum),
              (QStringList{QStringLiteral("R1234JB.Z03"), QStringLiteral("R1234JB.Z04"), QStringLiteral("R1234JB.Z05"),
                           QStringLiteral("R9999JB.Z01")}));
    // No limit: nothing goes.
    ust.LimitKopii = 0;
    // A new object is built after the setting changes, so the outcome does not depend on whether
    // the earlier one kept its own copy of the settings.
    RozpakowanieArchiwum bezLimitu(ust);
    bezLimitu.KopiaArchiwum(QStringLiteral("R1234JB.ZIP"), sciezka(QStringLiteral("zrodlo/R1234JB.ZIP")));
    // Three copies were left, Z06 is added, and the other archive's single copy makes five.
    EXPECT_EQ(pliki(ust.KatalogArchiwum).size(), 5);
}

TEST_F(RozpakowanieTest, KatalogArchiwumNieDoZalozenia)
{
    // A plain file stands where a parent folder would have to be, so creating the path below it
    // fails without relying on access rights.
    plik(sciezka(QStringLiteral("zajete")), "plik w miejscu katalogu");
    ust.KatalogArchiwum = sciezka(QStringLiteral("zajete/ArchZIP"));
    plik(sciezka(QStringLiteral("zrodlo/R1234JB.ZIP")), "archiwum");
    RozpakowanieArchiwum r(ust);
    EXPECT_THROW(r.KopiaArchiwum(QStringLiteral("R1234JB.ZIP"), sciezka(QStringLiteral("zrodlo/R1234JB.ZIP"))), EAbort);
    // The user is told once, with the full path, before the import is stopped by EAbort.
    ASSERT_EQ(dialogi->messages().size(), 1);
    EXPECT_EQ(dialogi->messages()[0].text, QStringLiteral("Nie udało się założyć katalogu na pliki archiwalne - (%1).")
                                               .arg(QDir::toNativeSeparators(ust.KatalogArchiwum)));
    EXPECT_EQ(dialogi->messages()[0].kind, ui::DialogKind::Error);
}

TEST_F(RozpakowanieTest, HasloIPytanieONiechronionePodstawowe)
{
    struct Przypadek {
        const char *nazwa;
        bool zHaslem;
        bool pyta;
    };
    // Only an "R" archive without a password leads to the question. The "M" and "B" rows without
    // one are unpacked without asking, and a password set from the archive's name removes the
    // question for "R".
    const QList<Przypadek> przypadki = {
        {"R9456101JB.ZIP", false, true},
        {"R9456101JB.ZIP", true, false},
        {"M9456101JB.ZIP", false, false},
        {"B9456101JB.ZIP", false, false},
        {"B9456101JB.ZIP", true, false},
    };
    for (const Przypadek &p : przypadki) {
        const QString nazwa = QString::fromLatin1(p.nazwa);
        SCOPED_TRACE(nazwa.toStdString() + (p.zHaslem ? " z hasłem" : " bez hasła"));
        archiwum(nazwa, czlonyRaportu(), p.zHaslem ? uTypySpr::HasloArchiwum(nazwa) : QString());
        // A leftover of an earlier import must not be mixed with the new members. The listing
        // below has only the three members, so the folder has to be emptied before unpacking.
        plik(QDir(ust.KatalogTymczasowy).filePath(QStringLiteral("stary.dbf")), "z poprzedniego importu");
        dialogi->clear();
        // Answers are queued in the order the dialogs appear: first the question, if this row
        // expects one, then the information about the copy.
        if (p.pyta)
            dialogi->answer(ui::Button::Yes);
        dialogi->answer(ui::Button::Ok);   // the copy's information, once unpacked
        RozpakowanieArchiwum r(ust);
        EXPECT_EQ(r.Rozpakuj(sciezka(QStringLiteral("zrodlo")), nazwa), ust.KatalogTymczasowy);
        EXPECT_EQ(pliki(ust.KatalogTymczasowy),
                  (QStringList{QStringLiteral("D9456101JB.DBF"), QStringLiteral("X9456101JB.DBF"), QStringLiteral("conf.dbf")}));
        EXPECT_EQ(czytaj(QDir(ust.KatalogTymczasowy).filePath(QStringLiteral("X9456101JB.DBF"))), QByteArray("naglowki"));
        const QStringList teksty = dialogi->texts();
        const bool zapytal = teksty.join(u'\n').contains(QStringLiteral("nie jest chroniony hasłem"));
        EXPECT_EQ(zapytal, p.pyta) << teksty.join(u'\n').toStdString();
        // No answer left over and no dialog without an answer together mean that exactly the
        // expected dialogs were shown.
        EXPECT_EQ(dialogi->pendingAnswers(), 0);
        EXPECT_EQ(dialogi->unscripted(), 0);
    }

    // No to the question: the folder is emptied, the import stops and no copy is kept.
    archiwum(QStringLiteral("R9456101JB.ZIP"), czlonyRaportu());
    // The rounds above left copies here. Without removing them the check for no kept copy would
    // fail whatever this run did.
    QDir(ust.KatalogArchiwum).removeRecursively();
    dialogi->clear();
    dialogi->answer(ui::Button::No);
    RozpakowanieArchiwum r(ust);
    EXPECT_THROW(r.Rozpakuj(sciezka(QStringLiteral("zrodlo")), QStringLiteral("R9456101JB.ZIP")), EAbort);
    EXPECT_TRUE(pliki(ust.KatalogTymczasowy).isEmpty());
    EXPECT_TRUE(pliki(ust.KatalogArchiwum).isEmpty());
    EXPECT_EQ(dialogi->messages().size(), 1);
    const auto &pytanie = dialogi->messages().last();
    EXPECT_EQ(pytanie.text,
              QStringLiteral("Rozpakowany plik nie jest chroniony hasłem wygenerowanym przez program \"Marvesa\". Istnieje duże "
                             "prawdopodobieństwo, że plik zawiera niepoprawne dane lub dane, których program nie potrafi "
                             "zinterpretować. Czy kontynuować proces rozpakowywania"));
    EXPECT_EQ(pytanie.kind, ui::DialogKind::Warning);
}

TEST_F(RozpakowanieTest, ZleHasloUszkodzoneIUcieteArchiwum)
{
    // The text ends with a line break, so the prefix check also requires the reason to begin on a
    // new line.
    const QString bladOgolny =
        QStringLiteral("Rozpakowanie pliku do katalogu tymczasowego się nie powiodło! Prawdopodobnie uszkodzony plik \"ZIP\"\r\n");
    struct Przypadek {
        const char *opis;
        std::function<void(const QString &)> zepsuj;   // on the archive's file
        QString haslo;
        const char *powod;
    };
    // An empty zepsuj leaves the archive whole, so that row fails on its password alone. Cutting
    // the file in half loses the end of central directory record, which zip keeps at the end of
    // the file and readers need to find the members. Reading is finished before plik() truncates
    // the same file, because arguments are evaluated first.
    const QList<Przypadek> przypadki = {
        // A wrong traditional password passes the one-byte header check about once in 256 tries and then
        // fails on the CRC: either way the message names the password.
        {"inne hasło", nullptr, QStringLiteral("nie-to-haslo"), "hasło archiwum"},
        {"ucięte", [this](const QString &z) { plik(z, czytaj(z).left(czytaj(z).size() / 2)); }, {},
         "nie jest poprawnym archiwum zip"},
        {"puste", [this](const QString &z) { plik(z, QByteArray()); }, {}, "nie jest poprawnym archiwum zip"},
        {"nie zip", [this](const QString &z) { plik(z, "to nie jest archiwum, tylko tekst"); }, {},
         "nie jest poprawnym archiwum zip"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString nazwa = QStringLiteral("R9456101JB.ZIP");
        const QString zip = archiwum(nazwa, czlonyRaportu(), p.haslo);
        // Calling an empty std::function would throw std::bad_function_call, so the row without a
        // damaging step has to be skipped here.
        if (p.zepsuj)
            p.zepsuj(zip);
        QDir(ust.KatalogArchiwum).removeRecursively();
        dialogi->clear();
        RozpakowanieArchiwum r(ust);
        EXPECT_THROW(r.Rozpakuj(sciezka(QStringLiteral("zrodlo")), nazwa), EAbort);
        ASSERT_FALSE(dialogi->messages().isEmpty());
        const QString tekst = dialogi->messages().last().text;
        EXPECT_TRUE(tekst.startsWith(bladOgolny)) << tekst.toStdString();
        // The reasons contain Polish letters in UTF-8, so reading them as Latin-1 would never
        // match the message.
        EXPECT_TRUE(tekst.contains(QString::fromUtf8(p.powod))) << tekst.toStdString();
        EXPECT_TRUE(tekst.contains(QDir::toNativeSeparators(zip))) << tekst.toStdString();
        EXPECT_TRUE(pliki(ust.KatalogTymczasowy).isEmpty());
        // A damaged archive is not kept as a numbered copy.
        EXPECT_TRUE(pliki(ust.KatalogArchiwum).isEmpty()) << pliki(ust.KatalogArchiwum).join(u' ').toStdString();
        // A single message means that a failed archive brings neither the question about
        // protection nor the information about a copy.
        EXPECT_EQ(dialogi->messages().size(), 1);
    }
}

TEST_F(RozpakowanieTest, ArchiwumWybraneZKataloguTymczasowegoZostaje)
{
    const QString zip = archiwum(QStringLiteral("R9456101JB.ZIP"), czlonyRaportu(),
                                 uTypySpr::HasloArchiwum(QStringLiteral("R9456101JB.ZIP")));
    // QFile::copy does not create folders, so the target has to exist first.
    QDir().mkpath(ust.KatalogTymczasowy);
    QFile::copy(zip, QDir(ust.KatalogTymczasowy).filePath(QStringLiteral("R9456101JB.ZIP")));
    RozpakowanieArchiwum r(ust);
    // Source and target are the same folder here. Emptying it before unpacking must spare the
    // chosen archive, or there would be nothing left to unpack.
    r.Rozpakuj(ust.KatalogTymczasowy, QStringLiteral("R9456101JB.ZIP"));
    EXPECT_EQ(pliki(ust.KatalogTymczasowy), (QStringList{QStringLiteral("D9456101JB.DBF"), QStringLiteral("R9456101JB.ZIP"),
                                                         QStringLiteral("X9456101JB.DBF"), QStringLiteral("conf.dbf")}));
}

TEST_F(RozpakowanieTest, NazwyCzlonowPozaKatalogiemOdrzucone)
{
    // Names leading upwards, absolute ones, drive letters with and without a slash, backslashes, a
    // subfolder, bare dots and a control character. The backslash and drive forms must be refused
    // on every platform, also where they are ordinary characters of a file name.
    const QList<QByteArray> nazwy = {"../poza.dbf", "../../poza.dbf", "/tmp/orvena-bezwzgledna.dbf", "C:\\poza.dbf",
                                     "C:poza.dbf",   "pod\\..\\..\\poza.dbf", "podkatalog/D1.DBF", "..", ".",
                                     "ok\x01.dbf"};
    const QString cel = sciezka(QStringLiteral("Temp"));
    for (const QByteArray &zla : nazwy) {
        SCOPED_TRACE(zla.constData());
        // The good member comes first on purpose: unpacking that checked each name only on
        // reaching it would already have written this file.
        const QString zip = archiwumSurowe(QStringLiteral("R9456101JB.ZIP"), {{"D9456101JB.DBF", "dobry"}, {zla, "zły"}});
        // Taken after the archive is written, so the archive itself is in both lists and only the
        // unpacking can make them differ.
        const QStringList przed = wszystkiePliki();
        RozpakowanieArchiwum r(ust);
        EXPECT_FALSE(r.RozpakujZHaslem(zip, cel, {}));
        EXPECT_TRUE(r.Blad().contains(QStringLiteral("niedozwolonej nazwie"))) << r.Blad().toStdString();
        EXPECT_TRUE(r.Blad().contains(QDir::toNativeSeparators(zip)));
        // Nothing written: not even the good member before it.
        EXPECT_EQ(wszystkiePliki(), przed);
        // The absolute path lies outside the sandbox, where the listing above does not look, so it
        // is checked separately.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/orvena-bezwzgledna.dbf")));
    }
    // The check must not be too strict either: mixed case, digits and underscores are accepted.
    EXPECT_TRUE(BezpiecznaNazwaCzlonu(QStringLiteral("jbz2Jednostki.DBF")));
    EXPECT_TRUE(BezpiecznaNazwaCzlonu(QStringLiteral("PRB_X123456789_1_19JB.dbf")));
}

TEST_F(RozpakowanieTest, BombaILiczbaCzlonowOdrzucone)
{
    const QString cel = sciezka(QStringLiteral("Temp"));
    // Small limits keep the archives small, and each row crosses just one of them. The second row
    // has four members, none above 1 MB, but 3 MB and one byte together; the third has five
    // members of one byte each. A member of exactly 1 MB is within its limit.
    ust.LimitCzlonu = 1024 * 1024;
    ust.LimitArchiwum = 3 * 1024 * 1024;
    ust.LimitCzlonow = 4;
    struct Przypadek {
        const char *opis;
        QList<std::pair<QString, QByteArray>> czlony;
        const char *powod;
    };
    // Equal bytes compress to very little, so the archive's own size says nothing about the space
    // its members need.
    const QByteArray mega(1024 * 1024, '\0');
    const QList<Przypadek> przypadki = {
        {"członek ponad limit", {{QStringLiteral("A.DBF"), mega + "x"}}, "po rozpakowaniu zająłby ponad 1 MB"},
        {"razem ponad limit",
         {{QStringLiteral("A.DBF"), mega}, {QStringLiteral("B.DBF"), mega}, {QStringLiteral("C.DBF"), mega},
          {QStringLiteral("D.DBF"), "x"}},
         "po rozpakowaniu zajęłoby ponad 3 MB"},
        {"za dużo członków",
         {{QStringLiteral("A.DBF"), "a"}, {QStringLiteral("B.DBF"), "b"}, {QStringLiteral("C.DBF"), "c"},
          {QStringLiteral("D.DBF"), "d"}, {QStringLiteral("E.DBF"), "e"}},
         "zawiera 5 plików"},
        {"dwa razy ten sam", {{QStringLiteral("A.DBF"), "a"}, {QStringLiteral("a.dbf"), "b"}}, "dwa razy plik"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Files left by the previous row would otherwise be counted in the size check at the end
        // of this one.
        QDir(cel).removeRecursively();
        QList<std::pair<QByteArray, QByteArray>> surowe;
        for (const auto &[n, t] : p.czlony)
            surowe.append({n.toLatin1(), t});
        const QString zip = archiwumSurowe(QStringLiteral("R9456101JB.ZIP"), surowe);
        // The small archive of a large member: the limit is met as the bytes come.
        RozpakowanieArchiwum r(ust);
        EXPECT_FALSE(r.RozpakujZHaslem(zip, cel, {}));
        EXPECT_TRUE(r.Blad().contains(QString::fromUtf8(p.powod))) << r.Blad().toStdString();
        // No member beyond the limit stays half-written.
        for (const QString &n : pliki(cel))
            EXPECT_LE(QFileInfo(QDir(cel).filePath(n)).size(), ust.LimitCzlonu) << n.toStdString();
    }
}

TEST_F(RozpakowanieTest, BombaZKlamliwymRozmiarem)
{
    // The central directory says the member has 10 bytes; it inflates to 2 MB.
    const QString cel = sciezka(QStringLiteral("Temp"));
    ust.LimitCzlonu = 1024 * 1024;
    const QString zip = archiwumSurowe(QStringLiteral("R9456101JB.ZIP"), {{"A.DBF", QByteArray(2 * 1024 * 1024, 'a')}});
    QByteArray b = czytaj(zip);
    // Zip stores the member's header twice, a local one before the data and one in the central
    // directory near the end. Hence the first match is taken for the local signature and the last
    // one for the central.
    const qsizetype centralny = b.lastIndexOf(QByteArray("PK\x01\x02", 4));
    const qsizetype lokalny = b.indexOf(QByteArray("PK\x03\x04", 4));
    ASSERT_GE(centralny, 0);
    ASSERT_GE(lokalny, 0);
    // Zip fields are little-endian, so 10 is stored with its lowest byte first.
    const char dziesiec[4] = {10, 0, 0, 0};
    // The uncompressed size sits 24 bytes into the central header and 22 bytes into the local one.
    // Four bytes replace four, so no offset in the archive moves, and both places state the same
    // false size.
    b.replace(centralny + 24, 4, QByteArray(dziesiec, 4));
    b.replace(lokalny + 22, 4, QByteArray(dziesiec, 4));
    plik(zip, b);
    RozpakowanieArchiwum r(ust);
    EXPECT_FALSE(r.RozpakujZHaslem(zip, cel, {}));
    // Only the presence of a reason is required, since either the false size or the limit may be
    // what stops the unpacking.
    EXPECT_FALSE(r.Blad().isEmpty());
    for (const QString &n : pliki(cel))
        EXPECT_LE(QFileInfo(QDir(cel).filePath(n)).size(), ust.LimitCzlonu);
}

TEST_F(RozpakowanieTest, FuzzZmienioneArchiwa)
{
    // Mutations of a protected and an unprotected archive: each is unpacked or
    // refused with a reason, within the folder, and the whole run stays short.
    ust.LimitCzlonu = 256 * 1024;
    ust.LimitArchiwum = 512 * 1024;
    const QString nazwa = QStringLiteral("R9456101JB.ZIP");
    QList<QByteArray> wzorce;
    // Both patterns are written to the same path, so the bytes of the first are read into memory
    // before the second replaces the file. Even rounds use the protected one, odd rounds the
    // other.
    wzorce << czytaj(archiwum(nazwa, czlonyRaportu(), uTypySpr::HasloArchiwum(nazwa)));
    wzorce << czytaj(archiwum(nazwa, {{QStringLiteral("D9456101JB.DBF"), QByteArray(20000, 'd')},
                                      {QStringLiteral("X9456101JB.DBF"), QByteArray("naglowki")}}));
    const QString zip = sciezka(QStringLiteral("fuzz/") + nazwa);
    const QString cel = sciezka(QStringLiteral("fuzz/cel"));
    // A fixed seed repeats the same mutations in each run of a build, so the round number printed
    // on failure leads back to the same archive.
    QRandomGenerator los(20261213);
    QElapsedTimer czas;
    czas.start();
    int rozpakowane = 0, odrzucone = 0;
    // Taken before the "fuzz" folder gets its first file. The archive and target folder are
    // removed at the end, so any difference then is a file written elsewhere.
    const QStringList przed = wszystkiePliki();
    for (int i = 0; i < 3000; ++i) {
        QByteArray b = wzorce[i % 2];
        // One to eight changes, each overwriting a byte, cutting the tail, inserting up to 15
        // equal bytes or removing up to 31.
        const int zmiany = 1 + int(los.bounded(8));
        for (int k = 0; k < zmiany; ++k) {
            const int rodzaj = int(los.bounded(4));
            const int poz = int(los.bounded(b.size()));
            if (rodzaj == 0)
                b[poz] = char(los.bounded(256));
            else if (rodzaj == 1)
                b.truncate(poz);
            else if (rodzaj == 2)
                b.insert(poz, QByteArray(int(los.bounded(16)), char(los.bounded(256))));
            else if (b.size() > 4)
                b.remove(poz, qMin<qsizetype>(b.size() - poz, qsizetype(los.bounded(32))));
            // Cutting at position 0 or removing everything leaves no bytes, and the next change
            // could not pick a position. The empty file is still tried as an archive.
            if (b.isEmpty())
                break;
        }
        plik(zip, b);
        QDir(cel).removeRecursively();
        RozpakowanieArchiwum r(ust);
        const bool ok = r.RozpakujZHaslem(zip, cel, uTypySpr::HasloArchiwum(nazwa));
        if (ok) {
            ++rozpakowane;
        } else {
            ++odrzucone;
            ASSERT_FALSE(r.Blad().isEmpty()) << i;
        }
        // Only plain files of the folder, none beyond the limit.
        for (const QFileInfo &f : QDir(cel).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
            // isFile follows links, so a link to a plain file would pass without the second
            // condition.
            ASSERT_TRUE(f.isFile() && !f.isSymLink()) << f.filePath().toStdString();
            ASSERT_LE(f.size(), ust.LimitCzlonu);
        }
        // The bound of two minutes covers the whole run, not a single archive, and the message
        // tells how far it came.
        ASSERT_LT(czas.elapsed(), 120000) << "po " << i << " archiwach";
    }
    QDir(cel).removeRecursively();
    QFile::remove(zip);
    QStringList po = wszystkiePliki();
    EXPECT_EQ(po, przed);
    // Both results have to occur. If all archives were refused, or none, the rounds would have
    // exercised only one of the two paths.
    EXPECT_GT(odrzucone, 0);
    EXPECT_GT(rozpakowane, 0);
}

} // namespace
