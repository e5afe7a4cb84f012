// dBase tables: what reaches the file (bytes other programs read), what comes
// back on reopening, and the values the format cannot hold.
#include "platform/base/Errors.h"
#include "platform/db/DbfTable.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <limits>
#include <csignal>
#include <gtest/gtest.h>
#include <shapefil.h>
#include <sys/resource.h>

using namespace db;

namespace {

// Each test gets its own temporary directory, so the default file name can be used in all of them
// without one seeing another's table.
class DbfTableTest : public ::testing::Test {
protected:
    QString path(const QString &name = QStringLiteral("DANE.DBF")) const { return m_dir.filePath(name); }

    // Gives an empty array when the file cannot be opened, the same as for an empty file. The
    // helpers below index into the result without checking its size, so they need a file with at
    // least a full header.
    static QByteArray bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The first record's bytes (after the header).
    static QByteArray record(const QByteArray &file, int n)
    {
        // Bytes 8 and 9 hold the header length and bytes 10 and 11 the record length, low byte
        // first. Record n, counted from 0, starts at header + n * length. Its first byte is the
        // deletion flag, and deleted records keep their number.
        const int header = quint8(file[8]) | (quint8(file[9]) << 8);
        const int length = quint8(file[10]) | (quint8(file[11]) << 8);
        return file.mid(header + n * length, length);
    }

    // Bytes 4 to 7, low byte first. The number covers deleted records too, so it can be higher
    // than recordCount() of an open table.
    static int recordCountInHeader(const QByteArray &file)
    {
        return quint8(file[4]) | (quint8(file[5]) << 8) | (quint8(file[6]) << 16) | (quint8(file[7]) << 24);
    }

    // Date and Boolean are given no width, as the format fixes them at 8 and 1. A record is then 1
    // + 30 + 12 + 5 + 12 + 8 + 1 = 69 bytes, which the byte checks below count on.
    static QVector<DbfFieldDef> allTypes()
    {
        return {
            {QStringLiteral("NAZWA"), FieldType::String, 30, 0},
            {QStringLiteral("KWOTA"), FieldType::Float, 12, 2},
            {QStringLiteral("ILOSC"), FieldType::Integer, 5, 0},
            {QStringLiteral("ID"), FieldType::LargeInt, 12, 0},
            {QStringLiteral("DATA"), FieldType::Date},
            {QStringLiteral("ZATW"), FieldType::Boolean},
        };
    }

