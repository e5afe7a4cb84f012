#pragma once
// A total a form computes that its cell does not hold (the range of the
// cell's field, ±100 000 000 000,00 on most report forms). Such a total is
// never written: the form tells why once, writes none of the totals it
// computed with it, and the totals follow again as soon as the amounts are
// back in range. The message names the row and the column and writes the
// amounts as amounts.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {
class DataSet;
class Field;
} // namespace db

namespace ZakresSum {

// The amounts a report column of a double keeps to the grosz (fifteen
// digits): 9 999 999 999 999,99 either way. A form whose report states no
// range for its amounts takes what is typed within it.
constexpr double GranicaKolumny = 10000000000000.0;
// The amounts the statutory forms' cells hold: 100 000 000 000,00 either way.
constexpr double GranicaFormularza = 100000000000.0;

// Gives the fields `pola` of `dane` the range -granica .. granica.
void Ogranicz(db::DataSet &dane, const QStringList &pola, double granica = GranicaKolumny);

// The ranges of the fields of `dane` lifted while the program itself writes
// its amounts (a load, a copy, a total it computes): a stored amount or a
// total is taken as it is, only what the person types is held to the range.
class BezZakresu {
public:
    // `tylkoKolumny`: only the ranges set to what a column keeps
    // (`GranicaKolumny`) are lifted; a report's stated ranges stay.
    explicit BezZakresu(db::DataSet &dane, bool tylkoKolumny = false);
    ~BezZakresu();
    BezZakresu(const BezZakresu &) = delete;
    BezZakresu &operator=(const BezZakresu &) = delete;

private:
    struct Granice {
        db::Field *pole;
        QVariant min, max;
    };
    std::vector<Granice> m_granice;
};

// The field holds the amount (a field without a range holds every amount).
bool Miesci(const db::Field &pole, double kwota);

// The refusal of the total `kwota` in the row named `wiersz` and the column
// of `pole` (named by its label); empty when the field holds it.
QString Odmowa(const db::Field &pole, double kwota, const QString &wiersz);

// The same for a form of single cells: the cell named by the label of
// `pole` (its row and column as the form shows them).
QString OdmowaPola(const db::Field &pole, double kwota);

// The same for a total the caller names: `miejsce` follows "Suma " and ends
// where the amount is told ("rozdziału 80101 działu 801, w kolumnie "…",").
QString OdmowaSumy(const db::Field &pole, double kwota, const QString &miejsce);

// The refusals as a form tells them: once while the same stays.
class Powiadomienia {
public:
    // True when `odmowa` is to be told: not empty and not the one told last.
    // An empty one (the totals were written) forgets the last.
    bool DoPowiedzenia(const QString &odmowa);

private:
    QString m_ostatnia;
};

} // namespace ZakresSum
