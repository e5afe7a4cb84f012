/*
 * Opens a report form in a session of its own and sees that the session is ended however the
 * opening goes. Otworz checks the period, prepares the session from the buffer or the ordinary
 * way, lets the caller create the form and shows it modally. A local guard then closes the form,
 * runs the caller's closing step and ends the session, in that order.
 */
#include "reports/framework/formularz/OtwarcieFormularza.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "core/ui/PokazModalnie.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

namespace OtwarcieFormularza {

bool OkresPolrocznyLubRoczny(const QString &kodOkresu)
{
    // The length test is needed because contains alone would also accept an empty code and the
    // whole "24".
    return kodOkresu.size() == 1 && QStringLiteral("24").contains(kodOkresu);
}

QString KomunikatOkresu()
{
    return QStringLiteral("Sprawozdanie nie jest obsługiwane w ustawionym okresie sprawozdawczo-budżetowym.");
}

bool Edytowalna(const Parametry &p)
{
    // Without a function to check rights the report opens read-only, as does one from the buffer.
    return !p.zBufora && p.kontekst.MaUprawnienie
        && p.kontekst.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
}

void Otworz(const Parametry &p)
{
    // Refused before the session is created, so there is nothing to undo.
    if (p.okresDozwolony && !p.okresDozwolony(p.kontekst.OKRES)) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, KomunikatOkresu(), ui::Button::Ok);
        return;
    }
    if (p.przedSesja)
        p.przedSesja();
    SesjaSprawozdania sesja(p.typ, p.kontekst);
    std::unique_ptr<QDialog> forma;
    // From here the session ends in every case, the form goes before it.
    struct Koniec {
        const Parametry &p;
        SesjaSprawozdania &sesja;
        std::unique_ptr<QDialog> &forma;
        // `koniec` is declared after the session and the form, so it is destroyed first, while
        // both still exist. An exception leaving a destructor would end the program, hence the
        // catches. There are two blocks so that a failure in closing the form does not skip
        // Zakoncz.
        ~Koniec()
        {
            try {
                forma.reset();
                // If preparation left no module, the closing step is not called.
                if (TdtmSprawJB *m = sesja.Modul(); m && p.poZamknieciu)
                    p.poZamknieciu(*m);
            } catch (...) {
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("OtwarcieFormularza.Otworz"),
                                              QStringLiteral("zamknięcie formularza"));
            }
            try {
                sesja.Zakoncz();
            } catch (...) {
                ZDutils::ZapiszBladWDzienniku(QStringLiteral("OtwarcieFormularza.Otworz"),
                                              QStringLiteral("zakończenie sesji"));
            }
        }
    } koniec{p, sesja, forma};
    // Only EAbort stops here; another failure goes on to the caller after `koniec` has done its
    // work.
    try {
        ui::BusyCursor klepsydra;
        const bool edytowalne = Edytowalna(p);
        if (p.zBufora)
            uRTUtilsJB::PrzygotujZBufora(sesja, p.idBufora, edytowalne, p.podtyp, p.czastka);
        else
            uRTUtilsJB::Przygotuj(sesja, edytowalne, p.podtyp, p.czastka);
        if (!sesja.Modul())
            throw EAbort();
        forma = p.utworz(sesja);
        if (!forma)
            throw EAbort();
        if (auto *inp = qobject_cast<TFrmInpJB *>(forma.get()))
            inp->Sterownik().ZBufora = p.zBufora;
        // Restored by hand because the modal form runs inside this scope and would otherwise be
        // used under the busy cursor.
        klepsydra.restore();
        if (p.przedPokazaniem)
            p.przedPokazaniem(*forma);
        PokazModalnie(*forma);
    } catch (const EAbort &) {
        // Its message, if any, was shown where it was raised.
    }
}

} // namespace OtwarcieFormularza
