// How long the upgrade's work of every start takes on the pre-built database
// of an installation with 50 units and one year of reports, against the same
// start without it (opening both connections and reading the recorded
// version). Prints both times and their ratio; the work must not add more
// than a tenth of a second. Then the upgrade's work alone: a quick start (the
// record of the last start matches) must take at most 5 ms; a start after a
// report was saved and a start that does everything (another build's record)
// are printed beside it. Then the whole ladder from the oldest threshold on a
// database of 5,000 report headers, and the start after it (the first that
// runs the repairs of every start there).
//
// The short run in the normal suite (ORVENA_BENCH_KROTKO=1): 5 units, 50
// report headers, one turn, no time judged.
#include "PomocTestow.h"
#include "support/Pomiar.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "dbupgrade/BudowaBazy.h"

#include <QElapsedTimer>
#include <functional>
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

// The units (50), the twelve months and four quarters of 2019, the reports
// of each unit in each period, the Rb-3x plans.
int liczbaJednostek()
{
    return testing_support::wielkoscPomiaru(50, 5);
}

// Runs of each side.
int przebiegow()
{
    return testing_support::wielkoscPomiaru(7, 1);
}

void wypelnij(db::Database &d)
{
    using pomoc::wykonaj;
    d.startTransaction();
    wykonaj(d, QStringLiteral("INSERT INTO PARAMS (IDJST, TYPJST, WK, PK, GK, GT, PT, NAZWA) VALUES (1061, 'G', '02', '01', '01', '1', '1', 'Gmina')"));
    const QStringList okresy = {"A", "B", "1", "D", "E", "2", "G", "H", "3", "J", "K", "4"};
    int idspraw = 0;
    for (int j = 1; j <= liczbaJednostek(); ++j) {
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
    for (int i = 0; i < przebiegow(); ++i) {
        bez << start(false);
        z << start(true);
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
    if (HasFailure())
        return;
    const double mBez = mediana(bez), mZ = mediana(z);
    std::printf("[ bench    ] bench_drabina: ratio %s %.2f (start with the upgrade %.1f ms / without it %.1f ms, added %.1f ms, "
                "medians of %d)\n",
                qPrintable(testing_support::engineName()), mZ / mBez, mZ, mBez, mZ - mBez, int(z.size()));
    // The best of the runs, so that a machine busy with other work does not decide.
    const double dodane = *std::min_element(z.begin(), z.end()) - *std::min_element(bez.begin(), bez.end());
    if (!testing_support::krotkiPomiar())
        EXPECT_LT(dodane, 100.0);
}

TEST_F(TestAktualizacji, AQuickStartsUpgradeWorkTakesAtMostFiveMilliseconds)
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
    m_baza.reset();

    db::Database dbjb(QStringLiteral("DB_JB"));
    dbjb.setSettings(s);
    dbjb.open();
    db::Database dbi(QStringLiteral("DBi_JB"));
    dbi.setSettings(s);
    dbi.open();
    // The upgrade's work of one start, after `przygotuj` (not timed).
    auto praca = [&](const std::function<void()> &przygotuj) {
        przygotuj();
        QElapsedTimer t;
        t.start();
        TKontekstAktualizacji k;
        k.DB_JB = &dbjb;
        k.DBi_JB = &dbi;
        TAktualizacjaBazy a(k);
        QString wersja = WersjaBazy();
        a.UpgradeDATAInterbase(wersja);
        a.UpgradeDATA(wersja);
        return double(t.nsecsElapsed()) / 1e6;
    };
    const auto nic = [] {};
    int podtyp = 100000;
    // A new report version takes its id from the generator, as a save does
    // (the filling wrote its ids itself).
    const auto zapisSprawozdania = [&] {
        const qint64 id = dbjb.generatorNext(QStringLiteral("GEN_JBSPRAWOZD"), 1) + 100000;
        pomoc::wykonaj(dbjb, QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                            "VALUES (?, 1, 1061, '19', '4', 0, 'D', ?, 0, 0)"),
                       {id, ++podtyp});
    };
    const auto innaBudowa = [&] {
        pomoc::wykonaj(dbjb, QStringLiteral("UPDATE CONF SET PARSTR = 'x' WHERE KOD = ?"), {TAktualizacjaBazy::KodSzybkiegoStartu()});
    };
    praca(nic);   // the rows of the filling: the first start looks at them and records
    praca(nic);   // warm
    QList<double> szybki, poZapisie, pelny;
    for (int i = 0; i < przebiegow(); ++i) {
        szybki << praca(nic);
        poZapisie << praca(zapisSprawozdania);
        pelny << praca(innaBudowa);
    }
    std::printf("[ bench    ] bench_drabina: upgrade work of a start %s: quick %.1f ms, after a report was saved %.1f ms, "
                "everything %.1f ms (medians of %d)\n",
                qPrintable(testing_support::engineName()), mediana(szybki), mediana(poZapisie), mediana(pelny),
                int(szybki.size()));
    if (!testing_support::krotkiPomiar())
        EXPECT_LT(*std::min_element(szybki.begin(), szybki.end()), 5.0);
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(TestAktualizacji, TheWholeLadderFromTheOldestThresholdOnFiveThousandReportHeaders)
{
    const QString najstarsza = QStringLiteral("2.6");
    {
        TKontekstAktualizacji k;
        k.DB_JB = &baza();
        const QList<aktualizacja::TKrok> brak = TAktualizacjaBazy(k).BrakujaceKroki(najstarsza);
        if (!brak.isEmpty())
            GTEST_SKIP() << "the ladder does not carry \"" << brak.first().prog.toStdString() << ": " << brak.first().nazwa.toStdString()
                         << "\" yet (" << brak.size() << " steps missing)";
    }
    BudowaBazy b;
    b.ustawWersje(najstarsza);
    b.zbuduj(baza());
    const auto naglowki = SchemaCatalogue().tableAt(QStringLiteral("JBSPRAWOZD"), najstarsza);
    ASSERT_TRUE(naglowki);
    baza().startTransaction();
    // Ten years of 500 headers: 50 units, four quarters, ten types, five
    // versions of each report (the key of a header is unique).
    const QStringList typy = {"D", "W", "Z", "N", "RB33", "RB50", "RB34", "RB30", "RB31", "RB32"};
    const int naglowkow = testing_support::wielkoscPomiaru(5000, 50);
    for (int i = 0; i < naglowkow; ++i) {
        QStringList kolumny = {"IDSPRAW", "ID_JB", "ID_JST", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA"};
        QVariantList wartosci = {i + 1, 1 + i % 50, 1061, QStringLiteral("%1").arg(5 + i / 500, 2, 10, QLatin1Char('0')),
                                 QString::number(1 + i % 4), 0, typy.at(i % typy.size()), 0, i % 500 / 100};
        QStringList znaki;
        for (int n = kolumny.size() - 1; n >= 0; --n)
            if (!naglowki->column(kolumny.at(n))) {
                kolumny.removeAt(n);
                wartosci.removeAt(n);
            }
        for (qsizetype n = 0; n < kolumny.size(); ++n)
            znaki << QStringLiteral("?");
        pomoc::wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWOZD (%1) VALUES (%2)").arg(kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))),
                       wartosci);
    }
    baza().commit();
    const std::unique_ptr<db::Database> dbi = m_baza->second();
    // One start's upgrade work; the stop's message, if any.
    QString komunikat;
    auto start = [&](const QString &od) {
        QElapsedTimer t;
        t.start();
        TKontekstAktualizacji k;
        k.DB_JB = &baza();
        k.DBi_JB = dbi.get();
        QString wersja = od;
        komunikat.clear();
        try {
            TAktualizacjaBazy a(k);
            a.UpgradeDATAInterbase(wersja);
            a.UpgradeDATA(wersja);
        } catch (const ZatrzymanieTestowe &z) {
            komunikat = z.komunikat;
        }
        return double(t.nsecsElapsed()) / 1e6;
    };
    // The oldest databases end with the restart stop after recording; the
    // next start runs the repairs of every start on what the ladder made.
    const double drabina = start(najstarsza);
    EXPECT_EQ(komunikat, aktualizacja::KomunikatRestartu());
    EXPECT_EQ(wersjaZapisana(), WersjaBazy());
    const double nastepny = start(wersjaZapisana());
    EXPECT_EQ(komunikat, QString());
    std::printf("[ bench    ] bench_drabina: the whole ladder from %s on %d report headers %s: %.0f ms, the start after it %.0f ms\n",
                qPrintable(najstarsza), naglowkow, qPrintable(testing_support::engineName()), drabina, nastepny);
    EXPECT_EQ(wersjaZapisana(), WersjaBazy());
}
