#include "ModulTestowy.h"

ModulTestowy::ModulTestowy(const KontekstSesji *k, const QString &tabela, const QString &kod, bool jedenRekord)
    : TdtmSprawJB(nullptr, std::make_unique<RodzinaTestowa>(tabela, kod, jedenRekord), k),
      Mem(Pamiec(rodzina().nazwaPamieci()))
{
}
