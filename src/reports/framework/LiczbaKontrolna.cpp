#include "reports/framework/LiczbaKontrolna.h"

namespace {

// A number of a code; a text that is no number counts 0.
qint64 liczba(const QString &kod)
{
    bool ok = false;
    const qint64 n = kod.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

qint64 LiczbaKontrolnaRozdzialu(const QString &dzial, const QString &rozdzial, const QStringList &paragrafy)
{
    qint64 n = liczba(dzial) + liczba(rozdzial);
    for (const QString &p : paragrafy)
        n += liczba(p);
    return n;
}
