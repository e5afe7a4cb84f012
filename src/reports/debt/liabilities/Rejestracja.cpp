#include "reports/debt/liabilities/Rejestracja.h"

#include "reports/debt/liabilities/InpN2JB.h"
#include "reports/debt/liabilities/InpZ21JB.h"
#include "reports/debt/liabilities/InpZ2JB.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "core/RejestrOtwieraczy.h"
#include "platform/base/Uslugi.h"

void ZarejestrujZobowiazania()
{
    ZadeklarujTypyZN();
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("ZN")] =
        RodzinaSesji{.Pobierz = [](const QString &) { return AcquireSprawJB_ZN(); },
                     .Zwolnij = [] { return ReleaseSprawJB_ZN(); },
                     .UtworzPozycje = {}};
    // The main window chooses by the session period: these three forms, and
    // the receivables form from 2008 of its own family.
    const struct {
        const char *nazwa;
        void (*otworz)(bool, int);
    } otwieracze[] = {
        {"InpZ21JB.OtworzSprawozdanie", InpZ21JB::OtworzSprawozdanie},
        {"InpZ2JB.OtworzSprawozdanie", InpZ2JB::OtworzSprawozdanie},
        {"InpN2JB.OtworzSprawozdanie", InpN2JB::OtworzSprawozdanie},
    };
    for (const auto &o : otwieracze) {
        auto otworz = o.otworz;
        RejestrOtwieraczy::Zarejestruj(QString::fromLatin1(o.nazwa),
                                       [otworz](const ArgumentyOtwarcia &a) { otworz(a.zBufora, a.idBufora); });
    }
}
