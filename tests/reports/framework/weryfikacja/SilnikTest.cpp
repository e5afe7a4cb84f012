// The verification engine: rule selection, row and whole-form modes, what is
// stored and counted, and what a failing run leaves behind.
#include "WeryfikacjaTestowa.h"

#include "reports/framework/weryfikacja/PorownanieKolumn.h"
#include "reports/framework/weryfikacja/RegulyBezSilnika.h"
#include "reports/framework/weryfikacja/RekordSkryptu.h"
#include "reports/framework/weryfikacja/SkryptJS.h"
#include "platform/base/Errors.h"
#include "platform/db/PolaczenieDoOdczytu.h"
#include "support/TestDb.h"

#include <QFile>

#include <algorithm>

using testing_support::tekst;

namespace {
constexpr int kId = 501;
}

class Silnik : public WeryfikacjaTestowa {
protected:
    // A fresh module over report `id` of type `typ` with one row, an earlier
    // finding, counts 3/2/1 and the rules R1 and R2.
    void dwieRegulyZeStarymBledem(int id, const QString &typ)
    {
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
        naglowek(id, typ, 3, 2, 1);
        staryBlad(id);
        dane.emptyTable();
        wiersz(id, QStringLiteral("801"), 1, 1);
        modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
        regula({.TYPSPR = typ, .POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("R1")});
        regula({.TYPSPR = typ, .POLE = QStringLiteral("B"), .FUNKCJA = QStringLiteral("R2")});
    }

    // A row-type report "F" with one row and one rule answering `odpowiedz`.
    bool jednaOdpowiedz(const QString &odpowiedz)
    {
        naglowek(kId, QStringLiteral("F"));
        wiersz(kId, QStringLiteral("801"), 1, 1);
        modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
        regula({.FUNKCJA = QStringLiteral("F_R1")});
        return sprawdz(kId, QStringLiteral("F"),
                       skrypty(QStringLiteral("function F_R1(a) { return %1; }").arg(odpowiedz)));
    }

    // An expenditure report kId and the unit's current receivables report
    // kId + 1 of the same period, with the rule W_N.
    void wydatkiINaleznosci()
    {
        naglowek(kId, QStringLiteral("W"));
        naglowek(kId + 1, QStringLiteral("N"));
        wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, ?, '19', '4', 0, 'N', 0, 0, ?, 0)"),
                {kJb, kJst, kId + 1});
        regula({.TYPSPR = QStringLiteral("W"), .FUNKCJA = QStringLiteral("W_N")});
    }
};

TEST_F(Silnik, NoRulesInForceReplaceOldFindingsWithZeroCountsAndStillCallOpeningAndClosing)
{
    naglowek(kId, QStringLiteral("W"), 3, 2, 1);
    naglowek(kId + 1, QStringLiteral("F"), 3, 2, 1);
    staryBlad(kId);
    staryBlad(kId + 1);
    wiersz(kId + 1, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    const QString plik = skrypty(QStringLiteral("function START_F() { SystemTable.ustaw('Float1', 1); }\n"
                                                "function KONIEC_F() { SystemTable.ustaw('Float2', 2); return 'blad'; }"));

    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    EXPECT_TRUE(bledy(kId).isEmpty());
    EXPECT_EQ(ilosci(kId), QList<int>({0, 0, 0}));

    // The closing call answering "blad" makes the row type answer false.
    EXPECT_FALSE(sprawdz(kId + 1, QStringLiteral("F"), plik));
    EXPECT_TRUE(bledy(kId + 1).isEmpty());
    EXPECT_EQ(ilosci(kId + 1), QList<int>({0, 0, 0}));
    auto *ctx = modul->findChild<RekordSkryptu *>(QStringLiteral("SystemTable"));
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->pole(QStringLiteral("Float1")).toInt(), 1);
    EXPECT_EQ(ctx->pole(QStringLiteral("Float2")).toInt(), 2);
}

// Counts that stand are left unwritten; empty ones are written like changed ones.
TEST_F(Silnik, CountsAreWrittenWhenTheyChangeOrWereNeverWritten)
{
    naglowek(kId, QStringLiteral("W"));
    naglowek(kId + 1, QStringLiteral("W"));
    wykonaj(QStringLiteral("UPDATE JBSPRAWOZD SET COUNTB = NULL, COUNTO = NULL, COUNTI = NULL WHERE IDSPRAW = ?"), {kId + 1});
    regula({.TYPSPR = QStringLiteral("W"), .FUNKCJA = QStringLiteral("W_R1")});
    const QString plik = skrypty(QStringLiteral("function W_R1() { if (kontekst('IdSpraw') == %1) zglos(1, '=', 2); }").arg(kId));
    for (int przebieg = 0; przebieg < 2; ++przebieg) {
        EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
        EXPECT_EQ(ilosci(kId), QList<int>({1, 0, 0}));
        EXPECT_EQ(bledy(kId).size(), 1);
        EXPECT_TRUE(sprawdz(kId + 1, QStringLiteral("W"), plik));
        EXPECT_EQ(ilosci(kId + 1), QList<int>({0, 0, 0}));
        EXPECT_FALSE(testing_support::wartosc(baza(), QStringLiteral("SELECT COUNTB FROM JBSPRAWOZD WHERE IDSPRAW = ?"), {kId + 1})
                         .isNull());
    }
    wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    EXPECT_EQ(ilosci(kId), QList<int>({0, 0, 0}));
    EXPECT_TRUE(bledy(kId).isEmpty());
}

TEST_F(Silnik, RulesAreThoseInForceForTheTypeTheJstKindAndTheDayAfterThePeriod)
{
    naglowek(kId, QStringLiteral("F"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("F_WSZYSTKIE")});
    regula({.POLE = QStringLiteral("B"), .FUNKCJA = QStringLiteral("F_PL"), .tabela = QStringLiteral("JBS_BLEDYPL")});
    // Ends on the period's last day: the day after is not covered.
    regula({.POLE = QStringLiteral("C"), .FUNKCJA = QStringLiteral("F_KONCZY"), .DKON = QDate(2019, 12, 31)});
    regula({.POLE = QStringLiteral("D"), .FUNKCJA = QStringLiteral("F_OD2020"), .DPOCZ = QDate(2020, 1, 2)});
    regula({.POLE = QStringLiteral("E"), .FUNKCJA = QStringLiteral("F_POWIAT"), .SPRAWOZDAN = QStringLiteral("P")});
    regula({.POLE = QStringLiteral("SPR"), .FUNKCJA = QStringLiteral("F_SPR")});
    regula({.TYPSPR = QStringLiteral("P"), .POLE = QStringLiteral("F"), .FUNKCJA = QStringLiteral("F_INNY_TYP")});
    QString skrypt;
    for (const char *f : {"F_WSZYSTKIE", "F_PL", "F_KONCZY", "F_OD2020", "F_POWIAT", "F_SPR", "F_INNY_TYP"})
        skrypt += QStringLiteral("function %1() { return '1#2#='; }\n").arg(QString::fromLatin1(f));

    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), skrypty(skrypt)));
    QStringList pola;
    for (const auto &b : bledy(kId))
        pola << b[0].toString();
    EXPECT_EQ(pola, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    // A rule the first day after the period covers is run: "20" starts 2020-01-01.
    regula({.POLE = QStringLiteral("G"), .FUNKCJA = QStringLiteral("F_WSZYSTKIE"), .DPOCZ = QDate(2020, 1, 1),
            .tabela = QStringLiteral("JBS_BLEDYPL")});
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), QString()));
    EXPECT_EQ(bledy(kId).size(), 3);
}

TEST_F(Silnik, RowAnswerIsSplitIntoLeftRightRelationAndSource)
{
    struct Przypadek {
        const char *odpowiedz;
        double lewa, prawa, roznica;
        const char *relacja, *zrodlo;
    } przypadki[] = {
        {"'12#10#='", 12, 10, -2, "=", "MF"},
        {"'abc#10#<'", 0, 10, 10, "<", "MF"},
        {"'-5,5#2#>=#RIO'", -5.5, 2, -3.5, ">=", "RIO"},
        {"'7#x'", 7, 0, -7, "", "MF"},
        {"'1#2#=#  #reszta'", 1, 2, 1, "=", "MF"},
        // A relation longer than its column is cut, not refused by the server.
        {"'1#2#abcdefghijkl#'", 1, 2, 1, "abcdefghij", "MF"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.odpowiedz);
        dane.emptyTable();
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
        EXPECT_FALSE(jednaOdpowiedz(QString::fromLatin1(p.odpowiedz)));
        const auto b = bledy(kId);
        ASSERT_EQ(b.size(), 1);
        EXPECT_DOUBLE_EQ(b[0][1].toDouble(), p.lewa);
        EXPECT_DOUBLE_EQ(b[0][2].toDouble(), p.prawa);
        EXPECT_EQ(b[0][3].toString().trimmed(), QString::fromLatin1(p.relacja));
        EXPECT_DOUBLE_EQ(b[0][4].toDouble(), p.roznica);
        EXPECT_EQ(b[0][5].toString().trimmed(), QString::fromLatin1(p.zrodlo));
        EXPECT_EQ(ilosci(kId), QList<int>({1, 0, 0}));
    }
}

TEST_F(Silnik, ShortOrMissingAnswersPassTheRow)
{
    for (const char *odpowiedz : {"''", "' '", "'x'", "'  y  '", "undefined", "null"}) {
        SCOPED_TRACE(odpowiedz);
        dane.emptyTable();
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        EXPECT_TRUE(jednaOdpowiedz(QString::fromLatin1(odpowiedz)));
        EXPECT_TRUE(bledy(kId).isEmpty());
    }
}

TEST_F(Silnik, OpeningCallAnsweringBladFailsTheReportWithoutFindings)
{
    naglowek(kId, QStringLiteral("F"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral("F_OK")});
    // A rule named START... is never called per row.
    regula({.POLE = QStringLiteral("R2"), .FUNKCJA = QStringLiteral("StartowaF")});
    const QString plik = skrypty(QStringLiteral("function START_F() { return 'blad'; }\n"
                                                "function F_OK() { return ' '; }\n"
                                                "function StartowaF() { return '1#2#='; }"));
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), plik));
    EXPECT_TRUE(bledy(kId).isEmpty());
    EXPECT_EQ(ilosci(kId), QList<int>({0, 0, 0}));
}

