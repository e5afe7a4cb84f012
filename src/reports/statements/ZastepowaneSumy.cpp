/*
 * Describes which amounts of a sum position would be lost to summing and asks the user for
 * consent. OpisZastapienia builds one line per position; ZastapicSumami takes the collected lines
 * and shows them in a single question.
 */
#include "reports/statements/ZastepowaneSumy.h"

#include "core/ZDutils/Komunikat.h"
#include "platform/db/Field.h"

namespace sumy {

namespace {

QString kwotaTekstem(qint64 dziesieciotysieczne)
{
    // Amounts are in ten-thousandths: 12345600 stands for 1234.56.
    return db::formatFloat(QStringLiteral("#,##0.00"), double(dziesieciotysieczne) / 10000.0);
}

} // namespace

QString OpisZastapienia(const QString &nazwa, const QList<ZmianaKwoty> &zmiany)
{
    QStringList kwoty;
    for (const ZmianaKwoty &z : zmiany)
        if (z.bylo != 0 && z.bylo != z.bedzie)
            kwoty << QStringLiteral("%1 %2 → %3").arg(z.etykieta, kwotaTekstem(z.bylo), kwotaTekstem(z.bedzie));
    if (kwoty.isEmpty())
        return {};
    return nazwa.trimmed() + QStringLiteral(": ") + kwoty.join(QStringLiteral(", "));
}

bool ZastapicSumami(const QStringList &zastepowane)
{
    if (zastepowane.isEmpty())
        return true;
    // Keeps the box readable: with 13 entries, ten are listed and the last line says "(i 3
    // innych)".
    const int pokazane = 10;
    QString lista = zastepowane.mid(0, pokazane).join(QStringLiteral("\r\n"));
    if (zastepowane.size() > pokazane)
        lista += QStringLiteral("\r\n(i %1 innych)").arg(zastepowane.size() - pokazane);
    // Only an explicit Tak counts as consent; any other result returns false.
    return ZDutils::KomunikatX(QStringLiteral("Kwoty wpisane w pozycjach sumujących różnią się od sum ich pozycji "
                                              "składowych i zostaną zastąpione sumami:\r\n")
                                   + lista + QStringLiteral("\r\n\r\nZastąpić je sumami?"),
                               ZDutils::KomunikatFlaga::Potwierdzenie | ZDutils::KomunikatFlaga::TakNie
                                   | ZDutils::KomunikatFlaga::Domyslny2)
           == ZDutils::KomunikatWynik::Tak;
}

} // namespace sumy
