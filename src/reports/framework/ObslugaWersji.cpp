/*
 * Puts the user's questions and warnings around version operations that the report module carries
 * out. Undoing an approval asks first and changes last, so a refusal leaves the approval in place;
 * creating a version acts first and warns afterwards.
 */
#include "reports/framework/ObslugaWersji.h"

#include "reports/framework/dmSprawJB.h"
#include "platform/ui/DialogService.h"

namespace {

int poUtworzeniu(TdtmSprawJB &modul, int noweId)
{
    // The creating call ran as this function's argument, so the flag is read after it; an id of 0
    // skips the warning.
    if (noweId > 0 && modul.PozycjeZmienione()) {
        ui::MessageRequest m;
        m.caption = QStringLiteral("Uwaga");
        m.text = QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzic wprowadzone dane");
        m.icon = ui::Icon::Warning;
        m.buttons = {ui::Button::Ok};
        ui::dialogs().messageBox(m);
    }
    return noweId;
}

} // namespace

namespace ObslugaWersji {

bool CofnijZatwierdzenie(TdtmSprawJB &modul, int IDSPRAW)
{
    if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, QStringLiteral("Czy cofnąc zatwierdzenie sprawozdania?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    const int podpisy = modul.PodpisyElektroniczne(IDSPRAW);
    // A negative count ends the operation without a message; 0 skips the second question, while 2
    // asks it.
    if (podpisy < 0)
        return false;
    if (podpisy > 0
        && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                       QStringLiteral("Cofnięcie zatwierdzenia spowoduje usniecie podpisów elektronicznych"),
                                       ui::Button::Ok | ui::Button::Cancel)
            != ui::Button::Ok)
        return false;
    return modul.CofnijZatwierdzenie(IDSPRAW);
}

int UtworzWersje(TdtmSprawJB &modul, int IDSPRAW, const KluczSprawozdania &klucz)
{
    return poUtworzeniu(modul, modul.UtworzWersje(IDSPRAW, klucz));
}

int UtworzKorekte(TdtmSprawJB &modul, const QString &TYPSPR)
{
    return poUtworzeniu(modul, modul.UtworzKorekte(TYPSPR));
}

} // namespace ObslugaWersji
