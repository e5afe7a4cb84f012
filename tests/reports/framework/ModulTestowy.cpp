/*
 * Hands a new test family to the base, whose construction comes first, so Mem can be looked up.
 */
#include "ModulTestowy.h"

ModulTestowy::ModulTestowy(const KontekstSesji *k, const QString &tabela, const QString &kod, bool jedenRekord,
                           QVector<RodzinaSprawozdan::Tabela> dodatkowe)
    : TdtmSprawJB(nullptr, std::make_unique<RodzinaTestowa>(tabela, kod, jedenRekord, std::move(dodatkowe)), k),
      Mem(Pamiec(rodzina().nazwaPamieci()))
{
}
