/*
 * Runs the opening of a report form from the period check to the end of the session. Otworz
 * prepares the session, makes the form through the caller's function, shows it modally and leaves
 * the cleanup to a local guard object. The other functions supply the period rule, its message and
 * the switch for the xlsx export.
 */
#include "reports/revenue/OtwarcieFormularza.h"

#include "core/Konfiguracja.h"
#include "core/PokazModalnie.h"
#include "reports/framework/formularz/InpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

namespace OtwarcieFormularza {

// The length check is needed because contains alone would also accept an empty code and the whole
// text "24".
bool OkresPolrocznyLubRoczny(const QString &kodOkresu)
{
    return kodOkresu.size() == 1 && QStringLiteral("24").contains(kodOkresu);
}

QString KomunikatOkresu()
{
    return QStringLiteral("Sprawozdanie nie jest obsługiwane w ustawionym okresie sprawozdawczo-budżetowym.");
}

bool EksportXlsxWlaczony(const KontekstSesji &k)
{
    if (Konfiguracja().EksportXlsx)
        return true;
    if (!k.DB_JB)
        return false;
    // A database error while reading PARAMS counts as "not enabled", so it does not stop the form
    // from opening.
    try {
        const QList<QVariantList> w = db::selectRows(*k.DB_JB, QStringLiteral("SELECT WK, PK FROM PARAMS"));
        return !w.isEmpty() && w.first().value(0).toString().trimmed() == QLatin1String("12")
            && w.first().value(1).toString().trimmed() == QLatin1String("61");
    } catch (const std::exception &) {
        return false;
    }
}

void Otworz(const Parametry &p)
{
    if (p.okresDozwolony && !p.okresDozwolony(p.kontekst.OKRES)) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, KomunikatOkresu(), ui::Button::Ok);
        return;
    }
    std::unique_ptr<TFrmInpJB> forma;
    // The session ends in every case, the form goes before it.
    struct Koniec {
        const QString &typ;
        std::unique_ptr<TFrmInpJB> &forma;
        ~Koniec()
        {
            // `koniec` is declared after `forma` and so destroyed before it. The explicit reset is
            // what makes the form go before the session it works on.
            forma.reset();
            // An exception leaving a destructor would end the program, so a failure to close is
            // dropped here.
            try {
                uRTUtilsJB::ZamknijSprawozdanie(typ);
            } catch (...) {
            }
        }
    } koniec{p.typ, forma};
    try {
        ui::BusyCursor klepsydra;
        // A buffered report is opened read-only, and so is one whose context has no rights
        // function.
        const bool edytowalne = !p.zBufora && p.kontekst.MaUprawnienie
            && p.kontekst.MaUprawnienie(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja"));
        if (p.zBufora)
            uRTUtilsJB::PrzygotujSprawozdanieZBufora(p.idBufora, edytowalne, p.typ, 0, 0);
        else
            uRTUtilsJB::PrzygotujSprawozdanie(edytowalne, p.typ, 0, 0);
        forma = p.utworz();
        forma->Sterownik().ZBufora = p.zBufora;
        if (p.przedPokazaniem)
            p.przedPokazaniem(*forma);
        klepsydra.restore();
        PokazModalnie(*forma);
    } catch (const EAbort &) {
        // Its message, if any, was shown where it was raised.
    }
}

} // namespace OtwarcieFormularza
