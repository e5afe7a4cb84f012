// The entry points of the signing module. A program that has the signer
// linked in (the signing layer's tests) finds them in itself and loads no
// module.
#include "platform/sign/ModulPodpisu.h"

#include "platform/sign/PodpisXmlsec.h"

#include <type_traits>

extern "C" {

__attribute__((visibility("default"))) podpis::Podpisywacz *orvena_podpis_utworz()
{
    return new podpis::PodpisXmlsec();
}

__attribute__((visibility("default"))) bool orvena_podpis_kwalifikowany(const QByteArray &der)
{
    return podpis::CertyfikatKwalifikowanyWModule(der);
}

} // extern "C"

static_assert(std::is_same_v<decltype(orvena_podpis_utworz), podpis::modul::Utworz>);
static_assert(std::is_same_v<decltype(orvena_podpis_kwalifikowany), podpis::modul::Kwalifikowany>);
