#include "reports/debt/liabilities/SterownikZ21.h"

#include "reports/debt/liabilities/ListaJednostekZ.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/DialogService.h"

SterownikZ21::SterownikZ21(TdtmSprawJB_ZN &modul) : m_modul(&modul), m_okres(UkladOkresuZ::Dla(modul.Kontekst())) {}

SterownikZ21::~SterownikZ21()
{
    Odlacz();
}

// ---- the handlers ----------------------------------------------------------------------------------------

void SterownikZ21::przedZapisemUmowy(db::DataSet &ds)
{
    if (Modul().Wczytuje())
        return;
    if (Pokazany && Zdarzenia) {
        if (const auto n = KontrolaDat::Sprawdz(ds, UkladFormularzaZ::RegulyUmow())) {
            if (OdrzuconaUmowa)
                OdrzuconaUmowa(*n);
            throw EAbort();   // the row stays in edit
        }
    }
    uRTUtilsJB::ZerujPustePola(&ds);
}

void SterownikZ21::Podlacz()
{
    Odlacz();
    TdtmSprawJB_ZN &m = Modul();
    m_umowy = NumeracjaListy();
    m_kredyty = NumeracjaListy();
    m_papiery = NumeracjaListy();
    m_zagraniczne = NumeracjaListy();
    auto wczytuje = [this] { return !m_modul || m_modul->Wczytuje(); };

    m.MemZ2ZB->afterInsert = [this, wczytuje](db::DataSet &ds) {
        if (wczytuje())
            return;
        m_umowy.Oznacz();
        if (Zdarzenia) {
            NumeracjaListy::UstawNumer(ds, WierszUmowy ? WierszUmowy() : ds.recordCount() + 1);
        }
    };
    m.MemZ2ZB->beforePost = [this](db::DataSet &ds) { przedZapisemUmowy(ds); };
    m.MemZ2KP->beforePost = [wczytuje](db::DataSet &ds) {
        if (!wczytuje())
            uRTUtilsJB::ZerujPustePola(&ds);
    };
    const struct {
        db::MemTable *tabela;
        NumeracjaListy *numeracja;
    } listy[] = {{m.MemZ2ZB, &m_umowy}, {m.MemZ2KP, &m_kredyty}, {m.MemZ2PW, &m_papiery}, {m.MemZ2KZ, &m_zagraniczne}};
    for (const auto &l : listy) {
        NumeracjaListy *n = l.numeracja;
        l.tabela->afterPost = [n, wczytuje](db::DataSet &ds) {
            if (!wczytuje())
                n->PoZapisie(ds);
        };
        l.tabela->afterDelete = [n, wczytuje](db::DataSet &ds) {
            if (!wczytuje())
                n->PoUsunieciu(ds);
        };
    }
    m.MemZ2Jednostki->afterPost = [this](db::DataSet &ds) {
        ListaJednostekZ::NumerujDodany(ds, Zdarzenia && m_modul && !m_modul->Wczytuje());
    };
    m.PoWczytaniu = [this] {
        // A reload of a version the user may change outside the annual report.
        if (Zapisywalny)
            OproznijListeJednostek();
    };
    m_podlaczony = true;
}

void SterownikZ21::Odlacz()
{
    if (!m_podlaczony || !m_modul)
        return;
    TdtmSprawJB_ZN &m = *m_modul;
    m.MemZ2ZB->afterInsert = {};
    m.MemZ2ZB->beforePost = {};
    m.MemZ2KP->beforePost = {};
    for (db::MemTable *t : {m.MemZ2ZB, m.MemZ2KP, m.MemZ2PW, m.MemZ2KZ}) {
        t->afterPost = {};
        t->afterDelete = {};
    }
    m.MemZ2Jednostki->afterPost = {};
    m.PoWczytaniu = {};
    m_podlaczony = false;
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
    if (liczyc && z2.readOnly())
        return {};
    return SumyKomorek::Przelicz(z2, Sumy(zakladka), liczyc);
}

bool SterownikZ21::UstawAutoSumy(bool automatyczne)
{
    if (automatyczne && !m_autoSumy) {
        const QString pytanie = QStringLiteral("Przełączenie sumowania w tryb automatyczny\r\n"
                                               "spowoduje, że wszystkie sumy wprowadzone ręcznie,\r\n"
                                               "zostaną zastąpione wyliczonymi automatycznie.\r\n"
                                               "Czy chcesz kontynuować ?");
        if (ui::dialogs().messageDialog(ui::DialogKind::Confirmation, pytanie, ui::Button::Yes | ui::Button::No)
            != ui::Button::Yes)
            return false;
    }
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

namespace {

// The one row of a table, empty amounts 0; the table writable meanwhile.
void jedenWiersz(db::MemTable &t)
{
    const bool tylkoDoOdczytu = t.readOnly();
    t.setReadOnly(false);
    try {
        uRTUtilsJB::UzupelnijRekord(&t);
    } catch (...) {
        if (t.isEditing())
            t.cancel();
        t.setReadOnly(tylkoDoOdczytu);
        throw;
    }
    t.setReadOnly(tylkoDoOdczytu);
}

} // namespace

void SterownikZ21::UzupelnijKP()
{
    jedenWiersz(*Modul().MemZ2KP);
}

void SterownikZ21::UzupelnijZ2()
{
    // Sum fields are filled like the rest.
    db::MemTable &z2 = *Modul().MemZ2;
    QList<db::Field *> sumy;
    for (const auto &f : z2.fieldList())
        if (f->readOnly()) {
            f->setReadOnly(false);
            sumy << f.get();
        }
    try {
        jedenWiersz(z2);
    } catch (...) {
        for (db::Field *f : std::as_const(sumy))
            f->setReadOnly(true);
        throw;
    }
    for (db::Field *f : std::as_const(sumy))
        f->setReadOnly(true);
}

void SterownikZ21::OproznijListeJednostek()
{
    if (m_okres.roczne)
        return;
    db::MemTable &lista = *Modul().MemZ2Jednostki;
    if (lista.isEditing())
        lista.cancel();
    lista.emptyTable();
}

bool SterownikZ21::SumujGrupe()
{
    return Modul().LiczZbiorczeZ();
}

bool SterownikZ21::JednostkaGrupowa() const
{
    return Modul().Kontekst().JednostkaGrupowa();
}
