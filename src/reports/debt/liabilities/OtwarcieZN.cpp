#include "reports/debt/liabilities/OtwarcieZN.h"

#include "reports/framework/formularz/komorki/SesjaFormularza.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/db/MemTable.h"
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
    if (auto *m = qobject_cast<TdtmSprawJB_ZN *>(dtmSprawJB()))
        zapisywalna(m, typ);
    else
        zapisywalna(dtmSprawJB_ZN(), typ);
    SesjaFormularza::Otworz({typ, zBufora, 0, idBufora}, KontekstSesjiProgramu(), [&utworz](TdtmSprawJB &m) {
        return utworz(SesjaFormularza::ModulRodziny<TdtmSprawJB_ZN>(m));
    });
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
