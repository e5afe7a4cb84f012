/*
 * Produces the lists of field names for the liabilities, receivables and credits tables, mostly by
 * joining each row prefix with each column suffix. The fixed lists are built once on first use and
 * returned by reference, while PolaZ2 and PolaN2 join theirs anew on every call. Order matters
 * throughout: names run row by row, and the E fields come before the F fields. The receivables
 * lists are taken from PolaNaleznosci, so a change there shows here too.
 */
#include "reports/debt/liabilities/PolaZN.h"

#include "reports/debt/PolaNaleznosci.h"

#include <QHash>

namespace PolaZN {

namespace {

// The row is the outer loop: rows {E, E1} with columns {"", KO} give E, EKO, E1, E1KO. An empty
// suffix yields the bare row name.
QStringList iloczyn(const QStringList &wiersze, const QStringList &kolumny)
{
    QStringList pola;
    for (const QString &w : wiersze)
        for (const QString &k : kolumny)
            pola << w + k;
    return pola;
}

} // namespace

const QStringList &WierszeE()
{
    // Eleven prefixes; with the sixteen suffixes of KolumnyE they make 176 field names.
    static const QStringList w{QStringLiteral("E"),  QStringLiteral("E1"),  QStringLiteral("E11"), QStringLiteral("E12"),
                               QStringLiteral("E2"), QStringLiteral("E21"), QStringLiteral("E22"), QStringLiteral("E3"),
                               QStringLiteral("E4"), QStringLiteral("E41"), QStringLiteral("E42")};
    return w;
}

const QStringList &KolumnyE()
{
    // The empty first entry stands for the field named by the row alone, such as E11. It has to
    // stay first to keep that field at the head of its row.
    static const QStringList k{QString(),         QStringLiteral("KO"), QStringLiteral("KF"), QStringLiteral("KR"),
                               QStringLiteral("KP"), QStringLiteral("KS"), QStringLiteral("KU"), QStringLiteral("KC"),
                               QStringLiteral("KK"), QStringLiteral("KI"), QStringLiteral("KB"), QStringLiteral("KG"),
                               QStringLiteral("KD"), QStringLiteral("ZO"), QStringLiteral("ZZ"), QStringLiteral("ZF")};
    return k;
}

const QStringList &PolaF()
{
    // The lambda runs once, when the list is first asked for; later calls return the same list.
    static const QStringList f = [] {
        const QStringList siedem{QString(), QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("P"),
                                 QStringLiteral("S"), QStringLiteral("U"), QStringLiteral("I")};
        // The first six suffixes, that is all but the closing "I". Rows F7, F9, F10 and F11 have
        // no such field, so there is F2I but no F7I.
        const QStringList szesc = siedem.mid(0, 6);
        QStringList p;
        // The rows are added in numeric order, switching between the two suffix sets as needed: 7
        // for F2, 6 for F7, 7 for F8, 18 for F9 to F11 and 7 for F12, together 45. Grouping rows
        // by suffix set would be shorter but would change the field order.
        p << iloczyn({QStringLiteral("F2")}, siedem) << iloczyn({QStringLiteral("F7")}, szesc)
          << iloczyn({QStringLiteral("F8")}, siedem)
          << iloczyn({QStringLiteral("F9"), QStringLiteral("F10"), QStringLiteral("F11")}, szesc)
          << iloczyn({QStringLiteral("F12")}, siedem);
        return p;
    }();
    return f;
}

QStringList PolaZ2()
{
    // 176 E names followed by 45 F names, 221 in all. The list is built on each call, so a caller
    // that loops over it should keep its own copy.
    return iloczyn(WierszeE(), KolumnyE()) + PolaF();
}

const QStringList &WierszeN()
{
    return PolaNaleznosci::Wiersze();
}

const QStringList &KolumnyN()
{
    return PolaNaleznosci::Kolumny();
}

QStringList PolaN2()
{
    return iloczyn(WierszeN(), KolumnyN());
}

const QStringList &PolaKP()
{
    // Written out in full because the digit stands before the D (KPB1D), which a plain join of
    // prefix and suffix would not give. The twelve amounts of the credits cells come first, then
    // the nine KP_C and KP_D fields.
    static const QStringList p{
        QStringLiteral("KPB"),   QStringLiteral("KPBD"),  QStringLiteral("KPI"),   QStringLiteral("KPID"),
        QStringLiteral("KPB1"),  QStringLiteral("KPB1D"), QStringLiteral("KPI1"),  QStringLiteral("KPI1D"),
        QStringLiteral("KPB2"),  QStringLiteral("KPB2D"), QStringLiteral("KPI2"),  QStringLiteral("KPI2D"),
        QStringLiteral("KP_C1"), QStringLiteral("KP_C2"), QStringLiteral("KP_C3"), QStringLiteral("KP_C4"),
        QStringLiteral("KP_C5"), QStringLiteral("KP_C6"), QStringLiteral("KP_C7"), QStringLiteral("KP_D1"),
        QStringLiteral("KP_D2")};
    return p;
}

QString EtykietaKP(const QString &pole)
{
    static const QHash<QString, QString> etykiety{
        {QStringLiteral("LP"), QStringLiteral("Lp.")},
        {QStringLiteral("KPB"), QStringLiteral("Pożyczki z budżetu państwa - OGÓŁEM")},
        {QStringLiteral("KPBD"), QStringLiteral("Kredyty i pożyczki z budżetu państwa długoterminowe - OGÓŁEM")},
        {QStringLiteral("KPI"), QStringLiteral("Kredyty i pożyczki z innych źródeł - OGÓŁEM")},
        {QStringLiteral("KPID"), QStringLiteral("Pożyczki z innych źródeł długoterminowe - OGÓŁEM")},
        {QStringLiteral("KPB1"), QStringLiteral("Pożyczki z budżetu państwa na współfinansowanie")},
        {QStringLiteral("KPB1D"), QStringLiteral("Kredyty i pożyczki z budżetu państwa na współfinansowanie - długoterminowe")},
        {QStringLiteral("KPI1"), QStringLiteral("Kredyty i pożyczki z innych źródeł na współfinansowanie")},
        {QStringLiteral("KPI1D"), QStringLiteral("Pożyczki z innych źródeł na współfinansowanie - długoterminowe")},
        {QStringLiteral("KPB2"), QStringLiteral("Pożyczki z budżetu państwa na pokrycie wydatków unijnych")},
        {QStringLiteral("KPB2D"),
         QStringLiteral("Kredyty i pożyczki z budżetu państwa na pokrycie wydatków unijnych - długoterminowe")},
        {QStringLiteral("KPI2"), QStringLiteral("Kredyty i pożyczki z innych źródeł na pokrycie wydatków unijnych")},
        {QStringLiteral("KPI2D"),
         QStringLiteral("Kredyty i pożyczki z innych źródeł na pokrycie wydatków unijnych - długoterminowe")},
    };
    // A name missing from the table, such as KP_C1, gives an empty string and no error.
    return etykiety.value(pole);
}

} // namespace PolaZN
