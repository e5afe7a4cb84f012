#pragma once
// How the password of the installation's mailbox is kept (PARAMS.POSTPASS).
//
// The program must log in to the mail server by itself, so the password is
// kept reversibly: never as plain text, but enciphered with a key built into
// the program. The stored text is "ZP1:" followed by base64 of an 8-byte
// random nonce, the UTF-8 password XORed with a SHA-256 keystream of
// (program key, nonce, block counter), and a 4-byte check (SHA-256 of key,
// nonce and password), so that a damaged value is recognised. This keeps the
// password out of sight of anyone who reads the table, a backup or an export
// of it; it does not protect it from someone who has both the program and the
// database: access to the database is the protection there.
//
// A value without the prefix is a password stored as plain text by an older
// program; it is read as it is, and written enciphered at the next save.
#include <QString>

namespace HasloPoczty {

// The longest password the parameters window accepts.
inline constexpr int MaksDlugosc = 15;
// The stored text of a password ("" for an empty password); every call uses a
// new nonce. Never longer than 64 characters for a password of up to
// MaksDlugosc characters of the Polish alphabet.
QString Zaszyfruj(const QString &haslo);
// The password of a stored text; false (and an empty password) for a
// damaged value.
bool Odszyfruj(const QString &zapisane, QString &haslo);
// The same, a damaged value giving an empty password.
QString Odszyfruj(const QString &zapisane);

} // namespace HasloPoczty
