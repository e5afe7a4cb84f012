/*
 * Runs the life of a report form for one report type, from showing and saving to approving,
 * deleting and printing, and leaves the widgets' work to the hooks object. The module's header
 * table holds the versions, and its current row decides what may be edited. Edits gather in
 * `m_zmieniony`; ZapiszGdyZmiany writes the rows and ZapiszNaglowek the header. Version choice,
 * correction, verification, approval and printing save first. ZastosujStany derives the form's
 * state and has to run again when the version or its approval changes. Utworz comes before Pokaz,
 * and a failed row save or load ends in EAbort after a message.
 */
#include "reports/framework/formularz/klasyfikacja/SterownikFormularzaKlasyfikacji.h"

#include "core/Konfiguracja.h"
#include "core/uOkresy.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/ObslugaWersji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QDateTime>

namespace {

const QString kUprawnienia = QStringLiteral("Uprawnienia");

// The user has seen the message by the time EAbort is thrown, and the exception carries no text.
// Whatever the caller had left to do is skipped.
[[noreturn]] void odmowa(const QString &tekst)
{
    ui::dialogs().messageDialog(ui::DialogKind::Error, tekst, ui::Button::Ok);
    throw EAbort();
}

// The gate before header fields are read: a missing, closed or empty table all count as having no
// version.
bool maWersje(const db::MemTable *h)
{
    return h && h->active() && !h->isEmpty();
}

} // namespace

void OstrzezeniePodwojonych()
{
    ui::dialogs().messageDialog(
        ui::DialogKind::Warning,
        QStringLiteral("Sprawozdanie zawiera podwójną podziałkę klasyfikacyjną. Podwojone rekordy zostały oznaczone przez "
                       "przyrostek  \"_numer\" po numerze paragrafu.  Żeby było możliwe zapisanie sprawozdania należy "
                       "poprawić błędy "),
        ui::Button::Ok);
}

StanPrzyciskowInpJB StanPolecenKlasyfikacji(const UprawnieniaInpJB &u, const WersjaInpJB &w, bool czastkowe)
{
    StanPrzyciskowInpJB s = StanPrzyciskow(u, w);
    // With partial reports switched on, opening an approved version is hidden and disabled
    // whatever the user's rights say.
    if (czastkowe)
        s.OtworzWidoczny = s.OtworzAktywny = false;
    return s;
}

SterownikFormularzaKlasyfikacji::SterownikFormularzaKlasyfikacji(HakiFormularzaKlasyfikacji &haki, TdtmSprawJB *modul,
                                                                 const QString &typ)
    : m_haki(haki), m_modul(modul), m_typ(typ)
{
}

db::MemTable *SterownikFormularzaKlasyfikacji::Naglowek() const
{
    return m_modul ? m_modul->MemSprawozd : nullptr;
}

TdtmSprawJB &SterownikFormularzaKlasyfikacji::modul() const
{
    // For commands that cannot work without a module. Queries about the state go through Naglowek
    // instead, which accepts a missing module and gives null.
    if (!m_modul)
        throw EAbort();
    return *m_modul;
}

// ---- the state of the form ------------------------------------------------------------------------------------

void SterownikFormularzaKlasyfikacji::UstawZmieniony(bool zmieniony)
{
    m_zmieniony = zmieniony;
    // The error markers describe the rows as last verified, so the first change on a shown form
    // takes them off. Switching them off saves nothing and does not come back here, so there is no
    // recursion.
    if (zmieniony && m_pokazany && m_znaczniki)
        PrzelaczZnaczniki(false);
    m_haki.PokazTytul(Tytul());
}

void SterownikFormularzaKlasyfikacji::UstawZdarzenia(bool wlaczone)
{
    m_zdarzenia = wlaczone;
    // The number check follows the events but also needs an editable form and an open version, so
    // it is worked out anew each time the events are switched.
    if (TdtmInpJB *inp = dtmInpJB())
        inp->KontrolaLiczb = wlaczone && Edytowalny && WersjaOtwarta();
}

