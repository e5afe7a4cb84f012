/*
 * Holds supplementary parts A and B of the report in memory tables, between loading from the
 * stored rows and writing back to them. WczytajRBZZdu sorts the stored rows into a row table and a
 * sum table per part, przeliczCzesc derives the sum rows from the row tables, and ZapiszRBZZdu
 * merges both kinds into the stored set again. The two public recalculation methods share the flag
 * `m_liczy`, so one does not start while another runs. SprawdzPodzialkeDU stands apart and checks
 * a dział and rozdział pair against the dictionaries.
 */
#include "reports/plans/rbzz/dmInpRBZZJB.h"

#include "reports/plans/rb50/TabeleRB50.h"
#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QMap>
#include <QScopedValueRollback>

namespace {

using FT = db::FieldType;

// The fields shared by row and sum tables. Their order matters: WczytajRBZZdu builds its rows by
// position, so a field added or moved here needs the same change there. ROZDZIAL takes five
// characters, which is why the sum tables get a wider AROZDZIAL for the whole control number.
QVector<db::FieldDef> polaDU()
{
    return {{QStringLiteral("DU"), FT::String, 1},       {QStringLiteral("UWAGI"), FT::Memo},
            {QStringLiteral("CZESC"), FT::String, 5},    {QStringLiteral("DZIAL"), FT::String, 3},
            {QStringLiteral("ROZDZIAL"), FT::String, 5}, {QStringLiteral("STATUS"), FT::String, 1},
            {QStringLiteral("R2"), FT::Float},           {QStringLiteral("R5"), FT::Float},
            {QStringLiteral("R6"), FT::Float},           {QStringLiteral("JESTU"), FT::String, 1}};
}

void ustawPole(db::DataSet &d, const char *pole, const QVariant &v)
{
    WierszeRozdzialow::Ustaw(d, QLatin1String(pole), v);
}

QVariant wartosc(const db::DataSet &d, int w, const char *pole)
{
    return WierszeRozdzialow::Wartosc(d, w, QLatin1String(pole));
}

struct WierszDU {
    QString DZIAL, ROZDZIAL, UWAGI;
    double R2 = 0, R5 = 0, R6 = 0;
};

// The codes are trimmed so that padded values compare equal when rows are grouped by dział. The
// remark keeps its spaces, and an amount that is null is read as 0.
WierszDU czytaj(const db::DataSet &d, int w)
{
    return {wartosc(d, w, "DZIAL").toString().trimmed(), wartosc(d, w, "ROZDZIAL").toString().trimmed(),
            wartosc(d, w, "UWAGI").toString(),           wartosc(d, w, "R2").toDouble(),
            wartosc(d, w, "R5").toDouble(),              wartosc(d, w, "R6").toDouble()};
}

// The rows of a table in its order (dział, rozdział), its filter off meanwhile.
QVector<WierszDU> wierszeWKolejnosci(db::MemTable &t)
{
    QVector<WierszDU> wynik;
    WierszeRozdzialow::Przejdz(t, QStringLiteral("PrimIndex"), [&](int w) { wynik.append(czytaj(t, w)); });
    return wynik;
}

// Builds one memory table, owned by `wlasciciel`. Both kinds name their index PrimIndex, so
// wierszeWKolejnosci can walk either of them in the same way.
db::MemTable *tabela(QObject *wlasciciel, const char *nazwa, bool sumy)
{
    auto *t = new db::MemTable(wlasciciel);
    t->setObjectName(QLatin1String(nazwa));
    QVector<db::FieldDef> pola = polaDU();
    if (sumy) {
        pola.append({QStringLiteral("AROZDZIAL"), FT::String, 7});
        pola.append({QStringLiteral("AR2"), FT::Float});
        pola.append({QStringLiteral("AR5"), FT::Float});
        pola.append({QStringLiteral("AR6"), FT::Float});
        t->addFieldDefs(pola);
        // This index is not unique, so a sum table can hold several rows of one dział after a
        // load; ZapiszRBZZdu deals with such duplicates itself.
        t->addIndex({.name = QStringLiteral("PrimIndex"), .fields = {QStringLiteral("DZIAL")}});
    } else {
        t->addFieldDefs(pola);
        t->addIndex({.name = QStringLiteral("PrimIndex"),
                     .fields = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS")},
                     .primary = true,
                     .unique = true});
    }
    t->createTable();
    t->setIndexName(QStringLiteral("PrimIndex"));
    return t;
}

} // namespace

