#pragma once
// Export of the executed amounts (column R4 of the revenue and expenditure
// reports of the units) for other vendors' accounting programs: the turnover
// between an earlier period of the year and the session period, per unit and
// budget classification, as the OTAGO and PK text files and the TSOFT dBase
// files. Only whole reports count (a partial report's rows have their own
// OTAGO rows); nothing is written to the database.
#include <QDate>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace wysylka {

// The earlier periods offered for a session period of the number `numer`
// (1..16 in the order "ABC1DEF2GHI3JKL4"): the period codes of the year, the
// nearest first; the start of the year ("-- stan początkowy --") is always
// offered besides them.
QStringList KodyOkresowPoprzednich(int numer);
inline const QString kStanPoczatkowy = QStringLiteral("-- stan początkowy --");

// The amount of a row: session sum minus the earlier sum, to the cent, a half
// cent to the even cent (0.125 -> 0.12, 0.135 -> 0.14). A difference carried
// in binary as just under or over a half cent counts as the half cent.
double KwotaDoZapisu(double sesja, double poprzedni);

// One row of the unit sums.
struct WierszObcy {
    int idJb = 0;
    QString idObcy;
    int czast = 0;          // 0: the whole report, else the partial report's number
    QString idRachunku;
    QString urzad;
    QString regon;
    QString dzial, rozdzial, par;   // par: the paragraph followed by its fourth digit
    double sumd1 = 0, sumd2 = 0, sumw1 = 0, sumw2 = 0;

    double dochody() const { return KwotaDoZapisu(sumd2, sumd1); }
    double wydatki() const { return KwotaDoZapisu(sumw2, sumw1); }
};

// One row of the Sigid sums: a unit and a classification.
struct SumaSigid {
    int idJb = 0;
    QString dzial, rozdzial, par, par4;
    QString regon;   // padded with "0" to 14 characters
    double sumd1 = 0, sumd2 = 0, sumw1 = 0, sumw2 = 0;

    double dochody() const { return sumd2 - sumd1; }
    double wydatki() const { return sumw2 - sumw1; }
};

// The date and version of a unit's current revenue and expenditure report.
struct DatySprawozdanSigid {
    QDate dataD, dataW;
    QVariant wersjaD, wersjaW;
};

struct SumySigid {
    QList<SumaSigid> wiersze;     // ordered by section, chapter, paragraph, fourth digit, unit
    QMap<int, DatySprawozdanSigid> daty;      // per unit
};

struct UstawieniaObcy {
    QString rok;             // session year (two digits)
    QString okres;           // session period code
    QString okresPoprzedni;  // earlier period code of the same year; empty: the start of the year
    int idJbAktualna = 0;    // "Aktualna": only this unit; 0: every unit
    QDate data;              // "Data do nazwy pliku"
    QString folder;          // "Ścieżka do plików wynikowych"
    QString kategoria;       // OTAGO "Kategoria zadania"
    QString numerDowodu;     // OTAGO "Numer dowodu"
};

class EksportObcy {
public:
    EksportObcy(db::Database &baza, UstawieniaObcy u);

    // Sums per unit and classification (PK and TSOFT; TSOFT pads the REGON
    // with "0" to 14 characters), ordered by unit name, then classification.
    QList<WierszObcy> LiczSumyPK(bool regon14 = false);
    // Sums per unit and partial report (OTAGO), ordered by partial report, then name.
    QList<WierszObcy> LiczSumyJB();

    // The Sigid sums of every unit's (or the "Aktualna" unit's) whole
    // reports, the partial reports left out, with the report dates.
    SumySigid LiczSumySigid();
    // The Sigid packages "D<ddmmyy>.xml" (revenue) and "W<ddmmyy>.xml"
    // (expenditure) in the folder from the sums, for the period's units —
    // the "Aktualna" unit, and of them those of `wybrane` when it is not
    // empty; returns the two file names.
    QStringList ZapiszSigid(const SumySigid &sumy, const QList<int> &wybrane = {});

    // The text files of kind D and W; returns the two base names ("D311219_").
    // Each partial report goes to a file of its own named after its account;
    // the line numbers go on across them.
    QStringList ZapiszOTAGO(const QList<WierszObcy> &wiersze);
    QStringList ZapiszPK(const QList<WierszObcy> &wiersze);
    // The dBase files from the template: a record per row, zero amounts
    // included; returns the two file names.
    QStringList ZapiszTSOFT(const QList<WierszObcy> &wiersze, const QString &szablon);

    // An amount as written in the text files: "0.00", always with a point
    // whatever the workstation's locale.
    static QString TekstKwoty(double kwota);

private:
    struct Jednostka {
        int idJb = 0;
        QString idObcy, urzad, regon;
    };
    QList<Jednostka> jednostki(bool regon14);
    QStringList zapiszTekst(const QList<WierszObcy> &wiersze, bool otago);

    db::Database &m_baza;
    UstawieniaObcy m_u;
};

} // namespace wysylka
