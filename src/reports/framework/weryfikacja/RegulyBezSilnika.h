#pragma once
// Whole-form rules of the shipped rule script worked out in C++ rather than
// in the script engine, beside the column comparisons (PorownanieKolumn.h):
//   - a column against the sum of others on every row,
//       sprawdzWiersze(W2, "R1", ">=", function (w) { return liczba(w.R4) + liczba(w.R10); })
//   - sums of two columns per group of rows (chapter, section),
//       sprawdzSumy(wierszeKlasyfikacji(wiersze(W2)), "ROZDZIAL", "R4", "<=", "R1")
//   - the shape of each row's classification codes,
//       sprawdzWiersze(W2, klasyfikacjaWiersza, "=", function () { return 0; })
//   - the codes of the rows against the classification in force,
//       sprawdzKlasyfikacje(W2, "PAR", false)
//   - a chapter's saved sum row against the saved rows of its chapter,
//       sumyRozdzialow("W", ["DZIAL", "ROZDZIAL"], KOLUMNY_SUM_W)
//     (the columns a list written out, or a list the script declares once
//     and names nowhere but in such rules)
// with the library's arithmetic and the findings in the form and order the
// script leaves them in WstawBledy. A rule is recognised only when its
// function is exactly one of these lines, the script's helpers it calls
// (wierszeKlasyfikacji, klasyfikacjaWiersza, sprawdzKlasyfikacje with its
// lookups, sumyRozdzialow with its comparison) read exactly as in the shipped script the program carries (blanks
// aside), and the script gives no library name, data source or helper a
// meaning of its own; whatever else, and a rule whose amounts hold text,
// stays with the engine.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace db {
class DataSet;
}

struct RegulaBezSilnika {
    enum class Ksztalt { SumaKolumn, SumyGrup, KlasyfikacjaWiersza, Slownik, SumyRozdzialow };
    Ksztalt ksztalt = Ksztalt::SumaKolumn;
    QString zrodlo;        // the data source's name in the script ("W2")
    QString lewa, relacja; // SumaKolumn, SumyGrup
    QStringList skladniki; // SumaKolumn: the columns summed on the right
    QString prawa, grupa;  // SumyGrup
    bool klasyfikacji = false;   // SumyGrup: over wierszeKlasyfikacji's rows only
    QString poziom;              // Slownik: "DZIAL", "ROZDZ" or "PAR"
    bool dochody = false;        // Slownik: revenue paragraphs
    QString typ;                 // SumyRozdzialow: the report type whose saved rows are read (no data source)
    QStringList klucze, kolumny; // SumyRozdzialow: the columns naming a chapter, the amounts compared
};

namespace RegulyBezSilnika {

// The rule script as shipped (the rules folder's definicjaJB.pas), carried by
// the program: the helpers of a script are compared with its own.
const QString &WysylanySkrypt();

// The rules of a script text worked out here, by the name of their function.
QHash<QString, RegulaBezSilnika> Rozpoznaj(const QString &tekst);

// A row of a report's saved rows: the names of its columns and its values
// in their order (the values may be taken).
using WierszTabeli = std::function<void(const QStringList &nazwy, QVector<QVariant> &wartosci)>;

// What a run gives the classification rules: the script lookups of the
// module by name (each answers the rows for its parameters), the codes a
// lookup finds with its key left out (joined with '/', as stored; null when
// the lookup has no such form), the last day of the period (ISO) and the
// JST kind of the context; and to the rules over saved rows, the rows of a
// report of the unit and period as the script's wierszeSprawozdania reads
// them (the module's TabelaSprawozdania), one by one.
struct Slowniki {
    std::function<QVariantList(const QString &zapytanie, const QVariantMap &parametry)> zapytaj;
    std::function<std::optional<QSet<QString>>(const QString &zapytanie, const QVariantMap &parametry)> wszystkie;
    QString dzien;
    QVariant jst;
    std::function<void(const QString &typ, const QStringList &kolumny, const WierszTabeli &wiersz)> tabela;
};

// What one run reads once (the rows do not change during a run): the
// columns as the script sees the rows, the lookups' answers.
class Przebieg {
public:
    explicit Przebieg(Slowniki slowniki) : m_slowniki(std::move(slowniki)) {}
    // The values of `w[nazwa]` over the rows the dataset shows; wczytaj
    // reads the columns not read yet in one pass.
    void wczytaj(db::DataSet &dane, const QStringList &nazwy);
    const std::vector<QVariant> &kolumna(db::DataSet &dane, const QString &nazwa);
    // The same values as codes: `String(v).trim()`, "" for null.
    const std::vector<QString> &kody(db::DataSet &dane, const QString &nazwa);
    // Whether a lookup finds a row for the parameters (`klucz`: the
    // parameters of the key, in the order of wszystkie's codes).
    bool znajduje(const QString &zapytanie, const QVariantMap &parametry, const QStringList &klucz);
    // The codes a lookup finds for the parameters `inne` (its key left out),
    // read once per run; null when the lookup has no such form. A code
    // found here is found by znajduje too.
    const QSet<QString> *kodyZapytania(const QString &zapytanie, const QVariantMap &inne);
    // The counts of the classification dictionaries (SlownikiKlasyfikacji).
    const QHash<QString, double> &ile();
    const Slowniki &slowniki() const { return m_slowniki; }

private:
    Slowniki m_slowniki;
    // (References to a column stay valid while others are read.)
    std::map<const db::DataSet *, std::map<QString, std::vector<QVariant>>> m_kolumny;
    QHash<QString, bool> m_znane;
    std::map<const db::DataSet *, std::map<QString, std::vector<QString>>> m_kody;
    // (A set stays where it is while others are read.)
    std::map<QString, std::optional<QSet<QString>>> m_zbiory;
    QHash<QString, double> m_ile;
    bool m_ileWczytane = false;
};

// suma(wierszeKlasyfikacji(wiersze(zrodlo)), kolumna) of the library before
// its rounding to the cent: the column summed in the order of the rows the
// dataset shows, a chapter's sum row (STATUS "1") left out; nothing when an
// amount of the column is text (the script then sums the rows itself).
std::optional<double> SumaKlasyfikacji(db::DataSet &dane, const QString &kolumna);

// The findings of rule `r` over the rows of `dane` (the verified report
// `idSpraw`), appended to `wyniki` with the upper-case names of WstawBledy's
// rows. False (and nothing appended) when it must go to the engine after all.
bool Sprawdz(const RegulaBezSilnika &r, db::DataSet &dane, const QVariant &idSpraw, Przebieg &przebieg,
             QList<QVariantMap> &wyniki);

// The same for a rule over a report's saved rows (SumyRozdzialow), which
// reads no data source.
bool SprawdzZapisane(const RegulaBezSilnika &r, const QVariant &idSpraw, Przebieg &przebieg, QList<QVariantMap> &wyniki);

} // namespace RegulyBezSilnika