QString SterownikFormularzaKlasyfikacji::TytulBazowy() const
{
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(m_typ, tytul, true);
    // Part 0 is the whole report and keeps the plain name; a part's name is added after a dash.
    if (Czastka > 0 && m_modul) {
        QString nazwa;
        m_modul->NazwaCzastki(Czastka, nazwa);
        tytul += QStringLiteral(" - ") + nazwa;
    }
    return tytul;
}

QString SterownikFormularzaKlasyfikacji::Tytul() const
{
    return TytulBazowy() + (m_zmieniony ? QStringLiteral(" *") : QString());
}

// ---- creating and showing ----------------------------------------------------------------------------------------

void SterownikFormularzaKlasyfikacji::Utworz()
{
    ZapisujPrzyZamknieciu = true;
    const TdtmInpJB *inp = dtmInpJB();
    // A new report starts as changed, so ZapiszGdyZmiany writes it even if the user types nothing.
    m_zmieniony = inp && inp->NoweSprawozdanie;
    m_haki.PokazTytul(Tytul());
}

void SterownikFormularzaKlasyfikacji::Pokaz()
{
    const KontekstSesji k = modul().Kontekst();
    // A session without the permission callback grants nothing.
    auto prawo = [&k](const QString &opcja) { return k.MaUprawnienie && k.MaUprawnienie(kUprawnienia, opcja); };
    Uprawnienia.ZBufora = ZBufora;
    Uprawnienia.MozeZamykac = prawo(QStringLiteral("Zamykanie sprawozdań"));
    Uprawnienia.MozeUsuwac = prawo(QStringLiteral("Usuwanie sprawozdań"));
    Uprawnienia.Edytowalny = Edytowalny && !ZBufora;
    Uprawnienia.JednostkaKorygowalna = JednostkaEdytowalna;
    Uprawnienia.OtwieranieZak =
        Konfiguracja().Ini.czytaj(QStringLiteral("Zaawansowane"), QStringLiteral("OtwieranieZak")) == QLatin1String("tak");
    // Has to be set before CaloscZCzastkami is asked below, which answers false while this flag is
    // off.
    CzastkoweWlaczone = ZCzastkami && k.Czastkowe;
    StanNegatywny = k.PrzekazujPuste && k.PrzekazujPuste(m_typ) ? 1 : 0;
    // Events are off while the sums and states are set up; they come on again before `m_pokazany`
    // marks the form as shown.
    UstawZdarzenia(false);
    if (Edytowalny && WersjaOtwarta() && CaloscZCzastkami()) {
        ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Liczenie sumy cząstkowych"),
                                    ui::Button::Ok);
        m_haki.SumujCzastkowe();
        // Set directly, without UstawZmieniony; the title with its star is shown further down.
        m_zmieniony = true;
    }
    ZastosujStany();
    UstawZdarzenia(true);
    m_pokazany = true;
    m_haki.PokazTytul(Tytul());
    db::MemTable *h = Naglowek();
    if (maWersje(h) && h->fieldByName(QStringLiteral("ZRODLODAN")).asString() == QLatin1String("X")) {
        WylaczoneZdarzenia z(*this);
        m_haki.PrzeliczIZapisz();
    }
}

void SterownikFormularzaKlasyfikacji::Aktywacja()
{
    // Activation arms saving at close again, except after the last version was deleted, when there
    // is nothing to save.
    if (!m_bezWersji)
        ZapisujPrzyZamknieciu = true;
}

void SterownikFormularzaKlasyfikacji::Zamykanie()
{
    if (!ZapisujPrzyZamknieciu || m_bezWersji)
        return;
    // Rows go before the header. A refused row save throws, so the header step is then not
    // reached.
    ZapiszGdyZmiany(false);
    ZapiszNaglowek();
}

MenuZamykania &SterownikFormularzaKlasyfikacji::Menu(QObject *formularz)
{
    m_menu.ZamykanyFormularz = formularz;
    // The menu works on the controller's own flag through a pointer, so a change made there
    // decides what Zamykanie does.
    m_menu.FlagaZapisu = &ZapisujPrzyZamknieciu;
    return m_menu;
}

