/*
 * Holds the expenditure form's column rules as functions of one set of switches. Sesji fills the
 * switches, and from them KolumnyW2 gives the columns, NaglowekW2 the stacked header cells and
 * RegulyEdycjiW2 the locks for a given row and moment. NazwaWNaglowku reads the header cells back
 * to name a column. Field names are the only link between these results, so a renamed or added
 * field has to be carried through each of them.
 */
#include "reports/revenue/revenue-expenditure/KolumnyW2.h"

#include "core/ZDutils/Wzory.h"
#include "reports/framework/KontekstSesji.h"

#include <algorithm>

bool BlokadaMiesiecznaW()
{
    return BlokadaKolumn(QStringLiteral("Par W"), QStringLiteral("BlokMies"));
}

bool BlokadaZW()
{
    return BlokadaKolumn(QStringLiteral("Par W"), QStringLiteral("BlokZ"));
}

// Months are the single letters "A" to "L". The length test keeps out longer texts such as "AB",
// which also sort inside that range; an empty period is not a month.
bool PrzelacznikiW2::miesieczny() const
{
    return okresRaportu.size() == 1 && okresRaportu >= QLatin1String("A") && okresRaportu <= QLatin1String("L");
}

PrzelacznikiW2 PrzelacznikiW2::Sesji(const KontekstSesji &k, const QString &okresRaportu)
{
    PrzelacznikiW2 p;
    p.podzial2006 = !k.DKON.isValid() || k.DKON >= QDate(2006, 6, 1);
    p.wzor2010 = ZDutils::JestWzor2010(QString(), k.ROK, k.OKRES);
    // Showing R14 and allowing input in it are separate answers, so the column can be visible yet
    // read-only.
    p.wejscieR14 = ZDutils::JestWzor2010(QStringLiteral("W"), k.ROK, k.OKRES);
    // The callback may be unset, so it is tested before the call; unset means no grouping.
    p.grupowanie = k.GrupowanieOd2019 && k.GrupowanieOd2019();
    p.blokadaMiesieczna = BlokadaMiesiecznaW();
    p.blokadaZ = BlokadaZW();
    // The open report's period takes precedence over the session's, since the locks depend on it.
    p.okresRaportu = okresRaportu.isEmpty() ? k.OKRES : okresRaportu;
    return p;
}

QVector<KolumnaDW> KolumnyW2(const PrzelacznikiW2 &p)
{
    // R10 closes only in a month with BlokZ on: period "C" locks it, period "4" does not.
    const bool r10 = !p.miesieczny() || !p.blokadaZ;
    // With BlokMies on, R9 opens in period "4" alone; "3" or any month leaves it read-only.
    const bool r9 = p.okresRaportu == QLatin1String("4") || !p.blokadaMiesieczna;
    const auto k = Kolumna;
    return {
        k("DZIAL", "1", "Dział", true, true),
        k("ROZDZIAL", "2", "Rozdział", true, true),
        k("KOD_GRPAR", "3", "Grupa", true, p.grupowanie),
        k("PAR", "4", "Paragraf", true, true),
        k("PAR4", " ", "", true, true),
        k("R1", "5 (R1)", "Plan\n(po zmianach)", true, true),
        k("R10", "6 (R10)", "Zaangażo-\nwanie", true, r10),
        k("R4", "7 (R4)", "Wydatki\nwykonane", true, true),
        k("R11", "8 (R11)", "ogółem", true, true),
        k("R12", "9 (R12)", "w tym\nwymagalne", !p.podzial2006, true),
        k("R12U", "9 (R12U)", "powstałe w \nlatach ubiegł.", p.podzial2006, true),
        k("R12B", "10 (R12B)", "powstałe w \nroku bieżącym", p.podzial2006, true),
        k("R14", "11 (R14)", "Wydatki \nzrealizowane \nw ramach fund.\nsołeckiego", p.wzor2010, p.wejscieR14),
        k("R9", p.wzor2010 ? "12 (R9)" : "10 (R9)", "Wydatki, które\nnie wygasły", true, r9),
        k("JESTU", "U", "Uwagi", true, false),
    };
}

