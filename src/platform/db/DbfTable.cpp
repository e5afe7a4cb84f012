/*
 * Gives access to dBase (.dbf) files in two ways: DbfTable loads a whole table through shapelib
 * into a data set and writes each post and delete back to the file, while DbfCzytnik parses the
 * header itself and fetches one record at a time. Both decode fields with parseColumn, and both
 * refuse a file whose header disagrees with its size. Opening a DbfTable fills the column list,
 * the offsets, the column-to-field map and the records in memory, which posting and deleting then
 * depend on. shapelib's failures arrive through a thread-local state that an IoCall clears before
 * each guarded sequence.
 */
#include "platform/db/DbfTable.h"

#include "platform/base/Errors.h"
#include "platform/db/PlikMemo.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <limits>
#include <cstdio>
#include <shapefil.h>
#include <string>

namespace db {

namespace {

// ---- code page 1250 --------------------------------------------------------------------

// Characters of the bytes 0x80..0xFF; 0 where the code page defines none (such a
// byte reads as the character of the same number, so that nothing is lost).
constexpr char16_t kCp1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Code page 852 (the DOS Latin-2 of older programs), all 128 upper bytes defined.
constexpr char16_t kCp852[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};

// A field's text decoded character by character into the string's own
// storage (a member has a few texts in every one of its rows).
QString fromCp852(QByteArrayView bytes)
{
    // One byte gives exactly one QChar, so the string gets its final size at once and the loop
    // fills every uninitialised place.
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *z = s.data();
    for (const char c : bytes) {
        // The cast matters where char is signed: a byte above 0x7F would be negative and index the
        // table from the wrong end. Byte 0xA5 gives index 37, which is U+0105.
        const auto b = static_cast<unsigned char>(c);
        *z++ = b < 0x80 ? QChar(b) : QChar(kCp852[b - 0x80]);
    }
    return s;
}

// Works like fromCp852, except that a zero in the table stands for an undefined byte: 0x81 becomes
// U+0081, while 0xB9 (index 57) becomes U+0105. toCp1250 reverses both, so a text that is read and
// written again keeps its bytes.
QString fromCp1250(QByteArrayView bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *z = s.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *z++ = b < 0x80 ? QChar(b) : QChar(kCp1250[b - 0x80] ? kCp1250[b - 0x80] : char16_t(b));
    }
    return s;
}

// The code page a file's language-driver byte (header byte 29) names: 1250
// for its own mark (0xC8), for "ANSI" (0x57) and for an unmarked file, 852 for 0x64; 0 for any
// other mark, whose texts are read only as far as they are plain ASCII.
int codePageOfMark(quint8 mark)
{
    // An answer of 0 does not refuse the file. parseColumn then reads its ASCII texts and throws
    // at the first byte from 0x80 up, and internalPost writes only where the answer is 1250.
    switch (mark) {
    case 0x00:
    case 0x57:   // "ANSI": the Windows code page of the writer, 1250 in Poland
    case 0xC8:
        return 1250;
    case 0x64:
        return 852;
    default:
        return 0;
    }
}

// Encodes text; *bad receives the first character the code page lacks.
QByteArray toCp1250(const QString &s, QChar *bad)
{
    // Failure is told by an empty result for a text that was not empty, and callers test exactly
    // that; *bad is set only then. An empty text also gives an empty result, which is why the
    // caller has to look at its input too.
    QByteArray out;
    out.reserve(s.size());
    for (const QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        int b = -1;
        // U+0105 is found at i = 57 and gives 0xB9. The second half of the condition takes back
        // the characters fromCp1250 made of undefined bytes, so U+0081 gives 0x81 again.
        for (int i = 0; i < 128 && b < 0; ++i)
            if (kCp1250[i] == u || (kCp1250[i] == 0 && u == 0x80 + i))
                b = 0x80 + i;
        if (b < 0) {
            *bad = ch;
            return {};
        }
        out += char(b);
    }
    return out;
}

// ---- file access through shapelib, with write failures noticed ---------------------------

// shapelib reports a failed write only through some return codes; the hooks
// record every failed write, seek and flush of the current call.
struct IoState {
    // Stays set until the next IoCall, so one check at the end covers a whole sequence of shapelib
    // calls.
    bool failed = false;
    QByteArray message;
    QByteArray exactPath;   // the file to use for shapelib's "<base>.dbf"
};
// The hooks are plain functions with no argument for a context, so they can pass their findings
// only through a variable outside them. One per thread keeps tables used in different threads from
// mixing their failures.
thread_local IoState t_io;

// shapelib makes the file name from the base name and an extension of its own choice, which can
// differ from the real name in letter case or ending. A name ending in .dbf is therefore replaced
// by the exact path the IoCall was given; other names pass through, as does every name when no
// path was given.
SAFile hookOpen(const char *name, const char *access)
{
    QByteArray path(name);
    if (!t_io.exactPath.isEmpty() && path.toLower().endsWith(".dbf"))
        path = t_io.exactPath;
    return reinterpret_cast<SAFile>(std::fopen(path.constData(), access));
}

SAOffset hookWrite(void *p, SAOffset size, SAOffset n, SAFile f)
{
    // fwrite counts items, so a count below n means that part of the data was not taken. The count
    // still goes back to shapelib unchanged.
    const size_t written = std::fwrite(p, size, n, reinterpret_cast<FILE *>(f));
    if (written != n)
        t_io.failed = true;
    return written;
}

// A failed seek is recorded like a failed write, because whatever is written next would land at
// the wrong place in the file.
SAOffset hookSeek(SAFile f, SAOffset offset, int whence)
{
    const int r = std::fseek(reinterpret_cast<FILE *>(f), long(offset), whence);
    if (r != 0)
        t_io.failed = true;
    return SAOffset(r);
}

// Written data may wait in the stdio buffer, so a full disk can show itself here although
// hookWrite saw every item accepted.
int hookFlush(SAFile f)
{
    const int r = std::fflush(reinterpret_cast<FILE *>(f));
    if (r != 0)
        t_io.failed = true;
    return r;
}

void hookError(const char *message)
{
    // A message alone makes the sequence count as failed, even when the return codes look good.
    // The first message is kept and later ones of the same sequence are dropped.
    t_io.failed = true;
    if (t_io.message.isEmpty())
        t_io.message = message;
}

SAHooks hooks()
{
    // The defaults must be set first: they fill the hooks not replaced here and would overwrite
    // the replaced ones if they came later.
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = hookOpen;
    h.FWrite = hookWrite;
    h.FSeek = hookSeek;
    h.FFlush = hookFlush;
    h.Error = hookError;
    return h;
}

// One guarded call sequence: clears the failure state, and for opening and
// creating points shapelib at the exact file.
class IoCall {
public:
    // The state belongs to the thread, not to the object, so two of these must not overlap: the
    // second would wipe the first one's failure. Take failed() and detail() before another one
    // starts. Without a path it suits work on a file that is already open.
    explicit IoCall(const QString &exactPath = {})
    {
        t_io = IoState();
        t_io.exactPath = QFile::encodeName(exactPath);
    }
    ~IoCall() { t_io.exactPath.clear(); }
    bool failed() const { return t_io.failed; }
    QString detail() const
    {
        const QString m = QString::fromLocal8Bit(t_io.message).trimmed();
        return m.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m);
    }
};

