/*
 * Cuts, pads and replaces text; the replacement scans once from left to right and does not search
 * inserted text again.
 */
#include "core/_4passtr.h"

namespace _4passtr {

QString RightStr(const QString &tekst, int n)
{
    return tekst.right(qMax(0, n));
}

QString PadLeftStr(const QString &tekst, int szerokosc, QChar wypelnienie)
{
    if (tekst.size() >= szerokosc)
        return tekst;
    return QString(szerokosc - tekst.size(), wypelnienie) + tekst;
}

QString ReplaceStr(const QString &tekst, const QString &szukany, const QString &zamiennik)
{
    if (tekst.size() < 2 || szukany.isEmpty())
        return tekst;
    QString wynik;
    wynik.reserve(tekst.size());
    qsizetype i = 0;
    // Stops at the input's length, since the rest would be cut: "aab" with "a" replaced by "xx"
    // gives "xxx".
    while (i < tekst.size() && wynik.size() < tekst.size()) {
        if (QStringView(tekst).mid(i).startsWith(szukany)) {
            wynik += zamiennik;
            i += szukany.size();
        } else {
            wynik += tekst.at(i);
            ++i;
        }
    }
    return wynik.left(tekst.size());
}

} // namespace _4passtr
