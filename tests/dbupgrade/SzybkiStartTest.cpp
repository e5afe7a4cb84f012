// The rules around the two ladders: the refusal of a database that is not
// one of this program's, the one transaction of both ladders on the local
// storage, the record of the quick start (what a start of the same build on
// an unchanged database skips, and what makes it look again), and two full
// starts on the pre-built database that change nothing, the server's table
// formats included.
#include "PomocTestow.h"

#include "core/schema/SchemaCatalogue.h"
#include "core/schema/WersjaBazy.h"
#include "dbupgrade/AktualizacjaBazy.h"
#include "platform/base/Errors.h"
#include "platform/db/Introspection.h"
#include "support/ObcaTransakcja.h"
#include "support/StanSesjiTestu.h"

#include <functional>

using aktualizacja::Porazka;
using aktualizacja::Rodzaj;
using aktualizacja::TKrok;
using pomoc::liczba;
using pomoc::tekst;
using pomoc::wartosc;
using pomoc::wykonaj;

namespace {

TKrok krok(const char *prog, Porazka p, std::function<bool(TAktualizacjaBazy &)> f)
{
    TKrok k;
    k.prog = QString::fromLatin1(prog);
    k.nazwa = QStringLiteral("krok %1").arg(k.prog);
    k.rodzaj = Rodzaj::Obie;
    k.porazka = p;
    k.krok = std::move(f);
    return k;
}

// The first line at which two dumps part, for the failure message.
std::string roznica(const QString &a, const QString &b)
{
    const QStringList la = a.split(QLatin1Char('\n')), lb = b.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(la.size(), lb.size()); ++i)
        if (la.value(i) != lb.value(i))
            return QStringLiteral("line %1:\n- %2\n+ %3").arg(i).arg(la.value(i).left(300), lb.value(i).left(300)).toStdString();
    return {};
}

} // namespace