// ---- values ---------------------------------------------------------------------------

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Two empty values are equal whether they are an invalid QVariant or a typed null, and an empty
// value differs from any other. findRecord relies on this, because a null from the file and a null
// from a field need not have the same form.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    return a == b;
}

// |v| as 15 significant decimal digits, rounded half away from zero to
// `decimals` places; "" when the value is not finite.
QByteArray formatNumber(double v, int decimals)
{
    if (!std::isfinite(v))
        return {};
    // "d.dddddddddddddde+XX": the digits of the value as the user sees it, so
    // that 1.005 rounds to 1.01 and 0.125 to 0.13.
    const QByteArray e = QByteArray::number(std::fabs(v), 'e', 14);
    // Splits the text into 15 digits and the place of the decimal point. For 1.005 with 2 decimals
    // the digits are 1005 and zeros, point is 1 and keep is 3; the digit at index 3 is 5, so 100
    // is raised to 101 and the result is 1.01.
    const qsizetype ePos = e.indexOf('e');
    std::string digits;
    digits += e.at(0);
    digits += e.mid(2, ePos - 2).toStdString();
    int point = e.mid(ePos + 1).toInt() + 1;   // digits before the decimal point
    if (v == 0) {
        digits = "0";
        point = 1;
    }
    const int keep = point + decimals;   // digits kept
    // Here the value lies below a tenth of the last place kept: 0.001 with 1 decimal has point -2
    // and keep -1, and gives 0.0. With keep equal to 0 the first digit still decides the rounding,
    // so 0.06 with 1 decimal gives 0.1.
    if (keep < 0) {
        digits.clear();
    } else if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[size_t(i)] == '9') {
                    digits[size_t(i)] = '0';
                } else {
                    ++digits[size_t(i)];
                    break;
                }
            }
            // The carry ran out of the first digit, so the number gains a place: 9.99 with 1
            // decimal goes from 99 to 00, then to 100 with point 2, and gives 10.0.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
    }
    // Whole part and fraction from the digits at `point`.
    std::string whole, frac;
    // Places outside the digits are filled with zeros on both sides: 1e20 has 15 digits and point
    // 21, so six zeros follow, and 0.05 has point -1, so a zero comes before the 5.
    for (int i = 0; i < point; ++i)
        whole += i < int(digits.size()) ? digits[size_t(i)] : '0';
    for (int i = point; i < point + decimals; ++i)
        frac += (i >= 0 && i < int(digits.size())) ? digits[size_t(i)] : '0';
    while (whole.size() > 1 && whole[0] == '0')
        whole.erase(whole.begin());
    if (whole.empty())
        whole = "0";
    // A value that rounds to nothing loses its sign: -0.001 with 2 decimals gives 0.00 and not
    // -0.00.
    const bool zero = whole.find_first_not_of('0') == std::string::npos
        && frac.find_first_not_of('0') == std::string::npos;
    QByteArray out;
    if (v < 0 && !zero)
        out += '-';
    out += QByteArray::fromStdString(whole);
    if (decimals > 0)
        out += '.' + QByteArray::fromStdString(frac);
    return out;
}

// Nine digits fit a 32-bit int (999999999 is below 2147483647) but ten may not, so a wider N field
// without decimals becomes LargeInt. An F field is Float even without decimals. Unknown makes both
// ways of opening a file refuse it.
FieldType typeOfColumn(char native, int width, int decimals)
{
    switch (native) {
    case 'C': return FieldType::String;
    case 'N': return decimals > 0 ? FieldType::Float : (width <= 9 ? FieldType::Integer : FieldType::LargeInt);
    case 'F': return FieldType::Float;
    case 'D': return FieldType::Date;
    case 'L': return FieldType::Boolean;
    case 'M': return FieldType::Memo;
    default: return FieldType::Unknown;
    }
}

} // namespace

// ---- the table ----------------------------------------------------------------------------

struct DbfTable::Handle {
    // Owned by this struct and closed in its destructor, so an exception anywhere in internalOpen
    // closes the file as well. The destructor's body runs before the members are destroyed, hence
    // the table is closed before its memo file.
    DBFHandle h = nullptr;
    std::unique_ptr<PlikMemo> memo;   // when the table has memo fields
    ~Handle()
    {
        if (h)
            DBFClose(h);
    }
};

DbfTable::DbfTable(QObject *owner, const QString &fileName) : DataSet(owner), m_fileName(fileName) {}

DbfTable::~DbfTable()
{
    try {
        close();
    } catch (...) {
        // A destructor must not raise; what the close leaves is dropped with the connection.
    }
}

// Setting the same name again leaves an open table open. Another name closes the table first,
// while m_fileName still names the file that is open.
void DbfTable::setFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    close();
    m_fileName = fileName;
}

QString DbfTable::tableName() const
{
    return QFileInfo(m_fileName).fileName();
}

bool DbfTable::exists() const
{
    return !m_fileName.isEmpty() && QFileInfo(m_fileName).isFile();
}

