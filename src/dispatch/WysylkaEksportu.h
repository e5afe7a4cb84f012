#pragma once
// What the export wizard does, apart from its window: the page routing, the
// checks of the target folder and the recipient, the summary, the lists of
// its pages and the dispatch itself (archive or XML package, then the folder,
// e-mail or the FTP program, and the copy into the ministry system's folders).
#include "dispatch/ArchiwumEksportu.h"
#include "dispatch/PaczkaXml.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Database;
}

namespace wysylka {

// The channel: e-mail, a folder, the FTP program.
enum class Kanal { Poczta = 0, Folder = 1, Ftp = 2 };

// The wizard's pages.
namespace StronaKreatora {
inline constexpr int Opcje = 0;
inline constexpr int Powtorka = 1;
inline constexpr int WyborJB = 2;
inline constexpr int Katalog = 3;
inline constexpr int Poczta = 4;
inline constexpr int Lista = 5;
inline constexpr int Wysylka = 6;
} // namespace StronaKreatora

// The kind of the first page's radio position ("Powtórka", "całości",
// "nie wysłanych", "dla wybranej JB").
RodzajWysylki RodzajZPozycji(int pozycja);
// The report group of the group list's position (0..4 as they are, 5 the
// partial W reports, 6 the partial D reports: `czastkowe` "W" or "D").
int GrupaZPozycji(int pozycja, QString *czastkowe = nullptr);
// Debt-by-title groups (the zip and the loose dBase files).
inline bool JestZN(int grupa) { return grupa == 2 || grupa == 3; }
inline bool JestCzastkowa(int grupa) { return grupa == 6 || grupa == 7; }

// The page after / before `strona` (the folder and recipient checks may
// still keep the user where he is).
int NastepnaStrona(int strona, RodzajWysylki rodzaj, Kanal kanal);
int PoprzedniaStrona(int strona, RodzajWysylki rodzaj, Kanal kanal);

// The message refusing a target folder inside one of the program's folders
// (compared without regard to letter case), or empty when it will do.
QString SprawdzKatalog(const QString &katalog, const QStringList &katalogiProgramu);
inline QString KomunikatKatalogu()
{
    return QStringLiteral("Jako miejsce do zapisu docelowego wybrałeś jeden z katalogów programu\n Zapis danych w tym miejscu nie "
                          "jest możliwy!");
}

// A file name up to its first full stop ("R9456101JB.ZIP" → "R9456101JB").
QString NazwaBezRozszerzenia(const QString &plik);
// A file's name in the ministry system's folders: the first character kept,
// the rest in lower case ("D9456101JB.DBF" → "D9456101jb.dbf").
QString NazwaWBestii(const QString &plik);

struct OpcjeWysylki {
    RodzajWysylki rodzaj = RodzajWysylki::Calosc;
    int grupa = 0;
    Kanal kanal = Kanal::Folder;
    QString czastkowe;         // "W" / "D" for groups 6 and 7
    int idJb = 0;              // the chosen unit (JednaJB)
    int idZdarzenia = 0;       // the repeated dispatch (Powtorka)
    QString katalogDocelowy;
    QString nazwaPliku;        // shown on the pages
    QString adresat;
    QString temat;             // the whole subject
    QStringList tresc;
    bool bestia = false;       // copy into the ministry system's folders (group 0)
    QString katalogBestii;
};

// The summary of the last page.
QString Podsumowanie(const OpcjeWysylki &o, bool regonPoprawny = true);

// One row of the page lists.
struct WysylkaSesji {
    int idZdarzenia = 0;
    QDateTime data;
    QString komentarz;
};
struct WierszSprawozdania {
    int idSprawozdania = 0;
    int idJb = 0;
    QString typ1;              // "Typ sprawozdania"
    QString rok, okres;
    QString nazwaJb;
    int wersja = 0;
    QDate datSkw, dataZak, dataRozp;
    QDateTime dataWyslania;
    int countB = 0, countO = 0, countI = 0;
    QString stamp;
};

struct WynikWysylki {
    bool ok = false;
    QString komunikat;         // what the user is told (success or failure)
    QString plik;              // the file sent
};

class WysylkaEksportu {
public:
    // `folderTemp`: the workstation's temporary folder (packages, FTP list files).
    WysylkaEksportu(db::Database &baza, UstawieniaArchiwum ustawienia, QString folderTemp);

    // The name of the file the dispatch will send, for the pages.
    QString NazwaPliku(const OpcjeWysylki &o, bool *regonPoprawny = nullptr) const;

    // Page lists: the earlier dispatches of the group in the period and
    // their reports; the units of the period; the reports that will go.
    QList<WysylkaSesji> WysylkiSesji(int grupa) const;
    QList<WierszSprawozdania> SprawozdaniaZdarzenia(int idZdarzenia) const;
    QList<JednostkaPaczki> JednostkiSesji() const;
    QList<WierszSprawozdania> SprawozdaniaJednostki(int idJb) const;
    QList<WierszSprawozdania> SprawozdaniaDoWysylki(const OpcjeWysylki &o) const;

    // The dispatch. Every failure is in the result (a failure of the
    // writer with its own message); nothing raises.
    WynikWysylki Wyslij(const OpcjeWysylki &o);

    // The outside world, replaceable in tests.
    // E-mail: false with the reason when the account is not ready or the send failed.
    std::function<bool(const QStringList &pliki, const QString &temat, const QStringList &tresc, const QString &adresat,
                        QString *blad)>
        poczta;
    // The FTP program (`ProgFTP`) and its folder setting (`PathFTP`).
    QString programFtp;
    QString folderFtp;
    // The rows (KOD, SYMBOL) of the report types copied into the ministry
    // system's folders, and that period part ("19\IV kwartał").
    QList<QPair<QString, QString>> typyBestii;
    QString okresBestii;
    // The JST's REGON and the REGON_2 of the unit chosen in the unit list
    // (the debt-by-title names).
    QString regonJst, regon2Wybranej;

    // Uploads the file through the FTP program: a copy in target/<name
    // without extension>/, a one-line list file in the temporary folder,
    // the program run in its own folder and waited for; afterwards the copy,
    // its folder and the list file are removed. False with the reason when
    // anything fails or the program ends with an exit code other than 0.
    bool WyslijFtp(const QString &plik, const QString &folderDocelowy, QString *blad);
    // Called with the list file while the FTP program runs (tests look in).
    std::function<void(const QString &listaPlikow)> poUtworzeniuListy;

    // Copies the work folder's files of the types into
    // <katalogBestii>/<okresBestii>/<SYMBOL>/ under NazwaWBestii names.
    bool KopiujDoBestii(const QString &katalogBestii, QString *blad);

private:
    WynikWysylki wyslij(const OpcjeWysylki &o);
    QList<WierszSprawozdania> wiersze(const QList<int> &ids) const;

    db::Database &m_baza;
    UstawieniaArchiwum m_u;
    QString m_folderTemp;
};

} // namespace wysylka
