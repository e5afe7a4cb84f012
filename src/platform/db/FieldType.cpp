/*
 * Names and groups the field types and rounds money to cents. The group tests are plain membership
 * checks with no shared state: the numeric test builds on the integer test, so an integer type
 * added there counts as numeric too, while the simple-type list is separate and has to be extended
 * by hand. Rounding stays in scaled 64-bit integers, so no floating-point error enters.
 */
#include "platform/db/FieldType.h"

namespace db {

QString fieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Unknown: return QStringLiteral("Unknown");
    case FieldType::String: return QStringLiteral("String");
    case FieldType::FixedChar: return QStringLiteral("FixedChar");
    case FieldType::SmallInt: return QStringLiteral("SmallInt");
    case FieldType::Integer: return QStringLiteral("Integer");
    case FieldType::Word: return QStringLiteral("Word");
    case FieldType::LargeInt: return QStringLiteral("LargeInt");
    case FieldType::AutoInc: return QStringLiteral("AutoInc");
    case FieldType::Float: return QStringLiteral("Float");
    case FieldType::Currency: return QStringLiteral("Currency");
    case FieldType::BCD: return QStringLiteral("BCD");
    case FieldType::Boolean: return QStringLiteral("Boolean");
    case FieldType::Date: return QStringLiteral("Date");
    case FieldType::Time: return QStringLiteral("Time");
    case FieldType::DateTime: return QStringLiteral("DateTime");
    case FieldType::Memo: return QStringLiteral("Memo");
    case FieldType::Blob: return QStringLiteral("Blob");
    }
    return {};
}

bool isIntegerType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::Word
        || t == FieldType::LargeInt || t == FieldType::AutoInc;
}

bool isNumericType(FieldType t)
{
    return isIntegerType(t) || t == FieldType::Float || t == FieldType::Currency || t == FieldType::BCD;
}

bool isStringType(FieldType t)
{
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo;
}

// FixedChar, BCD, Memo, Blob and Unknown fall to the default and are refused, although FixedChar
// and Memo count as string types and BCD as numeric.
bool isSimpleType(FieldType t)
{
    switch (t) {
    case FieldType::String: case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word:
    case FieldType::Boolean: case FieldType::Float: case FieldType::Currency: case FieldType::Date:
    case FieldType::Time: case FieldType::DateTime: case FieldType::AutoInc: case FieldType::LargeInt:
        return true;
    default:
        return false;
    }
}

Currency Currency::roundedToCents() const
{
    // 1 cent = 100 units of 1/10000.
    const qint64 q = m_v / 100, r = m_v % 100;
    // Integer division truncates toward zero, so r carries the sign of m_v and each sign needs its
    // own test. 12350 gives q 123, r 50 and ends as 12400; -12350 gives -123, -50 and ends as
    // -12400; 12349 drops to 12300.
    qint64 out = q;
    if (r >= 50) ++out;
    else if (r <= -50) --out;
    return fromScaled(out * 100);
}

} // namespace db