// ---- the state ------------------------------------------------------------------------------------------------------

bool SterownikFormularzaKlasyfikacji::JestWersja() const
{
    return maWersje(Naglowek());
}

WersjaInpJB SterownikFormularzaKlasyfikacji::BiezacaWersja() const
{
    return WersjaNaglowka(Naglowek(), !ZBufora && Edytowalny && JednostkaEdytowalna);
}

bool SterownikFormularzaKlasyfikacji::WersjaOtwarta() const
{
    db::MemTable *h = Naglowek();
    // False covers two cases, an approved version and no version at all; callers that must tell
    // them apart ask JestWersja as well.
    return maWersje(h) && !NaglowkiSprawozdan::Zatwierdzona(h->fieldByName(QStringLiteral("DATAZAK")).asDate());
}

bool SterownikFormularzaKlasyfikacji::CaloscZCzastkami() const
{
    db::MemTable *h = Naglowek();
    if (!CzastkoweWlaczone || Czastka != 0 || !maWersje(h) || !m_modul || !m_modul->BazaSprawozdan())
        return false;
    const QString rok = h->fieldByName(QStringLiteral("ROK")).asString();
    const QString okres = h->fieldByName(QStringLiteral("OKRES")).asString();
    // A part counts only when its validity covers the whole period: for 1 January to 31 March, a
    // part valid from 1 February is not counted. The period is the header's, which may differ from
    // the session's.
    db::Statement st(*m_modul->BazaSprawozdan(),
                     QStringLiteral("SELECT COUNT(*) FROM SPRCZAST_JB z WHERE ID_JB=:ID_JB AND DPOCZ<=:DPOCZ AND DKON>=:DKON"));
    st.bind(QStringLiteral("ID_JB"), h->fieldByName(QStringLiteral("ID_JB")).asInteger());
    st.bind(QStringLiteral("DPOCZ"), uOkresy::PoczatekOkresu(rok, okres));
    st.bind(QStringLiteral("DKON"), uOkresy::KoniecOkresu(rok, okres));
    return st.scalar().toInt() > 0;
}

int SterownikFormularzaKlasyfikacji::NiezatwierdzoneCzastkowe() const
{
    db::MemTable *h = Naglowek();
    if (!maWersje(h) || !m_modul || !m_modul->BazaSprawozdan())
        return 0;
    const QString rok = h->fieldByName(QStringLiteral("ROK")).asString();
    const QString okres = h->fieldByName(QStringLiteral("OKRES")).asString();
    // The unit's parts of the period without an approved report of the type
    // (approved: DATAZAK on or after 1999-01-01, as everywhere).
    db::Statement st(*m_modul->BazaSprawozdan(),
                     QStringLiteral("SELECT COUNT(*) FROM SPRCZAST_JB z WHERE z.CZAST NOT IN (SELECT s.CZAST FROM JBSPRAWOZD s "
                                    "INNER JOIN JBSPRAWAKT sa ON s.IDSPRAW=sa.IDSPRAW WHERE sa.ROK=:ROK AND sa.OKRES=:OKRES "
                                    "AND s.TYPSPR=:TYPSPR AND sa.ID_JB=:ID_JB AND s.DATAZAK>=:GRANICA) AND z.ID_JB=:ID_JB "
                                    "AND z.DPOCZ<=:DPOCZ AND z.DKON>=:DKON"));
    st.bind(QStringLiteral("ROK"), rok);
    st.bind(QStringLiteral("OKRES"), okres);
    st.bind(QStringLiteral("TYPSPR"), m_typ);
    st.bind(QStringLiteral("ID_JB"), h->fieldByName(QStringLiteral("ID_JB")).asInteger());
    // A report without an approval date fails the comparison with this bound, so its part stays
    // among the unapproved.
    st.bind(QStringLiteral("GRANICA"), QDate(1999, 1, 1));
    st.bind(QStringLiteral("DPOCZ"), uOkresy::PoczatekOkresu(rok, okres));
    st.bind(QStringLiteral("DKON"), uOkresy::KoniecOkresu(rok, okres));
    // Parts with no report at all are counted too: of three parts, with one approved, one open and
    // one never entered, the result is 2.
    return st.scalar().toInt();
}

