#pragma once
// A column of a classification grid as the family describes it for the
// session period: its field, the grid's title, the statutory label above
// the grid, and whether it is shown and may be keyed into.
#include <QString>
#include <QStringList>

struct KolumnaKlasyfikacji {
    QString pole;
    QString tytul;             // the grid's title ("4 (R1)")
    QString naglowek;          // the statutory column's label above the grid
    bool widoczna = true;
    bool edytowalna = false;   // while the rows may be changed at all
};

// A column of the grid's table: a hidden column is never keyed into.
inline KolumnaKlasyfikacji Kolumna(const char *pole, const char *tytul, const char *naglowek, bool widoczna,
                                   bool edytowalna)
{
    return KolumnaKlasyfikacji{QString::fromLatin1(pole), QString::fromUtf8(tytul), QString::fromUtf8(naglowek), widoczna,
                               edytowalna && widoczna};
}

// A row carries a paragraph group (KOD_GRPAR): its code is neither empty nor "0".
inline bool JestKodGrupy(const QString &kod)
{
    const QString k = kod.trimmed();
    return !k.isEmpty() && k != QLatin1String("0");
}

// A header's text in lines ("Wydatki\nwykonane", "Zaangażo-\nwanie") on one
// line, as a message names the column: "Wydatki wykonane", "Zaangażowanie".
// A word broken over two lines is joined; a closing colon is dropped.
inline QString NapisNaglowka(const QString &tekst)
{
    QString t = tekst;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QString wynik;
    for (const QString &l : t.split(QLatin1Char('\n'))) {
        const QString linia = l.simplified();
        if (linia.isEmpty())
            continue;
        if (wynik.endsWith(QLatin1Char('-')) && wynik.size() > 1 && wynik.at(wynik.size() - 2).isLetter()
            && linia.at(0).isLower())
            wynik.chop(1);
        else if (!wynik.isEmpty())
            wynik += QLatin1Char(' ');
        wynik += linia;
    }
    while (wynik.endsWith(QLatin1Char(':')))
        wynik.chop(1);
    return wynik.trimmed();
}

// The name a column is shown under, its header cells from the top down
// ("Zobowiązania", "ogółem"): one line, the cells parted by a comma.
inline QString NazwaZNaglowkow(const QStringList &naglowki)
{
    QStringList czesci;
    for (const QString &n : naglowki)
        if (const QString c = NapisNaglowka(n); !c.isEmpty())
            czesci << c;
    return czesci.join(QStringLiteral(", "));
}
