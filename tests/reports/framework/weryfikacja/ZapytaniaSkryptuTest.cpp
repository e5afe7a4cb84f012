// What the rule scripts read through the module's lookups Kontr and
// BledyZapOnLine and its free queries Test, Test1 and Test2, in normal and in
// buffer mode; a free query that would write is refused into the findings and
// changes nothing; the scripts' time and memory limits hold over a free query.
#include "WeryfikacjaTestowa.h"

#include "reports/framework/weryfikacja/SkryptJS.h"
#include "support/StanSesjiTestu.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstring>

using testing_support::tekst;

namespace {
constexpr int kRaport = 701;
constexpr int kBuforStacji = 7;
} // namespace

class ZapytaniaSkryptu : public WeryfikacjaTestowa {
protected:
    void SetUp() override
    {
        WeryfikacjaTestowa::SetUp();
        dawneLimity = SkryptJS::limity();
        // The session's period and unit: the defaults of the queries' parameters.
        TStanSesji s = StanSesji();
        s.jestRekord = true;
        s.okres = OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4")));
        s.ID_JB = kJb;
        s.ID_JST = kJst;
        UstawStanSesji(s);
    }

    // The report kRaport of type `typ` in the main tables (header version
    // kRaport, Rb-27S rows of R4 10.5 and 20) and in the workstation's buffer
    // (BUF_ID 7: version 5, rows 1 and 2.25); another workstation's buffer
    // holds the next report (BUF_ID 8: version 6, a row of 100).
    void sprawozdanieWBazieIBuforach(const QString &typ)
    {
        naglowek(kRaport, typ);
        int idd = 1;
        for (double r4 : {10.5, 20.0})
            wykonaj(QStringLiteral("INSERT INTO JBD2 (IDD, IDSPRAW, ID_JB, ROK, KWARTAL, DZIAL, R4) VALUES (?, ?, ?, '19', '4', '801', ?)"),
                    {idd++, kRaport, kJb, r4});
        const struct {
            int bufId, idSpraw, wersja;
            QList<double> r4;
        } bufory[] = {{kBuforStacji, kRaport, 5, {1.0, 2.25}}, {8, kRaport + 1, 6, {100.0}}};
        for (const auto &b : bufory) {
            wykonaj(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (BUF_ID, IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, "
                                   "WERSJA, CZAST) VALUES (?, ?, ?, ?, '19', '4', 0, ?, 0, ?, 0)"),
                    {b.bufId, b.idSpraw, kJb, kJst, typ, b.wersja});
            for (double r4 : b.r4)
                wykonaj(QStringLiteral("INSERT INTO BUF_JBD2 (BUF_ID, IDD, IDSPRAW, ID_JB, ROK, KWARTAL, DZIAL, R4) "
                                       "VALUES (?, ?, ?, ?, '19', '4', '801', ?)"),
                        {b.bufId, idd++, b.idSpraw, kJb, r4});
        }
    }

    // The scripts' limits a test sets are put back after it.
    void TearDown() override
    {
        SkryptJS::UstawLimity(dawneLimity);
        WeryfikacjaTestowa::TearDown();
    }
    SkryptJS::Limity dawneLimity;

    void trybBufora(bool bufor)
    {
        modul->TrybBufora(bufor);
        modul->UstawBufId(bufor ? kBuforStacji : 0);
    }
    static QString tabelaBledow(bool bufor) { return bufor ? QStringLiteral("BUF_JBBLEDY") : QStringLiteral("JBBLEDY"); }

    // The findings of kRaport as (OPIS, LEWA), in the order of their texts.
    QList<std::pair<QString, double>> opisyILewe(bool bufor)
    {
        QList<std::pair<QString, double>> w;
        for (const QVariantList &b : bledy(kRaport, tabelaBledow(bufor)))
            w.append({b.at(7).toString(), b.at(1).toDouble()});
        std::sort(w.begin(), w.end());
        return w;
    }

