/*
 * Collects a rule's findings as query text or as rows, whose column names are stored in upper case
 * whatever the script's spelling.
 */
#include "reports/framework/weryfikacja/WynikReguly.h"

WynikReguly::WynikReguly(QObject *owner) : QObject(owner) { setObjectName(QStringLiteral("WstawBledy")); }

void WynikReguly::Dodaj(const QVariantMap &wiersz)
{
    QVariantMap w;
    for (auto it = wiersz.cbegin(); it != wiersz.cend(); ++it)
        w.insert(it.key().toUpper(), it.value());
    m_wiersze.append(w);
}

void WynikReguly::Wyczysc()
{
    m_sql.clear();
    m_wiersze.clear();
}