// Dział 750 with rozdziały 75011 and 75023 gives 750 + 75011 + 75023 = 150784. The order of the
// rozdziały does not matter, and an empty list leaves just the value of the dział code.
QString LiczbaKontrolnaDzialuDU(const QString &DZIAL, const QStringList &rozdzialy)
{
    qint64 suma = WartoscKodu(DZIAL);
    for (const QString &r : rozdzialy)
        suma += WartoscKodu(r);
    return QString::number(suma);
}

TdtmInpRBZZJB::TdtmInpRBZZJB(QObject *wlasciciel) : QObject(wlasciciel)
{
    setObjectName(QStringLiteral("dtmInpRBZZJB"));
    mtbDUA = tabela(this, "mtbDUA", false);
    mtbDUB = tabela(this, "mtbDUB", false);
    mtbDUAsum = tabela(this, "mtbDUAsum", true);
    mtbDUBsum = tabela(this, "mtbDUBsum", true);
    dsrDUA = new db::DataSource(this, mtbDUA);
    dsrDUA->setObjectName(QStringLiteral("dsrDUA"));
    dsrDUB = new db::DataSource(this, mtbDUB);
    dsrDUB->setObjectName(QStringLiteral("dsrDUB"));
    dsrDUAsum = new db::DataSource(this, mtbDUAsum);
    dsrDUAsum->setObjectName(QStringLiteral("dsrDUAsum"));
    dsrDUBsum = new db::DataSource(this, mtbDUBsum);
    dsrDUBsum->setObjectName(QStringLiteral("dsrDUBsum"));
}

TdtmInpRBZZJB::~TdtmInpRBZZJB() = default;

// Sorts the stored rows by part letter and STATUS into four lists and appends each list in one go.
// The tables are emptied first, so a call with an inactive data set leaves them empty and still
// answers true.
bool TdtmInpRBZZJB::WczytajRBZZdu(db::DataSet &MemRBZZdu)
{
    std::vector<QVector<QVariant>> a, as, b, bs;
    bool uporzadkowane = true;
    for (db::MemTable *t : {mtbDUA, mtbDUB, mtbDUAsum, mtbDUBsum})
        t->emptyTable();
    if (MemRBZZdu.active()) {
        for (int w = 0; w < MemRBZZdu.recordCount(); ++w) {
            const QString status = wartosc(MemRBZZdu, w, "STATUS").toString().trimmed();
            const QString du = wartosc(MemRBZZdu, w, "DU").toString().trimmed();
            // A row that can't be assigned to a part or a kind is left out and turns the answer to
            // false, while the loop goes on with the rest.
            if (status.isEmpty() || (du != QLatin1String("A") && du != QLatin1String("B"))) {
                uporzadkowane = false;
                continue;
            }
            // A STATUS with a non-zero value marks a sum row. The row is then stored with a plain
            // "1" or "0", whatever form the status had.
            const bool suma = WartoscKodu(status) != 0;
            const QString uwagi = wartosc(MemRBZZdu, w, "UWAGI").toString();
            // The values follow the field order of polaDU. The four computed fields of a sum table
            // are not supplied here; they are set by the recalculation. A remark of spaces alone
            // is kept as text but gets no "U" in JESTU.
            QVector<QVariant> r{du,
                                uwagi.isEmpty() ? QVariant() : QVariant(uwagi),
                                wartosc(MemRBZZdu, w, "CZESC"),
                                wartosc(MemRBZZdu, w, "DZIAL").toString().trimmed(),
                                wartosc(MemRBZZdu, w, "ROZDZIAL").toString().trimmed(),
                                suma ? QStringLiteral("1") : QStringLiteral("0"),
                                wartosc(MemRBZZdu, w, "R2"),
                                wartosc(MemRBZZdu, w, "R5"),
                                wartosc(MemRBZZdu, w, "R6"),
                                uwagi.trimmed().isEmpty() ? QString() : QStringLiteral("U")};
            if (du == QLatin1String("A"))
                (suma ? as : a).push_back(std::move(r));
            else
                (suma ? bs : b).push_back(std::move(r));
        }
    }
    mtbDUA->appendRows(std::move(a));
    mtbDUAsum->appendRows(std::move(as));
    mtbDUB->appendRows(std::move(b));
    mtbDUBsum->appendRows(std::move(bs));
    mtbDUA->first();
    mtbDUB->first();
    return uporzadkowane;
}

