#include "reports/framework/formularz/SterownikInpJB.h"

#include "core/Konfiguracja.h"
#include "core/PrzelacznikIni.h"
#include "core/fmCzekajObliczenia.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/NaglowkiSprawozdan.h"
#include "reports/framework/ObslugaWersji.h"
#include "reports/framework/OpisTypuSprawozdania.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/HakiInpJB.h"
#include "reports/framework/formularz/WierszeNiezapisane.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/dbui/ErrorText.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QDateTime>
#include <QScopedValueRollback>

#include <optional>

namespace {

const QString kUprawnienia = QStringLiteral("Uprawnienia");

void pokazBlad(const QString &tekst)
{
    ui::dialogs().messageDialog(ui::DialogKind::Error, tekst, ui::Button::Ok);
    throw EAbort();
}

bool maWersje(const db::MemTable *h)
{
    return h && h->active() && !h->isEmpty();
}

} // namespace

void HakiInpJB::PoKorekcie()
{
    uRTUtilsJB::WczytajPonownie();
}

void HakiInpJB::PoUsunieciu()
{
    uRTUtilsJB::WczytajPonownie();
}

SterownikInpJB::SterownikInpJB(HakiInpJB &haki) : m_haki(haki) {}

db::MemTable *SterownikInpJB::Naglowek() const
{
    return ModulSprawozdania ? ModulSprawozdania->MemSprawozd : nullptr;
}

TdtmSprawJB &SterownikInpJB::modul() const
{
    if (!ModulSprawozdania)
        throw EAbort();
    return *ModulSprawozdania;
}

// ---- showing --------------------------------------------------------------------------------------

bool SterownikInpJB::TypSprawozdaniaFinansowego(const QString &typ)
{
    const OpisTypuSprawozdania *opis = TypySprawozdan::Opis(typ);
    return opis && opis->edytowalnyWZamknietejJednostce;
}

UprawnieniaInpJB SterownikInpJB::UstalUprawnienia() const
{
    UprawnieniaInpJB u;
    u.ZBufora = ZBufora;
    const KontekstSesji k = modul().Kontekst();
    auto prawo = [&k](const QString &opcja) { return k.MaUprawnienie && k.MaUprawnienie(kUprawnienia, opcja); };
    u.MozeZamykac = prawo(QStringLiteral("Zamykanie sprawozdań"));
    u.MozeUsuwac = prawo(QStringLiteral("Usuwanie sprawozdań"));
    if (PrawaZOtwarcia) {
        u.Edytowalny = PrawaZOtwarcia->Edytowalny && !ZBufora;
        u.JednostkaKorygowalna = PrawaZOtwarcia->JednostkaEdytowalna;
    } else {
        u.Edytowalny = prawo(QStringLiteral("Modyfikacja")) && !ZBufora;
        const bool finansowe = TypSprawozdaniaFinansowego(TypSprawozdania);
        if (!ZBufora)
            u.Edytowalny = u.Edytowalny && uRTUtilsJB::JednostkaEdytowalnaWOkresie(finansowe);
        u.JednostkaKorygowalna = finansowe || uRTUtilsJB::JednostkaEdytowalna();
    }
    u.OtwieranieZak = PrzelacznikIni::Tak(Konfiguracja().Ini.czytaj(QStringLiteral("Zaawansowane"), QStringLiteral("OtwieranieZak")));
    return u;
}

void SterownikInpJB::Pokaz()
{
    if (SledzWersje)
        PodlaczModul();
    Uprawnienia = UstalUprawnienia();
    m_haki.PrzedPokazaniem();
    OdswiezStan();
    m_haki.Pokazano();
    m_haki.PoPokazaniu();
}

void SterownikInpJB::PodlaczModul()
{
    OdlaczModul();
    if (!ModulSprawozdania || !ModulSprawozdania->SrcSpraw)
        return;
    db::DataSource *zrodlo = ModulSprawozdania->SrcSpraw;
    m_polaczenie = QObject::connect(zrodlo, &db::DataSource::scrolled, zrodlo, [this] { OdswiezStan(); });
}

void SterownikInpJB::OdlaczModul()
{
    QObject::disconnect(m_polaczenie);
    m_polaczenie = {};
}

// ---- the state ------------------------------------------------------------------------------------

WersjaInpJB SterownikInpJB::BiezacaWersja() const
{
    const UprawnieniaInpJB &u = Uprawnienia;
    return WersjaNaglowka(Naglowek(), !u.ZBufora && u.Edytowalny && u.JednostkaKorygowalna);
}

