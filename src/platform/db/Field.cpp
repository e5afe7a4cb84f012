/*
 * Turns the values of one dataset column into typed values and texts and back. Reads take the
 * value from the dataset's active row buffer, and writes are handed to the dataset, so a field
 * keeps no copy of its value. Conversion brings an incoming variant to the one form the field's
 * type uses, with money as a scaled 64-bit integer, and raises EConvertError for a value it can't
 * read. The typed getters undo that form and give zero, false or an empty result for NULL. Text
 * for the screen goes through number patterns with sections or through date patterns, and typed
 * text is cleaned of thousands spaces before it is set.
 */
#include "platform/db/Field.h"
#include "platform/db/GroupSpaces.h"

#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cmath>

namespace db {

Field::Field(DataSet *ds, QString name, FieldType type, int size, FieldKind kind)
    : m_ds(ds), m_name(std::move(name)), m_type(type), m_size(size), m_kind(kind)
{
    if (type == FieldType::AutoInc)
        m_readOnly = false;
}

// A width set explicitly wins. The defaults follow the texts the types give: 10 for "yyyy-MM-dd",
// 19 for "yyyy-MM-dd hh:mm:ss", 5 for "False".
int Field::displayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_type) {
    case FieldType::String: case FieldType::FixedChar: return m_size > 0 ? m_size : 20;
    case FieldType::Date: return 10;
    case FieldType::DateTime: return 19;
    case FieldType::Boolean: return 5;
    case FieldType::Memo: case FieldType::Blob: return 10;
    default: return 12;
    }
}

Qt::Alignment Field::alignment() const
{
    return isNumericType(m_type) ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
}

// ---- values -----------------------------------------------------------------------

QVariant Field::value() const
{
    // With no active buffer, or an index outside it, the result is an invalid variant, so the
    // getters below treat "no row" exactly as NULL.
    const QVector<QVariant> *buf = m_ds->activeBuffer();
    if (!buf || m_index < 0 || m_index >= buf->size())
        return {};
    return buf->at(m_index);
}

bool Field::isNull() const
{
    const QVariant v = value();
    return !v.isValid() || v.isNull();
}

void Field::clear()
{
    setValue(QVariant());
}

// The other setters here end in this call. The dataset owns the row buffer, so the change is made
// there and not in the field.
void Field::setValue(const QVariant &v)
{
    m_ds->setFieldValue(*this, v);
}

// During Edit this is the value from the dataset's copy of the row before the changes; a row being
// inserted has no earlier value. In other states the current value is also the old one.
QVariant Field::oldValue() const
{
    if (m_ds->state() == DataSetState::Edit && m_index < m_ds->m_oldBuf.size())
        return m_ds->m_oldBuf.at(m_index);
    if (m_ds->state() == DataSetState::Insert)
        return {};
    return value();
}

namespace {

[[noreturn]] void badValue(const Field &f, const QVariant &v, const char *kind)
{
    // The three-text form of arg fills the places in one pass, so a value that itself contains
    // "%2" is shown as it was typed.
    throw EConvertError(QStringLiteral("'%1' nie jest poprawną wartością (%2) dla pola '%3'")
                            .arg(v.toString(), QString::fromUtf8(kind), f.displayLabel()));
}

double parseNumber(const Field &f, const QVariant &v, bool *ok)
{
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        removeGroupSpaces(s);
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        if (s.isEmpty()) {
            *ok = true;
            return 0;
        }
        return s.toDouble(ok);
    }
    if (v.typeId() == QMetaType::Bool) {
        *ok = true;
        return v.toBool() ? 1 : 0;
    }
    return v.toDouble(ok);
}

