#pragma once
// XML report packages ("PaczkaSprawozdan"): the partial-reports package a
// budget unit sends to its JST (revenue "D" or expenditure "W" reports of a
// period with their headers and rows) and the execution package read by the
// other vendor's system. docs/archiwa.md describes both layouts.
//
// Files are UTF-8 with a byte-order mark, indented. Values are written in
// fixed formats whatever the workstation's locale: amounts with "." and two
// decimals, dates "yyyy-mm-dd", moments "yyyy-mm-dd hh:mm:ss".
//
// A package is built in memory and saved at once; only when the file is
// saved are its reports marked as sent (DATAWYSLANIA, set the first time
// only). A failure raises Exception with a Polish message; then no report is
// marked and an earlier file of the same name stays as it was.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db {
class Database;
}

namespace wysylka {

// A unit of the period (JBOBS) as the choice lists show it.
struct JednostkaPaczki {
    int idJb = 0;
    QString nazwa;
    QString regon;
    QString regon2;
};

// A report of the package list (the current version of its unit and type).
struct SprawozdaniePaczki {
    int idSprawozdania = 0;
    int idJb = 0;
    QString typ;
    int czast = 0;
    int wersja = 0;
    QDate datSkw;
    QDate dataZak;
    QDate dataRozp;
    QDateTime dataWyslania;   // invalid: not sent yet
    int countB = 0, countO = 0, countI = 0;
    QString stamp;
    QString typ1;      // "<short type name> <part name>", only with the names switched on
    QString nazwaJb;   // the unit's NAZWA, only with the names switched on
};

// One report's own XML: the report element as the package writes it, with
// the identifier its signatures refer to.
struct XmlSprawozdania {
    QString xml;          // the element, without a declaration and without line ends
    QString idElementu;   // its "Id" attribute: the fragment that is signed
};

struct WynikPaczki {
    QString plik;
    int jednostki = 0;
    QList<int> zapisane;     // reports written into the package
    QList<int> oznaczone;    // of them, marked as sent now (the others had a dispatch date)
};

// The execution package of the other vendor's system.
struct JednostkaSigid {
    int idJb = 0;
    QString nazwa, regon, regon2, wk, pk, gt, pt;
};
struct DatySigid {
    QDate dataD, dataW;
    QString wersjaD, wersjaW;
};
struct WierszSigid {
    int idJb = 0;
    QString dzial, rozdzial, par, par4;
    double dochody = 0;
    double wydatki = 0;
};

class TdtmArchX {
public:
    // `folderTemp` is the workstation's temporary folder (package names).
    TdtmArchX(db::Database &baza, QString folderTemp);

    // The units of the period, in the database's order (by ID_JB).
    QList<JednostkaPaczki> OtworzJednostki(const QString &rok, const QString &okres) const;

    // The current reports of the period of the type (empty: every type) of
    // one unit (`idJb` > 0) or of all units (0). A unit that has any version
    // of the type in the period without approval contributes none of it.
    // With `nazwy` the display columns typ1 and nazwaJb are filled.
    QList<SprawozdaniePaczki> OtworzSprawozdania(const QString &typ, const QString &rok, int idJb,
                                                 const QString &okres, bool nazwy = false) const;

    // The package path: temporary folder, "sprawoJB", year, period code,
    // type and, for one unit, its REGON and REGON_2, ".xml"
    // ("sprawoJB191D.xml").
    QString NazwaPlikuXml(const QString &typ, const QString &rok, const QString &okres, int idJb) const;

    // Writes the partial-reports package of the type for one unit or all
    // units (0) of the period and then marks its reports as sent.
    WynikPaczki ZapiszPaczke(const QString &plik, const QString &typ, const QString &rok, const QString &okres,
                             int idJb);

    // Writes the execution package of part "D" or "W": for each unit with a
    // report date of the part and with rows, its rows of non-zero amount.
    static void ZapiszPaczkeSigid(const QList<WierszSigid> &wiersze, const QString &plik, const QString &okres,
                                  const QString &rok, const QString &czesc, const QList<JednostkaSigid> &jednostki,
                                  const QHash<int, DatySigid> &daty);

    // The XML of one report, signed in place of the whole package: its
    // element as the package writes it ("Naglowek" and one "Pozycje" per row
    // table), carrying the attribute "Id". `czesc` "D" or "W" gives that part
    // of an Rb-50 report (the revenue rows, or all the expenditure rows).
    // Raises Exception with a Polish message when the report is missing or
    // its XML cannot be made; never gives an empty text.
    XmlSprawozdania XmlJednegoSprawozdania(int idSpraw, const QString &czesc = {}) const;
    // The same XML made again from a report of this workstation's import
    // buffer (`bufor`'s "BUF_" tables, the rows of `bufId`): what the rows
    // read from a package give, compared with the XML that was signed.
    static XmlSprawozdania XmlSprawozdaniaZBufora(db::Database &bufor, int bufId, int idSpraw, const QString &czesc = {});
    // The row tables of a report's own XML, in its order: the package's
    // tables of the type, then every other table the report's rows are kept
    // in (those the import copies); for a type with neither, the row tables
    // of its version of the forms.
    static QStringList TabeleXml(const QString &typ, const QString &rok, const QString &okres);

    // The report element of a type ("D" → "Rb-27s"), as its family declares
    // it (OpisTypuSprawozdania::paczka); empty when the type has none (its
    // reports are neither written nor marked).
    static QString ElementTypu(const QString &typ);
    // The element of a report's own XML: that of the package, else one made
    // of the type ("RB50" → "Rb-50", "BILJ" → "Sprawozdanie-BILJ").
    static QString ElementSprawozdania(const QString &typ);
    // The identifier of a report's own XML ("Sprawozdanie-12", part "D" of
    // an Rb-50 report "Sprawozdanie-12-D").
    static QString IdElementu(int idSpraw, const QString &czesc = {});
    // The row tables of a type, in the package's order (declared beside
    // the element).
    static QStringList TabeleTypu(const QString &typ);

    // The moment stored as the dispatch date (tests fix it).
    std::function<QDateTime()> teraz = [] { return QDateTime::currentDateTime(); };

private:
    db::Database &m_baza;
    QString m_folderTemp;
};

} // namespace wysylka
