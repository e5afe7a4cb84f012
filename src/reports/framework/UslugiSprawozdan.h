#pragma once
// What the report framework needs from the units above it, read through
// uslugi().daj<UslugiSprawozdan>() (platform/base/Uslugi.h). An unset member
// is an absent service.
#include <QString>
#include <functional>

struct UslugiSprawozdan {
    // The report's symbol ("Rb-27S") of a type code, as the print-variable
    // unit gives it. Unset: the type code itself.
    std::function<QString(const QString &typ)> SymbolSprawozdania;
};