TEST_F(Silnik, CriticalFindingCountsAsErrorOnlyInRowMode)
{
    naglowek(kId, QStringLiteral("F"));
    naglowek(kId + 1, QStringLiteral("W"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral("F_K"), .TYP = QStringLiteral("K")});
    regula({.POLE = QStringLiteral("R2"), .FUNKCJA = QStringLiteral("F_O"), .TYP = QStringLiteral("O")});
    regula({.TYPSPR = QStringLiteral("W"), .FUNKCJA = QStringLiteral("W_K"), .TYP = QStringLiteral("K")});
    regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("R2"), .FUNKCJA = QStringLiteral("W_B")});
    const QString plik = skrypty(QStringLiteral("function F_K() { return '1#2#='; }\n"
                                                "function F_O() { return '1#2#='; }\n"
                                                "function W_K() { zglos(1, '=', 2); zglos(3, '=', 4); }\n"
                                                "function W_B() { zglos(1, '=', 2); }"));
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), plik));
    EXPECT_EQ(ilosci(kId), QList<int>({1, 1, 1}));
    // Whole-form types answer true whatever they find.
    EXPECT_TRUE(sprawdz(kId + 1, QStringLiteral("W"), plik));
    EXPECT_EQ(ilosci(kId + 1), QList<int>({1, 0, 2}));
    EXPECT_EQ(bledy(kId + 1).size(), 3);
}

TEST_F(Silnik, ProgressIsReportedFromZeroToTheRunsStepsRuleByRuleAndRowByRow)
{
    naglowek(kId, QStringLiteral("F"));
    naglowek(kId + 1, QStringLiteral("W"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    wiersz(kId, QStringLiteral("852"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    for (const char *typ : {"F", "W"}) {
        regula({.TYPSPR = QString::fromLatin1(typ), .POLE = QStringLiteral("R1"), .FUNKCJA = QStringLiteral("A")});
        regula({.TYPSPR = QString::fromLatin1(typ), .POLE = QStringLiteral("R2"), .KOLEJN = 2, .FUNKCJA = QStringLiteral("B")});
    }
    const QString plik = skrypty(QStringLiteral("function A() { return '1#1#='; }\nfunction B() { return '1#1#='; }"));
    struct Przypadek {
        const char *typ;
        int idSpraw;
        QList<QPair<int, int>> postep;
    } przypadki[] = {
        // Row mode: every rule on every row.
        {"F", kId, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
        // Whole form: every rule once.
        {"W", kId + 1, {{0, 2}, {1, 2}, {2, 2}}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.typ);
        QList<QPair<int, int>> postep;
        modul->UstawPostep([&postep](int zrobione, int wszystkie) { postep.append({zrobione, wszystkie}); });
        sprawdz(p.idSpraw, QString::fromLatin1(p.typ), plik);
        EXPECT_EQ(postep, p.postep);
    }
    // Unset, a run reports nothing and finds what it found before.
    const QList<QVariantList> znalezione = bledy(kId);
    EXPECT_FALSE(znalezione.isEmpty());
    modul->UstawPostep({});
    sprawdz(kId, QStringLiteral("F"), plik);
    EXPECT_EQ(bledy(kId), znalezione);
}

TEST_F(Silnik, ClassificationFindingIsStoredOnceAndCountedPerRow)
{
    naglowek(kId, QStringLiteral("F"));
    for (int i = 0; i < 3; ++i)
        wiersz(kId, QStringLiteral("801"), 1, 1);
    wiersz(kId, QStringLiteral("852"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.POLE = QStringLiteral("DZIAL"), .FUNKCJA = QStringLiteral("F_DZIAL")});
    regula({.POLE = QStringLiteral("R1"), .FUNKCJA = QStringLiteral("F_R1")});
    const QString plik = skrypty(QStringLiteral(
        "function F_DZIAL() { Tabela_Wyniki.ustaw('Dzial', F2.pole('DZIAL')); Tabela_Wyniki.ustaw('CzyDRPar', true);"
        " return '1#0#='; }\n"
        "function F_R1() { return '1#0#='; }"));
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), plik));
    int dzial = 0, r1 = 0;
    for (const auto &b : bledy(kId))
        (b[0].toString() == QLatin1String("DZIAL") ? dzial : r1)++;
    EXPECT_EQ(dzial, 2);   // 801 once, 852 once
    EXPECT_EQ(r1, 4);
    EXPECT_EQ(ilosci(kId), QList<int>({8, 0, 0}));
}

TEST_F(Silnik, FunctionInBothScriptsIsCalledInBothAndTheFamilyAnswerDecides)
{
    naglowek(kId, QStringLiteral("F"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral("F_OBA")});
    regula({.POLE = QStringLiteral("R2"), .FUNKCJA = QStringLiteral("F_TYLKO_RODZINA")});
    const QString plik = skrypty(
        QStringLiteral("function F_OBA() { SystemTable.ustaw('Float1', 7); return '99#99#<>'; }"),
        QStringLiteral("function F_OBA() { return SystemTable.pole('Float1') + '#8#='; }\n"
                       "function F_TYLKO_RODZINA() { return ' '; }"));
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), plik));
    const auto b = bledy(kId);
    ASSERT_EQ(b.size(), 1);
    EXPECT_DOUBLE_EQ(b[0][1].toDouble(), 7);
    EXPECT_DOUBLE_EQ(b[0][2].toDouble(), 8);
}

TEST_F(Silnik, TypesWithoutAModeLeaveFindingsAndCountsAlone)
{
    const QString plik = skrypty(QStringLiteral("function X() { return '1#2#='; }"));
    int id = kId;
    for (const char *typ : {"ZN", "NWS", "BILL", "N"}) {
        SCOPED_TRACE(typ);
        naglowek(id, QString::fromLatin1(typ), 4, 5, 6);
        staryBlad(id);
        regula({.TYPSPR = QString::fromLatin1(typ), .FUNKCJA = QStringLiteral("X")});
        EXPECT_TRUE(sprawdz(id, QString::fromLatin1(typ), plik));
        EXPECT_EQ(bledy(id).size(), 1);
        EXPECT_EQ(ilosci(id), QList<int>({4, 5, 6}));
        ++id;
    }
    // "N" before the new forms is a row type.
    modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("07")), KodOkresu(QStringLiteral("2"))));
    EXPECT_TRUE(sprawdz(kId + 3, QStringLiteral("N"), plik));
    EXPECT_TRUE(bledy(kId + 3).isEmpty());
    EXPECT_EQ(ilosci(kId + 3), QList<int>({0, 0, 0}));
}

TEST_F(Silnik, EmptyOrUnknownFunctionIsSkipped)
{
    naglowek(kId, QStringLiteral("F"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral(" ")});
    regula({.POLE = QStringLiteral("R2"), .FUNKCJA = QStringLiteral("NIE_MA")});
    regula({.POLE = QStringLiteral("R3"), .FUNKCJA = QStringLiteral(" F_SPACJE ")});
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), skrypty(QStringLiteral("function F_SPACJE() { return '1#2#='; }"))));
    const auto b = bledy(kId);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0][0].toString(), QStringLiteral("R3"));
}

TEST_F(Silnik, RowModeChecksOnlyTheReportsRowsOfThePeriodAndRestoresTheFilter)
{
    naglowek(kId, QStringLiteral("F"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    wiersz(kId + 1, QStringLiteral("801"), 1, 1);
    dane.appendRecord({kId, QStringLiteral("18"), QStringLiteral("4"), QStringLiteral("801"), QString(), QString(), 1, 1});
    dane.setFilter(QStringLiteral("DZIAL='801'"));
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral("F_R")});
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), skrypty(QStringLiteral("function F_R() { return '1#2#='; }"))));
    EXPECT_EQ(bledy(kId).size(), 1);
    EXPECT_EQ(dane.filter(), QStringLiteral("DZIAL='801'"));
    EXPECT_FALSE(dane.filtered());
}

TEST_F(Silnik, BufferModeWritesTheWorkstationsBufferRows)
{
    wykonaj(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (BUF_ID, IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                           "WERSJA, CZAST) VALUES (7, ?, ?, ?, '19', '4', 0, 'F', 0, 0, 0)"),
            {kId, kJb, kJst});
    wykonaj(QStringLiteral("INSERT INTO BUF_JBBLEDY (BUF_ID, FORM, POLE, KOLEJN, IDSPRAW) VALUES (8, 'F', 'INNE', 1, ?)"), {kId});
    naglowek(kId, QStringLiteral("F"), 9, 9, 9);
    staryBlad(kId);
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral("F_R")});
    modul->TrybBufora(true);
    modul->UstawBufId(7);
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), skrypty(QStringLiteral("function F_R() { return '3#4#='; }"))));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBLEDY WHERE BUF_ID = 7 AND IDSPRAW = ?"), {kId}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBBLEDY WHERE BUF_ID = 8 AND IDSPRAW = ?"), {kId}), 1);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNTB FROM BUF_JBSPRAWOZD WHERE BUF_ID = 7")), 1);
    // The main tables are left alone.
    EXPECT_EQ(bledy(kId).size(), 1);
    EXPECT_EQ(ilosci(kId), QList<int>({9, 9, 9}));
}

TEST_F(Silnik, BufferModeReadsOtherReportsFromTheWorkstationsNewestBufferedVersion)
{
    // The import writes buffered headers and rows, never current-version rows:
    // a rule reading another report of the unit finds its newest buffered
    // version of this workstation, not the database's, not another buffer's.
    const struct {
        int bufId, idSpraw, wersja;
        double r1;
    } w[] = {{7, 601, 0, 10}, {7, 602, 1, 20}, {8, 603, 2, 40}};
    for (const auto &n : w) {
        wykonaj(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (BUF_ID, IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                               "WERSJA, CZAST) VALUES (?, ?, ?, ?, '19', '4', 0, 'W', 0, ?, 0)"),
                {n.bufId, n.idSpraw, kJb, kJst, n.wersja});
        wykonaj(QStringLiteral("INSERT INTO BUF_JBW2 (BUF_ID, IDD, IDSPRAW, ID_JB, ROK, KWARTAL, DZIAL, STATUS, R1) "
                               "VALUES (?, ?, ?, ?, '19', '4', '801', '0', ?)"),
                {n.bufId, n.idSpraw, n.idSpraw, kJb, n.r1});
    }
    naglowek(604, QStringLiteral("W"));
    wykonaj(QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                           "VALUES (?, ?, '19', '4', 0, 'W', 0, 0, 604, 0)"),
            {kJb, kJst});
    wykonaj(QStringLiteral("INSERT INTO JBW2 (IDD, IDSPRAW, ID_JB, ROK, KWARTAL, DZIAL, STATUS, R1) VALUES (604, 604, ?, '19', '4', '801', '0', 80)"),
            {kJb});
    wykonaj(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (BUF_ID, IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                           "WERSJA, CZAST) VALUES (7, ?, ?, ?, '19', '4', 0, 'F', 0, 0, 0)"),
            {kId, kJb, kJst});
    naglowek(kId, QStringLiteral("F"));
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral("F_W")});
    const QString plik = skrypty(QStringLiteral("function F_W() { return DataModule1JB.IdAktualnego('W') + '#' "
                                                "+ DataModule1JB.SumaPozycji('W', 'R1') + '#='; }"));

    const struct {
        bool bufor;
        double id, suma;
    } przypadki[] = {{true, 602, 20}, {false, 604, 80}};
    for (const auto &p : przypadki) {
        modul->TrybBufora(p.bufor);
        modul->UstawBufId(p.bufor ? 7 : 0);
        EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), plik));
        const auto b = bledy(kId, p.bufor ? QStringLiteral("BUF_JBBLEDY") : QStringLiteral("JBBLEDY"));
        ASSERT_EQ(b.size(), 1) << p.bufor;
        EXPECT_EQ(b[0][1].toDouble(), p.id) << p.bufor;
        EXPECT_EQ(b[0][2].toDouble(), p.suma) << p.bufor;
    }
}

