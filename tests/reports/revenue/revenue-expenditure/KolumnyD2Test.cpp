// Which columns of the revenue grid are shown and may be keyed into, by the
// period (quarter or month), the INI switch of monthly columns, the JST kind
// and the split of the tax-decision columns in June 2006; the INI switch
// written when it is missing; the command bar of the classification forms.
#include "core/Konfiguracja.h"
#include "core/TProfile.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/formularz/klasyfikacja/SterownikWierszyKlasyfikacji.h"
#include "reports/revenue/revenue-expenditure/KolumnyD2.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The columns that may be keyed into, and those shown, by field name.
QStringList edytowalne(const PrzelacznikiD2 &p)
{
    QStringList l;
    for (const KolumnaD2 &k : KolumnyD2(p))
        if (k.edytowalna)
            l << k.pole;
    return l;
}

QStringList ukryte(const PrzelacznikiD2 &p)
{
    QStringList l;
    for (const KolumnaD2 &k : KolumnyD2(p))
        if (!k.widoczna)
            l << k.pole;
    return l;
}

} // namespace

TEST(KolumnyD2, TheColumnLocksByPeriodSwitchJstKindAndTheSplit)
{
    const QStringList kody{"DZIAL", "ROZDZIAL", "PAR", "PAR4"};
    const QStringList zawsze{"R1", "R4", "R9"};
    const QStringList miesieczne{"R2", "R3", "R10", "R5", "R6"};
    for (const bool kwartalny : {true, false})
        for (const bool blokada : {true, false})
            for (const bool gmina : {true, false})
                for (const bool podzial : {true, false}) {
                    SCOPED_TRACE(QStringLiteral("kwartał %1, blokada %2, gmina %3, podział %4")
                                     .arg(kwartalny).arg(blokada).arg(gmina).arg(podzial).toStdString());
                    PrzelacznikiD2 p;
                    p.kwartalny = kwartalny;
                    p.blokadaMiesieczna = blokada;
                    p.gminaLubMiasto = gmina;
                    p.podzial2006 = podzial;
                    p.wzor2005 = true;
                    QStringList oczekiwane = kody + QStringList{"R1"};
                    if (kwartalny || !blokada)
                        oczekiwane << "R2" << "R3";
                    oczekiwane << "R4" << "R9";
                    if (kwartalny || !blokada)
                        oczekiwane << "R10" << "R5" << "R6";
                    if (gmina) {
                        oczekiwane << "R7" << "R8";
                        oczekiwane << (podzial ? QStringList{"R11Z", "R11R"} : QStringList{"R11"});
                    }
                    EXPECT_EQ(edytowalne(p), oczekiwane);
                    EXPECT_EQ(ukryte(p), podzial ? QStringList{"R11"} : (QStringList{"R11Z", "R11R"}));
                }
    // Before the 2005 form the single tax-decision column is not keyed into; without the fourth digit it is hidden.
    PrzelacznikiD2 p;
    p.gminaLubMiasto = true;
    p.podzial2006 = false;
    p.wzor2005 = false;
    p.czwartaCyfra = false;
    EXPECT_FALSE(edytowalne(p).contains("R11"));
    EXPECT_TRUE(ukryte(p).contains("PAR4"));
    EXPECT_FALSE(edytowalne(p).contains("JESTU"));
}

TEST(KolumnyD2, TheSessionsSwitchesAndTheMissingIniEntry)
{
    QTemporaryDir dir;
    Konfiguracja().Ini.setFileName(dir.filePath(QStringLiteral("jb.ini")));
    KontekstSesji k;
    k.ROK = QStringLiteral("06");
    k.OKRES = QStringLiteral("B");
    k.DKON = QDate(2006, 2, 28);
    k.TYPJST = QStringLiteral("P");
    PrzelacznikiD2 p = PrzelacznikiD2::Sesji(k);
    EXPECT_EQ(TProfile::CzytajWartosc(dir.filePath(QStringLiteral("jb.ini")), QStringLiteral("Par D"), QStringLiteral("BlokMies")),
              "tak");
    EXPECT_TRUE(p.blokadaMiesieczna);
    EXPECT_FALSE(p.kwartalny);
    EXPECT_FALSE(p.podzial2006);
    EXPECT_TRUE(p.wzor2005);
    EXPECT_TRUE(p.czwartaCyfra);
    EXPECT_FALSE(p.gminaLubMiasto);
    // The monthly columns of a month are read-only while blocked.
    for (const KolumnaD2 &c : KolumnyD2(p)) {
        if (c.pole == QLatin1String("R2") || c.pole == QLatin1String("R10")) {
            EXPECT_FALSE(c.edytowalna) << c.pole.toStdString();
        }
    }

    TProfile::ZapiszWartosc(dir.filePath(QStringLiteral("jb.ini")), QStringLiteral("Par D"), QStringLiteral("BlokMies"),
                            QStringLiteral("nie"));
    k.ROK = QStringLiteral("03");
    k.OKRES = QStringLiteral("4");
    k.DKON = QDate(2003, 12, 31);
    k.TYPJST = QStringLiteral("M");
    p = PrzelacznikiD2::Sesji(k);
    EXPECT_FALSE(p.blokadaMiesieczna);
    EXPECT_TRUE(p.kwartalny);
    EXPECT_FALSE(p.czwartaCyfra);
    EXPECT_FALSE(p.wzor2005);
    EXPECT_TRUE(p.gminaLubMiasto);
    Konfiguracja() = TKonfiguracja();
}

TEST(StanPolecenKlasyfikacji, ReopeningIsNotOfferedWhilePartialReportsAreOn)
{
    UprawnieniaInpJB u;
    u.MozeZamykac = u.MozeUsuwac = u.Edytowalny = u.JednostkaKorygowalna = u.OtwieranieZak = true;
    WersjaInpJB w;
    w.DATAZAK = QDate(2020, 1, 10);
    w.Ostatnia = true;
    const StanPrzyciskowInpJB bez = StanPolecenKlasyfikacji(u, w, false);
    EXPECT_TRUE(bez.OtworzWidoczny);
    EXPECT_TRUE(bez.OtworzAktywny);
    const StanPrzyciskowInpJB z = StanPolecenKlasyfikacji(u, w, true);
    EXPECT_FALSE(z.OtworzWidoczny);
    EXPECT_FALSE(z.OtworzAktywny);
    // The rest is the input forms' rule set.
    StanPrzyciskowInpJB reszta = z;
    reszta.OtworzWidoczny = bez.OtworzWidoczny;
    reszta.OtworzAktywny = bez.OtworzAktywny;
    EXPECT_EQ(reszta, bez);
}
