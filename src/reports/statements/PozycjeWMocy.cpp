/*
 * Reads the dictionary positions valid for a period and brings the rows of an open report into
 * line with them. PozycjeWMocy runs the query and returns plain structures; WyrownajPozycje takes
 * such a list and changes only the memory table, not the database. Its order matters: missing rows
 * are added first, so that a replacement already has a row when the amounts of an outdated
 * position are handed over.
 */
#include "reports/statements/PozycjeWMocy.h"

#include "reports/framework/drzewo/SumyDrzewa.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace zsfj {

QVector<PozycjaWMocy> PozycjeWMocy(db::Database &baza, const QStringList &typy, const OkresSprawozdawczy &okres)
{
    // The types become numbered parameters, so two types give "TYPSPR=:T0 OR TYPSPR=:T1" and the
    // values are bound below. At least one type is needed, as an empty list leaves the parentheses
    // without a condition.
    QStringList warunki;
    for (int i = 0; i < typy.size(); ++i)
        warunki << QStringLiteral("TYPSPR=:T%1").arg(i);
    // The rows are read by column number, so the order of this column list must match the indexes
    // used below.
    db::Statement st(baza, QStringLiteral("SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT, ZASTAP, TYPSPR, POGRUB, MNOZNIKSUM, "
                                          "DOPUSZCZAZNAK "
                                          "FROM S_SPRPOZ WHERE (%1) AND DPOCZ<=:DPOCZ AND DKON>=:DKON ORDER BY KOLEJ")
                               .arg(warunki.join(QStringLiteral(" OR "))));
    for (int i = 0; i < typy.size(); ++i)
        st.bind(QStringLiteral("T%1").arg(i), typy.at(i));
    st.bind(QStringLiteral("DPOCZ"), okres.poczatek());
    st.bind(QStringLiteral("DKON"), okres.koniec());
    QVector<PozycjaWMocy> wynik;
    for (const QVector<QVariant> &w : st.exec().rows()) {
        PozycjaWMocy p;
        p.id = w.value(0).toInt();
        p.nazwa = w.value(1).toString();
        p.kolej = w.value(2).toInt();
        p.parent = w.value(3).toInt();
        p.zastap = w.value(4).toInt();
        p.typ = w.value(5).toString().trimmed();
        const QString pogrub = w.value(6).toString().trimmed();
        p.pogrub = pogrub.isEmpty() ? QStringLiteral("N") : pogrub;
        // Cut toward zero, not rounded: 1.9 becomes 1, and a missing multiplier becomes 0.
        p.mnoznik = w.value(7).isNull() ? 0.0 : std::trunc(w.value(7).toDouble());
        p.znak = w.value(8).toInt();
        wynik << p;
    }
    return wynik;
}

int WyrownajPozycje(db::MemTable &raport, const QVector<PozycjaWMocy> &pozycje, const Wyrownanie &w)
{
    drzewo::WstrzymaneZdarzenia wstrzymane(raport);
    // A row still being edited is posted before the walk, which is about to move the cursor.
    if (raport.isEditing())
        raport.post();
    // This reference, like those returned by `kwota`, stands for the current row, so its value
    // changes with every move of the cursor.
    db::Field &id = raport.fieldByName(QStringLiteral("ID_S_SPRPO"));
    auto kwota = [&](const char *n) -> db::Field & { return raport.fieldByName(QString::fromLatin1(n)); };

    QSet<int> wRaporcie;
    for (raport.first(); !raport.eof(); raport.next())
        wRaporcie.insert(id.asInteger());
    QHash<int, const PozycjaWMocy *> poId;
    for (const PozycjaWMocy &p : pozycje)
        poId.insert(p.id, &p);

    int zmiany = 0;
    // The positions in force without a row.
    for (const PozycjaWMocy &p : pozycje) {
        if (wRaporcie.contains(p.id))
            continue;
        raport.append();
        id.setValue(p.id);
        kwota("KOLEJ").setValue(p.kolej);
        kwota("PARENT").setValue(p.parent);
        kwota("NAZWA").setValue(p.nazwa);
        kwota("PREV").setValue(0.0);
        kwota("CURR").setValue(0.0);
        if (w.cechyFJ) {
            kwota("POGRUB").setValue(p.pogrub);
            kwota("MNOZNIKSUM").setValue(p.mnoznik);
        }
        raport.post();
        // Noted at once, so that an id occurring twice in `pozycje` adds one row only.
        wRaporcie.insert(p.id);
        ++zmiany;
    }
    // The rows whose position is no longer in force.
    QList<int> stare;
    // Outdated rows are only collected here and removed afterwards, since deleting during the walk
    // would shift the rows under the cursor.
    for (raport.first(); !raport.eof(); raport.next()) {
        const int poz = id.asInteger();
        if (w.wlasneWiersze && poz < 0)
            continue;
        if (!poId.contains(poz))
            stare << poz;
    }
    for (int poz : stare) {
        if (!raport.locate(QStringLiteral("ID_S_SPRPO"), poz))
            continue;
        // Both amounts are taken out before the next locate() moves to another row.
        const QVariant prev = kwota("PREV").value();
        const QVariant curr = kwota("CURR").value();
        for (const PozycjaWMocy &p : pozycje) {
            // A ZASTAP of 0 means the position replaces nothing; without this test a row with
            // position 0 would match every such position.
            if (p.zastap != poz || p.zastap == 0)
                continue;
            if (raport.locate(QStringLiteral("ID_S_SPRPO"), p.id)) {
                raport.edit();
                // The amounts overwrite those of the replacement rather than add to them. If
                // position 40 has ZASTAP 12 and row 12 holds 500.00, row 40 ends with 500.00.
                kwota("PREV").setValue(prev.isNull() ? QVariant(0.0) : prev);
                kwota("CURR").setValue(curr.isNull() ? QVariant(0.0) : curr);
                raport.post();
            }
            // Only the first position in the list that names the old one is considered, even when
            // it has no row.
            break;
        }
        // The cursor may stand on the replacement by now, so the old row is looked up again before
        // it is deleted.
        if (raport.locate(QStringLiteral("ID_S_SPRPO"), poz))
            raport.deleteRecord();
        ++zmiany;
    }
    raport.first();
    return zmiany;
}

} // namespace zsfj