void SterownikInpJB::OdswiezStan()
{
    if (WyczyscStatus)
        WyczyscStatus();
    StanPrzyciskowInpJB stan = StanPrzyciskow(Uprawnienia, BiezacaWersja());
    m_haki.PokazStanWeryfikacji(stan);
    m_stan = stan;
}

bool SterownikInpJB::WersjaOtwarta() const
{
    const db::MemTable *h = Naglowek();
    return maWersje(h) && !NaglowkiSprawozdan::Zatwierdzona(h->fieldByName(QStringLiteral("DATAZAK")).asDate());
}

bool SterownikInpJB::WersjaOtwartaIEdytowalna() const
{
    return WersjaOtwarta() && Uprawnienia.Edytowalny;
}

void SterownikInpJB::UstawZmieniony(bool zmieniony)
{
    m_zmieniony = zmieniony;
    m_haki.PokazZmiane(zmieniony);
}

// ---- saving ---------------------------------------------------------------------------------------

void SterownikInpJB::zapiszNaglowek(db::DataSet &ds)
{
    uRTUtilsJB::ZapiszRekord(&ds, false, true);
}

void SterownikInpJB::ZatwierdzDane()
{
    if (db::MemTable *h = Naglowek())
        zapiszNaglowek(*h);
}

void SterownikInpJB::ZapiszZmiany()
{
    ZatwierdzDane();
    if (!Uprawnienia.Edytowalny || !maWersje(Naglowek()))
        return;
    if (modul().MemUwagi)
        zapiszNaglowek(*modul().MemUwagi);
    // The empty-report mark and the header; an approved version keeps both.
    uRTUtilsJB::ZapiszSprawozdanie(m_bladZapisuWyjatkiem || m_wyjscie);
}

void SterownikInpJB::bladZapisu(const QString &tekst)
{
    // A refusal the module gave no words for is still told as one.
    const QString opis = tekst.isEmpty() ? QStringLiteral("Nie udało się zapisać sprawozdania.") : tekst;
    if (m_bladZapisuWyjatkiem || m_wyjscie)
        throw EDatabaseError(opis);
    pokazBlad(opis);
    throw EAbort();
}

bool SterownikInpJB::zglaszaBlad(bool zatwierdzenie)
{
    // A refusal over another workstation's save, met when the rows are
    // being left, goes to the question of the way out.
    return ZglosBladZapisu && !m_bladZapisuWyjatkiem && !zatwierdzenie
        && !(m_wyjscie && modul().WersjaZapisanaGdzieIndziej());
}

void SterownikInpJB::sprawdzSumy()
{
    // A total its cell cannot hold is never stored beside rows it disagrees
    // with, nor as it stood before: the report stays unsaved, what was typed
    // stays in the form.
    if (const QString odmowa = m_haki.SumyDoZapisu(); !odmowa.isEmpty())
        bladZapisu(odmowa + QStringLiteral("\r\nSprawozdanie nie zostało zapisane."));
}

void SterownikInpJB::SprawdzSumyEksportu()
{
    if (!Uprawnienia.Edytowalny || !WersjaOtwarta())
        return;
    QScopedValueRollback<bool> eksport(m_zapisywanie, true);
    m_haki.ZatwierdzEdycje(false);
    if (const QString odmowa = m_haki.SumyDoZapisu(); !odmowa.isEmpty())
        pokazBlad(odmowa + QStringLiteral("\r\nSprawozdanie nie zostało wyeksportowane."));
}

void SterownikInpJB::ZapiszDaneSprawozdania(bool zatwierdzenie)
{
    QScopedValueRollback<bool> zapisywanie(m_zapisywanie, true);
    m_haki.ZatwierdzEdycje(false);
    if (ZapisZmienionych) {
        zapiszZmienione(zatwierdzenie);
        return;
    }
    if (!Uprawnienia.Edytowalny || !WersjaOtwarta())
        return;
    sprawdzSumy();
    m_haki.PrzedZapisem();
    TdtmSprawJB &m = modul();
    if (!m.ZapiszBiezace(TypSprawozdania, zatwierdzenie)) {
        if (zglaszaBlad(zatwierdzenie)) {
            ZglosBladZapisu(m.OstatniBlad());
            return;
        }
        bladZapisu(m.OstatniBlad());
    }
    // What the form held is stored: nothing is changed any more.
    if (m_zmieniony)
        UstawZmieniony(false);
}

