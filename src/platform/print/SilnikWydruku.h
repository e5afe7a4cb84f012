#pragma once
// Lays a template out over its data: bands down the page, a new page when the
// next band does not fit (page header, repeated table headers and the page
// footer on each), [expressions] evaluated against the variables, the data
// sets and the functions, objects and bands left out when their condition is
// false. "[STRONA]" and "[STRON]" are the page number and the page count.
#include "platform/print/PrzygotowanyWydruk.h"
#include "platform/print/Szablon.h"
#include "platform/print/ZbiorDanych.h"

#include <QHash>
#include <QVariant>
#include <functional>

namespace druk {

class SilnikWydruku {
public:
    // Answers a variable: true and the value when it knows the name. Handlers
    // chain: a new handler may pass names it does not know to the previous one.
    using ObslugaZmiennych = std::function<bool(const QString &nazwa, QVariant &wartosc)>;

    void ustawSzablon(Szablon s) { m_szablon = std::move(s); }
    const Szablon &szablon() const { return m_szablon; }
    Szablon &szablon() { return m_szablon; }

    // The data set is copied; later changes to the caller's copy do not show.
    void ustawZbior(const QString &nazwa, ZbiorDanych zbior);
    const ZbiorDanych *zbior(const QString &nazwa) const;

    void ustawObslugeZmiennych(ObslugaZmiennych o) { m_zmienne = std::move(o); }
    const ObslugaZmiennych &obslugaZmiennych() const { return m_zmienne; }

    // How far a layout got: `zrobione` data rows laid out of about
    // `wszystkie` (the rows of the data bands' sets), told every few dozen
    // rows and at the end; false stops the layout (przygotuj raises EAbort).
    using Postep = std::function<bool(qint64 zrobione, qint64 wszystkie)>;
    void ustawPostep(Postep p) { m_postep = std::move(p); }
    const Postep &postep() const { return m_postep; }

    // One endless page (no page breaks, no page headers or footers): the
    // layout the CSV export reads.
    void ustawBezPodzialuStron(bool b) { m_bezPodzialu = b; }

    // Lays the printout out: a detail band's rows are found by their key, in
    // time linear in the master and the detail rows. Raises EBladSzablonu for
    // a fault of the template (an unknown data set or field, a wrong
    // expression), EAbort when the progress stopped it.
    PrzygotowanyWydruk przygotuj() const;

private:
    Szablon m_szablon;
    QHash<QString, ZbiorDanych> m_zbiory;
    ObslugaZmiennych m_zmienne;
    Postep m_postep;
    bool m_bezPodzialu = false;
};

// Formats a number as a printout shows it: amounts with two decimals, a
// comma and thousands grouped by spaces ("1 234 567,89"); Kwota0 without
// decimals; Procent with two decimals.
QString formatujLiczbe(double v, int miejsc);

} // namespace druk
