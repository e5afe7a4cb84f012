#include "reports/framework/plany/UslugiPlanow.h"

#include "core/UslugiSesji.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/plany/WykazPlanu.h"

void ZarejestrujUslugiPlanow()
{
    uslugi().daj<UslugiSesji>().OdtworzWykazSprawozdan = [](db::Database &baza, int idJst, int idJb,
                                                             const OkresSprawozdawczy &okres) {
        WykazPlanu::OdtworzWykazSprawozdan(baza, idJst, idJb, okres);
    };
}