namespace {

// Reads one column's text from a record as a value of the column's type.
// A field's bytes in a record, read where they lie (as QByteArray::mid cuts
// them from a record too short for the field).
QByteArrayView bajtyPola(const QByteArray &rekord, qsizetype od, qsizetype ile)
{
    // The result points into `rekord`, which must outlive it. From a record of 10 bytes, a field
    // at 8 with width 5 gets 2 bytes, and one at 10 gets none.
    const QByteArrayView r(rekord);
    if (od >= r.size())
        return {};
    return r.sliced(od, std::min(ile, r.size() - od));
}

// `raw`: the field's bytes in the record.
QVariant parseColumn(const DbfFieldDef &c, QByteArrayView raw, const QString &file, qint64 record,
                     PlikMemo *memo = nullptr, int codePage = 1250)
{
    // Throws in every case; the QVariant return type only lets a caller write `return
    // damaged(...)` inside an expression or a switch. Records are counted from 0 in the code and
    // from 1 in the message.
    auto damaged = [&](const QString &why) -> QVariant {
        throw EDatabaseError(QStringLiteral("Plik dBase %1 jest uszkodzony: rekord %2, pole '%3': %4")
                                 .arg(file).arg(record + 1).arg(c.name, why));
    };
    auto bad = [&](const char *what) -> QVariant {
        return damaged(QStringLiteral("niepoprawna %1 \"%2\".").arg(QString::fromUtf8(what), fromCp1250(raw.trimmed())));
    };
    auto text = [&](QByteArrayView bytes) -> QVariant {
        if (codePage == 852)
            return fromCp852(bytes);
        if (codePage == 1250)
            return fromCp1250(bytes);
        for (const char ch : bytes)
            if (static_cast<unsigned char>(ch) >= 0x80)
                return damaged(QStringLiteral("tekst zawiera znaki narodowe, a plik nie wskazuje strony kodowej "
                                              "852 ani 1250."));
        return QString::fromLatin1(bytes);
    };
    switch (c.nativeType) {
    case 'C': {
        // Trailing spaces and zero bytes are padding, while leading ones belong to the text. A
        // field of nothing but padding becomes null, so an empty text and a missing one read the
        // same.
        qsizetype n = raw.size();
        while (n > 0 && (raw.at(n - 1) == ' ' || raw.at(n - 1) == '\0'))
            --n;
        if (n == 0)
            return {};
        return text(raw.first(n));
    }
    case 'N':
    case 'F': {
        const QByteArrayView t = raw.trimmed();
        if (t.isEmpty())
            return {};
        // Asterisks are what a writer leaves when the number did not fit the
        // field: the value is lost, and reading it as empty would hide that.
        if (t.startsWith('*'))
            return damaged(QStringLiteral("liczba nie zmieściła się w polu przy zapisie (\"%1\").")
                               .arg(QString::fromLatin1(t)));
        bool ok = false;
        if (c.type == FieldType::Integer || c.type == FieldType::LargeInt) {
            // Read as an integer first, because a double holds only 53 bits of precision and would
            // change the last digits of a long number.
            qint64 i = t.toLongLong(&ok);
            if (!ok) {
                // "1.0", "1e3": a whole number the 64 bits can hold.
                const double d = t.toDouble(&ok);
                // The limits differ on purpose: -2^63 is itself a valid 64-bit value, but 2^63 is
                // one more than the largest. A double outside them must not reach the cast below,
                // whose result would be undefined.
                if (!ok || !std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                    return bad("liczba");
                // A fraction in a field of whole numbers is no value of the
                // field: rounded, it would arrive changed.
                if (d != std::trunc(d))
                    return damaged(QStringLiteral("liczba \"%1\" ma część ułamkową, a pole przechowuje liczby całkowite.")
                                       .arg(QString::fromLatin1(t)));
                i = qint64(d);
            }
            // A short field can still hold a large number in exponent form: 9e9 takes three
            // characters and exceeds an int, so it is reported and not cut down.
            if (c.type == FieldType::Integer && (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()))
                return bad("liczba");
            return c.type == FieldType::Integer ? QVariant(int(i)) : QVariant(i);
        }
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return bad("liczba");
        return d;
    }
    case 'D': {
        const QByteArrayView t = raw.trimmed();
        if (t.isEmpty() || t == "00000000")
            return {};
        // The length is checked apart from the parsing, so that only eight characters naming a
        // real day pass: 20240230 is refused because February has no 30th.
        const QDate d = QDate::fromString(QString::fromLatin1(t), QStringLiteral("yyyyMMdd"));
        if (t.size() != 8 || !d.isValid())
            return bad("data");
        return d;
    }
    case 'M': {
        const QByteArrayView t = raw.trimmed();
        // The field holds a block number as text, and the memo file holds the text itself. A blank
        // field, block 0 and an empty text all give null.
        if (t.isEmpty() || !memo)
            return {};
        bool ok = false;
        const qint64 blok = t.toLongLong(&ok);
        if (!ok || blok < 0)
            return bad("numer bloku memo");
        if (blok == 0)
            return {};
        const QByteArray tekst = memo->czytaj(blok);
        if (tekst.isEmpty())
            return {};
        return text(tekst);
    }
    case 'L': {
        // Only the first byte counts. A question mark, a space and a zero byte mean that no value
        // was set, which stays distinct from false.
        switch (raw.isEmpty() ? ' ' : raw.at(0)) {
        case 'T': case 't': case 'Y': case 'y': return true;
        case 'F': case 'f': case 'N': case 'n': return false;
        case '?': case ' ': case '\0': return {};
        default: return bad("wartość logiczna");
        }
    }
    default:
        return {};
    }
}

} // namespace

// Layout and record count are checked on local variables before the table's own lists are
// replaced. m_handle is set as the last step, so a damaged record met on the way closes the file
// through the local handle, and posting and deleting find no handle.
void DbfTable::internalOpen()
{
    if (m_fileName.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: nie podano nazwy pliku dBase.").arg(name()));
    const QFileInfo info(m_fileName);
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("Plik dBase %1 nie istnieje.").arg(m_fileName));
    // A file that may not be written has to be opened with "rb", since "rb+" would fail on it.
    // internalPost and internalDelete look at this flag before they touch the file.
    m_fileReadOnly = !info.isWritable();
    SAHooks h = hooks();
    auto handle = std::make_unique<Handle>();
    {
        IoCall io(m_fileName);
        handle->h = DBFOpenLL(QFile::encodeName(m_fileName).constData(), m_fileReadOnly ? "rb" : "rb+", &h);
        if (!handle->h)
            throw EDatabaseError(QStringLiteral("Nie można otworzyć pliku dBase %1%2.").arg(m_fileName, io.detail()));
    }
    const DBFHandle d = handle->h;

    QVector<DbfFieldDef> columns;
    QVector<int> offsets;
    QVector<FieldDef> defs;
    // Columns lie one after another: widths 10 and 8 give offsets 1 and 11, and offset ends at 19,
    // the full length of a record.
    int offset = 1;   // after the deletion flag
    for (int i = 0; i < DBFGetFieldCount(d); ++i) {
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(d, i, fieldName, &width, &decimals);
        DbfFieldDef c;
        c.name = fromCp1250(QByteArray(fieldName)).trimmed();
        c.nativeType = DBFGetNativeFieldType(d, i);
        c.width = width;
        c.decimals = decimals;
        c.type = typeOfColumn(c.nativeType, width, decimals);
        // Two fields of one name would show one of them under both.
        for (const DbfFieldDef &earlier : std::as_const(columns))
            if (earlier.name.compare(c.name, Qt::CaseInsensitive) == 0)
                throw EDatabaseError(QStringLiteral("Plik dBase %1 jest uszkodzony: pole '%2' występuje w nim dwa razy.")
                                         .arg(m_fileName, c.name));
        if (c.type == FieldType::Unknown)
            throw EDatabaseError(QStringLiteral("Pole '%1' pliku %2 ma nieobsługiwany typ '%3'.")
                                     .arg(c.name, m_fileName, QString(QLatin1Char(c.nativeType))));
        columns << c;
        offsets << offset;
        offset += width;
        FieldDef fd;
        fd.name = c.name;
        fd.type = c.type;
        fd.size = c.type == FieldType::String ? width : 0;
        fd.precision = decimals;
        defs << fd;
    }
    // From here on `offset` serves as the record length. If it differed from the header's, fields
    // would be cut at the wrong bytes, and copying a record could read beyond shapelib's buffer.
    if (offset != d->nRecordLength)
        throw EDatabaseError(QStringLiteral("Plik dBase %1 jest uszkodzony: ma niepoprawny nagłówek.").arg(m_fileName));
    // One memo file serves all memo fields of the table, so it is opened at the first such column.
    // Its failure is thrown again with the table's name added.
    for (const DbfFieldDef &c : std::as_const(columns))
        if (c.nativeType == 'M' && !handle->memo) {
            try {
                handle->memo = std::make_unique<PlikMemo>(PlikMemo::plikTabeli(m_fileName), !m_fileReadOnly);
            } catch (const EDatabaseError &e) {
                throw EDatabaseError(QStringLiteral("Tabela %1 ma pola memo: %2").arg(m_fileName, e.message()));
            }
        }

    // The header's record count must be the number of records the file holds
    // (the end-of-file byte may be missing): a count above it would read past
    // the end, one below it would leave records out without a word. It is read
    // from the file as the unsigned number it is.
    const int count = DBFGetRecordCount(d);
    quint32 headerCount = 0;
    quint8 codePageMark = 0;
    {
        QFile f(m_fileName);
        const QByteArray b = f.open(QIODevice::ReadOnly) ? f.read(32) : QByteArray();
        // The count is stored low byte first: the bytes 2C 01 00 00 mean 300. A failed or short
        // read leaves 0, which the check below accepts only for a table without records.
        if (b.size() >= 8)
            headerCount = quint32(quint8(b[4])) | quint32(quint8(b[5])) << 8 | quint32(quint8(b[6])) << 16
                        | quint32(quint8(b[7])) << 24;
        if (b.size() == 32)
            codePageMark = quint8(b[29]);
    }
    // The division drops a remainder such as the end-of-file byte: 155 bytes with a header of 97
    // and records of 19 leave 58, which makes 3 records. The lower bound of 0 covers a header
    // longer than the file.
    const qint64 fits = std::max<qint64>(0, (info.size() - d->nHeaderLength) / std::max(offset, 1));
    if (count < 0 || qint64(headerCount) != count || count != fits)
        throw EDatabaseError(QStringLiteral("Plik dBase %1 jest uszkodzony: liczba rekordów w nagłówku (%2) "
                                            "nie zgadza się z liczbą rekordów, które mieści plik (%3).")
                                 .arg(m_fileName)
                                 .arg(headerCount)
                                 .arg(fits));
    m_codePageNumber = codePageOfMark(codePageMark);

    m_columns = columns;
    m_offsets = offsets;
    m_codePage = QByteArray(DBFGetCodePage(d));
    // Gives for each column the index of its field in a row, negative when the column has no
    // field. Every use has to test the sign before indexing.
    m_fieldOf = defineFields(defs);
    m_records.clear();

    reserveRows(count);
    m_records.reserve(size_t(count));
    const int width = fieldCount();
    for (int r = 0; r < count; ++r) {
        const char *tuple = DBFReadTuple(d, r);
        if (!tuple)
            throw EDatabaseError(QStringLiteral("Plik dBase %1 jest uszkodzony: nie można odczytać rekordu %2.")
                                     .arg(m_fileName).arg(r + 1));
        // shapelib reuses the buffer on the next read: copy it at once.
        const QByteArray record(tuple, offset);
        if (record.at(0) == '*')
            continue;
        Record stored;
        // The physical position in the file, deleted records included: when record 1 of three is
        // deleted, the stored numbers are 0 and 2. Updates and deletes address the file by this
        // number and not by the place in m_records.
        stored.number = r;
        stored.values.resize(m_columns.size());
        QVector<QVariant> row(width);
        for (int c = 0; c < m_columns.size(); ++c) {
            QVariant v = parseColumn(m_columns[c], bajtyPola(record, m_offsets[c], m_columns[c].width), m_fileName, r,
                                     handle->memo.get(), m_codePageNumber);
            const int f = m_fieldOf[c];
            // The converted value goes both into the row and into m_records. findRecord compares
            // the two later, and a record kept in the column's type would not match a field of
            // another type.
            if (f >= 0 && !isNullValue(v) && fields(f).dataType() != m_columns[c].type)
                v = fields(f).convert(v);
            stored.values[c] = v;
            if (f >= 0)
                row[f] = v;
        }
        loadRow(std::move(row));
        m_records.push_back(std::move(stored));
    }
    // Only remembered by shapelib here; it reaches the file with the next header update, so
    // opening a table does not change its date. Years count from 1900, so 2024 is passed as 124.
    if (!m_fileReadOnly) {
        const QDate today = QDate::currentDate();
        DBFSetLastModifiedDate(d, today.year() - 1900, today.month(), today.day());
    }
    m_handle = std::move(handle);
}

void DbfTable::internalClose()
{
    // Every post and delete has been written and flushed already.
    m_handle.reset();
    m_records.clear();
}

// A dBase record has no key, so it is found by comparing the values of all columns that have a
// field; the others are ignored. Of several equal records the first in file order is taken. The
// answer is an index into m_records, or -1.
int DbfTable::findRecord(const QVector<QVariant> &fieldValues) const
{
    for (int k = 0; k < int(m_records.size()); ++k) {
        const Record &r = m_records[size_t(k)];
        bool same = true;
        for (int c = 0; same && c < m_columns.size(); ++c) {
            const int f = m_fieldOf[c];
            if (f >= 0)
                same = sameValue(r.values[c], fieldValues.value(f));
        }
        if (same)
            return k;
    }
    return -1;
}

// `old` is null for a new record and holds the previous values for a change. The order is: check
// and format every column, find the record, append memo texts, write the record, and last update
// memory. A throw at any step leaves `values` and m_records as they were.
void DbfTable::internalPost(QVector<QVariant> &values, const QVector<QVariant> *old)
{
    if (!m_handle)
        throw EDatabaseError(QStringLiteral("%1: tabela dBase nie jest otwarta.").arg(name()));
    if (m_fileReadOnly)
        throw EDatabaseError(QStringLiteral("Plik dBase %1 jest tylko do odczytu.").arg(m_fileName));
    // Texts are written in code page 1250 only; another file's texts would
    // come back as other letters.
    if (m_codePageNumber != 1250)
        throw EDatabaseError(QStringLiteral("Plik dBase %1 nie jest zapisany w stronie kodowej 1250; program nie "
                                            "dopisuje do niego rekordów.").arg(m_fileName));

    // Every value is checked and formatted before anything is written, so that a
    // refused value leaves the file as it was.
    const int n = int(m_columns.size());
    QVector<QByteArray> texts(n);
    QVector<bool> write(n, old == nullptr);   // a new record gets every column
    QVector<QVariant> stored(n);
    QVector<QByteArray> memoTexts(n);   // texts of memo fields, appended to the memo file at the write
    for (int c = 0; c < n; ++c) {
        const DbfFieldDef &col = m_columns[c];
        const int f = m_fieldOf[c];
        const QVariant v = f >= 0 ? values.value(f) : QVariant();
        QByteArray &t = texts[c];
        const auto refuse = [&](const QString &why) {
            throw EDatabaseError(QStringLiteral("Pole '%1' pliku %2: %3").arg(col.name, m_fileName, why));
        };
        // In a changed record, a column without a field is not written and keeps its content in
        // the file. In a new record such a column is written as empty.
        if (f >= 0)
            write[c] = true;
        switch (col.nativeType) {
        case 'C': {
            if (isNullValue(v))
                break;
            // Trailing spaces would be lost on reading anyway, so they go before the width is
            // checked: "ab" with five spaces fits a field of 3. Dates go in as yyyyMMdd,
            // independent of the locale.
            QString s = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyyMMdd")) : v.toString();
            while (s.endsWith(QLatin1Char(' ')))
                s.chop(1);
            QChar bad;
            t = toCp1250(s, &bad);
            if (t.isEmpty() && !s.isEmpty())
                refuse(QStringLiteral("znak '%1' (U+%2) nie ma odpowiednika w stronie kodowej 1250.")
                           .arg(bad).arg(int(bad.unicode()), 4, 16, QLatin1Char('0')));
            if (t.size() > col.width)
                refuse(QStringLiteral("tekst \"%1\" ma %2 znaków, a pole mieści %3.").arg(s).arg(s.size()).arg(col.width));
            break;
        }
        case 'N':
        case 'F': {
            if (isNullValue(v))
                break;
            const Field *field = f >= 0 ? &fields(f) : nullptr;
            // Whole numbers skip formatNumber, whose 15 digits would lose the end of a long one. A
            // Currency field has to take the other branch although its value is an integer too:
            // that integer is scaled and must first go through fromScaled.
            if (col.decimals == 0 && (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                && !(field && field->dataType() == FieldType::Currency)) {
                t = QByteArray::number(v.toLongLong());
            } else {
                bool ok = true;
                const double d = field && field->dataType() == FieldType::Currency
                    ? Currency::fromScaled(v.toLongLong()).toDouble()
                    : v.toDouble(&ok);
                t = ok ? formatNumber(d, col.decimals) : QByteArray();
                if (t.isEmpty())
                    refuse(QStringLiteral("wartość \"%1\" nie jest liczbą.").arg(v.toString()));
            }
            if (t.size() > col.width)
                refuse(QStringLiteral("liczba %1 nie mieści się w polu o szerokości %2 (miejsc dziesiętnych: %3).")
                           .arg(QString::fromLatin1(t)).arg(col.width).arg(col.decimals));
            // Padded to the full width, so the digits end at the right edge of the field. A null
            // left the switch earlier with an empty text, which blanks the field.
            t = t.rightJustified(col.width, ' ');
            break;
        }
        case 'D': {
            if (isNullValue(v))
                break;
            // The range keeps the year at four digits, so the text has exactly the eight
            // characters that parseColumn demands: 5 March 2024 becomes 20240305.
            const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
            if (!d.isValid() || d.year() < 1 || d.year() > 9999)
                refuse(QStringLiteral("niepoprawna data \"%1\".").arg(v.toString()));
            t = QByteArray::number(d.year()).rightJustified(4, '0') + QByteArray::number(d.month()).rightJustified(2, '0')
                + QByteArray::number(d.day()).rightJustified(2, '0');
            break;
        }
        case 'L':
            t = isNullValue(v) ? QByteArray("?") : QByteArray(v.toBool() ? "T" : "F");
            break;
        case 'M': {
            const QString s = isNullValue(v) ? QString() : v.toString();
            QChar bad;
            QByteArray m = toCp1250(s, &bad);
            if (m.isEmpty() && !s.isEmpty())
                refuse(QStringLiteral("znak '%1' (U+%2) nie ma odpowiednika w stronie kodowej 1250.")
                           .arg(bad).arg(int(bad.unicode()), 4, 16, QLatin1Char('0')));
            // This character ends a text in the memo file, so anything after it would be lost on
            // reading.
            if (m.contains(PlikMemo::KoniecTekstu))
                refuse(QStringLiteral("tekst zawiera znak o kodzie 26 (Ctrl+Z), którego plik memo nie może przechować."));
            if (!m.isEmpty() && !m_handle->memo)
                refuse(QStringLiteral("tabela nie ma pliku memo."));
            memoTexts[c] = m;
            // The value comes from the encoded text because the block number is not known until
            // the text is appended further down. For the same reason the `continue` skips the
            // reading back below.
            if (write[c])
                stored[c] = m.isEmpty() ? QVariant() : QVariant(fromCp1250(m));
            continue;
        }
        }
        // What a reopen will read: the row keeps exactly that.
        if (write[c]) {
            // Writing 2.345 to a field with 2 decimals stores 2.35, and the row must then show
            // 2.35 as well. Otherwise the next change or delete would look for 2.345 among values
            // read from the file, and findRecord would fail.
            QVariant back = parseColumn(col, t, m_fileName, 0);
            if (f >= 0 && !isNullValue(back) && fields(f).dataType() != col.type)
                back = fields(f).convert(back);
            stored[c] = back;
        }
    }

    int k = -1;
    int number = 0;
    if (old) {
        k = findRecord(*old);
        if (k < 0)
            throw EDatabaseError(QStringLiteral("%1: nie znaleziono zmienianego rekordu w pliku %2.").arg(name(), m_fileName));
        number = m_records[size_t(k)].number;
    } else {
        // The count is one past the last record number, and writing to that number makes shapelib
        // append a record.
        number = DBFGetRecordCount(m_handle->h);
    }
    // Memo texts go to the memo file first; the record then points at them (a
    // failed record write leaves only unreferenced blocks behind).
    for (int c = 0; c < n; ++c)
        if (write[c] && m_columns[c].nativeType == 'M' && !memoTexts[c].isEmpty())
            texts[c] = QByteArray::number(m_handle->memo->dopisz(memoTexts[c])).rightJustified(m_columns[c].width, ' ');
    writeRecord(number, texts, write);

    // Memory changes only after the write has succeeded. The caller's row and m_records get the
    // same values, which keeps the record findable.
    for (int c = 0; c < n; ++c) {
        if (!write[c])
            continue;
        if (m_fieldOf[c] >= 0)
            values[m_fieldOf[c]] = stored[c];
        if (k >= 0)
            m_records[size_t(k)].values[c] = stored[c];
    }
    if (k < 0)
        m_records.push_back(Record{number, stored});
}

void DbfTable::writeRecord(int number, const QVector<QByteArray> &texts, const QVector<bool> &write)
{
    const DBFHandle d = m_handle->h;
    // Has to be asked before the loop, because writing the first column of a new record already
    // raises the count.
    const bool appending = number == DBFGetRecordCount(d);
    IoCall io;
    bool ok = true;
    for (int c = 0; ok && c < m_columns.size(); ++c) {
        if (!write[c])
            continue;
        QByteArray t = texts[c];
        // Logical fields have calls of their own: "?" is sent as a null, T and F as a single
        // character.
        if (m_columns[c].nativeType == 'L')
            ok = t == "?" ? DBFWriteNULLAttribute(d, number, c) : DBFWriteLogicalAttribute(d, number, c, t.at(0));
        else
            // Text, numbers and dates go in as formatted here ('.' decimals, right
            // aligned numbers, yyyymmdd dates); "" blanks the field.
            ok = DBFWriteAttributeDirectly(d, number, c, t.data());
    }
    if (ok)
        DBFUpdateHeader(d);   // writes the record, the record count and the date; flushes
    if (!ok || io.failed()) {
        // Copied before the cleanup, whose own failures could otherwise end up in this message.
        const QString detail = io.detail();
        if (appending && number < DBFGetRecordCount(d)) {
            // A half-written new record must not come back as data.
            DBFMarkRecordDeleted(d, number, 1);
            DBFUpdateHeader(d);
        }
        throw EDatabaseError(QStringLiteral("Zapis rekordu %1 do pliku %2 nie powiódł się%3.")
                                 .arg(number + 1).arg(m_fileName, detail));
    }
}

// Only the deletion mark in the record is set. The record keeps its place, so the numbers of the
// others stay valid and m_records just loses one entry, and only after the mark was written. Memo
// blocks it pointed at are left alone.
void DbfTable::internalDelete(const QVector<QVariant> &values)
{
    if (!m_handle)
        throw EDatabaseError(QStringLiteral("%1: tabela dBase nie jest otwarta.").arg(name()));
    if (m_fileReadOnly)
        throw EDatabaseError(QStringLiteral("Plik dBase %1 jest tylko do odczytu.").arg(m_fileName));
    const int k = findRecord(values);
    if (k < 0)
        throw EDatabaseError(QStringLiteral("%1: nie znaleziono usuwanego rekordu w pliku %2.").arg(name(), m_fileName));
    const int number = m_records[size_t(k)].number;
    IoCall io;
    const bool ok = DBFMarkRecordDeleted(m_handle->h, number, 1);
    if (ok)
        DBFUpdateHeader(m_handle->h);
    if (!ok || io.failed())
        throw EDatabaseError(QStringLiteral("Usunięcie rekordu %1 z pliku %2 nie powiodło się%3.")
                                 .arg(number + 1).arg(m_fileName, io.detail()));
    m_records.erase(m_records.begin() + k);
}

// Replaces the file of that name and leaves the new, empty table open. The old one is closed
// first, so no handle remains on a file about to be overwritten. When a later step fails, the new
// table file is removed, so no half-made table stays behind.
void DbfTable::createTable(const QVector<DbfFieldDef> &fieldDefs)
{
    close();
    if (m_fileName.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: nie podano nazwy pliku dBase.").arg(name()));
    if (fieldDefs.isEmpty())
        throw EDatabaseError(QStringLiteral("Plik dBase %1 musi mieć co najmniej jedno pole.").arg(m_fileName));

    // Everything is checked before the file is touched.
    QVector<DbfFieldDef> cols;
    int recordLength = 1;
    for (const DbfFieldDef &def : fieldDefs) {
        DbfFieldDef c = def;
        const auto refuse = [&](const QString &why) {
            throw EDatabaseError(QStringLiteral("Pole '%1' pliku %2: %3").arg(def.name, m_fileName, why));
        };
        if (c.name.isEmpty())
            throw EDatabaseError(QStringLiteral("Plik %1: pole bez nazwy.").arg(m_fileName));
        if (c.name.size() > XBASE_FLDNAME_LEN_WRITE)
            refuse(QStringLiteral("nazwa jest dłuższa niż 10 znaków."));
        // The test against 0x7F is needed because isLetterOrNumber also accepts letters such as
        // U+0105. With ASCII names only, the later toLatin1 loses nothing.
        for (const QChar ch : c.name)
            if (ch.unicode() > 0x7F || !(ch.isLetterOrNumber() || ch == QLatin1Char('_')))
                refuse(QStringLiteral("nazwa może zawierać tylko litery łacińskie bez znaków diakrytycznych, cyfry i '_'."));
        if (!c.name.at(0).isLetter())
            refuse(QStringLiteral("nazwa musi zaczynać się literą."));
        for (const DbfFieldDef &other : cols)
            if (other.name.compare(c.name, Qt::CaseInsensitive) == 0)
                refuse(QStringLiteral("nazwa powtarza się."));
        // The data set's many types are folded into the native ones C, N, F, D, L and M, and
        // c.type is set to what a reopening would give. A Currency field of width 12 with 2
        // decimals becomes N and comes back as Float.
        switch (c.type) {
        case FieldType::String:
        case FieldType::FixedChar:
            c.type = FieldType::String;
            c.nativeType = 'C';
            c.decimals = 0;
            if (c.width < 1 || c.width > 254)
                refuse(QStringLiteral("szerokość pola tekstowego musi wynosić od 1 do 254."));
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::Word:
        case FieldType::LargeInt:
        case FieldType::AutoInc:
        case FieldType::Float:
        case FieldType::Currency:
        case FieldType::BCD:
            if (isIntegerType(c.type) && c.decimals != 0)
                refuse(QStringLiteral("pole liczb całkowitych nie może mieć miejsc dziesiętnych."));
            if (c.nativeType != 'F')
                c.nativeType = 'N';
            if (c.width < 1 || c.width > 20)
                refuse(QStringLiteral("szerokość pola liczbowego musi wynosić od 1 do 20."));
            // Two places stay reserved for a digit and the point: width 8 allows 6 decimals, as in
            // 0.123456.
            if (c.decimals < 0 || c.decimals > 15 || (c.decimals > 0 && c.decimals > c.width - 2))
                refuse(QStringLiteral("niepoprawna liczba miejsc dziesiętnych (%1 przy szerokości %2).")
                           .arg(c.decimals).arg(c.width));
            c.type = typeOfColumn(c.nativeType, c.width, c.decimals);
            break;
        case FieldType::Date:
            c.nativeType = 'D';
            c.width = 8;
            c.decimals = 0;
            break;
        case FieldType::Boolean:
            c.nativeType = 'L';
            c.width = 1;
            c.decimals = 0;
            break;
        // Ten characters for the block number, which internalPost writes right-aligned. The
        // caller's width is ignored, as it is for dates and logical fields.
        case FieldType::Memo:
            c.nativeType = 'M';
            c.width = 10;
            c.decimals = 0;
            break;
        default:
            refuse(QStringLiteral("typ %1 nie może być zapisany w pliku dBase.").arg(fieldTypeName(c.type)));
        }
        recordLength += c.width;
        cols << c;
    }
    // The header stores the record length in two bytes, so 65535 is the largest it can express.
    if (recordLength > 65535 || cols.size() > 255)
        throw EDatabaseError(QStringLiteral("Plik %1: za dużo pól lub zbyt długi rekord.").arg(m_fileName));

    SAHooks h = hooks();
    bool ok = true;
    QString detail;
    {
        IoCall io(m_fileName);
        // "LDID/200" is the code page 1250 byte of the header.
        DBFHandle d = DBFCreateLL(QFile::encodeName(m_fileName).constData(), "LDID/200", &h);
        if (!d)
            throw EDatabaseError(QStringLiteral("Nie można utworzyć pliku dBase %1%2.").arg(m_fileName, io.detail()));
        for (const DbfFieldDef &c : cols) {
            const QByteArray n = c.name.toLatin1();
            if (DBFAddNativeFieldType(d, n.constData(), c.nativeType, c.width, c.decimals) < 0)
                ok = false;
        }
        const QDate today = QDate::currentDate();
        DBFSetLastModifiedDate(d, today.year() - 1900, today.month(), today.day());
        // Closing writes whatever shapelib still holds, so failures are looked at only afterwards,
        // and still inside the scope of the IoCall that collects them.
        DBFClose(d);
        ok = ok && !io.failed();
        detail = io.detail();
    }
    bool memo = false;
    for (const DbfFieldDef &c : std::as_const(cols))
        memo = memo || c.nativeType == 'M';
    if (ok && memo) {
        // A table with memo fields is marked as such in its first byte (dBase
        // III with memo) and gets its empty memo file.
        QFile f(m_fileName);
        // Done after shapelib has closed the file, so that its own header write cannot replace the
        // byte.
        ok = f.open(QIODevice::ReadWrite) && f.write("\x83", 1) == 1 && f.flush();
        if (!ok)
            detail = QStringLiteral(" (%1)").arg(f.errorString());
    }
    if (!ok) {
        QFile::remove(m_fileName);
        throw EDatabaseError(QStringLiteral("Utworzenie pliku dBase %1 nie powiodło się%2.").arg(m_fileName, detail));
    }
    if (memo) {
        const QString plikMemo = PlikMemo::plikTabeli(m_fileName);
        // A memo file left by an earlier table of this name goes first, so its old texts cannot
        // end up in the new table. If the new one cannot be made, the table is removed too,
        // because a table with memo fields does not open without it.
        QFile::remove(plikMemo);
        try {
            PlikMemo::utworz(plikMemo);
        } catch (...) {
            QFile::remove(m_fileName);
            throw;
        }
    }
    open();
}

// ---- a file read record by record ------------------------------------------------------

DbfCzytnik::DbfCzytnik(const QString &plik) : m_plik(plik), m_f(std::make_unique<QFile>(plik))
{
    // Reads the header's bytes without shapelib, so neither the hooks nor t_io are involved and no
    // records are loaded. When a check throws, the members already built are destroyed, which
    // closes the file.
    const auto uszkodzony = [&](const QString &powod) {
        throw EDatabaseError(QStringLiteral("Plik dBase %1 jest uszkodzony: %2").arg(m_plik, powod));
    };
    const QFileInfo info(plik);
    if (!info.isFile())
        throw EDatabaseError(QStringLiteral("Plik dBase %1 nie istnieje.").arg(plik));
    if (!m_f->open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Nie można otworzyć pliku dBase %1 (%2).").arg(plik, m_f->errorString()));
    const QByteArray h = m_f->read(32);
    if (h.size() < 32)
        uszkodzony(QStringLiteral("ma niepoprawny nagłówek."));
    const auto bajt = [&](int i) { return quint32(quint8(h.at(i))); };
    const quint32 liczba = bajt(4) | bajt(5) << 8 | bajt(6) << 16 | bajt(7) << 24;
    m_naglowek = bajt(8) | bajt(9) << 8;
    m_dlugosc = int(bajt(10) | bajt(11) << 8);
    // The smallest header is 32 fixed bytes, one field description of 32 and the closing byte. The
    // smallest record is the deletion mark and one byte; this also keeps the division by m_dlugosc
    // below away from zero.
    if (m_naglowek < 32 + 32 + 1 || m_naglowek > info.size() || m_dlugosc < 2)
        uszkodzony(QStringLiteral("ma niepoprawny nagłówek."));
    const QByteArray opisy = m_f->read(m_naglowek - 32);
    if (opisy.size() != m_naglowek - 32)
        uszkodzony(QStringLiteral("ma niepoprawny nagłówek."));
    int offset = 1;   // after the deletion mark
    // The descriptions end at a carriage return, and a remainder shorter than 32 bytes is not read
    // as a field.
    for (int i = 0; i + 32 <= opisy.size() && opisy.at(i) != '\r'; i += 32) {
        const char *o = opisy.constData() + i;
        DbfFieldDef c;
        // A name that fills its place has no closing zero, so the length is limited as well as
        // ended by a zero.
        c.name = fromCp1250(QByteArray(o, int(qstrnlen(o, XBASE_FLDNAME_LEN_READ)))).trimmed();
        c.nativeType = o[11];
        const int niski = quint8(o[16]), wysoki = quint8(o[17]);
        // Numbers give their decimals in the second byte, texts the high byte of a wide field.
        const bool liczba = c.nativeType == 'N' || c.nativeType == 'F';
        // A text field with low byte 44 and high byte 1 is 300 wide. For a number the same second
        // byte means decimals and must stay out of the width.
        c.width = liczba ? niski : niski + 256 * wysoki;
        c.decimals = liczba ? wysoki : 0;
        c.type = typeOfColumn(c.nativeType, c.width, c.decimals);
        for (const DbfFieldDef &wczesniejsze : std::as_const(m_pola))
            if (wczesniejsze.name.compare(c.name, Qt::CaseInsensitive) == 0)
                uszkodzony(QStringLiteral("pole '%1' występuje w nim dwa razy.").arg(c.name));
        if (c.type == FieldType::Unknown)
            throw EDatabaseError(QStringLiteral("Pole '%1' pliku %2 ma nieobsługiwany typ '%3'.")
                                     .arg(c.name, m_plik, QString(QLatin1Char(c.nativeType))));
        m_pola << c;
        m_offsety << offset;
        offset += c.width;
    }
    // The widths must add up to the record length, as in DbfTable::internalOpen, because fields
    // are cut from a record by these offsets.
    if (m_pola.isEmpty() || offset != m_dlugosc)
        uszkodzony(QStringLiteral("ma niepoprawny nagłówek."));
    const qint64 mieszczone = (info.size() - m_naglowek) / m_dlugosc;
    if (qint64(liczba) != mieszczone)
        uszkodzony(QStringLiteral("liczba rekordów w nagłówku (%1) nie zgadza się z liczbą rekordów, które mieści "
                                  "plik (%2).").arg(liczba).arg(mieszczone));
    m_liczba = liczba;
    m_strona = codePageOfMark(quint8(h.at(29)));
    for (const DbfFieldDef &c : std::as_const(m_pola))
        if (c.nativeType == 'M' && !m_memo) {
            try {
                m_memo = std::make_unique<PlikMemo>(PlikMemo::plikTabeli(m_plik), false);
            } catch (const EDatabaseError &e) {
                throw EDatabaseError(QStringLiteral("Tabela %1 ma pola memo: %2").arg(m_plik, e.message()));
            }
        }
}

DbfCzytnik::~DbfCzytnik() = default;

// Returns the raw record with the deletion mark as its first byte. Deleted records are returned
// like the others, so a caller that wants to leave them out has to look for '*' there.
QByteArray DbfCzytnik::rekord(qint64 numer)
{
    // With a header of 97 and records of 19, record 2 starts at 135. Reading in order finds the
    // file already there and needs no seek. A number out of range, a failed seek and a short read
    // all leave `r` too short and end in the same exception.
    const qint64 gdzie = m_naglowek + numer * m_dlugosc;
    QByteArray r;
    if (numer >= 0 && numer < m_liczba && (m_f->pos() == gdzie || m_f->seek(gdzie)))
        r = m_f->read(m_dlugosc);
    if (r.size() != m_dlugosc)
        throw EDatabaseError(QStringLiteral("Plik dBase %1 jest uszkodzony: nie można odczytać rekordu %2.")
                                 .arg(m_plik).arg(numer + 1));
    return r;
}

// Gives the bytes as they stand in the file, trimmed at both ends but not decoded from the code
// page or checked. A memo field yields its block number here and not its text.
QByteArray DbfCzytnik::tekstPola(const QByteArray &rekord, int pole) const
{
    return rekord.mid(m_offsety.at(pole), m_pola.at(pole).width).trimmed();
}

// `rekord` has to come from rekord(), and `numer` serves only the message about a damaged value.
// The result has the column's type, with no conversion to a data set's field as in DbfTable.
QVariant DbfCzytnik::wartosc(const QByteArray &rekord, int pole, qint64 numer)
{
    const DbfFieldDef &c = m_pola.at(pole);
    return parseColumn(c, bajtyPola(rekord, m_offsety.at(pole), c.width), m_plik, numer, m_memo.get(), m_strona);
}

} // namespace db
