#pragma once
// A column of a classification grid as the family describes it for the
// session period: its field, the grid's title, the statutory label above
// the grid, and whether it is shown and may be keyed into.
#include <QString>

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
