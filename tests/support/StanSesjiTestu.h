#pragma once
// The session's state (core/StanSesji.h) as a session module would leave it,
// for the shared routines tested without one.
#include "core/StanSesji.h"

// The storage the session works on.
inline void UstawSerwerSesji(bool serwer)
{
    TStanSesji s = StanSesji();
    s.serwer = serwer;
    UstawStanSesji(s);
}

// The session's databases.
inline void UstawBazySesji(db::Database *DB_JB, db::Database *DBi_JB = nullptr)
{
    TStanSesji s = StanSesji();
    s.DB_JB = DB_JB;
    s.DBi_JB = DBi_JB;
    UstawStanSesji(s);
}

// The session's period: the one that ends on `koniec` (a quarter's last day).
inline void UstawOkresSesji(const QDate &koniec)
{
    TStanSesji s = StanSesji();
    s.jestRekord = koniec.isValid();
    s.okres = koniec.isValid() ? OkresSprawozdawczy(Rok(QString::number(koniec.year() % 100).rightJustified(2, QLatin1Char('0'))),
                                                    KodOkresu(QString::number((koniec.month() + 2) / 3)))
                               : OkresSprawozdawczy();
    UstawStanSesji(s);
}
