#include "reports/debt/liabilities/OtwarcieZN.h"

#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "core/PokazModalnie.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

namespace OtwarcieZN {

namespace {

void zapisywalna(TdtmSprawJB_ZN *m, const QString &typ)
{
    if (m)
        (typ == QLatin1String("N") ? m->MemN2 : m->MemZ2)->setReadOnly(false);
}

} // namespace

void Otworz(const QString &typ, bool zBufora, int idBufora, const Utworz &utworz)
{
    auto klepsydra = std::make_unique<ui::BusyCursor>();
    if (auto *m = qobject_cast<TdtmSprawJB_ZN *>(dtmSprawJB()))
        zapisywalna(m, typ);
    else
        zapisywalna(dtmSprawJB_ZN(), typ);
    const KontekstSesji k = KontekstSesjiProgramu();
    const bool edytowalne = !zBufora && k.MaUprawnienie && k.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
    std::unique_ptr<TFrmInpJB> forma;
    auto zamknij = [&forma, &typ] {
        forma.reset();
        uRTUtilsJB::ZamknijSprawozdanie(typ);
    };
    try {
        if (zBufora)
            uRTUtilsJB::PrzygotujSprawozdanieZBufora(idBufora, edytowalne, typ, 0, 0);
        else
            uRTUtilsJB::PrzygotujSprawozdanie(edytowalne, typ, 0, 0);
        // The session made the family's module the current report module.
        auto *m = qobject_cast<TdtmSprawJB_ZN *>(dtmSprawJB());
        if (!m)
            throw EAbort();
        forma = utworz(*m);
        forma->Sterownik().ZBufora = zBufora;
        klepsydra.reset();
        PokazModalnie(*forma);
    } catch (...) {
        klepsydra.reset();
        zamknij();
        throw;
    }
    zamknij();
}

bool PrzeliczGrupe(TdtmSprawJB_ZN &modul, const std::function<bool()> &licz)
{
    if (!uRTUtilsJB::CzyEdycjaMozliwa())
        return false;
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                    QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    ui::BusyCursor klepsydra;
    const bool wynik = licz();
    klepsydra.restore();
    if (!wynik)
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Nie udało się przeliczyć sprawozdania sumarycznego.\r\n") + modul.OstatniBlad(),
                                    ui::Button::Ok);
    return wynik;
}

} // namespace OtwarcieZN
