// Zip archives of dispatch: the traditional encryption that unzip opens with
// the password, the plain archive, reading back, and the failures that must
// leave no archive behind.
#include "platform/base/Errors.h"
#include "platform/excel/ArchiwumZip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace excel;

namespace {

// Each test gets its own temporary folder, removed with the fixture, and three members written by
// SetUp. They differ in kind: binary bytes with a NUL inside, a long run of one byte that
// compresses well, and an empty file. Tests address them by index, so the order in m_pliki
// matters.
class ArchiwumZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The length 11 is needed because the data holds a NUL: eight letters plus the bytes 00,
        // 01 and ff. Without it QByteArray would stop at the NUL and keep eight bytes.
        m_pliki = {{QStringLiteral("X9A00000JB.DBF"), plik("a.dbf", QByteArray("naglowek\x00\x01\xff", 11))},
                   {QStringLiteral("X9A00000JB.DBT"), plik("a.dbt", QByteArray(3000, 'u'))},
                   {QStringLiteral("conf.dbf"), plik("conf.dbf", QByteArray())}};
    }

    // The file is closed when f goes out of scope, so the data is on disk before a caller reads
    // the returned path. EXPECT is used because ASSERT needs a function that returns void.
    QString plik(const char *nazwa, const QByteArray &dane)
    {
        const QString p = m_dir.filePath(QString::fromLatin1(nazwa));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dane);
        return p;
    }

    // A file that cannot be opened gives an empty array, the same result as an empty file.
    static QByteArray zawartosc(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // unzip's exit code and its output of one member ("-p").
    static std::pair<int, QByteArray> unzip(const QStringList &argumenty)
    {
        // The arguments go to unzip as a list without a shell, so names and passwords need no
        // quoting. Standard error stays a separate channel, which keeps unzip's warnings out of
        // the bytes compared with the member.
        QProcess p;
        p.start(QStringLiteral("unzip"), argumenty);
        p.waitForFinished(30000);
        return {p.exitCode(), p.readAllStandardOutput()};
    }

    QTemporaryDir m_dir;
    QList<PlikArchiwumZip> m_pliki;
};

TEST_F(ArchiwumZipTest, AnEncryptedArchiveOpensWithThePasswordInUnzipAndHere)
{
    const QString zip = m_dir.filePath(QStringLiteral("R9A00000JB.ZIP"));
    zapiszArchiwumZip(zip, m_pliki, QStringLiteral("n12345"));
    EXPECT_FALSE(QFile::exists(zip + QStringLiteral(".part")));
    // Every member is encrypted (bit 0 of the local header's flags).
    const QByteArray b = zawartosc(zip);
    // The archive begins with the first member's local header: four bytes of signature, two of
    // version, then the flags, so their low byte is at offset 6.
    EXPECT_EQ(quint8(b[6]) & 1, 1);

    for (const PlikArchiwumZip &p : std::as_const(m_pliki)) {
        SCOPED_TRACE(p.nazwa.toStdString());
        const auto [kod, dane] = unzip({QStringLiteral("-P"), QStringLiteral("n12345"), QStringLiteral("-p"), zip, p.nazwa});
        EXPECT_EQ(kod, 0);
        EXPECT_EQ(dane, zawartosc(p.sciezka));
    }
    // The traditional encryption checks a password by very little data, so a wrong one can pass by
    // chance. With a member of 3000 bytes the garbled data then fails in unpacking or in the
    // checksum, and the exit code is nonzero either way.
    EXPECT_NE(unzip({QStringLiteral("-P"), QStringLiteral("zle"), QStringLiteral("-p"), zip, m_pliki[1].nazwa}).first, 0);

    // Reading back must give the members in the order they were written, since the loop compares
    // both lists index by index.
    const auto odczytane = czytajArchiwumZip(zip, QStringLiteral("n12345"));
    ASSERT_EQ(odczytane.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(odczytane[i].first, m_pliki[i].nazwa);
        EXPECT_EQ(odczytane[i].second, zawartosc(m_pliki[i].sciezka));
    }
    // A missing password and one that differs in its last character must both throw, and the
    // message has to name the archive. Returning normally is recorded as a failure.
    for (const QString &haslo : {QString(), QStringLiteral("n12346")}) {
        try {
            czytajArchiwumZip(zip, haslo);
            ADD_FAILURE() << "read with the password \"" << haslo.toStdString() << '"';
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("R9A00000JB.ZIP"))) << e.message().toStdString();
        }
    }
}