bool SterownikFormularzaKlasyfikacji::SumowanieReczne() const
{
    db::MemTable *h = Naglowek();
    // Only "T" means automatic sums; an empty field counts as manual.
    return maWersje(h) && h->fieldByName(QStringLiteral("AutoSum")).asString() != QLatin1String("T");
}

const StanFormularzaKlasyfikacji &SterownikFormularzaKlasyfikacji::ZastosujStany()
{
    StanFormularzaKlasyfikacji s;
    const WersjaInpJB w = BiezacaWersja();
    // The leading :: picks the free function that judges `w`; without it the member of the same
    // name would be found.
    const bool otwarta = maWersje(Naglowek()) && ::WersjaOtwarta(w);
    // A whole report that has parts keeps its rows read-only because they are summed from the
    // parts. `Edycja` leaves that condition out, so the two flags can both be true.
    s.WierszeTylkoDoOdczytu = !(otwarta && Edytowalny && !ZBufora && !CaloscZCzastkami());
    s.Edycja = otwarta && Edytowalny && !ZBufora;
    Uprawnienia.ZBufora = ZBufora;
    s.Przyciski = StanPolecenKlasyfikacji(Uprawnienia, w, CzastkoweWlaczone);
    s.PrzelaczSumAktywny = s.Przyciski.NawigatorAktywny;
    s.SumowanieReczne = SumowanieReczne();
    s.Tytul = Tytul();
    m_stan = s;
    m_haki.ZastosujStan(m_stan);
    return m_stan;
}

// ---- saving ---------------------------------------------------------------------------------------------------------

void SterownikFormularzaKlasyfikacji::zapiszRekordNaglowka()
{
    if (db::MemTable *h = Naglowek())
        uRTUtilsJB::ZapiszRekord(h, false, true);
}

void SterownikFormularzaKlasyfikacji::ZapiszGdyZmiany(bool liczSume)
{
    // The row being edited is posted before the flag is tested, so that a change it brings is
    // still seen.
    m_haki.ZatwierdzWiersze();
    if (!m_zmieniony)
        return;
    if (!WersjaOtwarta()) {
        // An approved version is as it was approved: nothing to write.
        m_zmieniony = false;
        m_haki.PokazTytul(Tytul());
        return;
    }
    // Holds until the method returns, so recalculating and saving do not set off the form's own
    // change handling.
    WylaczoneZdarzenia z(*this);
    m_haki.PrzeliczWszystkieSumy();
    if (!Edytowalny || ZBufora)
        return;
    TdtmSprawJB &m = modul();
    // Completeness is checked only while saving at close is armed; a failed check throws before
    // the header or the rows are written.
    if (ZapisujPrzyZamknieciu) {
        KontrolaKlasyfikacji kontrola(SlownikiKlasyfikacjiWierszy::zModulu(m), true);
        if (!kontrola.SprawdzKompletnoscPozycji(m_typ, uRTUtilsJB::KomponentSprawozdania(m_typ)))
            throw EAbort();
    }
    db::MemTable *h = Naglowek();
    if (maWersje(h)) {
        if (!h->isEditing())
            h->edit();
        h->fieldByName(QStringLiteral("LastModify")).setValue(QDateTime::currentDateTime());
        zapiszRekordNaglowka();
    }
    if (!m.ZapiszBiezace(m_typ, liczSume))
        odmowa(m.OstatniBlad().isEmpty() ? QStringLiteral("Nie udało się zapisać sprawozdania.") : m.OstatniBlad());
    // Cleared only after a successful save. After a refusal the form still counts as changed, and
    // the next call tries again.
    m_zmieniony = false;
    m_haki.PokazTytul(Tytul());
}

