#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"
#include "reports/revenue/revenue-expenditure/InpD2JB.h"
#include "reports/revenue/revenue-expenditure/InpW2JB.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

namespace {

// The open form of a type of the family (nullptr for other types or when none is open).
TfrmInpDW *formularz(const QString &typ)
{
    if (typ == QLatin1String("D"))
        return InpD2JB::Formularz();
    if (typ == QLatin1String("W"))
        return InpW2JB::Formularz();
    return nullptr;
}

} // namespace

void ZarejestrujRodzineDW()
{
    ZadeklarujTypyDW();
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("DW")] =
        RodzinaSesji{.Pobierz = [](const QString &) { return AcquireSprawJB_DW(); },
                     .Zwolnij = [] { return ReleaseSprawJB_DW(); },
                     .UtworzPozycje = {}};

    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpD2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpD2JB::OtworzSprawozdanie(a.zBufora, a.idBufora, a.czastkowe);
    });
    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpW2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpW2JB::OtworzSprawozdanie(a.zBufora, a.idBufora, a.czastkowe);
    });

    // The error list reaches the open revenue or expenditure form; other
    // types go to what was registered before.
    auto &lista = uslugi().daj<UslugiListyBledow>();
    lista.WierszeFormularza = [poprzednie = lista.WierszeFormularza](const QString &typ) -> db::DataSet * {
        if (typ == QLatin1String("D") || typ == QLatin1String("W")) {
            TfrmInpDW *f = formularz(typ);
            return f ? f->Wiersze() : nullptr;
        }
        return poprzednie ? poprzednie(typ) : nullptr;
    };
    lista.UstawKolumne = [poprzednie = lista.UstawKolumne](const QString &typ, const QString &pole) {
        if (typ == QLatin1String("D") || typ == QLatin1String("W")) {
            if (TfrmInpDW *f = formularz(typ))
                f->UstawKolumne(pole);
            return;
        }
        if (poprzednie)
            poprzednie(typ, pole);
    };
}
