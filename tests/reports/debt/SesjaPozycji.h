#pragma once
// Fixture of the Rb-N (from 2008) and Rb-ZN tests: the report-session fixture
// (a pre-built database with the shipped position dictionary, unit 100 of
// JST 1, the fourth quarter of 2019) with both families registered as the
// program registers them, their modules made on the fixture's context, and
// the shipped print templates.
#include "../framework/sesja/SesjaTestowa.h"
#include "reports/debt/receivables/InpN21JB.h"
#include "reports/debt/receivables/dmSprawJB_N21.h"
#include "reports/debt/state-treasury/InpZN2JB.h"
#include "reports/debt/state-treasury/dmSprawJB_ZN2.h"

#include <memory>

class SesjaPozycji : public SesjaTestowa {
protected:
    void SetUp() override;
    void TearDown() override;

    // A session on the unit's N report (`nowe`: it has none yet and is begun).
    TdtmSprawJB_N21 *otworzN(bool nowe = true);
    // A session on the unit's ZN report of the plan row VAL1 "85" (made when missing).
    TdtmSprawJB_ZN2 *otworzZN(bool nowe = true);
    int planZN();
    // Runs `f` (a session on "N") with the receivables module current.
    void zModulemN(const std::function<void()> &f);
    // The forms of the open sessions, shown.
    std::unique_ptr<TFrmInpN21JB> pokazN();
    std::unique_ptr<TFrmInpZN2JB> pokazZN();

    // The session moved to the fourth quarter of 2009 (the form of 2008 and 2009).
    void okres2009() { czwartyKwartal(QStringLiteral("09")); }
    QVariant data(const QDate &d) const { return serwer() ? QVariant(d) : QVariant(d.toString(Qt::ISODate)); }
    static int pozycja(db::DataSet &t) { return t.fieldByName(QStringLiteral("ID_S_SPRPO")).asInteger(); }

    // A unit's report of the fixture's period: header `wersja` (approved on
    // `dataZak` when given), the registry pointing at it when `biezaca`, and
    // rows (table, position, PODTYPSPR or empty, field, amount). Its IDSPRAW.
    struct Wiersz {
        const char *tabela;
        int pozycja;
        const char *podtyp;
        const char *pole;
        double kwota;
    };
    int raportJednostki(const QString &typ, int idJb, int wersja, bool biezaca, const QList<Wiersz> &wiersze,
                        const QDate &dataZak = {}, const QString &okres = QStringLiteral("4"));

    // The positions of the shipped dictionary: Rb-N of 2010 on (part A and
    // part B), of 2008 and 2009, and Rb-ZN.
    static constexpr int kN1 = 344, kN11 = 345, kN12 = 346, kN2 = 347, kN21 = 348, kN5 = 357, kN53 = 360;
    static constexpr int kN6 = 200;
    static constexpr int kOgolem08 = 182, kN1_08 = 183;
    static constexpr int kE2 = 361, kE21 = 362, kE22 = 363, kE42 = 366;
    static constexpr int kN3 = 367, kN31 = 368, kN32 = 369, kN33 = 370, kN53ZN = 377;
};
