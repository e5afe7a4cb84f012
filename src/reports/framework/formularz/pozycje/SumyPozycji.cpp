#include "reports/framework/formularz/pozycje/SumyPozycji.h"

#include "reports/framework/drzewo/SumyDrzewa.h"
#include "platform/db/DataSet.h"

#include <QHash>
#include <cmath>
#include <functional>

namespace SumyPozycji {

namespace {

// Amounts are added in ten-thousandths (the currency of the reports).
constexpr double kSkala = 10000.0;

qint64 jednostki(const QVariant &v)
{
    return v.isNull() ? 0 : std::llround(v.toDouble() * kSkala);
}

// The rows' amounts of some columns, edited in memory and written back where they changed.
class Kwoty {
public:
    Kwoty(db::DataSet &dane, const QStringList &pola) : m_dane(dane)
    {
        for (const QString &p : pola)
            m_kolumny.insert(p.toUpper(), dane.fieldByName(p).index());
        m_wiersze.resize(dane.recordCount());
        for (int r = 0; r < dane.recordCount(); ++r)
            for (auto it = m_kolumny.cbegin(); it != m_kolumny.cend(); ++it)
                m_wiersze[r].insert(*it, jednostki(dane.rowValue(r, *it)));
        m_poczatkowe = m_wiersze;
    }

    int wierszy() const { return int(m_wiersze.size()); }
    qint64 kwota(int wiersz, const QString &pole) const { return m_wiersze.at(wiersz).value(indeks(pole)); }
    void ustaw(int wiersz, const QString &pole, qint64 kwota) { m_wiersze[wiersz][indeks(pole)] = kwota; }

    // The changed rows written back; how many.
    int zapisz()
    {
        QVector<int> zmienione;
        for (int r = 0; r < wierszy(); ++r)
            if (m_wiersze.at(r) != m_poczatkowe.at(r))
                zmienione << r;
        if (zmienione.isEmpty())
            return 0;
        // Rows are found by position before anything moves; each is reached
        // by its bookmark, since a sorted view may reorder them on a post.
        QVector<db::Bookmark> zakladki;
        for (int r : std::as_const(zmienione)) {
            m_dane.setRecNo(r + 1);
            zakladki << m_dane.getBookmark();
        }
        for (int i = 0; i < zmienione.size(); ++i) {
            m_dane.gotoBookmark(zakladki.at(i));
            m_dane.edit();
            const QHash<int, qint64> &w = m_wiersze.at(zmienione.at(i));
            for (auto it = w.cbegin(); it != w.cend(); ++it)
                m_dane.fields(it.key()).setAsFloat(double(it.value()) / kSkala);
            m_dane.post();
        }
        return int(zmienione.size());
    }

private:
    int indeks(const QString &pole) const { return m_kolumny.value(pole.toUpper(), -1); }

