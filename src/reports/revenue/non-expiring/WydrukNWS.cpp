/*
 * Chooses the template file of a printout and copies the module's tables into the data sets the
 * templates read. UstawZbiory takes snapshots under fixed names, so the caller rebuilds the
 * summaries first and calls it again for the next printout. The module is only read; the report's
 * engine receives the sets.
 */
#include "reports/revenue/non-expiring/WydrukNWS.h"

#include "reports/framework/druk/SzablonyWydrukow.h"
#include "reports/framework/druk/TRaportJB.h"
#include "reports/revenue/non-expiring/dmSprawJB_NWS.h"
#include "platform/db/MemTable.h"
#include "platform/print/ZbiorDanych.h"

#include <functional>

namespace WydrukNWS {

namespace {

// A memory table's rows (all fields, in the table's order) as a data set.
druk::ZbiorDanych zbior(const db::MemTable &t, const std::function<bool(int wiersz)> &filtr = {})
{
    druk::ZbiorDanych z(t.fieldNames());
    // An inactive table still gives a set with its column names, just no rows.
    if (!t.active())
        return z;
    for (int r = 0; r < t.recordCount(); ++r) {
        if (filtr && !filtr(r))
            continue;
        QVector<QVariant> w(t.fieldCount());
        for (int i = 0; i < w.size(); ++i)
            w[i] = t.rowValue(r, i);
        z.dodajWiersz(std::move(w));
    }
    return z;
}

} // namespace

QString Szablon(Wariant w)
{
    switch (w) {
    case Wariant::EPodpis:
        return QStringLiteral("jb_frSpr_NWS_epodpis.frf");
    case Wariant::PodsumowanieDzialow:
        return QStringLiteral("jb_frSpr_Dzial_NWS.frf");
    case Wariant::SumyDzialow:
        return QStringLiteral("jb_frSpr_Dzia_NWS.frf");
    case Wariant::Sprawozdanie:
        break;
    }
    return QStringLiteral("jb_frSpr_NWS.frf");
}

QString SzablonCsvPodstawa()
{
    const QString wlasny = QStringLiteral("jb_frSprNWS.frf");
    return SzablonyWydrukow::Sciezka(wlasny).isEmpty() ? SzablonGlowny() : wlasny;
}

void UstawZbiory(TRaportJB &raport, const TdtmSprawJB_NWS &modul)
{
    druk::SilnikWydruku &s = raport.Silnik;
    const db::MemTable &wiersze = *modul.MemNWS;
    s.ustawZbior(QStringLiteral("frNWS"), zbior(wiersze));
    s.ustawZbior(QStringLiteral("frNWS_S"), zbior(*modul.MemNWS_S));
    s.ustawZbior(QStringLiteral("frNWS_Dzial"), zbior(*modul.MemNWS_Dzial));

    const db::MemTable &h = *modul.MemSprawozd;
    // -1 equals no row index, so without a current header frSpraw keeps its columns and has no
    // rows; with the cursor on row 2, just row 2 passes the filter.
    const int biezacy = h.active() && !h.isEmpty() ? h.currentRow() : -1;
    s.ustawZbior(QStringLiteral("frSpraw"), zbior(h, [biezacy](int r) { return r == biezacy; }));

    // The remarks of the rows as the report holds them now (saved before a
    // printout; from the buffer, the buffer's own rows).
    const int fUwagi = wiersze.fieldByName(QStringLiteral("UWAGI")).index();
    const QStringList pola{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4"),
                           QStringLiteral("UWAGI")};
    druk::ZbiorDanych uwagi(pola);
    if (wiersze.active())
        for (int r = 0; r < wiersze.recordCount(); ++r) {
            // A remark made of blanks alone counts as none.
            if (wiersze.rowValue(r, fUwagi).toString().trimmed().isEmpty())
                continue;
            QVector<QVariant> w;
            // Values are added in the order of pola, which also named the set's columns; a field
            // added there needs no change here.
            for (const QString &p : pola)
                w << wiersze.rowValue(r, wiersze.fieldByName(p).index());
            uwagi.dodajWiersz(std::move(w));
        }
    s.ustawZbior(QStringLiteral("qrUwagi"), std::move(uwagi));
}

} // namespace WydrukNWS
