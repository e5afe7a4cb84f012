#pragma once
// The one comparison of version texts: the database version recorded in CONF
// ("WerPl", "WerP"), the version gate at start-up, the thresholds of the
// upgrade ladder and the layout versions of the schema catalogue all order
// versions with PorownajWersje.
//
// Versions are compared by their dot-separated parts, as whole numbers:
// "4.0.9" < "4.0.90" < "4.0.91" < "4.0.100", "3.9.99" < "3.9.991" < "4.0.0".
//
// Two-part versions of the 3.x releases with a second part of more than one
// digit are the old decimal numbering, in which "3.51" came after "3.5" and
// before "3.6": their second part is read digit by digit, the first digit
// being the minor number and the remaining digits the release ("3.51" is
// 3.5.1, "3.65" is 3.6.5, "3.6" is 3.6.0). Databases recorded with those
// versions therefore keep their place between "3.4" and "3.7".
//
// A missing part counts as 0 ("4.1" equals "4.1.0"; the empty text equals "0"
// and is older than every release); leading zeros do not count ("04.0.091"
// equals "4.0.91"), and a part may have any number of digits. A part that is
// not made of digits alone ("4.0.91a", "beta") sorts after every numeric part
// in its place, and two such parts compare as texts, character by character.
// Blanks around the whole text and around the parts are ignored.
//
// It lives in the base layer, header-only, because the schema catalogue of the
// data layer orders its layout versions with it too.
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>

namespace detail_wersji {

struct CzescWersji {
    bool liczba = true;
    QString tekst;   // the digits without leading zeros, or the text of a non-numeric part
};

inline bool SameCyfry(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

inline QVector<CzescWersji> CzesciWersji(const QString &wersja)
{
    QVector<CzescWersji> out;
    const QString t = wersja.trimmed();
    if (t.isEmpty())
        return out;
    QStringList czesci = t.split(QLatin1Char('.'));
    for (QString &c : czesci)
        c = c.trimmed();
    // The old decimal numbering of the 3.x releases: "3.51" is 3.5.1.
    if (czesci.size() == 2 && SameCyfry(czesci.at(0)) && czesci.at(0).toInt() == 3 && czesci.at(1).size() > 1
        && SameCyfry(czesci.at(1))) {
        const QString drugi = czesci.at(1);
        czesci = {czesci.at(0), drugi.left(1), drugi.mid(1)};
    }
    for (const QString &c : czesci) {
        CzescWersji cz;
        if (SameCyfry(c)) {
            qsizetype i = 0;
            while (i < c.size() - 1 && c.at(i) == QLatin1Char('0'))
                ++i;
            cz.tekst = c.mid(i);
        } else {
            cz.liczba = false;
            cz.tekst = c;
        }
        out << cz;
    }
    return out;
}

} // namespace detail_wersji

// Negative when a is older than b, 0 when they are the same version, positive
// when a is newer.
inline int PorownajWersje(const QString &a, const QString &b)
{
    const auto pa = detail_wersji::CzesciWersji(a);
    const auto pb = detail_wersji::CzesciWersji(b);
    const int n = int(std::max(pa.size(), pb.size()));
    detail_wersji::CzescWersji zero;
    zero.tekst = QStringLiteral("0");
    for (int i = 0; i < n; ++i) {
        const auto &x = i < pa.size() ? pa.at(i) : zero;
        const auto &y = i < pb.size() ? pb.at(i) : zero;
        if (x.liczba != y.liczba)
            return x.liczba ? -1 : 1;
        // Numbers without leading zeros: the longer is the greater.
        if (x.liczba && x.tekst.size() != y.tekst.size())
            return x.tekst.size() < y.tekst.size() ? -1 : 1;
        const int r = QString::compare(x.tekst, y.tekst, Qt::CaseSensitive);
        if (r != 0)
            return r < 0 ? -1 : 1;
    }
    return 0;
}

// a is an older version than b.
inline bool WersjaStarsza(const QString &a, const QString &b)
{
    return PorownajWersje(a, b) < 0;
}
