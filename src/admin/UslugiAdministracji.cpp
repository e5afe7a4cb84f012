#include "admin/UslugiAdministracji.h"

#include "admin/StartWiz.h"
#include "admin/dmZarzGrpJB.h"
#include "core/UslugiSesji.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/dmSprawJB.h"

int ZarejestrujSprawozdanieWOkresie(db::Database &baza, const QString &typSpr, int idJst, int podtyp,
                                    const QString &okres, const QString &rok, int idJb)
{
    // A planned type is registered from its plan position; without one
    // nothing can be registered for it here.
    if (podtyp == -1) {
        if (uTypySpr::JestZPlanu(typSpr))
            return 0;
        podtyp = 0;
    }
    db::Query jest(nullptr, &baza);
    jest.setSql(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE ID_JB=:ID_JB AND ID_JST=:ID_JST AND ROK=:ROK AND "
                               "OKRES=:OKRES AND OKRES2=0 AND TYPSPR=:TYPSPR AND PODTYP=:PODTYP AND CZAST=0"));
    jest.paramByName(QStringLiteral("ID_JB")).setAsInteger(idJb);
    jest.paramByName(QStringLiteral("ID_JST")).setAsInteger(idJst);
    jest.paramByName(QStringLiteral("ROK")).setAsString(rok);
    jest.paramByName(QStringLiteral("OKRES")).setAsString(okres);
    jest.paramByName(QStringLiteral("TYPSPR")).setAsString(typSpr);
    jest.paramByName(QStringLiteral("PODTYP")).setAsInteger(podtyp);
    jest.open();
    if (jest.fields(0).asInteger() > 0)
        return 0;

    // The report module works on the given database, inside its transaction.
    KontekstSesji kontekst;
    kontekst.DBi_JB = &baza;
    kontekst.DB_JB = &baza;
    kontekst.ROK = rok;
    kontekst.OKRES = okres;
    kontekst.ID_JST = idJst;
    kontekst.ID_JB = idJb;
    TdtmSprawJB modul(nullptr, &kontekst);
    if (!modul.TypDozwolony(idJst, idJb, 0, okres, rok, typSpr)) {
        if (!modul.OstatniBlad().isEmpty())
            throw EDatabaseError(modul.OstatniBlad());
        return 0;
    }
    const int id = modul.DodajNaglowek(typSpr, idJst, 0, true, podtyp, 0, okres, rok, idJb);
    if (id <= 0)
        throw EDatabaseError(QStringLiteral("Nie udało się zarejestrować sprawozdania %1 jednostki %2: %3")
                                 .arg(typSpr)
                                 .arg(idJb)
                                 .arg(modul.OstatniBlad()));
    return id;
}

void ZarejestrujUslugiAdministracji()
{
    UslugiSesji &u = uslugi().daj<UslugiSesji>();
    u.PierwszeUruchomienie = [] { return StartWiz::PierwszeUruchomienie(); };
    u.PrzepiszGrupyDoOkresu = [](const QString &rok, const QString &okres, int okres2) {
        if (!dmZarzGrpJB::CreateDmZarzGrpJB())
            throw EAbstractError(QStringLiteral("Niepowodzenie przy dostępie do modułu zarządzania grupami JB!"));
        struct Zwolnij {
            ~Zwolnij() { dmZarzGrpJB::FreeDmZarzGrpJB(); }
        } zwolnij;
        dmZarzGrpJB::dtmZarzGrpJB()->PrzepiszGrupyDoOkresu(rok, okres, okres2);
    };
    u.ZarejestrujSprawozdanie = ZarejestrujSprawozdanieWOkresie;
}
