#pragma once
// The values that travel together through the report code: a reporting
// period and the key of one report.
//
// A period is the two-digit year ROK, the period code OKRES ("1".."4" the
// quarters, "A".."L" the months) and the month selector OKRES2 (0 for the
// period itself; -200, -100, -50 for the months of a quarter where a month is
// kept as its quarter). The year and the code are given as Rok and KodOkresu,
// so that the two texts cannot change places unnoticed.
#include <QDate>
#include <QString>

struct Rok {
    explicit Rok(QString t) : tekst(std::move(t)) {}
    QString tekst;
};

struct KodOkresu {
    explicit KodOkresu(QString t) : tekst(std::move(t)) {}
    QString tekst;
};

struct OkresSprawozdawczy {
    QString ROK;
    QString OKRES;
    int OKRES2 = 0;

    OkresSprawozdawczy() = default;
    OkresSprawozdawczy(Rok rok, KodOkresu okres, int okres2 = 0)
        : ROK(std::move(rok.tekst)), OKRES(std::move(okres.tekst)), OKRES2(okres2)
    {
    }
    friend bool operator==(const OkresSprawozdawczy &, const OkresSprawozdawczy &) = default;

    bool pusty() const { return ROK.isEmpty() && OKRES.isEmpty(); }
    // The first and the last day of the period (invalid for codes outside the table).
    QDate poczatek() const;
    QDate koniec() const;
    // The period's forms are those of a period ending on or after `granica`
    // (an unknown end counts as the newest forms).
    bool odDnia(const QDate &granica) const;
};

// The key of a report: its JST and unit, its period, its type and subtype,
// and the partial report (0: the whole unit's report). Written with the
// member names, so that the two unit numbers cannot change places:
//     KluczSprawozdania{.ID_JST = jst, .ID_JB = jb, .okres = o, .TYPSPR = "D"}
struct KluczSprawozdania {
    int ID_JST = 0;
    int ID_JB = 0;
    OkresSprawozdawczy okres;
    QString TYPSPR;
    int PODTYP = 0;
    int CZAST = 0;

    friend bool operator==(const KluczSprawozdania &, const KluczSprawozdania &) = default;
};