void SterownikFormularzaKlasyfikacji::ZapiszNaglowek()
{
    zapiszRekordNaglowka();
    // The local header record is posted in any case, but the report is saved further only for an
    // editable form outside the buffer that has a version.
    if (Edytowalny && !ZBufora && maWersje(Naglowek()))
        uRTUtilsJB::ZapiszSprawozdanie();
}

// ---- versions ---------------------------------------------------------------------------------------------------------

void SterownikFormularzaKlasyfikacji::OtworzWybor()
{
    m_zakladkaWersji.reset();
    ZapiszGdyZmiany(false);
    ZapiszNaglowek();
    // The bookmark is taken after saving. Since the old one was dropped first, a save that throws
    // leaves no stale place for AnulujWybor.
    if (db::MemTable *h = Naglowek(); maWersje(h))
        m_zakladkaWersji = h->getBookmark();
}

void SterownikFormularzaKlasyfikacji::WybierzWersje()
{
    m_zakladkaWersji.reset();
    // The header already stands on the chosen version here. Nothing is saved at this point,
    // because OtworzWybor did so before the choice.
    ZastosujStany();
    WczytajWersje();
}

void SterownikFormularzaKlasyfikacji::AnulujWybor()
{
    db::MemTable *h = Naglowek();
    // Moving the header back is enough: the rows are loaded only by WybierzWersje, so they still
    // belong to the earlier version.
    if (m_zakladkaWersji && h && h->bookmarkValid(*m_zakladkaWersji))
        h->gotoBookmark(*m_zakladkaWersji);
    m_zakladkaWersji.reset();
}

void SterownikFormularzaKlasyfikacji::ZmianaWersji()
{
    // Does nothing before the form is shown, nor during approval, when Zatwierdz holds
    // `m_pokazany` false.
    if (m_pokazany)
        ZastosujStany();
}

void SterownikFormularzaKlasyfikacji::WczytajWersje()
{
    if (m_znaczniki)
        PrzelaczZnaczniki(false);
    TdtmSprawJB &m = modul();
    {
        // The inner block gives the events back before the doubled rows are reported and the form
        // is marked as changed.
        WylaczoneZdarzenia z(*this);
        if (!m.WczytajBiezace(m_typ))
            odmowa(m.OstatniBlad());
    }
    if (m_haki.PodwojoneWiersze())
        OstrzezeniePodwojonych();
    // The rows were put in again: the form holds them as changed.
    UstawZmieniony(true);
}

// ---- the buttons ----------------------------------------------------------------------------------------------------

void SterownikFormularzaKlasyfikacji::Korekta()
{
    {
        WylaczoneZdarzenia z(*this);
        ZapiszGdyZmiany(false);
        uRTUtilsJB::GenerujKorekte();
    }
    WczytajWersje();
    // Asked only after the load, since the header now stands on another version, and its period
    // and approval decide whether the parts are summed.
    if (CaloscZCzastkami() && WersjaOtwarta()) {
        ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Liczenie sumy cząstkowych"),
                                    ui::Button::Ok);
        WylaczoneZdarzenia z(*this);
        m_haki.SumujCzastkowe();
        UstawZmieniony(true);
    }
    ZastosujStany();
}

void SterownikFormularzaKlasyfikacji::Weryfikuj()
{
    if (WersjaOtwarta())
        UstawZmieniony(true);   // the rows are written before they are checked
    ZapiszGdyZmiany(false);
    uRTUtilsJB::WeryfikujSprawozdanie(ZBufora);
    uRTUtilsJB::PokazWynikWeryfikacji(false);
    if (m_znaczniki)
        if (TdtmInpJB *inp = dtmInpJB())
            inp->OpenErrorList();
}

