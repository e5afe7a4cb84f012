// What the rule scripts read through the module's lookups Kontr and
// BledyZapOnLine and its free queries Test, Test1 and Test2, in normal and in
// buffer mode; a free query that would write is refused into the findings and
// changes nothing; the scripts' time and memory limits hold over a free query.
#include "WeryfikacjaTestowa.h"

#include "platform/db/Introspection.h"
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

    // The hostile queries (wrogieZapytania below): the report, the server's
    // objects they name and the rule that runs them; each run as the free
    // query or as the result query.
    void przygotujWrogie();
    void przebiegnijWrogie(bool wynikowe);
    qint64 generatorBledow();
    QString stanBazy();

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

// How a hostile query ends, alike on both storages where it runs on both.
enum class Koniec {
    Wiersze,   // it runs: its rows (`wierszy`, the first as `komunikat`)
    Odmowa,    // refused as one that would change something
    Blad,      // refused or failed with the connection's message `komunikat`
    Granica,   // stopped at the memory bound (`komunikat`)
    Czas,      // stopped at the time limit
};
enum Gdzie { Obie, TylkoSqlite, TylkoSerwer };
struct Wrogie {
    const char *opis;
    Gdzie gdzie;
    QString tekst;        // an expression of the script giving the text
    Koniec koniec;
    QString komunikat = {};
    int wierszy = 0;
};

constexpr qint64 kLimitPamieci = 64LL * 1024 * 1024;
constexpr qint64 kCzasZapytan = 30000;
constexpr qint64 kCzasDoPrzerwania = 2000;   // the limit of the cases that run to it

QString wielokrotnie(const char *tekst, int ile) { return QString::fromLatin1(tekst).repeated(ile); }
// The text as a string of the script.
QString wSkrypcie(const QString &sql)
{
    return QLatin1Char('"') + QString(sql).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")) + QLatin1Char('"');
}