void SterownikInpJB::zapiszZmienione(bool zatwierdzenie)
{
    if (!m_zmieniony)
        return;
    if (!WersjaOtwarta() || !Uprawnienia.Edytowalny) {
        // An approved version is as it was approved, and a report the user
        // may not change (a look at the import buffer among them) is as it
        // was read: nothing to write, nor to prepare for writing (the
        // preparation writes into the form's read-only tables).
        UstawZmieniony(false);
        return;
    }
    m_haki.BezZdarzen([this, zatwierdzenie] {
        std::optional<fmCzekajObliczenia::Czekanie> czekanie;
        if (!TekstCzekaniaNaZapis.isEmpty())
            czekanie.emplace(TekstCzekaniaNaZapis);
        sprawdzSumy();
        m_haki.PrzedZapisem();
        TdtmSprawJB &m = modul();
        if (ZapisujPrzyZamknieciu)
            m_haki.SprawdzPrzedZapisem();
        db::MemTable *h = Naglowek();
        if (!h->isEditing())
            h->edit();
        h->fieldByName(QStringLiteral("LastModify")).setValue(QDateTime::currentDateTime());
        zapiszNaglowek(*h);
        if (!m.ZapiszBiezace(TypSprawozdania, zatwierdzenie)) {
            if (zglaszaBlad(zatwierdzenie)) {
                ZglosBladZapisu(m.OstatniBlad());
                return;   // still changed: the next save tries again
            }
            bladZapisu(m.OstatniBlad());
        }
        UstawZmieniony(false);
    });
}

void SterownikInpJB::ZapiszWszystko()
{
    if (ZapisZmienionych) {
        // The rows first: their save stamps the header the second one writes.
        ZapiszDaneSprawozdania(false);
        ZapiszZmiany();
        return;
    }
    ZapiszZmiany();
    ZapiszDaneSprawozdania(false);
}

void SterownikInpJB::Zamykanie()
{
    try {
        if (ZapisujPrzyZamknieciu && !m_bezWersji) {
            if (const std::optional<QString> blad = zapiszPrzedWyjsciem();
                blad && !porzucOdrzucone(*blad, QStringLiteral("Zamknąć formularz bez zapisywania zmian z tej stacji? "
                                                               "Wiersze wprowadzone na tej stacji, których nie ma w "
                                                               "wersji zapisanej w bazie danych, zostaną pokazane, aby "
                                                               "można je było skopiować i wprowadzić ponownie.")))
                throw EAbort();
        }
    } catch (...) {
        OdlaczModul();
        throw;
    }
    OdlaczModul();
}

bool SterownikInpJB::ZamknacBezZapisu()
{
    if (m_bezWersji || !WersjaOtwartaIEdytowalna())
        return true;
    // The classification grids know whether anything was typed since the
    // save; the other forms write everything at every save and may hold it.
    if (ZapisZmienionych && !m_zmieniony) {
        bool edytowane = false;
        for (db::MemTable *t : modul().findChildren<db::MemTable *>())
            edytowane = edytowane || t->isEditing();
        if (!edytowane)
            return true;
    }
    return ui::dialogs().messageDialog(ui::DialogKind::Confirmation,
                                       QStringLiteral("Zamknąć formularz bez zapisywania zmian? Dane wprowadzone od "
                                                      "ostatniego zapisu sprawozdania zostaną utracone."),
                                       ui::Button::Yes | ui::Button::No, ui::Button::No)
        == ui::Button::Yes;
}

std::optional<QString> SterownikInpJB::zapiszPrzedWyjsciem()
{
    struct Wyjscie {
        bool &flaga;
        ~Wyjscie() { flaga = false; }
    } wyjscie{m_wyjscie};
    m_wyjscie = true;
    try {
        ZapiszWszystko();
    } catch (const EDatabaseError &e) {
        return db::errorText(e);
    }
    return std::nullopt;
}

