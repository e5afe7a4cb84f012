#pragma once
// The program with a budget part's report (Rb-50, Rb-27ZZ) to begin: the
// test's classification (two sections, three chapters, two paragraphs of
// each kind, two fourth digits), the unit's plan row of budget part "85" and
// the type reported in the period.
#include "OknoProgramu.h"

class OknoCzesciBudzetowej : public OknoProgramu {
protected:
    // The classification and the plan row of `typ`; `nazwaDzialu` names a
    // section by its code (default "Dział 010"...).
    void przygotujPlan(const QString &typ, const std::function<QString(const QString &)> &nazwaDzialu = {})
    {
        const QDate od(2000, 1, 1), doDnia(2099, 12, 31);
        for (const char *t : {"S_DZIAL", "S_ROZDZ", "S_PARD", "S_PARW", "S_PARD4", "S_PARW4"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        for (const char *d : {"010", "756"}) {
            const QString kod = QString::fromLatin1(d);
            sql("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)",
                {kod, nazwaDzialu ? nazwaDzialu(kod) : QStringLiteral("Dział ") + kod, od, doDnia});
        }
        for (const auto &[d, r] : {std::pair{"010", "01010"}, {"756", "75601"}, {"756", "75615"}})
            sql("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)",
                {QString::fromLatin1(d), QString::fromLatin1(r), QStringLiteral("Rozdział ") + QLatin1String(r), od, doDnia});
        for (const auto &[t, p] : {std::pair{"S_PARD", "201"}, {"S_PARD", "031"}, {"S_PARW", "201"}, {"S_PARW", "231"}})
            sql(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, GPW, DPOCZ, DKON) VALUES (?, 0, ?, 'GMPW', ?, ?)")
                    .arg(QLatin1String(t)),
                {QString::fromLatin1(p), QStringLiteral("Paragraf ") + QLatin1String(p), od, doDnia});
        for (const char *t : {"S_PARD4", "S_PARW4"})
            for (const char *c : {"0", "1"})
                sql(QStringLiteral("INSERT INTO %1 (PAR4, NAZWA) VALUES (?, ?)").arg(QLatin1String(t)),
                    {QString::fromLatin1(c), QStringLiteral("Cyfra ") + QLatin1String(c)});
        sql("DELETE FROM JBS_TYPOKR WHERE TYPSPR = ? AND OKRES = '4'", {typ});
        sql("INSERT INTO JBS_TYPOKR (TYPSPR, OKRES, OKRES2, GMPW, PRZEKAZ, OBOW, PRZEKPUSTE) VALUES (?, '4', 0, 'GMPW', 1, 1, 0)",
            {typ});
        planCzesci(typ);
        sql("INSERT INTO ADRESAT (ADRESAT, ADRES) VALUES ('RIO', 'Regionalna Izba Obrachunkowa')");
    }

    // The unit's plan row of `typ` for budget part "85" (the installation's
    // classification and periods of the type kept).
    void planCzesci(const QString &typ)
    {
        sql("INSERT INTO JBSPRAWPLAN (PODTYP, ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1) "
            "VALUES (40, 7, 1, '19', '4', 0, ?, '85')",
            {typ});
    }

    // The program with `typ` reported by the unit in the period, its plan
    // row, the classification; the new report begun when asked.
    void nowy(const QString &typ, const std::function<QString(const QString &)> &nazwaDzialu = {})
    {
        przygotuj({typ});
        if (::testing::Test::HasFatalFailure())
            return;
        przygotujPlan(typ, nazwaDzialu);
        odpowiedzi->dodaj(QStringLiteral("zainicjować"), QStringLiteral("Tak"));
    }
};
