#include "reports/debt/debt-by-title/PolaPRB.h"

#include "reports/debt/PolaNaleznosci.h"
#include "reports/framework/formularz/komorki/SumyKomorek.h"

namespace PolaPRB {

namespace {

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
    static const QStringList k{QString(),          QStringLiteral("F"), QStringLiteral("R"),
                               QStringLiteral("P"), QStringLiteral("S"), QStringLiteral("U")};
    return k;
}

QStringList PolaN()
{
    return UkladSum{WierszeN(), Kolumny(), {}, {}}.Pola();
}

QStringList PolaE()
{
    return UkladSum{WierszeE(), Kolumny(), {}, {}}.Pola();
}

QStringList PolaF()
{
    return UkladSum{WierszeF(), KolumnyF(), {}, {}}.Pola();
}

const QVector<Wiersz> &OpisyN()
{
    static const QVector<Wiersz> o{
        {QStringLiteral("N"), t("N. NALEŻNOŚCI  WG TYTUŁÓW/(N1+N2+N3+N4)/z tego:")},
        {QStringLiteral("N1"), t("N1. papiery wartościowe/w tym:")},
        {QStringLiteral("N11"), t("N11.   długoterminowe")},
        {QStringLiteral("N2"), t("N2.  kredyty i pożyczki/w tym:")},
        {QStringLiteral("N21"), t("N21.    długoterminowe")},
        {QStringLiteral("N3"), t("N3.  depozyty")},
        {QStringLiteral("N4"), t("N4.  wymagalne należności/w tym z tytułu:")},
        {QStringLiteral("N41"), t("N41.   dostaw towarów i usług")},
    };
    return o;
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

const QVector<Kolumna> &KolumnyFormularzaN()
{
    static const QVector<Kolumna> k{
        {t("Kwota/należności/ogółem"), {}},
        {t("ogółem"), t("z tego od dłużników krajowych")},
        {t("sektora/finansów/publicznych"), t("w tym od:")},
        {t("grupy I"), t("z tego od jednostek należących do:")},
        {t("Skarbu/Państwa"), t("w tym od:")},
        {t("grupy II"), {}},
        {t("grupy III"), {}},
        {t("banku/centralnego"), t("w tym od:")},
        {t("banków/komercyjnych"), {}},
        {t("ogółem"), t("od dłużników zagranicznych")},
        {t("rządów/i agend/rządowych"), t("w tym od:")},
        {t("międzynarod./instytucji/finansowych"), {}},
    };
    return k;
}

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

namespace {

// A header in lines ("Kwota/należności/ogółem") on one line.
QString jednaLinia(const QString &tekst)
{
    QString t = tekst;
    t.replace(QLatin1Char('/'), QLatin1Char(' '));
    return t.simplified();
}

QString nazwaKomorki(const QString &pole, const QVector<Wiersz> &wiersze, const QVector<Kolumna> &kolumny)
{
    const QString p = pole.trimmed().toUpper();
    // The longest row prefix first: "N11KO" is of N11, not of N1.
    const Wiersz *wiersz = nullptr;
    for (const Wiersz &w : wiersze)
        if (p.startsWith(w.kod) && (!wiersz || w.kod.size() > wiersz->kod.size())
            && Kolumny().contains(p.mid(w.kod.size())))
            wiersz = &w;
    if (!wiersz)
        return {};
    const qsizetype k = Kolumny().indexOf(p.mid(wiersz->kod.size()));
    if (k < 0 || k >= kolumny.size())
        return {};
    const QString symbol = wiersz->opis.left(wiersz->opis.indexOf(QLatin1Char('.'))).trimmed();
    QString grupa = jednaLinia(kolumny.at(k).grupa);
    const QString naglowek = jednaLinia(kolumny.at(k).naglowek);
    QString kolumna = naglowek;
    if (grupa.endsWith(QLatin1Char(':'))) {
        grupa.chop(1);
        kolumna = grupa.trimmed() + QLatin1Char(' ') + naglowek;
    } else if (!grupa.isEmpty()) {
        kolumna = grupa + QStringLiteral(", ") + naglowek;
    }
    return (symbol.isEmpty() ? wiersz->kod : symbol) + QStringLiteral(", ") + kolumna;
}

} // namespace

QString NazwaKomorkiN(const QString &pole)
{
    return nazwaKomorki(pole, OpisyN(), KolumnyFormularzaN());
}

QString NazwaKomorkiE(const QString &pole)
{
    return nazwaKomorki(pole, OpisyE(), KolumnyFormularzaE());
}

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

const QStringList &PolaWpisywanePapierow()
{
    static const QStringList p{QStringLiteral("PRI"), QStringLiteral("PWN"), QStringLiteral("PDE"), QStringLiteral("PDW")};
    return p;
}

const QStringList &PolaWpisywaneKredytow()
{
    static const QStringList p{QStringLiteral("KZN"), QStringLiteral("KZO"), QStringLiteral("KZP"), QStringLiteral("KDZ"),
                               QStringLiteral("KDS")};
    return p;
}


} // namespace PolaPRB
