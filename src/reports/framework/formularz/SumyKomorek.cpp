#include "reports/framework/formularz/SumyKomorek.h"

#include "reports/framework/ZakresSum.h"
#include "platform/base/Errors.h"
#include "platform/db/DataSet.h"

#include <QHash>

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
    return std::llround(kwota.toDouble() * 100.0);
}

namespace {

// The totals of one recomputation: what each sum field is to hold, in the
// order they were taken; a later sum reads an earlier one from here.
struct WyliczoneSumy {
    QHash<QString, qint64> kwoty;
    QStringList kolejnosc;
    QString odmowa;   // the first total its field does not hold

    qint64 grosze(const db::DataSet &dane, const QString &pole) const
    {
        const auto it = kwoty.constFind(pole);
        return it != kwoty.cend() ? *it : Grosze(dane.fieldByName(pole).value());
    }
};

// One sum of the matrix: `cel` and `skladniki` name fields through `pole`.
void sumuj(db::DataSet &dane, const QString &cel, const QStringList &skladniki, bool licz, WyliczoneSumy &wyliczone,
           QSet<QString> &bledne)
{
    qint64 suma = 0;
    for (const QString &s : skladniki)
        suma += wyliczone.grosze(dane, s);
    if (licz) {
        if (!wyliczone.kwoty.contains(cel))
            wyliczone.kolejnosc << cel;
        wyliczone.kwoty.insert(cel, suma);
        // The first total past its field's range is the one named (the
        // totals made of it follow from it).
        if (wyliczone.odmowa.isEmpty())
            wyliczone.odmowa = ZakresSum::OdmowaPola(dane.fieldByName(cel), double(suma) / 100.0);
    } else if (Grosze(dane.fieldByName(cel).value()) != suma) {
        bledne.insert(cel);
    }
}

void zapiszSume(db::Field &f, qint64 suma)
{
    if (!f.isNull() && Grosze(f.value()) == suma && f.asFloat() == double(suma) / 100.0)
        return;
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

} // namespace

QSet<QString> Przelicz(db::DataSet &dane, const UkladSum &uklad, bool licz, QString *odmowa)
{
    QSet<QString> bledne;
    if (odmowa)
        odmowa->clear();
    if (!dane.active() || dane.isEmpty())
        return bledne;
    WyliczoneSumy wyliczone;
    for (const SumaKomorek &s : uklad.sumyKolumn)
        for (int w = 0; w < uklad.wiersze.size(); ++w) {
            QStringList skladniki;
            for (int k : s.skladniki)
                skladniki << uklad.Pole(w, k);
            sumuj(dane, uklad.Pole(w, s.cel), skladniki, licz, wyliczone, bledne);
        }
    for (const SumaKomorek &s : uklad.sumyWierszy)
        for (int k = 0; k < uklad.kolumny.size(); ++k) {
            QStringList skladniki;
            for (int w : s.skladniki)
                skladniki << uklad.Pole(w, k);
            sumuj(dane, uklad.Pole(s.cel, k), skladniki, licz, wyliczone, bledne);
        }
    if (!licz)
        return bledne;
    // Every total checked against its field before any is written.
    if (!wyliczone.odmowa.isEmpty()) {
        if (!odmowa)
            throw EDatabaseError(wyliczone.odmowa);
        *odmowa = wyliczone.odmowa;
        return bledne;
    }
    if (!dane.isEditing())
        dane.edit();
    for (const QString &cel : std::as_const(wyliczone.kolejnosc))
        zapiszSume(dane.fieldByName(cel), wyliczone.kwoty.value(cel));
    return bledne;
}

} // namespace SumyKomorek
