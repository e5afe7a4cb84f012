#include "platform/dbui/RangeWidth.h"

#include "platform/db/Field.h"

#include <QFontMetrics>
#include <algorithm>

namespace db {

int widestRangeText(const Field &f, const QFontMetrics &fm)
{
    if (!isNumericType(f.dataType()))
        return 0;
    int width = 0;
    for (const QVariant &v : {f.minValue(), f.maxValue()})
        if (v.isValid())
            for (const bool display : {true, false})
                width = std::max(width, fm.horizontalAdvance(f.formatValue(v, display)));
    return width;
}

} // namespace db