    // What a refused write could have touched: the rows of the report in the
    // main tables and in the buffers, the dictionary of sections and the
    // generator of the row keys.
    QString daneRaportu()
    {
        QStringList w;
        for (const char *sql :
             {"SELECT IDD, IDSPRAW, R4 FROM JBD2 ORDER BY IDD", "SELECT BUF_ID, IDD, IDSPRAW, R4 FROM BUF_JBD2 ORDER BY BUF_ID, IDD",
              "SELECT IDSPRAW, WERSJA FROM JBSPRAWOZD ORDER BY IDSPRAW",
              "SELECT BUF_ID, IDSPRAW, WERSJA FROM BUF_JBSPRAWOZD ORDER BY BUF_ID, IDSPRAW",
              "SELECT COUNT(*), MIN(DZIAL), MAX(NAZWA) FROM S_DZIAL"})
            for (const QVariantList &r : testing_support::wiersze(baza(), QString::fromLatin1(sql))) {
                QStringList k;
                for (const QVariant &v : r)
                    k << tekst(v);
                w << k.join(QLatin1Char('|'));
            }
        w << tekst(serwer() ? wartosc(QStringLiteral("SELECT GEN_ID(GEN_JBD2_IDD, 0) FROM RDB$DATABASE"))
                            : wartosc(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME = 'GEN_JBD2_IDD'")));
        return w.join(QLatin1Char('\n'));
    }
};

TEST_F(ZapytaniaSkryptu, ARuleReadsThroughEachLookupAndEachFreeQuery)
{
    sprawozdanieWBazieIBuforach(QStringLiteral("D"));
    // Control data: two rows of the session's unit, period and classification,
    // and rows of another period, paragraph and unit.
    const struct {
        int idJb;
        const char *okres, *par, *regon;
    } kontr[] = {{kJb, "4", "4010", "R1"}, {kJb, "4", "4010", "R2"}, {kJb, "3", "4010", "R3"}, {kJb, "4", "4210", "R4"},
                 {200, "4", "4010", "R5"}};
    int idKontr = 1;
    for (const auto &k : kontr)
        wykonaj(QStringLiteral("INSERT INTO JBKONTR (IDKONTR, ID_JST, ID_JB, REGON, ROK, OKRES, OKRES2, DZIAL, ROZDZIAL, PAR) "
                               "VALUES (?, ?, ?, ?, '19', ?, 0, '801', '80101', ?)"),
                {idKontr++, kJst, k.idJb, QString::fromLatin1(k.regon), QString::fromLatin1(k.okres), QString::fromLatin1(k.par)});
    // Rules of the field P1: on line, not on line, out of force, of another field.
    regula({.TYPSPR = QStringLiteral("D"), .POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("D_CZYTA")});
    const struct {
        const char *pole, *funkcja, *online, *tabela;
        int kolejn;
        QDate dkon;
    } reguly[] = {{"P1", "F_ON1", "T", "JBS_BLEDY", 1, QDate(2080, 12, 31)}, {"P1", "F_OFF", "N", "JBS_BLEDY", 2, QDate(2080, 12, 31)},
                  {"P1", "F_STARA", "T", "JBS_BLEDY", 3, QDate(2010, 12, 31)}, {"P2", "F_INNE", "T", "JBS_BLEDY", 1, QDate(2080, 12, 31)},
                  {"P1", "F_ON2", "T", "JBS_BLEDYPL", 4, QDate(2080, 12, 31)}};
    for (const auto &r : reguly) {
        regula({.TYPSPR = QStringLiteral("D"), .POLE = QString::fromLatin1(r.pole), .KOLEJN = r.kolejn,
                .FUNKCJA = QString::fromLatin1(r.funkcja), .DKON = r.dkon, .tabela = QString::fromLatin1(r.tabela)});
        wykonaj(QStringLiteral("UPDATE %1 SET ONLINE = ? WHERE FUNKCJA = ?").arg(QLatin1String(r.tabela)),
                {QString::fromLatin1(r.online), QString::fromLatin1(r.funkcja)});
    }

    const struct {
        bool bufor;
        double test, test1;
    } przypadki[] = {{false, 30.5, kRaport}, {true, 3.25, 5}};
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.bufor ? "buffer mode" : "normal mode");
        trybBufora(p.bufor);
        // In buffer mode the rows of the workstation's buffer (BUF_ID, given
        // by the module).
        const QString bufora = p.bufor ? QStringLiteral(" AND BUF_ID = :BUF_ID") : QString();
        const QString skrypt = QStringLiteral(R"(
function lista(w, pole) { return w.map(function (x) { return x[pole]; }).join(","); }
function D_CZYTA() {
    var id = kontekst("IdSpraw");
    var k = Kontr.wiersze({Dzial: "801", Rozdzial: "80101", Par: "4010"});
    zglos(k.length, "=", 0, {OpisE: "Kontr " + lista(k, "REGON")});
    var inna = Kontr.wiersze({Id_Jb: 200, Dzial: "801", Rozdzial: "80101", Par: "4010"});
    zglos(inna.length, "=", 0, {OpisE: "Kontr200 " + lista(inna, "REGON")});
    var b = BledyZapOnLine.wiersze({Formularz: "D", Pole: "P1", Sprawozdanie: "%G%", Data1: DataModule1JB.DzienKoncaOkresu()});
    zglos(b.length, "=", 0, {OpisE: "OnLine " + lista(b, "FUNKCJA")});
    Test.SQL = "SELECT SUM(R4) AS S FROM JBD2 WHERE IDSPRAW = :IdSpraw%1";
    zglos(Test.pierwszy({IdSpraw: id}).S, "=", 0, {OpisE: "Test"});
    Test1.SQL = "SELECT WERSJA FROM JBSPRAWOZD WHERE IDSPRAW = :IdSpraw AND ID_JB = :ID_JB%1";
    zglos(Test1.pierwszy({IdSpraw: id}).WERSJA, "=", 0, {OpisE: "Test1"});
    Test2.SQL = "SELECT WERSJA FROM JBSPRAWOZD WHERE IDSPRAW = :IdSpraw";
    zglos(Test2.wiersze({IdSpraw: id})[0].WERSJA, "=", 0, {OpisE: "Test2"});
}
)")
                                   .arg(bufora);
        EXPECT_TRUE(sprawdz(kRaport, QStringLiteral("D"), skrypty(skrypt))) << modul->OstatniBlad().toStdString();
        EXPECT_EQ(modul->OstatniBlad(), QString());
        const QString tresc = QStringLiteral("Treść D_CZYTA ");
        EXPECT_EQ(opisyILewe(p.bufor), (QList<std::pair<QString, double>>{
                                           {tresc + QStringLiteral("Kontr R1,R2"), 2},
                                           {tresc + QStringLiteral("Kontr200 R5"), 1},
                                           {tresc + QStringLiteral("OnLine F_ON1,F_ON2"), 2},
                                           {tresc + QStringLiteral("Test"), p.test},
                                           {tresc + QStringLiteral("Test1"), p.test1},
                                           {tresc + QStringLiteral("Test2"), kRaport},
                                       }));
    }
}

