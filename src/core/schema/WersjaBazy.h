#pragma once
// The database layout version this program works with, as recorded in the
// CONF rows "WerPl" and "WerP" (ParStr the version, ParDat its date).
#include <QDate>
#include <QString>

inline QString WersjaBazy()
{
    return QStringLiteral("4.0.91");
}

inline QDate DataWersjiBazy()
{
    return QDate(2019, 2, 20);
}
