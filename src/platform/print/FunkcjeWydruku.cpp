/*
 * Keeps one program-wide table of functions under upper-cased names, so that registration and
 * look-up agree whatever the letter case.
 */
#include "platform/print/FunkcjeWydruku.h"

namespace druk {

FunkcjeWydruku &FunkcjeWydruku::instancja()
{
    static FunkcjeWydruku f;
    return f;
}

void FunkcjeWydruku::zarejestruj(const QString &nazwa, Funkcja f)
{
    m_funkcje.insert(nazwa.toUpper(), std::move(f));
}

const FunkcjeWydruku::Funkcja *FunkcjeWydruku::znajdz(const QString &nazwa) const
{
    const auto it = m_funkcje.constFind(nazwa.toUpper());
    // The pointer leads into the table, so do not keep it across a later registration.
    return it == m_funkcje.constEnd() ? nullptr : &it.value();
}

} // namespace druk
