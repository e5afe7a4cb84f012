/*
 * Holds the fixed codes and captions of the receivables grid and turns a field name into a
 * readable cell name. A field name is a row code followed by a column code. Column codes and
 * headings are tied by position alone: entry i of Kolumny() belongs to entry i of
 * KolumnyFormularzaN(). NazwaKomorki() splits a name with the codes and joins the captions found.
 * The tables are built on first use and then shared by reference.
 */
#include "reports/debt/PolaNaleznosci.h"

namespace PolaNaleznosci {

const QStringList &Wiersze()
{
    static const QStringList w{QStringLiteral("N"),  QStringLiteral("N1"),  QStringLiteral("N11"), QStringLiteral("N2"),
                               QStringLiteral("N21"), QStringLiteral("N3"), QStringLiteral("N4"),  QStringLiteral("N41")};
    return w;
}

const QStringList &Kolumny()
{
    // The empty first code is the total column, whose field is the bare row code, such as N1. It
    // must stay first, as the headings do not repeat the codes.
    static const QStringList k{QString(),         QStringLiteral("KO"), QStringLiteral("KF"), QStringLiteral("KR"),
                               QStringLiteral("KP"), QStringLiteral("KS"), QStringLiteral("KU"), QStringLiteral("KC"),
                               QStringLiteral("KK"), QStringLiteral("ZO"), QStringLiteral("ZZ"), QStringLiteral("ZF")};
    return k;
}

const QStringList &KolumnyPaczki()
{
    // Read in twos: element KFP fills column KF, KG1 fills KR. Entries must be added or removed as
    // pairs, or the later ones slip. Some targets, such as KI and KB, are not in Kolumny().
    static const QStringList k{
        QStringLiteral("KO"),  QStringLiteral("KO"), QStringLiteral("KFP"), QStringLiteral("KF"), QStringLiteral("KG1"),
        QStringLiteral("KR"),  QStringLiteral("KG2"), QStringLiteral("KP"), QStringLiteral("KG3"), QStringLiteral("KS"),
        QStringLiteral("KG4"), QStringLiteral("KU"), QStringLiteral("KBC"), QStringLiteral("KC"), QStringLiteral("KBK"),
        QStringLiteral("KK"),  QStringLiteral("KIF"), QStringLiteral("KI"), QStringLiteral("KPN"), QStringLiteral("KB"),
        QStringLiteral("KGD"), QStringLiteral("KG"), QStringLiteral("KIN"), QStringLiteral("KD"), QStringLiteral("ZO"),
        QStringLiteral("ZO"),  QStringLiteral("ZSE"), QStringLiteral("ZZ"), QStringLiteral("ZPZ"), QStringLiteral("ZF"),
        QStringLiteral("Uwagi"), QStringLiteral("UWAGI")};
    return k;
}

namespace {

QString t(const char *tekst)
{
    return QString::fromUtf8(tekst);
}

// A header in lines ("Kwota/należności/ogółem") on one line.
QString jednaLinia(const QString &tekst)
{
    QString jedna = tekst;
    jedna.replace(QLatin1Char('/'), QLatin1Char(' '));
    return jedna.simplified();
}

} // namespace

const QVector<Wiersz> &OpisyN()
{
    // NazwaKomorki() takes the text before the first dot as the row's symbol, so a caption must
    // keep its leading "N11." or the like.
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

QString NazwaKomorki(const QString &pole, const QVector<Wiersz> &wiersze, const QVector<Kolumna> &kolumny)
{
    const QString p = pole.trimmed().toUpper();
    // The longest row prefix first: "N11KO" is of N11, not of N1.
    const Wiersz *wiersz = nullptr;
    // A row matches only if the rest of the name is a column code. "N11" leaves "11" after N and
    // "1" after N1, neither of them a column, but the empty code after N11: the total of that row.
    for (const Wiersz &w : wiersze)
        if (p.startsWith(w.kod) && (!wiersz || w.kod.size() > wiersz->kod.size())
            && Kolumny().contains(p.mid(w.kod.size())))
            wiersz = &w;
    if (!wiersz)
        return {};
    const qsizetype k = Kolumny().indexOf(p.mid(wiersz->kod.size()));
    // The caller's grid may have fewer columns than Kolumny(); a code past its end names no cell.
    if (k < 0 || k >= kolumny.size())
        return {};
    // left() with -1, for a caption without a dot, returns the whole caption. If the symbol comes
    // out empty, the row code is used below.
    const QString symbol = wiersz->opis.left(wiersz->opis.indexOf(QLatin1Char('.'))).trimmed();
    QString grupa = jednaLinia(kolumny.at(k).grupa);
    const QString naglowek = jednaLinia(kolumny.at(k).naglowek);
    // Without a group the heading stands alone: "N3" gives "N3, Kwota należności ogółem".
    QString kolumna = naglowek;
    // A group ending in a colon runs on into its heading: "N1KF" gives "N1, w tym od sektora
    // finansów publicznych". Other groups are set off by a comma.
    if (grupa.endsWith(QLatin1Char(':'))) {
        grupa.chop(1);
        kolumna = grupa.trimmed() + QLatin1Char(' ') + naglowek;
    } else if (!grupa.isEmpty()) {
        kolumna = grupa + QStringLiteral(", ") + naglowek;
    }
    return (symbol.isEmpty() ? wiersz->kod : symbol) + QStringLiteral(", ") + kolumna;
}

QString NazwaKomorkiN(const QString &pole)
{
    return NazwaKomorki(pole, OpisyN(), KolumnyFormularzaN());
}

} // namespace PolaNaleznosci