class SzybkiStart : public TestAktualizacji {
protected:
    TKontekstAktualizacji kontekst()
    {
        TKontekstAktualizacji k;
        k.DB_JB = &baza();
        return k;
    }
    // One start: the first pass and the main ladder; the stop's message, if any.
    static QString start(TAktualizacjaBazy &a, QString wersja)
    {
        try {
            a.UpgradeDATAInterbase(wersja);
            a.UpgradeDATA(wersja);
        } catch (const ZatrzymanieTestowe &z) {
            return z.komunikat;
        }
        return {};
    }
    QString rekord()
    {
        return tekst(wartosc(baza(), QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = ?"), {TAktualizacjaBazy::KodSzybkiegoStartu()}));
    }
    int liczbaRekordow()
    {
        return liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = '%1'").arg(TAktualizacjaBazy::KodSzybkiegoStartu()));
    }
};

// ---- a database of another program --------------------------------------------------------------

TEST_F(SzybkiStart, ADatabaseWithNeitherVersionRowIsRefusedAsNotOneOfThisProgramsBeforeAnythingChanges)
{
    const QString obcaBaza = QStringLiteral("nie jest bazą programu Marvesa");
    const struct {
        const char *opis;
        std::function<void(db::Database &)> przygotuj;
        bool odmowa;
    } przypadki[] = {
        {"an empty database", [](db::Database &) {}, true},
        {"a CONF table of another program",
         [](db::Database &d) {
             wykonaj(d, QStringLiteral("CREATE TABLE CONF (KOD VARCHAR(6), OPIS VARCHAR(50), PARSTR VARCHAR(255))"));
             wykonaj(d, QStringLiteral("INSERT INTO CONF (KOD, OPIS, PARSTR) VALUES ('Wersja', 'Inny program', '7.1')"));
         },
         true},
        {"the program's database whose version rows were removed",
         [this](db::Database &) {
             zbudujBaze();
             wykonaj(baza(), QStringLiteral("DELETE FROM CONF WHERE KOD IN ('WerPl', 'WerP')"));
         },
         true},
        // An empty version in a row of this program runs every threshold: the
        // database is brought up to the program's version, not refused.
        {"the program's database with an empty version",
         [this](db::Database &) {
             zbudujBaze();
             wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = '' WHERE KOD IN ('WerPl', 'WerP')"));
         },
         false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        m_baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
        p.przygotuj(baza());
        const QString przed = pomoc::zrzut(baza());
        TAktualizacjaBazy a(kontekst());
        const QString komunikat = start(a, QString());
        EXPECT_EQ(komunikat.contains(obcaBaza), p.odmowa) << komunikat.toStdString();
        if (p.odmowa) {
            EXPECT_EQ(pomoc::zrzut(baza()), przed);
        } else {
            EXPECT_EQ(wersjaZapisana(), WersjaBazy());
        }
    }
}

// ---- one transaction on the local storage -------------------------------------------------------------

TEST_F(SzybkiStart, OnTheLocalStorageAFatalStopOfTheMainLadderTakesBackWhatTheFirstPassWrote)
{
    zbudujBaze();
    wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = '3.6' WHERE KOD IN ('WerPl', 'WerP')"));
    auto dopisz = [](const char *kod) {
        return [kod](TAktualizacjaBazy &a) {
            wykonaj(a.Baza(), QStringLiteral("INSERT INTO CONF (KOD, OPIS) VALUES (?, 'test')"), {QString::fromLatin1(kod)});
            return true;
        };
    };
    const QList<TKrok> pierwszy = {krok("3.7", Porazka::Krytyczna, dopisz("PIERW"))};
    const struct {
        const char *opis;
        QList<TKrok> drabina;
        bool zUpgradeData;
        bool zostaje;   // the first pass's row after the start
    } przypadki[] = {
        {"the main ladder stops", {krok("3.8", Porazka::Krytyczna, [](TAktualizacjaBazy &) { return false; })}, true,
         pomoc::serwer()},
        {"the main ladder is never called", {krok("3.8", Porazka::Krytyczna, dopisz("DRAB"))}, false, pomoc::serwer()},
        {"both ladders run", {krok("3.8", Porazka::Krytyczna, dopisz("DRAB"))}, true, true},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // The database as before the start: the server's record of how far a
        // start got goes too.
        wykonaj(baza(), QStringLiteral("DELETE FROM CONF WHERE OPIS = 'test' OR KOD = ?"), {TAktualizacjaBazy::KodPostepu()});
        {
            TAktualizacjaBazy a(kontekst(), pierwszy, p.drabina, {});
            QString w = QStringLiteral("3.6");
            try {
                a.UpgradeDATAInterbase(w);
                if (p.zUpgradeData)
                    a.UpgradeDATA(w);
            } catch (const ZatrzymanieTestowe &) {
            }
        }
        EXPECT_FALSE(baza().inTransaction());
        EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = 'PIERW'")), p.zostaje ? 1 : 0);
        // The server committed the first pass: the next start goes on after it.
        const QStringList postep = tekstem(QStringLiteral("SELECT PARSTR FROM CONF WHERE KOD = ?"), {TAktualizacjaBazy::KodPostepu()});
        EXPECT_EQ(postep, pomoc::serwer() && p.zostaje && !QString::fromLatin1(p.opis).startsWith(QStringLiteral("both"))
                              ? QStringList({QStringLiteral("3.6|D|0")})
                              : QStringList());
    }
    EXPECT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM CONF WHERE KOD = 'DRAB'")), 1);
}

// ---- the quick start ----------------------------------------------------------------------------------

TEST_F(SzybkiStart, TheDeliveredDatabaseStartsQuicklyAndWritesNothing)
{
    zbudujBaze();
    ASSERT_EQ(liczbaRekordow(), 1);
    const QString przed = pomoc::zrzut(baza()) + rekord();
    for (int n = 1; n <= 2; ++n) {
        TAktualizacjaBazy a(kontekst());
        EXPECT_EQ(start(a, WersjaBazy()), QString());
        EXPECT_TRUE(a.SzybkiStart()) << "start " << n;
        EXPECT_TRUE(a.BezZmianDanych()) << "start " << n;
        EXPECT_EQ(pomoc::zrzut(baza()) + rekord(), przed) << "start " << n;
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// On the server each transaction writes the database's header page
// synchronously, so the upgrade's work of a quick start keeps to one.
TEST_F(SzybkiStart, OnTheServerAQuickStartTakesOneTransaction)
{
    if (!pomoc::serwer())
        GTEST_SKIP() << "the local storage counts no transactions";
    zbudujBaze();
    // Each read of the counter is a transaction of its own.
    const auto nastepna = [this] { return liczba(baza(), QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE")); };
    for (int n = 1; n <= 2; ++n) {
        const int a = nastepna(), b = nastepna();
        TAktualizacjaBazy drabina(kontekst());
        EXPECT_EQ(start(drabina, WersjaBazy()), QString());
        ASSERT_TRUE(drabina.SzybkiStart()) << "start " << n;
        EXPECT_EQ(nastepna() - b - (b - a), 1) << "start " << n;
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(SzybkiStart, WhatChangedSinceTheRecordDecidesWhatTheNextStartLooksAt)
{
    const bool serwer = pomoc::serwer();
    const struct {
        const char *opis;
        std::function<void(db::Database &)> zmiana;
        bool szybki;          // the structure steps skipped
        bool bezDanych;       // the report steps skipped too
        const char *sprawdz;  // a look whose answer is 1 after the start
    } przypadki[] = {
        {"nothing", [](db::Database &) {}, true, true, nullptr},
        {"a report saved: its empty Rb-34 section is repaired",
         [](db::Database &d) {
             wykonaj(d, QStringLiteral("INSERT INTO JBSPRAWOZD (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                       "VALUES (1, 7, '19', '4', 0, 'RB34', 5, 0, 0)"));
             wykonaj(d, QStringLiteral("INSERT INTO JBRB34 (IDSPRAW, ROK, DZIAL, ROZDZIAL) VALUES (1, '19', NULL, '80101')"));
         },
         true, false, "SELECT COUNT(*) FROM JBRB34 WHERE DZIAL = '' AND ROZDZIAL = ''"},
        {"an index the repairs read was dropped: it is made again",
         [](db::Database &d) { wykonaj(d, QStringLiteral("DROP INDEX JBDOP_IDJB")); }, false, false,
         "SELECT 1 FROM RDB$DATABASE"},
        {"the installation got its JST", [](db::Database &d) {
             wykonaj(d, QStringLiteral("INSERT INTO PARAMS (IDJST, TYPJST, WK, PK, GK, GT, PT, NAZWA) "
                                       "VALUES (1061, 'G', '02', '01', '01', '1', '1', 'Gmina')"));
         },
         false, false, nullptr},
        {"a rule of the P report was removed by hand: it stays removed while nothing else changes",
         [](db::Database &d) { wykonaj(d, QStringLiteral("DELETE FROM JBS_BLEDY WHERE FUNKCJA = 'P_U1_3'")); }, true, true,
         "SELECT COUNT(*) + 1 FROM JBS_BLEDY WHERE FUNKCJA = 'P_U1_3'"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        m_baza = std::make_unique<testing_support::TempDatabase>(QStringLiteral("DB_JB"));
        UstawBazySesji(&baza());
        zbudujBaze();
        p.zmiana(baza());
        {
            TAktualizacjaBazy a(kontekst());
            EXPECT_EQ(start(a, WersjaBazy()), QString());
            EXPECT_EQ(a.SzybkiStart(), p.szybki);
            EXPECT_EQ(a.BezZmianDanych(), p.bezDanych);
        }
        if (p.sprawdz) {
            QString sql = QString::fromLatin1(p.sprawdz);
            if (!serwer)
                sql.replace(QStringLiteral(" FROM RDB$DATABASE"), QString());
            EXPECT_EQ(liczba(baza(), sql), 1);
        }
        if (QString::fromLatin1(p.opis).startsWith(QLatin1String("an index")))
            EXPECT_TRUE(baza().structure().indexExists(QStringLiteral("JBDOP_IDJB")));
        // The start wrote what it found: the next one is quick and writes nothing.
        const QString po = pomoc::zrzut(baza()) + rekord();
        TAktualizacjaBazy nastepny(kontekst());
        EXPECT_EQ(start(nastepny, WersjaBazy()), QString());
        EXPECT_TRUE(nastepny.SzybkiStart());
        EXPECT_TRUE(nastepny.BezZmianDanych());
        EXPECT_EQ(pomoc::zrzut(baza()) + rekord(), po);
    }
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(SzybkiStart, AStartInWhichAStepFailedLeavesNoRecordSoTheNextDoesEverything)
{
    zbudujBaze();
    int proby = 0;
    QList<TKrok> naprawy = aktualizacja::NaprawyKazdegoStartu();
    // A repair that fails at its first run only.
    TKrok zawodny = krok("", Porazka::Ignorowana, [&proby](TAktualizacjaBazy &) {
        if (++proby == 1)
            throw EAbstractError(QStringLiteral("awaria"));
        return true;
    });
    naprawy.insert(0, zawodny);
    auto uruchom = [&] {
        TAktualizacjaBazy a(kontekst(), aktualizacja::KrokiPierwszegoPrzebiegu(), aktualizacja::KrokiDrabiny(), naprawy);
        EXPECT_EQ(start(a, WersjaBazy()), QString());
        return a.SzybkiStart();
    };
    // Another build's record: everything runs; the failure leaves no record.
    EXPECT_FALSE(uruchom());
    EXPECT_EQ(proby, 1);
    EXPECT_EQ(liczbaRekordow(), 0);
    // Everything runs again, now without a failure, and is recorded.
    EXPECT_FALSE(uruchom());
    EXPECT_EQ(proby, 2);
    EXPECT_EQ(liczbaRekordow(), 1);
    EXPECT_TRUE(uruchom());
    EXPECT_EQ(proby, 2);
    // The program's own build does not take that build's record.
    TAktualizacjaBazy program(kontekst());
    EXPECT_EQ(start(program, WersjaBazy()), QString());
    EXPECT_FALSE(program.SzybkiStart());
}

TEST_F(SzybkiStart, TwoFullStartsOnThePreBuiltDatabaseChangeNothingNorGrowTheServersTableFormats)
{
    // Without the record every step of every start runs: the steps above the
    // program's version ("4.1.0" among them) too.
    zbudujBaze();
    const QString przed = pomoc::zrzut(baza());
    const QMap<QString, int> formaty = pomoc::serwer() ? pomoc::formatyTabel(baza()) : QMap<QString, int>();
    for (int n = 1; n <= 2; ++n) {
        // A record of another build.
        wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = 'x' WHERE KOD = ?"), {TAktualizacjaBazy::KodSzybkiegoStartu()});
        TAktualizacjaBazy a(kontekst());
        EXPECT_EQ(start(a, WersjaBazy()), QString());
        EXPECT_FALSE(a.SzybkiStart());
        const QString po = pomoc::zrzut(baza());
        EXPECT_TRUE(po == przed) << "start " << n << ", " << roznica(przed, po);
        if (pomoc::serwer()) {
            EXPECT_EQ(pomoc::formatyTabel(baza()), formaty) << "start " << n;
        }
    }
    // The buffer identifier stands last in the four tables "4.1.0" looks at.
    for (const char *t : {"BUF_JBW2", "BUF_JBW2SUM"})
        EXPECT_EQ(pomoc::kolumny(baza(), QString::fromLatin1(t)).last(), QStringLiteral("BUF_ID")) << t;
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

TEST_F(SzybkiStart, AfterASaveElsewhereTheStartLooksAtTheReportsWithoutWaitingForAnotherProgramsWriteLock)
{
    if (pomoc::serwer())
        GTEST_SKIP() << "the local storage's write lock";
    zbudujBaze();
    const QString rekordPrzed = rekord();
    // Another workstation saved a report: its id came from the generator.
    const qint64 id = baza().generatorNext(QStringLiteral("GEN_JBSPRAWOZD"), 1);
    wykonaj(baza(), QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                   "VALUES (?, 1, 7, '19', '4', 0, 'D', 0, 0, 0)"),
            {id});
    {
        // ... and is saving again while this workstation starts.
        testing_support::ObcaTransakcja obca(baza().settings(),
                                             {QStringLiteral("INSERT INTO ZDARZEN (ID_ZD, TYP, KOMENTARZ) VALUES (999, 'TEST', 'zapis')")}, 20000);
        testing_support::CzekanieNaBlokade czekanie;
        TAktualizacjaBazy a(kontekst());
        EXPECT_EQ(start(a, WersjaBazy()), QString());
        EXPECT_FALSE(czekanie.czekano());
        obca.zwolnij();
        EXPECT_FALSE(obca.czekanoNaNia());
        EXPECT_TRUE(a.SzybkiStart());
        EXPECT_FALSE(a.BezZmianDanych());
    }
    // The record could not be written then; the next start writes it.
    EXPECT_EQ(rekord(), rekordPrzed);
    {
        TAktualizacjaBazy a(kontekst());
        EXPECT_EQ(start(a, WersjaBazy()), QString());
        EXPECT_FALSE(a.BezZmianDanych());
    }
    EXPECT_NE(rekord(), rekordPrzed);
    TAktualizacjaBazy a(kontekst());
    EXPECT_EQ(start(a, WersjaBazy()), QString());
    EXPECT_TRUE(a.BezZmianDanych());
    EXPECT_TRUE(dialogs->messages().isEmpty());
}

// A database made by a build that shipped fewer of the program's own rules
// (the sums of its forms' captions and rows, origin "JB"): that build's start
// recorded its quick start; the first start of this build looks again and
// the database ends with the rules a new one is delivered with; the next
// start is quick. So for every such rule missing, and for the rules of the
// year's receivables and liabilities reports of 2007 (in force on the day
// after 2007 only) missing beside the same-named rules of the quarters,
// which it has.
TEST_F(SzybkiStart, ADatabaseOfABuildWithoutTheProgramsNewRulesGetsThemAtTheFirstStartOfThisBuild)
{
    zbudujBaze();
    const QString reguly = QStringLiteral("SELECT TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, ZAZNACZ, SPRAWOZDAN, DPOCZ, DKON "
                                          "FROM JBS_BLEDY WHERE ZRODLO = 'JB' ORDER BY TYPSPR, FUNKCJA, KOLEJN");
    const QStringList wzor = tekstem(reguly);
    for (const char *f : {"U_G_SUMA", "RB31_H_SUMA", "RB33_S_SUMA", "RB34_N_SUMA", "RB50_SUMY_ROZDZ", "RBZZ_SUMY_DU", "PRBN_N_SUMA_KO"})
        EXPECT_TRUE(std::any_of(wzor.cbegin(), wzor.cend(), [&](const QString &w) { return w.contains(QLatin1Char('|') + QLatin1String(f) + QLatin1Char('|')); }))
            << f;
    const QString rok2007 = QStringLiteral("TYPSPR IN ('N', 'Z') AND DPOCZ = '2008-01-01' AND DKON = '2008-01-01'");
    ASSERT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE ZRODLO = 'JB' AND ") + rok2007), 12 + 5);

    using Wiersz = QList<std::optional<QString>>;
    const struct {
        const char *opis;
        QString warunek;   // of the rows the earlier build lacked
        std::function<bool(const db::schema::CsvData &, const Wiersz &)> brak;
    } przypadki[] = {
        {"every rule of the program's own", QStringLiteral("ZRODLO = 'JB'"),
         [](const db::schema::CsvData &d, const Wiersz &w) {
             return w.value(d.header.indexOf(QStringLiteral("ZRODLO"))).value_or(QString()) == QLatin1String("JB");
         }},
        {"the rules of the year's reports of 2007", QStringLiteral("ZRODLO = 'JB' AND ") + rok2007,
         [](const db::schema::CsvData &d, const Wiersz &w) {
             const auto pole = [&](const char *n) { return w.value(d.header.indexOf(QLatin1String(n))).value_or(QString()); };
             return pole("ZRODLO") == QLatin1String("JB") && (pole("TYPSPR") == QLatin1String("N") || pole("TYPSPR") == QLatin1String("Z"))
                 && pole("DPOCZ") == QLatin1String("2008-01-01") && pole("DKON") == QLatin1String("2008-01-01");
         }},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        wykonaj(baza(), QStringLiteral("DELETE FROM JBS_BLEDY WHERE ") + p.warunek);

        // The earlier build: its rule dictionary without them.
        TKontekstAktualizacji wczesniejsza = kontekst();
        wczesniejsza.DaneStartowe = [&p](const QString &tabela) {
            std::optional<db::schema::CsvData> d = SchemaSeed(tabela);
            if (d && tabela == QLatin1String("JBS_BLEDY")) {
                const db::schema::CsvData &dane = *d;
                d->rows.removeIf([&](const Wiersz &w) { return p.brak(dane, w); });
            }
            return d;
        };
        {
            TAktualizacjaBazy a(wczesniejsza);
            wykonaj(baza(), QStringLiteral("UPDATE CONF SET PARSTR = 'x' WHERE KOD = ?"), {TAktualizacjaBazy::KodSzybkiegoStartu()});
            EXPECT_EQ(start(a, WersjaBazy()), QString());
        }
        ASSERT_EQ(liczba(baza(), QStringLiteral("SELECT COUNT(*) FROM JBS_BLEDY WHERE ") + p.warunek), 0);
        {
            TAktualizacjaBazy a(wczesniejsza);
            EXPECT_EQ(start(a, WersjaBazy()), QString());
            EXPECT_TRUE(a.SzybkiStart());
        }

        // This build.
        {
            TAktualizacjaBazy a(kontekst());
            EXPECT_EQ(start(a, WersjaBazy()), QString());
            EXPECT_FALSE(a.SzybkiStart());
        }
        EXPECT_EQ(tekstem(reguly), wzor);
        TAktualizacjaBazy a(kontekst());
        EXPECT_EQ(start(a, WersjaBazy()), QString());
        EXPECT_TRUE(a.SzybkiStart());
        EXPECT_TRUE(dialogs->messages().isEmpty());
    }
}
