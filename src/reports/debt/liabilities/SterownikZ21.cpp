/*
 * Connects the data module's liabilities tables with the computed or checked sums and with the
 * rule for the units list. The period layout is fixed at construction; Podlacz puts two callbacks
 * on the module and Odlacz clears them. The sum methods share m_autoSumy and the inherited
 * Zapisywalny, which together decide whether totals are written or only compared.
 */
#include "reports/debt/liabilities/SterownikZ21.h"

#include "reports/debt/liabilities/ListaJednostekZ.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"

SterownikZ21::SterownikZ21(TdtmSprawJB_ZN &modul) : SterownikZ(modul), m_okres(UkladOkresuZ::Dla(modul.Kontekst())) {}

SterownikZ21::~SterownikZ21()
{
    SterownikZ21::Odlacz();
}

// ---- the handlers ----------------------------------------------------------------------------------------

void SterownikZ21::Podlacz()
{
    SterownikZ::Podlacz();
    TdtmSprawJB_ZN &m = Modul();
    // The flag is false while the module itself loads or fills the list, so NumerujDodany can tell
    // those posts from a row added by hand.
    m.MemZ2Jednostki->afterPost = [this](db::DataSet &ds) {
        ListaJednostekZ::NumerujDodany(ds, Zdarzenia && !Wczytuje());
    };
    m.PoWczytaniu = [this] {
        // A reload of a version the user may change outside the annual report.
        if (Zapisywalny)
            OproznijListeJednostek();
    };
}

void SterownikZ21::Odlacz()
{
    // Both callbacks capture this, so they must be cleared before the object goes; the destructor
    // relies on it.
    if (Podlaczony()) {
        Modul().MemZ2Jednostki->afterPost = {};
        Modul().PoWczytaniu = {};
    }
    SterownikZ::Odlacz();
}

// ---- sums ------------------------------------------------------------------------------------------------

const UkladSum &SterownikZ21::Sumy(int zakladka)
{
    return zakladka == 2 ? UkladFormularzaZ::SumyB() : UkladFormularzaZ::SumyA();
}

QSet<QString> SterownikZ21::PrzeliczSumy(int zakladka, bool licz)
{
    db::MemTable &z2 = *Modul().MemZ2;
    const bool liczyc = licz && Zapisywalny;
    QString &odmowa = m_odmowySum[zakladka == 2 ? 1 : 0];
    odmowa.clear();
    // A table locked as a whole takes no totals. The empty set returned here comes with an empty
    // refusal, so it does not mean that the sums were found to agree.
    if (liczyc && z2.readOnly())
        return {};
    return SumyKomorek::Przelicz(z2, Sumy(zakladka), liczyc, &odmowa);
}

bool SterownikZ21::UstawAutoSumy(bool automatyczne)
{
    // The question is asked only on the change from manual to automatic; choosing automatic again
    // recomputes both tabs at once.
    if (automatyczne && !m_autoSumy) {
        const QString pytanie = QStringLiteral("Przełączenie sumowania w tryb automatyczny\r\n"
                                               "spowoduje, że wszystkie sumy wprowadzone ręcznie,\r\n"
                                               "zostaną zastąpione wyliczonymi automatycznie.\r\n"
                                               "Czy chcesz kontynuować ?");
        if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, pytanie, ui::Button::Yes | ui::Button::No)
            != ui::Button::Yes)
            return false;
    }
    // The mode must be set before UstawPolaSum, which reads it through SumyTylkoDoOdczytu.
    m_autoSumy = automatyczne;
    UstawPolaSum();
    if (m_autoSumy) {
        PrzeliczSumy(1, true);
        PrzeliczSumy(2, true);
    }
    return true;
}

void SterownikZ21::UstawPolaSum()
{
    db::MemTable &z2 = *Modul().MemZ2;
    const bool tylkoDoOdczytu = SumyTylkoDoOdczytu();
    for (int zakladka : {1, 2})
        for (const QString &p : Sumy(zakladka).PolaSum())
            z2.fieldByName(p).setReadOnly(tylkoDoOdczytu);
}

// ---- rows ---------------------------------------------------------------------------------------------------

void SterownikZ21::OproznijListeJednostek()
{
    if (m_okres.roczne)
        return;
    db::MemTable &lista = *Modul().MemZ2Jednostki;
    // A row still being edited is dropped first, so that no half-entered unit is pending when the
    // table is emptied.
    if (lista.isEditing())
        lista.cancel();
    lista.emptyTable();
}

bool SterownikZ21::SumujGrupe()
{
    return Modul().LiczZbiorczeZ();
}
