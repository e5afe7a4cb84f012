/*
 * Passes each wait request to the callbacks of one process-wide Okno; an empty callback makes the
 * request fail or do nothing.
 */
#include "core/fmCzekajObliczenia.h"

namespace fmCzekajObliczenia {

namespace {
Okno &okno()
{
    static Okno o;
    return o;
}
} // namespace

void UstawOkno(Okno o) { okno() = std::move(o); }

bool CzekajPokaz(const QString &komunikat) { return okno().pokaz && okno().pokaz(komunikat); }

bool CzekajUkryj() { return okno().ukryj && okno().ukryj(); }

void CzekajOdswiez(bool przetwarzajZdarzenia)
{
    if (okno().odswiez)
        okno().odswiez(przetwarzajZdarzenia);
}

void CzekajZwolnij()
{
    if (okno().zwolnij)
        okno().zwolnij();
}

Czekanie::Czekanie(const QString &komunikat) : m_otwarte(CzekajPokaz(komunikat))
{
}

Czekanie::~Czekanie()
{
    // Closes only what this object opened; otherwise CzekajUkryj would take an enclosing request
    // off the stack.
    if (m_otwarte)
        CzekajUkryj();
}

} // namespace fmCzekajObliczenia
