#pragma once
// Fetching an import file through a program outside this system before the
// user picks one in the import wizard: the configured communication program,
// which is handed a small XML descriptor of the signed-in user ("import.xml"
// in its own folder), or the installation's FTP program, which is handed a
// list file with the FTP and archive folders. The program is started and
// waited for; it overwrites the file it was handed with the full path of the
// fetched file in its first line. That file is read and deleted afterwards,
// whatever it holds.
//
// The communication program is preferred: with it configured the FTP
// program is never run. A program that cannot start, or leaves no answer or
// one that names no file, gives nothing; nothing is reported.
#include <QByteArray>
#include <QString>
#include <optional>

class TKonfiguracja;
namespace db {
class Database;
}

namespace import {

struct UstawieniaPobierania {
    QString programKomunikacji;   // CommunicationSrv: full path of the communication program
    QString programFtp;           // ProgFTP
    bool eksportFtp = false;      // EksportFTP
    QString folderFtp;            // PathFTP: first item of the list file
    QString folderArchiwum;       // PathArch: second item; working folder of the communication program
    // Where the FTP program's list file is written: the workstation's own
    // temporary folder, never the shared program folder.
    QString folderTymczasowy;

    static UstawieniaPobierania ZKonfiguracji(const TKonfiguracja &k);
    // The FTP program is used: the switch is on and a program is named.
    bool UzyjFtp() const { return eksportFtp && !programFtp.trimmed().isEmpty(); }
};

// The columns of the signed-in user's row that the descriptor carries.
struct UzytkownikPobierania {
    QString USERID, LOGIN, IMIE, NAZWISKO;
};

// The row of USER_ whose USERID equals `nazwa` regardless of letter case
// (the name is bound, never written into the statement); nothing when the
// table has no such user.
std::optional<UzytkownikPobierania> CzytajUzytkownika(db::Database &baza, const QString &nazwa);

// The descriptor "import.xml" of a user: UTF-8 as its declaration says, the
// user's values escaped as XML text, lines ending in CR LF.
QByteArray OpisImportu(const UzytkownikPobierania &u);

// The path of the fetched file an answer file names: its first line (a
// byte-order mark and blanks around it removed) when it is an absolute path;
// empty otherwise.
QString SciezkaZOdpowiedzi(const QByteArray &odpowiedz);

// Runs the fetch program the settings name (the communication program for
// `uzytkownik`, else the FTP program, else none) and answers with the full
// path of the fetched file, empty when there is none.
QString PobierzPlik(db::Database &baza, const QString &uzytkownik, const UstawieniaPobierania &u);

} // namespace import
