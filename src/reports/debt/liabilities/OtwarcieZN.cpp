/*
 * Prepares the parameters for the shared report opener and wraps a group recount in its question,
 * hourglass and error message. The work on the data is left to the callables passed in: `utworz`
 * makes the form once a session exists, and `licz` does the counting. In between, the code finds
 * the family's data module and unlocks the table that belongs to the report type.
 */
#include "reports/debt/liabilities/OtwarcieZN.h"

#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/db/MemTable.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

namespace OtwarcieZN {

namespace {

// Picks MemN2 for "N" and MemZ2 for every other `typ`; a null module is passed over.
void zapisywalna(TdtmSprawJB_ZN *m, const QString &typ)
{
    if (m)
        (typ == QLatin1String("N") ? m->MemN2 : m->MemZ2)->setReadOnly(false);
}

} // namespace

void Otworz(const QString &typ, bool zBufora, int idBufora, const Utworz &utworz)
{
    OtwarcieFormularza::Parametry p;
    p.typ = typ;
    p.zBufora = zBufora;
    p.idBufora = idBufora;
    p.kontekst = KontekstSesjiProgramu();
    // The module of the current report is used when it is of this family, otherwise the family's
    // own instance. `typ` is captured by value, so the callable does not depend on the caller's
    // string.
    p.przedSesja = [typ] {
        if (auto *m = qobject_cast<TdtmSprawJB_ZN *>(dtmSprawJB()))
            zapisywalna(m, typ);
        else
            zapisywalna(ModulSprawozdan<TdtmSprawJB_ZN>::Instancja(), typ);
    };
    p.utworz = [utworz](SesjaSprawozdania &sesja) -> std::unique_ptr<QDialog> {
        TdtmSprawJB &m = *sesja.Modul();
        return utworz(sesja, OtwarcieFormularza::ModulRodziny<TdtmSprawJB_ZN>(m));
    };
    OtwarcieFormularza::Otworz(p);
}

bool PrzeliczGrupe(TdtmSprawJB_ZN &modul, const std::function<bool()> &licz)
{
    // The edit check comes before the question, so a report that cannot be edited is refused
    // without a prompt.
    if (!uRTUtilsJB::CzyEdycjaMozliwa())
        return false;
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                    QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    ui::BusyCursor klepsydra;
    const bool wynik = licz();
    // The hourglass is taken off before the error box, which waits for the user.
    klepsydra.restore();
    if (!wynik)
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Nie udało się przeliczyć sprawozdania sumarycznego.\r\n") + modul.OstatniBlad(),
                                    ui::Button::Ok);
    return wynik;
}

} // namespace OtwarcieZN
