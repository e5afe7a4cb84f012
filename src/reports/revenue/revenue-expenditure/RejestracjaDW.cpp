#include "reports/revenue/revenue-expenditure/RejestracjaDW.h"

#include "core/RejestrOtwieraczy.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"
#include "reports/revenue/revenue-expenditure/InpD2JB.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"

void ZarejestrujRodzineDW()
{
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[QStringLiteral("DW")] =
        RodzinaSesji{.Pobierz = [](const QString &) { return AcquireSprawJB_DW(); },
                     .Zwolnij = [] { return ReleaseSprawJB_DW(); },
                     .UtworzPozycje = {}};

    RejestrOtwieraczy::Zarejestruj(QStringLiteral("InpD2JB.OtworzSprawozdanie"), [](const ArgumentyOtwarcia &a) {
        InpD2JB::OtworzSprawozdanie(a.zBufora, a.idBufora, a.czastkowe);
    });

    // The error list reaches the open revenue form; other types go to what
    // was registered before (the expenditure form registers the same way).
    auto &lista = uslugi().daj<UslugiListyBledow>();
    lista.WierszeFormularza = [poprzednie = lista.WierszeFormularza](const QString &typ) -> db::DataSet * {
        if (typ == QLatin1String("D"))
            return InpD2JB::Formularz() ? InpD2JB::Formularz()->Wiersze() : nullptr;
        return poprzednie ? poprzednie(typ) : nullptr;
    };
    lista.UstawKolumne = [poprzednie = lista.UstawKolumne](const QString &typ, const QString &pole) {
        if (typ == QLatin1String("D")) {
            if (TfrmInpD2JB *f = InpD2JB::Formularz())
                f->UstawKolumne(pole);
            return;
        }
        if (poprzednie)
            poprzednie(typ, pole);
    };
}
