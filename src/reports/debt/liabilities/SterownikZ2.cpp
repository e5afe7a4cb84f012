/*
 * Adds the handlers for issued securities and foreign credits to those of SterownikZ. A new row
 * gets its number and default currency, and a post is either let through with empty amounts set to
 * zero or stopped with EAbort after the form was told. The instrument check is shared by the form
 * and the posting handler: it replaces the code and asks the form to open its chooser. The base
 * class holds the attached state, which fixes the order of calls in Podlacz and Odlacz.
 */
#include "reports/debt/liabilities/SterownikZ2.h"

#include "reports/debt/liabilities/dmSprawJB_ZN.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

namespace {

// A new row's number and currency, the number written though it is shown read-only.
void nowyWiersz(db::DataSet &ds, int lp, const QString &poleWaluty)
{
    db::Field &f = ds.fieldByName(QStringLiteral("LP"));
    // The lock is lifted for the one write and then put back as it was, so a field that was
    // writable stays writable.
    const bool tylkoNumer = f.readOnly();
    f.setReadOnly(false);
    f.setAsInteger(lp);
    f.setReadOnly(tylkoNumer);
    ds.fieldByName(poleWaluty).setAsString(KontrolaList::WalutaDomyslna());
}

} // namespace

SterownikZ2::SterownikZ2(TdtmSprawJB_ZN &modul) : SterownikZ(modul), m_okres(UkladOkresuZ::Dla(modul.Kontekst())) {}

SterownikZ2::~SterownikZ2()
{
    // The handlers set by this class have to go here: the base destructor no longer reaches this
    // override and does not clear them itself.
    SterownikZ2::Odlacz();
}

void SterownikZ2::Podlacz()
{
    // Has to come first. The base detaches through the virtual Odlacz, so on a repeated call it
    // would strip these handlers if they were already set; it also sets the state that Podlaczony
    // reads.
    SterownikZ::Podlacz();
    TdtmSprawJB_ZN &m = Modul();
    m.MemZ2PW->afterInsert = [this](db::DataSet &ds) {
        if (Wczytuje())
            return;
        m_papiery.Oznacz();
        if (Zdarzenia)
            nowyWiersz(ds, WierszPapieru ? WierszPapieru() : ds.recordCount() + 1, QStringLiteral("PWE"));
        // Called for each insert outside a load, even with Zdarzenia off, when the row gets no
        // number or currency.
        if (NowyPapier)
            NowyPapier();
    };
    m.MemZ2KZ->afterInsert = [this](db::DataSet &ds) {
        if (Wczytuje())
            return;
        m_zagraniczne.Oznacz();
        if (Zdarzenia)
            nowyWiersz(ds, WierszKredytu ? WierszKredytu() : ds.recordCount() + 1, QStringLiteral("KZW"));
    };
    m.MemZ2PW->beforePost = [this](db::DataSet &ds) { przedZapisemPapieru(ds); };
    m.MemZ2KZ->beforePost = [this](db::DataSet &ds) { przedZapisemKredytu(ds); };
}

void SterownikZ2::Odlacz()
{
    // Runs before the base Odlacz, after which Podlaczony is false and these handlers would stay
    // on the tables.
    if (Podlaczony())
        for (db::MemTable *t : {Modul().MemZ2PW, Modul().MemZ2KZ}) {
            t->afterInsert = {};
            t->beforePost = {};
        }
    SterownikZ::Odlacz();
}

void SterownikZ2::przedZapisemPapieru(db::DataSet &ds)
{
    if (Wczytuje())
        return;
    if (Pokazany && Zdarzenia) {
        if (const auto n = KontrolaList::SprawdzPapier(ds, PoleInstrumentu())) {
            // The form is told first, while the row still holds the refused values.
            if (OdrzuconyWiersz)
                OdrzuconyWiersz(ds, *n);
            if (n->instrument) {
                // May put the default instrument into the row and open the chooser. For a stored
                // row the cancel below then discards that code with the other changes; a new row
                // keeps it.
                SprawdzInstrument(false);
                // A stored row gets its former values back; a new one stays to be mended.
                if (ds.state() != db::DataSetState::Insert)
                    ds.cancel();
            }
            throw EAbort();
        }
    }
    uRTUtilsJB::ZerujPustePola(&ds);
}

void SterownikZ2::przedZapisemKredytu(db::DataSet &ds)
{
    if (Wczytuje())
        return;
    if (Pokazany && Zdarzenia) {
        if (const auto n = KontrolaList::SprawdzKredyt(ds)) {
            if (OdrzuconyWiersz)
                OdrzuconyWiersz(ds, *n);
            // Stops the post and leaves the row in edit with what was typed, as nothing is
            // cancelled here.
            throw EAbort();
        }
    }
    uRTUtilsJB::ZerujPustePola(&ds);
}

bool SterownikZ2::SprawdzInstrument(bool wymus)
{
    db::MemTable &pw = *Modul().MemZ2PW;
    // An empty table is turned away unless a row is being edited, so the first row can be checked
    // before it is posted.
    if (!Zapisywalny || !pw.active() || (pw.isEmpty() && !pw.isEditing()))
        return false;
    db::Field &pi = pw.fieldByName(PoleInstrumentu());
    const QString kod = pi.asString().trimmed();
    bool znany = false;
    for (const auto &[skrot, nazwa] : Instrumenty())
        znany = znany || skrot == kod;
    // The message is for a typed code that is not on the list. An empty one goes straight to the
    // default and the chooser, and so does any code when `wymus` is on.
    if (!znany && !wymus && !kod.isEmpty())
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Podaj wartość ze słownika."), ui::Button::Ok);
    if (znany && !wymus)
        return false;
    if (!pw.isEditing())
        pw.edit();
    // The first entry of the list is the default. The row is left in edit, so the choice that
    // follows goes into the same unposted change.
    pi.setAsString(Instrumenty().first().first);
    if (OtworzWyborInstrumentu)
        OtworzWyborInstrumentu();
    return true;
}

void SterownikZ2::UstawWalute(db::DataSet &lista, const QString &pozycja)
{
    if (!lista.active() || lista.readOnly())
        return;
    if (!lista.isEditing())
        lista.edit();
    // The list is told by its fields: one with KZW is the foreign credits, otherwise the currency
    // goes to PWE of the securities. The row is not posted here.
    const QString pole = lista.findField(QStringLiteral("KZW")) ? QStringLiteral("KZW") : QStringLiteral("PWE");
    lista.fieldByName(pole).setAsString(KontrolaList::KodWaluty(pozycja));
}
