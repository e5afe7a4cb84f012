#include "reports/framework/druk/UslugiDrukuProgramu.h"

#include "core/ZDutils/Wzory.h"
#include "platform/base/Uslugi.h"
#include "reports/framework/UslugiSprawozdan.h"
#include "reports/framework/druk/FunkcjeSzablonow.h"
#include "reports/framework/druk/TPodgladForm.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"

namespace dmDrukJB {

bool PodgladBledow(int IdSpraw, const QString &tytul, const QString &stopka, const QString &poczta)
{
    if (!DtmDrukJBUtworz())
        return false;
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
    TRaportJB raport;
    if (!raport.WczytajWydruk(QStringLiteral("jb_frErr.frf")))
        return false;
    DtmDrukJB()->Bledy(raport, IdSpraw);
    raport.Silnik.ustawObslugeZmiennych([=](const QString &n, QVariant &w) {
        if (n == QLatin1String("tytul")) { w = tytul; return true; }
        if (n == QLatin1String("stopka")) { w = stopka; return true; }
        if (n == QLatin1String("poczta")) { w = poczta; return true; }
        return uRTUtilsJB::PodajZmiennaWydruku(n, w);
    });
    TPodgladForm okno;
    okno.Wyswietl(raport);
    return true;
}

} // namespace dmDrukJB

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
    // ... and the printout of its findings.
    uslugi().daj<UslugiListyBledow>().PodgladBledow = dmDrukJB::PodgladBledow;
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
    sesja.ModulDruku = [] { return dmDrukJB::DtmDrukJB(); };
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
}
