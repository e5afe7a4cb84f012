/*
 * Values sit in a map under upper-cased names, apart from the field list, so any letter case
 * reaches the same entry.
 */
#include "reports/framework/weryfikacja/RekordSkryptu.h"

RekordSkryptu::RekordSkryptu(const QString &nazwa, QStringList pola, QObject *owner)
    : QObject(owner), m_pola(std::move(pola))
{
    setObjectName(nazwa);
}

QVariant RekordSkryptu::pole(const QString &nazwa) const { return m_wartosci.value(nazwa.toUpper()); }

void RekordSkryptu::ustaw(const QString &nazwa, const QVariant &wartosc)
{
    const QString klucz = nazwa.toUpper();
    if (!m_pola.contains(nazwa, Qt::CaseInsensitive))
        m_pola.append(nazwa);
    m_wartosci.insert(klucz, wartosc);
}

// The names in m_pola stay, including those added by ustaw.
void RekordSkryptu::Wyczysc() { m_wartosci.clear(); }

bool RekordSkryptu::Pusty() const
{
    // A field set to null keeps its entry, so an empty-map test would not do.
    for (const QVariant &v : m_wartosci)
        if (!v.isNull() && v.isValid())
            return false;
    return true;
}
