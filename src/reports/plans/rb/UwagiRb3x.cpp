/*
 * Hands the report's print engine the remarks of one report: rows are read from the print module's
 * table, passed through UwagiZTrescia and set as a named dataset.
 */
#include "reports/plans/rb/UwagiRb3x.h"

#include "reports/framework/druk/TRaportJB.h"
#include "reports/framework/druk/dmDrukJB.h"

// The BUF_ID condition and the second bound value both hang on TrybBufora and must change
// together.
void UwagiRb3x::Wypelnij(TdtmDrukJB &modul, TRaportJB &raport, int IdSpraw)
{
    // Only the remarks that carry text.
    raport.Silnik.ustawZbior(
        QStringLiteral("qrUwagi"),
        dmDrukJB::UwagiZTrescia(
            modul.Zbior(QStringLiteral("SELECT DZIAL, ROZDZIAL, KOD, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW=? AND "
                                      "UWAGI IS NOT NULL%2 ORDER BY DZIAL, ROZDZIAL, KOD, PAR, PAR4")
                           .arg(modul.NazwaTabeli, modul.TrybBufora ? QStringLiteral(" AND BUF_ID=?") : QString()),
                       modul.TrybBufora ? QVariantList{IdSpraw, modul.BufId} : QVariantList{IdSpraw}),
            QStringLiteral("dmDrukJB.qryUwagiBlobRB3xFilterRecord")));
}
