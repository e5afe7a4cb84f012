#pragma once
// The signing module (orvena-jb-podpis.so): the signer on xmlsec, OpenSSL and
// libp11, loaded at the first signature, verification or certificate check
// (podpisywacz(), CertyfikatKwalifikowany), so that a program that signs and
// checks nothing never loads those libraries. Its two entry points, by name.
#include "platform/sign/Podpisywanie.h"

namespace podpis::modul {

// A new signer; the caller owns it.
using Utworz = Podpisywacz *();
// Whether a DER certificate declares itself qualified.
using Kwalifikowany = bool(const QByteArray &der);

inline constexpr char NazwaPliku[] = "orvena-jb-podpis.so";
inline constexpr char NazwaUtworz[] = "orvena_podpis_utworz";
inline constexpr char NazwaKwalifikowany[] = "orvena_podpis_kwalifikowany";

} // namespace podpis::modul
