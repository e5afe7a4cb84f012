#pragma once
// Automatic sums of the reports whose rows are positions of a tree (Rb-WS,
// Rb-UN, Rb-UZ, Rb-N, Rb-ZN): a parent position holds the sum of its
// children. A row names its own position in one field (an integer id such as
// ID_S_SPRPO, or a text code such as KOD) and its parent's in another
// (PARENT: 0 or empty for a top position).
//
// The parents are summed deepest first, so that a grandparent adds the new
// sums of its children. The list of parents is built from the rows
// (PrzygotujSumy) or given (UstawStale, the fixed parents of an older form).
// A chain of PARENT links that runs in a circle would make a parent its own
// ancestor: such positions are left out of the sums and Ostrzezenie() names
// them, so a broken dictionary never hangs the form.
//
// Amounts are added as fixed-point values of four decimals (the currency
// arithmetic of the reports), so the order of the rows never changes a sum.
// The engine knows no widgets; the forms call it after a row is posted.
#include "reports/framework/drzewo/KwotyWierszy.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

namespace db {
class DataSet;
class Field;
} // namespace db

namespace drzewo {

// How the rows of a report name their positions and what a parent sums.
struct UkladDrzewa {
    QString poleKlucza = QStringLiteral("ID_S_SPRPO");
    QString poleRodzica = QStringLiteral("PARENT");
    QStringList polaKwot = {QStringLiteral("CURR")};
};

// A position as a comparable text: an integer id as its digits, a code
// trimmed; a null value is empty. A top position's parent is empty or "0".
QString KluczPozycji(const QVariant &wartosc);
bool JestPozycjaGlowna(const QString &rodzic);

class SumyDrzewa {
public:
    explicit SumyDrzewa(UkladDrzewa uklad = {});

    const UkladDrzewa &Uklad() const { return m_uklad; }

    // The parents of the rows: every position that some row names as its
    // parent, with its depth (the steps up to a top position; a parent the
    // rows do not hold ends the walk), deepest first and in row order at
    // equal depth. The bold positions are the same. Positions in a circle of
    // PARENT links are left out and named by Ostrzezenie().
    void PrzygotujSumy(const db::DataSet &dane);
    // A fixed order of parents, summed as given, and the positions shown bold
    // besides them.
    void UstawStale(const QVector<QVariant> &kolejnosc, const QVector<QVariant> &pogrubione = {});

    // The parents in the order they are summed.
    const QStringList &Kolejnosc() const { return m_kolejnosc; }
    bool JestSuma(const QVariant &pozycja) const { return m_sumy.contains(KluczPozycji(pozycja)); }
    bool JestBold(const QVariant &pozycja) const { return m_bold.contains(KluczPozycji(pozycja)); }
    // The same for a row of the data set (its view index) or its current row.
    bool JestSumaWiersza(const db::DataSet &dane, int wiersz) const;
    bool JestSumaBiezacego(const db::DataSet &dane) const;
    bool JestBoldWiersza(const db::DataSet &dane, int wiersz) const;
    // What went wrong while the list was built (a circle of links); empty when nothing.
    const QString &Ostrzezenie() const { return m_ostrzezenie; }

    // Every parent of the list gets the sums of its children's amounts. The
    // rows are written with the data set's edit and post handlers held back
    // (a read-only view takes its sums too) and its field handlers of the
    // amounts as well; its controls are held and its current row kept. A
    // pending edit is posted first, the same way. A parent the rows do not
    // hold is passed over. Answers how many rows changed. With `odmowa`:
    // when a sum goes past the range of its cell none is written, and
    // `odmowa` tells why (KwotyWierszy::odmowa, the row named by its
    // position); it is emptied otherwise.
    int WstawSumy(db::DataSet &dane, QString *odmowa = nullptr) const;
    // The same sums computed on `kwoty` (read from the rows of `dane`, which
    // holds the layout's amount columns among its own), nothing written.
    void Licz(const db::DataSet &dane, KwotyWierszy &kwoty) const;

private:
    UkladDrzewa m_uklad;
    QStringList m_kolejnosc;
    QSet<QString> m_sumy, m_bold;
    QString m_ostrzezenie;
};

// The representations of a tree form: the amounts as stored (editable), and
// two copies for viewing only, rounded half away from zero to whole złoty or
// to whole thousands of złoty.
enum class Reprezentacja { Grosze = 0, Zlote = 1, Tysiace = 2 };
// The texts of the representation choice, in the order of the enumeration.
const QStringList &NazwyReprezentacji();
// An amount as the representation shows it.
double Zaokraglona(double kwota, Reprezentacja r);

// Holds back a data set's edit, insert and post handlers and the change and
// validation handlers of some of its fields for a scope, and its controls.
// Those fields may be written meanwhile even where the user may not type
// them (a total the form computes).
class WstrzymaneZdarzenia {
public:
    WstrzymaneZdarzenia(db::DataSet &dane, const QStringList &pola = {});
    ~WstrzymaneZdarzenia();
    WstrzymaneZdarzenia(const WstrzymaneZdarzenia &) = delete;
    WstrzymaneZdarzenia &operator=(const WstrzymaneZdarzenia &) = delete;

private:
    void zamien();
    struct Pole {
        db::Field *pole;
        std::function<void(db::Field &)> zmiana;
        std::function<void(db::Field &, const QVariant &)> walidacja;
        bool tylkoOdczyt = false;
    };
    db::DataSet &m_dane;
    std::function<void(db::DataSet &)> m_przedEdycja, m_poEdycji, m_przedWstawieniem, m_poWstawieniu, m_przedZapisem,
        m_poZapisie;
    std::vector<Pole> m_pola;
};

} // namespace drzewo
