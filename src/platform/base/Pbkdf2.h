#pragma once
// PBKDF2 with HMAC-SHA-256 (RFC 8018) as OpenSSL's crypto library derives it.
// The library is loaded at the first derivation, not at the program's start:
// a start whose user has no password does not load it.
#include <QByteArray>

namespace kryptografia {

// `dlugosc` bytes derived from the password and the salt in `iteracje`
// rounds. Throws EAbstractError when the library cannot be loaded or refuses
// the derivation.
QByteArray Pbkdf2HmacSha256(const QByteArray &haslo, const QByteArray &sol, int iteracje, int dlugosc);
// The rounds this process has derived so far: what its password checks cost.
qint64 WyliczoneRundy();

} // namespace kryptografia
