/*
 * Builds the form's lines for one layout as a fresh list, and searches those same lists when a
 * caption is wanted for a field. The flags choose the branch: od2014 is tested first and has its
 * own complete set of lines, then od2007_12 and wzor2010 vary the older set. Because the lookup
 * runs through the same builder, a caption changed here changes on the form's lines and in the
 * lookup together.
 */
#include "reports/revenue/bank-balances/LinieRbST.h"

QList<LiniaRbST> LinieRbST(const UkladRbST &u)
{
    using Linia = LiniaRbST;
    QList<Linia> linie;
    const QString naglowekInformacji = u.od2007_12
        ? QStringLiteral("Informacja o środkach na rachunkach bankowych jednostek samorządu terytorialnego")
        : QStringLiteral("Informacja o środkach na rachunkach bankowych\r\nsamorządowych jednostek budżetowych i jednostek "
                         "samorządu terytorialnego");
    // Here the edit's name and its field differ: edit "N" shows RN, "D" shows RD and "R" shows
    // RFP. The fields also change meaning against the older branch: unexpired expenditure is kept
    // in RFP here but in RN there, and unused grants in RN here but in RD there. A caption
    // therefore holds only together with its layout.
    if (u.od2014) {
        linie = {{QStringLiteral("JST"), QStringLiteral("RJST"),
                  QStringLiteral(" Stan środków na rachunku budżetu jednostki samorządu terytorialnego \r\n    w tym:")},
                 {QStringLiteral("N"), QStringLiteral("RN"), QStringLiteral("1. środki niewykorzystanych dotacji w roku budżetowym*")},
                 {QStringLiteral("D"), QStringLiteral("RD"),
                  QStringLiteral("2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*")},
                 {{}, {}, QStringLiteral("  Informacja o stanie środków na rachunkach bankowych jednostki samorządu terytorialnego ")},
                 {QStringLiteral("R"), QStringLiteral("RFP"),
                  QStringLiteral("1. stan środków na rachunku wydatków niewygasających \r\n   (art. 263 ust. 6 ustawy o finansach "
                                 "publicznych)")}};
    } else {
        // wzor2010 counts only when od2007_12 is set as well; without it the oldest text is taken.
        const QString RN = !u.od2007_12
            ? QStringLiteral("1. stan środków na rachunku wydatków niewygasających\r\n    (art.191 ust. 2 i 4 ustawy o finansach publicznych)")
            : u.wzor2010 ? QStringLiteral("1. stan środków na rachunku wydatków niewygasających\r\n(art. 263 ust. 1 ustawy o finansach "
                                          "publicznych)")
                         : QStringLiteral("1. stan środków na rachunku wydatków niewygasających\r\n    (art.191 ust. 1a i 2 ustawy o "
                                          "finansach publicznych)");
        linie << Linia{QStringLiteral("RJST"), QStringLiteral("RJST"),
                       u.od2007_12 ? QStringLiteral("Stan środków na rachunku budżetu jednostki samorządu terytorialnego\r\n     w tym:")
                                   : QStringLiteral("I.   Stan środków na rachunku bieżącym jednostki samorządu terytorialnego,\r\n"
                                                    "     w tym:")}
              << Linia{QStringLiteral("RN"), QStringLiteral("RN"), RN}
              << Linia{QStringLiteral("RD"), QStringLiteral("RD"), QStringLiteral("2. środki niewykorzystanych dotacji w roku budżetowym*")}
              << Linia{QStringLiteral("RR"), QStringLiteral("RR"),
                       QStringLiteral("3. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku*")};
        // RJB and the total ROG have lines only in the oldest form.
        if (!u.od2007_12)
            linie << Linia{QStringLiteral("RJB"), QStringLiteral("RJB"),
                           QStringLiteral("II.  Stan środków na rachunkach bankowych samorządowych jednostek budżetowych")}
                  << Linia{QStringLiteral("ROG"), QStringLiteral("ROG"), QStringLiteral("III. OGÓŁEM (I+II)")};
        linie << Linia{{}, {}, naglowekInformacji}
              << Linia{QStringLiteral("RFP"), QStringLiteral("RFP"), QStringLiteral("1. stan środków funduszy pomocowych")};
        if (!u.od2007_12)
            linie << Linia{QStringLiteral("RDW"), QStringLiteral("RDW"),
                           QStringLiteral("2. stan środków na rachunkach dochodów własnych jednostek budżetowych")};
    }
    return linie;
}

QString PodpisPolaRbST(const QString &pole)
{
    // Newest layout first, so the first match is the latest caption: "RN" gets its 2014 text, "RR"
    // is missing there and comes from the 2010 one, "ROG" is found only in the last. Headings have
    // an empty field and are skipped, otherwise an empty name would match one.
    for (const UkladRbST &u : {UkladRbST{true, true, true}, UkladRbST{true, true, false}, UkladRbST{true, false, false},
                               UkladRbST{}})
        for (const LiniaRbST &l : LinieRbST(u))
            if (!l.pole.isEmpty() && l.pole.compare(pole.trimmed(), Qt::CaseInsensitive) == 0)
                return l.opis.simplified();
    return {};
}
