#include "core/RejestrOtwieraczy.h"

#include "core/ZDutils/Komunikat.h"

#include <QHash>

namespace {

struct Wpis {
    RejestrOtwieraczy::Otwieracz otwieracz;
    std::function<bool()> dostepny;
    std::function<QString()> brak;
};

QHash<QString, Wpis> &rejestr()
{
    static QHash<QString, Wpis> r;
    return r;
}

} // namespace

namespace RejestrOtwieraczy {

void Zarejestruj(const QString &nazwa, Otwieracz otwieracz, std::function<bool()> dostepny, std::function<QString()> brak)
{
    if (!otwieracz) {
        Wyrejestruj(nazwa);
        return;
    }
    rejestr().insert(nazwa, Wpis{std::move(otwieracz), std::move(dostepny), std::move(brak)});
}

void Wyrejestruj(const QString &nazwa)
{
    rejestr().remove(nazwa);
}

void WyczyscWszystkie()
{
    rejestr().clear();
}

bool Jest(const QString &nazwa)
{
    const auto it = rejestr().constFind(nazwa);
    return it != rejestr().cend() && (!it->dostepny || it->dostepny());
}

QString PowodNiedostepnosci(const QString &nazwa)
{
    const auto it = rejestr().constFind(nazwa);
    if (it != rejestr().cend() && it->brak) {
        const QString powod = it->brak();
        if (!powod.isEmpty())
            return powod;
    }
    return TekstNiedostepnej;
}

void Otworz(const QString &nazwa, const ArgumentyOtwarcia &argumenty)
{
    if (!Jest(nazwa)) {
        ZDutils::KomunikatX(PowodNiedostepnosci(nazwa), ZDutils::KomunikatFlaga::Informacja | ZDutils::KomunikatFlaga::Ok);
        return;
    }
    // A copy: the opener may register or remove openers while it runs.
    const Otwieracz f = rejestr().value(nazwa).otwieracz;
    f(argumenty);
}

} // namespace RejestrOtwieraczy
