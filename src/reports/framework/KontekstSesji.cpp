/*
 * Builds a KontekstSesji from the program's session module and looks up the type of its current
 * unit. Period, unit and database pointers are copied at the call, while the rights and the
 * session module are functions asked again at each use.
 */
#include "reports/framework/KontekstSesji.h"

#include "core/Konfiguracja.h"
#include "core/UprawnieniaOkna.h"
#include "core/Users.h"
#include "core/dmMainJB.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QPointer>

QString KontekstSesji::TypJednostki() const
{
    // DB_JB is preferred and DBi_JB is only the fallback.
    db::Database *baza = DB_JB ? DB_JB : DBi_JB;
    if (!baza)
        return {};
    return db::scalar(*baza,
                      QStringLiteral("SELECT TYP_JB FROM JBOBS WHERE ROK=? AND OKRES=? AND OKRES2=? AND ID_JST=? AND ID_JB=?"),
                      {ROK, OKRES, OKRES2, ID_JST, ID_JB})
        .toString()
        .trimmed();
}

KontekstSesji KontekstSesjiProgramu()
{
    KontekstSesji k;
    k.DrukujPodpisy = Konfiguracja().DrukujPodpisy;
    k.Czastkowe = Konfiguracja().Czastkowe;
    // Set before the session is tested, so a context made without a session still finds a module
    // opened later.
    k.ModulGlowny = [] { return dmMainJB::dtmMainJB(); };
    TdtmMainJB *sesja = dmMainJB::dtmMainJB();
    if (!sesja)
        return k;
    k.DBi_JB = sesja->DBi_JB.get();
    k.DB_JB = sesja->DB_JB.get();
    const db::MemTable *rekord = sesja->MemMain;
    // Without a session record the period stays empty and both unit numbers stay 0.
    if (rekord && rekord->active() && !rekord->isEmpty()) {
        auto pole = [rekord](const char *n) { return rekord->fieldByName(QString::fromLatin1(n)).value(); };
        k.ROK = pole("ROK").toString();
        k.OKRES = pole("OKRES").toString();
        k.OKRES2 = pole("Okres2").toInt();
        k.DPOCZ = pole("DPOCZ").toDate();
        k.DKON = pole("DKON").toDate();
        k.ID_JB = pole("ID_JB").toInt();
        k.ID_JST = pole("ID_JST").toInt();
        k.TYPJST = pole("TYPJST").toString();
    }
    k.MaUprawnienie = [](const QString &grupa, const QString &opcja) { return Users::MaUprawnienie(grupa, opcja); };
    k.MaDostepDoJB = [](int idJb) { return Users::MaDostepDoJB(idJb); };
    k.ZgodneHaslo = [](const QString &tekst) { return Users::ZgodneHasloUzytkownika(tekst); };
    k.PrzekazujPuste = [](const QString &typ) { return UprawnieniaOkna::PrzekazujPuste(typ); };
    k.GrupowanieOd2019 = [] { return dmMainJB::JestGrupowanieOd2019(); };
    // QPointer becomes null when the module is destroyed, so the guard then does nothing.
    k.ZablokujPoleGeneratora = [s = QPointer<TdtmMainJB>(sesja)](db::DataSet &ds) {
        if (s)
            s->ZablokujPoleGeneratora(ds);
    };
    return k;
}