// Test is emptied before every row rule: a text an earlier rule left is gone
// (also between rules the script runs in one exchange), while the family
// script, called for the same rule after the rule script, finds the text.
TEST_F(ZapytaniaSkryptu, TestIsEmptiedBeforeEveryRowRule)
{
    naglowek(kRaport, QStringLiteral("F"));
    wiersz(kRaport, QStringLiteral("801"), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    int kolejn = 1;
    for (const char *f : {"F_A", "F_B", "F_C"})
        regula({.KOLEJN = kolejn++, .FUNKCJA = QString::fromLatin1(f)});
    const QString tekstC = QStringLiteral("SELECT IDSPRAW FROM JBSPRAWOZD WHERE IDSPRAW = %1").arg(kRaport);
    const QString regul = QStringLiteral(R"(
function F_A() {
    Test.SQL = "SELECT COUNT(*) AS N FROM JBSPRAWOZD WHERE IDSPRAW = :IdSpraw";
    return Test.pierwszy({IdSpraw: kontekst("IdSpraw")}).N == 1 ? " " : "99#0#A";
}
function F_B() { return Test.SQL.length + "#0#B"; }
function F_C() { Test.SQL = "%1"; return " "; }
)")
                              .arg(tekstC);
    const QString rodziny = QStringLiteral("function F_C() { return Test.SQL.length + '#' + Test.wiersze().length + '#C'; }");
    EXPECT_FALSE(sprawdz(kRaport, QStringLiteral("F"), skrypty(regul, rodziny))) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(modul->OstatniBlad(), QString());
    const auto b = bledy(kRaport);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0][3].toString(), QStringLiteral("B"));
    EXPECT_EQ(b[0][1].toDouble(), 0);
    EXPECT_EQ(b[1][3].toString(), QStringLiteral("C"));
    EXPECT_EQ(b[1][1].toDouble(), tekstC.size());
    EXPECT_EQ(b[1][2].toDouble(), 1);
}

