// How long the upgrade's work of every start takes on the pre-built database
// of an installation with 50 units and one year of reports, against the same
// start without it (opening both connections and reading the recorded
// version). Prints both times and their ratio; the work must not add more
// than a tenth of a second.
#include "PomocTestow.h"

#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

db::ConnectionSettings ustawienia(const QTemporaryDir &dir)
{
    db::ConnectionSettings s;
    s.engine = testing_support::engineUnderTest();
    s.path = dir.filePath(s.engine == db::Engine::Firebird ? QStringLiteral("baza.fdb") : QStringLiteral("baza.sqlite"));
    if (s.engine == db::Engine::Firebird) {
        s.userName = QStringLiteral("SYSDBA");
        s.password = QStringLiteral("masterkey");
    }
    return s;
}

// 50 units, the twelve months and four quarters of 2019, the reports of
// each unit in each period, the Rb-3x plans.
void wypelnij(db::Database &d)
{
    using pomoc::wykonaj;
    d.startTransaction();
    wykonaj(d, QStringLiteral("INSERT INTO PARAMS (IDJST, TYPJST, WK, PK, GK, GT, PT, NAZWA) VALUES (1061, 'G', '02', '01', '01', '1', '1', 'Gmina')"));
    const QStringList okresy = {"A", "B", "1", "D", "E", "2", "G", "H", "3", "J", "K", "4"};
    int idspraw = 0;
    for (int j = 1; j <= 50; ++j) {
        wykonaj(d, QStringLiteral("INSERT INTO JBDOP (ID_JB, ID_JST, HISTORIA, URZAD, TYP_JB, DPOCZ, DKON) VALUES (?, 1061, 0, ?, 'J', ?, ?)"),
                {j, QStringLiteral("Jednostka %1").arg(j), QDate(2002, 12, 31), QDate(2080, 12, 31)});
        for (const QString &o : okresy) {
            wykonaj(d, QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, NAZWA, TYP_JB) VALUES ('19', ?, 0, 1061, ?, ?, 'J')"),
                    {o, j, QStringLiteral("Jednostka %1").arg(j)});
            for (const char *typ : {"D", "W", "Z", "N", "RB33", "RB50"}) {
                ++idspraw;
                wykonaj(d, QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                          "VALUES (?, ?, 1061, '19', ?, 0, ?, ?, 0, 0)"),
                        {idspraw, j, o, QString::fromLatin1(typ), j});
                wykonaj(d, QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                          "VALUES (?, 1061, '19', ?, 0, ?, ?, 0, ?, 0)"),
                        {j, o, QString::fromLatin1(typ), j, idspraw});
            }
        }
        for (const char *typ : {"RB33", "RB34", "RB50"})
            wykonaj(d, QStringLiteral("INSERT INTO JBSPRAWPLAN (ID_JST, ID_JB, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, IVAL4) VALUES (1061, ?, '19', '4', 0, ?, 'x', 0)"),
                    {j, QString::fromLatin1(typ)});
    }
    d.commit();
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

TEST_F(TestAktualizacji, EveryStartWorkOfTheUpgradeTakesLessThanATenthOfASecond)
{
    QTemporaryDir katalog;
    const db::ConnectionSettings s = ustawienia(katalog);
    BudowaBazy().utworzBaze(s);
    {
        db::Database d(QStringLiteral("DB_WYPELNIENIE"));
        d.setSettings(s);
        d.open();
        wypelnij(d);
    }
    m_baza.reset();   // the fixture's own database is not needed here

    auto start = [&s](bool zAktualizacja) {
        QElapsedTimer t;
        t.start();
        db::Database dbjb(QStringLiteral("DB_JB"));
        dbjb.setSettings(s);
        dbjb.open();
        db::Database dbi(QStringLiteral("DBi_JB"));
        dbi.setSettings(s);
        dbi.open();
        QString wersja = pomoc::tekst(pomoc::wartosc(dbjb, QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = 'WerPl'")));
        if (zAktualizacja) {
            TKontekstAktualizacji k;
            k.DB_JB = &dbjb;
            k.DBi_JB = &dbi;
            TAktualizacjaBazy a(k);
            a.UpgradeDATAInterbase(wersja);
            a.UpgradeDATA(wersja);
        }
        EXPECT_EQ(wersja, WersjaBazy());
        return double(t.nsecsElapsed()) / 1e6;
    };
    start(true);   // warm the file cache and the code
    QList<double> bez, z;
    for (int i = 0; i < 7; ++i) {
        bez << start(false);
        z << start(true);
    }
    const double mBez = mediana(bez), mZ = mediana(z);
    std::printf("[ bench    ] bench_drabina: ratio %s %.2f (start with the upgrade %.1f ms / without it %.1f ms, added %.1f ms, "
                "medians of 7)\n",
                qPrintable(testing_support::engineName()), mZ / mBez, mZ, mBez, mZ - mBez);
    // The best of the runs, so that a machine busy with other work does not decide.
    const double dodane = *std::min_element(z.begin(), z.end()) - *std::min_element(bez.begin(), bez.end());
    EXPECT_LT(dodane, 100.0);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}
