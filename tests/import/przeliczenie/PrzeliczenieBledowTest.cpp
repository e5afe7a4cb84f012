// The recount of the findings of buffered reports: what it reads (the
// workstation's buffered rows only), what it writes (BUF_JBBLEDY rows under
// the workstation's BUF_ID and the counts of BUF_JBSPRAWOZD), what it keeps
// (ZDARZIMP, other workstations' rows, the main tables) and a run that fails.
#include "../BazaImportu.h"

#include "import/przeliczenie/PrzeliczenieBledow.h"
#include "platform/base/Errors.h"
#include "reports/framework/TypyTestowe.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "support/StanSesjiTestu.h"

#include <tuple>

namespace {
constexpr int kBuf = 7, kObcy = 8;
}

class PrzeliczenieBledowTest : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        ZadeklarujTypyTestowe();
        // The sources the buffered reports are verified over, as their families declare them.
        for (const auto &[kod, zrodlo, tabela] : {std::tuple{"P", "P2", "JBP2"}, std::tuple{"U", "U2", "JBU2"}}) {
            OpisTypuSprawozdania o = *TypySprawozdan::Opis(QLatin1String(kod));
            o.zrodlaBufora = {{QLatin1String(zrodlo), QLatin1String(tabela)}};
            TypySprawozdan::Zadeklaruj(o);
        }
        UstawBazySesji(&baza(), &baza());
        sql(QStringLiteral("DELETE FROM JBS_BLEDY"));
        sql(QStringLiteral("DELETE FROM JBS_BLEDYPL"));
        modul = std::make_unique<TDataModule1JB>();
        skrypt(QStringLiteral("function P_R(a) { return '1#2#='; }\n"
                              "function U_R(a) { return U2.pole('G') + '#0#='; }\n"
                              "function PRBZ_R(a) { return PRBZF.pole('F1') + '#' + PRBZ.pole('E') + '#='; }\n"));
        for (const char *t : {"P", "U", "PRBZ"})
            regula(QString::fromLatin1(t));
    }
    void TearDown() override
    {
        modul.reset();
        UstawStanSesji(TStanSesji());
        BazaImportu::TearDown();
    }

    void skrypt(const QString &tekst)
    {
        QFile f(m_skrypty.filePath(QStringLiteral("definicjaJB.pas")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tekst.toUtf8());
    }
    void regula(const QString &typ)
    {
        sql(QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, SPRAWOZDAN, TYP, "
                           "PRZEKAZ, ZRODLO, DPOCZ, DKON) VALUES (?, 'R1', 1, ?, 'R1', 'Treść', 'W', 'GMPW', 'B', '1', 'MF', ?, ?)"),
            {typ, typ + QStringLiteral("_R"), QDate(2001, 1, 1), QDate(2080, 12, 31)});
    }
    // A buffered header with counts 9/9/9 and one finding of an earlier run.
    void naglowek(int id, const QString &typ, int bufId = kBuf, int zdarzImp = 0)
    {
        sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (BUF_ID, IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                           "WERSJA, CZAST, ZDARZIMP, COUNTB, COUNTO, COUNTI) VALUES (?, ?, -1, ?, '19', '4', 0, ?, 0, ?, 0, ?, 9, 9, 9)"),
            {bufId, id, kJst, typ, id, zdarzImp});
        sql(QStringLiteral("INSERT INTO BUF_JBBLEDY (BUF_ID, FORM, POLE, KOLEJN, IDSPRAW, LEWA) VALUES (?, ?, 'STARY', 1, ?, -1)"),
            {bufId, typ, id});
    }
    // A buffered row of the period with an amount (G of the lost-revenue rows, A1WP of the tax rows).
    void wiersz(const QString &tabela, int id, double kwota, int bufId = kBuf)
    {
        static int idd = 1000;
        const QString kolumna = tabela == QLatin1String("BUF_JBU2") ? QStringLiteral("G") : QStringLiteral("A1WP");
        sql(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (IDD, BUF_ID, IDSPRAW, ID_JB, ROK, KWARTAL, ") + kolumna
                + QStringLiteral(") VALUES (?, ?, ?, -1, '19', '4', ?)"),
            {++idd, bufId, id, kwota});
    }
    QList<int> ilosci(int id, int bufId = kBuf)
    {
        const auto w = wiersze(QStringLiteral("SELECT COUNTB, COUNTO, COUNTI FROM BUF_JBSPRAWOZD WHERE IDSPRAW = ? AND BUF_ID = ?"),
                               {id, bufId});
        return w.isEmpty() ? QList<int>() : QList<int>{w[0][0].toInt(), w[0][1].toInt(), w[0][2].toInt()};
    }
    // LEWA of the findings of a buffered report, ordered.
    QList<double> lewe(int id, int bufId = kBuf)
    {
        QList<double> l;
        for (const auto &w : wiersze(QStringLiteral("SELECT LEWA FROM BUF_JBBLEDY WHERE IDSPRAW = ? AND BUF_ID = ? ORDER BY LEWA"),
                                     {id, bufId}))
            l << w[0].toDouble();
        return l;
    }
    int przelicz(std::function<bool(const QVariantMap &)> filtr = {})
    {
        import::PrzeliczenieBledow p(baza(), *modul, kBuf);
        p.PlikSkryptu = m_skrypty.filePath(QStringLiteral("definicjaJB.pas"));
        p.FiltrListy = std::move(filtr);
        postep.clear();
        p.Postep = [this](int zrobione, int wszystkie) { postep << std::make_pair(zrobione, wszystkie); };
        return p.PrzeliczBledy();
    }

    std::unique_ptr<TDataModule1JB> modul;
    QList<std::pair<int, int>> postep;
    QTemporaryDir m_skrypty;
};

