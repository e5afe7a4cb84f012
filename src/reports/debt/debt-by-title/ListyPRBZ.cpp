/*
 * Holds the row rules of the two PRBZ lists, apart from any widget. Podlacz hangs handlers on the
 * module's two list tables: a row the user inserts is numbered and given a currency, a post is
 * checked and either refused with EAbort or let through, and posts and deletes then update the
 * numbering. The form steers this through the flags Zapisywalne, Pokazany and UzytkownikEdytuje
 * and through callbacks. The handlers stand aside while the module is loading; PoWczytaniu then
 * renumbers both lists.
 */
#include "reports/debt/debt-by-title/ListyPRBZ.h"

#include "reports/debt/debt-by-title/PolaPRB.h"
#include "reports/debt/debt-by-title/dmSprawJB_PRB.h"
#include "reports/framework/formularz/komorki/KontrolaDat.h"
#include "reports/framework/formularz/komorki/KontrolaList.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/ui/DialogService.h"

namespace {

// A field that is not in the table gives 0, so a finding still points at a column, the first.
int kolumna(const QVector<PolaPRB::KolumnaListy> &kolumny, const QString &pole)
{
    for (int i = 0; i < kolumny.size(); ++i)
        if (kolumny.at(i).pole == pole)
            return i;
    return 0;
}

// The shared list check's finding as the column of this report's grid.
std::optional<OdmowaWiersza> odmowa(const std::optional<NaruszenieListy> &n, ListaPRBZ lista,
                                    const QVector<PolaPRB::KolumnaListy> &kolumny)
{
    if (!n)
        return std::nullopt;
    return OdmowaWiersza{lista, kolumna(kolumny, n->kolumna), n->komunikat};
}

} // namespace

ListyPRBZ::ListyPRBZ(TdtmSprawJB_PRB &modul) : m_modul(&modul) {}

ListyPRBZ::~ListyPRBZ()
{
    Odlacz();
}

db::MemTable &ListyPRBZ::tabela(ListaPRBZ lista) const
{
    return lista == ListaPRBZ::Papiery ? *Modul().MemPRBZP : *Modul().MEmPRBZK;
}

// ---- the checks ---------------------------------------------------------------------------------------

std::optional<OdmowaWiersza> ListyPRBZ::SprawdzPapier(const db::DataSet &w)
{
    return odmowa(KontrolaList::SprawdzPapier(w, QStringLiteral("PRI")), ListaPRBZ::Papiery, PolaPRB::KolumnyPapierow());
}

std::optional<OdmowaWiersza> ListyPRBZ::SprawdzKredyt(const db::DataSet &w)
{
    return odmowa(KontrolaList::SprawdzKredyt(w), ListaPRBZ::Kredyty, PolaPRB::KolumnyKredytow());
}

// ---- the handlers -------------------------------------------------------------------------------------

void ListyPRBZ::poWstawieniu(ListaPRBZ lista, db::DataSet &ds)
{
    if (Modul().Wczytuje())
        return;
    (lista == ListaPRBZ::Papiery ? m_papiery : m_kredyty).Oznacz();
    // Number and default currency are for rows the user adds. The mark set above is made for other
    // inserts too, as PoZapisie works on the same numbering object after the post.
    if (UzytkownikEdytuje) {
        NumeracjaListy::UstawNumer(ds, WierszSiatki ? WierszSiatki(lista) : ds.recordCount() + 1);
        ds.fieldByName(lista == ListaPRBZ::Papiery ? QStringLiteral("PWE") : QStringLiteral("KZW"))
            .setAsString(QStringLiteral("PLN"));
    }
    if (lista == ListaPRBZ::Papiery && UstawKolumne)
        UstawKolumne(lista, 1);
}

void ListyPRBZ::odmow(const OdmowaWiersza &o)
{
    // With Odmowa set, the callback takes over both message and cursor; otherwise the column is
    // shown first and the message after it.
    if (Odmowa) {
        Odmowa(o);
        return;
    }
    if (PokazKolumne)
        PokazKolumne(o.lista, o.kolumna);
    KontrolaDat::PokazKomunikat(o.komunikat);
}

void ListyPRBZ::przedZapisem(ListaPRBZ lista, db::DataSet &ds)
{
    if (Modul().Wczytuje())
        return;
    if (Pokazany && UzytkownikEdytuje) {
        const auto o = lista == ListaPRBZ::Papiery ? SprawdzPapier(ds) : SprawdzKredyt(ds);
        if (o && o->komunikat.isEmpty()) {
            // An instrument the list does not know: the chooser, and an
            // existing row back to what it was.
            if (PokazKolumne)
                PokazKolumne(lista, 1);
            KontrolaInstrumentu(false, 1);
            // KontrolaInstrumentu may have just put the first known code into PRI. In an existing
            // row cancel undoes that along with the other edits; a new row is kept, as cancelling
            // would drop it whole.
            if (ds.state() != db::DataSetState::Insert)
                ds.cancel();
            throw EAbort();
        }
        if (o) {
            odmow(*o);
            throw EAbort();   // the row stays in edit to be mended
        }
    }
    // Runs after the checks, which therefore see blank fields as the user left them, and also for
    // rows posted while the checks are off.
    uRTUtilsJB::ZerujPustePola(&ds);
}

