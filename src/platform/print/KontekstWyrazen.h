#pragma once
// What an expression of a template can read while it is evaluated: the
// program's variables, the data sets and the functions offered to templates.
#include <QString>
#include <QVariant>

namespace druk {

class ZbiorDanych;

class KontekstWyrazen {
public:
    virtual ~KontekstWyrazen() = default;
    // A variable's value; null when nobody answers it.
    virtual QVariant zmienna(const QString &nazwa) const = 0;
    // The data set of that name, or none.
    virtual const ZbiorDanych *zbior(const QString &nazwa) const = 0;
    // The row of a data set the expression reads: its current row, or the row
    // being printed by a data band.
    virtual int wierszZbioru(const QString &nazwa) const = 0;
};

} // namespace druk
