/*
 * Adds up the amount columns of each set of rows in whole grosze and finds the first total that
 * its column's field cannot hold. OdmowaSumKlasyfikacji hands the sets with an open table to
 * odmowaZbioru one by one and stops at the first text that is not empty. odmowaZbioru fills three
 * maps in a single walk and only then checks them, the narrowest sums first. The maps are ordered
 * by key, so within one level the refusal names the first bad key in sort order, not the first bad
 * row.
 */
#include "reports/framework/formularz/klasyfikacja/SumyKlasyfikacji.h"

#include "reports/framework/ZakresSum.h"
#include "platform/db/DataSet.h"

#include <QtMath>

#include <map>

namespace {

// A sum's amounts in grosze by its key.
using Sumy = std::map<QStringList, QVector<qint64>>;

// The first row of a key supplies the starting amounts and later rows are added to them. All
// vectors of one map must have the same length, as the loop indexes the stored one by the new
// one's size.
void dodaj(Sumy &sumy, const QStringList &klucz, const QVector<qint64> &grosze)
{
    auto [it, nowa] = sumy.try_emplace(klucz, grosze);
    if (!nowa)
        for (int k = 0; k < grosze.size(); ++k)
            it->second[k] += grosze[k];
}

QString odmowaZbioru(const ZbiorSum &z)
{
    db::DataSet &d = *z.wiersze;
    const int dzial = z.klucz.indexOf(QStringLiteral("DZIAL"));
    const int rozdzial = z.klucz.indexOf(QStringLiteral("ROZDZIAL"));
    // The key fields before DZIAL are the ones that part the report: with the key X, DZIAL,
    // ROZDZIAL it is 1, with DZIAL, ROZDZIAL it is 0. Without DZIAL the whole key parts it.
    const int czesci = dzial < 0 ? int(z.klucz.size()) : dzial;
    QVector<int> fKlucz, fKwoty;
    for (const QString &p : z.klucz)
        fKlucz << d.fieldByName(p).index();
    for (const QString &p : z.kwoty)
        fKwoty << d.fieldByName(p).index();

    // One walk: each row's amounts into its rozdział, its dział and its part.
    Sumy rozdzialy, dzialy, calosci;
    const auto wiersz = [&](int r) {
        QStringList klucz;
        for (int f : std::as_const(fKlucz))
            klucz << d.rowValue(r, f).toString().trimmed();
        QVector<qint64> grosze(fKwoty.size());
        // Each amount is rounded to the grosz before it is added, so binary fractions do not pile
        // up: 0.1 and 0.2 become 10 and 20, and their sum is exactly 30.
        for (int k = 0; k < fKwoty.size(); ++k)
            grosze[k] = qRound64(d.rowValue(r, fKwoty[k]).toDouble() * 100.0);
        if (rozdzial >= 0)
            dodaj(rozdzialy, klucz, grosze);
        if (dzial >= 0)
            dodaj(dzialy, klucz.mid(0, dzial + 1), grosze);
        dodaj(calosci, klucz.mid(0, czesci), grosze);
    };
    if (z.przejdz)
        z.przejdz(wiersz);
    else
        for (int r = 0; r < d.recordCount(); ++r)
            wiersz(r);

    const auto czesc = [&](const QStringList &klucz) {
        const QString n = z.nazwaCzesci ? z.nazwaCzesci(klucz.mid(0, czesci)) : QString();
        if (!n.isEmpty())
            return n;
        return czesci == 0 ? QStringLiteral("sprawozdania")
                           : QStringLiteral("części %1").arg(klucz.mid(0, czesci).join(QLatin1Char(' ')));
    };
    const auto kolumna = [&](int k) {
        const QString n = z.nazwaKolumny ? z.nazwaKolumny(z.kwoty[k]) : QString();
        return n.isEmpty() ? d.fieldByName(z.kwoty[k]).displayLabel() : n;
    };
    const auto sprawdz = [&](const Sumy &sumy, const std::function<QString(const QStringList &)> &nazwa) -> QString {
        for (const auto &[klucz, grosze] : sumy)
            for (int k = 0; k < grosze.size(); ++k) {
                const db::Field &pole = d.fieldByName(z.kwoty[k]);
                const double kwota = double(grosze[k]) / 100.0;
                if (ZakresSum::Miesci(pole, kwota))
                    continue;
                return ZakresSum::OdmowaSumy(pole, kwota,
                                             QStringLiteral("%1, w kolumnie \"%2\",").arg(nazwa(klucz), kolumna(k)));
            }
        return {};
    };
    const auto zCzescia = [&](const QString &sumy, const QStringList &klucz) {
        const QString c = czesci > 0 ? czesc(klucz) : QString();
        return c.isEmpty() ? sumy : sumy + QLatin1Char(' ') + c;
    };
    // When the key has no ROZDZIAL the map is empty, so the naming function is never called with
    // an index of -1; the same holds for dzialy below.
    if (QString o = sprawdz(rozdzialy, [&](const QStringList &k) {
            return zCzescia(QStringLiteral("rozdziału %1 działu %2").arg(k.value(rozdzial), k.value(dzial)), k);
        });
        !o.isEmpty())
        return o;
    if (QString o = sprawdz(dzialy, [&](const QStringList &k) { return zCzescia(QStringLiteral("działu %1").arg(k.value(dzial)), k); });
        !o.isEmpty())
        return o;
    return sprawdz(calosci, [&](const QStringList &k) { return czesc(k); });
}

} // namespace

QString OdmowaSumKlasyfikacji(const QVector<ZbiorSum> &zbiory)
{
    for (const ZbiorSum &z : zbiory)
        if (z.wiersze && z.wiersze->active())
            if (QString o = odmowaZbioru(z); !o.isEmpty())
                return o;
    return {};
}