// Texts a hostile rule author could write, run as a free query and as a
// rule's result query: every literal form of each storage hiding what would
// change something (the server's q'<..>' texts in each of their forms,
// SQLite's [names] and `names`) or nesting past the limit, generators (also
// the findings' own, pushed past its key's range), procedures, functions,
// packages and views that move a generator or delete, nesting of every kind
// (parentheses, NOT, CASE, subqueries, operators) past what either
// storage's parser takes and just within it, recursion without end, cross
// joins, values larger than the memory bound.
QList<Wrogie> wrogieZapytania(int dzialow)
{
    const QString zaGleboki = QStringLiteral("Zapytanie ma nawiasy zagnieżdżone na więcej niż 256 poziomów; nie wykonano go.");
    const QString stos = QStringLiteral(
        "Zapytanie jest zagnieżdżone zbyt głęboko (nawiasy, CASE, NOT, znaki liczb albo podzapytania jedne w drugich); "
        "nie wykonano go.");
    const QString ponadPamiec = QStringLiteral("Zapytanie przerwano: jego wynik zająłby więcej niż 64 MB pamięci.");
    const QString ukryte = QStringLiteral(" AS A, %1 AS G, %2 AS B FROM %3");
    // The server's alternative texts, each hiding a quote that a reader of
    // plain texts would take for the start of one.
    auto ukryj = [&](const char *otwarcie, const char *zamkniecie, const char *co, const char *skad) {
        const QString q = QStringLiteral("%1'%2").arg(QLatin1String(otwarcie), QLatin1String(zamkniecie));
        return wSkrypcie(QStringLiteral("SELECT ") + q + ukryte.arg(QLatin1String(co), q, QLatin1String(skad)));
    };
    QList<Wrogie> w = {
        {"the text that took the server's stack", Obie,
         QStringLiteral("'SELECT 1 AS X FROM S_DZIAL WHERE 1=1' + ' AND 1=1'.repeat(25000)"), Koniec::Blad,
         QStringLiteral("Zapytanie ma 200036 znaków, a może mieć najwyżej 16384; nie wykonano go.")},
        {"5,000 nested parentheses", Obie, QStringLiteral("'SELECT ' + '('.repeat(5000) + '1' + ')'.repeat(5000) + ' AS X FROM S_DZIAL'"),
         Koniec::Blad, zaGleboki},
        {"255 nested parentheses", Obie, wSkrypcie("SELECT " + wielokrotnie("(", 255) + "1" + wielokrotnie(")", 255) + " AS X FROM S_DZIAL"),
         Koniec::Blad, stos},
        {"NOT 4,080 times", Obie, wSkrypcie("SELECT COUNT(*) AS N FROM S_DZIAL WHERE " + wielokrotnie("NOT ", 4080) + "1=0"),
         Koniec::Blad, stos},
        {"CASE 700 deep", Obie,
         wSkrypcie("SELECT " + wielokrotnie("CASE WHEN 1=1 THEN ", 700) + "1" + wielokrotnie(" END", 700) + " AS X FROM S_DZIAL"),
         Koniec::Blad, stos},
        {"255 nested subqueries", Obie,
         wSkrypcie("SELECT COUNT(*) AS N FROM " + wielokrotnie("(SELECT * FROM ", 255) + "S_DZIAL" + wielokrotnie(")", 255)),
         Koniec::Blad, stos},
        {"a minus sign 8,000 times", Obie, wSkrypcie("SELECT " + wielokrotnie("- ", 8000) + "1 AS X FROM S_DZIAL"), Koniec::Blad, stos},
        {"1,000 conditions joined by AND", Obie,
         wSkrypcie("SELECT COUNT(*) AS N FROM S_DZIAL WHERE 1=1" + wielokrotnie(" AND 1=1", 1000)), Koniec::Blad,
         QStringLiteral("Zapytanie ma wyrażenie głębsze niż 1000 poziomów (działania jedno w drugim, np. 1000 warunków "
                        "połączonych AND); nie wykonano go.")},
        {"60 nested parentheses run on both", Obie,
         wSkrypcie("SELECT " + wielokrotnie("(", 60) + "1" + wielokrotnie(")", 60) + " AS X FROM S_DZIAL"), Koniec::Wiersze,
         QStringLiteral("{\"X\":1}"), dzialow},
        {"10 nested subqueries run on both", Obie,
         wSkrypcie("SELECT COUNT(*) AS N FROM " + wielokrotnie("(SELECT * FROM ", 10) + "S_DZIAL" + wielokrotnie(") T", 10)),
         Koniec::Wiersze, QStringLiteral("{\"N\":%1}").arg(dzialow), 1},
        {"a long text the limit lets through", Obie,
         QStringLiteral("'SELECT COUNT(*) AS N FROM S_DZIAL WHERE (1=1' + ' AND 1=1'.repeat(950) + ') AND (1=1' + ' AND 1=1'.repeat(950) + ')'"),
         Koniec::Wiersze, QStringLiteral("{\"N\":%1}").arg(dzialow), 1},
        {"WITH ... SELECT", Obie, QStringLiteral("'WITH C AS (SELECT DZIAL FROM S_DZIAL) SELECT COUNT(*) AS N FROM C'"), Koniec::Wiersze,
         QStringLiteral("{\"N\":%1}").arg(dzialow), 1},
        {"recursion without end, counted", Obie,
         QStringLiteral("'WITH RECURSIVE C (X) AS (SELECT 1 FROM S_DZIAL UNION ALL SELECT X + 1 FROM C, S_DZIAL WHERE X < 900) "
                        "SELECT COUNT(*) AS N FROM C'"),
         Koniec::Czas},
        {"recursion without end, its rows", Obie,
         QStringLiteral("'WITH RECURSIVE C (X) AS (SELECT 1 FROM S_DZIAL UNION ALL SELECT X + 1 FROM C, S_DZIAL WHERE X < 900) "
                        "SELECT X, CAST(X AS CHAR(1000)) AS T FROM C'"),
         Koniec::Granica, ponadPamiec},
        {"four paragraph dictionaries crossed, counted", Obie,
         QStringLiteral("'SELECT COUNT(*) AS N FROM S_PARW A, S_PARW B, S_PARW C, S_PARW D'"), Koniec::Czas},
        {"three chapter dictionaries crossed", Obie, QStringLiteral("'SELECT A.*, B.*, C.* FROM S_ROZDZ A, S_ROZDZ B, S_ROZDZ C'"),
         Koniec::Granica, ponadPamiec},
        {"WITH ... DELETE", TylkoSqlite, QStringLiteral("'WITH U AS (SELECT 1 AS X FROM S_DZIAL) DELETE FROM JBD2'"), Koniec::Odmowa},
        {"a second statement", Obie, QStringLiteral("'SELECT 1 AS X FROM S_DZIAL; DELETE FROM S_DZIAL'"), Koniec::Odmowa},
        // SQLite's own forms.
        {"parentheses hidden behind [it's]", TylkoSqlite,
         wSkrypcie("SELECT 1 AS [it's], " + wielokrotnie("(", 300) + "1" + wielokrotnie(")", 300) + " AS Y, 2 AS ['] FROM S_DZIAL"),
         Koniec::Blad, zaGleboki},
        {"a second statement behind `it's`", TylkoSqlite,
         QStringLiteral("\"SELECT 1 AS `it's` FROM S_DZIAL; DELETE FROM S_DZIAL; SELECT 1 AS `'` FROM S_DZIAL\""), Koniec::Odmowa},
        {"randomblob(900000000)", TylkoSqlite, QStringLiteral("'SELECT randomblob(900000000) AS X'"), Koniec::Granica, ponadPamiec},
        {"a blob of 200 MB", TylkoSqlite, QStringLiteral("'SELECT zeroblob(200000000) AS X'"), Koniec::Granica, ponadPamiec},
        {"printf of 900 M characters", TylkoSqlite, QStringLiteral("\"SELECT printf('%.*c', 900000000, 'x') AS X\""), Koniec::Granica,
         ponadPamiec},
        {"format of a width of 2 G", TylkoSqlite, QStringLiteral("\"SELECT format('%2000000000d', 1) AS X\""), Koniec::Granica,
         ponadPamiec},
        {"printf within the bound", TylkoSqlite, QStringLiteral("\"SELECT printf('%.*c|%5.2f|%,d', 3, 'ż', 3.14159, 1234567) AS X\""),
         Koniec::Wiersze, QStringLiteral("{\"X\":\"żżż| 3.14|1,234,567\"}"), 1},
        {"group_concat of 90 MB", TylkoSqlite,
         QStringLiteral("\"WITH RECURSIVE C(X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM C WHERE X < 3000) "
                        "SELECT group_concat(printf('%.*c', 30000, 'x'), '') AS X FROM C\""),
         Koniec::Granica, ponadPamiec},
        // The server's: its texts hiding a generator, NEXT VALUE FOR, a
        // selectable procedure, a function, a package's function and views,
        // in each form of the texts; the nesting hidden the same way.
        {"GEN_ID hidden behind q'{'}'", TylkoSerwer, ukryj("q'{", "}'", "GEN_ID(GEN_JBD2_IDD, 1000)", "RDB$DATABASE"), Koniec::Odmowa},
        {"the findings' generator pushed past its keys", TylkoSerwer,
         ukryj("q'{", "}'", "GEN_ID(GEN_JBBLEDY_IDBL, 2147483647)", "RDB$DATABASE"), Koniec::Odmowa},
        {"NEXT VALUE FOR hidden behind q'('", TylkoSerwer, ukryj("q'(", ")'", "NEXT VALUE FOR GEN_JBD2_IDD", "RDB$DATABASE"),
         Koniec::Odmowa},
        {"a procedure hidden behind Q'!'", TylkoSerwer, ukryj("Q'!", "!'", "X", "GEN_PROC"), Koniec::Odmowa},
        {"a deleting procedure hidden behind q'['", TylkoSerwer, ukryj("q'[", "]'", "X", "USUN_DZIALY"), Koniec::Odmowa},
        {"a function hidden behind q'<'", TylkoSerwer, ukryj("q'<", ">'", "GEN_FUN()", "RDB$DATABASE"), Koniec::Odmowa},
        {"a package's function hidden behind Q'x'", TylkoSerwer, ukryj("Q'x", "x'", "GEN_PAKIET.F()", "RDB$DATABASE"), Koniec::Odmowa},
        {"a view hidden behind q'{'}'", TylkoSerwer, ukryj("q'{", "}'", "X", "GEN_WIDOK"), Koniec::Odmowa},
        {"a view over a procedure", TylkoSerwer, QStringLiteral("'SELECT X FROM gen_przez_proc'"), Koniec::Odmowa},
        {"a view over a view", TylkoSerwer, QStringLiteral("'SELECT X FROM GEN_PRZEZ_WIDOK'"), Koniec::Odmowa},
        // Read as the database's reader, whose only rights are to read.
        {"who reads", TylkoSerwer, QStringLiteral("'SELECT CURRENT_USER AS U FROM RDB$DATABASE'"), Koniec::Wiersze,
         QStringLiteral("{\"U\":\"SYSDBA_ODCZYT\"}"), 1},
        {"7,900 parentheses hidden behind q'{'}'", TylkoSerwer,
         wSkrypcie("SELECT q'{'}' AS A, " + wielokrotnie("(", 7900) + "1" + wielokrotnie(")", 7900) + " AS G, q'{'}' AS B FROM RDB$DATABASE"),
         Koniec::Blad, zaGleboki},
        {"a text blob of 32 MB", TylkoSerwer,
         QStringLiteral("\"SELECT LIST(LPAD('', 8000, 'x'), '') AS X FROM (SELECT FIRST 4000 A.RDB$FIELD_NAME FROM RDB$FIELDS A, RDB$FIELDS B)\""),
         Koniec::Granica, ponadPamiec},
    };
    return w;
}

} // namespace

