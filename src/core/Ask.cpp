/*
 * Asks for texts and passwords in a modal prompt and builds the password check and the password
 * change on top of it. All prompts end in zapytaj, which changes the caller's text only on OK;
 * comparing and producing the stored form are left to HasloUzytkownika.
 */
#include "core/Ask.h"

#include "core/HasloUzytkownika.h"
#include "core/ZDutils/Komunikat.h"
#include "core/ZDutils/ObslugaBledow.h"
#include "platform/ui/DialogService.h"

namespace Ask {

namespace {

// The optional keeps cancelling apart from OK on an empty field: the latter returns true with an
// empty text.
bool zapytaj(ui::TextPromptRequest r, const QString &tytul, QString &tekst)
{
    r.caption = tytul.isEmpty() ? QStringLiteral("Hasło") : tytul;
    r.text = tekst;
    const std::optional<QString> odpowiedz = ui::dialogs().textPrompt(r);
    if (!odpowiedz)
        return false;
    tekst = *odpowiedz;
    return true;
}

} // namespace

bool PodajTekst(const QString &tytul, const QString &zacheta, QChar znakHasla, QString &tekst)
{
    ui::TextPromptRequest r;
    r.label = zacheta;
    // Only whether the character is null counts; the character itself is not passed on.
    r.password = !znakHasla.isNull();
    return zapytaj(r, tytul, tekst);
}

bool PodajTekstJawnie(const QString &tytul, const QString &zacheta, QString &tekst)
{
    return PodajTekst(tytul, zacheta, QChar(), tekst);
}

bool PodajHaslo(const QString &tytul, const QString &zacheta, QString &haslo)
{
    ui::TextPromptRequest r;
    r.label = zacheta;
    r.password = true;
    r.textHint = QStringLiteral("Podaj hasło użytkownika");
    r.okHint = QStringLiteral("Wprowadzenie hasła");
    r.cancelHint = QStringLiteral("Anuluj wprowadzenie hasła");
    return zapytaj(r, tytul, haslo);
}

int SprawdzHaslo3(const QString &zapisaneHaslo)
{
    QString wpisane;
    if (!PodajHaslo(QStringLiteral("Hasło"), QStringLiteral("Podaj hasło"), wpisane))
        return HasloAnulowane;
    // Cancelling was dealt with above, so HasloRozne here means a text was entered and did not
    // match.
    return HasloUzytkownika::Zgodne(wpisane, zapisaneHaslo) ? HasloZgodne : HasloRozne;
}

bool SprawdzHaslo(const QString &zapisaneHaslo)
{
    return SprawdzHaslo3(zapisaneHaslo) == HasloZgodne;
}

bool PorownajHaslo(const QString &tytul, const QString &zacheta, const QString &zapisaneHaslo)
{
    QString wpisane;
    if (!PodajHaslo(tytul, zacheta, wpisane))
        return false;
    return HasloUzytkownika::Zgodne(wpisane, zapisaneHaslo);
}

bool ZmienHaslo(QString &zapisaneHaslo, const std::function<void(const QString &)> &zapisz, QString *noweHaslo)
{
    using namespace ZDutils;
    // Ends every unsuccessful path with the same message and returns false, so callers can return
    // its result directly.
    const auto nieZmieniono = [] {
        KomunikatX(QStringLiteral("Hasło nie zostało zmienione"), KomunikatFlaga::Ostrzezenie | KomunikatFlaga::Ok);
        return false;
    };
    // With nothing stored there is no old password to confirm, and the change starts at the new
    // one.
    if (!zapisaneHaslo.isEmpty()
        && !PorownajHaslo(QStringLiteral("Stare hasło"), QStringLiteral("Podaj dotychczasowe hasło"), zapisaneHaslo))
        return nieZmieniono();
    QString nowe;
    if (!PodajHaslo(QStringLiteral("Nowe hasło"), QStringLiteral("Podaj nowe hasło"), nowe))
        return nieZmieniono();
    // Cancelling the repeat counts as a mismatch; nothing has been stored yet.
    if (!PorownajHaslo(QStringLiteral("Nowe hasło"), QStringLiteral("Powtórz nowe hasło"), nowe))
        return nieZmieniono();
    const QString nowyZapis = HasloUzytkownika::Skrot(nowe);
    if (zapisz) {
        try {
            zapisz(nowyZapis);
        } catch (...) {
            // Reports the failure of the caller's store routine and goes no further, so
            // zapisaneHaslo keeps its old value.
            ObsluzBlad(QStringLiteral("Ask.ZmienHaslo"), QStringLiteral("Nie udało się zapisać nowego hasła."), true,
                       QString(), true);
            return nieZmieniono();
        }
    }
    // Assigned only after zapisz has returned, so the caller's copy does not run ahead of what was
    // stored.
    zapisaneHaslo = nowyZapis;
    if (noweHaslo)
        *noweHaslo = nowe;
    KomunikatX(QStringLiteral("Hasło zostało zmienione"), KomunikatFlaga::Informacja | KomunikatFlaga::Ok);
    return true;
}

} // namespace Ask
