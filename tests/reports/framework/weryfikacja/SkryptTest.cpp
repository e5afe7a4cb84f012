// The script host and the rules library, without a database.
#include "reports/framework/weryfikacja/RekordSkryptu.h"
#include "reports/framework/weryfikacja/SkryptJS.h"
#include "reports/framework/weryfikacja/ZapytanieWyniku.h"
#include "platform/base/Errors.h"
#include "support/Pomiar.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJSValue>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(SkryptJS, CompilesAndCallsByNameOrRefuses)
{
    SkryptJS s;
    RekordSkryptu rekord(QStringLiteral("SystemTable"), {});
    s.Udostepnij(QStringLiteral("SystemTable"), &rekord);
    EXPECT_FALSE(s.MaFunkcje(QStringLiteral("A")));
    s.UstawZrodlo(QStringLiteral("var x = 1;\nfunction A(t) { return '[' + t + ']' + SystemTable.pole('ROK'); }"));
    s.Kompiluj();
    rekord.ustaw(QStringLiteral("rok"), QStringLiteral("19"));
    EXPECT_TRUE(s.MaFunkcje(QStringLiteral("A")));
    EXPECT_FALSE(s.MaFunkcje(QStringLiteral("x")));
    EXPECT_FALSE(s.MaFunkcje(QStringLiteral("a")));
    EXPECT_EQ(s.Wywolaj(QStringLiteral("A"), {WartoscSkryptu(QStringLiteral(" "))}).toString(), QStringLiteral("[ ]19"));
    EXPECT_THROW(s.Wywolaj(QStringLiteral("B")), EAbstractError);

    // A text that does not compile, or whose top level raises, leaves nothing callable.
    for (const char *zly : {"function A( {", "function A() {}\nthrow new Error('x');", "nieznana();"}) {
        SCOPED_TRACE(zly);
        s.UstawZrodlo(QString::fromLatin1(zly), QStringLiteral("definicjaJB.pas"));
        try {
            s.Kompiluj();
            ADD_FAILURE() << "compiled";
        } catch (const EAbstractError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("definicjaJB.pas: ")));
        }
        EXPECT_FALSE(s.Skompilowany());
        EXPECT_FALSE(s.MaFunkcje(QStringLiteral("A")));
    }
}

// Answers that hold for a whole call go with it: the script gets them
// without calling back, also after other calls back, and only in that call;
// a method called with arguments is always asked of the program.
TEST(SkryptJS, AnswersSentWithACallServeThatCallOnly)
{
    SkryptJS s;
    RekordSkryptu rekord(QStringLiteral("SystemTable"), {});
    rekord.ustaw(QStringLiteral("ROK"), QStringLiteral("19"));
    s.Udostepnij(QStringLiteral("SystemTable"), &rekord);
    s.UstawZrodlo(QStringLiteral("function A() { var r = SystemTable.pole('ROK'); return r + '|' + SystemTable.Pusty() + '|' "
                                 "+ SystemTable.Pola(); }"));
    s.Kompiluj();
    const QVariantMap stale{{QStringLiteral("SystemTable"),
                             QVariantMap{{QStringLiteral("Pusty"), QStringLiteral("z wywolania")},
                                         {QStringLiteral("pole"), QStringLiteral("nie")}}}};
    struct Przypadek {
        const char *opis;
        QVariantMap stale;
        const char *odpowiedz;
    } przypadki[] = {
        {"with the answers", stale, "19|z wywolania|ROK"},
        {"the next call without them", {}, "19|false|ROK"},
        {"answers of another object", {{QStringLiteral("Inny"), QVariantMap{{QStringLiteral("Pusty"), 1}}}}, "19|false|ROK"},
    };
    for (const Przypadek &p : przypadki)
        EXPECT_EQ(s.Wywolaj(QStringLiteral("A"), {}, {}, p.stale).toString(), QString::fromUtf8(p.odpowiedz)) << p.opis;
}