    QTemporaryDir m_dir;
};

TEST_F(DbfTableTest, EveryTypeSurvivesTheFileInCodePage1250)
{
    {
        DbfTable t(nullptr, path());
        t.createTable(allTypes());
        t.appendRecord({QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"), 1234.5, 42, qint64(9876543210LL), QDate(2024, 2, 29), true});
        // Zero, false and leading blanks are close to what a NULL or padding looks like in the
        // file, so this row shows that they are kept apart from the all-NULL row that follows.
        t.appendRecord({QStringLiteral("  wcięcie"), -0.5, -7, qint64(0), QDate(1999, 12, 31), false});
        t.appendRecord({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    }

    const QByteArray file = bytes(path());
    EXPECT_EQ(quint8(file[0]), 0x03);                       // dBase III, no memo
    EXPECT_EQ(quint8(file[29]), 200);                       // code page 1250
    const QDate today = QDate::currentDate();               // last modified: today, not 1995-07-26
    // The header keeps the year as one byte counted from 1900, so 2024 is stored as 124.
    EXPECT_EQ(quint8(file[1]) + 1900, today.year());
    EXPECT_EQ(quint8(file[2]), today.month());
    EXPECT_EQ(quint8(file[3]), today.day());
    EXPECT_EQ(recordCountInHeader(file), 3);
    const QByteArray r0 = record(file, 0);
    // The blank at the start is the deletion flag of a live record, not a part of the text.
    EXPECT_TRUE(r0.startsWith(" Za\xBF\xF3\xB3\xE6"));          // "Zażółć" in code page 1250
    // Numbers are set to the right of their fields: five blanks and "1234.50" fill 12 characters,
    // "   42" fills 5 and two blanks with ten digits fill 12. The date and the logical follow with
    // nothing between them.
    EXPECT_TRUE(r0.contains("     1234.50   42  9876543210" "20240229" "T"));
    const QByteArray r2 = record(file, 2);
    // The widths of all fields before the logical add up to 67; position 0 is skipped as the
    // deletion flag.
    EXPECT_EQ(r2.mid(1, 30 + 12 + 5 + 12 + 8), QByteArray(67, ' '));   // NULLs are blank
    EXPECT_EQ(r2.right(1), "?");                            // logical NULL

    DbfTable t(nullptr, path());
    t.open();
    ASSERT_EQ(t.recordCount(), 3);
    EXPECT_EQ(t.fieldNames(), QStringList({"NAZWA", "KWOTA", "ILOSC", "ID", "DATA", "ZATW"}));
    EXPECT_EQ(t.fieldByName("NAZWA").dataType(), FieldType::String);
    EXPECT_EQ(t.fieldByName("NAZWA").size(), 30);
    EXPECT_EQ(t.fieldByName("KWOTA").dataType(), FieldType::Float);
    // In the file both whole-number fields are numeric with no decimals, so on reopening the width
    // decides: 5 digits give Integer, 12 give LargeInt.
    EXPECT_EQ(t.fieldByName("ILOSC").dataType(), FieldType::Integer);
    EXPECT_EQ(t.fieldByName("ID").dataType(), FieldType::LargeInt);
    EXPECT_EQ(t.fieldByName("DATA").dataType(), FieldType::Date);
    EXPECT_EQ(t.fieldByName("ZATW").dataType(), FieldType::Boolean);
    EXPECT_EQ(t.codePage(), QByteArray("LDID/200"));
    EXPECT_EQ(t.dbfFields().at(1).width, 12);
    EXPECT_EQ(t.dbfFields().at(1).decimals, 2);

    EXPECT_EQ(t.fieldByName("NAZWA").asString(), QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"));
    EXPECT_DOUBLE_EQ(t.fieldByName("KWOTA").asFloat(), 1234.5);
    EXPECT_EQ(t.fieldByName("ILOSC").asInteger(), 42);
    // This value does not fit in 32 bits, so it would be damaged by passing through an int on the
    // way.
    EXPECT_EQ(t.fieldByName("ID").asLargeInt(), 9876543210LL);
    EXPECT_EQ(t.fieldByName("DATA").asDate(), QDate(2024, 2, 29));
    EXPECT_TRUE(t.fieldByName("ZATW").asBoolean());
    t.next();
    EXPECT_EQ(t.fieldByName("NAZWA").asString(), QStringLiteral("  wcięcie"));   // leading blanks kept
    EXPECT_DOUBLE_EQ(t.fieldByName("KWOTA").asFloat(), -0.5);
    EXPECT_EQ(t.fieldByName("ILOSC").asInteger(), -7);
    // A stored false must not be taken for the "?" of a logical NULL, hence the two checks.
    EXPECT_FALSE(t.fieldByName("ZATW").isNull());
    EXPECT_FALSE(t.fieldByName("ZATW").asBoolean());
    t.next();
    for (int i = 0; i < t.fieldCount(); ++i)
        EXPECT_TRUE(t.fields(i).isNull()) << t.fields(i).fieldName().toStdString();
}

TEST_F(DbfTableTest, NumbersAreRoundedHalfAwayFromZeroToTheFieldsDecimals)
{
    struct Case {
        double value;
        int decimals;
        const char *text;
    };
    // 1.005 and 2.675 have no exact binary form and lie slightly below what is written, so
    // rounding the exact double would give 1.00 and 2.67. The expected texts follow the decimal
    // number as written. -0.004 rounds to zero and must lose its minus sign.
    const Case cases[] = {
        {0.125, 2, "0.13"},   {-0.125, 2, "-0.13"},  {1.005, 2, "1.01"},     {2.675, 2, "2.68"},
        {0.5, 0, "1"},        {-2.5, 0, "-3"},       {-0.004, 2, "0.00"},    {99.995, 2, "100.00"},
        {1e-9, 3, "0.000"},   {123456.789, 1, "123456.8"}, {0.0, 4, "0.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case creates its table anew, because the number of decimals belongs to the field
        // definition.
        QFile::remove(path());
        DbfTable t(nullptr, path());
        t.createTable({{QStringLiteral("V"), FieldType::Float, 12, c.decimals}});
        t.appendRecord({c.value});
        // The row holds what the file holds.
        EXPECT_DOUBLE_EQ(t.fieldByName("V").asFloat(), QByteArray(c.text).toDouble());
        t.close();
        // The first byte is the deletion flag and trimmed() takes off the blanks that fill the 12
        // characters, leaving the number as it was written.
        EXPECT_EQ(record(bytes(path()), 0).mid(1).trimmed(), QByteArray(c.text));
        t.open();
        EXPECT_DOUBLE_EQ(t.fieldByName("V").asFloat(), QByteArray(c.text).toDouble());
    }
}

TEST_F(DbfTableTest, ValuesTheFieldCannotHoldAreRefusedAndTheFileStaysAsItWas)
{
    DbfTable t(nullptr, path());
    t.createTable({{QStringLiteral("K"), FieldType::Float, 6, 2},
                   {QStringLiteral("N"), FieldType::Integer, 3, 0},
                   {QStringLiteral("T"), FieldType::String, 10, 0}});
    // Fills K and N to their last character: "999.99" takes all 6 and "999" all 3. One more
    // character in the cases below is therefore one too many.
    t.appendRecord({999.99, 999, QStringLiteral("ok")});
    // Read while the table is open, so the record has to be in the file already when appendRecord
    // returns.
    const QByteArray before = bytes(path());

    struct Case {
        const char *what;
        // Each row has one value at fault. 999.995 has room as it stands but rounds to "1000.00",
        // 7 characters; -100.0 becomes "-100.00", also 7, as the minus sign counts. The last text
        // has 11 characters for a field of 10.
        QVariantList row;
    };
    const Case cases[] = {
        {"number wider than the field", {1000.0, 1, QString()}},
        {"rounding makes it wider", {999.995, 1, QString()}},
        {"negative number wider than the field", {-100.0, 1, QString()}},
        {"integer wider than the field", {1.0, 1000, QString()}},
        {"character outside code page 1250", {1.0, 1, QStringLiteral("Ж")}},
        {"text one character longer than the field", {1.0, 1, QStringLiteral("Łąka żółć!")+ QLatin1Char('x')}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(t.appendRecord(c.row), EDatabaseError);
        // The failed append leaves a row that must be dropped before the count is checked; after
        // that only the first record may remain.
        t.cancel();
        EXPECT_EQ(bytes(path()), before);
        EXPECT_EQ(t.recordCount(), 1);
    }
    // The same checks on a changed row: the stored record stays.
    t.first();
    t.edit();
    // Setting the value does not throw here; the width is checked when the row is posted, the same
    // as for an appended row.
    t.fieldByName("K").setValue(12345.0);
    EXPECT_THROW(t.post(), EDatabaseError);
    t.cancel();
    EXPECT_EQ(bytes(path()), before);
    // A text set through the field is refused too, never cut to the width.
    t.edit();
    t.fieldByName("T").setValue(QStringLiteral("0123456789ABC"));
    // The row being edited keeps all 13 characters, so post sees the whole text and can refuse it
    // instead of storing the first 10.
    EXPECT_EQ(t.fieldByName("T").asString(), QStringLiteral("0123456789ABC"));
    EXPECT_THROW(t.post(), EDatabaseError);
    t.cancel();
    EXPECT_EQ(bytes(path()), before);

    // Reopening shows that the file can still be read after all the refusals and holds the one
    // good record.
    t.close();
    t.open();
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_DOUBLE_EQ(t.fieldByName("K").asFloat(), 999.99);
}

TEST_F(DbfTableTest, FieldNamesLongerThanTenCharactersAreAnError)
{
    struct Case {
        const char *name;
        bool accepted;
    };
    // Ten characters are the limit, so a name of 10 passes and names of 11 and 12 do not. A name
    // with a letter outside ASCII, one starting with a digit and an empty one are refused whatever
    // their length.
    const Case cases[] = {
        {"ABCDEFGHIJ", true},  {"DATAWYSLANIA", false}, {"ABCDEFGHIJK", false},
        {"ŁÓDŹ", false},      {"1ROK", false},          {"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves a table behind. Without this the check that a refused definition
        // creates no file would find that old one.
        QFile::remove(path());
        DbfTable t(nullptr, path());
        // A valid field stands before the tested one, so all definitions have to be checked before
        // the file is created, not one by one while writing.
        const QVector<DbfFieldDef> defs{{QStringLiteral("ID"), FieldType::Integer, 4, 0},
                                        {QString::fromUtf8(c.name), FieldType::String, 5, 0}};
        if (c.accepted) {
            t.createTable(defs);
            EXPECT_EQ(t.fields(1).fieldName(), QString::fromUtf8(c.name));
        } else {
            EXPECT_THROW(t.createTable(defs), EDatabaseError);
            EXPECT_FALSE(QFile::exists(path()));   // nothing was written
        }
    }
    DbfTable t(nullptr, path());
    // Names that differ only in case count as the same name.
    EXPECT_THROW(t.createTable({{QStringLiteral("A"), FieldType::String, 5, 0}, {QStringLiteral("a"), FieldType::Integer, 3, 0}}),
                 EDatabaseError);
    // A text field can be 254 characters wide at most, so 255 is the first width refused.
    EXPECT_THROW(t.createTable({{QStringLiteral("A"), FieldType::String, 255, 0}}), EDatabaseError);
    // Four decimals need at least six characters, as in "0.1234", so a width of 5 could not hold
    // even a number below one.
    EXPECT_THROW(t.createTable({{QStringLiteral("A"), FieldType::Float, 5, 4}}), EDatabaseError);
    // The dBase III format has a field for a date but none for a date with a time.
    EXPECT_THROW(t.createTable({{QStringLiteral("A"), FieldType::DateTime}}), EDatabaseError);
}

TEST_F(DbfTableTest, NumbersAreWrittenAndReadWithAPointUnderThePolishLocale)
{
    // setlocale returns null when the system lacks the locale. The test is then skipped, since it
    // would prove nothing with a decimal point in force.
    if (!std::setlocale(LC_NUMERIC, "pl_PL.UTF-8"))
        GTEST_SKIP() << "locale pl_PL.UTF-8 is not installed (tools/deps.sh --tests generates it)";
    // The locale belongs to the whole process. The destructor sets it back on every way out, also
    // when an ASSERT returns early, so later tests do not run with a decimal comma.
    struct RestoreC {
        ~RestoreC() { std::setlocale(LC_NUMERIC, "C"); }
    } restore;
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");   // the locale is really in force

    {
        DbfTable t(nullptr, path());
        // The second field asks for the native type 'F' in place of the default numeric one;
        // reopening must give that letter back.
        t.createTable({{QStringLiteral("KWOTA"), FieldType::Float, 13, 2}, {QStringLiteral("F"), FieldType::Float, 8, 3, 'F'}});
        t.appendRecord({1234567.891, 3.25});
    }
    const QByteArray r = record(bytes(path()), 0);
    // One blank for the flag, "1234567.89" set to the right in 13 characters and "3.250" in 8. The
    // third decimal of 1234567.891 is rounded away, which is why 1234567.89 is expected on
    // reading.
    EXPECT_EQ(r, QByteArray("    1234567.89   3.250"));   // deletion flag, then the fields
    DbfTable t(nullptr, path());
    t.open();
    EXPECT_EQ(t.dbfFields().at(1).nativeType, 'F');
    EXPECT_DOUBLE_EQ(t.fieldByName("KWOTA").asFloat(), 1234567.89);
    EXPECT_DOUBLE_EQ(t.fieldByName("F").asFloat(), 3.25);
}

TEST_F(DbfTableTest, EditsAndDeletesReachTheRightRecords)
{
    {
        // The inner block destroys the table before the file is read back, so the checks below see
        // only what was really stored.
        DbfTable t(nullptr, path());
        t.createTable({{QStringLiteral("K"), FieldType::String, 4, 0}, {QStringLiteral("V"), FieldType::Integer, 4, 0}});
        for (const QVariantList &r : {QVariantList{"a", 1}, QVariantList{"b", 2}, QVariantList{"b", 2}, QVariantList{"c", 3}})
            t.appendRecord(r);
        // The second of two identical rows is changed, the last one deleted,
        // one row inserted in the middle of the view.
        t.setRecNo(3);
        t.edit();
        t.fieldByName("V").setAsInteger(20);
        t.post();
        t.last();
        t.deleteRecord();
        t.setRecNo(2);
        // The new row stands in the middle of the view, but in the file it goes after the existing
        // records: the deleted one is still found at position 3 below.
        t.insert();
        t.fieldByName("K").setAsString("x");
        t.post();
        t.first();
        t.edit();
        // A cleared text is stored as blanks and comes back as NULL, whose asString() is empty.
        t.fieldByName("K").clear();
        t.post();
    }
    const QByteArray file = bytes(path());
    // Four appended and one inserted; the deletion only marks its record, so the count does not go
    // down.
    EXPECT_EQ(recordCountInHeader(file), 5);
    EXPECT_EQ(record(file, 3).left(1), "*");   // deleted, not removed

    DbfTable t(nullptr, path());
    t.open();
    QStringList rows;
    for (t.first(); !t.eof(); t.next())
        rows << t.fieldByName("K").asString() + QLatin1Char('=') + t.fieldByName("V").asString();
    EXPECT_EQ(rows, QStringList({"=1", "b=20", "b=2", "x="}));
}

TEST_F(DbfTableTest, FilesOfOtherWritersAreRead)
{
    // Written with shapelib directly, as another program would: a deleted
    // record, NULL markers, lower-case logicals, an F field, a file name that
    // is not "*.dbf".
    const QString name = path(QStringLiteral("obcy.tmp"));
    {
        // shapelib creates the table under a .dbf name, so the file is made as obcy.dbf and
        // renamed once it is closed.
        const QByteArray base = QFile::encodeName(m_dir.filePath(QStringLiteral("obcy")));
        DBFHandle h = DBFCreate((base + ".dbf").constData());
        ASSERT_TRUE(h);
        DBFAddNativeFieldType(h, "TXT", 'C', 8, 0);
        DBFAddNativeFieldType(h, "NUM", 'N', 6, 0);
        DBFAddNativeFieldType(h, "FLT", 'F', 10, 4);
        DBFAddNativeFieldType(h, "DT", 'D', 8, 0);
        DBFAddNativeFieldType(h, "LOG", 'L', 1, 0);
        // The first row is the one marked deleted below. In the others the empty strings leave
        // blank fields, "00000000" is a date with no value, and the logicals are in lower case.
        const char *rows[][5] = {
            {"usuniety", "1", "1.0", "20200101", "T"},
            {"abc", "", "", "00000000", "y"},
            {"", "", "2.5", "", "n"},
        };
        // This shapelib call puts the characters into the field as given, without formatting them
        // as a number or a date, so the markers reach the file unchanged.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                DBFWriteAttributeDirectly(h, r, c, const_cast<char *>(rows[r][c]));
        DBFMarkRecordDeleted(h, 0, 1);
        // Closing writes out what shapelib still holds in memory, so it has to come before the
        // rename.
        DBFClose(h);
        ASSERT_TRUE(QFile::rename(QString::fromLocal8Bit(base + ".dbf"), name));
    }
    DbfTable t(nullptr, name);
    t.open();
    // Three records are in the file but the deleted one is left out, so the first row seen is
    // "abc".
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.fieldByName("FLT").dataType(), FieldType::Float);
    EXPECT_EQ(t.fieldByName("TXT").asString(), QStringLiteral("abc"));
    EXPECT_TRUE(t.fieldByName("NUM").isNull());
    EXPECT_TRUE(t.fieldByName("FLT").isNull());
    EXPECT_TRUE(t.fieldByName("DT").isNull());
    EXPECT_TRUE(t.fieldByName("LOG").asBoolean());
    t.next();
    // A text field of blanks only is read as NULL, like the blank numbers of the row before.
    EXPECT_TRUE(t.fieldByName("TXT").isNull());
    EXPECT_DOUBLE_EQ(t.fieldByName("FLT").asFloat(), 2.5);
    EXPECT_FALSE(t.fieldByName("LOG").isNull());
    EXPECT_FALSE(t.fieldByName("LOG").asBoolean());
    // Appending keeps the file's name.
    t.appendRecord({"nowy", 5, 1.25, QDate(2021, 5, 6), QVariant()});
    t.close();
    // If the writer had built its own name from the base name and ".dbf", the new record would
    // have ended up in this second file.
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("obcy.dbf"))));
    t.open();
    EXPECT_EQ(t.recordCount(), 3);
}

// Damage another program or the transfer may leave: each is told as a
// damaged file naming the field or the record, never read as a wrong value.
TEST_F(DbfTableTest, DamagedFilesAreToldNamingTheFieldOrRecord)
{
    // Gives false when the file cannot be opened or fewer bytes are taken than given, so the
    // caller can assert on it; an ASSERT cannot stand in a lambda that returns a value.
    const auto zapisz = [](const QString &plik, const QByteArray &dane) {
        QFile f(plik);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dane) == dane.size();
    };
    // A file of fields A C(3), DUZA N(20,0), LOG L with one record.
    const auto wzor = [&] {
        const QString p = path(QStringLiteral("WZOR.DBF"));
        DbfTable t(nullptr, p);
        t.createTable({{QStringLiteral("A"), FieldType::String, 3, 0},
                       {QStringLiteral("DUZA"), FieldType::LargeInt, 20, 0},
                       {QStringLiteral("LOG"), FieldType::Boolean}});
        t.appendRecord({QStringLiteral("abc"), qint64(12), true});
        t.close();
        return bytes(p);
    };
    const QByteArray dobry = wzor();
    // Fields are found by counting from the header's end: 1 for the deletion flag, 3 for A, 20 for
    // DUZA. DUZA thus starts at naglowek + 4 and LOG at naglowek + 24.
    const int naglowek = quint8(dobry[8]) | (quint8(dobry[9]) << 8);
    // Writes over as many bytes as it is given, in a copy of the good file. The file keeps its
    // length and each case has just one thing wrong.
    const auto zmien = [&](int od, const QByteArray &na) {
        QByteArray d = dobry;
        d.replace(od, na.size(), na);
        return d;
    };
    // Four bytes, low one first, as the header stores its record count. Starting from a QByteArray
    // makes each + append a byte; with plain chars it would add numbers.
    const auto liczba = [&](quint32 n) {
        return QByteArray(1, char(n & 0xFF)) + char((n >> 8) & 0xFF) + char((n >> 16) & 0xFF) + char(n >> 24);
    };
    const struct {
        const char *opis;
        // The largest 64-bit number has 19 digits, so twenty nines are too many, and so are
        // nineteen after a minus sign. A numeric field full of asterisks is how dBase writers mark
        // a number that did not fit. The second field's descriptor starts at 32 + 32, where "A"
        // and three zero bytes replace the name DUZA; the length is given because the literal
        // contains zeros. The counts 0 and 2 disagree with the one record present.
        QByteArray dane;
        const char *nazwa;   // the field or the record the message names
    } przypadki[] = {
        {"a number beyond 64 bits", zmien(naglowek + 1 + 3, "99999999999999999999"), "pole 'DUZA'"},
        {"a negative one", zmien(naglowek + 1 + 3, "-9999999999999999999"), "pole 'DUZA'"},
        {"a logical X", zmien(naglowek + 1 + 3 + 20, "X"), "pole 'LOG': niepoprawna wartość logiczna \"X\""},
        {"a number its writer could not fit", zmien(naglowek + 1 + 3, QByteArray(20, '*')), "pole 'DUZA': liczba nie zmieściła"},
        {"asterisks after a sign", zmien(naglowek + 1 + 3, QByteArray(17, ' ') + "-**"), "pole 'DUZA'"},
        {"no records in the header, one in the file", zmien(4, liczba(0)), "(0)"},
        {"two fields of one name", zmien(32 + 32, QByteArray("A\0\0\0", 4)), "pole 'A'"},
        {"2^31 records in the header", zmien(4, liczba(0x80000000u)), "2147483648"},
        {"2^31-1 records in the header", zmien(4, liczba(0x7FFFFFFFu)), "2147483647"},
        {"a record missing", zmien(4, liczba(2)), "(2)"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        const QString plik = path(QStringLiteral("ZLY.DBF"));
        ASSERT_TRUE(zapisz(plik, p.dane));
        DbfTable t(nullptr, plik);
        try {
            t.open();
            // Reached only if the damage went unnoticed; the value then shows what the field was
            // taken for.
            ADD_FAILURE() << "read: " << t.fieldByName(QStringLiteral("DUZA")).asString().toStdString();
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Plik dBase %1 jest uszkodzony").arg(plik)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.nazwa))) << e.message().toStdString();
        }
        // A failed open must not leave the table half open with some of its rows.
        EXPECT_FALSE(t.active());
        // The record-by-record reader tells the same.
        try {
            // The constructor is inside the try as well, because damage in the header may be told
            // there, while a bad value shows only when wartosc reads its field.
            DbfCzytnik c(plik);
            for (qint64 r = 0; r < c.liczbaRekordow(); ++r) {
                const QByteArray rekord = c.rekord(r);
                // Every field of every record is read, since a value is checked only when it is
                // asked for.
                for (int k = 0; k < c.pola().size(); ++k)
                    c.wartosc(rekord, k, r);
            }
            ADD_FAILURE() << "read record by record";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Plik dBase %1 jest uszkodzony").arg(plik)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.nazwa))) << e.message().toStdString();
        }
    }
    // The file as written reads, a number at the 64-bit edge included.
    ASSERT_TRUE(zapisz(path(QStringLiteral("DOBRY.DBF")), zmien(naglowek + 1 + 3, " 9223372036854775807")));
    DbfTable t(nullptr, path(QStringLiteral("DOBRY.DBF")));
    t.open();
    EXPECT_EQ(t.fieldByName(QStringLiteral("DUZA")).asLargeInt(), std::numeric_limits<qint64>::max());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("LOG")).asBoolean());
}

// A file names its code page in header byte 29: its texts are read in it, and
// a mark the program does not know reads plain ASCII only.
TEST_F(DbfTableTest, TextsAreReadInTheCodePageTheFileNames)
{
    const QString wzor = path(QStringLiteral("CP.DBF"));
    {
        DbfTable t(nullptr, wzor);
        t.createTable({{QStringLiteral("T"), FieldType::String, 12, 0}});
        t.appendRecord({QStringLiteral("x")});
    }
    // The table was destroyed at the end of the block above, so these are the complete bytes from
    // which each case is made.
    const QByteArray dobry = bytes(wzor);
    const int naglowek = quint8(dobry[8]) | (quint8(dobry[9]) << 8);
    const QString laka = QStringLiteral("Łąka żółć");
    // The same nine letters and blanks in two code pages: "Ł" is 0x9D in 852 and 0xA3 in 1250.
    // Reading with the wrong page would give other characters and not an error, so the texts have
    // to be compared.
    const QByteArray cp852("\x9D\xA5ka \xBE\xA2\x88\x86");
    const QByteArray cp1250("\xA3\xB9ka \xBF\xF3\xB3\xE6");
    const struct {
        const char *opis;
        char znacznik;
        QByteArray tekst;
        QString odczyt;   // empty: refused
    } przypadki[] = {
        {"code page 852", char(0x64), cp852, laka},
        {"code page 1250", char(0xC8), cp1250, laka},
        {"no mark: 1250", char(0x00), cp1250, laka},
        {"ANSI: 1250", char(0x57), cp1250, laka},
        {"an unknown mark, plain ASCII", char(0x03), "Laka", QStringLiteral("Laka")},
        {"an unknown mark, national letters", char(0x03), cp852, QString()},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        QByteArray d = dobry;
        d[29] = p.znacznik;
        // Padding to the full 12 characters also overwrites the "x" stored before, and the record
        // length does not change.
        d.replace(naglowek + 1, 12, p.tekst.leftJustified(12, ' '));
        const QString plik = path(QStringLiteral("ZNAK.DBF"));
        {
            // The block closes the file, so its bytes are written out before the two readers open
            // it.
            QFile f(plik);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(d);
        }
        // Neither opening the reader nor taking the raw record may fail for an unknown mark. Only
        // decoding the text does, which is why these two lines stand outside the checks for an
        // exception.
        DbfCzytnik c(plik);
        const QByteArray rekord = c.rekord(0);
        DbfTable t(nullptr, plik);
        if (p.odczyt.isEmpty()) {
            // The table is refused already on opening, whereas the record reader refuses only the
            // value.
            EXPECT_THROW(t.open(), EDatabaseError);
            EXPECT_THROW(c.wartosc(rekord, 0, 0), EDatabaseError);
            continue;
        }
        t.open();
        EXPECT_EQ(t.fieldByName(QStringLiteral("T")).asString(), p.odczyt);
        EXPECT_EQ(c.wartosc(rekord, 0, 0).toString(), p.odczyt);
        // Only a file of code page 1250 is written to.
        if (p.znacznik == char(0x64)) {
            // "y" has the same byte in both code pages, so the refusal comes from the file's mark
            // and not from the text.
            EXPECT_THROW(t.appendRecord({QStringLiteral("y")}), EDatabaseError);
            t.cancel();
            t.close();
            // The refused append must leave even the header as it was, the date of last change
            // included.
            EXPECT_EQ(bytes(plik), d);
        }
    }
}

TEST_F(DbfTableTest, AFailedWriteRaises)
{
    DbfTable t(nullptr, path());
    t.createTable({{QStringLiteral("T"), FieldType::String, 200, 0}});
    // The table has no records yet, so this is the size of the bare table; one record would add
    // 201 bytes, the deletion flag and the 200 characters of T.
    const qint64 size = QFile(path()).size();

    // The file may not grow: the appended record cannot be written.
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write itself fails and the table can report it.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    small.rlim_cur = rlim_t(size);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The outcome is only noted and checked after the old limit is back, because the limit holds
    // for all files the process writes, also those of the test runner.
    bool raised = false;
    try {
        t.appendRecord({QStringLiteral("nie zmieści się")});
    } catch (const EDatabaseError &) {
        raised = true;
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(raised);
    // The row that could not be written is dropped and must not be counted.
    t.cancel();
    EXPECT_EQ(t.recordCount(), 0);
}

} // namespace
