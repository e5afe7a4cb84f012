#include "reports/framework/plany/UslugiPlanow.h"

#include "core/UslugiSesji.h"
#include "platform/base/Uslugi.h"
#include "platform/db/Statement.h"
#include "reports/framework/PlanyPoprzednie.h"
#include "reports/framework/plany/WykazPlanu.h"

void ZarejestrujUslugiPlanow()
{
    uslugi().daj<UslugiSesji>().OdtworzWykazSprawozdan = [](db::Database &baza, int idJst, int idJb,
                                                             const OkresSprawozdawczy &okres) {
        WykazPlanu::OdtworzWykazSprawozdan(baza, idJst, idJb, okres);
    };
    uslugi().daj<UslugiSesji>().PrzepiszPlan = [](db::Database &baza, const KluczSprawozdania &klucz) {
        PrzepiszPlanWOkresie(baza, klucz);
    };
}

bool PrzepiszPlanWOkresie(db::Database &baza, const KluczSprawozdania &klucz)
{
    // The unit's JST kind in the new period picks the earlier report as the
    // report session does; the dictionaries are on the same database.
    const QVariant typJst = db::scalar(
        baza, QStringLiteral("SELECT TYPJST FROM JBOBS WHERE ID_JST=? AND ID_JB=? AND ROK=? AND OKRES=? AND OKRES2=?"),
        {klucz.ID_JST, klucz.ID_JB, klucz.okres.ROK, klucz.okres.OKRES, klucz.okres.OKRES2});
    PlanyPoprzednie plany(baza, baza, klucz.okres.koniec(), typJst.isNull() ? QString() : typJst.toString().trimmed());
    return plany.przepiszPlan(klucz).skopiowano;
}
