/*
 * Connects the administration to the core session: ZarejestrujUslugiAdministracji fills the
 * session's service slots, through which the core then calls the code here. Registering a report
 * settles the key first, then looks for an existing entry, asks whether the type is allowed and
 * only then writes; 0 means nothing was registered.
 */
#include "admin/UslugiAdministracji.h"

#include "admin/Param.h"
#include "admin/StartWiz.h"
#include "admin/dmZarzGrpJB.h"
#include "core/UslugiSesji.h"
#include "core/uTypySpr.h"
#include "platform/base/Errors.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "reports/framework/NaglowkiSprawozdan.h"

int ZarejestrujSprawozdanieWOkresie(db::Database &baza, KluczSprawozdania klucz)
{
    // A planned type is registered from its plan position; without one
    // nothing can be registered for it here.
    if (klucz.PODTYP == -1) {
        if (uTypySpr::JestZPlanu(klucz.TYPSPR))
            return 0;
        klucz.PODTYP = 0;
    }
    // A report of the period itself, the whole unit's.
    klucz.okres.OKRES2 = 0;
    // The key is a copy, so the caller's stays unchanged. These zeros must be set before the
    // count, which tests the same constants; otherwise the check and dodajNaglowek could refer to
    // different reports.
    klucz.CZAST = 0;
    if (db::scalar(baza,
                   QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT WHERE ID_JB=? AND ID_JST=? AND ROK=? AND OKRES=? AND "
                                  "OKRES2=0 AND TYPSPR=? AND PODTYP=? AND CZAST=0"),
                   {klucz.ID_JB, klucz.ID_JST, klucz.okres.ROK, klucz.okres.OKRES, klucz.TYPSPR, klucz.PODTYP})
            .toInt()
        > 0)
        return 0;

    // The registry works on the given database, inside its transaction.
    NaglowkiSprawozdan naglowki(baza);
    if (!naglowki.typDozwolony(klucz))
        return 0;
    try {
        return naglowki.dodajNaglowek(klucz, true);
    } catch (const std::exception &e) {
        // An Exception carries its text as a QString; another std::exception has only bytes in the
        // local encoding.
        const auto *x = dynamic_cast<const Exception *>(&e);
        throw EDatabaseError(QStringLiteral("Nie udało się zarejestrować sprawozdania %1 jednostki %2: %3")
                                 .arg(klucz.TYPSPR)
                                 .arg(klucz.ID_JB)
                                 .arg(x ? x->message() : QString::fromLocal8Bit(e.what())));
    }
}

void ZarejestrujUslugiAdministracji()
{
    UslugiSesji &u = uslugi().daj<UslugiSesji>();
    u.PierwszeUruchomienie = [] { return StartWiz::PierwszeUruchomienie(); };
    u.DaneInstalacji = [] { Param::PokazParametry(0, true); };
    u.PrzepiszGrupyDoOkresu = [](const OkresSprawozdawczy &okres) {
        if (!dmZarzGrpJB::CreateDmZarzGrpJB())
            throw EAbstractError(QStringLiteral("Niepowodzenie przy dostępie do modułu zarządzania grupami JB!"));
        // Declared only after the module was created, so it is released on leaving, also when the
        // copying throws.
        struct Zwolnij {
            ~Zwolnij() { dmZarzGrpJB::FreeDmZarzGrpJB(); }
        } zwolnij;
        dmZarzGrpJB::dtmZarzGrpJB()->PrzepiszGrupyDoOkresu(okres.ROK, okres.OKRES, okres.OKRES2);
    };
    u.ZarejestrujSprawozdanie = ZarejestrujSprawozdanieWOkresie;
}
