/*
 * Finds the form caption that a rule's field description stands for. Three attempts go from strict
 * to loose: the exact field name, the beginning of a name, then a word-by-word abbreviation of a
 * caption. The two looser ones count only when they lead to a single caption.
 */
#include "reports/framework/weryfikacja/PodpisyPol.h"

#include <QStringList>

namespace {

QStringList slowa(const QString &tekst)
{
    QStringList s;
    // Trailing dots are dropped, so "Stan pocz." gives "Stan" and "pocz"; a word made only of dots
    // disappears.
    for (QString w : tekst.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        while (w.endsWith(QLatin1Char('.')))
            w.chop(1);
        if (!w.isEmpty())
            s << w;
    }
    return s;
}

// `opis` shortens `podpis` word by word.
bool skrot(const QStringList &opis, const QStringList &podpis)
{
    if (opis.size() < 2 || podpis.isEmpty() || opis.first().compare(podpis.first(), Qt::CaseInsensitive) != 0)
        return false;
    qsizetype j = 1;
    for (qsizetype i = 1; i < opis.size(); ++i) {
        // For "Stan pocz" the search passes "na" and stops at "początek". Moving on after a match
        // keeps one caption word from serving twice and keeps the order.
        while (j < podpis.size() && !podpis.at(j).startsWith(opis.at(i), Qt::CaseInsensitive))
            ++j;
        if (j == podpis.size())
            return false;
        ++j;
    }
    return true;
}

} // namespace

QString PodpisPolaBledu(const QString &opis, const QVector<PodpisPola> &podpisy)
{
    const QString o = opis.trimmed();
    if (o.isEmpty())
        return {};
    for (const PodpisPola &p : podpisy)
        if (p.pole.compare(o, Qt::CaseInsensitive) == 0)
            return p.podpis;
    // One caption only (a field listed twice with its caption counts once).
    const auto jedyny = [&podpisy](const auto &pasuje) {
        QStringList znalezione;
        for (const PodpisPola &p : podpisy)
            if (!p.podpis.isEmpty() && pasuje(p) && !znalezione.contains(p.podpis))
                znalezione << p.podpis;
        // Two different captions make the description ambiguous, and the answer is empty rather
        // than a guess.
        return znalezione.size() == 1 ? znalezione.first() : QString();
    };
    if (!o.contains(QLatin1Char(' ')))
        if (const QString n = jedyny([&o](const PodpisPola &p) { return p.pole.startsWith(o, Qt::CaseInsensitive); });
            !n.isEmpty())
            return n;
    const QStringList s = slowa(o);
    return jedyny([&s](const PodpisPola &p) { return skrot(s, slowa(p.podpis)); });
}
