/*
 * Takes the folders from the configuration first and the period from the session's current record
 * second, so a session without an open record still gets its folders.
 */
#include "dispatch/ArchiwumSesji.h"

#include "core/Konfiguracja.h"
#include "core/dmMainJB.h"
#include "platform/db/MemTable.h"

#include <QDir>

namespace wysylka {

UstawieniaArchiwum UstawieniaArchiwumSesji(const KontekstSesji &k)
{
    UstawieniaArchiwum u;
    const TKonfiguracja &ustawienia = *k.Ustawienia;
    // QDir of an empty path means the current directory; without this test the work folder would
    // be placed there instead of staying unset.
    if (!ustawienia.PathTemp.isEmpty())
        u.folderRoboczy = QDir(ustawienia.PathTemp).filePath(QStringLiteral("ArchiwumJB"));
    u.folderArchiwum = ustawienia.PathArch;
    TdtmMainJB *sesja = k.Glowny();
    const db::MemTable *rekord = sesja ? sesja->MemMain : nullptr;
    // Leaving here also keeps blokadaRb34 at false, as the lock is asked for only beside a record.
    if (!rekord || !rekord->active() || rekord->isEmpty())
        return u;
    auto pole = [rekord](const char *n) { return rekord->fieldByName(QString::fromLatin1(n)).value(); };
    auto tekst = [&](const char *n) { return pole(n).toString().trimmed(); };
    OkresArchiwum &o = u.okres;
    o.rok = tekst("ROK");
    o.kod = tekst("OKRES");
    o.okres = o.kod;   // reports are stored under the session's own code
    o.okres2 = pole("Okres2").toInt();
    o.koniec = pole("DKON").toDate();
    o.wk = tekst("WK");
    o.pk = tekst("PK");
    o.gk = tekst("GK");
    o.gt = tekst("GT");
    o.zwk = tekst("ZWK");
    o.typJst = tekst("TYPJST");
    o.idJst = pole("ID_JST").toInt();
    o.blokadaRb34 = dmMainJB::JestBlokadaRb34Czast();
    return u;
}

} // namespace wysylka
