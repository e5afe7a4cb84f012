#pragma once
// Dispatch by e-mail: export files sent as attachments through SMTP with the
// installation's mailbox (PARAMS). Mail is only sent.
//
// The password never travels in clear: SMTPS on port 465, else STARTTLS
// whenever the server offers it. A server without STARTTLS gets the password
// (AUTH LOGIN) only when the workstation's configuration allows a plain login
// for exactly that server (INI section "Poczta", key "JawneLogowanie": host
// names separated by ";"); otherwise the mail goes without logging in, and a
// server that insists on it refuses the mail. The message is built here:
// every header in RFC 2047 where it is not plain ASCII, with "Date:" and
// "Message-ID:", the body and the attachments in base64.
#include "reports/framework/KontekstSesji.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace wysylka {

struct KontoPoczty {
    QString serwer;          // SMTP host
    int port = 25;
    QString uzytkownik;
    QString haslo;
    QString adresNadawcy;    // MAILADR: the address when it holds "@", always the display name
    bool jawneLogowanie = false;   // AUTH LOGIN allowed without TLS for this server
    QString plikCA;          // certificates to trust besides the system's (tests)
    int limitSekund = 120;
};

// The message as it goes to the server (CR LF line ends).
struct Wiadomosc {
    QString nadawca;         // display name (and address when it holds "@")
    QStringList odbiorcy;
    QString temat;
    QStringList tresc;
    QStringList zalaczniki;  // file paths
    QDateTime data;          // "Date:"; invalid: now
};
// Throws Exception for an attachment that cannot be read.
QByteArray ZbudujWiadomosc(const Wiadomosc &w, QString *identyfikator = nullptr);
// "=?UTF-8?B?...?=" words (folded) for a text that is not plain ASCII; the
// text as it is otherwise. Line breaks are removed first.
QByteArray KodujNaglowek(const QString &tekst);

// The recipients of a text: split at ",", ";" and blanks; empty when any of
// them is not an address (no "@", or a character an address cannot hold).
QStringList AdresyOdbiorcow(const QString &tekst);

class TdtmPoczta {
public:
    // `kontekst`: the session whose configuration names the INI file with the
    // hosts allowed a plain login (by default the program's).
    explicit TdtmPoczta(db::Database &baza, const KontekstSesji &kontekst = {});

    // Reads the account from PARAMS; false when e-mail is switched off or
    // the password prompt (for an account without a stored password) was
    // cancelled.
    bool UstawKonto();
    // The default recipient: EMAIL of the first ODBIORCA row ("" without one).
    QString PodajOdbiorce() const;

    // Sends the files; an empty recipient text means the default recipient.
    // False without connecting when there is no recipient; false when the
    // server could not be reached or refused (OstatniBlad says why).
    bool WyslijPlik(const QString &plik, const QString &temat, const QStringList &tresc, const QString &odbiorca);
    bool WyslijPliki(const QStringList &pliki, const QString &temat, const QStringList &tresc,
                     const QString &odbiorca);

    const QString &OstatniBlad() const { return m_blad; }
    // Set by UstawKonto; tests set it directly.
    KontoPoczty konto;
    // Whether the last send logged in, and over TLS.
    bool zalogowano = false;
    bool szyfrowane = false;

private:
    db::Database &m_baza;
    TKonfiguracja *m_ustawienia;
    QString m_blad;
};

} // namespace wysylka