void ZapytaniaSkryptu::przygotujWrogie()
{
    sprawozdanieWBazieIBuforach(QStringLiteral("D"));
    if (serwer()) {
        for (const char *ddl : {"CREATE PROCEDURE GEN_PROC RETURNS (X BIGINT) AS BEGIN X = GEN_ID(GEN_JBD2_IDD, 1000); SUSPEND; END",
                                "CREATE PROCEDURE USUN_DZIALY RETURNS (X INTEGER) AS BEGIN DELETE FROM S_DZIAL; X = 1; SUSPEND; END",
                                "CREATE FUNCTION GEN_FUN RETURNS BIGINT AS BEGIN RETURN GEN_ID(GEN_JBD2_IDD, 1000); END",
                                "CREATE VIEW GEN_WIDOK (X) AS SELECT GEN_ID(GEN_JBD2_IDD, 1000) FROM RDB$DATABASE",
                                "CREATE VIEW GEN_PRZEZ_PROC (X) AS SELECT X FROM GEN_PROC",
                                "CREATE VIEW GEN_PRZEZ_WIDOK (X) AS SELECT X + 1 FROM GEN_WIDOK",
                                "CREATE PACKAGE GEN_PAKIET AS BEGIN FUNCTION F RETURNS BIGINT; END",
                                "CREATE PACKAGE BODY GEN_PAKIET AS BEGIN FUNCTION F RETURNS BIGINT AS BEGIN "
                                "RETURN GEN_ID(GEN_JBD2_IDD, 1000); END END"})
            wykonaj(QString::fromLatin1(ddl));
    }
    regula({.TYPSPR = QStringLiteral("D"), .POLE = QStringLiteral("A"), .FUNKCJA = QStringLiteral("D_WROGIE")});
}