// ---- failures -----------------------------------------------------------------------------------------------

TEST_F(Silnik, CompileErrorFailsTheRunKeepsOldFindingsAndTheNextRunCompilesAgain)
{
    naglowek(kId, QStringLiteral("F"), 1, 0, 0);
    staryBlad(kId);
    wiersz(kId, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.FUNKCJA = QStringLiteral("F_R")});
    const QString plik = skrypty(QStringLiteral("function F_R( { return ' '; }"));
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), plik));
    EXPECT_TRUE(modul->OstatniBlad().startsWith(QStringLiteral("Wystąpił błąd w kompilacji funkcji!")));
    EXPECT_EQ(bledy(kId).size(), 1);
    EXPECT_EQ(ilosci(kId), QList<int>({1, 0, 0}));

    // A family script that does not compile fails the run the same way.
    skrypty(QStringLiteral("function F_R() { return ' '; }"), QStringLiteral("}"));
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("F"), plik));
    EXPECT_TRUE(modul->OstatniBlad().contains(QStringLiteral("definicjaMarvesaJB.pas")));

    skrypty(QStringLiteral("function F_R() { return ' '; }"));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("F"), plik));
    EXPECT_TRUE(modul->OstatniBlad().isEmpty());
    EXPECT_TRUE(bledy(kId).isEmpty());
    EXPECT_EQ(ilosci(kId), QList<int>({0, 0, 0}));
}

TEST_F(Silnik, MissingRuleScriptFailsTheRunAndIsReadAgainLater)
{
    naglowek(kId, QStringLiteral("W"), 2, 0, 0);
    staryBlad(kId);
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("W"), katalog.filePath(QStringLiteral("brak.pas"))));
    EXPECT_FALSE(modul->OstatniBlad().isEmpty());
    EXPECT_EQ(bledy(kId).size(), 1);
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), skrypty(QString())));
    EXPECT_TRUE(bledy(kId).isEmpty());
}

TEST_F(Silnik, RuleThatRaisesLeavesTheEarlierFindingsAndCountsIntact)
{
    struct Przypadek {
        const char *typ, *skrypt;
    } przypadki[] = {
        {"F", "function R1() { return '1#2#='; }\nfunction R2() { throw new Error('zepsuta'); }"},
        {"F", "function R1() { return '1#2#='; }\nfunction R2() { throw 'tekst'; }"},
        {"F", "function R1() { return '1#2#='; }\nfunction R2() { return nieMa.pole('X'); }"},
        {"F", "function R1() { return ' '; }\nfunction R2() { return ' '; }\nfunction KONIEC_F() { throw new Error('x'); }"},
        {"W", "function R1() { zglos(1, '=', 2); }\nfunction R2() { throw new Error('zepsuta'); }"},
        {"W", "function R1() { zglos(1, '=', 2); }\nfunction R2() { WstawBledy.SQL = 'SELECT * FROM NIE_MA_TAKIEJ'; }"},
    };
    int id = kId;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.skrypt);
        const QString typ = QString::fromLatin1(p.typ);
        dwieRegulyZeStarymBledem(id, typ);
        EXPECT_FALSE(sprawdz(id, typ, skrypty(QString::fromLatin1(p.skrypt))));
        EXPECT_FALSE(modul->OstatniBlad().isEmpty());
        const auto b = bledy(id);
        ASSERT_EQ(b.size(), 1);
        EXPECT_EQ(b[0][0].toString(), QStringLiteral("STARY"));
        EXPECT_EQ(ilosci(id), QList<int>({3, 2, 1}));
        ++id;
    }
}

// A rule that never ends, or takes memory without end, is stopped: the run
// fails naming the rule, the report keeps its earlier findings and counts,
// and the next run compiles the scripts again and runs to its end.
TEST_F(Silnik, EndlessOrGreedyRuleIsStoppedAndTheEarlierFindingsStay)
{
    const SkryptJS::Limity dawne = SkryptJS::limity();
    const struct {
        const char *typ, *skrypt, *nazwa;
        qint64 czasMs;
    } przypadki[] = {
        {"F", "function R1() { return ' '; }\nfunction R2() { for (;;) {} }", "R2", 300},
        {"F", "function R1() { return ' '; }\nfunction R2() { var a = []; for (;;) a.push([a.length, 1, 2]); }", "R2",
         60000},
        {"F", "function START_F() { while (true) {} }\nfunction R1() { return ' '; }\nfunction R2() { return ' '; }",
         "START_F", 300},
        {"W", "function R1() { zglos(1, '=', 2); }\nfunction R2() { for (;;) { try { for (;;) {} } catch (e) {} } }", "R2",
         300},
        {"F", "function R1() { return ' '; }\nfunction R2() { return ' '; }\nfor (;;) {}", "definicjaJB.pas", 300},
    };
    int id = kId;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.skrypt);
        SkryptJS::UstawLimity({.czasMs = p.czasMs, .pamiec = 32LL * 1024 * 1024});
        const QString typ = QString::fromLatin1(p.typ);
        dwieRegulyZeStarymBledem(id, typ);
        const QString plik = skrypty(QString::fromLatin1(p.skrypt));
        EXPECT_FALSE(sprawdz(id, typ, plik));
        EXPECT_TRUE(modul->OstatniBlad().contains(QStringLiteral("przerwan"))) << modul->OstatniBlad().toStdString();
        EXPECT_TRUE(modul->OstatniBlad().contains(QString::fromLatin1(p.nazwa))) << modul->OstatniBlad().toStdString();
        const auto b = bledy(id);
        ASSERT_EQ(b.size(), 1);
        EXPECT_EQ(b[0][0].toString(), QStringLiteral("STARY"));
        EXPECT_EQ(ilosci(id), QList<int>({3, 2, 1}));

        // Mended, the same module runs the rules to their end.
        skrypty(QStringLiteral("function R1() { return ' '; }\nfunction R2() { return ' '; }"));
        EXPECT_TRUE(sprawdz(id, typ, plik));
        EXPECT_TRUE(modul->OstatniBlad().isEmpty()) << modul->OstatniBlad().toStdString();
        ++id;
    }
    SkryptJS::UstawLimity(dawne);
}

// ---- whole-form result queries --------------------------------------------------------------------------------

// A rule reads the rows of another report of the unit by its type, from the
// table of the period's form: the receivables of a period from 2008 are in
// JBN21, not in the table of the form before 2008.
TEST_F(Silnik, ARuleReadsAnotherReportFromTheTableOfThePeriodsForm)
{
    wydatkiINaleznosci();
    for (int kolej : {1, 2})
        wykonaj(QStringLiteral("INSERT INTO JBN21 (IDSPRAW, ROK, KWARTAL, KOLEJ, KO) VALUES (?, '19', '4', ?, 10)"),
                {kId + 1, kolej});
    wykonaj(QStringLiteral("INSERT INTO JBN2 (IDSPRAW, ROK, KWARTAL) VALUES (?, '19', '4')"), {kId + 1});
    const QString plik = skrypty(QStringLiteral("function W_N() { zglos(wierszeSprawozdania('N').length, '=', 0); }"));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    const auto b = bledy(kId);
    ASSERT_EQ(b.size(), 1);
    EXPECT_DOUBLE_EQ(b[0][1].toDouble(), 2);   // LEWA: the rows read
}

// The library reads another report's rows in a denser form than the
// module's own list of them; a rule sees the same rows either way: the same
// fields in the same order, text trimmed, a date as its ISO text, an empty
// amount undefined, numbers as numbers.
TEST_F(Silnik, ARuleSeesAnotherReportsRowsAsTheModuleListsThem)
{
    wydatkiINaleznosci();
    wykonaj(QStringLiteral("INSERT INTO JBN21 (IDSPRAW, ROK, KWARTAL, KOLEJ, NAZWA, DAT_SKW, KO, KF) "
                           "VALUES (?, '19', '4', 1, '  1.2. Należności  ', ?, 10.25, NULL)"),
            {kId + 1, QDate(2020, 1, 15)});
    wykonaj(QStringLiteral("INSERT INTO JBN21 (IDSPRAW, ROK, KWARTAL, KOLEJ, KO, KF) VALUES (?, '19', '4', 2, -3, 0)"),
            {kId + 1});
    // Left: whether both read alike; right: what the first row holds.
    const QString plik = skrypty(QStringLiteral(
        "function sama(x, y) { var k = Object.keys(x); if (k.join() !== Object.keys(y).join()) return false;\n"
        "  for (var i = 0; i < k.length; ++i) { var p = x[k[i]], q = y[k[i]];\n"
        "    if (!(p === q || (p !== p && q !== q))) return false; } return true; }\n"
        "function W_N() { var a = wierszeSprawozdania('N'), b = DataModule1JB.WierszeSprawozdania('N');\n"
        "  a.sort(function (x, y) { return x.KOLEJ - y.KOLEJ; }); b.sort(function (x, y) { return x.KOLEJ - y.KOLEJ; });\n"
        "  var w = a[0];\n"
        "  zglos(a.length === b.length && sama(a[0], b[0]) && sama(a[1], b[1]) ? a.length : -1, '=', w.KO,\n"
        "        { OpisE: [w.NAZWA, w.DAT_SKW, String(w.KF), typeof w.KOLEJ, a[1].KO].join('|') });\n"
        // Only the fields asked for, in the same order and with the same values.
        "  var c = wierszeSprawozdania('N', ['nazwa', 'KOLEJ', 'KO']);\n"
        "  c.sort(function (x, y) { return x.KOLEJ - y.KOLEJ; });\n"
        "  zglos(c.length, '=', 0, { OpisE: Object.keys(c[0]).join(',') + '|' + c[0].NAZWA + '|' + c[1].KO }); }"));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    // The two findings of the call, the first one made first.
    auto poKolei = [this] {
        auto b = bledy(kId);
        std::sort(b.begin(), b.end(), [](const QVariantList &x, const QVariantList &y) { return x[2].toDouble() > y[2].toDouble(); });
        return b;
    };
    const auto b = poKolei();
    ASSERT_EQ(b.size(), 2);
    EXPECT_DOUBLE_EQ(b[0][1].toDouble(), 2);       // LEWA: both alike, two rows
    EXPECT_DOUBLE_EQ(b[0][2].toDouble(), 10.25);   // PRAWA: the first row's KO
    EXPECT_EQ(b[0][7].toString(), QStringLiteral("Treść W_N 1.2. Należności|2020-01-15|undefined|number|-3"));
    EXPECT_DOUBLE_EQ(b[1][1].toDouble(), 2);
    EXPECT_DOUBLE_EQ(b[1][2].toDouble(), 0);
    EXPECT_EQ(b[1][7].toString(), QStringLiteral("Treść W_N KO,KOLEJ,NAZWA|1.2. Należności|-3"));

    // A column the report's table lacks fails the run, naming it; the
    // findings stay as they were.
    const QString zla = skrypty(QStringLiteral("function W_N() { zglos(wierszeSprawozdania('N', ['KO', 'R4']).length, '=', 0); }"));
    modul = std::make_unique<TDataModule1JB>();
    modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
    EXPECT_FALSE(sprawdz(kId, QStringLiteral("W"), zla));
    EXPECT_TRUE(modul->OstatniBlad().contains(QStringLiteral("JBN21 nie ma kolumny R4"))) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(poKolei(), b);
}

