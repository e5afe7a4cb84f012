// dBase tables with memo fields: the texts in the .DBT file as other readers
// expect it (dBase III blocks, code page 1250), what comes back on reopening,
// the texts the format cannot hold, and damaged memo files fed to the reader.
#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"
#include "platform/db/PlikMemo.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace db;

namespace {

// A file that is missing or cannot be opened gives the same empty array as an empty file, so a
// caller that must tell the two apart checks QFile::exists first, as the first test does for the
// memo file.
QByteArray bajty(const QString &plik)
{
    QFile f(plik);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content; an empty array leaves a file of zero bytes. The assertion returns
// only from this helper: a failed open is recorded, but the calling test runs on.
void zapisz(const QString &plik, const QByteArray &b)
{
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

// gtest builds a new fixture for each test, so each one works in its own temporary directory,
// which goes away with the fixture.
class DbfMemoTest : public ::testing::Test {
protected:
    QString plik(const QString &n = QStringLiteral("UWAGI.DBF")) const { return m_dir.filePath(n); }

    // The order and widths matter beyond creating the table: rows are passed by position, and the
    // damage test counts on ID being 5 characters wide to find UWAGI in a record.
    static QVector<DbfFieldDef> pola()
    {
        return {{QStringLiteral("ID"), FieldType::Integer, 5, 0},
                {QStringLiteral("UWAGI"), FieldType::Memo},
                {QStringLiteral("NAZWA"), FieldType::String, 20, 0},
                {QStringLiteral("OPIS"), FieldType::Memo}};
    }

    // A table of three rows: a short Polish text, a text of several blocks, none.
    void trzyWiersze(const QString &p)
    {
        // The table lives only as long as this call, so callers read and alter the files after it
        // has been destroyed.
        DbfTable t(nullptr, p);
        t.createTable(pola());
        t.appendRecord({1, m_krotki, QStringLiteral("Łódź"), QVariant()});
        t.appendRecord({2, m_dlugi, QVariant(), QStringLiteral("x")});
        // A missing value and an empty text stand side by side here, because both are expected to
        // come back as NULL.
        t.appendRecord({3, QVariant(), QStringLiteral("pusty"), QString()});
    }

    QTemporaryDir m_dir;
    const QString m_krotki = QStringLiteral("Zażółć gęślą jaźń\r\nŹRÓDŁO: ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ");
    // 27 characters repeated 40 times make 1080 bytes in code page 1250, the dash being one byte
    // too. With the two end marks that is 1082 bytes, so the text takes three blocks of 512.
    const QString m_dlugi = QString(QStringLiteral("Wiersz uwag sprawozdania – ")).repeated(40);
};

TEST_F(DbfMemoTest, TextsGoToTheMemoFileInDBaseIIIBlocksAndComeBack)
{
    trzyWiersze(plik());
    const QByteArray dbf = bajty(plik());
    EXPECT_EQ(quint8(dbf[0]), 0x83) << "dBase III with memo";
    EXPECT_EQ(quint8(dbf[29]), 200) << "code page 1250";
    ASSERT_TRUE(QFile::exists(plik(QStringLiteral("UWAGI.DBT"))));
    const QByteArray dbt = bajty(plik(QStringLiteral("UWAGI.DBT")));
    ASSERT_EQ(dbt.size() % PlikMemo::RozmiarBloku, 0);
    // The header points after the last text; the first text starts at block 1
    // in code page 1250 and ends with two 0x1A.
    const quint32 nastepny = quint8(dbt[0]) | quint8(dbt[1]) << 8 | quint8(dbt[2]) << 16 | quint8(dbt[3]) << 24;
    // The header's first four bytes, lowest first, number the next free block. If it says 6,
    // blocks 0 to 5 are taken and the file must be 6 * 512 = 3072 bytes long.
    EXPECT_EQ(qint64(nastepny) * PlikMemo::RozmiarBloku, dbt.size());
    // Without an end mark indexOf gives -1 and the negative length makes mid return everything to
    // the end of the file; the check for the two marks below then fails.
    const QByteArray pierwszy = dbt.mid(512, dbt.indexOf('\x1a', 512) - 512);
    EXPECT_TRUE(pierwszy.startsWith("Za\xbf\xf3\xb3\xe6"));   // "Zażółć" in code page 1250
    EXPECT_EQ(dbt.mid(512 + pierwszy.size(), 2), QByteArray("\x1a\x1a"));

    DbfTable t(nullptr, plik());
    t.open();
    ASSERT_EQ(t.recordCount(), 3);
    t.first();
    EXPECT_EQ(t.fieldByName("UWAGI").value().toString(), m_krotki);
    EXPECT_TRUE(t.fieldByName("OPIS").value().isNull());
    t.next();
    EXPECT_EQ(t.fieldByName("UWAGI").value().toString(), m_dlugi) << "a text of several blocks";
    EXPECT_EQ(t.fieldByName("OPIS").value().toString(), QStringLiteral("x"));
    t.next();
    EXPECT_TRUE(t.fieldByName("UWAGI").value().isNull());
    EXPECT_TRUE(t.fieldByName("OPIS").value().isNull()) << "an empty text is no text";

    // An edit writes the new text after the others; the record points at it.
    t.first();
    t.edit();
    t.fieldByName("UWAGI").setValue(QStringLiteral("po zmianie"));
    t.post();
    // Closing and opening again makes the value come from the files and not from the row held in
    // memory. The row after it is read as well, to show that its text was not overwritten.
    t.close();
    t.open();
    EXPECT_EQ(t.fieldByName("UWAGI").value().toString(), QStringLiteral("po zmianie"));
    t.next();
    EXPECT_EQ(t.fieldByName("UWAGI").value().toString(), m_dlugi);
}

TEST_F(DbfMemoTest, TheMemoFileFollowsTheCaseOfTheTablesExtension)
{
    trzyWiersze(plik(QStringLiteral("male.dbf")));
    EXPECT_TRUE(QFile::exists(plik(QStringLiteral("male.dbt"))));
    // Neither of these two files exists, so the name can only come from the case of the table's
    // extension.
    EXPECT_EQ(PlikMemo::plikTabeli(plik(QStringLiteral("DUZE.DBF"))), plik(QStringLiteral("DUZE.DBT")));
    // A file of the other case that exists is the one read.
    QFile::rename(plik(QStringLiteral("male.dbt")), plik(QStringLiteral("male.DBT")));
    DbfTable t(nullptr, plik(QStringLiteral("male.dbf")));
    t.open();
    EXPECT_EQ(t.fieldByName("UWAGI").value().toString(), m_krotki);
}

TEST_F(DbfMemoTest, TextsTheMemoCannotHoldAreRefusedAndNothingIsWritten)
{
    DbfTable t(nullptr, plik());
    t.createTable(pola());
    t.appendRecord({1, QStringLiteral("dobry"), QVariant(), QVariant()});
    // Taken while the table is still open, so the comparisons below rely on an appended record
    // having reached both files by the time appendRecord returns.
    const QByteArray dbf = bajty(plik()), dbt = bajty(plik(QStringLiteral("UWAGI.DBT")));
    struct Przypadek {
        const char *opis;
        // The first text is written as two literals because "\x1ab" would be read as one longer
        // hex escape. In the second, the euro sign and the ellipsis do exist in code page 1250, so
        // only the snowman, U+2603, may be blamed.
        QString tekst;
        const char *wKomunikacie;
    } przypadki[] = {
        {"the end mark inside a text", QStringLiteral("a\x1a" "b"), "Ctrl+Z"},
        {"a character code page 1250 lacks", QStringLiteral("cena 5 €… ☃"), "U+2603"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        t.append();
        t.fieldByName("ID").setValue(2);
        t.fieldByName("UWAGI").setValue(p.tekst);
        try {
            // Setting the field is expected to pass; the refusal comes at post, before either file
            // is touched.
            t.post();
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(p.wKomunikacie))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(plik())) << e.message().toStdString();
        }
        // Drops the refused row, so that the next case appends to a table with no edit pending.
        t.cancel();
        EXPECT_EQ(bajty(plik()), dbf);
        EXPECT_EQ(bajty(plik(QStringLiteral("UWAGI.DBT"))), dbt);
    }
}

TEST_F(DbfMemoTest, DamagedMemoFilesAreToldNamingTheFile)
{
    trzyWiersze(plik());
    const QByteArray dbt = bajty(plik(QStringLiteral("UWAGI.DBT")));
    const QString memo = plik(QStringLiteral("UWAGI.DBT"));
    struct Przypadek {
        const char *opis;
        // The lambdas capture by reference and run only inside the loop. Cutting at 512 + 10 keeps
        // the header and ten bytes of the first text; cutting at 512 keeps the header alone, so
        // the first row points at block 1, which is gone.
        std::function<void()> zepsuj;
        const char *wKomunikacie;
    } przypadki[] = {
        {"no memo file", [&] { QFile::remove(memo); }, "Brak pliku memo"},
        {"a text cut off before its end mark", [&] { zapisz(memo, dbt.left(512 + 10)); }, "znacznika końca"},
        {"a record pointing beyond the file", [&] { zapisz(memo, dbt.left(512)); }, "w bloku"},
        {"an empty memo file", [&] { zapisz(memo, {}); }, "brak nagłówka"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The good file is put back first, so each case shows its own damage and not that of the
        // case before.
        zapisz(memo, dbt);
        p.zepsuj();
        DbfTable t(nullptr, plik());
        try {
            // The error is expected from open itself, before any field is asked for.
            t.open();
            ADD_FAILURE() << "opened";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(memo)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.wKomunikacie))) << e.message().toStdString();
        }
    }
    // A block number that is not a number is told with the record and field.
    zapisz(memo, dbt);
    QByteArray dbf = bajty(plik());
    const int naglowek = quint8(dbf[8]) | quint8(dbf[9]) << 8;
    // Skips the deletion flag and the 5 characters of ID to reach the block number in UWAGI. The
    // replacement has the same 10 characters, so the record length and the fields after it stay as
    // they were.
    dbf.replace(naglowek + 1 + 5, 10, "     12x45");
    zapisz(plik(), dbf);
    DbfTable t(nullptr, plik());
    try {
        t.open();
        ADD_FAILURE() << "opened";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("'UWAGI'"))) << e.message().toStdString();
    }
}