TEST_F(ZapytaniaSkryptu, AFreeQueryThatWouldWriteIsRefusedIntoTheFindingsAndChangesNothing)
{
    sprawozdanieWBazieIBuforach(QStringLiteral("D"));
    const struct {
        const char *funkcja, *zapytanie, *tekst;
    } proby[] = {
        {"D_ZAPIS1", "Test", "DELETE FROM JBD2 WHERE IDSPRAW > 0"},
        {"D_ZAPIS2", "Test1", "UPDATE JBSPRAWOZD SET WERSJA = 99"},
        {"D_ZAPIS3", "Test2", "SELECT DZIAL FROM S_DZIAL; DELETE FROM S_DZIAL"},
        {"D_ZAPIS4", "Test", "SELECT GEN_ID(GEN_JBD2_IDD, 1000) AS G FROM JBD2"},
    };
    QString skrypt;
    int kolejn = 1;
    for (const auto &p : proby) {
        regula({.TYPSPR = QStringLiteral("D"), .POLE = QStringLiteral("A"), .KOLEJN = kolejn++, .FUNKCJA = QString::fromLatin1(p.funkcja)});
        // The script goes on after the refusal: it gets no rows.
        skrypt += QStringLiteral("function %1() { %2.SQL = \"%3\"; if (%2.wiersze().length !== 0) throw new Error('rows'); }\n")
                      .arg(QLatin1String(p.funkcja), QLatin1String(p.zapytanie), QLatin1String(p.tekst));
    }
    const QString plik = skrypty(skrypt);
    for (bool bufor : {false, true}) {
        SCOPED_TRACE(bufor ? "buffer mode" : "normal mode");
        trybBufora(bufor);
        const QString przed = daneRaportu();
        EXPECT_TRUE(sprawdz(kRaport, QStringLiteral("D"), plik)) << modul->OstatniBlad().toStdString();
        EXPECT_EQ(modul->OstatniBlad(), QString());
        EXPECT_EQ(daneRaportu(), przed);
        QStringList oczekiwane;
        for (const auto &p : proby)
            oczekiwane << QStringLiteral("Zapytanie %1 skryptu reguł może tylko odczytywać dane (jedno polecenie SELECT): "
                                         "polecenia „%2” nie wykonano, niczego nie zmieniono.")
                              .arg(QLatin1String(p.zapytanie), QLatin1String(p.tekst));
        QStringList opisy;
        for (const QVariantList &b : bledy(kRaport, tabelaBledow(bufor)))
            opisy << b.at(7).toString();
        EXPECT_EQ(opisy, oczekiwane);
        EXPECT_EQ(bufor ? liczba(QStringLiteral("SELECT COUNTB FROM BUF_JBSPRAWOZD WHERE IDSPRAW = ? AND BUF_ID = ?"), {kRaport, kBuforStacji})
                        : ilosci(kRaport).value(0),
                  4);
    }
}