// The check byte of the encryption header and the member's stored time must
// agree, whatever the age of the file: members written minutes, hours or days
// before the archive open with the password here and in unzip, and keep their
// files' time.
TEST_F(ArchiwumZipTest, MembersOfAnyAgeOpenWithThePasswordAndKeepTheirTime)
{
    const QString zip = m_dir.filePath(QStringLiteral("R9456101JB.ZIP"));
    const QDateTime teraz = QDateTime::currentDateTime();
    // Ages in seconds, from 600 (ten minutes) to 259620 (three days and seven minutes).
    const qint64 wieki[] = {10 * 60, 17 * 60, 2 * 3600, 5 * 3600 + 23 * 60, 3 * 86400 + 7 * 60};
    QList<PlikArchiwumZip> pliki;
    for (qsizetype i = 0; i < std::size(wieki); ++i) {
        const QString nazwa = QStringLiteral("D945610%1JB.DBF").arg(i);
        // Each member has its own length and letter, 100 times 'a' up to 104 times 'e', so swapped
        // members would show in the comparison.
        const QString p = plik(qPrintable(QStringLiteral("w%1.dbf").arg(i)), QByteArray(100 + int(i), char('a' + i)));
        QFile f(p);
        // The time can be set only on an open file. ReadWrite keeps the contents, where WriteOnly
        // alone would truncate them, and the time is set after the writing because a later write
        // would replace it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(teraz.addSecs(-wieki[i]), QFileDevice::FileModificationTime));
        f.close();
        pliki << PlikArchiwumZip{nazwa, p};
    }
    zapiszArchiwumZip(zip, pliki, QStringLiteral("n945610"));

    const auto odczytane = czytajArchiwumZip(zip, QStringLiteral("n945610"));
    ASSERT_EQ(odczytane.size(), pliki.size());
    for (qsizetype i = 0; i < pliki.size(); ++i) {
        SCOPED_TRACE(pliki[i].nazwa.toStdString());
        EXPECT_EQ(odczytane[i].second, zawartosc(pliki[i].sciezka));
        const auto [kod, dane] = unzip({QStringLiteral("-P"), QStringLiteral("n945610"), QStringLiteral("-p"), zip, pliki[i].nazwa});
        EXPECT_EQ(kod, 0);
        EXPECT_EQ(dane, zawartosc(pliki[i].sciezka));
        // unzip -Z -T lists the stored time as yyyymmdd.hhmmss (to two seconds).
        QProcess l;
        l.start(QStringLiteral("unzip"), {QStringLiteral("-Z"), QStringLiteral("-T"), zip, pliki[i].nazwa});
        ASSERT_TRUE(l.waitForFinished(30000));
        const QString wiersz = QString::fromLatin1(l.readAllStandardOutput());
        const QDateTime czasPliku = QFileInfo(pliki[i].sciezka).lastModified();
        // Zip times count seconds in steps of two, so an odd second is rounded down before
        // comparing: 12:00:07 is expected as 12:00:06.
        const QDateTime parzysty = czasPliku.addSecs(-(czasPliku.time().second() % 2));
        EXPECT_TRUE(wiersz.contains(parzysty.toString(QStringLiteral("yyyyMMdd.hhmmss")))) << wiersz.toStdString();
    }
}

TEST_F(ArchiwumZipTest, WithoutAPasswordNothingIsEncrypted)
{
    const QString zip = m_dir.filePath(QStringLiteral("M9A00000JB.ZIP"));
    zapiszArchiwumZip(zip, m_pliki);
    EXPECT_EQ(quint8(zawartosc(zip)[6]) & 1, 0);
    const auto [kod, dane] = unzip({QStringLiteral("-p"), zip, m_pliki[1].nazwa});
    EXPECT_EQ(kod, 0);
    EXPECT_EQ(dane, zawartosc(m_pliki[1].sciezka));
    EXPECT_EQ(czytajArchiwumZip(zip).size(), 3);
}

TEST_F(ArchiwumZipTest, AFailureLeavesNoArchiveAndNamesTheCause)
{
    const QString zip = m_dir.filePath(QStringLiteral("B.ZIP"));
    struct Przypadek {
        const char *opis;
        QList<PlikArchiwumZip> pliki;
        // Text that the exception's message must contain besides the archive's name: the member's
        // file or its refused name.
        const char *wKomunikacie;
    } przypadki[] = {
        {"a missing member file", {{QStringLiteral("A.DBF"), m_dir.filePath(QStringLiteral("brak.dbf"))}}, "brak.dbf"},
        {"a name leading outside the folder", {{QStringLiteral("../A.DBF"), m_pliki[0].sciezka}}, "../A.DBF"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        try {
            zapiszArchiwumZip(zip, p.pliki, QStringLiteral("n1"));
            ADD_FAILURE() << "written";
        } catch (const Exception &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(p.wKomunikacie))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String("B.ZIP"))) << e.message().toStdString();
        }
        // Both cases write to the same path, so this is checked after each one, for the finished
        // name and for the working name with .part.
        EXPECT_FALSE(QFile::exists(zip));
        EXPECT_FALSE(QFile::exists(zip + QStringLiteral(".part")));
    }
    // Not an archive at all.
    try {
        czytajArchiwumZip(m_pliki[0].sciezka);
        ADD_FAILURE() << "read";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("a.dbf"))) << e.message().toStdString();
    }
}

} // namespace