// Tries the formats in order, each against the whole text; "5.3.2024" fails the two-digit forms
// and matches "d.M.yyyy". An invalid date means that nothing matched, and the caller decides
// whether that is an error.
QDate parseDate(const QString &text)
{
    const QString s = text.trimmed();
    static const char *const formats[] = {"yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy", "yyyy.MM.dd", "yyyy/MM/dd", "dd-MM-yyyy"};
    for (const char *f : formats) {
        const QDate d = QDate::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // A longer text may carry a time. The first 19 characters drop fractions of a second, so
    // "2024-03-05T10:20:30.123" is read as "2024-03-05 10:20:30". If that fails, the first 10
    // characters are tried as a date alone; the recursion ends there, since such a text is no
    // longer than 10.
    if (s.size() > 10) {
        const QDateTime dt = QDateTime::fromString(s.left(19).replace(QLatin1Char('T'), QLatin1Char(' ')),
                                                   QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (dt.isValid())
            return dt.date();
        return parseDate(s.left(10));
    }
    return {};
}

QDateTime parseDateTime(const QString &text)
{
    QString s = text.trimmed();
    s.replace(QLatin1Char('T'), QLatin1Char(' '));
    static const char *const formats[] = {"yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm",
                                          "dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm"};
    for (const char *f : formats) {
        const QDateTime d = QDateTime::fromString(s, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    // A date without a time becomes the start of that day. startOfDay is used because in some time
    // zones a clock change skips midnight.
    const QDate d = parseDate(s);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

} // namespace

// Brings a value to the form the field's type holds: int or qint64 for whole numbers, double for
// Float and BCD, scaled qint64 for Currency, Qt's own types for dates and times. NULL stays NULL
// for every type, and the result for it is an invalid variant.
QVariant Field::convert(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    // A null text is no value (Qt 6 no longer counts it as a null variant).
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return {};
    // For other field types an amount is unwrapped to a double here, so the branches below need to
    // know only Qt's own types.
    const QVariant v = (value.userType() == qMetaTypeId<Currency>() && m_type != FieldType::Currency)
        ? QVariant(value.value<Currency>().toDouble())
        : value;
    bool ok = true;
    switch (m_type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        // Fifteen significant digits hide binary noise: 0.30000000000000004 becomes "0.3". The
        // decimal mark is a dot here, while asString gives a comma.
        QString s;
        if (v.typeId() == QMetaType::QDate)
            s = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        else if (v.typeId() == QMetaType::Double)
            s = QString::number(v.toDouble(), 'g', 15);
        else if (v.typeId() == QMetaType::Bool)
            s = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            s = v.toString();
        // Text longer than the field is cut to its size, as the toolkit's string
        // fields did; the storage would otherwise refuse it on one engine only.
        // A dBase file is written for another program: there a cut text would
        // go out unnoticed, so the table refuses it when the record is written.
        if (m_type != FieldType::Memo && m_size > 0 && s.size() > m_size && !(m_ds && m_ds->inherits("db::DbfTable")))
            s.truncate(m_size);
        return s;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt: {
        double d = 0;
        // Whole numbers skip the path through double, which holds integers exactly only up to
        // 2^53; a large LargeInt key would otherwise change.
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::UInt
            || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::Short) {
            const qint64 i = v.toLongLong();
            return m_type == FieldType::LargeInt ? QVariant(i) : QVariant(int(i));
        }
        d = parseNumber(*this, v, &ok);
        if (!ok || !std::isfinite(d))
            badValue(*this, v, "liczba całkowita");
        // A fraction in text is refused, but a fraction in a numeric variant is rounded half away
        // from zero below: "1,5" raises, 1.5 gives 2 and -2.5 gives -3.
        if (v.typeId() == QMetaType::QString && std::floor(d) != d)
            badValue(*this, v, "liczba całkowita");
        const qint64 i = qint64(std::llround(d));
        return m_type == FieldType::LargeInt ? QVariant(i) : QVariant(int(i));
    }
    case FieldType::Float: {
        const double d = parseNumber(*this, v, &ok);
        if (!ok || !std::isfinite(d))
            badValue(*this, v, "liczba");
        return d;
    }
    case FieldType::BCD: {
        double d = parseNumber(*this, v, &ok);
        if (!ok || !std::isfinite(d))
            badValue(*this, v, "liczba");
        // For BCD the size is the number of decimals: with size 2, 1.239 becomes 123.9, rounds to
        // 124 and is kept as 1.24. Size 0 leaves the value unrounded.
        if (m_size > 0) {
            const double p = std::pow(10.0, m_size);
            d = std::round(d * p) / p;
        }
        return d;
    }
    case FieldType::Currency: {
        // The stored form is the scaled integer, which readers must turn back with
        // Currency::fromScaled. Only a Currency variant is taken over by its scaled value; a plain
        // number, even a qint64, is read as an amount and scaled here.
        if (v.userType() == qMetaTypeId<Currency>())
            return QVariant::fromValue<qint64>(v.value<Currency>().scaled());
        const double d = parseNumber(*this, v, &ok);
        if (!ok || !std::isfinite(d))
            badValue(*this, v, "kwota");
        return QVariant::fromValue<qint64>(Currency::fromDouble(d).scaled());
    }
    case FieldType::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toUpper();
            if (s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("TAK")
                || s == QLatin1String("Y") || s == QLatin1String("1"))
                return true;
            // Blank text counts as False here, not as NULL; setText and setAsString clear the
            // field for an empty text before it gets this far.
            if (s.isEmpty() || s == QLatin1String("N") || s == QLatin1String("F") || s == QLatin1String("FALSE")
                || s == QLatin1String("NIE") || s == QLatin1String("0"))
                return false;
            badValue(*this, v, "wartość logiczna");
        }
        return v.toDouble() != 0;
    }
    case FieldType::Date: {
        // An invalid QDate becomes NULL rather than an error, as does blank text below; only text
        // that has content and can't be read raises.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        const QString s = v.toString();
        if (s.trimmed().isEmpty())
            return {};
        const QDate d = parseDate(s);
        if (!d.isValid())
            badValue(*this, v, "data");
        return d;
    }
    case FieldType::Time: {
        if (v.typeId() == QMetaType::QTime)
            return v;
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().time();
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        QTime t = QTime::fromString(s, QStringLiteral("hh:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(s, QStringLiteral("hh:mm"));
        // Twelve characters are exactly "hh:mm:ss.zzz", so a finer fraction such as
        // "10:20:30.123456" is cut to milliseconds before it is read.
        if (!t.isValid())
            t = QTime::fromString(s.left(12), QStringLiteral("hh:mm:ss.zzz"));
        if (!t.isValid())
            badValue(*this, v, "czas");
        return t;
    }
    case FieldType::DateTime: {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        const QString s = v.toString();
        if (s.trimmed().isEmpty())
            return {};
        const QDateTime d = parseDateTime(s);
        if (!d.isValid())
            badValue(*this, v, "data i czas");
        return d;
    }
    case FieldType::Blob:
        return v.toByteArray();
    case FieldType::Unknown:
        return v;
    }
    return v;
}

// Plain text of the value, without the display format and the onGetText handler. The decimal comma
// is fixed, whatever the locale, and parseNumber reads it back.
QString Field::asString() const
{
    const QVariant v = value();
    if (!v.isValid() || v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Float:
    case FieldType::BCD:
        return QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Currency:
        return QString::number(Currency::fromScaled(v.toLongLong()).toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime d = v.toDateTime();
        // A time of midnight is left out, so such a value looks like a plain date; parseDateTime
        // turns that text back into the start of the day.
        return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                       : d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case FieldType::Blob:
        // Latin-1 maps every byte to one character, so the text has the length of the data and no
        // byte is lost.
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

void Field::setAsString(const QString &s)
{
    // Without this, convert would make 0 of an empty text for a number and False for a Boolean. A
    // string field keeps the empty text as a value distinct from NULL.
    if (s.isEmpty() && !isStringType(m_type)) {
        clear();
        return;
    }
    setValue(s);
}

int Field::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (m_type == FieldType::Currency)
        return int(std::llround(Currency::fromScaled(v.toLongLong()).toDouble()));
    // Text must be a whole number as it stands, apart from blanks around it: "12,5" and an empty
    // text raise instead of giving 0.
    if (isStringType(m_type)) {
        bool ok = false;
        const int i = v.toString().trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(v.toString()));
        return i;
    }
    // Rounded half away from zero, where a cast would cut: 2.5 gives 3 and -2.5 gives -3.
    if (m_type == FieldType::Float || m_type == FieldType::BCD)
        return int(std::llround(v.toDouble()));
    return v.toInt();
}

qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (m_type == FieldType::Currency)
        return std::llround(Currency::fromScaled(v.toLongLong()).toDouble());
    if (m_type == FieldType::Float || m_type == FieldType::BCD)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    if (m_type == FieldType::Currency)
        return Currency::fromScaled(v.toLongLong()).toDouble();
    // Both decimal marks are accepted, but spaces inside the number are not removed here, so "1
    // 234" raises, and so does an empty text.
    if (isStringType(m_type)) {
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' nie jest poprawną liczbą").arg(v.toString()));
        return d;
    }
    // A date as a number is the count of days from 30 December 1899: 1 January 1900 gives 2.
    if (m_type == FieldType::Date)
        return double(QDate(1899, 12, 30).daysTo(v.toDate()));
    return v.toDouble();
}

Currency Field::asCurrency() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // The scaled integer is taken directly, without a detour through double, so an amount is
    // returned exactly as stored.
    if (m_type == FieldType::Currency)
        return Currency::fromScaled(v.toLongLong());
    return Currency::fromDouble(asFloat());
}

void Field::setAsCurrency(Currency c)
{
    // The value travels as a Currency variant, which lets convert tell an amount from a plain
    // number and take its scaled value unchanged.
    setValue(QVariant::fromValue(c));
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (m_type == FieldType::Boolean)
        return v.toBool();
    // Only these three words read as true; other text is false and raises nothing.
    if (isStringType(m_type)) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("T") || s == QLatin1String("TRUE") || s == QLatin1String("TAK");
    }
    return v.toDouble() != 0;
}

QDate Field::asDate() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    // The choice goes by the type of the stored value, not of the field, so a text field holding a
    // date works too. Text that can't be read gives an invalid date, not an error.
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return parseDate(v.toString());
}

