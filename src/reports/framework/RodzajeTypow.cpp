#include "reports/framework/RodzajeTypow.h"

namespace TypySprawozdan {

namespace {
using Plan = OpisTypuSprawozdania::Plan;
} // namespace

OpisTypuSprawozdania::Plan PlanTypu(const QString &kod)
{
    const OpisTypuSprawozdania *o = Opis(kod);
    return o ? o->plan : Plan::Brak;
}

bool JestRB3(const QString &kod)
{
    const Plan p = PlanTypu(kod);
    return p == Plan::Klasyfikacja || p == Plan::DochodyWlasne;
}

bool JestRB30do33(const QString &kod) { return PlanTypu(kod) == Plan::Klasyfikacja; }
bool JestRB34(const QString &kod) { return PlanTypu(kod) == Plan::DochodyWlasne; }

bool JestRB30do32(const QString &kod)
{
    const OpisTypuSprawozdania *o = Opis(kod);
    return o && o->rodzajWPlanie;
}

bool JestRB50RBZZZN(const QString &kod) { return PlanTypu(kod) == Plan::CzescBudzetu; }
bool JestPRB(const QString &kod) { return PlanTypu(kod) == Plan::Tytul; }

QStringList TypyPlanu()
{
    QStringList typy;
    for (const OpisTypuSprawozdania &o : Wszystkie())
        if ((o.plan == Plan::Klasyfikacja || o.plan == Plan::DochodyWlasne || o.plan == Plan::CzescBudzetu)
            && !typy.contains(o.kod))
            typy << o.kod;
    return typy;
}

bool WOkresieTypu(const QString &kod, const QDate &koniecOkresu)
{
    const OpisTypuSprawozdania *o = Opis(kod);
    if (!o)
        return true;
    if (o->przyciskOd.isValid() && !(koniecOkresu.isValid() && koniecOkresu >= o->przyciskOd))
        return false;
    return !(o->przyciskDo.isValid() && koniecOkresu.isValid() && koniecOkresu > o->przyciskDo);
}

} // namespace TypySprawozdan
