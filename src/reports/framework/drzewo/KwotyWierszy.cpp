/*
 * Holds a snapshot of amounts as scaled integers, lets callers change them, and writes back just
 * the rows that differ from the snapshot. Rows are known by their position at reading, so the data
 * set must keep its order until odmowa and zapisz have used those positions.
 */
#include "reports/framework/drzewo/KwotyWierszy.h"

#include "platform/db/DataSet.h"
#include "reports/framework/ZakresSum.h"

#include <cmath>

namespace drzewo {

KwotyWierszy::KwotyWierszy(const db::DataSet &dane, const QStringList &pola) : m_pola(pola)
{
    QVector<int> indeksy;
    for (const QString &p : pola)
        indeksy << dane.fieldByName(p).index();
    const int n = dane.active() ? dane.recordCount() : 0;
    m_wiersze.resize(n);
    for (int r = 0; r < n; ++r) {
        m_wiersze[r].resize(indeksy.size());
        for (int j = 0; j < indeksy.size(); ++j) {
            const QVariant v = dane.rowValue(r, indeksy.at(j));
            // Rounding to the nearest ten-thousandth removes binary noise: 0.1 and 0.2 become 1000
            // and 2000 and add up to exactly 3000.
            m_wiersze[r][j] = v.isNull() ? 0 : std::llround(v.toDouble() * kSkala);
        }
    }
    // The comparison base for zmienione; an amount changed and then set back counts as unchanged.
    m_poczatkowe = m_wiersze;
}

int KwotyWierszy::kolumna(const QString &pole) const
{
    for (int j = 0; j < m_pola.size(); ++j)
        if (m_pola.at(j).compare(pole, Qt::CaseInsensitive) == 0)
            return j;
    return -1;
}

QVector<int> KwotyWierszy::zmienione() const
{
    QVector<int> wiersze;
    for (int r = 0; r < wierszy(); ++r)
        if (m_wiersze.at(r) != m_poczatkowe.at(r))
            wiersze << r;
    return wiersze;
}

QString KwotyWierszy::odmowa(const db::DataSet &dane, const QString &poleNazwy, int pierwszy) const
{
    QVector<int> wiersze = zmienione();
    // Index -1 means the row did not change and 0 that it already leads; the other rows keep their
    // order.
    if (const qsizetype i = wiersze.indexOf(pierwszy); i > 0)
        wiersze.move(i, 0);
    const int nazwa = dane.fieldByName(poleNazwy).index();
    for (int r : std::as_const(wiersze))
        for (int j = 0; j < m_pola.size(); ++j)
            if (QString o = ZakresSum::Odmowa(dane.fieldByName(m_pola.at(j)), double(kwota(r, j)) / kSkala,
                                              dane.rowValue(r, nazwa).toString().trimmed());
                !o.isEmpty())
                return o;
    return {};
}

int KwotyWierszy::zapisz(db::DataSet &dane) const
{
    const QVector<int> wiersze = zmienione();
    if (wiersze.isEmpty())
        return 0;
    const db::Bookmark miejsce = dane.getBookmark();
    QVector<db::Bookmark> zakladki;
    for (int r : wiersze) {
        // Record numbers start at 1, so row 0 is record 1. All bookmarks are taken before the
        // first post, while positions still match the snapshot.
        dane.setRecNo(r + 1);
        zakladki << dane.getBookmark();
    }
    QVector<int> indeksy;
    for (const QString &p : m_pola)
        indeksy << dane.fieldByName(p).index();
    // The sums are written whole: the ranges hold what is typed.
    ZakresSum::BezZakresu bezZakresu(dane);
    for (int i = 0; i < wiersze.size(); ++i) {
        dane.gotoBookmark(zakladki.at(i));
        dane.edit();
        try {
            const QVector<qint64> &w = m_wiersze.at(wiersze.at(i));
            for (int j = 0; j < indeksy.size(); ++j)
                dane.fields(indeksy.at(j)).setAsFloat(double(w.at(j)) / kSkala);
            dane.post();
        } catch (...) {
            // A failed post can leave the row in edit, and it must be cancelled before the cursor
            // moves back. Rows posted earlier in the loop stay written.
            if (dane.isEditing())
                dane.cancel();
            if (dane.bookmarkValid(miejsce))
                dane.gotoBookmark(miejsce);
            throw;
        }
    }
    if (dane.bookmarkValid(miejsce))
        dane.gotoBookmark(miejsce);
    return int(wiersze.size());
}

} // namespace drzewo
