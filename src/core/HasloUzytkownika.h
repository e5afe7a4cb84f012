#pragma once
// Passwords of the program's users are kept as salted hashes, never as typed.
//
// Stored form: "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>"
// (PBKDF2 with HMAC-SHA-256 over the UTF-8 text, a random 16-byte salt and a
// 32-byte result). An empty password is stored as the empty text. The form
// records its rounds: a hash of fewer rounds than a new one gets (older
// versions stored 20,000) still matches, and the login stores the password
// again as a new hash.
//
// Databases of older installations hold passwords as typed (at most 20
// characters, so never of the stored form above): such a value is still
// accepted when the typed text equals it exactly, and the login then replaces
// it by its hash.
#include <QString>

namespace HasloUzytkownika {

// The stored form of a password (empty for an empty password).
QString Skrot(const QString &haslo);
// The value has the stored form of a hashed password.
bool JestSkrotem(const QString &zapis);
// The stored value is a password the login stores again as a new hash: one
// kept as typed, or a hash of fewer rounds than a new hash gets.
bool DoPrzeliczenia(const QString &zapis);
// The typed text is the password stored as `zapis` (a hash, an old value
// typed in plain text, or empty for no password).
bool Zgodne(const QString &wpisane, const QString &zapis);

} // namespace HasloUzytkownika
