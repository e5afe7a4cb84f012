#include "core/Ask.h"

#include "core/HasloUzytkownika.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/ui/DialogService.h"

namespace Ask {

bool PodajTekst(const QString &tytul, const QString &zacheta, QChar znakHasla, QString &tekst)
{
    ui::TextPromptRequest r;
    r.caption = tytul.isEmpty() ? QStringLiteral("Hasło") : tytul;
    r.label = zacheta;
    r.text = tekst;
    r.password = !znakHasla.isNull();
    const std::optional<QString> odpowiedz = ui::dialogs().textPrompt(r);
    if (!odpowiedz)
        return false;
    tekst = *odpowiedz;
    return true;
}

bool PodajTekstJawnie(const QString &tytul, const QString &zacheta, QString &tekst)
{
    return PodajTekst(tytul, zacheta, QChar(), tekst);
}

int SprawdzHaslo3(const QString &zapisaneHaslo)
{
    QString wpisane;
    if (!PodajTekst(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"), QLatin1Char('+'), wpisane))
        return HasloAnulowane;
    return HasloUzytkownika::Zgodne(wpisane, zapisaneHaslo) ? HasloZgodne : HasloRozne;
}

bool SprawdzHaslo(const QString &zapisaneHaslo)
{
    return SprawdzHaslo3(zapisaneHaslo) == HasloZgodne;
}

bool PorownajHaslo(const QString &tytul, const QString &zacheta, const QString &zapisaneHaslo)
{
    QString wpisane;
    if (!PodajTekst(tytul, zacheta, QLatin1Char('+'), wpisane))
        return false;
    return HasloUzytkownika::Zgodne(wpisane, zapisaneHaslo);
}

bool ZmienHaslo(QString &zapisaneHaslo, const std::function<void(const QString &)> &zapisz)
{
    using namespace ZDutils;
    const auto nieZmieniono = [] {
        KomunikatX(QStringLiteral("Hasło nie zostało zmienione"), KomunikatFlaga::Ostrzezenie | KomunikatFlaga::Ok);
        return false;
    };
    if (!zapisaneHaslo.isEmpty()
        && !PorownajHaslo(QStringLiteral("Stare hasło"), QStringLiteral("Podaj dotychczasowe hasło"), zapisaneHaslo))
        return nieZmieniono();
    QString nowe;
    if (!PodajTekst(QStringLiteral("Nowe hasło"), QStringLiteral("Podaj nowe hasło"), QLatin1Char('+'), nowe))
        return nieZmieniono();
    if (!PorownajHaslo(QStringLiteral("Nowe hasło"), QStringLiteral("Powtórz nowe hasło"), nowe))
        return nieZmieniono();
    const QString nowyZapis = HasloUzytkownika::Skrot(nowe);
    if (zapisz) {
        try {
            zapisz(nowyZapis);
        } catch (...) {
            ObsluzBlad(QStringLiteral("Ask.ZmienHaslo"), QStringLiteral("Nie udało się zapisać nowego hasła."), true,
                       QString(), true);
            return nieZmieniono();
        }
    }
    zapisaneHaslo = nowyZapis;
    KomunikatX(QStringLiteral("Hasło zostało zmienione"), KomunikatFlaga::Informacja | KomunikatFlaga::Ok);
    return true;
}

} // namespace Ask
