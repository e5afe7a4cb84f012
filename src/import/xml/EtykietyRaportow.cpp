/*
 * Translates the labels and section names of report positions into column names and row codes. The
 * functions are independent lookups in constant tables or fixed patterns, and touch neither a
 * database nor changeable shared state. A label without a translation is either returned as it
 * came, where the function renames labels, or answered with an empty result, where it chooses
 * columns or sections. Comparisons are exact, so letter case and dots matter.
 */
#include "import/xml/EtykietyRaportow.h"

#include <QHash>

namespace import {

QString EtykietaNDS(const QString &symbol)
{
    // The table is applied once, to the label as received, and must not be chained: "D23" gives
    // "D24" and stops there, although "D24" itself gives "D26". D15 and D16 change places.
    static const QHash<QString, QString> przeniesione = {{"B1", "B3"},     {"B2", "B1"},     {"D15", "D16"}, {"D16", "D15"},
                                                         {"D161", "D151"}, {"D23", "D24"},   {"D231", "D241"},
                                                         {"D24", "D26"}};
    return przeniesione.value(symbol, symbol);
}

QList<KolumnaElementu> KolumnyPDP(const QString &symbol)
{
    // The columns of A1 do not follow the pattern of the later labels, so they are written out.
    if (symbol == QLatin1String("A1"))
        return {{"W", "A1WP"}, {"O", "U1"}, {"U", "UU1P"}, {"P", "UUU1PZ"}, {"R", "UUU1PR"}};
    if (symbol == QLatin1String("A2") || symbol == QLatin1String("A3"))
        return {{"W", symbol + QLatin1Char('W')}};
    static const QStringList czteryDoSiedmiu = {"A4", "A5", "A6", "A7"};
    if (czteryDoSiedmiu.contains(symbol)) {
        // The number after the "A" builds the names: "A4" gives A4W, U4, UU4, UUU4Z and UUU4R.
        const QString n = symbol.mid(1);
        return {{"W", QStringLiteral("A%1W").arg(n)}, {"O", QStringLiteral("U%1").arg(n)}, {"U", QStringLiteral("UU%1").arg(n)},
                {"P", QStringLiteral("UUU%1Z").arg(n)}, {"R", QStringLiteral("UUU%1R").arg(n)}};
    }
    static const QStringList osiemIDalej = {"A8", "A9", "A10", "A11", "A111"};
    if (osiemIDalej.contains(symbol)) {
        // Works as above but without an "O" value, and the number may be longer: "A10" gives A10W,
        // UU10, UUU10Z and UUU10R.
        const QString m = symbol.mid(1);
        return {{"W", QStringLiteral("A%1W").arg(m)}, {"U", QStringLiteral("UU%1").arg(m)}, {"P", QStringLiteral("UUU%1Z").arg(m)},
                {"R", QStringLiteral("UUU%1R").arg(m)}};
    }
    return {};
}

QString KolumnaRbST(const QString &sekcja, const QString &symbol)
{
    if (sekcja == QLatin1String("Stan")) {
        // In this section a position without a label has a column of its own, so an empty symbol
        // is not an error here.
        if (symbol.isEmpty())
            return QStringLiteral("RJST");
        if (symbol == QLatin1String("1."))
            return QStringLiteral("RN");
        if (symbol == QLatin1String("2."))
            return QStringLiteral("RD");
        if (symbol == QLatin1String("3."))
            return QStringLiteral("RR");
    } else if (sekcja == QLatin1String("Informacje") && symbol == QLatin1String("1.")) {
        return QStringLiteral("RFP");
    }
    return {};
}

QString EtykietaTytuluDluznego(const QString &symbol)
{
    QString e = symbol;
    const qsizetype kropka = e.indexOf(u'.');
    // Only the first dot goes: "E1.1.2" would become "E11.2", and a label without a dot stays as
    // it is.
    if (kropka >= 0)
        e.remove(kropka, 1);
    return e;
}

QString EtykietaPoreczen(const QString &symbol)
{
    // One step only, as in EtykietaNDS: "F1" gives "F2", not the "F8" that "F2" leads to.
    static const QHash<QString, QString> przeniesione = {{"F1", "F2"}, {"F2", "F8"}, {"F3", "F12"}};
    return przeniesione.value(symbol, symbol);
}

QList<KolumnaElementu> KolumnyKredytow(const QString &sekcja, const QString &symbol)
{
    // The section has to be settled first, because the same label means other columns elsewhere:
    // "1" gives KPB and its companions here, but KP_C1 and KP_C2 in DaneUzupelniajace.
    if (sekcja == QLatin1String("KredytyPozyczki")) {
        if (symbol == QLatin1String("1"))
            return {{"BPO", "KPB"}, {"BPD", "KPBD"}, {"IZO", "KPI"}, {"IZD", "KPID"}};
        if (symbol == QLatin1String("2"))
            return {{"IZO", "KPI1"}, {"IZD", "KPI1D"}};
    } else if (sekcja == QLatin1String("DaneUzupelniajace")) {
        if (symbol == QLatin1String("1"))
            return {{"P", "KP_C1"}, {"W", "KP_C2"}};
        if (symbol == QLatin1String("2"))
            return {{"W", "KP_C3"}};
        if (symbol == QLatin1String("3"))
            return {{"P", "KP_C4"}, {"W", "KP_C5"}};
        if (symbol == QLatin1String("14"))
            return {{"P", "KP_C6"}, {"W", "KP_C7"}};
    } else if (sekcja == QLatin1String("ZobowiazaniaKrotkoterminowe")) {
        if (symbol == QLatin1String("A"))
            return {{"O", "KP_D1"}};
        if (symbol == QLatin1String("B"))
            return {{"O", "KP_D2"}};
    } else if (sekcja == QLatin1String("Odsetki")) {
        // The label is not looked at: every position of this section fills the same columns.
        return {{"ZO", "KPB2"}, {"ZN", "KPB2D"}, {"ZW", "KPI2"}};
    }
    return {};
}

std::optional<SekcjaPlanu> SekcjaRb3x(const QString &sekcja)
{
    // Section names come in pairs that are read alike: Dochody sections use the Przychody maps and
    // Wydatki sections the Koszty maps. Where the second value is empty, the row code has to come
    // from the map.
    static const QHash<QString, SekcjaPlanu> sekcje = {
        {"PrzychodyPozycje", {"PrzychodyPozycje", "G"}},
        {"DochodyPozycje", {"PrzychodyPozycje", "G"}},
        {"KosztyPozycje", {"KosztyPozycje", "M"}},
        {"WydatkiPozycje", {"KosztyPozycje", "M"}},
        {"PrzychodyPodsumowanie", {"PrzychodyPodsumowanie", {}}},
        {"DochodyPodsumowanie", {"PrzychodyPodsumowanie", {}}},
        {"KosztyPodsumowanie", {"KosztyPodsumowanie", {}}},
        {"WydatkiPodsumowanie", {"KosztyPodsumowanie", {}}},
        {"RozliczenieWyniku", {"inne", {}}},
        {"Stan", {"Stan", {}}},
        {"Finansowanie", {"Finansowanie", {}}},
        {"RozliczenieKasowe", {"RozliczenieKasowe", {}}},
        {"NaleznosciPozycje", {"inne", "X", true}},
        {"NaleznosciPodsumowanie", {"inne", "X", true}},
        {"ZobowiazaniaPozycje", {"inne", "Y", true}},
        {"ZobowiazaniaPodsumowanie", {"inne", "Y", true}}};
    const auto it = sekcje.constFind(sekcja);
    if (it == sekcje.cend())
        return std::nullopt;
    return *it;
}

// The list is static, so the returned reference stays valid for the whole run. It is a list and
// not a hash because callers rely on its order.
const QList<KolumnaElementu> &KodyTytulowDluznych()
{
    static const QList<KolumnaElementu> kody = {{"A02", "N"},   {"A03", "KO"},  {"A04", "KFP"}, {"A05", "KG1"},
                                                {"A06", "KG2"}, {"A07", "KG3"}, {"A08", "KG4"}, {"A09", "KBC"},
                                                {"A10", "KBK"}, {"A11", "KIF"}, {"A12", "KPN"}, {"A13", "KGD"},
                                                {"A14", "KIN"}, {"A15", "ZO"},  {"A16", "ZSE"}, {"A17", "ZPZ"}};
    return kody;
}

QString KodStrukturyWalutowej(const QString &symbol)
{
    static const QHash<QString, QString> kody = {{"B", "B02"}, {"B1", "B03"}, {"B2", "B04"}, {"B3", "B05"}, {"B4", "B06"}};
    return kody.value(symbol, symbol);
}

std::optional<QString> KodStrukturyTerminowej(const QString &sekcja, const QString &symbol)
{
    bool ok = false;
    // Going through a number evens out the notation: "7", " 7 " and "07" all give 7. An empty or
    // non-numeric label gives no code.
    const int n = symbol.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // "StrukturaTerminowa" has 18 characters, so the two after it are the group. The number is
    // padded to two digits and longer ones are kept whole: with "C3", 7 gives "C307" and 12 gives
    // "C312".
    return sekcja.mid(18, 2) + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace import
