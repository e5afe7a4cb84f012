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
    // A report session's print module: its own, in the buffer mode of its
    // report (a report of the buffer, or a report of the database).
    uslugi().daj<UslugiSesjiSprawozdan>().UtworzModulDruku = [](bool bufor, int bufId, ModulDrukuSesji &modul) {
        std::unique_ptr<TdtmDrukJB> nowy = dmDrukJB::NowyModulDruku();
        if (!nowy)
            return false;
        nowy->TrybBufora = bufor;
        nowy->BufId = bufor ? bufId : 0;
        modul = ModulDrukuSesji(nowy.release(), [](TdtmDrukJB *m) { delete m; });
        return true;
    };
    FunkcjeSzablonow::ZarejestrujFunkcjeFR();
}
