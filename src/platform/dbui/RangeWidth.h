#pragma once
// How wide the widest number of a field's range is written: the longer of
// its ends as shown (display and edit texts), sign included. A grid's column
// and a box of a number with a range are at least so wide that the largest
// and the most negative amount are shown whole.
class QFont;

namespace db {

class Field;

// The width of the widest text of `f`'s range in `font`; 0 when `f` is no
// number or has no range. Widgets of the program's thread only.
int widestRangeText(const Field &f, const QFont &font);

} // namespace db
