#include "platform/dbui/RangeWidth.h"

#include "platform/db/Field.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <algorithm>

namespace db {

namespace {

// What the width depends on: the field's type and formats, its range's ends
// and the font.
QString rangeWidthKey(const Field &f, const QFont &font)
{
    QString k = QString::number(int(f.dataType()));
    for (const QVariant &v : {f.minValue(), f.maxValue()}) {
        k += QChar(0x1f);
        if (v.isValid())
            k += QString::number(v.typeId()) + u':' + (v.isNull() ? QStringLiteral("null") : v.toString());
    }
    k += QChar(0x1f) + f.displayFormat() + QChar(0x1f) + f.editFormat() + QChar(0x1f) + font.key();
    return k;
}

} // namespace

int widestRangeText(const Field &f, const QFont &font)
{
    if (!isNumericType(f.dataType()) || (!f.minValue().isValid() && !f.maxValue().isValid()))
        return 0;
    // Forms ask on every layout of their columns and boxes, and on every
    // record a box shows: each range, formats and font is laid out once.
    static QHash<QString, int> widths;
    const QString key = rangeWidthKey(f, font);
    if (const auto it = widths.constFind(key); it != widths.cend())
        return *it;
    const QFontMetrics fm(font);
    int width = 0;
    for (const QVariant &v : {f.minValue(), f.maxValue()})
        if (v.isValid())
            for (const bool display : {true, false})
                width = std::max(width, fm.horizontalAdvance(f.formatValue(v, display)));
    if (widths.size() >= 1024)
        widths.clear();
    widths.insert(key, width);
    return width;
}

} // namespace db
