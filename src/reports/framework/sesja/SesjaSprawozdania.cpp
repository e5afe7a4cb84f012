#include "reports/framework/sesja/SesjaSprawozdania.h"

#include "reports/framework/dmSprawJB.h"
#include "reports/framework/sesja/SesjaSprawozdania_p.h"
#include "reports/framework/sesja/UslugiSesjiSprawozdan.h"
#include "reports/framework/sesja/dmInpJB.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "platform/base/Errors.h"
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

void krok(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &) {
    }
}

} // namespace

SesjaSprawozdania::SesjaSprawozdania(const QString &typ, const KontekstSesji &kontekst) : m_typ(typ), m_kontekst(kontekst)
{
    otwarte().push_back(this);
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
    if (!m_drukUtworzony)
        return nullptr;
    const auto &modul = uslugi().daj<UslugiSesjiSprawozdan>().ModulDruku;
    return modul ? modul() : nullptr;
}

TDataModule1JB *SesjaSprawozdania::Weryfikacja() const
{
    return m_weryfikacjaPodlaczona ? bladDMJB::DataModule1JB() : nullptr;
}

SesjaSprawozdania *SesjaSprawozdania::Biezaca()
{
    return otwarte().empty() ? nullptr : otwarte().back();
}

bool SesjaSprawozdania::UtworzWprowadzanie()
{
    if (m_wprowadzanie)
        return true;
    try {
        ui::BusyCursor klepsydra;
        m_wprowadzanie = std::make_unique<TdtmInpJB>();
        return true;
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error,
                                    QStringLiteral("Niepowodzenie przy tworzeniu modułu funkcji pomocniczych!"),
                                    ui::Button::Ok);
        return false;
    }
}

bool SesjaSprawozdania::PobierzModul()
{
    if (m_modulPobrany)
        return true;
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
    if (!utworz(bufor, bufId))
        return false;
    m_drukUtworzony = true;
    return true;
}

bool SesjaSprawozdania::PodlaczWeryfikacje()
{
    try {
        ui::BusyCursor klepsydra;
        if (!bladDMJB::DataModule1JB() && !bladDMJB::DataModule1JBUtworz())
            throw EAbstractError(QStringLiteral("Brak modułu weryfikacji."));
    } catch (const std::exception &) {
        ui::dialogs().messageDialog(ui::DialogKind::Error, QStringLiteral("Niepowodzenie przy dostępie do obsługi błędów!"),
                                    ui::Button::Ok);
        return false;
    }
    m_weryfikacjaPodlaczona = true;
    TDataModule1JB *w = bladDMJB::DataModule1JB();
    if (!m_modul)
        return true;
    for (const auto &[zrodlo, tabela] : uRTUtilsJB::sesja_p::zrodlaWeryfikacji(m_typ))
        if (db::DataSet *ds = uRTUtilsJB::sesja_p::skladnik(*m_modul, tabela))
            w->PodlaczZrodlo(zrodlo, ds);
    return true;
}

void SesjaSprawozdania::Zarejestruj(const QString &typ, QObject &forma, FormularzSkoku skok)
{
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
    m_zakonczona = true;
    for (const Zarejestrowany &z : m_formularze)
        QObject::disconnect(z.zniszczenie);
    m_formularze.clear();
    if (m_weryfikacjaPodlaczona)
        krok([] { bladDMJB::DataModule1JBZwolnij(); });
    if (m_drukUtworzony)
        krok([] {
            if (const auto &zwolnij = uslugi().daj<UslugiSesjiSprawozdan>().ZwolnijModulDruku)
                zwolnij();
        });
    if (m_modulPobrany)
        krok([this] {
            if (const RodzinaSesji *r = uRTUtilsJB::sesja_p::rodzina(m_typ); r && r->Zwolnij)
                r->Zwolnij();
        });
    m_weryfikacjaPodlaczona = m_drukUtworzony = m_modulPobrany = false;
    krok([this] { m_wprowadzanie.reset(); });
    auto &s = otwarte();
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The session below becomes current again, its module with it.
    if (SesjaSprawozdania *nizsza = Biezaca(); nizsza && nizsza->Modul())
        UstawDtmSprawJB(nizsza->Modul());
}