    db::DataSet &m_dane;
    QHash<QString, int> m_kolumny;
    QVector<QHash<int, qint64>> m_wiersze, m_poczatkowe;
};

// Writes what `licz` computes into the data set's rows, its handlers held
// back, the pending edit posted first and the current row kept.
int wstaw(db::DataSet &dane, const QStringList &pola, const std::function<void(Kwoty &)> &licz)
{
    if (!dane.active())
        return 0;
    drzewo::WstrzymaneZdarzenia wstrzymane(dane, pola);
    if (dane.isEditing())
        dane.post();
    if (dane.isEmpty())
        return 0;
    const db::Bookmark miejsce = dane.getBookmark();
    Kwoty k(dane, pola);
    licz(k);
    const int zmienione = k.zapisz();
    if (dane.bookmarkValid(miejsce))
        dane.gotoBookmark(miejsce);
    return zmienione;
}

} // namespace

const QVector<SumaKolumn> &SumyKolumn16()
{
    static const QVector<SumaKolumn> sumy = {
        {QStringLiteral("KF"), {QStringLiteral("KR"), QStringLiteral("KP"), QStringLiteral("KS"), QStringLiteral("KU")}},
        {QStringLiteral("KO"),
         {QStringLiteral("KF"), QStringLiteral("KC"), QStringLiteral("KK"), QStringLiteral("KI"), QStringLiteral("KB"),
          QStringLiteral("KG"), QStringLiteral("KD")}},
        {QStringLiteral("ZO"), {QStringLiteral("ZZ"), QStringLiteral("ZF")}},
        {QStringLiteral("K_0"), {QStringLiteral("KO"), QStringLiteral("ZO")}},
    };
    return sumy;
}

const QVector<SumaKolumn> &SumyKolumn7()
{
    static const QVector<SumaKolumn> sumy = {
        {QStringLiteral("F"), {QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("U")}},
        {QStringLiteral("K_0"), {QStringLiteral("F"), QStringLiteral("Z")}},
    };
    return sumy;
}

int WstawSumyKolumn(db::DataSet &dane, const QVector<SumaKolumn> &sumy)
{
    QStringList pola;
    for (const SumaKolumn &s : sumy) {
        pola << s.cel;
        for (const QString &p : s.skladniki)
            if (!pola.contains(p))
                pola << p;
    }
    return wstaw(dane, pola, [&sumy](Kwoty &k) {
        for (int r = 0; r < k.wierszy(); ++r)
            for (const SumaKolumn &s : sumy) {
                qint64 suma = 0;
                for (const QString &p : s.skladniki)
                    suma += k.kwota(r, p);
                k.ustaw(r, s.cel, suma);
            }
    });
}

const QVector<SumaWierszy> &SumyWierszy2008()
{
    static const QVector<SumaWierszy> sumy = {
        {2, {3, 4}}, {5, {6, 7}}, {8, {9, 10, 11}}, {12, {13, 14}}, {15, {16, 17, 18}}, {1, {2, 5, 8, 12, 15}},
    };
    return sumy;
}

namespace {

bool wszystkieWiersze(const SumaWierszy &s, int wierszy)
{
    if (s.cel < 1 || s.cel > wierszy)
        return false;
    for (int w : s.skladniki)
        if (w < 1 || w > wierszy)
            return false;
    return true;
}

} // namespace

int WstawSumyWierszy(db::DataSet &dane, const QVector<SumaWierszy> &sumy, const QStringList &polaKwot)
{
    return wstaw(dane, polaKwot, [&](Kwoty &k) {
        for (const SumaWierszy &s : sumy) {
            if (!wszystkieWiersze(s, k.wierszy()))
                continue;
            for (const QString &p : polaKwot) {
                qint64 suma = 0;
                for (int w : s.skladniki)
                    suma += k.kwota(w - 1, p);
                k.ustaw(s.cel - 1, p, suma);
            }
        }
    });
}

QVector<int> WierszeSum(const db::DataSet &dane, const QVector<SumaWierszy> &sumy)
{
    QVector<int> wiersze;
    const int n = dane.active() ? dane.recordCount() : 0;
    for (const SumaWierszy &s : sumy)
        if (wszystkieWiersze(s, n))
            wiersze << s.cel;
    return wiersze;
}

QStringList PolaKwot(const db::DataSet &dane)
{
    QStringList pola;
    const db::Field *od = dane.findField(QStringLiteral("K_0"));
    const db::Field *kolej = dane.findField(QStringLiteral("KOLEJ"));
    if (!od || !kolej)
        return pola;
    for (int i = od->index(); i < kolej->index(); ++i)
        pola << dane.fields(i).fieldName();
    return pola;
}

QString Symbol(const QString &nazwa)
{
    const int spacja = int(nazwa.indexOf(QLatin1Char(' '), 1));
    if (spacja < 0)
        return {};
    return nazwa.left(spacja).left(5);
}

} // namespace SumyPozycji