// A row rule that writes on every row: refused on each, stored once, and the
// verification answers that the report has an error.
TEST_F(ZapytaniaSkryptu, ARowRulesRefusedWriteIsStoredOncePerRun)
{
    sprawozdanieWBazieIBuforach(QStringLiteral("F"));
    for (const char *dzial : {"801", "852"})
        wiersz(kRaport, QString::fromLatin1(dzial), 1, 1);
    modul->PodlaczZrodlo(QStringLiteral("F2"), &dane);
    regula({.KOLEJN = 1, .FUNKCJA = QStringLiteral("F_OK")});
    regula({.KOLEJN = 2, .FUNKCJA = QStringLiteral("F_ZAPIS")});
    const QString przed = daneRaportu();
    EXPECT_FALSE(sprawdz(kRaport, QStringLiteral("F"),
                         skrypty(QStringLiteral("function F_OK() { return ' '; }\n"
                                                "function F_ZAPIS() { Test.SQL = 'DELETE FROM JBD2'; Test.wiersze(); return ' '; }"))));
    EXPECT_EQ(modul->OstatniBlad(), QString());
    EXPECT_EQ(daneRaportu(), przed);
    const auto b = bledy(kRaport);
    ASSERT_EQ(b.size(), 1);
    EXPECT_TRUE(b[0][7].toString().startsWith(QStringLiteral("Zapytanie Test skryptu reguł może tylko odczytywać dane")));
    EXPECT_EQ(wartosc(QStringLiteral("SELECT FUNKCJA FROM JBBLEDY WHERE IDSPRAW = ?"), {kRaport}).toString().trimmed(),
              QStringLiteral("F_ZAPIS"));
    EXPECT_EQ(ilosci(kRaport), (QList<int>{1, 0, 0}));
}

// A free query runs within the time left to the script's run and the
// scripts' memory limit: over either, the verification fails naming the
// function and the limit, and the earlier findings stay. So it does when the
// storage refuses a query the script does not catch, or the rule's result
// query; a limit or the storage is never told as an error of the function's
// compile, which only the script's own errors are.
TEST_F(ZapytaniaSkryptu, TheScriptsLimitsHoldOverAFreeQuery)
{
    const SkryptJS::Limity dawne = dawneLimity;
    naglowek(kRaport, QStringLiteral("D"), 1, 0, 0);
    staryBlad(kRaport);
    regula({.TYPSPR = QStringLiteral("D"), .POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("D_DUZO")});
    // Only the limit stops the first two: the paragraphs' dictionary crossed with itself.
    const struct {
        const char *cialo;
        SkryptJS::Limity limity;
        const char *komunikat;   // the start of the verification's message
    } przypadki[] = {
        {"Test2.SQL = 'SELECT COUNT(*) AS N FROM S_PARW A, S_PARW B, S_PARW C, S_PARW D'; Test2.wiersze();",
         {.czasMs = 500, .pamiec = dawne.pamiec},
         "Funkcja D_DUZO skryptu definicjaJB.pas została przerwana: czas wykonania przekroczył 0.5 s."},
        {"Test2.SQL = 'SELECT A.*, B.* FROM S_ROZDZ A, S_ROZDZ B'; Test2.wiersze();", {.czasMs = 60000, .pamiec = 32LL * 1024 * 1024},
         "Funkcja D_DUZO została przerwana: Test2: Zapytanie przerwano: jego wynik zająłby więcej niż 32 MB pamięci."},
        {"Test2.SQL = 'SELECT BRAK_KOLUMNY FROM S_DZIAL'; Test2.wiersze();", dawne,
         "Błąd bazy danych przy funkcji D_DUZO: Test2: "},
        {"WstawBledy.SQL = 'SELECT * FROM BRAK_TABELI';", dawne, "Błąd bazy danych przy funkcji D_DUZO: "},
        {"nieZdefiniowana();", dawne, "Błąd w kompilacji funkcji D_DUZO: "},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        SkryptJS::UstawLimity(p.limity);
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        EXPECT_FALSE(sprawdz(kRaport, QStringLiteral("D"),
                             skrypty(QStringLiteral("function D_DUZO() { %1 }").arg(QString::fromUtf8(p.cialo)))));
        EXPECT_TRUE(modul->OstatniBlad().startsWith(QString::fromUtf8(p.komunikat))) << modul->OstatniBlad().toStdString();
        EXPECT_EQ(bledy(kRaport).size(), 1);
        EXPECT_EQ(ilosci(kRaport), (QList<int>{1, 0, 0}));
    }
}

