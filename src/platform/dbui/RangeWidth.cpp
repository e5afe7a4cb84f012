#include "platform/dbui/RangeWidth.h"

#include "platform/db/Field.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

namespace db {

namespace {

// A width laid out, with what it depends on: the field's type and formats,
// its range's ends and the font.
struct RangeWidthEntry {
    FieldType type;
    QVariant min, max;
    QString displayFormat, editFormat;
    QFont font;
    int width;

    bool matches(const Field &f, const QFont &fnt) const
    {
        return type == f.dataType() && min == f.minValue() && max == f.maxValue() && displayFormat == f.displayFormat()
            && editFormat == f.editFormat() && font == fnt;
    }
};

} // namespace

int widestRangeText(const Field &f, const QFont &font)
{
    if (!isNumericType(f.dataType()) || (!f.minValue().isValid() && !f.maxValue().isValid()))
        return 0;
    // Forms ask on every layout of their columns and boxes, and on every
    // record a box shows: each range, formats and font is laid out once.
    // A program has a handful of ranges.
    static std::vector<RangeWidthEntry> widths;
    for (const RangeWidthEntry &e : widths)
        if (e.matches(f, font))
            return e.width;
    const QFontMetrics fm(font);
    int width = 0;
    for (const QVariant &v : {f.minValue(), f.maxValue()})
        if (v.isValid())
            for (const bool display : {true, false})
                width = std::max(width, fm.horizontalAdvance(f.formatValue(v, display)));
    if (widths.size() >= 64)
        widths.erase(widths.begin());
    widths.push_back({f.dataType(), f.minValue(), f.maxValue(), f.displayFormat(), f.editFormat(), font, width});
    return width;
}

} // namespace db