TEST_F(Silnik, ResultQueryRowsAreStoredUnderTheirReportWithTheExtraText)
{
    naglowek(kId, QStringLiteral("W"));
    naglowek(kId + 1, QStringLiteral("W"));
    regula({.TYPSPR = QStringLiteral("W"), .FUNKCJA = QStringLiteral("W_ZAP")});
    regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("R2"), .FUNKCJA = QStringLiteral("W_PUSTA")});
    const QString plik = skrypty(QStringLiteral(
        "function W_ZAP() { WstawBledy.SQL = \"SELECT \" + (%1) + \" AS IdSpraw, 5 AS Lewa, 3 AS Prawa, '=' AS Operator, \""
        " + \"'1' AS Status, '801' AS Dzial, '80101' AS Rozdzial, '4010' AS Par, 'dopisek' AS OpisE FROM JBSPRAWOZD \""
        " + \"WHERE IDSPRAW = :IdSpraw AND ROK = :ROK\"; }\n"
        "function W_PUSTA() { WstawBledy.SQL = '   '; }").arg(kId + 1));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    EXPECT_TRUE(bledy(kId).isEmpty());
    const auto b = bledy(kId + 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_DOUBLE_EQ(b[0][4].toDouble(), 2);   // LEWA - PRAWA
    EXPECT_EQ(b[0][6].toString().trimmed(), QStringLiteral("801"));
    EXPECT_EQ(b[0][7].toString(), QStringLiteral("Treść W_ZAP dopisek"));
    EXPECT_EQ(ilosci(kId), QList<int>({1, 0, 0}));
}

// A result query that would change anything is refused before a row of it
// is read, as a storage's error of the function (never as its compile's),
// and the run changes nothing: not the report's earlier findings and counts,
// not a table, not a generator. On the server the texts may hide what they
// name behind the server's q'..' texts; the findings' own generator pushed
// past its keys would fail every later finding.
TEST_F(Silnik, ResultQueryThatWritesIsRefusedAndChangesNothing)
{
    naglowek(kId, QStringLiteral("W"), 3, 0, 0);
    staryBlad(kId);
    regula({.TYPSPR = QStringLiteral("W"), .FUNKCJA = QStringLiteral("W_ZLE")});
    const QString kolumny = QStringLiteral(" AS IdSpraw, 1 AS Lewa, 2 AS Prawa, '=' AS Operator, '0' AS Status, '' AS Dzial, "
                                           "'' AS Rozdzial, '' AS Par");
    const QString zJednego = serwer() ? QStringLiteral(" FROM RDB$DATABASE") : QString();
    const QString odmowa = QStringLiteral("Błąd bazy danych przy funkcji W_ZLE: Zapytanie WstawBledy skryptu reguł może tylko "
                                          "odczytywać dane (jedno polecenie SELECT): polecenia „");
    QList<std::pair<QString, QString>> teksty = {
        {QStringLiteral("DELETE FROM JBSPRAWOZD"), odmowa},
        {QStringLiteral("SELECT 1 FROM JBSPRAWOZD; DELETE FROM JBSPRAWOZD"), odmowa},
        {QStringLiteral("UPDATE JBSPRAWOZD SET COUNTB = 0"), odmowa},
        {QStringLiteral("/* SELECT */ DELETE FROM JBSPRAWOZD"), odmowa},
        {QStringLiteral("SELECT 1") + kolumny + zJednego + QStringLiteral(" WHERE 1=1") + QStringLiteral(" AND 1=1").repeated(25000),
         QStringLiteral("Błąd bazy danych przy funkcji W_ZLE: WstawBledy: Zapytanie ma 200")},
    };
    if (serwer()) {
        for (const char *ddl : {"CREATE PROCEDURE W_USUN RETURNS (X INTEGER) AS BEGIN DELETE FROM JBSPRAWOZD; DELETE FROM S_DZIAL; "
                                "X = 1; SUSPEND; END",
                                "CREATE PROCEDURE W_GEN RETURNS (X BIGINT) AS BEGIN X = GEN_ID(GEN_JBD2_IDD, 1000); SUSPEND; END",
                                "CREATE VIEW W_WIDOK (X) AS SELECT GEN_ID(GEN_JBD2_IDD, 1000) FROM RDB$DATABASE"})
            wykonaj(QString::fromLatin1(ddl));
        const QString ukryte = QStringLiteral("SELECT q'{'}' AS A, %1") + kolumny + QStringLiteral(", q'{'}' AS B FROM %2");
        for (const auto &[co, skad] : std::initializer_list<std::pair<const char *, const char *>>{
                 {"GEN_ID(GEN_JBD2_IDD, 1000)", "RDB$DATABASE"},
                 {"GEN_ID(GEN_JBBLEDY_IDBL, 2147483647)", "RDB$DATABASE"},
                 {"NEXT VALUE FOR GEN_JBBLEDY_IDBL", "RDB$DATABASE"},
                 {"X", "W_USUN"},
                 {"X", "W_GEN"},
                 {"X", "W_WIDOK"}})
            teksty.append({ukryte.arg(QLatin1String(co), QLatin1String(skad)), odmowa});
    }
    const auto generatory = [this] {
        QStringList w;
        for (const char *g : {"GEN_JBD2_IDD", "GEN_JBBLEDY_IDBL"})
            w << (serwer() ? wartosc(QStringLiteral("SELECT GEN_ID(%1, 0) FROM RDB$DATABASE").arg(QLatin1String(g)))
                           : wartosc(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME = ?"), {QString::fromLatin1(g)}))
                     .toString();
        return w;
    };
    const QStringList przed = generatory();
    const int dzialow = liczba(QStringLiteral("SELECT COUNT(*) FROM S_DZIAL"));
    for (const auto &[sql, komunikat] : std::as_const(teksty)) {
        SCOPED_TRACE(sql.left(120).toStdString());
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        const QString plik = skrypty(QStringLiteral("function W_ZLE() { WstawBledy.SQL = %1; }")
                                         .arg(QStringLiteral("\"") + sql + QStringLiteral("\"")));
        EXPECT_FALSE(sprawdz(kId, QStringLiteral("W"), plik));
        EXPECT_TRUE(modul->OstatniBlad().startsWith(komunikat)) << modul->OstatniBlad().toStdString();
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 1);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM S_DZIAL")), dzialow);
        EXPECT_EQ(bledy(kId).size(), 1);
        EXPECT_EQ(ilosci(kId), QList<int>({3, 0, 0}));
        EXPECT_EQ(generatory(), przed);
    }
    // The findings' generator is whole: a run with findings stores them.
    modul = std::make_unique<TDataModule1JB>();
    modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), skrypty(QStringLiteral("function W_ZLE() { zglos(1, '=', 2); zglos(3, '=', 4); }"))))
        << modul->OstatniBlad().toStdString();
    EXPECT_EQ(modul->OstatniBlad(), QString());
    EXPECT_EQ(bledy(kId).size(), 2);
    EXPECT_EQ(ilosci(kId), QList<int>({2, 0, 0}));
}

// A rule's own queries run as the database's reader or not at all. Where the
// reader cannot be had, every rule that queries (a free query, a result
// query) is told as not run, with why and the administrator's command, and
// nothing else of it is stored; the other rules run. The users' table is
// refused alike on every storage and nothing of it reaches a finding.
TEST_F(Silnik, RulesWhoseQueriesCannotRunAsTheReaderAreToldAsNotRunAndTheOthersRun)
{
    const QString czytelnik = db::PolaczenieDoOdczytu::uzytkownikOdczytu(baza().settings().userName);
    const QString plik = skrypty(
        QStringLiteral("function W_WOLNE() { Test2.SQL = 'SELECT COUNT(*) AS N FROM JBSPRAWOZD'; zglos(Test2.pierwszy().N, '=', -1); }\n"
                       "function W_WYNIK() { WstawBledy.SQL = \"SELECT IDSPRAW AS IdSpraw, 1 AS Lewa, 2 AS Prawa, '=' AS Operator, "
                       "'' AS Status, '' AS Dzial, '' AS Rozdzial, '' AS Par FROM JBSPRAWOZD WHERE IDSPRAW = :IdSpraw\"; }\n"
                       "function W_UZ() { Test2.SQL = 'SELECT PAS AS P FROM USER_'; var w = Test2.pierwszy();\n"
                       "  zglos(1, '=', 2, {OpisE: w ? String(w.P) : 'brak'}); }\n"
                       "function W_ZWYKLA() { zglos(3, '=', 4); }"));
    const QString hasla = testing_support::wiersze(baza(), QStringLiteral("SELECT PAS FROM USER_")).isEmpty()
                              ? QString()
                              : testing_support::wartosc(baza(), QStringLiteral("SELECT MAX(PAS) FROM USER_")).toString();
    const struct {
        const char *opis;
        QStringList prawa;   // what spoils the reader (the server's storage only)
        const char *powod;   // nullptr: the reader reads
    } przypadki[] = {
        {"the reader", {}, nullptr},
        {"a right to write", {QStringLiteral("GRANT INSERT ON S_DZIAL TO USER %1")}, "ma prawa inne niż odczyt tabel"},
        {"a role", {QStringLiteral("CREATE ROLE R_REGULY"), QStringLiteral("GRANT R_REGULY TO USER %1")}, "ma nadaną rolę"},
    };
    for (const auto &p : przypadki) {
        if (p.powod && !serwer())
            continue;
        SCOPED_TRACE(p.opis);
        for (const QString &sql : p.prawa)
            wykonaj(sql.contains(QLatin1String("%1")) ? sql.arg(czytelnik) : sql);
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        naglowek(kId, QStringLiteral("W"));
        regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("W_WOLNE")});
        regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("B"), .FUNKCJA = QStringLiteral("W_WYNIK")});
        regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("C"), .FUNKCJA = QStringLiteral("W_UZ")});
        regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("D"), .FUNKCJA = QStringLiteral("W_ZWYKLA")});
        EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik)) << modul->OstatniBlad().toStdString();
        QStringList znalezione;
        for (const QVariantList &b : bledy(kId)) {
            const QString opis = b.value(7).toString();
            if (!hasla.isEmpty())
                EXPECT_FALSE(opis.contains(hasla)) << opis.toStdString();
            if (p.powod && b.value(0).toString() != QLatin1String("D"))
                EXPECT_TRUE(opis.contains(QString::fromUtf8(p.powod)) && opis.contains(QStringLiteral("orvena-jb-baza"))
                            && opis.contains(czytelnik))
                    << opis.toStdString();
            znalezione << QStringLiteral("%1 %2=%3").arg(b.value(0).toString(), tekst(b.value(1)), tekst(b.value(2)));
        }
        // Not run: one finding each, told as such; run: what each found.
        const QStringList oczekiwane =
            p.powod ? QStringList{QStringLiteral("A 0=0"), QStringLiteral("B 0=0"), QStringLiteral("C 0=0"), QStringLiteral("D 3=4")}
                    : QStringList{QStringLiteral("A 1=-1"), QStringLiteral("B 1=2"), QStringLiteral("C 0=0"), QStringLiteral("C 1=2"),
                                  QStringLiteral("D 3=4")};
        EXPECT_EQ(znalezione, oczekiwane);
        if (!p.powod) {
            // The users' table refused with its own words, the rule run on without its rows.
            const auto b = bledy(kId);
            EXPECT_TRUE(std::any_of(b.begin(), b.end(), [](const QVariantList &w) {
                return w.value(7).toString().contains(QStringLiteral("tabelę USER_"));
            }));
            EXPECT_TRUE(std::any_of(b.begin(), b.end(), [](const QVariantList &w) {
                return w.value(7).toString().endsWith(QStringLiteral(" brak"));
            }));
        }
        if (serwer())
            db::PolaczenieDoOdczytu::nadajPrawaOdczytu(baza(), czytelnik);
    }
}

