#pragma once
// Whole-form rules that only compare two amount columns on every row of a
// data source, written in a rule script as
//     function W_R4_PLAN() { sprawdzWiersze(W2, "R4", "<=", "R1"); }
// are worked out here rather than in the script engine: the same arithmetic
// as the rules library (amounts rounded to the cent the way Math.round
// rounds, an empty or null amount as 0) and the findings in the form the
// library's zglos() leaves them in WstawBledy, in the same order. Whatever
// is not plainly such a rule stays with the script engine: a script that
// gives a library name, a data source or the rule's own function a meaning
// of its own keeps every rule of its on the engine, and so does a rule whose
// columns hold text (the library reads text as a number by rules of its own).
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <vector>

namespace db {
class DataSet;
}

struct PorownanieKolumn {
    QString zrodlo;    // the data source's name in the script ("W2")
    QString lewa;      // column names
    QString relacja;   // "=", "==", "<>", "!=", "<", "<=", ">", ">="
    QString prawa;
};

namespace PorownaniaKolumn {

// The rules of a script text that are plain column comparisons, by the name
// of their function; empty when the script redefines what they rely on.
QHash<QString, PorownanieKolumn> Rozpoznaj(const QString &tekst);

// The amounts of the columns of one run (the rows do not change during a
// run), as the library caches them.
class Pamiec {
public:
    // The column's amounts over the rows the dataset shows, rounded to the
    // cent; null when a value of it is text.
    const std::vector<double> *kolumna(db::DataSet &dane, const QString &nazwa);

private:
    QHash<const db::DataSet *, QHash<QString, std::vector<double>>> m_kolumny;
    QHash<const db::DataSet *, QHash<QString, bool>> m_tekstowe;
};

// The findings of a comparison over the rows of `dane` (the verified report
// `idSpraw`), appended to `wyniki` with the upper-case names of WstawBledy's
// rows. False (and nothing appended) when the rule must go to the script
// engine after all.
bool Sprawdz(const PorownanieKolumn &p, db::DataSet &dane, const QVariant &idSpraw, Pamiec &pamiec,
             QList<QVariantMap> &wyniki);

// A relation of the library ("=", "==", "<>", "!=", "<", "<=", ">", ">=";
// anything else as ">=").
enum class Relacja { Rowne, Rozne, Mniejsze, NieWieksze, Wieksze, NieMniejsze };
Relacja RelacjaZTekstu(const QString &relacja);

// Math.round(v * 100) / 100 of a number, as the library's kwota().
double KwotaJs(double v);

// A value of a row as the script reads it: its truth, `String(v)`, the text
// of `v || ""` in a concatenation, and `v || ""` itself.
bool PrawdziwaJs(const QVariant &v);
QString NapisJs(const QVariant &v);
QString TekstJs(const QVariant &v);
QVariant LubPustyJs(const QVariant &v);

// The names a script text assigns or declares, and those it defines as
// functions, with how many times.
struct NazwySkryptu {
    QHash<QString, int> przypisane, definicje;
};
NazwySkryptu Nazwy(const QString &tekst);
// Whether the script gives a name the library's rules rely on (its
// functions, the module's objects, the built-ins they use) a meaning of its own.
bool ZmieniaBiblioteke(const NazwySkryptu &nazwy);

} // namespace PorownaniaKolumn