// A lookup's parameter longer than the column it is compared with finds no
// row on either storage (the server would refuse it), and the rule goes on.
TEST_F(ZapytaniaSkryptu, ALookupParameterLongerThanItsColumnFindsNoRow)
{
    naglowek(kRaport, QStringLiteral("D"));
    regula({.TYPSPR = QStringLiteral("D"), .POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("D_DLUGIE")});
    const QString skrypt = QStringLiteral(R"(
function D_DLUGIE() {
    var d = DataModule1JB.DzienKoncaOkresu();
    var n = [Dzialy.wiersze({Symbol_dzialu: "80100000000", Data1: d}).length,
             Rozdzialy.wiersze({Symbol_dzialu: "801", Symbol_rozdzialu: "8010100000000", Data1: d}).length,
             Paragr_W4.wiersze({Par4: "0123456789"}).length,
             Kontr.wiersze({Dzial: "801", Rozdzial: "80101", Par: "40100000000000"}).length,
             Wybierz_Aktualny.wiersze({Rok: "2019", Kwartal: "44444", TypSprawozd: "DDDDDDDDDDDD", ID_JST: 1, ID_JB: 1}).length];
    zglos(0, "=", 0, {OpisE: n.join(",")});
}
)");
    EXPECT_TRUE(sprawdz(kRaport, QStringLiteral("D"), skrypty(skrypt))) << modul->OstatniBlad().toStdString();
    EXPECT_EQ(modul->OstatniBlad(), QString());
    const auto b = bledy(kRaport);
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0][7].toString(), QStringLiteral("Treść D_DLUGIE 0,0,0,0,0"));
}