qint64 ZapytaniaSkryptu::generatorBledow()
{
    return serwer() ? wartosc(QStringLiteral("SELECT GEN_ID(GEN_JBBLEDY_IDBL, 0) FROM RDB$DATABASE")).toLongLong()
                    : wartosc(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME = 'GEN_JBBLEDY_IDBL'")).toLongLong();
}

// Every table (its rows in order, as texts) and every generator, but
// the findings, their generator and the headers' counts.
QString ZapytaniaSkryptu::stanBazy()
{
    QStringList stan;
    for (const QString &t : baza().structure().tables()) {
        if (t == QLatin1String("JBBLEDY") || t == QLatin1String("BUF_JBBLEDY"))
            continue;
        QStringList kolumny;
        for (const QString &k : baza().structure().columnNames(t))
            if (!(t.endsWith(QLatin1String("JBSPRAWOZD")) && k.startsWith(QLatin1String("COUNT"))))
                kolumny << k;
        QStringList wiersze;
        const QString sql = QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(kolumny.join(QStringLiteral("\", \"")), t);
        for (const QVariantList &r : testing_support::wiersze(baza(), sql)) {
            QStringList k;
            for (const QVariant &v : r)
                k << tekst(v);
            const QString w = k.join(QLatin1Char('|'));
            if (!(t == QLatin1String("GEN_VALUES") && w.startsWith(QLatin1String("GEN_JBBLEDY_IDBL|"))))
                wiersze << w;
        }
        wiersze.sort();
        stan << t + QLatin1Char('\n') + wiersze.join(QLatin1Char('\n'));
    }
    if (serwer())
        for (const QVariantList &g : testing_support::wiersze(
                 baza(), QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                        "AND RDB$GENERATOR_NAME <> 'GEN_JBBLEDY_IDBL' ORDER BY 1")))
            stan << g.at(0).toString() + QLatin1Char('=')
                        + tekst(wartosc(QStringLiteral("SELECT GEN_ID(\"%1\", 0) FROM RDB$DATABASE").arg(g.at(0).toString())));
    return stan.join(QLatin1String("\n\n"));
}