TEST(SkryptJS, ExceptionOfAFunctionNamesTheFunction)
{
    SkryptJS s;
    s.UstawZrodlo(QStringLiteral("function A() { throw new Error('zle'); }\nfunction B() { throw 'tekst'; }"));
    s.Kompiluj();
    for (const char *f : {"A", "B"}) {
        try {
            s.Wywolaj(QString::fromLatin1(f));
            ADD_FAILURE() << f;
        } catch (const EAbstractError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromLatin1(f) + QStringLiteral(": "))) << e.message().toStdString();
        }
    }
    // The engine stays usable after a raised exception.
    s.UstawZrodlo(QStringLiteral("function C() { return 1; }"));
    s.Kompiluj();
    EXPECT_EQ(s.Wywolaj(QStringLiteral("C")).toInt(), 1);
}

// Hostile code of a rule script: endless loops (also one that catches
// whatever stops it) and allocation without end are interrupted, the error
// names the function or the file, and the script compiles and runs again.
TEST(SkryptJS, EndlessOrGreedyCodeIsInterrupted)
{
    const SkryptJS::Limity dawne = SkryptJS::limity();
    const struct {
        const char *skrypt;
        qint64 czasMs;   // long for the greedy ones: the memory must stop them
        const char *powod;
    } przypadki[] = {
        {"function A() { for (;;) {} }", 300, "czas wykonania przekroczył 0.3 s"},
        {"function A() { for (;;) { try { for (;;) {} } catch (e) {} } }", 300, "czas wykonania przekroczył"},
        {"function A() { var a = []; for (;;) a.push(new Array(1000).fill(a.length)); }", 60000,
         "zajęta pamięć przekroczyła 32 MB"},
        {"function A() { var a = []; for (;;) a.push('x' + a.length); }", 60000, "zajęta pamięć przekroczyła"},
        {"function A() { return A(); }", 300, "RangeError"},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.skrypt);
        SkryptJS::UstawLimity({.czasMs = p.czasMs, .pamiec = 32LL * 1024 * 1024});
        SkryptJS s;
        s.UstawZrodlo(QString::fromLatin1(p.skrypt), QStringLiteral("definicjaJB.pas"));
        s.Kompiluj();
        try {
            s.Wywolaj(QStringLiteral("A"));
            ADD_FAILURE() << "ran to its end";
        } catch (const EAbstractError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.powod))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("A"))) << e.message().toStdString();
        }
        s.UstawZrodlo(QStringLiteral("function A() { return 5; }"), QStringLiteral("definicjaJB.pas"));
        s.Kompiluj();
        EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 5);
    }

    // The top level of the script runs under the same watch.
    SkryptJS::UstawLimity({.czasMs = 300, .pamiec = 64LL * 1024 * 1024});
    SkryptJS s;
    s.UstawZrodlo(QStringLiteral("function A() { return 1; }\nwhile (true) {}"), QStringLiteral("definicjaJB.pas"));
    try {
        s.Kompiluj();
        ADD_FAILURE() << "compiled";
    } catch (const EAbstractError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Skrypt definicjaJB.pas został przerwany: czas wykonania przekroczył 0.3 s."));
    }
    EXPECT_FALSE(s.Skompilowany());
    EXPECT_FALSE(s.MaFunkcje(QStringLiteral("A")));

    // An interrupted call drops the engine: nothing is callable until the next compile.
    s.UstawZrodlo(QStringLiteral("var n = 0;\nfunction A() { return ++n; }\nfunction B() { for (;;) {} }"));
    s.Kompiluj();
    EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 1);
    EXPECT_THROW(s.Wywolaj(QStringLiteral("B")), EAbstractError);
    EXPECT_FALSE(s.Skompilowany());
    EXPECT_THROW(s.Wywolaj(QStringLiteral("A")), EAbstractError);
    s.Kompiluj();
    EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 1);
    SkryptJS::UstawLimity(dawne);
}