TEST_F(PrzeliczenieBledowTest, FindingsComeFromTheWorkstationsBufferedRowsAndReplaceItsFindingsAndCounts)
{
    naglowek(11, QStringLiteral("U"), kBuf, -1);
    wiersz(QStringLiteral("BUF_JBU2"), 11, 5);
    wiersz(QStringLiteral("BUF_JBU2"), 11, 3);
    // Another workstation's report and rows under the same IDSPRAW, and the
    // main tables' report of that IDSPRAW: never read, never written.
    naglowek(12, QStringLiteral("U"), kObcy);
    wiersz(QStringLiteral("BUF_JBU2"), 12, 60, kObcy);
    wiersz(QStringLiteral("BUF_JBU2"), 11, 70, kObcy);
    sql(QStringLiteral("INSERT INTO JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST, "
                       "COUNTB, COUNTO, COUNTI) VALUES (11, 1, ?, '19', '4', 0, 'U', 0, 1, 0, 4, 4, 4)"),
        {kJst});
    sql(QStringLiteral("INSERT INTO JBU2 (IDD, IDSPRAW, ID_JB, ROK, KWARTAL, G) VALUES (5000, 11, 1, '19', '4', 80)"));

    EXPECT_EQ(przelicz(), 1);

    EXPECT_EQ(lewe(11), QList<double>({3, 5}));
    EXPECT_EQ(ilosci(11), QList<int>({2, 0, 0}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT ZDARZIMP FROM BUF_JBSPRAWOZD WHERE IDSPRAW = 11 AND BUF_ID = ?"), {kBuf}), -1);
    // Every finding written carries the workstation's identifier.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBLEDY WHERE BUF_ID IS NULL OR BUF_ID NOT IN (?, ?)"), {kBuf, kObcy}), 0);
    // Another workstation's header and findings, and the main tables, as they were.
    EXPECT_EQ(lewe(12, kObcy), QList<double>({-1}));
    EXPECT_EQ(ilosci(12, kObcy), QList<int>({9, 9, 9}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBBLEDY")), 0);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNTB FROM JBSPRAWOZD WHERE IDSPRAW = 11")), 4);

    // A second run on the same module gives the same (no findings doubled).
    EXPECT_EQ(przelicz(), 1);
    EXPECT_EQ(lewe(11), QList<double>({3, 5}));
    EXPECT_EQ(ilosci(11), QList<int>({2, 0, 0}));
}

TEST_F(PrzeliczenieBledowTest, DebtByTitleLiabilitiesAreVerifiedOverTheirJoinedRows)
{
    naglowek(21, QStringLiteral("PRBZ"));
    sql(QStringLiteral("INSERT INTO BUF_JBPRBZE (IDD, BUF_ID, IDSPRAW, ROK, KWARTAL, E) VALUES (1, ?, 21, '2019', '4', 12.5)"), {kBuf});
    sql(QStringLiteral("INSERT INTO BUF_JBPRBZF (IDD, BUF_ID, IDSPRAW, ROK, KWARTAL, F1) VALUES (1, ?, 21, '2019', '4', 40)"), {kBuf});
    // Another workstation's second part of the same IDSPRAW joins nothing.
    sql(QStringLiteral("INSERT INTO BUF_JBPRBZF (IDD, BUF_ID, IDSPRAW, ROK, KWARTAL, F1) VALUES (2, ?, 21, '2019', '4', 99)"), {kObcy});

    EXPECT_EQ(przelicz(), 1);
    const auto b = wiersze(QStringLiteral("SELECT LEWA, PRAWA FROM BUF_JBBLEDY WHERE IDSPRAW = 21 AND BUF_ID = ?"), {kBuf});
    ASSERT_EQ(b.size(), 1);
    EXPECT_DOUBLE_EQ(b[0][0].toDouble(), 40);
    EXPECT_DOUBLE_EQ(b[0][1].toDouble(), 12.5);
    EXPECT_EQ(ilosci(21), QList<int>({1, 0, 0}));
}

TEST_F(PrzeliczenieBledowTest, OnlyTheHeadersTheListShowsAreRecountedAndTypesWithoutRowsAreSkipped)
{
    naglowek(31, QStringLiteral("P"));
    wiersz(QStringLiteral("BUF_JBP2"), 31, 1);
    naglowek(32, QStringLiteral("P"));
    wiersz(QStringLiteral("BUF_JBP2"), 32, 1);
    naglowek(33, QStringLiteral("NWS"));

    EXPECT_EQ(przelicz([](const QVariantMap &n) { return n.value(QStringLiteral("IDSPRAW")).toInt() != 32; }), 1);
    EXPECT_EQ(ilosci(31), QList<int>({1, 0, 0}));
    EXPECT_EQ(lewe(31), QList<double>({1}));
    // Hidden by the list, and a type with no rows to verify over: as they were.
    EXPECT_EQ(ilosci(32), QList<int>({9, 9, 9}));
    EXPECT_EQ(lewe(32), QList<double>({-1}));
    EXPECT_EQ(ilosci(33), QList<int>({9, 9, 9}));
    EXPECT_EQ(lewe(33), QList<double>({-1}));
    // The progress runs over the headers shown, the skipped one included, to its end.
    EXPECT_EQ(postep, (QList<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));
}

TEST_F(PrzeliczenieBledowTest, AFailingReportRollsTheWholeRecountBackAndTellsWhy)
{
    naglowek(41, QStringLiteral("P"));
    wiersz(QStringLiteral("BUF_JBP2"), 41, 1);
    naglowek(42, QStringLiteral("U"));
    wiersz(QStringLiteral("BUF_JBU2"), 42, 1);
    skrypt(QStringLiteral("function P_R(a) { return '1#2#='; }\n"
                          "function U_R(a) { throw new Error('zepsuta reguła'); }\n"));
    try {
        przelicz();
        FAIL() << "the recount did not fail";
    } catch (const EAbstractError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("zepsuta reguła"))) << e.what();
    }
    // The report verified before the failure keeps its earlier findings too.
    for (int id : {41, 42}) {
        EXPECT_EQ(ilosci(id), QList<int>({9, 9, 9})) << id;
        EXPECT_EQ(lewe(id), QList<double>({-1})) << id;
    }
    EXPECT_FALSE(baza().inTransaction());
}

