/*
 * Drives a classification-grid report form without touching its widgets: it reads the header
 * versions and the partial-report tables and tells the form, through m_haki, what to post,
 * recompute or show. Control comes from two sides: the frame calls the overridden hooks around
 * showing, saving, loading and approval, and the form calls the commands for marks, sums and
 * printing. Showing has two steps, PrzedPokazaniem with the events off and then Pokazano, which
 * turns them on and sets m_pokazany; until then cursor moves are ignored. Sums are rebuilt with
 * the events off, so the row handlers stay out of it. PodlaczRamke must run before the form is
 * used.
 */
#include "reports/framework/formularz/klasyfikacja/SterownikWierszyKlasyfikacji.h"

#include "core/uOkresy.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/druk/AdresaciJB.h"
#include "reports/framework/druk/TfrmAdresat.h"
#include "reports/framework/druk/dmDrukJB.h"
#include "reports/framework/druk/uRTUtilsJB_Druk.h"
#include "reports/framework/formularz/KontrolaKlasyfikacji.h"
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

namespace {

bool maWersjeKlasyfikacji(const db::MemTable *h)
{
    // A missing, closed or empty header table all count as "no version". True also guarantees a
    // non-null pointer, which is why callers read header fields straight after this test.
    return h && h->active() && !h->isEmpty();
}

// "Otwórz" is not offered at all while partial reports are switched on.
void bezOtwarciaZCzastkami(StanPrzyciskowInpJB &s, bool czastkowe)
{
    // This only takes away: with partial reports off, the button keeps whatever the rights
    // decided.
    if (czastkowe)
        s.OtworzWidoczny = s.OtworzAktywny = false;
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
    // Has to follow StanPrzyciskow, which fills in the whole state; PokazStanWeryfikacji applies
    // the same rule in the same order.
    bezOtwarciaZCzastkami(s, czastkowe);
    return s;
}

SterownikWierszyKlasyfikacji::SterownikWierszyKlasyfikacji(HakiFormularzaKlasyfikacji &haki, SterownikInpJB &ramka,
                                                           SesjaSprawozdania *sesja, TdtmSprawJB *modul, const QString &typ)
    : m_haki(haki), m_ramka(ramka), m_sesja(sesja), m_modul(modul), m_typ(typ)
{
}

void SterownikWierszyKlasyfikacji::PodlaczRamke()
{
    m_ramka.TypSprawozdania = m_typ;
    m_ramka.ModulSprawozdania = m_modul;
    m_ramka.ZapisZmienionych = true;
    // The unit's editing is always the opener's (none until it settles it).
    m_ramka.PrawaZOtwarcia = SterownikInpJB::PrawaJednostki{};
    // The form follows the versions' cursor itself, under its own failure handling.
    m_ramka.SledzWersje = false;
}

db::MemTable *SterownikWierszyKlasyfikacji::Naglowek() const
{
    // m_modul is a QPointer, so it turns null once the module is destroyed, and the header is then
    // reported as absent.
    return m_modul ? m_modul->MemSprawozd : nullptr;
}

TdtmSprawJB &SterownikWierszyKlasyfikacji::modul() const
{
    // For work that makes no sense without a module: the silent cancellation ends it. Code that
    // can go on without one tests m_modul or Naglowek() instead.
    if (!m_modul)
        throw EAbort();
    return *m_modul;
}

TdtmInpJB *SterownikWierszyKlasyfikacji::wprowadzanie() const
{
    // The session's own input state wins over the program-wide one. Callers test the result for
    // null before using it.
    if (m_sesja && m_sesja->Wprowadzanie())
        return m_sesja->Wprowadzanie();
    return dtmInpJB();
}

TdtmDrukJB *SterownikWierszyKlasyfikacji::modulDruku() const
{
    if (m_sesja && m_sesja->ModulDruku())
        return m_sesja->ModulDruku();
    return dmDrukJB::DtmDrukJB();
}

bool SterownikWierszyKlasyfikacji::Edytowalny() const
{
    // Rights not settled yet count as not editable.
    return m_ramka.PrawaZOtwarcia && m_ramka.PrawaZOtwarcia->Edytowalny;
}

// ---- the state of the form ------------------------------------------------------------------------------------

void SterownikWierszyKlasyfikacji::UstawZdarzenia(bool wlaczone)
{
    // The flag is set even without an input module. The number checks need more than the events:
    // with the events on but a closed version, KontrolaLiczb stays false. It is worked out afresh
    // on each call, so a guard that restores the events also picks up a version opened or closed
    // meanwhile.
    m_zdarzenia = wlaczone;
    if (TdtmInpJB *inp = wprowadzanie())
        inp->KontrolaLiczb = wlaczone && Edytowalny() && WersjaOtwarta();
}

QString SterownikWierszyKlasyfikacji::TytulBazowy() const
{
    QString tytul;
    uRTUtilsJB::NazwaSprawozdania(m_typ, tytul, true);
    // Part 0 is the whole report and adds nothing; part 2 named "Filia" makes the caption end in "
    // - Filia".
    if (Czastka > 0 && m_modul) {
        QString nazwa;
        m_modul->NazwaCzastki(Czastka, nazwa);
        tytul += QStringLiteral(" - ") + nazwa;
    }
    return tytul;
}

QString SterownikWierszyKlasyfikacji::Tytul() const
{
    return TytulBazowy() + (m_ramka.Zmieniony() ? QStringLiteral(" *") : QString());
}

void SterownikWierszyKlasyfikacji::PokazZmiane(bool zmieniony)
{
    // The marks describe the rows as last verified, so a change makes them stale. Changes reported
    // before the form is shown leave them alone.
    if (zmieniony && m_pokazany && m_znaczniki)
        PrzelaczZnaczniki(false);
    m_haki.PokazTytul(Tytul());
}

// ---- creating and showing ----------------------------------------------------------------------------------------

void SterownikWierszyKlasyfikacji::Utworz()
{
    m_ramka.ZapisujPrzyZamknieciu = true;
    const TdtmInpJB *inp = wprowadzanie();
    // A new report starts as modified: the frame saves only what was changed, so an untouched new
    // one would otherwise not be stored.
    m_ramka.OznaczZmiane(inp && inp->NoweSprawozdanie);
    m_haki.PokazTytul(Tytul());
}

void SterownikWierszyKlasyfikacji::sumujCzastkowe()
{
    // Both callers have the events off before coming here and mark the report modified afterwards,
    // so that the new sums get saved.
    ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Liczenie sumy cząstkowych"), ui::Button::Ok);
    m_haki.SumujCzastkowe();
}

bool SterownikWierszyKlasyfikacji::NegatywnyDoPrzekazania()
{
    // Tests whether an answer is held, not what it is: a cached false is returned without asking
    // again. A type whose session gives no PrzekazujPuste callback counts as not required.
    if (!m_negatywnyDoPrzekazania) {
        const KontekstSesji k = modul().Kontekst();
        m_negatywnyDoPrzekazania = PytaniaONegatywnym && k.PrzekazujPuste && k.PrzekazujPuste(m_typ);
    }
    return *m_negatywnyDoPrzekazania;
}

void SterownikWierszyKlasyfikacji::PrzedPokazaniem()
{
    const KontekstSesji k = modul().Kontekst();
    // Must be settled before CaloscZCzastkami is called below, which reads it.
    CzastkoweWlaczone = ZCzastkami && k.Czastkowe;
    StanNegatywny = NegatywnyDoPrzekazania() ? 1 : 0;
    // A later showing reads the setting again.
    m_negatywnyDoPrzekazania.reset();
    // The events stay off from here until Pokazano, so summing the partial reports does not set
    // off the row handlers.
    UstawZdarzenia(false);
    // The test that queries the database stands last, so a read-only or closed report is shown
    // without running it.
    if (Edytowalny() && WersjaOtwarta() && CaloscZCzastkami()) {
        sumujCzastkowe();
        m_ramka.OznaczZmiane(true);
    }
}

void SterownikWierszyKlasyfikacji::Pokazano()
{
    UstawZdarzenia(true);
    m_pokazany = true;
    m_haki.PokazTytul(Tytul());
    db::MemTable *h = Naglowek();
    // A report read in from a package comes without its sums: they are made and
    // stored at its first opening, never in a read-only look at the buffer.
    if (maWersjeKlasyfikacji(h) && h->fieldByName(QStringLiteral("ZRODLODAN")).asString() == QLatin1String("X") && !ZBufora()
        && Edytowalny()) {
        // The events were turned on above, so the guard brings them back on, also when
        // PrzeliczIZapisz raises.
        WylaczoneZdarzenia z(*this);
        m_haki.PrzeliczIZapisz();
    }
}

void SterownikWierszyKlasyfikacji::ZmianaWersji()
{
    // Also false while Zatwierdzanie runs, which keeps the version changes of an approval from
    // refreshing the state.
    if (m_pokazany)
        m_ramka.OdswiezStan();
}

// ---- the state ------------------------------------------------------------------------------------------------------

bool SterownikWierszyKlasyfikacji::JestWersja() const
{
    return maWersjeKlasyfikacji(Naglowek());
}

bool SterownikWierszyKlasyfikacji::CaloscZCzastkami() const
{
    db::MemTable *h = Naglowek();
    if (!CzastkoweWlaczone || Czastka != 0 || !maWersjeKlasyfikacji(h) || !m_modul || !m_modul->BazaSprawozdan())
        return false;
    const QString rok = h->fieldByName(QStringLiteral("ROK")).asString();
    const QString okres = h->fieldByName(QStringLiteral("OKRES")).asString();
    // An assignment counts only if it covers the whole period. For 1 January to 31 March, one
    // running from 1 January to 31 December counts, while one starting on 1 February does not.
    db::Statement st(*m_modul->BazaSprawozdan(),
                     QStringLiteral("SELECT COUNT(*) FROM SPRCZAST_JB z WHERE ID_JB=:ID_JB AND DPOCZ<=:DPOCZ AND DKON>=:DKON"));
    st.bind(QStringLiteral("ID_JB"), h->fieldByName(QStringLiteral("ID_JB")).asInteger());
    st.bind(QStringLiteral("DPOCZ"), uOkresy::PoczatekOkresu(rok, okres));
    st.bind(QStringLiteral("DKON"), uOkresy::KoniecOkresu(rok, okres));
    return st.scalar().toInt() > 0;
}

int SterownikWierszyKlasyfikacji::NiezatwierdzoneCzastkowe() const
{
    db::MemTable *h = Naglowek();
    // Without a version or a database the answer is 0, which MoznaZatwierdzic takes as nothing
    // left to approve.
    if (!maWersjeKlasyfikacji(h) || !m_modul || !m_modul->BazaSprawozdan())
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
    // An empty DATAZAK fails the comparison just as 1998-12-31 does, so such a part is counted as
    // not approved.
    st.bind(QStringLiteral("GRANICA"), QDate(1999, 1, 1));
    st.bind(QStringLiteral("DPOCZ"), uOkresy::PoczatekOkresu(rok, okres));
    st.bind(QStringLiteral("DKON"), uOkresy::KoniecOkresu(rok, okres));
    return st.scalar().toInt();
}

bool SterownikWierszyKlasyfikacji::SumowanieReczne() const
{
    db::MemTable *h = Naglowek();
    // Any value other than "T", an empty one included, means manual sums; without a version the
    // answer is false.
    return maWersjeKlasyfikacji(h) && h->fieldByName(QStringLiteral("AutoSum")).asString() != QLatin1String("T");
}

void SterownikWierszyKlasyfikacji::PokazStanWeryfikacji(StanPrzyciskowInpJB &przyciski)
{
    if (m_ramka.Uprawnienia.ZBufora != ZBufora()) {
        // The look at the import buffer switched since the form was shown:
        // the editing and the buttons follow it.
        m_ramka.Uprawnienia.ZBufora = ZBufora();
        m_ramka.Uprawnienia.Edytowalny = Edytowalny() && !ZBufora();
        przyciski = StanPrzyciskow(m_ramka.Uprawnienia, m_ramka.BiezacaWersja());
    }
    // Comes after the possible recalculation above, which would otherwise bring "Otwórz" back.
    bezOtwarciaZCzastkami(przyciski, CzastkoweWlaczone);
    StanFormularzaKlasyfikacji s;
    const bool edycja = WersjaOtwarta() && Edytowalny() && !ZBufora();
    // Rows summed from partial reports are not edited by hand. An open, editable whole report of a
    // unit with parts therefore gets Edycja true and read-only rows at once: its date can be
    // changed, its rows cannot.
    s.WierszeTylkoDoOdczytu = !(edycja && !CaloscZCzastkami());
    s.Edycja = edycja;
    s.Przyciski = przyciski;
    s.PrzelaczSumAktywny = s.Przyciski.NawigatorAktywny;
    s.SumowanieReczne = SumowanieReczne();
    s.Tytul = Tytul();
    // Stored before the hook runs, so a form that calls Stan() from ZastosujStan gets the new
    // state.
    m_stan = s;
    m_haki.ZastosujStan(m_stan);
}

// ---- the frame's hooks ------------------------------------------------------------------------------------------------

void SterownikWierszyKlasyfikacji::zapiszRekordNaglowka()
{
    if (db::MemTable *h = Naglowek())
        uRTUtilsJB::ZapiszRekord(h, false, true);
}

void SterownikWierszyKlasyfikacji::ZatwierdzEdycje(bool)
{
    // The argument makes no difference here. A refused row raises EAbort, which passes on to the
    // caller.
    m_haki.ZatwierdzWiersze();
}

QString SterownikWierszyKlasyfikacji::SumyDoZapisu()
{
    // Every path that stores the rows comes here first (the controller asks
    // before PrzedZapisem): the sums stored are those of the rows stored.
    if (QString odmowa = OdmowaSumKlasyfikacji(m_haki.ZbioryDoSum()); !odmowa.isEmpty())
        return odmowa;
    // Reached only when no sum was refused. The empty text returned below means consent; any other
    // text is the refusal.
    WylaczoneZdarzenia z(*this);
    m_haki.PrzeliczWszystkieSumy();
    return {};
}

void SterownikWierszyKlasyfikacji::SprawdzPrzedZapisem()
{
    if (!KontrolaKompletnosci)
        return;
    KontrolaKlasyfikacji kontrola(SlownikiKlasyfikacjiWierszy::zModulu(modul()), true);
    // An incomplete classification is turned into EAbort, so the caller's save does not go on.
    if (!kontrola.SprawdzKompletnoscPozycji(m_typ, uRTUtilsJB::KomponentSprawozdania(m_typ)))
        throw EAbort();
}

void SterownikWierszyKlasyfikacji::BezZdarzen(const std::function<void()> &akcja)
{
    WylaczoneZdarzenia z(*this);
    akcja();
}

void SterownikWierszyKlasyfikacji::PrzedWczytaniem()
{
    // The marks belong to the rows about to be replaced.
    if (m_znaczniki)
        PrzelaczZnaczniki(false);
}

void SterownikWierszyKlasyfikacji::PoWczytaniu()
{
    if (m_haki.PodwojoneWiersze())
        OstrzezeniePodwojonych();
    // The rows were put in again: the form holds them as changed.
    m_ramka.UstawZmieniony(true);
}

void SterownikWierszyKlasyfikacji::PoKorekcie()
{
    // The correction has to be loaded first: both tests below look at the current version.
    m_ramka.WczytajWersje();
    if (CaloscZCzastkami() && WersjaOtwarta()) {
        WylaczoneZdarzenia z(*this);
        sumujCzastkowe();
        m_ramka.UstawZmieniony(true);
    }
}

void SterownikWierszyKlasyfikacji::PoUsunieciu()
{
    m_ramka.UstawZmieniony(false);
}

bool SterownikWierszyKlasyfikacji::MoznaZatwierdzic()
{
    // A partial report is approved regardless of the others; only the whole report waits for its
    // parts. The count is queried last, when the cheaper tests have not settled it.
    if (!CzastkoweWlaczone || Czastka != 0 || NiezatwierdzoneCzastkowe() == 0)
        return true;
    ui::MessageRequest r;
    r.caption = QStringLiteral("Błąd");
    r.text = QStringLiteral("Musisz zatwierdzić wszystkie sprawozdania cząstkowe");
    r.icon = ui::Icon::Error;
    r.buttons = {ui::Button::Ok};
    ui::dialogs().messageBox(r);
    return false;
}

void SterownikWierszyKlasyfikacji::Zatwierdzanie(const std::function<void()> &akcja)
{
    // The version changes of the approval are its own: the states follow at the end.
    const bool pokazany = m_pokazany;
    // While this is false, ZmianaWersji does nothing and PokazZmiane leaves the marks on.
    m_pokazany = false;
    // Holds a reference to m_pokazany and its former value; the destructor puts it back even when
    // the approval raises EAbort.
    struct Przywroc {
        bool &p;
        bool b;
        ~Przywroc() { p = b; }
    } przywroc{m_pokazany, pokazany};
    akcja();
}

void SterownikWierszyKlasyfikacji::PokazBledy()
{
    if (m_znaczniki)
        if (TdtmInpJB *inp = wprowadzanie())
            inp->OpenErrorList();
}

void SterownikWierszyKlasyfikacji::ZamknijFormularz()
{
    m_haki.ZamknijFormularz();
}

void SterownikWierszyKlasyfikacji::BtnViewClick()
{
    m_haki.Drukuj();
}

// ---- the buttons of the grid ------------------------------------------------------------------------------------------

void SterownikWierszyKlasyfikacji::PrzelaczZnaczniki(bool wlacz)
{
    TdtmInpJB *inp = wprowadzanie();
    if (wlacz) {
        // Saving comes first so that the verification covers what was typed. If either step
        // raises, m_znaczniki is still unset and the marks stay as they were.
        m_ramka.ZapiszDaneSprawozdania(false);
        uRTUtilsJB::WeryfikujSprawozdanie(ZBufora());
        if (inp)
            inp->OpenErrorList();
        m_znaczniki = true;
        m_haki.PokazZnaczniki(true);
        return;
    }
    if (!m_znaczniki)
        return;
    // Cleared before the hook, so a nested call to switch the marks off returns at once.
    m_znaczniki = false;
    m_haki.PokazZnaczniki(false);
    if (inp)
        inp->CloseErrorList();
}

// ---- sums -------------------------------------------------------------------------------------------------------------

bool SterownikWierszyKlasyfikacji::UstawSumowanieReczne(bool reczne)
{
    db::MemTable *h = Naglowek();
    if (!maWersjeKlasyfikacji(h))
        return false;
    // Asked only once the form is shown; a switch made earlier goes through silently. Any answer
    // but Yes leaves AutoSum and the sums untouched.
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
    zapiszRekordNaglowka();
    // AutoSum is already "T" here, so a hook that asks SumowanieReczne() during the recomputation
    // gets false.
    if (!reczne) {
        WylaczoneZdarzenia z(*this);
        m_haki.PrzeliczWszystkieSumy();
    }
    if (m_pokazany)
        m_ramka.UstawZmieniony(true);
    return true;
}

void SterownikWierszyKlasyfikacji::PrzeliczSumy()
{
    // Posted before the guard below, so the current row is checked with the events as they were
    // and its amounts enter the sums.
    m_haki.ZatwierdzWiersze();
    {
        WylaczoneZdarzenia z(*this);
        m_haki.PrzeliczWszystkieSumy();
    }
    if (m_pokazany)
        m_ramka.UstawZmieniony(true);
}

// ---- printing ---------------------------------------------------------------------------------------------------------

void SterownikWierszyKlasyfikacji::Drukuj(const std::function<void()> &pokaz)
{
    // The addressee is always asked for, from the dictionary of the report's session.
    TdtmSprawJB &m = modul();
    // Without a dictionary database there is no addressee to choose, and the printout is quietly
    // given up.
    if (!m.BazaSlownikow())
        return;
    AdresaciJB adresaci(*m.BazaSlownikow());
    const QString okres = JestWersja() ? Naglowek()->fieldByName(QStringLiteral("OKRES")).asString() : QString();
    // Only the result 1 goes on to print; any other ends the command before the frame is involved.
    if (AdresatDomyslny(true, okres, adresaci, &m, m.DrukujPodpisy) != 1)
        return;
    // Handed over through a member because the frame calls UruchomWydruk without arguments.
    m_pokaz = pokaz;
    // Drops the callback even when printing raises, so nothing it captured is kept or called after
    // this printout.
    struct Zapomnij {
        std::function<void()> &p;
        ~Zapomnij() { p = nullptr; }
    } zapomnij{m_pokaz};
    m_ramka.DrukPodgladAkcja();
}

void SterownikWierszyKlasyfikacji::WstrzymajKontrolki()
{
    if (db::MemTable *h = Naglowek())
        h->disableControls();
    modul().WstrzymajKontrolki();
}

void SterownikWierszyKlasyfikacji::WznowKontrolki()
{
    // Tests the pointer rather than calling modul(), so a missing module does not raise EAbort
    // while the displays are being restored. The order is the reverse of WstrzymajKontrolki.
    if (m_modul)
        m_modul->WznowKontrolki();
    if (db::MemTable *h = Naglowek())
        h->enableControls();
}

void SterownikWierszyKlasyfikacji::UruchomWydruk()
{
    // Empty outside Drukuj, so nothing is shown then; calling an empty std::function would throw.
    if (m_pokaz)
        m_pokaz();
}
