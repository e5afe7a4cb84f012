/*
 * Forwards each wait-window call to the matching callback of one shared Okno, and does nothing
 * while that callback is empty. Zakres ties the window to a scope by noting at its start whether
 * it was already open.
 */
#include "core/PleaseWait.h"

namespace PleaseWait {

namespace {
Okno &okno()
{
    static Okno o;
    return o;
}
} // namespace

void UstawOkno(Okno o) { okno() = std::move(o); }

void PleaseWaitPokaz(bool pokaz, int maksimum, int minimum, int krok, int pozycja, bool sygnal, bool naWierzchu)
{
    if (okno().pokaz)
        okno().pokaz(pokaz, maksimum, minimum, krok, pozycja, sygnal, naWierzchu);
}

void PleaseWaitKrok(bool przetwarzajZdarzenia)
{
    if (okno().krok)
        okno().krok(przetwarzajZdarzenia);
}

void PleaseWaitUstawMax(int maksimum, bool przetwarzajZdarzenia)
{
    if (okno().ustawMax)
        okno().ustawMax(maksimum, przetwarzajZdarzenia);
}

void PleaseWaitInfo(const QString &tekst, bool przetwarzajZdarzenia)
{
    if (okno().info)
        okno().info(tekst, przetwarzajZdarzenia);
}

void PleaseWaitZeruj()
{
    if (okno().zeruj)
        okno().zeruj();
}

void ZwolnijOknaPostepu()
{
    if (okno().zwolnijOknaPostepu)
        okno().zwolnijOknaPostepu();
}

Zakres::Zakres() : m_bylo(okno().otwarte && okno().otwarte())
{
}

// Delegating first matters: the open state has to be noted before this constructor shows the
// window, or the destructor would take the window for someone else's and leave it open.
Zakres::Zakres(int maksimum, int minimum, int krok, int pozycja, bool naWierzchu) : Zakres()
{
    PleaseWaitPokaz(true, maksimum, minimum, krok, pozycja, false, naWierzchu);
}

Zakres::~Zakres()
{
    if (!m_bylo)
        PleaseWaitPokaz(false);
}

} // namespace PleaseWait
