#include "reports/framework/druk/UslugiDrukuProgramu.h"

#include "core/ZDutils/Wzory.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"

void ZarejestrujUslugiDruku()
{
    uslugi().daj<UslugiSprawozdan>().SymbolSprawozdania = [](const QString &typ) {
        return uRTUtilsJB::SymbolSprawozdania(typ, ZDutils::JestWzor2010(QString()));
    };
    // The long name of a report type heads the error list and its printout.
    uslugi().daj<UslugiListyBledow>().NazwaSprawozdania = [](const QString &typ) {
        QString nazwa;
        uRTUtilsJB::NazwaSprawozdania(typ, nazwa, false);
        return nazwa.isEmpty() ? typ : nazwa;
    };
    // The report session's print module: one module, its buffer mode set at
    // every opening (a report of the buffer, or a report of the database).
    auto &sesja = uslugi().daj<UslugiSesjiSprawozdan>();
    sesja.UtworzModulDruku = [](bool bufor, int bufId) {
        if (!dmDrukJB::DtmDrukJBUtworz())
            return false;
        TdtmDrukJB *modul = dmDrukJB::DtmDrukJB();
        modul->TrybBufora = bufor;
        modul->BufId = bufor ? bufId : 0;
        return true;
    };
    sesja.ZwolnijModulDruku = [] { return dmDrukJB::DtmDrukJBZwolnij(); };
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
}