namespace {

// The program's resident memory and its peak since the peak was last reset
// (kB of /proc/self/status).
qint64 pamiecProcesu(const char *pole)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linia : f.readAll().split('\n'))
        if (linia.startsWith(pole))
            return linia.mid(qsizetype(strlen(pole))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Sets the peak back to what the program holds now.
bool zerujSzczytPamieci()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace

// Free queries a hostile rule author could write, through the real
// verification on both storages: the text that took the server's compiler
// past the end of the program's stack, parentheses nested thousands deep,
// single values and results larger than the scripts' memory limit, queries
// that begin with WITH and only read, and on the server the objects that
// move a generator when they are read. Each ends as its row says (rows, a
// refusal into the findings, or an error the script catches) within the
// time limit, nothing is changed, and the program's memory grows by less
// than the limit while it runs.
TEST_F(ZapytaniaSkryptu, HostileFreeQueriesEndWithinTheLimitsAndChangeNothing)
{
    constexpr qint64 kLimit = 64LL * 1024 * 1024;
    constexpr qint64 kCzasMs = 30000;
    SkryptJS::UstawLimity({.czasMs = kCzasMs, .pamiec = kLimit});
    ASSERT_TRUE(zerujSzczytPamieci());

    sprawozdanieWBazieIBuforach(QStringLiteral("D"));
    if (serwer()) {
        // A procedure, a function and views whose reading moves the row keys' generator.
        for (const char *ddl : {"CREATE PROCEDURE GEN_PROC RETURNS (X BIGINT) AS BEGIN X = GEN_ID(GEN_JBD2_IDD, 1000); SUSPEND; END",
                                "CREATE FUNCTION GEN_FUN RETURNS BIGINT AS BEGIN RETURN GEN_ID(GEN_JBD2_IDD, 1000); END",
                                "CREATE VIEW GEN_WIDOK (X) AS SELECT GEN_ID(GEN_JBD2_IDD, 1000) FROM RDB$DATABASE",
                                "CREATE VIEW GEN_PRZEZ_PROC (X) AS SELECT X FROM GEN_PROC",
                                "CREATE VIEW GEN_PRZEZ_WIDOK (X) AS SELECT X + 1 FROM GEN_WIDOK",
                                "CREATE PACKAGE GEN_PAKIET AS BEGIN FUNCTION F RETURNS BIGINT; END",
                                "CREATE PACKAGE BODY GEN_PAKIET AS BEGIN FUNCTION F RETURNS BIGINT AS BEGIN "
                                "RETURN GEN_ID(GEN_JBD2_IDD, 1000); END END"})
            wykonaj(QString::fromLatin1(ddl));
    }
    const int dzialow = liczba(QStringLiteral("SELECT COUNT(*) FROM S_DZIAL"));
    const QString odmowa = QStringLiteral("odmowa");
    const QString zaDlugi = QStringLiteral("błąd Test2: Zapytanie ma %1 znaków, a może mieć najwyżej 16384; nie wykonano go.");
    const QString zaGleboki = QStringLiteral("błąd Test2: Zapytanie ma nawiasy zagnieżdżone na więcej niż 256 poziomów; nie wykonano go.");
    const QString ponadPamiec = QStringLiteral("błąd Test2: Zapytanie przerwano: jego wynik zająłby więcej niż 64 MB pamięci.");
    enum Gdzie { Obie, TylkoSqlite, TylkoSerwer };
    const struct {
        const char *opis;
        Gdzie gdzie;
        QString tekst;       // an expression of the script giving the text
        QString oczekiwane;  // what the script saw: "wiersze N: first row", "błąd ..." or odmowa
    } przypadki[] = {
        {"the text that took the server's stack", Obie,
         QStringLiteral("'SELECT 1 AS X FROM S_DZIAL WHERE 1=1' + ' AND 1=1'.repeat(25000)"), zaDlugi.arg(200036)},
        {"20,000 nested parentheses", Obie, QStringLiteral("'SELECT ' + '('.repeat(20000) + '1' + ')'.repeat(20000) + ' AS X FROM S_DZIAL'"),
         zaDlugi.arg(40026)},
        {"5,000 nested parentheses", Obie, QStringLiteral("'SELECT ' + '('.repeat(5000) + '1' + ')'.repeat(5000) + ' AS X FROM S_DZIAL'"),
         zaGleboki},
        {"a long text the limit lets through", Obie,
         QStringLiteral("'SELECT COUNT(*) AS N FROM S_DZIAL WHERE (1=1' + ' AND 1=1'.repeat(950) + ') AND (1=1' + ' AND 1=1'.repeat(950) + ')'"),
         QStringLiteral("wiersze 1: {\"N\":%1}").arg(dzialow)},
        {"randomblob(900000000)", TylkoSqlite, QStringLiteral("'SELECT randomblob(900000000) AS X'"), ponadPamiec},
        {"randomblob under half the limit", TylkoSqlite, QStringLiteral("'SELECT randomblob(30000000) AS X'"), ponadPamiec},
        {"replace(hex(zeroblob()))", TylkoSqlite, QStringLiteral("\"SELECT replace(hex(zeroblob(15000000)), '0', 'x') AS X\""),
         ponadPamiec},
        {"printf of 30 M characters", TylkoSqlite, QStringLiteral("\"SELECT printf('%.*c', 30000000, 'x') AS X\""), ponadPamiec},
        {"group_concat of 90 MB", TylkoSqlite,
         QStringLiteral("\"WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 3000) "
                        "SELECT group_concat(printf('%.*c', 30000, 'x'), '') AS X FROM C\""),
         ponadPamiec},
        {"rows without end", TylkoSqlite,
         QStringLiteral("'WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C) SELECT X FROM C'"), ponadPamiec},
        {"a text blob of 90 MB", TylkoSerwer,
         QStringLiteral("\"SELECT LIST(LPAD('', 8000, 'x'), '') AS X FROM (SELECT FIRST 12000 A.RDB$FIELD_NAME FROM RDB$FIELDS A, RDB$FIELDS B)\""),
         ponadPamiec},
        {"rows of the system tables crossed", TylkoSerwer,
         QStringLiteral("'SELECT A.RDB$FIELD_NAME AS N FROM RDB$FIELDS A, RDB$FIELDS B, RDB$FIELDS C'"), ponadPamiec},
        {"WITH ... SELECT", Obie, QStringLiteral("'WITH C AS (SELECT DZIAL FROM S_DZIAL) SELECT COUNT(*) AS N FROM C'"),
         QStringLiteral("wiersze 1: {\"N\":%1}").arg(dzialow)},
        {"WITH RECURSIVE ... SELECT", Obie,
         QStringLiteral("'WITH RECURSIVE C (X) AS (SELECT 1 FROM JBSPRAWOZD WHERE IDSPRAW = %1 UNION ALL SELECT X + 1 FROM C WHERE X < 10) "
                        "SELECT SUM(X) AS S FROM C'")
             .arg(kRaport),
         QStringLiteral("wiersze 1: {\"S\":55}")},
        {"WITH ... DELETE", TylkoSqlite, QStringLiteral("'WITH U AS (SELECT 1) DELETE FROM JBD2'"), odmowa},
        {"a procedure that moves a generator", TylkoSerwer, QStringLiteral("'SELECT X FROM GEN_PROC'"), odmowa},
        {"a function that moves a generator", TylkoSerwer, QStringLiteral("'SELECT GEN_FUN() AS X FROM RDB$DATABASE'"), odmowa},
        {"a view that moves a generator", TylkoSerwer, QStringLiteral("'SELECT X FROM \"GEN_WIDOK\"'"), odmowa},
        {"a view over such a procedure", TylkoSerwer, QStringLiteral("'SELECT X FROM gen_przez_proc'"), odmowa},
        {"a view over such a view", TylkoSerwer, QStringLiteral("'SELECT X FROM GEN_PRZEZ_WIDOK'"), odmowa},
        {"a package's function", TylkoSerwer, QStringLiteral("'SELECT GEN_PAKIET.F() AS X FROM RDB$DATABASE'"), odmowa},
    };
    const QString skrypt = QStringLiteral(R"(
function wynik(q) {
    try {
        var w = q.wiersze();
        return "wiersze " + w.length + (w.length > 0 ? ": " + JSON.stringify(w[0]).substr(0, 200) : "");
    } catch (e) {
        return "błąd " + String(e.message === undefined ? e : e.message);
    }
}
function D_WROGIE() { Test2.SQL = %1; zglos(0, "=", 0, {OpisE: wynik(Test2)}); }
)");
    regula({.TYPSPR = QStringLiteral("D"), .POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("D_WROGIE")});
    const QString przed = daneRaportu();
    for (const auto &p : przypadki) {
        if ((p.gdzie == TylkoSqlite && serwer()) || (p.gdzie == TylkoSerwer && !serwer()))
            continue;
        SCOPED_TRACE(p.opis);
        const QString plik = skrypty(skrypt.arg(p.tekst));
        modul = std::make_unique<TDataModule1JB>();
        modul->UstawOkres(OkresSprawozdawczy(Rok(QStringLiteral("19")), KodOkresu(QStringLiteral("4"))));
        ASSERT_TRUE(zerujSzczytPamieci());
        const qint64 naPoczatku = pamiecProcesu("VmRSS:");
        QElapsedTimer czas;
        czas.start();
        const bool wynik = sprawdz(kRaport, QStringLiteral("D"), plik);
        const qint64 ms = czas.elapsed();
        const qint64 przyrost = (pamiecProcesu("VmHWM:") - naPoczatku) * 1024;
        EXPECT_TRUE(wynik) << modul->OstatniBlad().toStdString();
        EXPECT_EQ(modul->OstatniBlad(), QString());
        QStringList opisy;
        for (const QVariantList &b : bledy(kRaport))
            opisy << b.at(7).toString();
        const QString tresc = QStringLiteral("Treść D_WROGIE ");
        if (p.oczekiwane == odmowa) {
            ASSERT_EQ(opisy.size(), 2) << opisy.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(opisy.contains(tresc + QStringLiteral("wiersze 0"))) << opisy.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(opisy.filter(QStringLiteral("Zapytanie Test2 skryptu reguł może tylko odczytywać dane")).size() == 1)
                << opisy.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(opisy, QStringList{tresc + p.oczekiwane});
        }
        EXPECT_EQ(daneRaportu(), przed);
        EXPECT_LT(ms, kCzasMs);
        EXPECT_LT(przyrost, kLimit) << "the program grew by " << przyrost / (1024 * 1024) << " MB";
    }
}
