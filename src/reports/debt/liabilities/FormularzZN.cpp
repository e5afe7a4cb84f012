/*
 * Runs the steps of the first showing in a fixed order: the hook before the frame shows the form,
 * the frame's own showing, the hook after it and, for a unit group, the queued recount. Later
 * showings go to the frame alone.
 */
#include "reports/debt/liabilities/FormularzZN.h"

#include "reports/debt/liabilities/OtwarcieZN.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"

TFrmKomorkiZN::TFrmKomorkiZN(SesjaSprawozdania &sesja, TdtmSprawJB_ZN &modul, const char *kontekstPokazania,
                             QWidget *wlasciciel)
    : TFrmKomorkiJB(sesja, wlasciciel), m_modul(modul), m_kontekstPokazania(kontekstPokazania)
{
    Sterownik().ModulSprawozdania = &modul;
}

void TFrmKomorkiZN::SumujGrupe()
{
    OtwarcieZN::PrzeliczGrupe(m_modul, [this] { return LiczGrupe(); });
}

void TFrmKomorkiZN::showEvent(QShowEvent *zdarzenie)
{
    // Kept in a local because m_pokazany is already set when the steps after the base call need
    // the answer. The flag is this class's own; the base keeps another for its title.
    const bool pierwszy = !m_pokazany;
    if (pierwszy) {
        m_pokazany = true;
        PrzedPierwszymPokazaniem();
    }
    TFrmKomorkiJB::showEvent(zdarzenie);
    if (!pierwszy)
        return;
    PoPierwszymPokazaniu();
    // The recount question once the form is on the screen.
    if (JednostkaGrupowa)
        PoPokazaniuFormularza(m_kontekstPokazania, [this] { SumujGrupe(); });
}
