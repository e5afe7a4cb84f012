/*
 * Computes or checks the sums of a matrix whose cells are fields of a data set's current record.
 * UkladSum turns row and column indexes into field names, and Przelicz passes each sum's target
 * and components to one helper. Amounts are added as whole grosze, so binary fractions do not pile
 * up: 0.10 and 0.20 are 10 and 20, giving 30 and a stored 0.30.
 */
#include "reports/framework/formularz/komorki/SumyKomorek.h"

#include "platform/db/DataSet.h"

#include <cmath>

QSet<QString> UkladSum::PolaSum() const
{
    QSet<QString> pola;
    for (const SumaKomorek &s : sumyKolumn)
        for (int w = 0; w < wiersze.size(); ++w)
            pola.insert(Pole(w, s.cel));
    for (const SumaKomorek &s : sumyWierszy)
        for (int k = 0; k < kolumny.size(); ++k)
            pola.insert(Pole(s.cel, k));
    return pola;
}

QStringList UkladSum::Pola() const
{
    QStringList pola;
    for (int w = 0; w < wiersze.size(); ++w)
        for (int k = 0; k < kolumny.size(); ++k)
            pola << Pole(w, k);
    return pola;
}

namespace SumyKomorek {

qint64 Grosze(const QVariant &kwota)
{
    if (kwota.isNull() || !kwota.isValid())
        return 0;
    // Rounding, not truncating: 12.34 held as a hair less still gives 1234.
    return std::llround(kwota.toDouble() * 100.0);
}

namespace {

qint64 grosze(const db::DataSet &dane, const QString &pole)
{
    return Grosze(dane.fieldByName(pole).value());
}

// One sum of the matrix: `cel` and `skladniki` name fields through `pole`.
void sumuj(db::DataSet &dane, const QString &cel, const QStringList &skladniki, bool licz, QSet<QString> &bledne)
{
    qint64 suma = 0;
    for (const QString &s : skladniki)
        suma += grosze(dane, s);
    db::Field &f = dane.fieldByName(cel);
    if (licz) {
        // A null reads as 0 grosze, so it is tested apart to get a written 0. The last test
        // catches parts of a grosz: 10.004 counts as 1000 and equals that sum, yet is replaced by
        // 10.00.
        if (f.isNull() || grosze(dane, cel) != suma || f.asFloat() != double(suma) / 100.0) {
            const bool tylkoDoOdczytu = f.readOnly();
            f.setReadOnly(false);
            try {
                f.setAsFloat(double(suma) / 100.0);
            } catch (...) {
                f.setReadOnly(tylkoDoOdczytu);
                throw;
            }
            f.setReadOnly(tylkoDoOdczytu);
        }
    } else if (grosze(dane, cel) != suma) {
        bledne.insert(cel);
    }
}

} // namespace

QSet<QString> Przelicz(db::DataSet &dane, const UkladSum &uklad, bool licz)
{
    QSet<QString> bledne;
    if (!dane.active() || dane.isEmpty())
        return bledne;
    // The record is left in edit; posting it is up to the caller.
    if (licz && !dane.isEditing())
        dane.edit();
    for (const SumaKomorek &s : uklad.sumyKolumn)
        for (int w = 0; w < uklad.wiersze.size(); ++w) {
            QStringList skladniki;
            for (int k : s.skladniki)
                skladniki << uklad.Pole(w, k);
            sumuj(dane, uklad.Pole(w, s.cel), skladniki, licz, bledne);
        }
    // Row sums come second, so that they add up the column sums just written where those are among
    // their components.
    for (const SumaKomorek &s : uklad.sumyWierszy)
        for (int k = 0; k < uklad.kolumny.size(); ++k) {
            QStringList skladniki;
            for (int w : s.skladniki)
                skladniki << uklad.Pole(w, k);
            sumuj(dane, uklad.Pole(s.cel, k), skladniki, licz, bledne);
        }
    return bledne;
}

} // namespace SumyKomorek
