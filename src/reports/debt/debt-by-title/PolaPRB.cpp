/*
 * Supplies the row prefixes, column suffixes, captions and headings of the two debt-by-title
 * reports as constant lists. An amount's field name is a row prefix followed by a column suffix,
 * so PolaN, PolaE and PolaF cross a row list with a column list; the receivables' rows and the
 * shared columns come from PolaNaleznosci. The headings carry no suffix and are tied to their
 * columns by position alone, so an added or moved column has to change in both lists. The data
 * module formats its table fields by these names, which therefore have to exist in the tables.
 */
#include "reports/debt/debt-by-title/PolaPRB.h"

#include "reports/debt/PolaNaleznosci.h"
#include "reports/framework/formularz/SumyKomorek.h"

namespace PolaPRB {

namespace {

// Reads the literal as UTF-8 because the captions contain Polish letters; fromLatin1 would garble
// them.
QString t(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

} // namespace

// The receivables rows and the columns are those of the receivables report
// before 2008.
const QStringList &WierszeN()
{
    return PolaNaleznosci::Wiersze();
}

const QStringList &Kolumny()
{
    return PolaNaleznosci::Kolumny();
}

// Same order as OpisyE. By the caption of E the total is E1+E2+E3+E4; E11, E21 and E41 are parts
// of the row before them and must not be added again.
const QStringList &WierszeE()
{
    static const QStringList w{QStringLiteral("E"),  QStringLiteral("E1"),  QStringLiteral("E11"), QStringLiteral("E2"),
                               QStringLiteral("E21"), QStringLiteral("E3"), QStringLiteral("E4"),  QStringLiteral("E41")};
    return w;
}

const QStringList &WierszeF()
{
    static const QStringList w{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
                               QStringLiteral("F5"), QStringLiteral("F6"), QStringLiteral("F7")};
    return w;
}

const QStringList &KolumnyF()
{
    // The empty first suffix makes the row prefix itself a field name: row F1 gives F1, F1F, F1R,
    // F1P, F1S and F1U.
    static const QStringList k{QString(),          QStringLiteral("F"), QStringLiteral("R"),
                               QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("U")};
    return k;
}

QStringList PolaN()
{
    return UkladSum{WierszeN(), Kolumny(), {}, {}}.Pola();
}

// Crosses 8 rows with 12 suffixes, 96 names, worked out anew on each call; a caller that needs
// them repeatedly should keep the result.
QStringList PolaE()
{
    return UkladSum{WierszeE(), Kolumny(), {}, {}}.Pola();
}

// 7 rows by 6 suffixes, 42 names.
QStringList PolaF()
{
    return UkladSum{WierszeF(), KolumnyF(), {}, {}}.Pola();
}


const QVector<Wiersz> &OpisyE()
{
    static const QVector<Wiersz> o{
        {QStringLiteral("E"), t("E. ZOBOWIĄZANIA WG  TYTUŁÓW/DŁUŻNYCH (E1+E2+E3+E4)/z tego:")},
        {QStringLiteral("E1"), t("E1.papiery wartościowe/w tym:")},
        {QStringLiteral("E11"), t("E11. długoterminowe")},
        {QStringLiteral("E2"), t("E2. kredyty i pożyczki/w tym:")},
        {QStringLiteral("E21"), t("E21. długoterminowe")},
        {QStringLiteral("E3"), t("E3. przyjęte depozyty")},
        {QStringLiteral("E4"), t("E4. wymagalne zobowiązania/w tym z tytułu:")},
        {QStringLiteral("E41"), t("E41. dostaw towarów i usług")},
    };
    return o;
}

// The symbols here end in a dot ("F1."), unlike the prefixes of WierszeF ("F1"), so a row cannot
// be looked up by comparing the two; the order is the same in both lists.
const QVector<Wiersz> &OpisyF()
{
    static const QVector<Wiersz> o{
        {QStringLiteral("F1."), t("wartość nominalna niewymagalnych zobowiązań z tyt. udzielonych poręczeń i gwarancji na "
                                  "koniec okresu sprawozdawczego")},
        {QStringLiteral("F2."), t("wartość nominalna niewymagalnych zobowiązań z tyt. poręczeń i gwarancji przypadających do "
                                  "spłaty w danym roku budżetowym")},
        {QStringLiteral("F3."), t("wartość nominalna wymagalnych zobow. z tyt. udziel. poręczeń i gwarancji na koniec okr. "
                                  "sprawozd.")},
        {QStringLiteral("F4."), t("wartość wierzytelności z tyt. udzielonych poręczeń i gwarancji na koniec okresu "
                                  "sprawozdawczego")},
        {QStringLiteral("F5."), t("wartość spłat dokonanych w okresie sprawozdawczym za dłużników z tyt. udzielonych poręczeń "
                                  "lub gwarancji (wydatki)")},
        {QStringLiteral("F6."), t("kwota odzyskanych wierzytelności w okresie sprawozd. od dłużników z tyt. poręczeń lub "
                                  "gwarancji (dochody)")},
        {QStringLiteral("F7."), t("wartość poręczeń i gwarancji udzielonych w okresie sprawozdawczym")},
    };
    return o;
}


// Twelve entries, one for each suffix of Kolumny(). The second text is filled only at the column
// where a group heading stands: "z tego wobec wierzycieli krajowych" is given at the second column
// and left empty at the third.
const QVector<Kolumna> &KolumnyFormularzaE()
{
    static const QVector<Kolumna> k{
        {t("Kwota/zadłużenia/ogółem"), {}},
        {t("ogółem"), t("z tego wobec wierzycieli krajowych")},
        {t("w tym wobec/sektora/finansów/publicznych"), {}},
        {t("grupy I"), t("z tego wobec jednostek należących do :")},
        {t("w tym wobec/Skarbu/Państwa"), {}},
        {t("grupy II"), {}},
        {t("grupy III"), {}},
        {t("w tym wobec/banku/centralnego"), {}},
        {t("w tym wobec/banków/komercyjnych"), {}},
        {t("ogółem"), t("wobec wierzycieli  zagranicznych")},
        {t("rządów/i agend/rządowych"), t("w tym wobec:")},
        {t("międzynar./instytucji/finansowych"), {}},
    };
    return k;
}


// Uses the receivables' naming with the captions and headings of the liabilities, so both lists
// have to stay in step with WierszeE and Kolumny.
QString NazwaKomorkiE(const QString &pole)
{
    return PolaNaleznosci::NazwaKomorki(pole, OpisyE(), KolumnyFormularzaE());
}

// Six headings in the order of KolumnyF; "Ogółem" belongs to the empty suffix.
const QStringList &NaglowkiF()
{
    static const QStringList n{t("Ogółem"),
                               t("w tym wob./sektora/fin. pub."),
                               t("z tego/jednostki/grupy I"),
                               t("w tym od/Skarbu/Państwa"),
                               t("jednostki/grupy II"),
                               t("jednostki/grupy III")};
    return n;
}

// The order matters beyond the grid: a refused row names its column by the index into this list, 3
// being PWE. The titles also become the display labels of the table's fields.
const QVector<KolumnaListy> &KolumnyPapierow()
{
    static const QVector<KolumnaListy> k{
        {QStringLiteral("LP"), t("Lp.")},
        {QStringLiteral("PRI"), t("Rodzaj instrumentu")},
        {QStringLiteral("PWN"), t("Wartość nominalna")},
        {QStringLiteral("PWE"), t("Waluta emisji")},
        {QStringLiteral("PDE"), t("Data emisji")},
        {QStringLiteral("PDW"), t("Data wykupu")},
    };
    return k;
}

// Seven columns, indexed from 0 as for the securities, but the same index means another field: 2
// is KZW here and PWN there.
const QVector<KolumnaListy> &KolumnyKredytow()
{
    static const QVector<KolumnaListy> k{
        {QStringLiteral("LP"), t("Lp.")},
        {QStringLiteral("KZN"), t("Wartość nominalna")},
        {QStringLiteral("KZW"), t("Waluta")},
        {QStringLiteral("KZO"), t("Oprocentowanie")},
        {QStringLiteral("KZP"), t("Wartość oproc.")},
        {QStringLiteral("KDZ"), t("Data zaciągnięcia")},
        {QStringLiteral("KDS"), t("Data spłaty")},
    };
    return k;
}

// LP and PWE are left out, so a row holding just a number and a currency still counts as not
// begun.
const QStringList &PolaWpisywanePapierow()
{
    static const QStringList p{QStringLiteral("PRI"), QStringLiteral("PWN"), QStringLiteral("PDE"), QStringLiteral("PDW")};
    return p;
}

// The seven columns less LP and KZW.
const QStringList &PolaWpisywaneKredytow()
{
    static const QStringList p{QStringLiteral("KZN"), QStringLiteral("KZO"), QStringLiteral("KZP"), QStringLiteral("KDZ"),
                               QStringLiteral("KDS")};
    return p;
}


} // namespace PolaPRB
