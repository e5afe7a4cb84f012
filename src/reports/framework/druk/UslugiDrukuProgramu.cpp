#include "reports/framework/druk/UslugiDrukuProgramu.h"

#include "core/ZDutils/Wzory.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"

void ZarejestrujUslugiDruku()
{
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, ZDutils::JestWzor2010(QString()));
    };
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
}