QTime Field::asTime() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return {};
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return parseDateTime(v.toString());
}

// ---- text -------------------------------------------------------------------------

namespace {

// Toolkit date patterns (d, m, y, h, n, s) into Qt's (d, M, y, h, m, s).
QString qtDatePattern(const QString &fmt)
{
    QString out;
    out.reserve(fmt.size());
    bool inQuote = false;
    for (int i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        // Either kind of quote becomes Qt's single quote, and letters between quotes are copied
        // unchanged, so a literal "r." is not taken for part of the pattern.
        if (c == u'"' || c == u'\'') {
            inQuote = !inQuote;
            out += QLatin1Char('\'');
            continue;
        }
        if (inQuote) {
            out += c;
            continue;
        }
        switch (c.toLower().unicode()) {
        // Month and minute trade letters: m is always the month and n the minute, so "dd.mm.yyyy
        // hh:nn" becomes "dd.MM.yyyy hh:mm". Capitals are folded first, so "DD" works as "dd".
        case u'm': out += QLatin1Char('M'); break;
        case u'n': out += QLatin1Char('m'); break;
        case u'y': out += QLatin1Char('y'); break;
        case u'd': out += QLatin1Char('d'); break;
        case u'h': out += QLatin1Char('h'); break;
        case u's': out += QLatin1Char('s'); break;
        default: out += c;
        }
    }
    return out;
}

} // namespace

