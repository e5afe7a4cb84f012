/*
 * Builds the template file name of a printout from the last day of the period and the variant, and
 * lists the names that can result.
 */
#include "reports/plans/rb50/SzablonyRB50.h"

namespace SzablonyRB50 {

QString Szablon(const QDate &koniecOkresu, Wariant wariant)
{
    const bool zl = wariant == Wariant::Zaokraglony;
    QString nazwa;
    if (koniecOkresu >= QDate(2017, 12, 1))
        nazwa = zl ? QStringLiteral("jb_frSprRB50_zl") : QStringLiteral("jb_frSprRB50");
    else if (koniecOkresu >= QDate(2014, 1, 1))
        nazwa = zl ? QStringLiteral("jb_frSprRB50_6_zl") : QStringLiteral("jb_frSprRB50_6");
    else if (koniecOkresu >= QDate(2005, 9, 30))
        nazwa = zl ? QStringLiteral("jb_frSprRB50_zl") : QStringLiteral("jb_frSprRB50_5");
    else
        nazwa = zl ? QStringLiteral("jb_frSprRB50_zl_1") : QStringLiteral("jb_frSprRB50_1");
    if (wariant == Wariant::EPodpis)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

QStringList Wszystkie()
{
    QStringList w;
    // One date stands for each period of Szablon, so a new threshold there needs a date here. The
    // rounded "jb_frSprRB50_zl" comes up for two periods, which is why duplicates are skipped: 12
    // combinations give 11 names.
    for (const QDate &d : {QDate(2005, 6, 30), QDate(2013, 12, 31), QDate(2017, 9, 30), QDate(2018, 12, 31)})
        for (Wariant v : {Wariant::Zwykly, Wariant::Zaokraglony, Wariant::EPodpis})
            if (!w.contains(Szablon(d, v)))
                w << Szablon(d, v);
    return w;
}

} // namespace SzablonyRB50
