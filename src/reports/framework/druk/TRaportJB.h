#pragma once
// A printout of the program: the template loaded from its file (once: the
// same file is not read again), the data sets and the variables, and the
// first zoom of its preview.
#include "platform/print/SilnikWydruku.h"

#include <QString>
#include <functional>
#include <optional>

class TdtmSprawJB;

class TRaportJB {
public:
    druk::SilnikWydruku Silnik;
    // The report module whose open report is printed (a form's printout; the
    // module outlives it): the preview names a saved file after its report
    // and closes its signatories. None: the current report module's.
    TdtmSprawJB *ModulSprawozdania = nullptr;
    // The first view of the preview: 0 default, 1 page width, 2 whole page, 3 two pages.
    int ZoomPoczatkowy = 1;
    // Lays the printout out when its preview opens (after the template
    // editor in design mode): the data sets given and the pages laid out,
    // under a progress window, say. Unset: the engine over the data sets
    // given. No printout from it (the user stopped it): no preview.
    std::function<std::optional<druk::PrzygotowanyWydruk>(TRaportJB &raport)> Przygotowanie;

    // Loads the template file `nazwa` from the template folders. A missing
    // file: the message "Brak pliku definiującego wydruk sprawozdania" with
    // the name, and false. A file that cannot be read: the message "Błąd
    // odczytu pliku definiującego wydruk." with the name and the fault, and
    // false.
    bool WczytajWydruk(const QString &nazwa);
    // Reads the loaded file again (after it was edited); false as above.
    bool PrzeladujWydruk();
    // The full path of the loaded template; empty before the first load.
    const QString &PlikZaladowany() const { return m_plik; }
    // How many times a template file was actually read (load-once checks).
    int LiczbaOdczytow() const { return m_odczyty; }

private:
    bool wczytaj(const QString &sciezka, const QString &nazwa);
    QString m_plik;
    int m_odczyty = 0;
};
