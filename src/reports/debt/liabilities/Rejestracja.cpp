/*
 * Declares the family's types, registers its data module under "Z", and then registers one opener
 * for each pair of type and period. Type "Z" has two openers, split at the start of the 2008
 * forms; "N" has only the one for the earlier period.
 */
#include "reports/debt/liabilities/Rejestracja.h"

#include "reports/debt/liabilities/InpN2JB.h"
#include "reports/debt/liabilities/InpZ21JB.h"
#include "reports/debt/liabilities/InpZ2JB.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"

void ZarejestrujZobowiazania()
{
    ZadeklarujTypyZN();
    RejestracjaRodziny::Rodzina(QStringLiteral("Z"),
                                RodzinaPary<ModulSprawozdan<TdtmSprawJB_ZN>>());
    // The main window chooses by the session period: these three forms, and
    // the receivables form from 2008 of its own family.
    const QDate do2007 = TypySprawozdan::PoczatekFormularzy2008.addDays(-1);
    // The two dates are adjacent days, so the periods meet without a gap or an overlap.
    const QDate od2008 = TypySprawozdan::PoczatekFormularzy2008;
    const struct {
        const char *typ;
        QDate okres;
        void (*otworz)(bool, int);
    } otwieracze[] = {
        {"Z", od2008, InpZ21JB::OtworzSprawozdanie},
        {"Z", do2007, InpZ2JB::OtworzSprawozdanie},
        {"N", do2007, InpN2JB::OtworzSprawozdanie},
    };
    for (const auto &o : otwieracze) {
        // The function pointer is copied out because the table is local and is gone when the
        // stored lambda runs.
        auto otworz = o.otworz;
        RejestracjaRodziny::Otwieracz(QString::fromLatin1(o.typ),
                                      [otworz](const ArgumentyOtwarcia &a) { otworz(a.zBufora, a.idBufora); }, o.okres);
    }
}
