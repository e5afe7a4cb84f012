/*
 * Wires the Rb-3x forms to the Rb module through callbacks, so the forms need no direct knowledge
 * of that module. Registration calls no report operation: it stores lambdas that look the module
 * up when they run. After the operations and openers are set, the type descriptions already
 * declared are copied, given label functions and declared again. The types must therefore be
 * declared before ZarejestrujRodzineRb3x runs, because a type that is not found is passed over
 * without a message.
 */
#include "reports/plans/rb3x/RejestracjaRb3x.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/sesja/RejestracjaRodziny.h"
#include "reports/plans/rb/RejestracjaRB.h"
#include "reports/plans/rb/dmSprawJB_RB.h"
#include "platform/db/MemTable.h"
#include "reports/plans/rb3x/InpRB30JB.h"
#include "reports/plans/rb3x/InpRB31JB.h"
#include "reports/plans/rb3x/InpRB32JB.h"
#include "reports/plans/rb3x/InpRB33JB.h"
#include "reports/plans/rb3x/InpRB34JB.h"
#include "reports/plans/rb3x/UkladRb3x.h"

namespace {

// May give null when there is no module instance, so each lambda below tests the result before
// using it.
TdtmSprawJB_RB *modul()
{
    return ModulSprawozdan<TdtmSprawJB_RB>::Instancja();
}

} // namespace

void ZarejestrujRodzineRb3x()
{
    OtwarcieRb3x::Kontekst() = [] { return ModulSprawozdan<TdtmSprawJB_RB>::Kontekst(); };
    // This is a reference to the forms' shared set of operations. The assignments below reach the
    // forms directly, and a copy here would leave them without the operations.
    ZbiorczeRb3x &z = TfrmInpRb3x::Zbiorowe();
    z.sumujZbiorcze = [](const QString &typ, int podtyp) -> db::DataSet * {
        TdtmSprawJB_RB *m = modul();
        // Null stands both for a missing module and for a failed summation. On success the caller
        // gets the module's own memRB3xZbior, the same data set that sumujGrupe returns, so a
        // later summation of either kind may replace its rows.
        return m && m->SumCollectiveRb3x(typ, podtyp) ? m->memRB3xZbior : nullptr;
    };
    z.sumujGrupe = [](const QString &typ) -> db::DataSet * {
        TdtmSprawJB_RB *m = modul();
        return m && m->GenerateGroupTotal(typ) ? m->memRB3xZbior : nullptr;
    };
    z.skladnikiZatwierdzone = [](int podtyp) {
        TdtmSprawJB_RB *m = modul();
        return m && m->CollectiveMembersApproved(podtyp);
    };
    z.otworzZbiorcze = [](int podtyp) {
        if (TdtmSprawJB_RB *m = modul())
            m->ReopenCollectiveReport(podtyp);
    };
    RejestracjaRodziny::Otwieracz(QStringLiteral("RB30"), [](const ArgumentyOtwarcia &a) {
        InpRB30JB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
    RejestracjaRodziny::Otwieracz(QStringLiteral("RB31"), [](const ArgumentyOtwarcia &a) {
        InpRB31JB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
    RejestracjaRodziny::Otwieracz(QStringLiteral("RB32"), [](const ArgumentyOtwarcia &a) {
        InpRB32JB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
    // The result is an error text, and an empty string means success. A failure without a message
    // from the module gets a general one, so that it can't be taken for success.
    z.sumujCzastkowe = [](const QString &ROK, const QString &OKRES, int ID_JB) -> QString {
        TdtmSprawJB_RB *m = modul();
        if (!m)
            return QStringLiteral("Nie otwarto modułu sprawozdań Rb.");
        if (m->SumPartialRb34(ROK, OKRES, ID_JB))
            return {};
        const QString blad = m->OstatniBlad();
        return blad.isEmpty() ? QStringLiteral("Nie udało się wczytać danych ze sprawozdań cząstkowych.") : blad;
    };
    RejestracjaRodziny::Otwieracz(QStringLiteral("RB34"), [](const ArgumentyOtwarcia &a) {
        InpRB34JB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
    RejestracjaRodziny::Otwieracz(QStringLiteral("RB33"), [](const ArgumentyOtwarcia &a) {
        InpRB33JB::OtworzSprawozdanie(a.zBufora, a.podtyp, a.idBufora);
    });
    // The group sums label the rows as the forms do (the types declared by
    // the Rb family, registered before).
    auto opisPozycji = [](const QString &kod, std::function<QString(const QString &, const QString &)> opis) {
        if (const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod)) {
            // The description is changed in a copy and declared again under the same type, which
            // keeps its other fields as the Rb family set them.
            OpisTypuSprawozdania n = *o;
            n.opisPozycjiSumy = std::move(opis);
            TypySprawozdan::Zadeklaruj(n);
        }
    };
    opisPozycji(QStringLiteral("RB30"), [](const QString &KOD, const QString &PAR) {
        QString t;
        InpRB30JB::PodajOpisPozycji(KOD, PAR, t);
        return t;
    });
    opisPozycji(QStringLiteral("RB31"), InpRB31JB::PodajOpisPozycji);
    opisPozycji(QStringLiteral("RB33"), InpRB33JB::PodajOpisPozycji);
    opisPozycji(QStringLiteral("RB34"), [](const QString &KOD, const QString &PAR) {
        QString t;
        InpRB34JB::PodajOpisPozycji(KOD, PAR, t);
        return t;
    });
    // A finding names its row, column or tab as the form shows it.
    for (const char *kod : {"RB30", "RB31", "RB32", "RB33", "RB34"})
        if (const OpisTypuSprawozdania *o = TypySprawozdan::Opis(QLatin1String(kod))) {
            OpisTypuSprawozdania n = *o;
            // The type code is captured by value, because the lambda outlives both n and the loop.
            n.nazwaPolaBledu = [typ = n.kod](const QString &pole) { return UkladRb3x::NazwaPolaBledu(typ, pole); };
            TypySprawozdan::Zadeklaruj(n);
        }
}