namespace {

// One section of a number pattern taken apart: what stands before and after
// the digit places, and how many digits it asks for.
struct WzorLiczby {
    bool liczbowy = false;   // has digit places at all
    QString tekst;           // the section as written (thousands spaces made commas)
    QString prefix, suffix;
    // Places marked 0 are always shown and places marked # only when needed: "0.0#" gives minInt
    // 1, minFrac 1 and maxFrac 2.
    int minFrac = 0, maxFrac = 0, minInt = 0;
    bool grouping = false;
};

WzorLiczby rozbierzWzorLiczby(const QString &sekcja)
{
    WzorLiczby w;
    w.tekst = sekcja;
    // Spaces between digit places group thousands, as a comma does
    // ("### ### ##0.00" is "#,##0.00").
    static const QRegularExpression odstepy(QStringLiteral("(?<=[#0]) +(?=[#0])"));
    // Only spaces with a digit place on both sides are replaced. In "# ##0.00 zł" the first space
    // becomes a comma, while the one before "zł" stays in the suffix.
    w.tekst.replace(odstepy, QStringLiteral(","));
    // Split into prefix, numeric part and suffix.
    static const QRegularExpression czesci(QStringLiteral("^([^#0,.]*)([#0,.]+)(.*)$"));
    const auto m = czesci.match(w.tekst);
    // A section without digit places is fixed text; liczbowy stays false and formatFloat returns
    // the section as it is.
    if (!m.hasMatch())
        return w;
    w.liczbowy = true;
    w.prefix = m.captured(1);
    w.suffix = m.captured(3);
    const bool blanki = m.captured(2).contains(QLatin1Char(' '));
    const QString num = QString(m.captured(2)).remove(QLatin1Char(' '));
    const qsizetype dot = num.indexOf(QLatin1Char('.'));
    const QString intPart = dot >= 0 ? num.left(dot) : num;
    const QString fracPart = dot >= 0 ? num.mid(dot + 1) : QString();
    w.minFrac = int(fracPart.count(QLatin1Char('0')));
    w.maxFrac = int(fracPart.size());
    w.grouping = intPart.contains(QLatin1Char(',')) || blanki;
    w.minInt = int(intPart.count(QLatin1Char('0')));
    return w;
}

// Forms show the same few patterns over and over (every field on every
// change of a record): each section is taken apart once per thread.
const WzorLiczby &wzorLiczby(const QString &sekcja)
{
    // Being per thread, the cache needs no lock. The returned reference holds only until the next
    // call on the same thread, since an insert may move the entries or clear them.
    thread_local QHash<QString, WzorLiczby> znane;
    auto it = znane.constFind(sekcja);
    if (it == znane.cend()) {
        // Patterns may be built at run time, so the cache is emptied once it has passed 512
        // entries instead of growing without limit.
        if (znane.size() > 512)
            znane.clear();
        it = znane.insert(sekcja, rozbierzWzorLiczby(sekcja));
    }
    return *it;
}

} // namespace

