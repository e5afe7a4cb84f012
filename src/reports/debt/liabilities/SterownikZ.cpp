/*
 * Attaches handlers to the module's tables that number the lists, check a contract before it is
 * posted and fill empty amounts with zero. Podlacz puts them on and Odlacz clears them; between
 * the two, each handler first asks Wczytuje and leaves the row alone while the module fills its
 * own tables. The handlers refer to this object and its counters, so they must be off before it is
 * destroyed. The remaining methods make sure that a report table has its row and restore the
 * read-only marks they lift.
 */
#include "reports/debt/liabilities/SterownikZ.h"

#include "reports/debt/liabilities/UkladFormularzaZ.h"
#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"

SterownikZ::SterownikZ(TdtmSprawJB_ZN &modul) : m_modul(&modul) {}

SterownikZ::~SterownikZ()
{
    // Clears the shared handlers only; a derived class has to take off its own in its own
    // destructor, because its override is no longer reached from here.
    SterownikZ::Odlacz();
}

bool SterownikZ::Wczytuje() const
{
    // A module that is already gone counts as loading, so the handlers do nothing and do not touch
    // it.
    return !m_modul || m_modul->Wczytuje();
}

// ---- the handlers ----------------------------------------------------------------------------------------

void SterownikZ::przedZapisemUmowy(db::DataSet &ds)
{
    if (Wczytuje())
        return;
    // The check applies only to a form that is shown with its events on. A post made by the
    // program skips it but still gets its empty amounts set to zero below.
    if (Pokazany && Zdarzenia) {
        if (const auto n = KontrolaDat::Sprawdz(ds, UkladFormularzaZ::RegulyUmow())) {
            if (OdrzuconaUmowa)
                OdrzuconaUmowa(*n);
            throw EAbort();   // the row stays in edit
        }
    }
    uRTUtilsJB::ZerujPustePola(&ds);
}

void SterownikZ::Podlacz()
{
    // A virtual call: on a second Podlacz it also takes off the handlers of the derived class, so
    // a derived Podlacz must add its own after calling this one.
    Odlacz();
    TdtmSprawJB_ZN &m = Modul();
    m_umowy = NumeracjaListy();
    m_kredyty = NumeracjaListy();
    m_papiery = NumeracjaListy();
    m_zagraniczne = NumeracjaListy();
    auto wczytuje = [this] { return Wczytuje(); };

    m.MemZ2ZB->afterInsert = [this, wczytuje](db::DataSet &ds) {
        if (wczytuje())
            return;
        // The list is marked for every insert outside a load, but the number is written only with
        // Zdarzenia on. Without a WierszUmowy callback it is the record count plus one: a count of
        // 3 gives 4.
        m_umowy.Oznacz();
        if (Zdarzenia)
            NumeracjaListy::UstawNumer(ds, WierszUmowy ? WierszUmowy() : ds.recordCount() + 1);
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
        // The lambdas keep the pointer to the counter, a member of this object, and not a
        // reference to `l`, whose table ends with this method.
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
    m_podlaczony = true;
}

void SterownikZ::Odlacz()
{
    // Does nothing when nothing is attached or the module no longer exists, so it may be called
    // repeatedly.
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
    m_podlaczony = false;
}

QList<db::MemTable *> SterownikZ::TabeleKwot(bool sekcjeCD) const
{
    TdtmSprawJB_ZN &m = Modul();
    QList<db::MemTable *> tabele{m.MemZ2, m.MemZ2PW, m.MemZ2KZ};
    if (sekcjeCD)
        tabele << m.MemZ2KP << m.MemZ2ZB;
    return tabele;
}

// ---- rows ---------------------------------------------------------------------------------------------------

void SterownikZ::JedenWiersz(db::MemTable &t)
{
    // The former read-only state is put back on success and on failure alike. On failure a
    // half-made row is cancelled first, while the table is still writable, and the exception goes
    // on to the caller.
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

void SterownikZ::UzupelnijKP()
{
    JedenWiersz(*Modul().MemZ2KP);
}

void SterownikZ::UzupelnijZ2()
{
    // Fields made read-only (the sums of the form from 2008) are filled like the rest.
    db::MemTable &z2 = *Modul().MemZ2;
    // Remembers just the fields that were read-only, so that exactly these are locked again, also
    // when filling the row fails.
    QList<db::Field *> sumy;
    for (const auto &f : z2.fieldList())
        if (f->readOnly()) {
            f->setReadOnly(false);
            sumy << f.get();
        }
    try {
        JedenWiersz(z2);
    } catch (...) {
        for (db::Field *f : std::as_const(sumy))
            f->setReadOnly(true);
        throw;
    }
    for (db::Field *f : std::as_const(sumy))
        f->setReadOnly(true);
}

bool SterownikZ::JednostkaGrupowa() const
{
    return Modul().Kontekst().JednostkaGrupowa();
}
