/*
 * Computes the amounts of parent positions from their children and offers the rounding and handler
 * guard that the tree views share. PrzygotujSumy or UstawStale first fixes the order of the
 * parents; WstawSumy then reads the amounts into a KwotyWierszy, lets Licz add them there and
 * writes the result back. The order is kept between calls and is not refreshed by summing, so it
 * has to be prepared again when keys or PARENT links of the rows change.
 */
#include "reports/framework/drzewo/SumyDrzewa.h"

#include "core/ZDutils/Zaokraglenia.h"
#include "platform/db/DataSet.h"

#include <QMetaType>
#include <cmath>
#include <optional>

namespace drzewo {

namespace {

// The fields of the layout in the data set; a missing field is a fault of the caller.
struct Kolumny {
    int klucz, rodzic;
};

Kolumny kolumny(const db::DataSet &dane, const UkladDrzewa &u)
{
    Kolumny k;
    k.klucz = dane.fieldByName(u.poleKlucza).index();
    k.rodzic = dane.fieldByName(u.poleRodzica).index();
    return k;
}

} // namespace

// Brings keys of different field types to one text, so that an integer 5 and a floating 5.0 both
// give "5" and a child finds its parent. Text is only trimmed: " A1 " matches "A1", but "05" does
// not match the integer 5.
QString KluczPozycji(const QVariant &wartosc)
{
    if (wartosc.isNull() || !wartosc.isValid())
        return {};
    switch (wartosc.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return QString::number(wartosc.toLongLong());
    case QMetaType::Double:
        return QString::number(std::llround(wartosc.toDouble()));
    default:
        return wartosc.toString().trimmed();
    }
}

bool JestPozycjaGlowna(const QString &rodzic)
{
    return rodzic.isEmpty() || rodzic == QLatin1String("0");
}

// ---- the list of parents ----------------------------------------------------------------------------

SumyDrzewa::SumyDrzewa(UkladDrzewa uklad) : m_uklad(std::move(uklad)) {}

// The first pass collects keys, parents and the set of positions named as a parent; the second
// measures the depth of each such position. The old lists are cleared before the check for an
// active data set, so a closed one leaves no parents behind.
void SumyDrzewa::PrzygotujSumy(const db::DataSet &dane)
{
    m_kolejnosc.clear();
    m_sumy.clear();
    m_bold.clear();
    m_ostrzezenie.clear();
    if (!dane.active())
        return;
    const Kolumny k = kolumny(dane, m_uklad);
    const int n = dane.recordCount();
    QStringList klucze, rodzice;
    QHash<QString, int> wiersz;   // the first row of each position
    QSet<QString> nazwaneRodzicami;
    for (int r = 0; r < n; ++r) {
        klucze << KluczPozycji(dane.rowValue(r, k.klucz));
        rodzice << KluczPozycji(dane.rowValue(r, k.rodzic));
        // With duplicate keys the first row stands for the position; the second pass skips the
        // others, so a parent is listed once.
        if (!wiersz.contains(klucze.last()))
            wiersz.insert(klucze.last(), r);
        if (!JestPozycjaGlowna(rodzice.last()))
            nazwaneRodzicami.insert(rodzice.last());
    }

    struct Rodzic {
        QString klucz;
        int poziom;
        int wiersz;
    };
    QVector<Rodzic> lista;
    QStringList wPetli;
    for (int r = 0; r < n; ++r) {
        const QString &klucz = klucze.at(r);
        // A key that is empty or "0" cannot be a parent, since as a PARENT value it means that
        // there is none.
        if (JestPozycjaGlowna(klucz) || !nazwaneRodzicami.contains(klucz) || wiersz.value(klucz) != r)
            continue;
        // The depth: the steps up the PARENT links; a link to a position the
        // rows do not hold ends the walk, one back to a position already
        // passed closes a circle.
        int poziom = 0;
        // True only when the walk returns to its own start. With A under B and B under A, both are
        // in the circle. A parent C under A walks A, B, A and stops there with depth 3, but is
        // still summed, as it is not part of the circle itself.
        bool petla = false;
        QSet<QString> odwiedzone{klucz};
        QString biezacy = rodzice.at(r);
        while (!JestPozycjaGlowna(biezacy)) {
            // Counted before the lookup, so a link to a position without a row still adds one
            // step. In the chain 3 under 2 under 1 under 0, the depths are 2, 1 and 0.
            ++poziom;
            if (odwiedzone.contains(biezacy)) {
                petla = biezacy == klucz;
                break;
            }
            odwiedzone.insert(biezacy);
            const auto it = wiersz.constFind(biezacy);
            if (it == wiersz.constEnd())
                break;
            biezacy = rodzice.at(*it);
        }
        if (petla) {
            wPetli << klucz;
            continue;
        }
        lista.append({klucz, poziom, r});
    }
    // Licz makes a single pass, so children that are parents themselves must come before their own
    // parent. The stable sort keeps row order at equal depth.
    std::stable_sort(lista.begin(), lista.end(), [](const Rodzic &a, const Rodzic &b) { return a.poziom > b.poziom; });
    for (const Rodzic &p : std::as_const(lista)) {
        m_kolejnosc << p.klucz;
        m_sumy.insert(p.klucz);
        m_bold.insert(p.klucz);
    }
    if (!wPetli.isEmpty())
        m_ostrzezenie = QStringLiteral("Powiązania pozycji sprawozdania tworzą zamknięty obieg (pozycje: %1). "
                                       "Sumy tych pozycji nie są obliczane automatycznie; należy poprawić słownik pozycji.")
                            .arg(wPetli.join(QStringLiteral(", ")));
}

// The order is not checked or sorted: the caller must name a lower parent before the one above it,
// or the upper one adds an old amount.
void SumyDrzewa::UstawStale(const QVector<QVariant> &kolejnosc, const QVector<QVariant> &pogrubione)
{
    m_kolejnosc.clear();
    m_sumy.clear();
    m_bold.clear();
    m_ostrzezenie.clear();
    for (const QVariant &p : kolejnosc) {
        m_kolejnosc << KluczPozycji(p);
        m_sumy.insert(m_kolejnosc.last());
        m_bold.insert(m_kolejnosc.last());
    }
    for (const QVariant &p : pogrubione)
        m_bold.insert(KluczPozycji(p));
}

// A closed data set or an index outside the rows answers false, so rowValue is reached only with a
// valid row.
bool SumyDrzewa::JestSumaWiersza(const db::DataSet &dane, int wiersz) const
{
    if (!dane.active() || wiersz < 0 || wiersz >= dane.recordCount())
        return false;
    return m_sumy.contains(KluczPozycji(dane.rowValue(wiersz, dane.fieldByName(m_uklad.poleKlucza).index())));
}

bool SumyDrzewa::JestSumaBiezacego(const db::DataSet &dane) const
{
    return !dane.isEmpty() && JestSumaWiersza(dane, dane.currentRow());
}

bool SumyDrzewa::JestBoldWiersza(const db::DataSet &dane, int wiersz) const
{
    if (!dane.active() || wiersz < 0 || wiersz >= dane.recordCount())
        return false;
    return m_bold.contains(KluczPozycji(dane.rowValue(wiersz, dane.fieldByName(m_uklad.poleKlucza).index())));
}

// ---- the sums ---------------------------------------------------------------------------------------

int SumyDrzewa::WstawSumy(db::DataSet &dane, QString *odmowa) const
{
    if (odmowa)
        odmowa->clear();
    if (!dane.active())
        return 0;
    // Must stand before the post, so that posting the pending edit does not run the afterPost
    // handler, and it lasts until the return, so it covers zapisz as well.
    WstrzymaneZdarzenia wstrzymane(dane, m_uklad.polaKwot);
    if (dane.isEditing())
        dane.post();
    if (dane.isEmpty() || m_kolejnosc.isEmpty())
        return 0;
    // Read after the post, so the amounts include the edit that was pending.
    KwotyWierszy kwoty(dane, m_uklad.polaKwot);
    Licz(dane, kwoty);
    // The check runs before anything is written. A refusal and a run without changes both answer
    // 0; the text in odmowa tells them apart. Without odmowa the check is skipped.
    if (odmowa && !(*odmowa = kwoty.odmowa(dane, m_uklad.poleKlucza, dane.currentRow())).isEmpty())
        return 0;
    return kwoty.zapisz(dane);
}

// Works on kwoty alone. Say 3 (10.00) and 4 (5.50) lie under 2, and 2 and 5 (4.00) under 1: the
// order is 2, 1, so 2 becomes 15.50 first and 1 then adds 15.50 and 4.00 to get 19.50.
void SumyDrzewa::Licz(const db::DataSet &dane, KwotyWierszy &kwoty) const
{
    if (!dane.active() || dane.isEmpty() || m_kolejnosc.isEmpty())
        return;
    const Kolumny k = kolumny(dane, m_uklad);
    // The smaller count keeps row indexes valid in both the data set and the amounts.
    const int n = qMin(dane.recordCount(), kwoty.wierszy());
    QVector<int> kolumnyKwot;
    for (const QString &p : m_uklad.polaKwot)
        kolumnyKwot << kwoty.kolumna(p);
    const int m = int(kolumnyKwot.size());

    // The rows of each position and of each parent's children.
    QHash<QString, int> wiersz;
    QHash<QString, QVector<int>> dzieci;
    for (int r = 0; r < n; ++r) {
        const QString klucz = KluczPozycji(dane.rowValue(r, k.klucz));
        if (!wiersz.contains(klucz))
            wiersz.insert(klucz, r);
        const QString rodzic = KluczPozycji(dane.rowValue(r, k.rodzic));
        if (!JestPozycjaGlowna(rodzic))
            dzieci[rodzic] << r;
    }

    // Deepest first: a parent's new sum is what its own parent adds.
    for (const QString &rodzic : m_kolejnosc) {
        const auto it = wiersz.constFind(rodzic);
        if (it == wiersz.constEnd())
            continue;
        // Starts from zeros, so the parent's former amount is dropped, and a parent of a fixed
        // list that has no children gets 0.
        QVector<qint64> suma(m);
        // A row that names itself as its parent is not its own child here; otherwise its old
        // amount would be added to the new sum.
        for (int d : dzieci.value(rodzic))
            if (d != *it)
                for (int j = 0; j < m; ++j)
                    suma[j] += kwoty.kwota(d, kolumnyKwot.at(j));
        for (int j = 0; j < m; ++j)
            kwoty.ustaw(*it, kolumnyKwot.at(j), suma.at(j));
    }
}

// ---- representations ------------------------------------------------------------------------------

const QStringList &NazwyReprezentacji()
{
    static const QStringList nazwy = {QStringLiteral("(EDYCJA DANYCH) w groszach"),
                                      QStringLiteral("(TYLKO PODGLĄD) zaokrąglone do złotych"),
                                      QStringLiteral("(TYLKO PODGLĄD) jako tysiące zł. (zaokrąglone)")};
    return nazwy;
}

// Thousands are rounded from the exact amount, not from the rounded złoty: 1499.50 gives 1500
// złoty but 1 thousand, because 1.4995 rounds down.
double Zaokraglona(double kwota, Reprezentacja r)
{
    switch (r) {
    case Reprezentacja::Grosze:
        return kwota;
    case Reprezentacja::Zlote:
        return ZDutils::RoundPL(kwota);
    case Reprezentacja::Tysiace:
        return ZDutils::RoundPL(kwota / 1000.0);
    }
    return kwota;
}

// ---- held-back handlers ------------------------------------------------------------------------------

WstrzymaneZdarzenia::WstrzymaneZdarzenia(db::DataSet &dane, const QStringList &pola) : m_dane(dane)
{
    for (const QString &p : pola)
        if (db::Field *f = dane.findField(p)) {
            // The read-only state is saved before it is cleared, for the destructor to restore.
            // Names without a field in the data set are passed over.
            m_pola.push_back({f, {}, {}, f->readOnly()});
            f->setReadOnly(false);
        }
    zamien();
    dane.disableControls();
}

// Handlers and read-only states return before the controls are enabled, so the controls wake to
// the restored state. Guards on one data set may nest, as the inner one swaps empty handlers for
// empty ones, but they must end in reverse order.
WstrzymaneZdarzenia::~WstrzymaneZdarzenia()
{
    zamien();
    for (const Pole &z : m_pola)
        z.pole->setReadOnly(z.tylkoOdczyt);
    m_dane.enableControls();
}

// A handler assigned to the data set while the guard holds is lost: the second swap moves it into
// the guard and puts the held one back.
void WstrzymaneZdarzenia::zamien()
{
    // The held handlers and the data set's change places: once to hold them, once to give them back.
    std::swap(m_przedEdycja, m_dane.beforeEdit);
    std::swap(m_poEdycji, m_dane.afterEdit);
    std::swap(m_przedWstawieniem, m_dane.beforeInsert);
    std::swap(m_poWstawieniu, m_dane.afterInsert);
    std::swap(m_przedZapisem, m_dane.beforePost);
    std::swap(m_poZapisie, m_dane.afterPost);
    for (Pole &z : m_pola) {
        std::swap(z.zmiana, z.pole->onChange);
        std::swap(z.walidacja, z.pole->onValidate);
    }
}

} // namespace drzewo