void ListyPRBZ::Podlacz()
{
    // A repeated call starts over: the old handlers go and both numberings are new, with no marks
    // from before.
    Odlacz();
    TdtmSprawJB_PRB &m = Modul();
    m_papiery = NumeracjaListy();
    m_kredyty = NumeracjaListy();
    const struct {
        ListaPRBZ lista;
        NumeracjaListy *numeracja;
    } listy[] = {{ListaPRBZ::Papiery, &m_papiery}, {ListaPRBZ::Kredyty, &m_kredyty}};
    for (const auto &l : listy) {
        db::MemTable &t = tabela(l.lista);
        const ListaPRBZ lista = l.lista;
        NumeracjaListy *n = l.numeracja;
        t.afterInsert = [this, lista](db::DataSet &ds) { poWstawieniu(lista, ds); };
        t.beforePost = [this, lista](db::DataSet &ds) { przedZapisem(lista, ds); };
        t.afterPost = [this, n](db::DataSet &ds) {
            if (!Modul().Wczytuje())
                n->PoZapisie(ds);
        };
        t.afterDelete = [this, n](db::DataSet &ds) {
            if (!Modul().Wczytuje())
                n->PoUsunieciu(ds);
        };
    }
    // A reload numbers each list in the order its rows were read.
    m.PoWczytaniu = [this] { PrzenumerujListy(); };
    m_podlaczony = true;
}

void ListyPRBZ::Odlacz()
{
    // The flag makes a second call a no-op, so the destructor does not touch the module once the
    // form has detached the lists.
    if (!m_podlaczony || !m_modul)
        return;
    for (ListaPRBZ l : {ListaPRBZ::Papiery, ListaPRBZ::Kredyty}) {
        db::MemTable &t = tabela(l);
        t.afterInsert = {};
        t.beforePost = {};
        t.afterPost = {};
        t.afterDelete = {};
    }
    m_modul->PoWczytaniu = {};
    m_podlaczony = false;
}

// ---- commands -----------------------------------------------------------------------------------------

bool ListyPRBZ::KontrolaInstrumentu(bool wymuszona, int kolumna)
{
    // Returns true when it has gone on to the chooser. A known code passes quietly unless
    // wymuszona is set; an unknown one, when not forced, first brings a message. Either way PRI
    // then takes the first instrument's code, so the row holds a known one even if nothing is
    // chosen.
    if (!Zapisywalne || kolumna != 1)
        return false;
    db::MemTable &p = *Modul().MemPRBZP;
    // With no row to read, the code counts as empty.
    const QString kod = p.isEmpty() && !p.isEditing() ? QString() : p.fieldByName(QStringLiteral("PRI")).asString();
    bool znany = false;
    for (const auto &i : KontrolaList::Instrumenty(false))
        znany = znany || i.first == kod;
    if (znany && !wymuszona)
        return false;
    if (!znany && !wymuszona)
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Podaj wartość ze słownika."), ui::Button::Ok);
    p.edit();
    p.fieldByName(QStringLiteral("PRI")).setAsString(KontrolaList::Instrumenty(false).first().first);
    if (PokazWyborInstrumentu)
        PokazWyborInstrumentu();
    return true;
}

void ListyPRBZ::WybierzWalute(ListaPRBZ lista, const QString &pozycja)
{
    db::MemTable &t = tabela(lista);
    if (t.readOnly())
        return;   // an approved or locked report: the list refuses it
    t.edit();
    t.fieldByName(lista == ListaPRBZ::Papiery ? QStringLiteral("PWE") : QStringLiteral("KZW"))
        .setAsString(KontrolaList::KodWaluty(pozycja));
}

void ListyPRBZ::ZatwierdzWiersze()
{
    const struct {
        ListaPRBZ lista;
        const QStringList &wpisywane;
    } listy[] = {{ListaPRBZ::Papiery, PolaPRB::PolaWpisywanePapierow()},
                 {ListaPRBZ::Kredyty, PolaPRB::PolaWpisywaneKredytow()}};
    for (const auto &l : listy) {
        db::MemTable &t = tabela(l.lista);
        if (!t.isEditing())
            continue;
        // Only a new row with every typed field blank is dropped. An existing row that the user
        // has cleared starts with false here, so it goes to post and its checks, as does a new row
        // with a single field filled.
        bool pusty = t.state() == db::DataSetState::Insert;
        for (const QString &p : l.wpisywane)
            pusty = pusty && t.fieldByName(p).asString().trimmed().isEmpty();
        if (pusty)
            t.cancel();
        else
            t.post();   // through the row's checks
    }
}

void ListyPRBZ::PrzenumerujListy()
{
    NumeracjaListy::Przenumeruj(*Modul().MemPRBZP);
    NumeracjaListy::Przenumeruj(*Modul().MEmPRBZK);
}
