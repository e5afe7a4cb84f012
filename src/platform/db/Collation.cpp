/*
 * Orders texts by the Polish alphabet and matches SQL LIKE patterns, with no state kept between
 * calls. Both comparisons rest on one weight per character; the exact one runs the case-blind one
 * first and looks at letter case only when that finds no difference. The LIKE matcher does not use
 * the weights, it only folds case.
 */
#include "platform/db/Collation.h"

#include <array>

namespace db {

namespace {

// Primary weight of a character: Polish letters are slotted right after their base
// letter; everything else keeps its upper-cased code point, shifted by 2 so that the
// slots fit in between.
inline quint32 weight(QChar c)
{
    const QChar u = c.toUpper();
    const char16_t ch = u.unicode();
    switch (ch) {
    // The shift leaves three free values after each code point: Ą gets 4 * 65 + 1 = 261, between A
    // (260) and B (264).
    case u'Ą': return (u'A' << 2) + 1;
    case u'Ć': return (u'C' << 2) + 1;
    case u'Ę': return (u'E' << 2) + 1;
    case u'Ł': return (u'L' << 2) + 1;
    case u'Ń': return (u'N' << 2) + 1;
    case u'Ó': return (u'O' << 2) + 1;
    case u'Ś': return (u'S' << 2) + 1;
    case u'Ź': return (u'Z' << 2) + 1;
    case u'Ż': return (u'Z' << 2) + 2;
    default: return quint32(ch) << 2;
    }
}

} // namespace

int polishCompareCi(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const quint32 wa = weight(a[i]), wb = weight(b[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // A text that is the beginning of the other comes first.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

int polishCompare(QStringView a, QStringView b)
{
    if (const int r = polishCompareCi(a, b))
        return r;
    // Same letters: lower case first, then by code point.
    const qsizetype n = a.size();
    // A zero from the case-blind pass means equal lengths, so one bound serves both texts.
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const bool la = a[i].isLower(), lb = b[i].isLower();
        if (la != lb)
            return la ? -1 : 1;
        return a[i].unicode() < b[i].unicode() ? -1 : 1;
    }
    return 0;
}

namespace {

inline bool sameCi(QChar a, QChar b)
{
    return a == b || a.toUpper() == b.toUpper();
}

bool likeAt(QStringView p, qsizetype pi, QStringView t, qsizetype ti, QChar esc)
{
    while (pi < p.size()) {
        QChar c = p[pi];
        // An escape character that ends the pattern has nothing to escape and falls to the rules
        // below.
        if (!esc.isNull() && c == esc && pi + 1 < p.size()) {
            if (ti >= t.size() || !sameCi(p[pi + 1], t[ti]))
                return false;
            pi += 2;
            ++ti;
            continue;
        }
        if (c == u'%') {
            while (pi < p.size() && p[pi] == u'%')
                ++pi;
            if (pi == p.size())
                return true;
            // Tries every place for the rest of the pattern: "%b" on "ab" fails at k = 0 and
            // matches at k = 1.
            for (qsizetype k = ti; k <= t.size(); ++k)
                if (likeAt(p, pi, t, k, esc))
                    return true;
            return false;
        }
        if (ti >= t.size())
            return false;
        if (c != u'_' && !sameCi(c, t[ti]))
            return false;
        ++pi;
        ++ti;
    }
    return ti == t.size();
}

} // namespace

bool sqlLike(QStringView pattern, QStringView text, QChar escape)
{
    return likeAt(pattern, 0, text, 0, escape);
}

} // namespace db
