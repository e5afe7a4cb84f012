/*
 * Rows are stored at exactly the width of the column list, so an index that kolumna() finds by
 * name addresses a value in any row.
 */
#include "platform/print/ZbiorDanych.h"

namespace druk {

int ZbiorDanych::kolumna(const QString &nazwa) const
{
    // Templates mostly write the names as the sets do.
    const qsizetype dokladnie = m_kolumny.indexOf(nazwa);
    if (dokladnie >= 0)
        return int(dokladnie);
    for (int i = 0; i < m_kolumny.size(); ++i)
        if (m_kolumny.at(i).compare(nazwa, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ZbiorDanych::dodajWiersz(QVector<QVariant> wartosci)
{
    // With three columns, two values gain a null third; four lose the last.
    wartosci.resize(m_kolumny.size());
    m_wiersze.push_back(std::move(wartosci));
}

QVariant ZbiorDanych::wartosc(int wiersz, const QString &nazwa) const
{
    const int k = kolumna(nazwa);
    if (k < 0 || wiersz < 0 || wiersz >= m_wiersze.size())
        return {};
    return m_wiersze.at(wiersz).at(k);
}

} // namespace druk