// Hostile code whose work is done inside the engine's built-in functions,
// where no interruption reaches it: taking memory without end (filling,
// pushing, joining, doubling a text), sorting without end (a single sort
// may be over within the limit on a fast machine). Each ends with the
// message naming the function and the limit, the program goes on, and the
// script compiles and runs again. Each case can meet one limit only: the
// greedy ones take little time (well under a second on an idle machine),
// given far more than a loaded machine stretches it to, so that only the
// memory can stop them; the endless ones take little memory.
TEST(SkryptJS, BuiltInsThatExhaustMemoryOrTimeEndWithinTheLimit)
{
    const SkryptJS::Limity dawne = SkryptJS::limity();
    constexpr qint64 kPamiec = 32LL * 1024 * 1024;
    constexpr qint64 kDlugo = 30000, kCzasMs = 2000;
    const char *const pamiec = "Funkcja A skryptu definicjaJB.pas została przerwana: zajęta pamięć przekroczyła 32 MB.";
    const char *const czas = "Funkcja A skryptu definicjaJB.pas została przerwana: czas wykonania przekroczył 2 s.";
    const struct {
        const char *cialo;
        qint64 czasMs;
        const char *komunikat;
    } przypadki[] = {
        {"new Array(1e9).fill(1);", kDlugo, pamiec},
        {"var a = []; a.length = 5e7; a.fill(0); a.sort();", kDlugo, pamiec},
        {"var a = []; Array.prototype.push.apply(a, new Array(2e7).fill(1)); return a.length;", kDlugo, pamiec},
        {"var s = 'x'; for (var i = 0; i < 28; ++i) s += s; return s.indexOf('y');", kDlugo, pamiec},
        {"return JSON.stringify(new Array(1e8));", kDlugo, pamiec},
        {"return new Array(1e7).join('xxxxxxxx').length;", kDlugo, pamiec},
        {"return Array.from({length: 1e9}).length;", kDlugo, pamiec},
        {"var a = []; for (var i = 0; i < 1e5; ++i) a.push(i); for (;;) { a.reverse(); a.sort(); }", kCzasMs, czas},
        {"var a = new Array(1e5).fill(0).map(function (v, i) { return -i; }); for (;;) a.sort().reverse();", kCzasMs, czas},
    };
    SkryptJS s;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.cialo);
        SkryptJS::UstawLimity({.czasMs = p.czasMs, .pamiec = kPamiec});
        s.UstawZrodlo(QStringLiteral("function A() { ") + QString::fromLatin1(p.cialo) + QStringLiteral(" }"),
                      QStringLiteral("definicjaJB.pas"));
        s.Kompiluj();
        QElapsedTimer zegar;
        zegar.start();
        try {
            s.Wywolaj(QStringLiteral("A"));
            ADD_FAILURE() << "ran to its end";
        } catch (const EAbstractError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(p.komunikat));
        }
        // The time one at its end, the memory ones long before the time
        // limit the endless ones have.
        testing_support::czasPonizej(p.cialo, zegar.elapsed(), kCzasMs + 1000);
        EXPECT_FALSE(s.Skompilowany());
        s.UstawZrodlo(QStringLiteral("function A() { return new Array(1000).fill(2).length; }"),
                      QStringLiteral("definicjaJB.pas"));
        s.Kompiluj();
        EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 1000);
    }
    SkryptJS::UstawLimity(dawne);
}

// A row's rules go in one exchange; each call is timed from its own start,
// so that calls each within the limit pass however long they take together,
// and the one that overruns, or takes too much memory, is the one named.
// Each passing call keeps 0.7 s below the limit: a loaded machine may hold
// a process back that long without it being the script's time.
TEST(SkryptJS, EachCallOfARowsExchangeHasItsOwnLimitAndIsNamed)
{
    const SkryptJS::Limity dawne = SkryptJS::limity();
    const QString zrodlo = QStringLiteral(
        "function czekaj(ms) { var k = Date.now() + ms; while (Date.now() < k) {} return ''; }\n"
        "function P1() { return czekaj(300); }\nfunction P2() { return czekaj(300); }\n"
        "function P3() { return czekaj(300); }\nfunction P4() { return czekaj(300); }\n"
        "function Z() { for (;;) {} }\n"
        "function M() { return new Array(1e9).fill(1).length; }\n");
    const QStringList przechodzace{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4")};
    const struct {
        const char *ostatnia;
        qint64 czasMs;   // long for the greedy one: the memory must stop it
        const char *komunikat;
    } przypadki[] = {
        {"Z", 1000, "Funkcja Z skryptu definicjaJB.pas została przerwana: czas wykonania przekroczył 1 s."},
        {"M", 30000, "Funkcja M skryptu definicjaJB.pas została przerwana: zajęta pamięć przekroczyła 32 MB."},
    };
    SkryptJS s;
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.ostatnia);
        SkryptJS::UstawLimity({.czasMs = p.czasMs, .pamiec = 32LL * 1024 * 1024});
        s.UstawZrodlo(zrodlo, QStringLiteral("definicjaJB.pas"));
        s.Kompiluj();
        EXPECT_EQ(s.WywolajKolejno(przechodzace, {WartoscSkryptu(QStringLiteral(" "))}).size(), 4);
        QElapsedTimer zegar;
        zegar.start();
        try {
            s.WywolajKolejno(QStringList(przechodzace) << QString::fromLatin1(p.ostatnia), {WartoscSkryptu(QStringLiteral(" "))});
            ADD_FAILURE() << "ran to its end";
        } catch (const EAbstractError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(p.komunikat));
        }
        // The memory one as soon as it takes it, not at the time limit.
        testing_support::czasPonizej(p.ostatnia, zegar.elapsed(), 4 * 300 + 1000 + 1000);
        EXPECT_FALSE(s.Skompilowany());
    }
    SkryptJS::UstawLimity(dawne);
}