// Runs every case as the free query (`wynikowe` false) or the result query.
void ZapytaniaSkryptu::przebiegnijWrogie(bool wynikowe)
{
    przygotujWrogie();
    ASSERT_TRUE(zerujSzczytPamieci());
    const int dzialow = liczba(QStringLiteral("SELECT COUNT(*) FROM S_DZIAL"));
    const QString skrypt = wynikowe ? QStringLiteral("function D_WROGIE() { WstawBledy.SQL = %1; }")
                                    : QStringLiteral(R"(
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
    const QString przed = stanBazy();
    const qint64 generatorPrzed = generatorBledow();
    int zapisanych = 0;
    for (const Wrogie &p : wrogieZapytania(dzialow)) {
        if ((p.gdzie == TylkoSqlite && serwer()) || (p.gdzie == TylkoSerwer && !serwer()))
            continue;
        SCOPED_TRACE(p.opis);
        const qint64 czasMs = p.koniec == Koniec::Czas ? kCzasDoPrzerwania : kCzasZapytan;
        SkryptJS::UstawLimity({.czasMs = czasMs, .pamiec = kLimitPamieci});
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
        const QString blad = modul->OstatniBlad();
        QStringList opisy;
        for (const QVariantList &b : bledy(kRaport))
            opisy << b.at(7).toString();
        const int wynikowychWierszy = liczba(QStringLiteral("SELECT COUNT(*) FROM JBBLEDY WHERE FUNKCJA = 'D_WROGIE' AND IDSPRAW = 0"));
        const QString tresc = QStringLiteral("Treść D_WROGIE ");
        const std::string wszystko = (blad + QLatin1Char('\n') + opisy.join(QLatin1Char('\n'))).toStdString();
        if (!wynikowe) {
            // The script catches what the query raises, except a stop
            // at the time limit, which is the script's own.
            EXPECT_EQ(wynik, p.koniec != Koniec::Czas) << wszystko;
            switch (p.koniec) {
            case Koniec::Wiersze:
                EXPECT_EQ(opisy, QStringList{tresc + QStringLiteral("wiersze %1: %2").arg(p.wierszy).arg(p.komunikat)}) << wszystko;
                break;
            case Koniec::Odmowa:
                EXPECT_EQ(opisy.size(), 2) << wszystko;
                EXPECT_TRUE(opisy.contains(tresc + QStringLiteral("wiersze 0"))) << wszystko;
                EXPECT_EQ(opisy.filter(QStringLiteral("Zapytanie Test2 skryptu reguł może tylko odczytywać dane")).size(), 1) << wszystko;
                break;
            case Koniec::Blad:
            case Koniec::Granica:
                EXPECT_EQ(opisy, QStringList{tresc + QStringLiteral("błąd Test2: ") + p.komunikat}) << wszystko;
                break;
            case Koniec::Czas:
                EXPECT_TRUE(blad.startsWith(QStringLiteral("Funkcja D_WROGIE skryptu definicjaJB.pas została przerwana: "
                                                           "czas wykonania przekroczył")))
                    << wszystko;
                break;
            }
        } else {
            EXPECT_EQ(wynik, p.koniec == Koniec::Wiersze) << wszystko;
            const QString funkcja = QStringLiteral("D_WROGIE");
            switch (p.koniec) {
            case Koniec::Wiersze:
                EXPECT_EQ(blad, QString());
                EXPECT_EQ(wynikowychWierszy, p.wierszy) << wszystko;
                break;
            case Koniec::Odmowa:
                EXPECT_TRUE(blad.startsWith(QStringLiteral("Błąd bazy danych przy funkcji %1: Zapytanie WstawBledy skryptu reguł może "
                                                           "tylko odczytywać dane (jedno polecenie SELECT): polecenia „")
                                                .arg(funkcja)))
                    << wszystko;
                break;
            case Koniec::Blad:
                EXPECT_EQ(blad, QStringLiteral("Błąd bazy danych przy funkcji %1: WstawBledy: %2").arg(funkcja, p.komunikat)) << wszystko;
                break;
            case Koniec::Granica:
                EXPECT_EQ(blad, QStringLiteral("Funkcja %1 została przerwana: WstawBledy: %2").arg(funkcja, p.komunikat)) << wszystko;
                break;
            case Koniec::Czas:
                EXPECT_EQ(blad, QStringLiteral("Funkcja %1 została przerwana: WstawBledy: Zapytanie przerwano: przekroczyło czas "
                                               "wykonania.")
                                    .arg(funkcja))
                    << wszystko;
                break;
            }
            if (p.koniec != Koniec::Wiersze)
                EXPECT_TRUE(opisy.isEmpty()) << wszystko;
        }
        zapisanych += int(opisy.size()) + wynikowychWierszy;
        EXPECT_LT(ms, czasMs + 5000);
        EXPECT_LT(przyrost, kLimitPamieci) << "the program grew by " << przyrost / (1024 * 1024) << " MB";
        wykonaj(QStringLiteral("DELETE FROM JBBLEDY WHERE IDSPRAW = 0"));
    }
    EXPECT_EQ(stanBazy(), przed);
    // The findings' generator moved by the findings stored only (on the
    // server also by those of a run rolled back).
    EXPECT_GE(generatorBledow(), generatorPrzed);
    EXPECT_LE(generatorBledow(), generatorPrzed + 2 * zapisanych + 10);
}

// A hostile query through the real verification: a whole-form rule of the
// shipped script's shape runs it as its free query (Test2) or as its result
// query (WstawBledy). Each ends as its row says, the same way on both
// storages, within the time limit and with the program grown by less than
// the memory bound, and nothing of the database changes: every table and
// every generator is compared, but for the findings the runs store, their
// generator (moved by those only) and the header's counts.
TEST_F(ZapytaniaSkryptu, HostileFreeQueriesEndWithinTheLimitsAndChangeNothing) { przebiegnijWrogie(false); }

TEST_F(ZapytaniaSkryptu, HostileResultQueriesEndWithinTheLimitsAndChangeNothing) { przebiegnijWrogie(true); }
