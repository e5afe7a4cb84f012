#include "core/RejestrOtwieraczy.h"

#include "core/ZDutils/Komunikat.h"

#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QWindow>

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

// The openers running now: their windows are open (each runs its own loop).
QSet<QString> &otwarte()
{
    static QSet<QString> o;
    return o;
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
    // Its window is still open (pressed again from elsewhere while it runs):
    // no second window over the same report, the open one comes to the front.
    if (otwarte().contains(nazwa)) {
        if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            if (QWindow *okno = app->modalWindow()) {
                okno->raise();
                okno->requestActivate();
            }
        return;
    }
    // A copy: the opener may register or remove openers while it runs.
    const Otwieracz f = rejestr().value(nazwa).otwieracz;
    otwarte().insert(nazwa);
    struct Koniec {
        const QString &nazwa;
        ~Koniec() { otwarte().remove(nazwa); }
    } koniec{nazwa};
    f(argumenty);
}

} // namespace RejestrOtwieraczy
