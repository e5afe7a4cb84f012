#pragma once
// Amounts the user typed into a sum position are not replaced by the sums
// without a word: a form whose sum positions take typing lists what its sums
// would change and asks before it sums.
#include <QList>
#include <QString>
#include <QStringList>

namespace sumy {

// One amount of a sum position: what it holds and what the sums make of it,
// in ten-thousandths.
struct ZmianaKwoty {
    QString etykieta;   // "stan na początek"
    qint64 bylo = 0;
    qint64 bedzie = 0;
};

// "name: label old → new, label old → new" for the amounts the sums would
// replace; an amount left at zero or already holding its sum loses nothing
// (empty when no amount of the position would be lost).
QString OpisZastapienia(const QString &nazwa, const QList<ZmianaKwoty> &zmiany);

// True when nothing typed would be replaced, or the user says the sums take
// the place of the listed amounts (the first ten shown, the rest counted).
bool ZastapicSumami(const QStringList &zastepowane);

} // namespace sumy
