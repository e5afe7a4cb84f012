/*
 * Finds a report type's own declaration and registers a family's session part or form opener under
 * the name written there. Both entry points share one lookup and one way of failing, and write to
 * a registry after the checks have passed.
 */
#include "reports/framework/sesja/RejestracjaRodziny.h"

#include "reports/framework/OpisTypuSprawozdania.h"
#include "platform/base/Uslugi.h"

#include <QtGlobal>

namespace {

// The family's own declaration of the type: not the framework's list of the
// types no family has.
const OpisTypuSprawozdania *zadeklarowany(const QString &kod, const QDate &koniecOkresu)
{
    const OpisTypuSprawozdania *o = TypySprawozdan::Opis(kod, koniecOkresu);
    // The match is by address, not by code: a description that is not an element of this list, or
    // a null one, ends as nullptr.
    for (const OpisTypuSprawozdania &d : TypySprawozdan::Wszystkie())
        if (&d == o)
            return o;
    return nullptr;
}

bool blad(const QString &kod, const char *co)
{
    // Logged before the assertion, which stops a debug build; with assertions compiled out the
    // caller just gets false.
    qCritical("RejestracjaRodziny: the report type \"%s\" %s", qUtf8Printable(kod), co);
    Q_ASSERT_X(false, "RejestracjaRodziny", "a family registers a type it has not declared in full");
    return false;
}

} // namespace

namespace RejestracjaRodziny {

bool Rodzina(const QString &kodTypu, RodzinaSesji rodzina, const QDate &koniecOkresu)
{
    const OpisTypuSprawozdania *o = zadeklarowany(kodTypu, koniecOkresu);
    if (!o)
        return blad(kodTypu, "is not declared");
    if (o->rodzina.isEmpty())
        return blad(kodTypu, "is declared with no family");
    // Assignment replaces a part already held under this family name, so the last registration
    // wins.
    uslugi().daj<UslugiSesjiSprawozdan>().Rodziny[o->rodzina] = std::move(rodzina);
    return true;
}

bool Otwieracz(const QString &kodTypu, RejestrOtwieraczy::Otwieracz otwieracz, const QDate &koniecOkresu)
{
    const OpisTypuSprawozdania *o = zadeklarowany(kodTypu, koniecOkresu);
    if (!o)
        return blad(kodTypu, "is not declared");
    if (o->otwieracz.isEmpty())
        return blad(kodTypu, "is declared with no opener");
    RejestrOtwieraczy::Zarejestruj(o->otwieracz, std::move(otwieracz));
    return true;
}

} // namespace RejestracjaRodziny
