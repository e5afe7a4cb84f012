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

namespace {

TdtmSprawJB_RB *modul()
{
    return ModulSprawozdan<TdtmSprawJB_RB>::Instancja();
}

// The Rb types are declared by the Rb module's family; the forms add how
// they label a row (OpisTypuSprawozdania::opisPozycji) to each declaration.
void opisPozycji(const QString &kod, const std::function<QString(const QString &, const QString &)> &f)
{
    QVector<OpisTypuSprawozdania> opisy;
    for (const OpisTypuSprawozdania &o : TypySprawozdan::Wszystkie())
        if (o.kod == kod)
            opisy.append(o);
    for (OpisTypuSprawozdania &o : opisy) {
        o.opisPozycji = f;
        TypySprawozdan::Zadeklaruj(std::move(o));
    }
}

} // namespace

void ZarejestrujRodzineRb3x()
{
    OtwarcieRb3x::Kontekst() = [] { return ModulSprawozdan<TdtmSprawJB_RB>::Kontekst(); };
    ZbiorczeRb3x &z = TfrmInpRb3x::Zbiorowe();
    z.sumujZbiorcze = [](const QString &typ, int podtyp) -> db::DataSet * {
        TdtmSprawJB_RB *m = modul();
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
    opisPozycji(QStringLiteral("RB30"), [](const QString &kod, const QString &par) {
        QString t;
        InpRB30JB::PodajOpisPozycji(kod, par, t);
        return t;
    });
    opisPozycji(QStringLiteral("RB31"), InpRB31JB::PodajOpisPozycji);
    opisPozycji(QStringLiteral("RB33"), InpRB33JB::PodajOpisPozycji);
    opisPozycji(QStringLiteral("RB34"), [](const QString &kod, const QString &par) {
        QString t;
        InpRB34JB::PodajOpisPozycji(kod, par, t);
        return t;
    });
}
