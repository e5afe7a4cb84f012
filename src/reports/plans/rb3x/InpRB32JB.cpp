#include "reports/plans/rb3x/InpRB32JB.h"

#include <QToolButton>

TfrmInpRB32JB::TfrmInpRB32JB(SesjaSprawozdania &sesja, QWidget *wlasciciel)
    : TfrmInpRb3x(sesja, QStringLiteral("RB32"), false, wlasciciel)
{
    // Enter never moves from a grid into the control numbers' edits.
    EnterDoKontrolnej = false;
    // The printout: "Podgląd", its two templates by their own names.
    WersjeSzablonow = false;
    UstawPrzyciskWydruku(QStringLiteral("Podgląd"));
}

void TfrmInpRB32JB::PokazStanWeryfikacji(StanPrzyciskowInpJB &stan)
{
    TfrmInpRb3x::PokazStanWeryfikacji(stan);
    // Rb-32 has no worksheet export.
    btnXlsx->setVisible(false);
}

namespace InpRB32JB {

void OtworzSprawozdanie(bool zBufora, int PODTYP, int BufId)
{
    OtwarcieRb3x::Otworz(
        QStringLiteral("RB32"), zBufora, PODTYP, BufId,
        [](SesjaSprawozdania &sesja) { return std::make_unique<TfrmInpRB32JB>(sesja); }, "InpRB32JB.OtworzSprawozdanie");
}

} // namespace InpRB32JB