TEST_F(PrzeliczenieBledowTest, AnEmptyBufferRecountsNothing)
{
    naglowek(51, QStringLiteral("P"), kObcy);
    EXPECT_EQ(przelicz(), 0);
    EXPECT_EQ(ilosci(51, kObcy), QList<int>({9, 9, 9}));
}

TEST_F(PrzeliczenieBledowTest, UnloadableReportsAreThoseOfTheWorkstationWithANegativeMark)
{
    struct Przypadek {
        const char *opis;
        QList<std::pair<int, int>> naglowki;   // (BUF_ID, ZDARZIMP)
        bool niewczytywalne;
    } przypadki[] = {
        {"empty buffer", {}, false},
        {"marks 0 and 1", {{kBuf, 0}, {kBuf, 1}}, false},
        {"refused by the load", {{kBuf, 0}, {kBuf, -1}}, true},
        {"non-standard reports of the unit", {{kBuf, -10}}, true},
        {"another workstation's refused report", {{kObcy, -1}, {kBuf, 2}}, false},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        sql(QStringLiteral("DELETE FROM BUF_JBSPRAWOZD"));
        int id = 60;
        for (const auto &[buf, zdarz] : p.naglowki) {
            ++id;
            sql(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (BUF_ID, IDSPRAW, TYPSPR, WERSJA, ZDARZIMP) VALUES (?, ?, 'D', ?, ?)"),
                {buf, id, id, zdarz});
        }
        EXPECT_EQ(import::SaNiewczytywalne(baza(), kBuf), p.niewczytywalne);
    }
}
