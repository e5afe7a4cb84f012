/*
 * Finds a template file by name, reads it into the print engine and remembers its path. Both
 * public loaders end in wczytaj, which sets m_plik only after a successful read, so a non-empty
 * path means that the engine holds that file's template.
 */
#include "reports/framework/druk/TRaportJB.h"

#include "platform/base/Errors.h"
#include "platform/print/CzytnikSzablonu.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"
#include "reports/framework/druk/SzablonyWydrukow.h"

bool TRaportJB::WczytajWydruk(const QString &nazwa)
{
    const QString sciezka = SzablonyWydrukow::Sciezka(nazwa);
    if (sciezka.isEmpty()) {
        ui::MessageRequest r;
        r.caption = ui::DialogService::standardCaption(ui::DialogKind::Custom);
        r.text = QStringLiteral("Brak pliku definiującego wydruk sprawozdania\r\n(") + nazwa + QLatin1Char(')');
        r.icon = ui::Icon::Error;
        r.buttons = {ui::Button::Ok};
        ui::dialogs().messageBox(r);
        return false;
    }
    // The template in the engine already comes from this file; PrzeladujWydruk is the way to force
    // a new read.
    if (sciezka == m_plik)
        return true;
    return wczytaj(sciezka, nazwa);
}

bool TRaportJB::PrzeladujWydruk()
{
    if (m_plik.isEmpty())
        return false;
    return wczytaj(m_plik, m_plik);
}

bool TRaportJB::wczytaj(const QString &sciezka, const QString &nazwa)
{
    try {
        ui::BusyCursor kursor;
        // Counted before the read, so a failed attempt counts too.
        ++m_odczyty;
        Silnik.ustawSzablon(druk::CzytnikSzablonu::czytajPlik(sciezka));
        m_plik = sciezka;
        return true;
    } catch (const Exception &e) {
        // With the path forgotten, the next WczytajWydruk of the same file reads it again instead
        // of taking it as loaded.
        m_plik.clear();
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Błąd odczytu pliku definiującego wydruk.\r\n(")
                                                               + nazwa + QStringLiteral(")\r\n") + e.message());
        return false;
    }
}