void TdtmInpRBZZJB::ZapiszRBZZdu(db::MemTable &MemRBZZdu)
{
    // A row still being edited is posted before the table is emptied, so that no edit is open when
    // the rows are replaced.
    if (MemRBZZdu.isEditing())
        MemRBZZdu.post();
    WierszeRozdzialow::WstrzymaneKontrolki wstrzymane{&MemRBZZdu};
    MemRBZZdu.emptyTable();
    // Writes one row, data or sum, in the stored layout. An empty remark becomes null, which
    // matters to readers that select on UWAGI IS NOT NULL, as the printout does.
    const auto dopisz = [&MemRBZZdu](const QString &du, bool suma, const WierszDU &w) {
        MemRBZZdu.append();
        ustawPole(MemRBZZdu, "STATUS", suma ? QStringLiteral("1") : QStringLiteral("0"));
        ustawPole(MemRBZZdu, "DU", du);
        ustawPole(MemRBZZdu, "DZIAL", w.DZIAL);
        // The stored column keeps five characters of a sum row's control number.
        ustawPole(MemRBZZdu, "ROZDZIAL", w.ROZDZIAL.left(5));
        ustawPole(MemRBZZdu, "UWAGI", w.UWAGI.isEmpty() ? QVariant() : QVariant(w.UWAGI));
        ustawPole(MemRBZZdu, "R2", w.R2);
        ustawPole(MemRBZZdu, "R5", w.R5);
        ustawPole(MemRBZZdu, "R6", w.R6);
        ustawPole(MemRBZZdu, "JESTU", w.UWAGI.trimmed().isEmpty() ? QString() : QStringLiteral("U"));
        MemRBZZdu.post();
    };
    for (const CzescDU &c : {A(), B()}) {
        QMap<QString, WierszDU> sumy;
        // With several sum rows for one dział the first in index order wins and the others are not
        // written back.
        for (const WierszDU &s : wierszeWKolejnosci(*c.sumy))
            if (!sumy.contains(s.DZIAL))
                sumy.insert(s.DZIAL, s);
        // The first function tells which dział a row belongs to, the second writes a row to the
        // target. The input has to be in dział order, which wierszeWKolejnosci provides.
        WierszeRozdzialow::ZapiszRozdzialami(
            wierszeWKolejnosci(*c.wiersze), sumy, [](const WierszDU &w) { return w.DZIAL; },
            [&](const WierszDU &w, bool suma) { dopisz(c.litera, suma, w); });
    }
    MemRBZZdu.first();
}