// A freed unit's process serves the next unit with a fresh engine: nothing
// of the earlier script is seen.
TEST(SkryptJS, AProcessServingAgainStartsFromAFreshEngine)
{
    {
        SkryptJS s;
        s.UstawZrodlo(QStringLiteral("var n = 0;\nfunction A() { return ++n; }\nfunction B() { return 7; }"));
        s.Kompiluj();
        EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 1);
        EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 2);
    }
    for (int i = 0; i < 3; ++i) {
        SkryptJS s;
        s.UstawZrodlo(QStringLiteral("var n = 0;\nfunction A() { return ++n; }"));
        s.Kompiluj();
        EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 1);
        EXPECT_FALSE(s.MaFunkcje(QStringLiteral("B")));
    }
}

// A helper that is missing, or is no program, fails the compile with a
// message naming it; the program goes on and runs scripts once it is back.
TEST(SkryptJS, AMissingOrBrokenHelperIsNamed)
{
    QTemporaryDir katalog;
    ASSERT_TRUE(katalog.isValid());
    const QString brak = katalog.filePath(QStringLiteral("orvena-jb-reguly"));
    const QString zepsuty = katalog.filePath(QStringLiteral("zepsuty/orvena-jb-reguly"));
    ASSERT_TRUE(QDir(katalog.path()).mkpath(QStringLiteral("zepsuty")));
    {
        QFile f(zepsuty);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("to nie jest program\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const struct {
        QString sciezka, komunikat;
    } przypadki[] = {
        {brak, QStringLiteral("Brak programu wykonującego skrypty reguł: %1.").arg(brak)},
        {zepsuty, QStringLiteral("Nie można uruchomić programu wykonującego skrypty reguł: %1.").arg(zepsuty)},
    };
    for (const auto &p : przypadki) {
        SCOPED_TRACE(p.sciezka.toStdString());
        SkryptJS::UstawProgram(p.sciezka);
        SkryptJS s;
        s.UstawZrodlo(QStringLiteral("function A() { return 5; }"), QStringLiteral("definicjaJB.pas"));
        try {
            s.Kompiluj();
            ADD_FAILURE() << "compiled";
        } catch (const EAbstractError &e) {
            EXPECT_EQ(e.message(), p.komunikat);
        }
        EXPECT_FALSE(s.Skompilowany());
        SkryptJS::UstawProgram(QString());
        s.Kompiluj();
        EXPECT_EQ(s.Wywolaj(QStringLiteral("A")).toInt(), 5);
    }
}

// The program reads the scripts' answers without an engine: its text, truth
// and integer of every kind of answer are the engine's own.
TEST(WartoscSkryptu, ReadsAnAnswerAsTheScriptsEngineDoes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double liczby[] = {0.0, -0.0, 1, -1, 0.1, 0.3, 1.0 / 3, 2.0 / 3, 100, 1234.5, -1234.56, 12345678.9, 0.000001,
                             0.0000015, 1e-7, 1.5e-7, 123456789012345680000.0, 1e21, 1.2345e21, 1e300, -1e-300, 5e-324,
                             9007199254740992.0, 9007199254740993.0, 4294967296.5, -2147483649.0, 2147483648.0,
                             -0.004999999999999998, 0.1 + 0.2, 1e20, 99999999999999999999.0, nan, inf, -inf};
    for (const double d : liczby) {
        SCOPED_TRACE(QJSValue(d).toString().toStdString());
        const WartoscSkryptu w = WartoscSkryptu::ZProcesu(d);
        EXPECT_EQ(w.toString(), QJSValue(d).toString());
        EXPECT_EQ(w.toBool(), QJSValue(d).toBool());
        EXPECT_EQ(w.toInt(), QJSValue(d).toInt());
        EXPECT_EQ(LiczbaJakoTekstSkryptu(d), QJSValue(d).toString());
    }
    const struct {
        QVariant zProcesu;
        QJSValue silnika;
    } inne[] = {
        {QVariant(), QJSValue()},
        {QVariant::fromValue(nullptr), QJSValue(QJSValue::NullValue)},
        {true, QJSValue(true)},
        {false, QJSValue(false)},
        {QStringLiteral(""), QJSValue(QStringLiteral(""))},
        {QStringLiteral(" "), QJSValue(QStringLiteral(" "))},
        {QStringLiteral("0"), QJSValue(QStringLiteral("0"))},
        {QStringLiteral("BLAD"), QJSValue(QStringLiteral("BLAD"))},
        {QStringLiteral(" 12 "), QJSValue(QStringLiteral(" 12 "))},
        {QStringLiteral("Zażółć"), QJSValue(QStringLiteral("Zażółć"))},
    };
    for (const auto &p : inne) {
        SCOPED_TRACE(p.silnika.toString().toStdString());
        const WartoscSkryptu w = WartoscSkryptu::ZProcesu(p.zProcesu);
        EXPECT_EQ(w.isUndefined(), p.silnika.isUndefined());
        EXPECT_EQ(w.isNull(), p.silnika.isNull());
        EXPECT_EQ(w.toString(), p.silnika.toString());
        EXPECT_EQ(w.toBool(), p.silnika.toBool());
        EXPECT_EQ(w.toInt(), p.silnika.toInt());
        EXPECT_EQ(w.toVariant(), p.silnika.toVariant());
    }
}

TEST(BibliotekaRegul, ComparesAmountsRoundedToTheCent)
{
    SkryptJS s;
    s.UstawZrodlo(QString());
    s.Kompiluj();
    struct Przypadek {
        const char *wyrazenie, *wynik;
    } przypadki[] = {
        {"porownaj(10.004, '=', 10)", " "},
        {"porownaj(10.006, '=', 10)", "10.01#10#="},
        {"porownaj(null, '>=', 0)", " "},
        {"porownaj('12,5', '<=', 12.49, 'RIO')", "12.5#12.49#<=#RIO"},
        {"porownaj(1, '<>', 1)", "1#1#<>"},
        {"kwota(0.1 + 0.2)", "0.3"},
        {"suma([{R4: 0.1}, {R4: 0.2}, {R4: null}, {R4: 5}], 'R4', function (w) { return w.R4 !== 5; })", "0.3"},
        {"JSON.stringify(sumyGrup([{DZIAL: '801', ROZDZIAL: '80101', R1: 1}, {DZIAL: '801', ROZDZIAL: '80102', R1: 2},"
         " {DZIAL: '852', ROZDZIAL: '85201', R1: 4}], function (w) { return w.DZIAL; }, ['R1']))",
         "{\"801\":{\"DZIAL\":\"801\",\"ROZDZIAL\":\"\",\"R1\":3},\"852\":{\"DZIAL\":\"852\",\"ROZDZIAL\":\"\",\"R1\":4}}"},
    };
    for (const auto &p : przypadki) {
        s.UstawZrodlo(QStringLiteral("function T() { return String(") + QString::fromLatin1(p.wyrazenie)
                      + QStringLiteral("); }"));
        s.Kompiluj();
        EXPECT_EQ(s.Wywolaj(QStringLiteral("T")).toString(), QString::fromUtf8(p.wynik)) << p.wyrazenie;
    }
    s.UstawZrodlo(QStringLiteral("function T() { return spelnia(1, '~', 2); }"));
    s.Kompiluj();
    EXPECT_THROW(s.Wywolaj(QStringLiteral("T")), EAbstractError);
}

// One SELECT (or WITH) is let through, up to its end; read as each storage
// reads it, so that a text of the other storage's form hides no second
// statement and no other first word.
TEST(ZapytanieWyniku, OnlyOneSelectIsAccepted)
{
    using db::sql::Dialect;
    enum Gdzie { Obie, Sqlite, Serwer };
    struct Przypadek {
        const char *sql;
        Gdzie gdzie;
        const char *tekst;   // what goes to the storage; nullptr: refused
    } przypadki[] = {
        {"SELECT 1 AS Lewa FROM JBW2", Obie, "SELECT 1 AS Lewa FROM JBW2"},
        {"  select(1) from JBW2 ;  ", Obie, "select(1) from JBW2"},
        {"-- komentarz\nSELECT ';' AS Operator FROM JBW2", Obie, "-- komentarz\nSELECT ';' AS Operator FROM JBW2"},
        {"SELECT 'a''b' FROM JBW2 /* ; */", Obie, "SELECT 'a''b' FROM JBW2 /* ; */"},
        {"SELECT 1 FROM JBW2; -- koniec", Obie, "SELECT 1 FROM JBW2"},
        {"WITH C AS (SELECT 1 AS X) SELECT X FROM C", Obie, "WITH C AS (SELECT 1 AS X) SELECT X FROM C"},
        // An unclosed text is the storage's error, not a second statement.
        {"SELECT 'niedomknięty FROM JBW2", Obie, "SELECT 'niedomknięty FROM JBW2"},
        {"DELETE FROM JBW2", Obie, nullptr},
        {"SELECT 1 FROM JBW2; DELETE FROM JBW2", Obie, nullptr},
        {"/* SELECT */ UPDATE JBW2 SET R1 = 0", Obie, nullptr},
        {"WITH x AS (SELECT 1) DELETE FROM JBW2", Obie, "WITH x AS (SELECT 1) DELETE FROM JBW2"},
        {"SELECTX FROM JBW2", Obie, nullptr},
        {"", Obie, nullptr},
        // The server's q'..' texts: a quote or a ";" inside is the text's.
        {"SELECT q'{'}' AS A FROM JBW2; DELETE FROM JBW2", Serwer, nullptr},
        {"SELECT q'{;}' AS A FROM JBW2", Serwer, "SELECT q'{;}' AS A FROM JBW2"},
        {"SELECT Q'!'; DELETE FROM JBW2 --!' AS A FROM JBW2", Serwer, "SELECT Q'!'; DELETE FROM JBW2 --!' AS A FROM JBW2"},
        {"SELECT q'(a;b)' FROM JBW2", Serwer, "SELECT q'(a;b)' FROM JBW2"},
        // SQLite's names in brackets and backquotes.
        {"SELECT 1 AS [it's] FROM JBW2; DELETE FROM JBW2", Sqlite, nullptr},
        {"SELECT 1 AS [;] FROM JBW2", Sqlite, "SELECT 1 AS [;] FROM JBW2"},
        {"SELECT 1 AS `a;b` FROM JBW2", Sqlite, "SELECT 1 AS `a;b` FROM JBW2"},
    };
    for (const auto &p : przypadki)
        for (const Dialect d : {Dialect::SQLite, Dialect::Firebird}) {
            if ((p.gdzie == Sqlite && d != Dialect::SQLite) || (p.gdzie == Serwer && d != Dialect::Firebird))
                continue;
            EXPECT_EQ(ZapytanieWyniku::DoOdczytu(QString::fromUtf8(p.sql), true, d), p.tekst ? QString::fromUtf8(p.tekst) : QString())
                << p.sql << (d == Dialect::SQLite ? " (SQLite)" : " (serwer)");
        }
    EXPECT_EQ(ZapytanieWyniku::DoOdczytu(QStringLiteral("WITH C AS (SELECT 1 AS X) SELECT X FROM C"), false, Dialect::SQLite), QString());
}
