#pragma once
// What the error list needs from the print services above it, read through
// uslugi().daj<UslugiListyBledow>(). An unset member is an absent service:
// without the printout, "Podgląd" shows none. The open form it jumps to
// comes from the report's session (SesjaListyBledow.h).
#include <QString>
#include <functional>

struct UslugiListyBledow {
    // The long name of a report type (symbol and title) for the list's title.
    std::function<QString(const QString &typ)> NazwaSprawozdania;
    // The printout of the findings of report IdSpraw in the preview, with the
    // list's title, footer and mail line (dmDrukJB::PodgladBledow).
    std::function<bool(int IdSpraw, const QString &tytul, const QString &stopka, const QString &poczta)> PodgladBledow;
};
