/*
 * Picks the printout template and column 7 header from a period's end date, and sums a rozdział's
 * control number from its classification codes.
 */
#include "reports/plans/rbzz/SzablonyRBZZ.h"

#include "reports/plans/rb50/TabeleRB50.h"

namespace SzablonyRBZZ {

QString Szablon(const QDate &koniecOkresu, bool ePodpis)
{
    QString nazwa = koniecOkresu >= QDate(2014, 1, 1) ? QStringLiteral("jb_frSprRBZZ") : QStringLiteral("jb_frSprRBZZ_5");
    if (ePodpis)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

QStringList Wszystkie()
{
    // One date on each side of the 2014-01-01 switch, plain and e-signed, yields all four names.
    return {Szablon(QDate(2013, 12, 31), false), Szablon(QDate(2013, 12, 31), true), Szablon(QDate(2014, 3, 31), false),
            Szablon(QDate(2014, 3, 31), true)};
}

QString NaglowekKolumny7(const QDate &koniecOkresu)
{
    return koniecOkresu > QDate(2009, 12, 31) ? QStringLiteral("potrącone\r\nna rzecz\r\njednostek ST")
                                              : QStringLiteral("należne jedn.\r\nsamorządu\r\nterytorialnego");
}

} // namespace SzablonyRBZZ

LiczbaKontrolnaRBZZ::LiczbaKontrolnaRBZZ(const QString &DZIAL, const QString &ROZDZIAL)
    : m_suma(WartoscKodu(DZIAL) + WartoscKodu(ROZDZIAL))
{
}

void LiczbaKontrolnaRBZZ::Dodaj(const QString &PAR, const QString &PAR4)
{
    // Joined as text before reading, not added: "097" and "0" count as "0970".
    m_suma += WartoscKodu(PAR.trimmed() + PAR4.trimmed());
}
