/*
 * Takes and gives back the parts of an open report and keeps the stack of open sessions. Each
 * opening step fills one member and reports refusal by false; Zakoncz undoes what was taken and
 * makes the module of the session below current again. The module has to be acquired before the
 * verification is connected, because the data sources are bound to its tables. Input forms are
 * kept in registration order, so the error list can find the newest one of a type.
 */
#include "reports/framework/sesja/SesjaSprawozdania.h"
#include "core/ZDutils/ObslugaBledow.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/SesjaSprawozdania_p.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/base/Uslugi.h"
#include "platform/db/DataSet.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/DialogService.h"

#include <QObject>
#include <algorithm>
#include <functional>

namespace {

// The open sessions, oldest first.
std::vector<SesjaSprawozdania *> &otwarte()
{
    static std::vector<SesjaSprawozdania *> s;
    return s;
}

// Runs one release step; a standard exception is logged and swallowed, so the steps after it still
// run.
void krok(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &) {
        ZDutils::ZapiszBladWDzienniku(QStringLiteral("SesjaSprawozdania.Zakoncz"));
    }
}

} // namespace

SesjaSprawozdania::SesjaSprawozdania(const QString &typ, const KontekstSesji &kontekst) : m_typ(typ), m_kontekst(kontekst)
{
    otwarte().push_back(this);
    // The verification entry points work on the current session's module.
    bladDMJB::UstawMiejsceSesji([]() -> bladDMJB::MiejsceModulu * {
        SesjaSprawozdania *s = Biezaca();
        return s ? &s->m_weryfikacja : nullptr;
    });
}

SesjaSprawozdania::~SesjaSprawozdania()
{
    Zakoncz();
}

TdtmSprawJB *SesjaSprawozdania::Modul() const
{
    return m_modul.data();
}

TdtmDrukJB *SesjaSprawozdania::ModulDruku() const
{
    return m_druk.get();
}

TDataModule1JB *SesjaSprawozdania::Weryfikacja() const
{
    return m_weryfikacjaPodlaczona ? m_weryfikacja.data() : nullptr;
}

SesjaSprawozdania *SesjaSprawozdania::Biezaca()
{
    return otwarte().empty() ? nullptr : otwarte().back();
}

bool SesjaSprawozdania::UtworzWprowadzanie()
{
    if (!m_wprowadzanie)
        m_wprowadzanie.reset(NowyInpJB());
    return m_wprowadzanie != nullptr;
}

bool SesjaSprawozdania::PobierzModul()
{
    if (m_modulPobrany)
        return true;
    // Without a family part or its Pobierz the flag stays false: nothing is released at the end,
    // and a repeated call reads the current module again.
    const RodzinaSesji *r = uRTUtilsJB::sesja_p::rodzina(m_typ);
    if (r && r->Pobierz) {
        if (!r->Pobierz(m_typ))
            return false;
        m_modulPobrany = true;
    }
    // The family made its module current; a type of no family works with
    // the current report module.
    m_modul = dtmSprawJB();
    return true;
}

bool SesjaSprawozdania::UtworzModulDruku(bool bufor, int bufId)
{
    const auto &utworz = uslugi().daj<UslugiSesjiSprawozdan>().UtworzModulDruku;
    if (!utworz)
        return true;
    // A local holder keeps m_druk unchanged when the service refuses.
    ModulDrukuSesji modul;
    if (!utworz(bufor, bufId, modul))
        return false;
    m_druk = std::move(modul);
    return true;
}

bool SesjaSprawozdania::PodlaczWeryfikacje()
{
    try {
        ui::BusyCursor klepsydra;
        // A module already made for this session, for instance through the verification entry
        // points, is reused.
        if (!m_weryfikacja)
            m_weryfikacja = new TDataModule1JB();
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Niepowodzenie przy dostępie do obsługi błędów!"),
                                    ui::Button::Ok);
        return false;
    }
    m_weryfikacjaPodlaczona = true;
    TDataModule1JB *w = m_weryfikacja.data();
    // With no report module there is nothing to bind, which still counts as success.
    if (!m_modul)
        return true;
    // A table the module does not have is skipped, and its source stays as it was.
    for (const auto &[zrodlo, tabela] : uRTUtilsJB::sesja_p::zrodlaWeryfikacji(m_typ))
        if (db::DataSet *ds = uRTUtilsJB::sesja_p::skladnik(*m_modul, tabela))
            w->PodlaczZrodlo(zrodlo, ds);
    return true;
}

void SesjaSprawozdania::Zarejestruj(const QString &typ, QObject &forma, FormularzSkoku skok)
{
    // Registering a form again replaces its entry and moves it to the end, where it counts as the
    // newest. The connection made below has no receiver object, so Qt does not drop it with the
    // session; it has to be disconnected by hand.
    Wyrejestruj(forma);
    const QObject *f = &forma;
    m_formularze.push_back(Zarejestrowany{
        typ, f, std::move(skok), QObject::connect(&forma, &QObject::destroyed, [this, f] { Wyrejestruj(*f); })});
}

void SesjaSprawozdania::Wyrejestruj(const QObject &forma)
{
    for (auto it = m_formularze.begin(); it != m_formularze.end();) {
        if (it->forma == &forma) {
            QObject::disconnect(it->zniszczenie);
            it = m_formularze.erase(it);
        } else {
            ++it;
        }
    }
}

FormularzSkoku SesjaSprawozdania::FormularzBledow(const QString &typ) const
{
    for (auto it = m_formularze.rbegin(); it != m_formularze.rend(); ++it)
        if (it->typ == typ)
            return it->skok;
    return {};
}

void SesjaSprawozdania::Zakoncz()
{
    if (m_zakonczona)
        return;
    // Set before anything is released, so a nested or repeated call returns at once.
    m_zakonczona = true;
    // The callbacks hold a pointer to this session; a form that outlives it must not call back.
    for (const Zarejestrowany &z : m_formularze)
        QObject::disconnect(z.zniszczenie);
    m_formularze.clear();
    // The session's verification module goes whoever made it while the
    // session was the current one.
    krok([this] {
        delete m_weryfikacja.data();
        m_weryfikacja = nullptr;
    });
    krok([this] { m_druk.reset(); });
    if (m_modulPobrany)
        krok([this] {
            if (const RodzinaSesji *r = uRTUtilsJB::sesja_p::rodzina(m_typ); r && r->Zwolnij)
                r->Zwolnij();
        });
    m_weryfikacjaPodlaczona = m_modulPobrany = false;
    krok([this] { m_wprowadzanie.reset(); });
    // The session leaves the stack after its parts are released, so the entry points that follow
    // the current session still reach it during the steps above. Removal is by value, so a session
    // that is not the newest can end too.
    auto &s = otwarte();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The session below becomes current again, its module with it.
    if (SesjaSprawozdania *nizsza = Biezaca(); nizsza && nizsza->Modul())
        UstawDtmSprawJB(nizsza->Modul());
}