bool SterownikInpJB::porzucOdrzucone(const QString &opis, const QString &pytanie)
{
    TdtmSprawJB &m = modul();
    if (!m.WersjaZapisanaGdzieIndziej())
        pokazBlad(opis);
    if (ui::dialogs().messageDialog(ui::DialogKind::Warning, opis + QStringLiteral("\r\n\r\n") + pytanie,
                                    ui::Button::Yes | ui::Button::No, ui::Button::No)
        != ui::Button::Yes)
        return false;
    // What the form holds against what the database holds.
    const QList<const db::DataSet *> naglowki = {m.MemSprawozd, m.MemSprawozdPodpisy, m.MemSprawozdparams};
    const QStringList przed = WierszeNiezapisane::Wiersze(m, naglowki);
    wczytajZapisana();
    const QStringList brak = WierszeNiezapisane::Brakujace(przed, WierszeNiezapisane::Wiersze(m, naglowki));
    if (brak.isEmpty()) {
        ui::dialogs().messageDialog(ui::DialogKind::Information,
                                    QStringLiteral("Wczytano wersję sprawozdania zapisaną w bazie danych. Ma ona "
                                                   "wszystkie wiersze wprowadzone na tej stacji."),
                                    ui::Button::Ok);
        return true;
    }
    // The list in the message's text, which the message box copies whole (Ctrl+C).
    ui::dialogs().messageDialog(ui::DialogKind::Information,
                                QStringLiteral("Wczytano wersję sprawozdania zapisaną w bazie danych. Nie ma w niej "
                                               "tych wierszy wprowadzonych na tej stacji (można je skopiować klawiszami "
                                               "Ctrl+C i wprowadzić ponownie):\r\n")
                                    + brak.join(QStringLiteral("\r\n")),
                                ui::Button::Ok);
    return true;
}

void SterownikInpJB::wczytajZapisana()
{
    TdtmSprawJB &m = modul();
    db::MemTable *h = Naglowek();
    if (maWersje(h)) {
        if (h->isEditing())
            h->cancel();
        const QVariant id = h->fieldByName(QStringLiteral("IDSPRAW")).value();
        const int czast = h->fieldByName(QStringLiteral("CZAST")).asInteger();
        m_haki.BezZdarzen([&] {
            if (m.OtworzWersje(TypSprawozdania, czast) < 0)
                pokazBlad(m.OstatniBlad());
            h->locate(QStringLiteral("IDSPRAW"), id);
        });
    }
    OdswiezStan();
    WczytajWersje();
    UstawZmieniony(false);
}

void SterownikInpJB::Odswiez()
{
    if (!maWersje(Naglowek()))
        return;
    if (const std::optional<QString> blad = zapiszPrzedWyjsciem()) {
        porzucOdrzucone(*blad, QStringLiteral("Wczytać wersję sprawozdania zapisaną w bazie danych? Wiersze wprowadzone "
                                              "na tej stacji, których w niej nie ma, zostaną pokazane, aby można je było "
                                              "skopiować i wprowadzić ponownie."));
        return;
    }
    wczytajZapisana();
}

MenuZamykania &SterownikInpJB::Menu(QObject *formularz)
{
    m_menu.ZamykanyFormularz = formularz;
    m_menu.FlagaZapisu = &ZapisujPrzyZamknieciu;
    return m_menu;
}

// ---- the version chooser ------------------------------------------------------------------------------

void SterownikInpJB::OtworzWybor()
{
    ZapiszWszystko();
    db::MemTable *h = Naglowek();
    m_zakladkaWersji.reset();
    if (maWersje(h))
        m_zakladkaWersji = h->getBookmark();
}

void SterownikInpJB::WybierzWersje()
{
    m_zakladkaWersji.reset();
    OdswiezStan();
    WczytajWersje();
}

void SterownikInpJB::WczytajWersje()
{
    m_haki.PrzedWczytaniem();
    TdtmSprawJB &m = modul();
    m_haki.BezZdarzen([this, &m] {
        if (!m.WczytajBiezace(TypSprawozdania))
            pokazBlad(m.OstatniBlad());
    });
    m_haki.PoWczytaniu();
}

void SterownikInpJB::AnulujWybor()
{
    db::MemTable *h = Naglowek();
    if (m_zakladkaWersji && h && h->bookmarkValid(*m_zakladkaWersji))
        h->gotoBookmark(*m_zakladkaWersji);
    m_zakladkaWersji.reset();
}

bool SterownikInpJB::ZamknijWybor()
{
    if (!WersjaOtwartaIEdytowalna())
        return false;
    m_haki.PoPokazaniu();
    return true;
}

// ---- the buttons --------------------------------------------------------------------------------------

void SterownikInpJB::Korekta()
{
    m_haki.BezZdarzen([this] {
        ZapiszDaneSprawozdania(false);
        uRTUtilsJB::GenerujKorekte();
    });
    m_haki.PoKorekcie();
    OdswiezStan();
}

void SterownikInpJB::Weryfikuj()
{
    // The rows are written before they are checked.
    if (ZapisZmienionych && WersjaOtwarta())
        UstawZmieniony(true);
    ZapiszDaneSprawozdania(false);
    // A look at the import buffer verifies what it holds, unsaved.
    uRTUtilsJB::WeryfikujSprawozdanie(ZBufora);
    if (PokazujWynikWeryfikacji)
        uRTUtilsJB::PokazWynikWeryfikacji(false);
    m_haki.PokazBledy();
}