void SterownikFormularzaKlasyfikacji::Zatwierdz()
{
    // Only the whole report waits for its parts; a part (Czastka above 0) can be approved by
    // itself.
    if (CzastkoweWlaczone && Czastka == 0 && NiezatwierdzoneCzastkowe() > 0) {
        ui::MessageRequest r;
        r.caption = QStringLiteral("Błąd");
        r.text = QStringLiteral("Musisz zatwierdzić wszystkie sprawozdania cząstkowe");
        r.icon = ui::Icon::Error;
        r.buttons = {ui::Button::Ok};
        ui::dialogs().messageBox(r);
        return;
    }
    // The version changes below are the approval's own: the states follow at the end.
    const bool pokazany = m_pokazany;
    // While this is false, ZmianaWersji does not refresh the states and UstawZmieniony leaves the
    // markers alone.
    m_pokazany = false;
    // Restores the flag when the date check refuses or a step throws. On the normal path it is set
    // by hand earlier, because the states and the printout need it.
    struct Przywroc {
        bool &p;
        bool b;
        ~Przywroc() { p = b; }
    } przywroc{m_pokazany, pokazany};
    if (!uRTUtilsJB::SprawdzDateZatwierdzenia(true))
        return;
    // Forces the save below to run even without edits, so an open version has its sums
    // recalculated and its rows written before it is approved.
    m_zmieniony = true;
    ZapiszGdyZmiany(true);
    const bool zatwierdzone = uRTUtilsJB::ZakonczSprawozdanie();
    m_pokazany = pokazany;
    ZastosujStany();
    if (zatwierdzone && uRTUtilsJB::CzyDrukowac())
        m_haki.Drukuj();
    if (m_znaczniki)
        if (TdtmInpJB *inp = dtmInpJB())
            inp->OpenErrorList();
}

bool SterownikFormularzaKlasyfikacji::Usun()
{
    db::MemTable *h = Naglowek();
    if (!maWersje(h))
        return false;
    if (ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    // Cleared before the deletion so that closing the form cannot write the deleted report back; a
    // refused deletion arms it again.
    ZapisujPrzyZamknieciu = false;
    m_haki.ZatwierdzWiersze();
    zapiszRekordNaglowka();
    TdtmSprawJB &m = modul();
    // The key and the number of versions are read now, since after the deletion the row is gone.
    // The count decides whether the form closes or moves to another version.
    const int IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const bool jedyna = h->recordCount() == 1;
    if (!m.UsunWersje(IDSPRAW, Czastka)) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Sprawozdania nie można usunąć"),
                                    ui::Button::Ok);
        ZapisujPrzyZamknieciu = true;
        return false;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Sprawozdanie zostało usunięte"),
                                ui::Button::Ok);
    if (jedyna) {
        // Nothing is left to save: the form closes with the flag cleared.
        m_bezWersji = true;
        m_zmieniony = false;
        m_haki.ZamknijFormularz();
        return true;
    }
    if (m.OtworzWersje(m_typ, Czastka) < 0)
        odmowa(m.OstatniBlad());
    ZastosujStany();
    WczytajWersje();
    // WczytajWersje marks the form as changed, so the flag has to be cleared after it. The version
    // just loaded has no edits of the user yet.
    m_zmieniony = false;
    m_haki.PokazTytul(Tytul());
    ZapisujPrzyZamknieciu = true;
    return true;
}

void SterownikFormularzaKlasyfikacji::Otworz()
{
    db::MemTable *h = Naglowek();
    if (!maWersje(h))
        return;
    // A "no" or a failure leaves the version approved and the state as it was.
    if (!ObslugaWersji::CofnijZatwierdzenie(modul(), h->fieldByName(QStringLiteral("IDSPRAW")).asInteger()))
        return;
    // The states are set first, now that the approval is withdrawn; the reload then runs with
    // events off.
    ZastosujStany();
    WylaczoneZdarzenia z(*this);
    uRTUtilsJB::WczytajPonownie();
}

