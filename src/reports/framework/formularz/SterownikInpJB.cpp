#include "reports/framework/formularz/SterownikInpJB.h"

#include "core/Konfiguracja.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "reports/framework/ObslugaWersji.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/formularz/HakiInpJB.h"
#include "reports/framework/sesja/uRTUtilsJB.h"
#include "platform/base/Errors.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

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
    static const QStringList typy{QStringLiteral("BILJ"), QStringLiteral("BILL"), QStringLiteral("ZS"),
                                  QStringLiteral("ST"), QStringLiteral("FJ")};
    return typy.contains(typ);
}

UprawnieniaInpJB SterownikInpJB::UstalUprawnienia() const
{
    UprawnieniaInpJB u;
    u.ZBufora = ZBufora;
    const KontekstSesji k = modul().Kontekst();
    auto prawo = [&k](const QString &opcja) { return k.MaUprawnienie && k.MaUprawnienie(kUprawnienia, opcja); };
    u.MozeZamykac = prawo(QStringLiteral("Zamykanie sprawozdań"));
    u.MozeUsuwac = prawo(QStringLiteral("Usuwanie sprawozdań"));
    u.Edytowalny = prawo(QStringLiteral("Modyfikacja")) && !ZBufora;
    const bool finansowe = TypSprawozdaniaFinansowego(TypSprawozdania);
    if (!ZBufora)
        u.Edytowalny = u.Edytowalny && uRTUtilsJB::JednostkaEdytowalnaWOkresie(finansowe);
    u.JednostkaKorygowalna = finansowe || uRTUtilsJB::JednostkaEdytowalna();
    u.OtwieranieZak = Konfiguracja().Ini.czytaj(QStringLiteral("Zaawansowane"), QStringLiteral("OtwieranieZak"))
        == QLatin1String("tak");
    return u;
}

void SterownikInpJB::Pokaz()
{
    PodlaczModul();
    Uprawnienia = UstalUprawnienia();
    OdswiezStan();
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

bool SterownikInpJB::WersjaOtwartaIEdytowalna() const
{
    return maWersje(Naglowek()) && WersjaOtwarta(BiezacaWersja()) && Uprawnienia.Edytowalny;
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
    uRTUtilsJB::ZapiszSprawozdanie(m_bladZapisuWyjatkiem);
}

void SterownikInpJB::ZapiszDaneSprawozdania(bool zatwierdzenie)
{
    m_haki.ZatwierdzEdycje(false);
    if (!Uprawnienia.Edytowalny || !maWersje(Naglowek()) || !WersjaOtwarta(BiezacaWersja()))
        return;
    m_haki.PrzedZapisem();
    TdtmSprawJB &m = modul();
    if (m.ZapiszBiezace(TypSprawozdania, zatwierdzenie))
        return;
    if (m_bladZapisuWyjatkiem)
        throw EDatabaseError(m.OstatniBlad());
    pokazBlad(m.OstatniBlad());
}

void SterownikInpJB::ZapiszWszystko()
{
    ZapiszZmiany();
    ZapiszDaneSprawozdania(false);
}

void SterownikInpJB::Zamykanie()
{
    try {
        if (ZapisujPrzyZamknieciu && !m_bezWersji)
            ZapiszWszystko();
    } catch (...) {
        OdlaczModul();
        throw;
    }
    OdlaczModul();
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
    TdtmSprawJB &m = modul();
    if (!m.WczytajBiezace(TypSprawozdania))
        pokazBlad(m.OstatniBlad());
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
    ZapiszDaneSprawozdania(false);
    uRTUtilsJB::GenerujKorekte();
    uRTUtilsJB::WczytajPonownie();
    OdswiezStan();
}

void SterownikInpJB::Weryfikuj()
{
    ZapiszDaneSprawozdania(false);
    // A look at the import buffer verifies what it holds, unsaved.
    uRTUtilsJB::WeryfikujSprawozdanie(ZBufora);
    if (PokazujWynikWeryfikacji)
        uRTUtilsJB::PokazWynikWeryfikacji(false);
}

void SterownikInpJB::Zatwierdz()
{
    if (!uRTUtilsJB::SprawdzDateZatwierdzenia(true))
        return;
    ZapiszDaneSprawozdania(true);
    const bool zatwierdzone = uRTUtilsJB::ZakonczSprawozdanie();
    OdswiezStan();
    if (zatwierdzone && uRTUtilsJB::CzyDrukowac())
        m_haki.BtnViewClick();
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
    uRTUtilsJB::WczytajPonownie();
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
    ZapiszWszystko();
    ZatwierdzDane();
    TdtmSprawJB &m = modul();
    const int IDSPRAW = h->fieldByName(QStringLiteral("IDSPRAW")).asInteger();
    const int CZAST = h->fieldByName(QStringLiteral("CZAST")).asInteger();
    const bool jedyna = h->recordCount() == 1;
    if (!m.UsunWersje(IDSPRAW, CZAST)) {
        ui::dialogs().messageDialog(ui::DialogKind::Warning, QStringLiteral("Sprawozdania nie można usunąć"),
                                    ui::Button::Ok);
        return false;
    }
    ui::dialogs().messageDialog(ui::DialogKind::Information, QStringLiteral("Sprawozdanie zostało usunięte"),
                                ui::Button::Ok);
    if (jedyna) {
        // Nothing is left to save: the form closes with the flag cleared.
        m_bezWersji = true;
        m_haki.ZamknijFormularz();
        return true;
    }
    // The versions of the same partial report again, standing on the newest.
    if (m.OtworzWersje(TypSprawozdania, CZAST) < 0)
        pokazBlad(m.OstatniBlad());
    OdswiezStan();
    if (!m.WczytajBiezace(TypSprawozdania))
        pokazBlad(m.OstatniBlad());
    uRTUtilsJB::WczytajPonownie();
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
        ZapiszZmiany();
        ZapiszDaneSprawozdania(false);
        m_bladZapisuWyjatkiem = false;
    } catch (...) {
        m_bladZapisuWyjatkiem = false;
        if (!BladZapisuPrzedWydrukiem)
            throw;
        BladZapisuPrzedWydrukiem();
        return;
    }
    m_haki.WstrzymajKontrolki();
    try {
        m_haki.PrzygotujWydruk();
        m_haki.UruchomWydruk();
    } catch (...) {
        m_haki.WznowKontrolki();
        throw;
    }
    m_haki.WznowKontrolki();
    if (ModulSprawozdania && ModulSprawozdania->JBSPRAWOZDpodpisy) {
        try {
            ModulSprawozdania->JBSPRAWOZDpodpisy->close();
        } catch (...) {
            ZDutils::ObsluzBladLog(QStringLiteral("(JBSPRAWOZDpodpisy.Close)"), QString(),
                                   QStringLiteral("TFrmInpJB.DrukPodgladAkcja"), true);
        }
    }
}
