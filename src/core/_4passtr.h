#pragma once
// Small text routines used by the report stamp, the session's housekeeping
// texts and a few report helpers. Positions are 1-based; counts and widths
// below 0 count as 0.
#include <QChar>
#include <QString>

namespace _4passtr {

// The last n characters (the whole text when it is not longer).
QString RightStr(const QString &tekst, int n);
// The text preceded / followed by the fill character up to the width;
// unchanged when it is already that long.
QString PadLeftStr(const QString &tekst, int szerokosc, QChar wypelnienie);
// Every occurrence of `szukany` replaced by `zamiennik`; the result is never
// longer than the input (a longer result loses its end). Texts shorter than
// 2 characters and an empty searched text leave the input unchanged.
QString ReplaceStr(const QString &tekst, const QString &szukany, const QString &zamiennik);

} // namespace _4passtr
