#pragma once
// What a Firebird server answered when a database of it was opened or
// created, told by the client library's status codes (not by its words,
// which differ between versions and leave out what a message of the client
// does not repeat, such as "Connection refused"). The administrator's
// command tells from it what to do: wait for a server that is starting, say
// that none runs, that no database was found, or that the server's user may
// not write the folder.
#include "platform/base/Errors.h"
#include "platform/db/Database.h"

#include <optional>

namespace db {

enum class OdpowiedzSerwera {
    Otwarta,             // the database opened
    SerwerNiedostepny,   // nothing answers at the server's address and port (not running, starting, a firewall)
    NieznanySerwer,      // no machine of that name
    OdmowaLogowania,     // the user name or the password refused
    NieudaneLogowanie,   // the server could not check a login (its users' database; or it has just started)
    BrakPliku,           // no such file on the server (opening), no such folder (creating)
    BrakUprawnien,       // the server's user may not open the file or write its folder
    PlikIstnieje,        // creating: a file of that name is there already
    Inna,
};

struct ProbaOtwarcia {
    OdpowiedzSerwera odpowiedz = OdpowiedzSerwera::Inna;
    QString tekst;   // the server's words (empty when the database opened)
};

// Opens the database of `s` (its user and password) through the client
// library and closes it at once: nothing in it is read or changed.
ProbaOtwarcia sprobujOtworzyc(const ConnectionSettings &s);

// Whether the server of `s` (a server path, or the embedded engine for a bare
// one) has the user `uzytkownik`, asked with the administrator's name and
// password of `s` through the server's services: no database is opened.
// Empty when the server could not tell (`blad` then has its words).
std::optional<bool> uzytkownikSerwera(const ConnectionSettings &s, const QString &uzytkownik, QString *blad = nullptr);

// A creation refused by the server (createFirebirdDatabase): what it said,
// told as above.
class EOdpowiedzSerwera : public EDBEngineError {
public:
    EOdpowiedzSerwera(QString message, OdpowiedzSerwera odpowiedz, QString tekstSerwera, QString nativeCode)
        : EDBEngineError(std::move(message), EDBEngineError::Unknown, std::move(nativeCode)), m_odpowiedz(odpowiedz),
          m_tekstSerwera(std::move(tekstSerwera))
    {
    }
    OdpowiedzSerwera odpowiedz() const { return m_odpowiedz; }
    // The server's own words.
    const QString &tekstSerwera() const { return m_tekstSerwera; }

private:
    OdpowiedzSerwera m_odpowiedz;
    QString m_tekstSerwera;
};

} // namespace db
