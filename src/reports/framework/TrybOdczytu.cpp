/*
 * Assembles table names and SELECT texts for the chosen read mode; BUF_ID appears only as a
 * parameter, so the code running the statement must bind bufId.
 */
#include "reports/framework/TrybOdczytu.h"

QString TrybOdczytu::tabela(const QString &nazwa) const
{
    return bufor ? QStringLiteral("BUF_") + nazwa : nazwa;
}

QString TrybOdczytu::zapytanie(const QString &nazwa, const QString &warunek, const QString &porzadek) const
{
    QString sql = QStringLiteral("SELECT * FROM ") + tabela(nazwa) + QStringLiteral(" WHERE ") + warunek;
    if (bufor)
        sql += QStringLiteral(" AND BUF_ID=:BUF_ID");
    if (!porzadek.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + porzadek;
    return sql;
}