// Picks the section for the sign, writes the absolute value with the section's digit places, then
// adds grouping, sign, prefix and suffix. "#,##0.00" turns 1234.5 into "1 234,50", with a
// non-breaking space and a decimal comma whatever the locale.
QString formatFloat(const QString &pattern, double v)
{
    // Sections "pos;neg;zero".
    QStringView pat = pattern;
    bool negSection = false;
    if (pattern.contains(QLatin1Char(';'))) {
        const QList<QStringView> sections = QStringView(pattern).split(QLatin1Char(';'));
        pat = sections.value(0);
        // A negative section shows the sign in its own way, so no minus is added later:
        // "0.00;(0.00)" gives "(5,00)" for -5. An empty or absent section falls back to the first
        // one, minus included.
        if (v < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
            pat = sections[1];
            negSection = true;
        } else if (v == 0 && sections.size() > 2 && !sections[2].isEmpty()) {
            pat = sections[2];
        }
    }
    const WzorLiczby &w = wzorLiczby(pat.toString());
    if (!w.liczbowy)
        return w.tekst;
    const QString &prefix = w.prefix, &suffix = w.suffix;
    const int minFrac = w.minFrac, maxFrac = w.maxFrac, minInt = w.minInt;
    const bool grouping = w.grouping;

    const double a = std::fabs(v);
    QString digits;
    // With optional places the shortest exact text is tried first, so a pattern with twenty #
    // places shows 0.1 as "0,1" and not with binary noise. If it has more decimals than allowed,
    // it is dropped and the value is rounded: 1.239 under "0.##" becomes "1.24".
    if (maxFrac > minFrac) {
        digits = QString::number(a, 'f', QLocale::FloatingPointShortest);
        if (const qsizetype d = digits.indexOf(QLatin1Char('.')); d >= 0 && digits.size() - d - 1 > maxFrac)
            digits.clear();
    }
    if (digits.isEmpty())
        digits = QString::number(a, 'f', maxFrac);
    QString ip = digits, fp;
    if (const qsizetype d = digits.indexOf(QLatin1Char('.')); d >= 0) {
        ip = digits.left(d);
        fp = digits.mid(d + 1);
    }
    // Zeros in optional places go and required ones are filled in: under "0.0#", 1.201 is rounded
    // to "1.20" and shown as "1,2", while 2 becomes "2,0".
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    while (fp.size() < minFrac)
        fp += QLatin1Char('0');
    // A pattern with no 0 before the point hides a zero whole part: "#.##" shows 0.5 as ",5". For
    // a plain 0 nothing would be left, so a single "0" is put back below.
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (grouping && ip.size() > 3) {
        QString g;
        int cnt = 0;
        // Digits are counted from the right; the test on i keeps a separator from standing before
        // the first digit, so 123456 becomes "123 456". The non-breaking space keeps an amount on
        // one line, and removeGroupSpaces takes it out again on input.
        for (qsizetype i = ip.size() - 1; i >= 0; --i) {
            g.prepend(ip.at(i));
            if (++cnt % 3 == 0 && i > 0)
                g.prepend(QChar(0x00A0));
        }
        ip = g;
    }
    QString out = ip;
    if (!fp.isEmpty())
        out += QLatin1Char(',') + fp;
    if (out.isEmpty())
        out = QStringLiteral("0");
    // The sign depends on the rounded value: -0.004 under "0.00" is shown as "0,00", not "-0,00".
    const bool isZero = QString::number(a, 'f', maxFrac).toDouble() == 0;
    if (v < 0 && !negSection && !isZero)
        out.prepend(QLatin1Char('-'));
    return prefix + out + suffix;
}

