#pragma once
// Text and password prompts and the password routines built on them, used by
// the login, the password change, the users dialog and the rights checks.
//
// Passwords are compared with their stored form (HasloUzytkownika): a hash, a
// value typed in plain text by an older program, or empty for none.
#include <QChar>
#include <QString>
#include <functional>

namespace Ask {

// Asks for a text: caption, prompt, the initial text; with a password
// character other than 0 the typed text is hidden. True and the typed text on
// OK; false with the text unchanged when cancelled or closed.
bool PodajTekst(const QString &tytul, const QString &zacheta, QChar znakHasla, QString &tekst);
// The same with the text shown as typed.
bool PodajTekstJawnie(const QString &tytul, const QString &zacheta, QString &tekst);
// A user's password (hidden), with the hints of the password prompt on its
// edit and buttons.
bool PodajHaslo(const QString &tytul, const QString &zacheta, QString &haslo);

// "Hasło" / "Podaj hasło": true when the typed text is the stored password;
// false when it is not or the prompt was cancelled.
bool SprawdzHaslo(const QString &zapisaneHaslo);
// The same with three answers.
enum WynikHasla { HasloRozne = 0, HasloZgodne = 1, HasloAnulowane = 2 };
int SprawdzHaslo3(const QString &zapisaneHaslo);
// Asks with the given caption and prompt; true when the typed text is the
// password stored as `zapisaneHaslo` (or, for a new password just typed, that text).
bool PorownajHaslo(const QString &tytul, const QString &zacheta, const QString &zapisaneHaslo);

// Changing a password: the old one is asked for when one is stored, then the
// new one twice. `zapisaneHaslo` comes in as stored and, on success, goes out
// as the stored form of the new password (empty for no password).
// `zapisz`, when given, stores the new form before success is announced: when
// it fails (throws) nothing is reported as changed. Tells the user
// "Hasło zostało zmienione" or "Hasło nie zostało zmienione". `noweHaslo`,
// when given, receives the new password as typed on success.
bool ZmienHaslo(QString &zapisaneHaslo, const std::function<void(const QString &nowyZapis)> &zapisz = {},
                QString *noweHaslo = nullptr);

} // namespace Ask
