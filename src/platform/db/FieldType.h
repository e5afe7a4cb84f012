#pragma once
// Field types of the data-access layer and the money type.
#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <cmath>

namespace db {

enum class FieldType {
    Unknown,
    String,     // variable text with a size
    FixedChar,  // CHAR(n)
    SmallInt,
    Integer,
    Word,
    LargeInt,
    AutoInc,    // integer filled by the storage (generator / autoincrement)
    Float,
    Currency,   // money: held as a 64-bit integer scaled by 10,000
    BCD,        // NUMERIC(p,s): held as double, rounded to its scale
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,
    Blob,
};

QString fieldTypeName(FieldType t);
bool isNumericType(FieldType t);
bool isIntegerType(FieldType t);
bool isStringType(FieldType t);     // String, FixedChar, Memo
// Types that a key list built from "*" may hold (simple, comparable values).
bool isSimpleType(FieldType t);

// Money as the toolkit's currency type: 4 decimal places in a 64-bit integer.
class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromScaled(qint64 v) { Currency c; c.m_v = v; return c; }
    static Currency fromDouble(double d) { return fromScaled(qint64(std::llround(d * 10000.0))); }
    constexpr qint64 scaled() const { return m_v; }
    double toDouble() const { return double(m_v) / 10000.0; }
    // Rounded to whole cents, half away from zero.
    Currency roundedToCents() const;
    friend constexpr bool operator==(Currency a, Currency b) { return a.m_v == b.m_v; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.m_v <=> b.m_v; }
    friend constexpr Currency operator+(Currency a, Currency b) { return fromScaled(a.m_v + b.m_v); }
    friend constexpr Currency operator-(Currency a, Currency b) { return fromScaled(a.m_v - b.m_v); }
    Currency &operator+=(Currency o) { m_v += o.m_v; return *this; }
    Currency &operator-=(Currency o) { m_v -= o.m_v; return *this; }

private:
    qint64 m_v = 0;
};

} // namespace db

Q_DECLARE_METATYPE(db::Currency)