// Mutated tables and memo files: each is read or refused with the program's
// own error naming one of the two files; a crash, a hang or another exception
// fails. A fixed number of inputs, under a time limit.
TEST_F(DbfMemoTest, MutatedTablesAndMemoFilesAreReadOrRefusedNamingTheFile)
{
    const QString wzor = plik(QStringLiteral("WZOR.DBF"));
    trzyWiersze(wzor);
    const QByteArray dbf = bajty(wzor), dbt = bajty(plik(QStringLiteral("WZOR.DBT")));
    // The fixed seed gives the same inputs on every run, so a failing number can be repeated.
    QRandomGenerator los(4711);
    QElapsedTimer zegar;
    zegar.start();
    int odrzucone = 0;
    for (int i = 0; i < 600; ++i) {
        QByteArray a = dbf, b = dbt;
        // Only one file of the pair is altered; the other is written as it was.
        QByteArray &cel = los.bounded(2) ? a : b;
        const int zmiany = 1 + los.bounded(6);
        for (int k = 0; k < zmiany; ++k) {
            // The target is never empty here, since the loop below ends as soon as a cut leaves
            // nothing; bounded(0) and an index into an empty array are thus avoided. An insertion
            // adds 1 to 600 equal bytes, enough to shift texts by more than a block. The last case
            // picks one of 12 characters: ten digits, a blank or the end mark.
            switch (los.bounded(4)) {
            case 0: cel[los.bounded(int(cel.size()))] = char(los.bounded(256)); break;
            case 1: cel.truncate(los.bounded(int(cel.size()) + 1)); break;
            case 2: cel.insert(los.bounded(int(cel.size()) + 1), QByteArray(1 + los.bounded(600), char(los.bounded(256)))); break;
            case 3: if (!cel.isEmpty()) cel[los.bounded(int(cel.size()))] = "0123456789 \x1a"[los.bounded(12)]; break;
            }
            // Placed outside the switch, so the break leaves the loop over the changes.
            if (cel.isEmpty())
                break;
        }
        const QString p = plik(QStringLiteral("F%1.DBF").arg(i));
        zapisz(p, a);
        zapisz(plik(QStringLiteral("F%1.DBT").arg(i)), b);
        try {
            DbfTable t(nullptr, p);
            t.open();
            for (t.first(); !t.eof(); t.next())
                for (int f = 0; f < t.fieldCount(); ++f)
                    t.fields(f).value();
        } catch (const Exception &e) {
            ++odrzucone;
            // The name is cut after "DB" so that it fits both files of the pair: "F12.DB" is found
            // in F12.DBF and in F12.DBT.
            EXPECT_TRUE(e.message().contains(QStringLiteral("F%1.DB").arg(i))) << i << ": " << e.message().toStdString();
        }
        ASSERT_LT(zegar.elapsed(), 60000) << "input " << i;
    }
    // If no input were refused, the changes would not be reaching the checks this test is about.
    EXPECT_GT(odrzucone, 0);
}

} // namespace
