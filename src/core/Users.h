#pragma once
// Users and rights: the current user, the rights checks every subsystem
// calls, the unit-access check, the password checks and the login.
//
// Rights are rows of RIGHTS (user, group, option, Val1): a right is granted
// when its row exists and Val1 is exactly "Tak". Group "Uprawnienia" holds
// the general rights, group "Sprawozdania" one row per report type. The
// current user's rows are read at the login and again whenever the main
// window applies the rights; the checks answer from what was read last (read
// on first use) and answer false for a missing row.
#include <QHash>
#include <QPair>
#include <QString>

namespace Users {

// ---- the current user ---------------------------------------------------------------
// Identifier (USERID) and login of the user logged in; empty when nobody is.
QString PodajIdUzytkownika();
void UstawUzytkownika(const QString &id, const QString &login);
void WyczyscUzytkownika();

// ---- rights ------------------------------------------------------------------------------
// One user's RIGHTS rows: (group, option) → Val1.
class TPrawaUzytkownika {
public:
    void Ustaw(const QString &grupa, const QString &opcja, const QString &wartosc);
    void Wyczysc() { m_wiersze.clear(); }
    bool Jest(const QString &grupa, const QString &opcja) const;
    QString Wartosc(const QString &grupa, const QString &opcja) const;
    // The row exists with Val1 exactly "Tak".
    bool Przyznane(const QString &grupa, const QString &opcja) const;

private:
    QHash<QPair<QString, QString>, QString> m_wiersze;
};

// One right, with the report-type rule: with a report type given and the
// user's row ("Uprawnienia", "Wszystkie sprawozdania") present and not "Tak",
// the row ("Sprawozdania", type) must be "Tak" as well; without that row (or
// with it "Tak") the right alone decides.
bool WartoscUprawnienia(const TPrawaUzytkownika &prawa, const QString &grupa, const QString &opcja,
                        const QString &typSprawozdania);
// The right and, with a report type given, the type: either the group's
// "Wszystkie sprawozdania" or ("Sprawozdania", type) must be granted. Unlike
// WartoscUprawnienia, a user with no "Wszystkie sprawozdania" row needs the
// type row.
bool MaUprawnienie(const TPrawaUzytkownika &prawa, const QString &grupa, const QString &opcja,
                   const QString &typSprawozdania);

// The current user's rights as read last (read now when never read).
const TPrawaUzytkownika &PrawaUzytkownika();
// Reads the current user's rights again (none when nobody is logged in).
void OtworzPrawa();
// Forgets the rights read (the next check reads them again).
void ZamknijPrawa();

bool WartoscUprawnienia(const QString &grupa, const QString &opcja, const QString &typSprawozdania = {});
bool MaUprawnienie(const QString &grupa, const QString &opcja, const QString &typSprawozdania = {});

// The current user may work on the unit: with "Wszystkie JB", always;
// otherwise never for -2 (no unit), else MaPrawoDoJB.
bool MaDostepDoJB(int idJB);
// The current user has a RIGHTJB row for the unit (read now).
bool MaPrawoDoJB(int idJB);

// ---- passwords -----------------------------------------------------------------------------
// Asks the current user for the password when one is set: true when it
// matches or none is set; "Błędne hasło" and false when it does not; false
// when cancelled or when the user is not found.
bool SprawdzHasloUzytkownika();
// The current user is found and has no password: SprawdzHasloUzytkownika
// asks nothing and passes. Nothing is asked here either.
bool UzytkownikBezHasla();
// The text is the current user's password (true when none is set; false when
// the user is not found). Nothing is asked.
bool ZgodneHasloUzytkownika(const QString &tekst);
// Both checks cost one HMAC once the user has proved the password stored now
// (at the login, by a change of it, or by a check that matched).

// The current user changes the own password (Ask::ZmienHaslo; the old one is
// asked for when one is set) and the new one is stored; true when changed.
bool ZmienHasloUzytkownika();

// ---- login ------------------------------------------------------------------------------------
// Finds the user whose LOGIN is exactly the text (letter case included) and,
// when the user has a password, asks for it. Success keeps the user's
// identifier and login as the current user; a password typed in plain text
// by an older program is replaced by its hash. No such user: the current user
// is cleared ("Wprowadź identyfikator użytkownika" for an empty text). A wrong
// or cancelled password: "Błędne hasło", and the current user is cleared too.
bool ZalogujUzytkownika(const QString &login);
// ZalogujUzytkownika, then the rights of the user read (cleared on failure).
bool Zaloguj(const QString &login);

// ---- the accounts dialog -----------------------------------------------------------------------
// Shows "Użytkownicy ..." modally (editable with the right "Administrator").
void PokazUzytkownikow();

} // namespace Users
