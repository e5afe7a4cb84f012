#include "reports/framework/weryfikacja/InpBledyJB.h"

#include "core/PokazModalnie.h"
#include "core/StanSesji.h"
#include "platform/base/Uslugi.h"
#include "platform/db/MemTable.h"
#include "platform/ui/BusyCursor.h"
#include "reports/framework/dmSprawJB.h"
#include "reports/framework/weryfikacja/ListaBledow.h"
#include "reports/framework/weryfikacja/TFrmBledyJB.h"
#include "reports/framework/weryfikacja/UslugiListyBledow.h"

#include <QPointer>

namespace InpBledyJB {
namespace {
std::function<void()> &przerwanie()
{
    static std::function<void()> f;
    return f;
}

// The finding that was current when the list closed: the jump goes there.
BladWeryfikacji &ostatniBlad()
{
    static BladWeryfikacji b;
    return b;
}

int otwartySprawozdania()
{
    TdtmSprawJB *modul = dtmSprawJB();
    if (!modul || !modul->MemSprawozd || !modul->MemSprawozd->active() || modul->MemSprawozd->isEmpty())
        return 0;
    const db::Field *f = modul->MemSprawozd->findField(QStringLiteral("IDSPRAW"));
    return f ? f->asInteger() : 0;
}
} // namespace

void PokazListeBledow(const QString &Typ, int Tryb, int IdSpraw, bool ZZestawienia)
{
    Q_UNUSED(ZZestawienia);   // changes the print title only
    std::unique_ptr<TFrmBledyJB> okno;
    {
        ui::BusyCursor klepsydra;
        const int id = IdSpraw > 0 ? IdSpraw : otwartySprawozdania();
        QList<BladWeryfikacji> bledy;
        if (db::Database *baza = StanSesji().DBi_JB)
            bledy = ListaBledow::Wczytaj(*baza, id);
        const auto &u = uslugi().daj<UslugiListyBledow>();
        const QString tytul = u.NazwaSprawozdania ? u.NazwaSprawozdania(Typ) : Typ;
        okno = std::make_unique<TFrmBledyJB>(Typ, Tryb, tytul, std::move(bledy), bool(przerwanie()));
    }
    const int wynik = PokazModalnie(*okno);
    const int biezacy = okno->Biezacy();
    ostatniBlad() = biezacy >= 0 && biezacy < okno->Bledy().size() ? okno->Bledy().at(biezacy) : BladWeryfikacji();
    if (wynik == TFrmBledyJB::Przerwij || wynik == TFrmBledyJB::Skok) {
        if (przerwanie())
            przerwanie()();
        if (wynik == TFrmBledyJB::Skok && IdSpraw <= 0)
            SkoczDoPozycji(Typ);
    }
}

bool SkoczDoPozycji(const QString &Typ)
{
    const auto &u = uslugi().daj<UslugiListyBledow>();
    db::DataSet *wiersze = u.WierszeFormularza ? u.WierszeFormularza(Typ) : nullptr;
    if (!wiersze || !wiersze->active())
        return false;
    if (!ListaBledow::SzukajPozycji(*wiersze, ostatniBlad(), Typ != QLatin1String("D")))
        return false;
    if (u.UstawKolumne)
        u.UstawKolumne(Typ, ostatniBlad().POLE);
    return true;
}

void UstawPrzerwanieZatwierdzania(std::function<void()> przerwij) { przerwanie() = std::move(przerwij); }
} // namespace InpBledyJB
