#pragma once
// How wide the widest number of a field's range is written: the longer of
// its ends as shown (display and edit texts), sign included. A grid's column
// and a box of a number with a range are at least so wide that the largest
// and the most negative amount are shown whole.
class QFontMetrics;

namespace db {

class Field;

// The width of the widest text of `f`'s range in `fm`; 0 when `f` is no
// number or has no range.
int widestRangeText(const Field &f, const QFontMetrics &fm);

} // namespace db
