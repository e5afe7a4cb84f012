#include "dbupgrade/UslugiBazy.h"

#include "core/Uslugi.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

#include <memory>

namespace {

db::Database &bazaSesji()
{
    db::Database *d = db::Database::byName(QStringLiteral("DB_JB"));
    if (!d || !d->connected())
        throw EDatabaseError(QStringLiteral("Baza danych DB_JB nie jest otwarta."));
    return *d;
}

// The first pass and the main ladder of one start share one ladder object,
// so that what the database needs is checked once, before the first pass.
std::shared_ptr<TAktualizacjaBazy> &biezacaDrabina()
{
    static std::shared_ptr<TAktualizacjaBazy> drabina;
    return drabina;
}

} // namespace

void ZarejestrujUslugiBazy(std::function<TKontekstAktualizacji()> kontekst)
{
    Uslugi::UpgradeDATAInterbase = [kontekst](QString &wersja) {
        biezacaDrabina() = std::make_shared<TAktualizacjaBazy>(kontekst());
        biezacaDrabina()->UpgradeDATAInterbase(wersja);
    };
    Uslugi::UpgradeDATA = [kontekst](QString &wersja) {
        std::shared_ptr<TAktualizacjaBazy> drabina = biezacaDrabina();
        biezacaDrabina().reset();
        if (!drabina)
            drabina = std::make_shared<TAktualizacjaBazy>(kontekst());
        drabina->UpgradeDATA(wersja);
    };
}

void ZarejestrujUslugiBazy(std::function<bool()> wspolnaInstalacja)
{
    ZarejestrujUslugiBazy(std::function<TKontekstAktualizacji()>([wspolnaInstalacja] {
        TKontekstAktualizacji k;
        k.DB_JB = &bazaSesji();
        k.DBi_JB = db::Database::byName(QStringLiteral("DBi_JB"));
        k.WspolnaInstalacja = wspolnaInstalacja ? wspolnaInstalacja() : false;
        return k;
    }));
}