void SterownikInpJB::Zatwierdz()
{
    if (!m_haki.MoznaZatwierdzic())
        return;
    bool dalej = false, zatwierdzone = false;
    m_haki.Zatwierdzanie([&] {
        if (!uRTUtilsJB::SprawdzDateZatwierdzenia(true))
            return;
        dalej = true;
        if (ZapisZmienionych)
            OznaczZmiane(true);   // what is approved is written first
        ZapiszDaneSprawozdania(true);
        zatwierdzone = uRTUtilsJB::ZakonczSprawozdanie();
    });
    if (!dalej)
        return;
    OdswiezStan();
    if (zatwierdzone && uRTUtilsJB::CzyDrukowac())
        m_haki.BtnViewClick();
    m_haki.PokazBledy();
}

void SterownikInpJB::Otworz()
{
    db::MemTable *h = Naglowek();
    if (!maWersje(h))
        return;
    TdtmSprawJB &m = modul();
    const int IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    // A "no" or a failure leaves the version approved and the state as it was.
    if (!ObslugaWersji::CofnijZatwierdzenie(m, IDSPRAW))
        return;
    m_haki.BezZdarzen([] { uRTUtilsJB::WczytajPonownie(); });
    OdswiezStan();
}

bool SterownikInpJB::UsunSprawozdanie()
{
    db::MemTable *h = Naglowek();
    if (!maWersje(h))
        return false;
    if (ui::dialogs().messageDialog(ui::DialogKind::Warning,
                                    QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?"),
                                    ui::Button::Yes | ui::Button::No)
        != ui::Button::Yes)
        return false;
    ZapisujPrzyZamknieciu = false;
    if (ZapisZmienionych)
        m_haki.ZatwierdzEdycje(false);   // what is deleted is not written first
    else
        ZapiszWszystko();
    ZatwierdzDane();
    TdtmSprawJB &m = modul();
    const int IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const int CZAST = h->fieldByName(QStringLiteral("CZAST")).asInteger();
    const bool jedyna = h->recordCount() == 1;
    if (!m.UsunWersje(IDSPRAW, CZAST)) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Sprawozdania nie można usunąć"),
                                    ui::Button::Ok);
        // The version stays. The classification grids save it on closing
        // again at once; the other forms once they are activated again.
        if (ZapisZmienionych)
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
    // The versions of the same partial report again, standing on the newest.
    if (m.OtworzWersje(TypSprawozdania, CZAST) < 0)
        pokazBlad(m.OstatniBlad());
    OdswiezStan();
    WczytajWersje();
    m_haki.PoUsunieciu();
    ZapisujPrzyZamknieciu = true;
    return true;
}

void SterownikInpJB::DrukPodgladAkcja()
{
    ui::BusyCursor klepsydra;
    // A form that tells a failed save in its own words gets the module's
    // words as the failure, not already shown.
    m_bladZapisuWyjatkiem = bool(BladZapisuPrzedWydrukiem);
    try {
        ZapiszWszystko();
        m_bladZapisuWyjatkiem = false;
    } catch (...) {
        m_bladZapisuWyjatkiem = false;
        if (!BladZapisuPrzedWydrukiem)
            throw;
        BladZapisuPrzedWydrukiem();
        return;
    }
    // The controls back and the signatories closed however the printout ended.
    struct PoWydruku {
        SterownikInpJB &s;
        ~PoWydruku()
        {
            s.m_haki.WznowKontrolki();
            if (!s.ModulSprawozdania || !s.ModulSprawozdania->JBSPRAWOZDpodpisy)
                return;
            try {
                s.ModulSprawozdania->JBSPRAWOZDpodpisy->close();
            } catch (...) {
                try {
                    ZDutils::ObsluzBladLog(QStringLiteral("(JBSPRAWOZDpodpisy.Close)"), QString(),
                                           QStringLiteral("TFrmInpJB.DrukPodgladAkcja"), true);
                } catch (...) {
                    // The reporter itself failed: nothing is left to tell the user with.
                }
            }
        }
    };
    m_haki.WstrzymajKontrolki();
    PoWydruku poWydruku{*this};
    m_haki.BezZdarzen([this] {
        m_haki.PrzygotujWydruk();
        m_haki.UruchomWydruk();
    });
}