QVector<KomorkaNaglowka> NaglowekW2(const PrzelacznikiW2 &p)
{
    // Four lines: the liabilities' title, "w tym wymagalne", and the two
    // lines of its columns; the other cells take all four.
    auto c = [](QStringList pola, const char *tekst, int wiersz = 0, int wierszy = 4) {
        return KomorkaNaglowka{std::move(pola), QString::fromUtf8(tekst), wiersz, wierszy};
    };
    // Each cell carries its fields, its starting line (from 0) and its height in lines. A field
    // may lie under several cells, and the heights over one column have to add up to four.
    QVector<KomorkaNaglowka> n{
        c({QStringLiteral("DZIAL")}, "Dział"),
        c({QStringLiteral("ROZDZIAL")}, p.wzor2010 ? "Rozdział" : "Roz\ndział"),
    };
    if (p.wzor2010)
        n << c({QStringLiteral("KOD_GRPAR")}, "Grupa");
    n << c({QStringLiteral("PAR"), QStringLiteral("PAR4")}, "Paragraf") << c({QStringLiteral("R1")}, "Plan\n(po zmianach)")
      << c({QStringLiteral("R10")}, "Zaangażo-\nwanie") << c({QStringLiteral("R4")}, "Wydatki\nwykonane");
    const QStringList wymagalne = p.podzial2006 ? QStringList{QStringLiteral("R12U"), QStringLiteral("R12B")}
                                                : QStringList{QStringLiteral("R12")};
    n << c(QStringList{QStringLiteral("R11")} + wymagalne,
           p.wzor2010 ? "Zobowiązania wg stanu na koniec okresu spraw." : "Zobowiązania", 0, 1)
      << c({QStringLiteral("R11")}, "ogółem", 1, 3) << c(wymagalne, p.wzor2010 ? " w tym wymagalne:" : "w tym wymagalne", 1, 1);
    if (p.podzial2006)
        n << c({QStringLiteral("R12U")}, "powstałe w \nlatach ubiegł.", 2, 2)
          << c({QStringLiteral("R12B")}, "powstałe w \nroku bieżącym", 2, 2);
    else
        n.last().wierszy = 3;
    if (p.wzor2010)
        n << c({QStringLiteral("R14")}, "Wydatki \nzrealizowane \nw ramach fund.\nsołeckiego");
    n << c({QStringLiteral("R9")}, "Wydatki, które\nnie wygasły");
    return n;
}

QString NazwaWNaglowku(const QVector<KomorkaNaglowka> &naglowek, const QString &pole)
{
    QVector<KomorkaNaglowka> nad;
    for (const KomorkaNaglowka &k : naglowek)
        if (k.pola.contains(pole))
            nad << k;
    // Sorting by starting line gives the texts from the top down, whatever order the cells were
    // added in. For R12B under the 2010 layout that is the liabilities title, the due heading,
    // then "powstałe w roku bieżącym".
    std::stable_sort(nad.begin(), nad.end(),
                     [](const KomorkaNaglowka &a, const KomorkaNaglowka &b) { return a.wiersz < b.wiersz; });
    QStringList teksty;
    for (const KomorkaNaglowka &k : std::as_const(nad))
        teksty << k.tekst;
    return NazwaZNaglowkow(teksty);
}

// In the result true means read-only, the reverse of the editable flag in KolumnyW2. A field
// missing from the map has no rule at that moment, which is not the same as being open for input.
QHash<QString, bool> RegulyEdycjiW2(const PrzelacznikiW2 &p, MomentEdycjiW2 moment, const QString &kodGrupy,
                                    const QString &par)
{
    QHash<QString, bool> r;
    const bool blokadaZ = p.miesieczny() && p.blokadaZ;
    auto ustaw = [&r](std::initializer_list<const char *> pola, bool tylkoDoOdczytu) {
        for (const char *pole : pola)
            r.insert(QString::fromLatin1(pole), tylkoDoOdczytu);
    };
    // A new row is handled before the grouping test, so its rules ignore the group code and
    // paragraph passed in, and say nothing about KOD_GRPAR or R1.
    if (moment == MomentEdycjiW2::NowyWiersz) {
        ustaw({"PAR", "PAR4", "R4", "R11", "R12", "R12U", "R12B"}, false);
        ustaw({"R10", "R14"}, blokadaZ);
        return r;
    }
    if (!p.grupowanie) {
        ustaw({"KOD_GRPAR"}, true);
        return r;
    }
    if (JestKodGrupy(kodGrupy)) {
        // The plan is entered on the group's row, the other amounts on its paragraphs.
        ustaw({"KOD_GRPAR", "R1"}, false);
        ustaw({"PAR", "PAR4", "R10", "R4", "R11", "R12", "R12U", "R12B", "R14"}, true);
        return r;
    }
    // Once a row has a paragraph its group code is locked; a paragraph of spaces counts as empty
    // and leaves the code open.
    ustaw({"KOD_GRPAR"}, !par.trimmed().isEmpty());
    ustaw({"PAR", "PAR4", "R4", "R11", "R12", "R12U", "R12B"}, false);
    ustaw({"R1"}, true);
    // In month "C" with BlokZ on, both fields become read-only here; in a quarter they open.
    ustaw({"R10", "R14"}, blokadaZ);
    return r;
}