QString Field::formatValue(const QVariant &v, bool display) const
{
    if (!v.isValid() || v.isNull())
        return {};
    // Without an edit format, the display format also serves for editing.
    const QString &fmt = display ? m_displayFormat : (m_editFormat.isEmpty() ? m_displayFormat : m_editFormat);
    switch (m_type) {
    case FieldType::Float:
    case FieldType::BCD:
    case FieldType::Currency: {
        const double d = m_type == FieldType::Currency ? Currency::fromScaled(v.toLongLong()).toDouble() : v.toDouble();
        if (!fmt.isEmpty())
            return formatFloat(fmt, d);
        // The default for editing leaves out the thousands spaces that the display form has.
        if (m_type == FieldType::Currency)
            return formatFloat(display ? QStringLiteral("#,##0.00") : QStringLiteral("0.00"), d);
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::LargeInt:
        if (!fmt.isEmpty())
            return formatFloat(fmt, v.toDouble());
        // Without a format the integer is printed directly; the formatted path goes through double
        // and is exact up to 2^53.
        return QString::number(v.toLongLong());
    case FieldType::Date:
        return v.toDate().toString(fmt.isEmpty() ? QStringLiteral("yyyy-MM-dd") : qtDatePattern(fmt));
    case FieldType::DateTime: {
        const QDateTime d = v.toDateTime();
        if (!fmt.isEmpty())
            return d.toString(qtDatePattern(fmt));
        return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                       : d.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case FieldType::Time:
        return v.toTime().toString(fmt.isEmpty() ? QStringLiteral("hh:mm:ss") : qtDatePattern(fmt));
    case FieldType::Boolean: {
        if (!fmt.isEmpty()) {
            // The format is a pair "true text;false text", such as "Tak;Nie". With no second part,
            // false is shown as an empty text.
            const QStringList parts = fmt.split(QLatin1Char(';'));
            return v.toBool() ? parts.value(0) : parts.value(1);
        }
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    default:
        return v.toString();
    }
}

QString Field::displayText() const
{
    // A handler replaces the formatting altogether and is called for NULL too; its second argument
    // tells display (true) from editing (false).
    if (onGetText)
        return onGetText(*this, true);
    return formatValue(value(), true);
}

QString Field::text() const
{
    if (onGetText)
        return onGetText(*this, false);
    return formatValue(value(), false);
}

void Field::setText(const QString &s)
{
    // The handler gets the text untouched, an empty one included, and is then responsible for
    // setting the value.
    if (onSetText) {
        onSetText(*this, s);
        return;
    }
    // Text typed empty is no value, for every type: a required field then
    // refuses the record.
    if (s.isEmpty()) {
        clear();
        return;
    }
    if (isNumericType(m_type)) {
        QString t = s;
        removeGroupSpaces(t);
        // Text made of spaces alone is also no value; passed on, it would be read as the number 0.
        if (t.isEmpty()) {
            clear();
            return;
        }
        m_typedText = t;
        // The typed text is there only while setValue runs. The guard clears it also when setValue
        // throws, so a refused number doesn't leave its text behind for a later change.
        const auto bezTekstu = qScopeGuard([this] { m_typedText.clear(); });
        setValue(t);
        return;
    }
    setAsString(s);
}

// Removes the ordinary, non-breaking, narrow non-breaking and thin space anywhere in the text,
// changing it in place. The second is what formatFloat puts between thousands, so a displayed
// amount can be typed or pasted back.
void removeGroupSpaces(QString &s)
{
    s.removeIf([](QChar c) {
        return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QChar(0x2009);
    });
}

} // namespace db
