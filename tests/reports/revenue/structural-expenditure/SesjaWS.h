#pragma once
// Fixture of the Rb-WS tests: the report-session fixture (a pre-built
// database with the shipped dictionary, unit 100 of JST 1, the fourth
// quarter of 2019) with the Rb-WS family registered as the program registers
// it, its module made on the fixture's context, and the shipped print
// templates.
#include "../../framework/sesja/SesjaTestowa.h"
#include "reports/revenue/structural-expenditure/InpWS.h"
#include "reports/revenue/structural-expenditure/dmSprawJB_WS.h"

#include <memory>

class SesjaWS : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // A session on the unit's Rb-WS report; `nowe`: it has none yet and is begun.
    TdtmSprawJB_WS *otworzWS(bool nowe = true);
    void zamknijWS() { zamknij(QStringLiteral("WS")); }
    // The form of the open session, shown.
    std::unique_ptr<TfrmInpWS> pokaz();

    // The current header record's field of the Rb-WS module.
    QVariant pole(const char *nazwa) const;
    // A position's amount in the module's (or another) table.
    static double kwota(db::DataSet &t, int id, const char *pole = "CURR") { return SesjaTestowa::kwota(t, id, pole); }
    // Types an amount into a position's row and posts it, as the grid does.
    static void wpisz(db::DataSet &t, int id, double kwota) { SesjaTestowa::wpisz(t, id, "CURR", kwota); }

    // Moves the session to the fourth quarter of 2007 (the form before 2008).
    void okres2007() { czwartyKwartal(QStringLiteral("07")); }
    // A unit's Rb-WS version with its rows (position, CURR, PREV), registered as
    // the current one when `biezaca`. Its IDSPRAW.
    int raportJednostki(int idJb, int wersja, bool biezaca, const QList<std::tuple<int, double, double>> &kwoty);
    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }

    // The positions of the dictionary of 2008 on: the total, the first area
    // with its first two categories, the second area with its first category.
    static constexpr int kOgolem = 8001, kObszar1 = 8002, kKat01 = 8003, kKat02 = 8004, kObszar2 = 8012, kKat10 = 8013;
};