void SterownikFormularzaKlasyfikacji::PrzelaczZnaczniki(bool wlacz)
{
    TdtmInpJB *inp = dtmInpJB();
    if (wlacz) {
        // Saving comes first so that the verification and its error list speak about the rows now
        // on the form.
        ZapiszGdyZmiany(false);
        uRTUtilsJB::WeryfikujSprawozdanie(ZBufora);
        if (inp)
            inp->OpenErrorList();
        m_znaczniki = true;
        m_haki.PokazZnaczniki(true);
        return;
    }
    if (!m_znaczniki)
        return;
    // Cleared before the hook is called, so a nested request to switch the markers off returns at
    // once.
    m_znaczniki = false;
    m_haki.PokazZnaczniki(false);
    if (inp)
        inp->CloseErrorList();
}

// ---- sums -------------------------------------------------------------------------------------------------------------

bool SterownikFormularzaKlasyfikacji::UstawSumowanieReczne(bool reczne)
{
    db::MemTable *h = Naglowek();
    if (!maWersje(h))
        return false;
    // The question appears only on a shown form, because only switching to automatic overwrites
    // sums entered by hand. A refusal returns false with the header unchanged.
    if (!reczne && m_pokazany
        && ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                       QStringLiteral("Przełączenie sumowania w tryb automatyczny\r"
                                                      "spowoduje, że wszystkie sumy wprowadzone ręcznie,\r"
                                                      "zostaną zastąpione wyliczonymi automatycznie.\r"
                                                      "Czy chcesz kontynuować ?"),
                                       ui::Button::Yes | ui::Button::No)
            != ui::Button::Yes)
        return false;
    if (!h->isEditing())
        h->edit();
    h->fieldByName(QStringLiteral("AutoSum")).setValue(reczne ? QStringLiteral("N") : QStringLiteral("T"));
    // The mode is stored before the sums are recalculated, because SumowanieReczne reads it from
    // the header.
    zapiszRekordNaglowka();
    if (!reczne) {
        WylaczoneZdarzenia z(*this);
        m_haki.PrzeliczWszystkieSumy();
    }
    if (m_pokazany)
        UstawZmieniony(true);
    return true;
}

void SterownikFormularzaKlasyfikacji::PrzeliczSumy()
{
    // Posts the row still being typed, so that its amounts enter the sums.
    m_haki.ZatwierdzWiersze();
    {
        WylaczoneZdarzenia z(*this);
        m_haki.PrzeliczWszystkieSumy();
    }
    if (m_pokazany)
        UstawZmieniony(true);
}

// ---- printing ---------------------------------------------------------------------------------------------------------

void SterownikFormularzaKlasyfikacji::Drukuj(const std::function<void()> &pokaz)
{
    // The addressee is always asked for, from the dictionary of the report's session.
    TdtmSprawJB &m = modul();
    if (!m.BazaSlownikow())
        return;
    AdresaciJB adresaci(*m.BazaSlownikow());
    const QString okres = JestWersja() ? Naglowek()->fieldByName(QStringLiteral("OKRES")).asString() : QString();
    // Any answer but 1 ends the command before anything is saved or printed.
    if (AdresatDomyslny(true, okres, adresaci, &m, m.DrukujPodpisy) != 1)
        return;
    ui::BusyCursor klepsydra;
    // The printout is made after this save, so it includes the latest edits. A refused save throws
    // before the controls are suspended.
    ZapiszGdyZmiany(false);
    ZapiszNaglowek();
    db::MemTable *h = Naglowek();
    if (h)
        h->disableControls();
    m.WstrzymajKontrolki();
    // Resumes the controls and closes the signatures also when `pokaz` throws. An exception from
    // the closing is swallowed, since one leaving a destructor would end the program.
    struct Przywroc {
        SterownikFormularzaKlasyfikacji &s;
        TdtmSprawJB &m;
        db::MemTable *h;
        ~Przywroc()
        {
            m.WznowKontrolki();
            if (h)
                h->enableControls();
            try {
                if (m.JBSPRAWOZDpodpisy)
                    m.JBSPRAWOZDpodpisy->close();
            } catch (...) {
            }
        }
    } przywroc{*this, m, h};
    // Declared last and so released first: events are back on before the controls are resumed.
    WylaczoneZdarzenia z(*this);
    pokaz();
}
