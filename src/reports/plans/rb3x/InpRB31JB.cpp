/*
 * Makes the Rb-31 form with its tab C lock and supplies its labels. The lock is worked out from
 * the session's context before the form exists, because the base constructor takes it as an
 * argument. If a fill then drops stored tab C values, the base raises WyzerowanoC, and the next
 * activation marks the report modified and tells the user.
 */
#include "reports/plans/rb3x/InpRB31JB.h"

#include "core/Konfiguracja.h"
#include "core/dmMainJB.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "platform/ui/DialogService.h"

TfrmInpRB31JB::TfrmInpRB31JB(SesjaSprawozdania &sesja, bool blokadaC, QWidget *wlasciciel)
    : TfrmInpRb3x(sesja, QStringLiteral("RB31"), blokadaC, wlasciciel)
{
    // Cleared once the base constructor is done, so only a later fill can raise the notice.
    WyzerowanoC = false;
    UwagiZaFokusem = false;
    // Enter on tabs D and E moves on from the last value cell of their last
    // row only, read-only or not.
    EnterZTylkoDoOdczytu = {QStringLiteral("TblC"), QStringLiteral("TblF")};
    // The printout is "Podgląd", without a drop-down.
    UstawPrzyciskWydruku(QStringLiteral("Podgląd"));
}

bool TfrmInpRB31JB::BlokadaC(const KontekstSesji &k)
{
    return BlokadaZakladkiC(UstawienieBlokadyC(k.Ustawienia->PathIni), k.OKRES);
}

QList<int> TfrmInpRB31JB::UkryteStrony() const
{
    // The lists divide pages 0 to 6 between the two forms: three hidden in the 2005 form, the
    // other four in the older one.
    return Uklad().okres.wzor2005 ? QList<int>{0, 2, 4} : QList<int>{1, 3, 5, 6};
}

QString TfrmInpRB31JB::OpisPozycji(const QString &kod, const QString &par) const
{
    return InpRB31JB::OpisPozycji(Uklad().okres, kod, par);
}

void TfrmInpRB31JB::poAktywacji()
{
    if (!WyzerowanoC)
        return;
    // The flag is dropped before the dialog opens: closing a modal dialog activates the form
    // again, and with the flag still up the message would come back.
    WyzerowanoC = false;
    Sterownik().UstawZmieniony(true);
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Na zakładce \"C. Rozliczenie wyniku\" zostały \r\nwyzerowane dane. Zmiany "
                                               "zostaną uwzględnione\r\npo zapisaniu sprawozdania."),
                                ui::Button::Ok);
}

namespace InpRB31JB {

void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId)
{
    OtwarcieRb3x::Otworz(
        QStringLiteral("RB31"), zBufora, PODTYP, BufId,
        [](SesjaSprawozdania &sesja) {
            TdtmSprawJB *m = sesja.Modul();
            KontekstSesji k = m ? m->Kontekst() : sesja.Kontekst();
            // Without a module the period code is emptied, so the lock is decided from the setting
            // and an empty period.
            if (!m)
                k.OKRES.clear();
            return std::make_unique<TfrmInpRB31JB>(sesja, TfrmInpRB31JB::BlokadaC(k));
        },
        "InpRB31JB.OtworzSprawozdanie");
}

QString OpisPozycji(const OkresRb3x &okres, const QString &KOD, const QString &PAR)
{
    return UkladRb3x::Dla(QStringLiteral("RB31"), okres).Etykieta(KOD, PAR);
}

QString PodajOpisPozycji(const QString &KOD, const QString &PAR)
{
    OkresRb3x o;
    // Just these two flags come from the session; the others keep the defaults of OkresRb3x.
    o.wzor2005 = dmMainJB::JestOkresWzoru2005(QStringLiteral("RB31"));
    o.od2004 = dmMainJB::JestRokOd2004();
    return OpisPozycji(o, KOD, PAR);
}

} // namespace InpRB31JB