// Recomputes sum rows in two steps: the rows are first collected per dział, then one sum row per
// collected dział is edited or added. A null `tylkoDzial` takes in all of them. A sum row whose
// dział has no rows is not touched here; it falls away when the part is saved.
void TdtmInpRBZZJB::przeliczCzesc(const CzescDU &c, const QString &tylkoDzial)
{
    struct Dzial {
        QStringList rozdzialy;
        // Totals are kept as whole grosze, so adding many amounts builds up no binary error: 0.10
        // and 0.20 are added as 10 + 20 and written as 0.30.
        qint64 r2 = 0, r5 = 0, r6 = 0;
    };
    QMap<QString, Dzial> dzialy;
    for (const WierszDU &w : wierszeWKolejnosci(*c.wiersze)) {
        if (!tylkoDzial.isNull() && w.DZIAL != tylkoDzial)
            continue;
        Dzial &d = dzialy[w.DZIAL];
        d.rozdzialy << w.ROZDZIAL;
        d.r2 += GroszeKwoty(w.R2);
        d.r5 += GroszeKwoty(w.R5);
        d.r6 += GroszeKwoty(w.R6);
    }
    db::MemTable &s = *c.sumy;
    // An open edit in the sum table is posted first, because locate, edit and append below move to
    // other rows.
    if (s.isEditing())
        s.post();
    WierszeRozdzialow::ZachowanaPozycja pozycja(s);
    for (auto d = dzialy.cbegin(); d != dzialy.cend(); ++d) {
        // An existing sum row is changed in place, which keeps its remark. A new one needs its
        // dział, part letter and STATUS "1" set before the amounts.
        if (s.locate(QStringLiteral("DZIAL"), d.key())) {
            s.edit();
        } else {
            s.append();
            ustawPole(s, "DZIAL", d.key());
            ustawPole(s, "DU", c.litera);
            ustawPole(s, "STATUS", QStringLiteral("1"));
            for (const char *k : {"R2", "R5", "R6", "AR2", "AR5", "AR6"})
                ustawPole(s, k, 0.0);
        }
        // Both forms come from the same number: for 150784, AROZDZIAL gets "150784" and ROZDZIAL
        // gets "15078".
        const QString kontrolna = LiczbaKontrolnaDzialuDU(d.key(), d->rozdzialy);
        ustawPole(s, "AROZDZIAL", kontrolna);
        ustawPole(s, "ROZDZIAL", kontrolna.left(5));
        ustawPole(s, "AR2", KwotaZGroszy(d->r2));
        ustawPole(s, "AR5", KwotaZGroszy(d->r5));
        ustawPole(s, "AR6", KwotaZGroszy(d->r6));
        ustawPole(s, "R2", KwotaZGroszy(d->r2));
        ustawPole(s, "R5", KwotaZGroszy(d->r5));
        ustawPole(s, "R6", KwotaZGroszy(d->r6));
        s.post();
    }
}

// Posting sum rows can set off data-change handlers that ask for another recalculation; `m_liczy`
// turns such nested calls away. The rollback object clears the flag on leaving, also when an
// exception passes through. A part without rows is skipped.
void TdtmInpRBZZJB::PrzeliczSumyDU()
{
    if (m_liczy)
        return;
    const QScopedValueRollback<bool> liczenie(m_liczy, true);
    for (const CzescDU &c : {A(), B()})
        if (c.wiersze->active() && c.sumy->active() && !c.wiersze->isEmpty())
            przeliczCzesc(c, QString());
}

// An empty DZIAL has to be refused here, because przeliczCzesc reads a null string as a request
// for the whole part.
void TdtmInpRBZZJB::PrzeliczSumeDzialuDU(const CzescDU &czesc, const QString &DZIAL)
{
    if (m_liczy || DZIAL.isEmpty() || !czesc.wiersze->active() || !czesc.sumy->active())
        return;
    const QScopedValueRollback<bool> liczenie(m_liczy, true);
    przeliczCzesc(czesc, DZIAL);
}

// The checks run from general to specific, so an unknown dział answers 1 without a look at its
// rozdział. Both ends of the validity range count: an entry whose DKON equals `koniecOkresu` is
// still valid. Empty codes answer 4 before a query is run.
int TdtmInpRBZZJB::SprawdzPodzialkeDU(db::Database &slowniki, const QDate &koniecOkresu, const QString &DZIAL,
                                      const QString &ROZDZIAL)
{
    if (DZIAL.trimmed().isEmpty() || ROZDZIAL.trimmed().isEmpty())
        return 4;
    db::Statement dzial(slowniki, QStringLiteral("SELECT COUNT(*) FROM S_DZIAL WHERE DZIAL = :DZIAL AND DPOCZ <= :DATA "
                                                 "AND DKON >= :DATA"));
    dzial.bind(QStringLiteral("DZIAL"), DZIAL.trimmed());
    dzial.bind(QStringLiteral("DATA"), koniecOkresu);
    if (dzial.scalar().toInt() == 0)
        return 1;
    db::Statement rozdzial(slowniki, QStringLiteral("SELECT COUNT(*) FROM S_ROZDZ WHERE DZIAL = :DZIAL AND ROZDZIAL = :ROZDZIAL "
                                                    "AND DPOCZ <= :DATA AND DKON >= :DATA"));
    rozdzial.bind(QStringLiteral("DZIAL"), DZIAL.trimmed());
    rozdzial.bind(QStringLiteral("ROZDZIAL"), ROZDZIAL.trimmed());
    rozdzial.bind(QStringLiteral("DATA"), koniecOkresu);
    return rozdzial.scalar().toInt() == 0 ? 2 : 0;
}