TEST_F(Silnik, ScriptsAreCompiledOncePerModuleLife)
{
    naglowek(kId, QStringLiteral("W"));
    regula({.TYPSPR = QStringLiteral("W"), .FUNKCJA = QStringLiteral("W_R")});
    const QString plik = skrypty(QStringLiteral("function W_R() { zglos(1, '=', 2); }"));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    EXPECT_EQ(bledy(kId).size(), 1);
    skrypty(QStringLiteral("function W_R() { }"));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    EXPECT_EQ(bledy(kId).size(), 1);
    modul = std::make_unique<TDataModule1JB>();
    modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
    EXPECT_TRUE(sprawdz(kId, QStringLiteral("W"), plik));
    EXPECT_TRUE(bledy(kId).isEmpty());
}

TEST_F(Silnik, ExtraFunctionRunsFromItsScriptWithOneBlankArgument)
{
    const QString plik = katalog.filePath(QStringLiteral("specjalneJB.pas"));
    EXPECT_TRUE(modul->PoliczFunkcjeSpecjalna(plik, QStringLiteral("ZROB")));   // no file: nothing
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("function ZROB(a) { SystemTable.ustaw('funkcja', '[' + a + ']'); return false; }");
    f.close();
    EXPECT_TRUE(modul->PoliczFunkcjeSpecjalna(plik, QStringLiteral("NIE_MA")));
    EXPECT_FALSE(modul->PoliczFunkcjeSpecjalna(plik, QStringLiteral(" ZROB ")));
    auto *ctx = modul->findChild<RekordSkryptu *>(QStringLiteral("SystemTable"));
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(ctx->pole(QStringLiteral("funkcja")).toString(), QStringLiteral("[ ]"));
}

// Rules that only compare two columns of every row are worked out without the
// script engine; which script texts count as such rules.
TEST(PorownaniaKolumn, OnlyPlainComparisonsOfScriptsThatLeaveTheLibraryAloneAreTakenOutOfTheEngine)
{
    const auto s = [](const char *t) { return QString::fromUtf8(t); };
    const QString zwykla = s("function W_A() { sprawdzWiersze(W2, \"R1\", \"<=\", \"R4\"); }\n");
    struct Przypadek {
        const char *opis;
        QString tekst;
        QStringList rozpoznane;
    } przypadki[] = {
        {"plain", zwykla, {s("W_A")}},
        {"with return, single quotes, no semicolon",
         s("function W_B(){return sprawdzWiersze(W2,'R1','<>','R4')}\nfunction W_C() { sprawdzWiersze(D2, \"R4\", \">=\", \"R1\"); }"),
         {s("W_B"), s("W_C")}},
        {"a condition, a function of the row, a parameter, a second statement",
         s("function W_D() { sprawdzWiersze(W2, \"R1\", \"<=\", \"R4\", function (w) { return w.DZIAL == '801'; }); }\n"
           "function W_E() { sprawdzWiersze(W2, \"R1\", \"<=\", function (w) { return w.R4; }); }\n"
           "function W_F(a) { sprawdzWiersze(W2, \"R1\", \"<=\", \"R4\"); }\n"
           "function W_G() { sprawdzWiersze(W2, \"R1\", \"<=\", \"R4\"); zglos(1, '=', 2); }"),
         {}},
        {"unknown relation", s("function W_H() { sprawdzWiersze(W2, \"R1\", \"=<\", \"R4\"); }"), {}},
        {"the function defined twice", zwykla + s("function W_A() { return 1; }"), {}},
        {"the function assigned", zwykla + s("W_A = function () {};"), {}},
        {"the source shadowed", zwykla + s("var W2 = { Pusty: function () { return true; } };"), {}},
        {"a library function redefined", zwykla + s("function kwota(v) { return v; }"), {}},
        {"a library function assigned", zwykla + s("kolumnaKwot = function () { return []; };"), {}},
        {"Math.round replaced", zwykla + s("Math.round = function (x) { return x; };"), {}},
    };
    for (const Przypadek &p : przypadki) {
        const auto r = PorownaniaKolumn::Rozpoznaj(p.tekst);
        QStringList klucze = r.keys();
        klucze.sort();
        EXPECT_EQ(klucze, p.rozpoznane) << p.opis;
    }
    const auto r = PorownaniaKolumn::Rozpoznaj(zwykla);
    ASSERT_TRUE(r.contains(s("W_A")));
    EXPECT_EQ(r[s("W_A")].zrodlo, s("W2"));
    EXPECT_EQ(r[s("W_A")].lewa, s("R1"));
    EXPECT_EQ(r[s("W_A")].relacja, s("<="));
    EXPECT_EQ(r[s("W_A")].prawa, s("R4"));
}

// Amounts rounded to the cent as the library rounds them: halves towards
// plus infinity, also below zero (the figures are what Math.round gives).
TEST(PorownaniaKolumn, AmountsAreRoundedAsTheRulesLibraryRoundsThem)
{
    const struct {
        double v, kwota;
    } przypadki[] = {{0.125, 0.13}, {-0.125, -0.12}, {-0.135, -0.13}, {-0.0025, 0.0}, {10.004, 10.0}, {-10.006, -10.01},
                     {2.675, 2.68}, {1.005, 1.0}, {-0.004, 0.0}, {123456789.125, 123456789.13}};
    for (const auto &p : przypadki)
        EXPECT_DOUBLE_EQ(PorownaniaKolumn::KwotaJs(p.v), p.kwota) << p.v;
    EXPECT_TRUE(std::signbit(PorownaniaKolumn::KwotaJs(-0.004)));
    EXPECT_EQ(PorownaniaKolumn::KwotaJs(std::nan("")), 0.0);
}

namespace {
// Every column of the findings stored for a report, in the order they were stored.
QList<QVariantList> ustalenia(db::Database &baza, int idSpraw)
{
    return testing_support::wiersze(
        baza, QStringLiteral("SELECT FORM, POLE, KOLEJN, IDSPRAW, ALGORYTM, OPIS, ROZNICA, LEWA, PRAWA, OPERATOR, STATUS, "
                             "DZIAL, ROZDZIAL, PAR, KTO, ZRODLO, PRZEKAZ, POLEOPIS, FUNKCJA, TYP FROM JBBLEDY "
                             "WHERE IDSPRAW = ? ORDER BY IDBL"),
        {idSpraw});
}

// Two runs' findings alike, finding by finding and column by column. The
// server promises no order of a report's rows (rows deleted and written
// again may come back in another order from one run to the next), so there
// the findings are compared each in an order of their own.
void takieSame(QList<QVariantList> bez, QList<QVariantList> silnika, bool wDowolnymPorzadku)
{
    if (wDowolnymPorzadku) {
        const auto tekst = [](const QVariantList &w) {
            QStringList t;
            for (const QVariant &v : w)
                t << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            return t.join(QChar(0x1f));
        };
        const auto wedlugTekstu = [&tekst](const QVariantList &a, const QVariantList &b) { return tekst(a) < tekst(b); };
        std::sort(bez.begin(), bez.end(), wedlugTekstu);
        std::sort(silnika.begin(), silnika.end(), wedlugTekstu);
    }
    ASSERT_EQ(bez.size(), silnika.size());
    for (int i = 0; i < silnika.size(); ++i)
        for (int k = 0; k < silnika[i].size(); ++k) {
            const QVariant &a = bez[i][k], &b = silnika[i][k];
            EXPECT_EQ(a.isNull(), b.isNull()) << "finding " << i << ", column " << k;
            EXPECT_EQ(a.toString(), b.toString()) << "finding " << i << ", column " << k;
        }
}

// A test's run by the engine (przebieg(false)) and without it
// (przebieg(true)), each giving (result, findings, counts): the same result,
// counts and findings (in the same order where the storage keeps the rows'
// order). The engine's findings.
template <typename Przebieg>
QList<QVariantList> takieSamePrzebiegi(const Przebieg &przebieg, bool wDowolnymPorzadku)
{
    const auto [wynikSilnika, bledySilnika, ilosciSilnika] = przebieg(false);
    const auto [wynikBez, bledyBez, ilosciBez] = przebieg(true);
    EXPECT_EQ(wynikBez, wynikSilnika);
    EXPECT_EQ(ilosciBez, ilosciSilnika);
    takieSame(bledyBez, bledySilnika, wDowolnymPorzadku);
    return bledySilnika;
}
} // namespace

// The same rules worked out without the engine and by it (a comment in the
// body keeps a rule on the engine) store the same findings, in the same
// order, with the same counts.
TEST_F(Silnik, ColumnComparisonsWithoutTheEngineStoreTheEnginesFindings)
{
    const QVariant brak;
    const struct {
        QVariant r1, r4;
        const char *dzial, *rozdzial, *par;
    } wiersze[] = {
        {10.0, 20.0, "801", "80101", "4010"},     // R1 < R4
        {20.0, 10.0, "801", "80102", "4110"},     // R1 > R4
        {10.004, 10.0, "801", "", "4210"},         // equal on the cent
        {10.005, 10.0, "", "", ""},               // 1000.4999... cents: still equal
        {10.015, 10.02, "750", "75011", "4010"},  // differs by less than a cent, rounds to the same
        {-0.125, -0.12, "750", "75011", nullptr},  // a half below zero rounds up
        {-0.135, -0.13, "750", nullptr, "4300"},
        {brak, 0.0, "852", "85219", "3110"},      // NULL as 0
        {brak, 0.004, "852", "85219", "3110"},
        {0.005, brak, "852", "85219", "3110"},
        {-5.0, -3.0, "900", "90001", "6050"},     // negative amounts
        {-3.0, -5.0, "900", "90001", "6050"},
        {-0.004, 0.0, "900", "90002", "6050"},     // minus zero
    };
    const char *const relacje[] = {"=", "<>", "<", "<=", ">", ">=", "==", "!="};

    auto przebieg = [&](bool bezSilnika) {
        wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
        wykonaj(QStringLiteral("DELETE FROM JBBLEDY"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        naglowek(kId, QStringLiteral("W"));
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        dane.emptyTable();
        for (const auto &w : wiersze)
            dane.appendRecord({kId, QStringLiteral("19"), QStringLiteral("4"), w.dzial ? QVariant(QString::fromUtf8(w.dzial)) : brak,
                               w.rozdzial ? QVariant(QString::fromUtf8(w.rozdzial)) : brak,
                               w.par ? QVariant(QString::fromUtf8(w.par)) : brak, w.r1, w.r4});
        modul->PodlaczZrodlo(QStringLiteral("W2"), &dane);
        QString tekst;
        int n = 0;
        auto dodaj = [&](const QString &lewa, const char *relacja, const QString &prawa) {
            const QString nazwa = QStringLiteral("W_%1").arg(++n);
            tekst += QStringLiteral("function %1() { %2sprawdzWiersze(W2, \"%3\", \"%4\", \"%5\"); }\n")
                         .arg(nazwa, bezSilnika ? QString() : QStringLiteral("/* przez silnik */ "), lewa,
                              QString::fromLatin1(relacja), prawa);
            regula({.TYPSPR = QStringLiteral("W"), .POLE = lewa, .KOLEJN = n, .FUNKCJA = nazwa,
                    .TYP = n % 3 == 0 ? QStringLiteral("O") : n % 3 == 1 ? QStringLiteral("B") : QStringLiteral("K")});
        };
        for (const char *r : relacje) {
            dodaj(QStringLiteral("R1"), r, QStringLiteral("R4"));
            dodaj(QStringLiteral("R4"), r, QStringLiteral("R1"));
        }
        dodaj(QStringLiteral("R1"), "<=", QStringLiteral("BRAK"));   // a column the rows have not
        dodaj(QStringLiteral("DZIAL"), "<", QStringLiteral("R4"));   // text: left to the engine either way
        EXPECT_EQ(PorownaniaKolumn::Rozpoznaj(tekst).size(), bezSilnika ? n : 0);
        const bool wynik = sprawdz(kId, QStringLiteral("W"), skrypty(tekst));
        EXPECT_EQ(modul->OstatniBlad(), QString());
        return std::make_tuple(wynik, ustalenia(baza(), kId), ilosci(kId));
    };
    EXPECT_GT(takieSamePrzebiegi(przebieg, baza().isServer()).size(), 40);
}

namespace {
QString wysylanySkrypt()
{
    QFile f(testing_support::sourceDir() + QStringLiteral("/src/reports/framework/weryfikacja/reguly/definicjaJB.pas"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// The shipped rules over the classification and the sums that are worked out
// without the script engine, and the changes of a script that keep them on
// the engine: its helpers read otherwise, defined again, the run's lookups or
// the library given a meaning of their own.
TEST(RegulyBezSilnika, ShippedRulesAreTakenOutOfTheEngineOnlyWhileTheirHelpersReadAsShipped)
{
    const QString wysylany = wysylanySkrypt();
    ASSERT_FALSE(wysylany.isEmpty());
    // The helpers are compared with the rules folder's script itself, as built
    // into the program: a helper changed there is the one the program knows.
    EXPECT_EQ(RegulyBezSilnika::WysylanySkrypt(), wysylany);
    const QStringList klasyfikacja = {QStringLiteral("D_KLAS_DZIAL"), QStringLiteral("D_KLAS_PAR"), QStringLiteral("D_KLAS_ROZDZ"),
                                      QStringLiteral("W_KLAS_DZIAL"), QStringLiteral("W_KLAS_PAR"), QStringLiteral("W_KLAS_ROZDZ")};
    const QStringList ksztalt = {QStringLiteral("D_KLASYFIKACJA"), QStringLiteral("W_KLASYFIKACJA")};
    const QStringList sumy = {QStringLiteral("W_R4_PLAN_ROZDZ")};
    const QStringList rozdzialy = {QStringLiteral("D_SUMY_ROZDZ"), QStringLiteral("W_SUMY_ROZDZ"), QStringLiteral("RB50_SUMY_ROZDZ"),
                                   QStringLiteral("RBZZ_SUMY_ROZDZ")};
    const QStringList wszystkie =
        QStringList{QStringLiteral("W_R1vsR4R10R11_2010")} + klasyfikacja + ksztalt + sumy + rozdzialy;
    auto bez = [&](const QStringList &pominiete) {
        QStringList w;
        for (const QString &n : wszystkie)
            if (!pominiete.contains(n))
                w << n;
        return w;
    };
    QString wciecia = wysylany;
    wciecia.replace(QStringLiteral("\n    "), QStringLiteral("\n\t  ")).replace(QStringLiteral("\n}"), QStringLiteral("\n\n}"));
    QString inneWyrazenie = wysylany;
    inneWyrazenie.replace(QStringLiteral("/^\\d{3}$/.test(dzial)"), QStringLiteral("/^\\d{2,3}$/.test(dzial)"));
    QString innyKomunikat = wysylany;
    innyKomunikat.replace(QStringLiteral("\"(dział \""), QStringLiteral("\"(dział  \""));
    QString innyOpisRozdzialu = wysylany;
    innyOpisRozdzialu.replace(QStringLiteral("\" (kolumna \""), QStringLiteral("\" (kol. \""));
    // The list of the expenditure amounts declared inside a function: no
    // longer the list the rule names.
    QString listaWFunkcji = wysylany;
    listaWFunkcji.replace(QStringLiteral("var KOLUMNY_SUM_W ="), QStringLiteral("function lista() { var KOLUMNY_SUM_W ="))
        .replace(QStringLiteral("\"R12B\", \"R14\"];"), QStringLiteral("\"R12B\", \"R14\"]; }"));
    QString listaWKomentarzu = wysylany;
    listaWKomentarzu.replace(QStringLiteral("var KOLUMNY_SUM_W ="), QStringLiteral("/* var KOLUMNY_SUM_W = [\"R1\"]; */ var KOLUMNY_SUM_W ="));
    const QStringList bezW = {QStringLiteral("W_SUMY_ROZDZ")};
    const struct {
        const char *opis;
        QString tekst;
        QStringList rozpoznane;
    } przypadki[] = {
        {"as shipped", wysylany, wszystkie},
        {"indented otherwise, blank lines added", wciecia, wszystkie},
        {"a helper's pattern changed", inneWyrazenie, bez(ksztalt)},
        {"a message of a helper changed (two blanks)", innyKomunikat, bez(klasyfikacja)},
        {"a helper defined again", wysylany + QStringLiteral("\nfunction wierszeKlasyfikacji(rows) { return rows; }\n"), bez(sumy)},
        {"the chapters' sums described otherwise", innyOpisRozdzialu, bez(rozdzialy)},
        {"the chapters' sums compared otherwise", wysylany + QStringLiteral("\nfunction porownajSumyWierszy() {}\n"), bez(rozdzialy)},
        {"the saved rows read otherwise", wysylany + QStringLiteral("\nwierszeSprawozdania = function () { return []; };\n"),
         bez(rozdzialy)},
        {"a list of amounts changed after its declaration", wysylany + QStringLiteral("\nKOLUMNY_SUM_W.push(\"R13\");\n"), bez(bezW)},
        {"a list of amounts declared again", wysylany + QStringLiteral("\nvar KOLUMNY_SUM_W = [\"R1\"];\n"), bez(bezW)},
        {"a list of amounts inside a function", listaWFunkcji, bez(bezW)},
        {"a list of amounts in a comment", listaWKomentarzu, bez(bezW)},
        {"a chapter's sums over a list written out",
         wysylany + QStringLiteral("\nfunction W_SUMY_R1() { sumyRozdzialow('W', ['DZIAL', 'ROZDZIAL'], ['R1', 'R4']); }\n"),
         wszystkie + QStringList{QStringLiteral("W_SUMY_R1")}},
        {"a chapter's sums over a list of anything else",
         wysylany + QStringLiteral("\nfunction W_SUMY_R1() { sumyRozdzialow('W', ['DZIAL', 'ROZDZIAL'], ['R1', 4]); }\n"), wszystkie},
        {"the run's answers replaced", wysylany + QStringLiteral("\n__klasyfikacja = { przebieg: 0 };\n"), bez(klasyfikacja)},
        {"a lookup replaced", wysylany + QStringLiteral("\nParagr_W = Paragr_D;\n"), {}},
        {"a library function replaced", wysylany + QStringLiteral("\nsprawdzSumy = function () {};\n"), {}},
        {"String's trim replaced", wysylany + QStringLiteral("\nString.prototype.trim = function () { return 'x'; };\n"), {}},
    };
    for (const auto &p : przypadki) {
        QStringList rozpoznane = RegulyBezSilnika::Rozpoznaj(p.tekst).keys();
        rozpoznane.sort();
        QStringList oczekiwane = p.rozpoznane;
        oczekiwane.sort();
        EXPECT_EQ(rozpoznane, oczekiwane) << p.opis;
    }
    const auto r = RegulyBezSilnika::Rozpoznaj(wysylany);
    const RegulaBezSilnika &suma = r[QStringLiteral("W_R1vsR4R10R11_2010")];
    EXPECT_EQ(suma.lewa, QStringLiteral("R1"));
    EXPECT_EQ(suma.relacja, QStringLiteral(">="));
    EXPECT_EQ(suma.skladniki, QStringList({QStringLiteral("R4"), QStringLiteral("R10"), QStringLiteral("R11")}));
    const RegulaBezSilnika &grupy = r[QStringLiteral("W_R4_PLAN_ROZDZ")];
    EXPECT_TRUE(grupy.klasyfikacji);
    EXPECT_EQ(QStringList({grupy.grupa, grupy.lewa, grupy.relacja, grupy.prawa}),
              QStringList({QStringLiteral("ROZDZIAL"), QStringLiteral("R4"), QStringLiteral("<="), QStringLiteral("R1")}));
    const RegulaBezSilnika &rozdzial = r[QStringLiteral("W_SUMY_ROZDZ")];
    EXPECT_EQ(rozdzial.ksztalt, RegulaBezSilnika::Ksztalt::SumyRozdzialow);
    EXPECT_EQ(rozdzial.typ, QStringLiteral("W"));
    EXPECT_EQ(rozdzial.klucze, QStringList({QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")}));
    EXPECT_EQ(rozdzial.kolumny.join(u','), QStringLiteral("R1,R10,R4,R11,R12,R9,R12U,R12B,R14"));
    EXPECT_EQ(r[QStringLiteral("RB50_SUMY_ROZDZ")].klucze.join(u','), QStringLiteral("SYMBOL,KODN,DZIAL,ROZDZIAL"));
    EXPECT_EQ(r[QStringLiteral("D_KLAS_PAR")].poziom, QStringLiteral("PAR"));
    EXPECT_TRUE(r[QStringLiteral("D_KLAS_PAR")].dochody);
    EXPECT_FALSE(r[QStringLiteral("W_KLAS_ROZDZ")].dochody);
}

// The shipped expenditure rules worked out without the engine and by it (the
// same script with a library name assigned to itself, which keeps every rule
// on the engine) store the same findings, in the same order, with the same
// counts, over rows made to fail each rule in its own way.
TEST_F(Silnik, ShippedRulesWithoutTheEngineStoreTheEnginesFindings)
{
    const QString wysylany = wysylanySkrypt();
    ASSERT_FALSE(wysylany.isEmpty());
    // Codes of the classification in force on the period's last day.
    const QDate dzien(2019, 12, 31);
    const auto rozdzialy = testing_support::wiersze(
        baza(), QStringLiteral("SELECT R.DZIAL, R.ROZDZIAL FROM S_ROZDZ R JOIN S_DZIAL D ON D.DZIAL = R.DZIAL AND D.DPOCZ <= ? "
                               "AND D.DKON >= ? WHERE R.DPOCZ <= ? AND R.DKON >= ? ORDER BY R.ROZDZIAL DESC"),
        {dzien, dzien, dzien, dzien});
    const auto paragrafy = testing_support::wiersze(
        baza(), QStringLiteral("SELECT PAR FROM S_PARW WHERE DPOCZ <= ? AND DKON >= ? AND GPW LIKE '%G%' ORDER BY PAR"), {dzien, dzien});
    const auto innychJst = testing_support::wiersze(
        baza(), QStringLiteral("SELECT PAR FROM S_PARW WHERE DPOCZ <= ? AND DKON >= ? AND GPW NOT LIKE '%G%' ORDER BY PAR"),
        {dzien, dzien});
    ASSERT_GE(rozdzialy.size(), 3);
    ASSERT_GE(paragrafy.size(), 2);
    auto kod = [](const QVariant &v) { return v.toString().trimmed(); };
    const QString d1 = kod(rozdzialy[0][0]), r1 = kod(rozdzialy[0][1]), d2 = kod(rozdzialy[2][0]), r2 = kod(rozdzialy[2][1]);
    const QString p1 = kod(paragrafy[0][0]), p2 = kod(paragrafy[1][0]);
    const QString pInny = innychJst.isEmpty() ? QStringLiteral("998") : kod(innychJst[0][0]);
    const QVariant brak;
    struct Wiersz {
        QVariant dzial, rozdzial, par, par4, status, r1, r4, r10, r11;
    };
    const QList<Wiersz> wiersze = {
        {d1, r1, p1, QStringLiteral("0"), QStringLiteral("0"), 100.0, 60.0, 20.0, 20.0},      // passes every rule
        {d1, r1, p2, QStringLiteral("1"), QStringLiteral("0"), 100.0, 60.0, 20.0, 20.004},    // the sum equal on the cent
        {d1, r1, p1, QStringLiteral("0"), QStringLiteral("0"), 100.0, 60.0, 20.0, 20.01},     // the sum a cent over
        {d2, r2, p1, QStringLiteral("0"), QStringLiteral("0"), 10.0, 30.0, brak, brak},       // the chapter over its plan
        {d1, r1, QStringLiteral("99"), brak, QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},        // a paragraph of two digits
        {d1, r1, QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},   // unknown paragraph
        {d1, r1, QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},   // ... once per classification
        {d1, r1, QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},   // another fourth digit: its own
        {d2, r2, QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("1"), 1.0, 1.0, 0.0, 0.0},   // a sum row, then the same codes
        {d2, r2, QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},   // ... on a row of its own
        {d1, r1, pInny, QStringLiteral("0"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},        // a paragraph of another JST kind
        {d1, r1, p1, QStringLiteral("X"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},           // unknown fourth digit
        {d1, d1 + QStringLiteral("98"), p1, QStringLiteral("0"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},  // unknown chapter
        {d1, d1 + QStringLiteral("97"), p1, QStringLiteral("0"), QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},  // and another just after
        {QStringLiteral("997"), QStringLiteral("99701"), p1, brak, QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},  // unknown section
        {QStringLiteral("996"), QStringLiteral("99701"), p1, brak, QStringLiteral("0"), 1.0, 1.0, 0.0, 0.0},  // another, the chapter alike
        {QStringLiteral(" ") + d1, r1 + QStringLiteral(" "), p1, brak, brak, 1.0, 1.0, 0.0, 0.0},  // codes with blanks
        {d1, r1, QStringLiteral("999"), QStringLiteral("0"), QStringLiteral("1"), 500.0, 900.0, 0.0, 0.0},  // a chapter's sum row
        {brak, brak, brak, brak, brak, brak, brak, brak, brak},                                // nothing at all
        {d2, r2, p2, QStringLiteral("0"), QStringLiteral("0"), -5.0, -5.005, 0.0, 0.0},        // negative amounts
        {QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("01"), QStringLiteral("0"), QStringLiteral("0"), 1.0, 2.0, 0.0, 0.0},
    };

    auto przebieg = [&](bool bezSilnika) {
        wykonaj(QStringLiteral("DELETE FROM JBS_BLEDY"));
        wykonaj(QStringLiteral("DELETE FROM JBBLEDY"));
        wykonaj(QStringLiteral("DELETE FROM JBSPRAWOZD"));
        naglowek(kId, QStringLiteral("W"));
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        db::MemTable w2;
        for (const char *n : {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS"})
            w2.addField(QString::fromLatin1(n), db::FieldType::String, 7);
        for (const char *n : {"R1", "R4", "R10", "R11"})
            w2.addField(QString::fromLatin1(n), db::FieldType::Float);
        w2.createTable();
        for (const Wiersz &w : wiersze)
            w2.appendRecord({w.dzial, w.rozdzial, w.par, w.par4, w.status, w.r1, w.r4, w.r10, w.r11});
        // A row still being keyed in when the run starts is one of the rows.
        w2.append();
        for (const auto &[pole, v] : std::initializer_list<std::pair<const char *, QVariant>>{
                 {"DZIAL", d2}, {"ROZDZIAL", r2}, {"PAR", p2}, {"PAR4", QStringLiteral("0")}, {"STATUS", QStringLiteral("0")},
                 {"R1", 1.0}, {"R4", 7.25}, {"R10", 0.0}, {"R11", 0.0}})
            w2.fieldByName(QString::fromLatin1(pole)).setValue(v);
        modul->PodlaczZrodlo(QStringLiteral("W2"), &w2);
        int n = 0;
        for (const char *f : {"W_R4_PLAN_ROZDZ", "W_KLASYFIKACJA", "W_KLAS_DZIAL", "W_KLAS_ROZDZ", "W_KLAS_PAR", "W_R1vsR4R10R11_2010",
                              "W_R4_PLAN"}) {
            ++n;
            regula({.TYPSPR = QStringLiteral("W"), .POLE = QStringLiteral("P%1").arg(n), .KOLEJN = n, .FUNKCJA = QString::fromLatin1(f),
                    .TYP = n % 2 ? QStringLiteral("B") : QStringLiteral("O")});
        }
        const QString tekst = bezSilnika ? wysylany : wysylany + QStringLiteral("\nsprawdzSumy = sprawdzSumy;\n");
        EXPECT_EQ(RegulyBezSilnika::Rozpoznaj(tekst).size() > 0, bezSilnika);
        const bool wynik = sprawdz(kId, QStringLiteral("W"), skrypty(tekst));
        EXPECT_EQ(modul->OstatniBlad(), QString());
        return std::make_tuple(wynik, ustalenia(baza(), kId), ilosci(kId));
    };
    const QList<QVariantList> bledySilnika = takieSamePrzebiegi(przebieg, baza().isServer());
    // Every rule found something on these rows.
    QSet<QString> funkcje;
    for (const auto &b : bledySilnika)
        funkcje.insert(b[18].toString().trimmed());
    EXPECT_EQ(funkcje.size(), 7) << QStringList(funkcje.values()).join(QLatin1Char(' ')).toStdString();
    // The row being keyed in spends above its plan.
    int nadPlan = 0;
    for (const auto &b : bledySilnika)
        nadPlan += b[18].toString().trimmed() == QLatin1String("W_R4_PLAN") && b[7].toDouble() == 7.25 && b[8].toDouble() == 1.0;
    EXPECT_EQ(nadPlan, 1);
}

// The chapters' sum rules of the revenue and expenditure reports worked out
// without the engine and by it (a library name assigned to itself keeps every
// rule on the engine) store the same findings, in the same order, with the
// same counts, over saved rows that pass and fail in every way a chapter's
// sum row can.
TEST_F(Silnik, ChapterSumRulesWithoutTheEngineStoreTheEnginesFindings)
{
    const QString wysylany = wysylanySkrypt();
    ASSERT_FALSE(wysylany.isEmpty());
    const QVariant brak;
    struct Wiersz {
        QVariant dzial, rozdzial, status, r1, r4;
    };
    const auto t = [](const char *s) { return QVariant(QString::fromUtf8(s)); };
    const QList<Wiersz> wiersze = {
        {t("801"), t("80101"), t("0"), 10.10, 1.0},   // two rows and their sum row: passes
        {t("801"), t("80101"), t("1"), 30.30, 3.0},
        {t("801"), t("80104"), t("1"), 5.0, 0.0},      // a sum row before its rows (R4 off)
        {t("801"), t("80104"), t("0"), 2.5, 0.005},    // each amount rounded to the cent before it is summed
        {t("801"), t("80104"), t("0"), 2.5, 0.005},
        {t("801"), t("80104"), t("1"), 5.0, 0.01},     // a second sum row of the chapter
        {t("750"), t("75011"), t("1"), 7.0, brak},     // a sum row without rows
        {t(" 85"), t("8521 "), t("0"), -0.125, -5.0},    // codes with blanks (within the columns' width), negative amounts
        {t("85"), t("8521"), t("1"), -0.12, -5.01},
        {t("852"), t("85220"), t("2"), 1.0, 1.0},      // a status other than "1": a row of the chapter
        {t("852"), t("85220"), brak, 1.0, 1.0},
        {t("852"), t("85220"), t("1"), 2.0, 2.0},
        {t("801"), t("80101"), t("0"), 20.20, 2.0},    // a chapter's row apart from its other rows
        {t("853"), t("85219"), t("0"), 4.0, 4.0},      // the chapter's code in another section
        {t("853"), t("85219"), t("1"), 3.0, 4.0},
        {brak, brak, t("0"), 1.0, 1.0},                // no codes at all
        {brak, brak, t("1"), 1.0, 0.0},
        {t("900"), t("90001"), t("0"), 999999999999.99, 0.0},   // the largest amounts
        {t("900"), t("90001"), t("1"), 999999999999.98, 0.0},
    };
    const struct {
        const char *typ, *tabela, *funkcja;
    } raporty[] = {{"W", "JBW2", "W_SUMY_ROZDZ"}, {"D", "JBD2", "D_SUMY_ROZDZ"}};
    for (const auto &raport : raporty) {
        const char *typ = raport.typ, *tabela = raport.tabela, *funkcja = raport.funkcja;
        SCOPED_TRACE(funkcja);
        auto przebieg = [&](bool bezSilnika) {
            for (const char *t : {"JBS_BLEDY", "JBBLEDY", "JBSPRAWOZD", "JBW2", "JBD2"})
                wykonaj(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            naglowek(kId, QString::fromLatin1(typ));
            // A row of another report counts in no chapter.
            const QString wstaw = QStringLiteral("INSERT INTO %1 (IDSPRAW, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, R1, R4) "
                                                 "VALUES (?, '19', '4', ?, ?, ?, '4010', ?, ?)")
                                      .arg(QLatin1String(tabela));
            wykonaj(wstaw, {kId + 1, t("801"), t("80101"), t("0"), 0.01, 0.0});
            for (const Wiersz &w : wiersze)
                wykonaj(wstaw, {kId, w.dzial, w.rozdzial, w.status, w.r1, w.r4});
            modul = std::make_unique<TDataModule1JB>();
            modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
            regula({.TYPSPR = QString::fromLatin1(typ), .POLE = QStringLiteral("SUMA"), .FUNKCJA = QString::fromLatin1(funkcja)});
            const QString tekst = bezSilnika ? wysylany : wysylany + QStringLiteral("\nsprawdzSumy = sprawdzSumy;\n");
            EXPECT_EQ(RegulyBezSilnika::Rozpoznaj(tekst).contains(QString::fromLatin1(funkcja)), bezSilnika);
            const bool wynik = sprawdz(kId, QString::fromLatin1(typ), skrypty(tekst));
            EXPECT_EQ(modul->OstatniBlad(), QString());
            return std::make_tuple(wynik, ustalenia(baza(), kId), ilosci(kId));
        };
        const QList<QVariantList> bledySilnika = takieSamePrzebiegi(przebieg, baza().isServer());
        // Found: both sum rows of 80104 (R4: 0.02 from two rows of 0.005), the
        // sum row without rows (R1), 85's (R4), 853's (R1), the one without
        // codes (R4), the largest amounts (R1); 85220 passes with its rows of
        // other statuses.
        QStringList znalezione;
        for (const auto &b : bledySilnika)
            znalezione << b[12].toString().trimmed() + u':' + b[7].toString() + u'/' + b[8].toString();
        EXPECT_EQ(bledySilnika.size(), 7) << znalezione.join(u' ').toStdString();
    }
}

// What the chapters' sums without the engine read of the saved rows as the
// script reads them: a number of any kind is a number, a code a number's
// text; an amount held as text (the script reads it by rules of its own) or
// a table that cannot be read leaves the rule to the engine.
TEST(RegulyBezSilnika, ChapterSumsTakeTheSavedValuesAsTheScriptTakesThem)
{
    RegulaBezSilnika r;
    r.ksztalt = RegulaBezSilnika::Ksztalt::SumyRozdzialow;
    r.typ = QStringLiteral("W");
    r.klucze = {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")};
    r.kolumny = {QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("R1")};
    const QStringList kolumny = {QStringLiteral("DZIAL"), QStringLiteral("R1"), QStringLiteral("R4"), QStringLiteral("ROZDZIAL"),
                                 QStringLiteral("STATUS")};
    auto tabela = [&](const QVariantList &wiersze) {
        RegulyBezSilnika::Slowniki s;
        s.tabela = [=](const QString &typ, const QStringList &pytane, const RegulyBezSilnika::WierszTabeli &wiersz) {
            EXPECT_EQ(typ, QStringLiteral("W"));
            EXPECT_EQ(pytane.join(u','), QStringLiteral("STATUS,DZIAL,ROZDZIAL,R1,R4,R1"));
            for (const QVariant &r : wiersze) {
                QVector<QVariant> w = r.toList();
                wiersz(kolumny, w);
            }
        };
        return s;
    };
    const auto wiersz = [](const QVariant &dzial, const QVariant &r1, const QVariant &r4, const QVariant &rozdzial,
                           const QVariant &status) { return QVariant(QVariantList{dzial, r1, r4, rozdzial, status}); };
    {
        // Codes as numbers, amounts as integers, a boolean and nothing.
        RegulyBezSilnika::Przebieg p(tabela({wiersz(801, 10, true, 80101.0, QStringLiteral("0")),
                                             wiersz(QStringLiteral("801"), qint64(5), QVariant(), QStringLiteral("80101"), 0),
                                             wiersz(801.0, 15, 2, 80101, QStringLiteral("1"))}));
        QList<QVariantMap> w;
        ASSERT_TRUE(RegulyBezSilnika::SprawdzZapisane(r, 42, p, w));
        // The second row's status 0 is "0": a row of the chapter. R1 named
        // twice is summed twice into one sum (30 against 15), and compared
        // twice; R4 (the boolean 1, nothing 0) 1 against 2.
        QStringList opis;
        for (const QVariantMap &b : w)
            opis << QStringLiteral("%1/%2 %3").arg(b.value(QStringLiteral("LEWA")).toDouble()).arg(b.value(QStringLiteral("PRAWA")).toDouble())
                        .arg(b.value(QStringLiteral("OPISE")).toString());
        EXPECT_EQ(opis, QStringList({QStringLiteral("15/30 (rozdział 80101) (kolumna R1)"), QStringLiteral("2/1 (rozdział 80101) (kolumna R4)"),
                                     QStringLiteral("15/30 (rozdział 80101) (kolumna R1)")}));
        ASSERT_FALSE(w.isEmpty());
        EXPECT_EQ(w[0].value(QStringLiteral("DZIAL")).toString(), QStringLiteral("801"));
        EXPECT_EQ(w[0].value(QStringLiteral("ROZDZIAL")).toString(), QStringLiteral("80101"));
        EXPECT_EQ(w[0].value(QStringLiteral("STATUS")).toString(), QStringLiteral("1"));
        EXPECT_EQ(w[0].value(QStringLiteral("OPERATOR")).toString(), QStringLiteral("="));
        EXPECT_EQ(w[0].value(QStringLiteral("IDSPRAW")).toInt(), 42);
    }
    {
        RegulyBezSilnika::Przebieg p(tabela({wiersz(QStringLiteral("801"), QStringLiteral("10,5"), 1, QStringLiteral("80101"),
                                                    QStringLiteral("0"))}));
        QList<QVariantMap> w;
        EXPECT_FALSE(RegulyBezSilnika::SprawdzZapisane(r, 42, p, w)) << "an amount as text";
        EXPECT_TRUE(w.isEmpty());
    }
    {
        RegulyBezSilnika::Slowniki s;
        s.tabela = [](const QString &, const QStringList &, const RegulyBezSilnika::WierszTabeli &) {
            throw EAbstractError(QStringLiteral("WierszeSprawozdania: tabela JBW2 nie ma kolumny R99"));
        };
        RegulyBezSilnika::Przebieg p(s);
        QList<QVariantMap> w;
        EXPECT_FALSE(RegulyBezSilnika::SprawdzZapisane(r, 42, p, w)) << "a table that cannot be read";
    }
}

// The sums per chapter over the rows of a data source: a chapter's rows
// apart from each other count in its one sum; a chapter named as a member
// every object of the script has (the script's sums go astray there) leaves
// the rule to the engine, wherever in the rows it stands.
TEST(RegulyBezSilnika, GroupSumsGatherAChaptersRowsApartAndLeaveObjectMemberNamesToTheEngine)
{
    RegulaBezSilnika r;
    r.ksztalt = RegulaBezSilnika::Ksztalt::SumyGrup;
    r.zrodlo = QStringLiteral("W2");
    r.grupa = QStringLiteral("ROZDZIAL");
    r.lewa = QStringLiteral("R4");
    r.relacja = QStringLiteral("<=");
    r.prawa = QStringLiteral("R1");
    r.klasyfikacji = true;
    struct Wiersz {
        const char *rozdzial, *status;
        double r4, r1;
    };
    const struct {
        const char *opis;
        QList<Wiersz> wiersze;
        bool bezSilnika;
        QStringList znalezione;   // chapter: R4/R1
    } przypadki[] = {
        {"rows apart", {{"80101", "0", 5, 10}, {"80102", "0", 1, 10}, {"80101", "0", 6, 0}, {"80102", "0", 1, 0}},
         true, {QStringLiteral("80101: 11/10")}},
        {"a sum row between", {{"80101", "0", 5, 10}, {"80101", "1", 50, 0}, {"80101", "0", 5, 0}}, true, {}},
        {"a member's name first", {{"valueOf", "0", 1, 1}, {"80101", "0", 5, 1}}, false, {}},
        {"a member's name after a chapter", {{"80101", "0", 5, 1}, {"80101", "0", 5, 1}, {"toString", "0", 1, 1}}, false, {}},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.opis);
        db::MemTable w2;
        for (const char *n : {"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS"})
            w2.addField(QString::fromLatin1(n), db::FieldType::String, 10);
        for (const char *n : {"R1", "R4"})
            w2.addField(QString::fromLatin1(n), db::FieldType::Float);
        w2.createTable();
        for (const Wiersz &w : p.wiersze)
            w2.appendRecord({QStringLiteral("801"), QString::fromLatin1(w.rozdzial), QStringLiteral("4010"), QStringLiteral("0"),
                             QString::fromLatin1(w.status), w.r1, w.r4});
        RegulyBezSilnika::Przebieg przebieg{RegulyBezSilnika::Slowniki{}};
        QList<QVariantMap> wyniki;
        EXPECT_EQ(RegulyBezSilnika::Sprawdz(r, w2, 42, przebieg, wyniki), p.bezSilnika);
        QStringList znalezione;
        for (const QVariantMap &b : wyniki)
            znalezione << QStringLiteral("%1: %2/%3")
                              .arg(b.value(QStringLiteral("ROZDZIAL")).toString())
                              .arg(b.value(QStringLiteral("LEWA")).toDouble())
                              .arg(b.value(QStringLiteral("PRAWA")).toDouble());
        EXPECT_EQ(znalezione, p.znalezione);
    }
}
