// A county's quarter loaded from the import buffer: units, each with a
// revenue report (Rb-27S) and an expenditure report (Rb-28S) in the buffer
// tables, loaded by the engine (the version choice, the copy, the chapter
// sums, the registry) against a bare Qt SQL program on its own connection
// that does the same work and nothing else: for each report its header and
// rows copied with one INSERT ... SELECT per table and its chapter sums
// written with one grouped INSERT ... SELECT, in one transaction. The two run
// in turns, five times each on emptied tables, and the medians are compared.
// Prints both times and their ratio (a measurement, not a limit: a loaded
// machine moves it).
//
// The same fixture, small, in the normal run: the progress names the unit,
// the report and the count, and a cancel between reports leaves every
// finished report loaded whole and nothing of the others.
//
// The read half: the county's revenue and expenditure members (the writer's
// layouts, the units' rows in one member of its type, or in several when the
// units' records pass the bound of one member) read into the buffer by the
// engine against a bare shapelib loop with prepared inserts.
//
// The benchmark's size: ORVENA_BENCH_JEDNOSTKI units (300 unless set; 100,
// 300 and 1,000 show how the times grow); its short run in the normal suite:
// 3 units, one turn.
#include "support/GolePolaczenie.h"
#include "support/Pomiar.h"
#include "../ArchiwumImportu.h"
#include "../BazaImportu.h"
#include "core/schema/SchemaCatalogue.h"
#include "import/wczytanie/KopiaSprawozdania.h"
#include "import/wczytanie/WczytanieDoBazy.h"

#include "platform/db/Statement.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <shapefil.h>

using namespace import;
using ui::Button;

namespace {

constexpr int kBuf = 7;
constexpr int kPierwszaJb = 1000;

int liczbaJednostek()
{
    const int n = qEnvironmentVariableIntValue("ORVENA_BENCH_JEDNOSTKI");
    return n > 0 ? n : testing_support::wielkoscPomiaru(300, 3);
}

// Turns of each side.
int rund()
{
    return testing_support::wielkoscPomiaru(5, 1);
}

double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

QString lista(const QList<double> &v)
{
    QStringList t;
    for (double x : v)
        t << QString::number(x, 'f', 0);
    return t.join(QLatin1Char('/'));
}

class WczytanieBench : public BazaImportu {
protected:
    void SetUp() override
    {
        BazaImportu::SetUp();
        dialogi = std::make_shared<ui::ScriptedDialogService>();
        zamiana = std::make_unique<ui::DialogServiceOverride>(dialogi);
    }

    // `jednostek` units of the database and their D and W reports in the
    // buffer: unit j's D is IDSPRAW 2j, its W 2j+1.
    void bufor(int jednostek, int wierszyD, int wierszyW)
    {
        db::Database &b = baza();
        b.startTransaction();
        db::Statement jb(b, QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, NAZWA) "
                                           "VALUES ('19', '4', 0, ?, ?, ?, '00000', ?)"));
        db::Statement nag(b, QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, "
                                            "PODTYP, WERSJA, CZAST, STAMP, DATAZAK, DAT_SKW, ZDARZIMP, OPERATOR, BUF_ID) "
                                            "VALUES (?, ?, ?, '19', '4', 0, ?, 0, 0, 0, ?, ?, ?, 0, 'IMP', ?)"));
        const QString wiersz = QStringLiteral(
            "INSERT INTO BUF_%1 (IDD, IDSPRAW, ID_JB, ID_JST, REGON, REGON_2, ROK, KWARTAL, DAT_SKW, DZIAL, ROZDZIAL, STATUS, "
            "PAR, PAR4, R1, R4, R9, R10, BUF_ID) VALUES (?, ?, ?, ?, ?, '00000', '19', '4', ?, ?, ?, '0', ?, '0', ?, ?, ?, ?, ?)");
        db::Statement wd(b, wiersz.arg(QStringLiteral("JBD2")));
        db::Statement ww(b, wiersz.arg(QStringLiteral("JBW2")));
        const QDate zak(2020, 1, 20), skw(2020, 1, 15);
        int idd = 1;
        for (int j = 0; j < jednostek; ++j) {
            const int idJb = kPierwszaJb + j;
            const QString regon = QStringLiteral("%1").arg(100000000 + j, 9, 10, QLatin1Char('0'));
            jb.bindAll({kJst, idJb, regon, QStringLiteral("Jednostka %1").arg(j + 1, 3, 10, QLatin1Char('0'))}).execute();
            for (const auto &[typ, id, liczba, st] : {std::tuple{QStringLiteral("D"), 2 * idJb, wierszyD, &wd},
                                                       std::tuple{QStringLiteral("W"), 2 * idJb + 1, wierszyW, &ww}}) {
                nag.bindAll({id, idJb, kJst, typ, QStringLiteral("S%1").arg(id), zak, skw, kBuf}).execute();
                for (int r = 0; r < liczba; ++r) {
                    // Rows spread over chapters, a few per paragraph, amounts with cents.
                    st->bindAll({idd++, id, idJb, kJst, regon, skw, QStringLiteral("%1").arg(600 + r / 40),
                                 QStringLiteral("%1").arg(60000 + r / 4),
                                 QStringLiteral("%1").arg(r % 4 * 10 + 400, 4, 10, QLatin1Char('0')), (j * 7 + r * 13) / 100.0,
                                 (j + r) / 100.0, r / 4.0, 0.01 * (r % 3), kBuf})
                        .execute();
                }
            }
        }
        b.commit();
    }

    WczytanieDoBazy silnik()
    {
        WczytanieDoBazy w(baza(), kBuf);
        w.Dzisiaj = QDate(2020, 2, 10);
        w.SprawdzHaslo = [] { return true; };
        return w;
    }

    // The rows of a table that belong to each database report, as
    // (unit, type) -> count of rows in force.
    QMap<QString, int> wierszeRaportow(const QString &tabela)
    {
        QMap<QString, int> m;
        for (const QVariantList &r :
             wiersze(QStringLiteral("SELECT s.ID_JB, s.TYPSPR, COUNT(*) FROM %1 w JOIN JBSPRAWOZD s ON s.IDSPRAW=w.IDSPRAW "
                                    "WHERE w.STATUS='0' GROUP BY s.ID_JB, s.TYPSPR")
                         .arg(tabela)))
            m.insert(r[0].toString() + r[1].toString(), r[2].toInt());
        return m;
    }

    std::shared_ptr<ui::ScriptedDialogService> dialogi;
    std::unique_ptr<ui::DialogServiceOverride> zamiana;
};

// Progress before each report with the unit's name, the report and the count;
// the cancel answered before the sixth report leaves the first five whole
// (rows and chapter sums with them) and nothing of the rest, and the buffer
// as it was.
TEST_F(WczytanieBench, PostepIPrzerwanieMiedzySprawozdaniami)
{
    bufor(5, 3, 4);
    dialogi->answer(Button::Yes);
    dialogi->answer(Button::Ok);
    WczytanieDoBazy w = silnik();
    QStringList postep;
    w.Postep = [&](const PostepWczytania &p) {
        postep << QStringLiteral("%1|%2|%3/%4").arg(p.jednostka, p.sprawozdanie).arg(p.numer).arg(p.liczba);
        return p.numer < 6;
    };
    EXPECT_FALSE(w.WczytajWszystkie());
    EXPECT_EQ(postep, (QStringList{QStringLiteral("Jednostka 001|Rb-27S wersja 0|1/10"), QStringLiteral("Jednostka 001|Rb-28S wersja 0|2/10"),
                                   QStringLiteral("Jednostka 002|Rb-27S wersja 0|3/10"), QStringLiteral("Jednostka 002|Rb-28S wersja 0|4/10"),
                                   QStringLiteral("Jednostka 003|Rb-27S wersja 0|5/10"), QStringLiteral("Jednostka 003|Rb-28S wersja 0|6/10")}));
    EXPECT_TRUE(w.Wynik().przerwane);
    EXPECT_EQ(w.Wynik().wczytane, 5);
    EXPECT_EQ(w.Wynik().odrzucone, 0);
    EXPECT_TRUE(dialogi->messages().last().text.startsWith(QStringLiteral("Wczytywanie zakończone (przerwane).\nWczytano sprawozdań: 5")))
        << dialogi->messages().last().text.toStdString();

    const QString j1 = QString::number(kPierwszaJb), j2 = QString::number(kPierwszaJb + 1),
                  j3 = QString::number(kPierwszaJb + 2);
    EXPECT_EQ(wierszeRaportow(QStringLiteral("JBD2")), (QMap<QString, int>{{j1 + "D", 3}, {j2 + "D", 3}, {j3 + "D", 3}}));
    EXPECT_EQ(wierszeRaportow(QStringLiteral("JBW2")), (QMap<QString, int>{{j1 + "W", 4}, {j2 + "W", 4}}));
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWOZD")), 5);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBSPRAWAKT")), 5);
    // Every loaded report has its chapter sums; no row or sum points at a header that is not there.
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBD2SUM")), 3);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBW2SUM")), 2);
    for (const QString &t : {QStringLiteral("JBD2"), QStringLiteral("JBW2"), QStringLiteral("JBD2SUM"), QStringLiteral("JBW2SUM")})
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW NOT IN (SELECT IDSPRAW FROM JBSPRAWOZD)").arg(t)), 0)
            << t.toStdString();
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBSPRAWOZD WHERE BUF_ID=?"), {kBuf}), 10);
    EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM BUF_JBW2 WHERE BUF_ID=?"), {kBuf}), 20);
}

TEST_F(WczytanieBench, PowiatZaKwartalWobecGolegoKopiowania)
{
    if (!testing_support::pomiarCzasu() && !testing_support::krotkiPomiar())
        GTEST_SKIP() << "benchmark: set ORVENA_BENCH=1 (the bench label does)";
    const int jednostek = liczbaJednostek();
    constexpr int wierszyD = 200, wierszyW = 400;
    bufor(jednostek, wierszyD, wierszyW);
    const int wierszy = jednostek * (wierszyD + wierszyW);

    KopiaSprawozdania kopia(baza(), kBuf);
    const QStringList kolNag = kopia.WspolneKolumny(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("JBSPRAWOZD"), {});
    const QStringList kolD = kopia.WspolneKolumny(QStringLiteral("BUF_JBD2"), QStringLiteral("JBD2"), {QStringLiteral("IDD")});
    const QStringList kolW = kopia.WspolneKolumny(QStringLiteral("BUF_JBW2"), QStringLiteral("JBW2"), {QStringLiteral("IDD")});
    // The tables emptied before each turn, and read once (outside the
    // time), so that Firebird collects the deleted rows then and not in the
    // middle of whichever side reads them first.
    const auto wyczysc = [this] {
        for (const QString &tab : {QStringLiteral("JBD2SUM"), QStringLiteral("JBW2SUM"), QStringLiteral("JBD2"), QStringLiteral("JBW2"),
                                   QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("JBSPRAWOZD")})
            if (baza().tableExists(tab)) {
                sql(QStringLiteral("DELETE FROM %1").arg(tab));
                liczba(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tab));
            }
    };

    // The engine, with its progress window's callback.
    const auto wczytaj = [&]() -> double {
        dialogi->answer(Button::Yes);
        dialogi->answer(Button::Ok);
        WczytanieDoBazy w = silnik();
        int zgloszen = 0;
        w.Postep = [&](const PostepWczytania &) {
            ++zgloszen;
            return true;
        };
        QElapsedTimer t;
        t.start();
        const bool ok = w.WczytajWszystkie();
        const double ms = t.nsecsElapsed() / 1e6;
        EXPECT_TRUE(ok) << w.Wynik().Podsumowanie().toStdString();
        EXPECT_EQ(zgloszen, 2 * jednostek);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2 WHERE STATUS='0'")) +
                      liczba(QStringLiteral("SELECT COUNT(*) FROM JBW2 WHERE STATUS='0'")),
                  wierszy);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBD2SUM")) +
                      liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBW2SUM")),
                  2 * jednostek);
        return ms;
    };

    // The bare program: the work the load must do and nothing else, on its
    // own connection in one transaction. For each buffered report its header
    // and its rows are copied with one INSERT ... SELECT per table, and its
    // chapter sums written with one grouped INSERT ... SELECT from the rows
    // just copied (the amounts summed as they stand, APAR the chapter, the
    // section and the paragraphs added up as numbers).
    const db::ConnectionSettings s = baza().settings();
    const QStringList kwotyD = {"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};
    const QStringList kwotyW = {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"};
    const auto sumyGole = [](const QString &tabela, const QStringList &kwoty) {
        QStringList cel = {"IDSPRAW", "ID_JB", "ID_JST", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS", "APAR"};
        QStringList wyr = {"IDSPRAW", "MAX(ID_JB)", "MAX(ID_JST)", "MAX(ROK)", "MAX(KWARTAL)", "DZIAL", "ROZDZIAL", "'1'",
                           "CAST(CAST(DZIAL AS INTEGER)+CAST(ROZDZIAL AS INTEGER)+SUM(CAST(PAR||PAR4 AS INTEGER)) AS VARCHAR(20))"};
        for (const QString &k : kwoty) {
            cel << QStringLiteral("A") + k;
            wyr << QStringLiteral("SUM(%1)").arg(k);
        }
        return QStringLiteral("INSERT INTO %1SUM (%2) SELECT %3 FROM %1 WHERE IDSPRAW=? AND STATUS='0' GROUP BY IDSPRAW, DZIAL, ROZDZIAL")
            .arg(tabela, cel.join(QLatin1Char(',')), wyr.join(QLatin1Char(',')));
    };
    const auto kopiuj = [&]() -> double {
        double ms = 0;
        {
            QSqlDatabase d = testing_support::golePolaczenie(s, QStringLiteral("GOLE_KOPIOWANIE"));
            EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
            QElapsedTimer t;
            t.start();
            EXPECT_TRUE(d.transaction()) << d.lastError().text().toStdString();
            const auto przygotuj = [&d](const QString &sql) {
                auto q = std::make_unique<QSqlQuery>(d);
                EXPECT_TRUE(q->prepare(sql)) << q->lastError().text().toStdString();
                return q;
            };
            const auto kopiaTabeli = [&](const QString &cel, const QStringList &kol) {
                return przygotuj(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM BUF_%1 WHERE IDSPRAW=? AND BUF_ID=?")
                                     .arg(cel, kol.join(QLatin1Char(','))));
            };
            auto nag = kopiaTabeli(QStringLiteral("JBSPRAWOZD"), kolNag);
            auto wierszeD = kopiaTabeli(QStringLiteral("JBD2"), kolD), wierszeW = kopiaTabeli(QStringLiteral("JBW2"), kolW);
            auto sumyD = przygotuj(sumyGole(QStringLiteral("JBD2"), kwotyD)), sumyW = przygotuj(sumyGole(QStringLiteral("JBW2"), kwotyW));
            QSqlQuery lista(d);
            lista.prepare(QStringLiteral("SELECT IDSPRAW, TYPSPR FROM BUF_JBSPRAWOZD WHERE BUF_ID=? ORDER BY IDSPRAW"));
            lista.addBindValue(kBuf);
            EXPECT_TRUE(lista.exec()) << lista.lastError().text().toStdString();
            QList<std::pair<int, bool>> raporty;
            while (lista.next())
                raporty.append({lista.value(0).toInt(), lista.value(1).toString().trimmed() == QLatin1String("D")});
            const auto wykonaj = [](QSqlQuery &q, const QVariantList &w) {
                for (int i = 0; i < w.size(); ++i)
                    q.bindValue(i, w.at(i));
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            };
            for (const auto &[id, dochody] : raporty) {
                wykonaj(*nag, {id, kBuf});
                wykonaj(dochody ? *wierszeD : *wierszeW, {id, kBuf});
                wykonaj(dochody ? *sumyD : *sumyW, {id});
            }
            EXPECT_EQ(raporty.size(), 2 * jednostek);
            EXPECT_TRUE(d.commit()) << d.lastError().text().toStdString();
            ms = t.nsecsElapsed() / 1e6;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("GOLE_KOPIOWANIE"));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2")) + liczba(QStringLiteral("SELECT COUNT(*) FROM JBW2")), wierszy);
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBD2SUM")) +
                      liczba(QStringLiteral("SELECT COUNT(DISTINCT IDSPRAW) FROM JBW2SUM")),
                  2 * jednostek);
        return ms;
    };

    // Both in turns on the same emptied tables, so that both meet the
    // machine as it is at the time; the median of each is compared.
    const int rundy = rund();
    QList<double> wczytania, kopie;
    for (int r = 0; r < rundy; ++r) {
        wyczysc();
        wczytania << wczytaj();
        if (HasFailure())
            return;
        wyczysc();
        kopie << kopiuj();
        if (HasFailure())
            return;
    }
    const double ms = mediana(wczytania), mg = mediana(kopie);
    std::printf("[ bench    ] bench_import_wczytanie: load %s ratio %.2f (%d units, %d reports, %d rows: the load %.0f ms / "
                "bare copy with the chapter sums %.0f ms, medians of %d turns: %s / %s ms)\n",
                testing_support::engineName().toUtf8().constData(), ms / mg, jednostek, 2 * jednostek, wierszy, ms, mg, rundy,
                lista(wczytania).toUtf8().constData(), lista(kopie).toUtf8().constData());
}

class OdczytBench : public ArchiwumImportu {};

// The county's revenue and expenditure members read into the buffer by the
// engine (the members read, units and headers made, the rows written, the
// buffer checks) against a bare program on its own connection: the same
// members read by a loop over shapelib and their rows, with a unit and a
// header for each unit, inserted by prepared statements, one transaction
// per member. The buffer is emptied before each member for both, outside the
// time; both run in turns, five times each, and the medians are compared.
TEST_F(OdczytBench, PowiatZaKwartalWczytanyDoBufora)
{
    if (!testing_support::pomiarCzasu() && !testing_support::krotkiPomiar())
        GTEST_SKIP() << "benchmark: set ORVENA_BENCH=1 (the bench label does)";
    const int jednostek = liczbaJednostek();
    // The rows' classification is the dictionaries' (the checks find nothing to report).
    db::Database &b = baza();
    b.startTransaction();
    for (int dz = 600; dz < 610; ++dz)
        for (int ro = 60000; ro < 60100; ++ro) {
            b.execute(QStringLiteral("DELETE FROM S_ROZDZ WHERE DZIAL=? AND ROZDZIAL=?"), {QString::number(dz), QString::number(ro)});
            b.execute(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, DPOCZ, DKON) VALUES (?, ?, 0, ?, NULL)"),
                      {QString::number(dz), QString::number(ro), QDate(2000, 1, 1)});
        }
    for (const QString &slownik : {QStringLiteral("S_PARD"), QStringLiteral("S_PARW")})
        for (const QString &par : {QStringLiteral("400"), QStringLiteral("401"), QStringLiteral("402"), QStringLiteral("403")}) {
            b.execute(QStringLiteral("DELETE FROM %1 WHERE PAR=?").arg(slownik), {par});
            b.execute(QStringLiteral("INSERT INTO %1 (PAR, HIST, DPOCZ, DKON, GPW) VALUES (?, 0, ?, NULL, 'GMPW')").arg(slownik),
                      {par, QDate(2000, 1, 1)});
        }
    b.commit();
    // A member holds at most CzlonDbf::LimitRekordow records: a larger
    // county's units come in several archives (groups of units), each read
    // into the buffer on its own, as the engine reads any file.
    struct Czlon {
        QString typ, katalog, plik, tabela;
        int jednostek, wierszy;
    };
    QList<Czlon> czlony;
    for (const auto &[typ, naJednostke] : {std::pair{QStringLiteral("D"), 200}, std::pair{QStringLiteral("W"), 400}}) {
        const int wGrupie = int(import::CzlonDbf::LimitRekordow / naJednostke);
        for (int od = 0, grupa = 1; od < jednostek; od += wGrupie, ++grupa) {
            const int doJ = std::min(jednostek, od + wGrupie);
            QList<QVariantMap> rekordy;
            for (int j = od; j < doJ; ++j) {
                const QString regon = QStringLiteral("%1").arg(100000000 + j, 9, 10, QLatin1Char('0'));
                for (int r = 0; r < naJednostke; ++r)
                    rekordy << wspolne({{"DZIAL", QStringLiteral("%1").arg(600 + r / 40)},
                                        {"ROZDZIAL", QStringLiteral("%1").arg(60000 + r / 4)},
                                        {"STATUS", "0"}, {"PAR", QStringLiteral("%1").arg(r % 4 * 10 + 4000, 4, 10, QLatin1Char('0'))},
                                        {"R1", (j * 7 + r * 13) / 100.0}, {"R4", (j + r) / 100.0}},
                                       kPierwszaJb + j, regon);
            }
            const QString k = katalog(QStringLiteral("powiat_%1_%2").arg(typ).arg(grupa));
            const QString plik = typ + QStringLiteral("9456101JB.DBF");
            czlon(k, plik, polaCzlonu(typ), rekordy);
            czlony.append({typ, k, plik, QStringLiteral("BUF_JB") + typ + QStringLiteral("2"), doJ - od, int(rekordy.size())});
        }
    }

    // The buffer emptied before each member, outside the time of both. The
    // rows deleted are collected by Firebird at the next read of their
    // tables: that is the emptying's cost, not the reading's, and the bare
    // program reads nothing, so the emptied tables are read here and both
    // start from a collected buffer. The collection's time is printed apart.
    QList<double> sprzatania;
    const auto oproznij = [&] {
        import::CzyscBufor(baza(), kBuf);
        QElapsedTimer t;
        t.start();
        for (const QString &tabela : import::TabeleCzyszczoneBufora())
            if (baza().tableExists(tabela))
                liczba(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID=%2").arg(tabela).arg(kBuf));
        sprzatania << t.nsecsElapsed() / 1e6;
    };

    // The engine, one member after another.
    const auto wczytaj = [&](const Czlon &c) -> double {
        oproznij();
        auto s = silnik();
        QElapsedTimer t;
        t.start();
        EXPECT_TRUE(s->WczytajDoBufora(c.plik, c.katalog)) << dialogs->texts().join(u'\n').toStdString();
        const double ms = t.nsecsElapsed() / 1e6;
        EXPECT_EQ(bufor(c.tabela), c.wierszy);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), c.jednostek);
        EXPECT_TRUE(s->Zdarzenia.Lista().isEmpty()) << s->Zdarzenia.Lista().value(0).Opis.toStdString();
        return ms;
    };

    // The bare program: a record loop over shapelib, each field of the
    // member that the buffer table has bound by its type (the member's PAR
    // split into PAR and PAR4); a unit row and a header when the unit changes.
    const db::ConnectionSettings ustawienia = baza().settings();
    const auto gole = [&](const Czlon &c) -> double {
        oproznij();
        double ms = 0;
        {
            QSqlDatabase d = testing_support::golePolaczenie(ustawienia, QStringLiteral("GOLE_CZYTANIE"));
            EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
            QStringList kolumnyTabeli;
            const QSqlRecord opis = d.record(c.tabela);
            for (int i = 0; i < opis.count(); ++i)
                kolumnyTabeli << opis.fieldName(i).toUpper();
            QElapsedTimer t;
            t.start();
            DBFHandle h = DBFOpen(QFile::encodeName(QDir(c.katalog).filePath(c.plik)).constData(), "rb");
            EXPECT_TRUE(h);
            if (!h)
                return 0;
            struct Pole {
                int indeks;
                DBFFieldType typ;
            };
            QList<Pole> pola;
            QStringList kolumny = {QStringLiteral("BUF_ID"), QStringLiteral("IDSPRAW"), QStringLiteral("ID_JB"), QStringLiteral("ID_JST")};
            int poleJb = -1, poleRok = -1, poleKwartal = -1, poleRegon = -1, polePar = -1;
            const auto def = SchemaCatalogue().tableAt(c.tabela);
            const auto generowane = def ? def->generatorColumns() : decltype(def->generatorColumns()){};
            const QString kluczGeneratora = generowane.size() == 1 ? generowane.first()->name.toUpper() : QString();
            for (int i = 0; i < DBFGetFieldCount(h); ++i) {
                char nazwa[XBASE_FLDNAME_LEN_READ + 1] = {};
                const DBFFieldType typ = DBFGetFieldInfo(h, i, nazwa, nullptr, nullptr);
                const QString n = QString::fromLatin1(nazwa).toUpper();
                poleJb = n == QLatin1String("ID_JB") ? i : poleJb;
                poleRok = n == QLatin1String("ROK") ? i : poleRok;
                poleKwartal = n == QLatin1String("KWARTAL") ? i : poleKwartal;
                poleRegon = n == QLatin1String("REGON") ? i : poleRegon;
                if (n == QLatin1String("PAR")) {
                    polePar = i;
                    continue;
                }
                if (kolumny.contains(n) || !kolumnyTabeli.contains(n) || n == kluczGeneratora)
                    continue;
                kolumny << n;
                pola.append({i, typ});
            }
            if (polePar >= 0)
                kolumny << QStringLiteral("PAR") << QStringLiteral("PAR4");
            EXPECT_TRUE(d.transaction()) << d.lastError().text().toStdString();
            // The rows' keys taken from the table's generator in one step,
            // as the engine takes them.
            qint64 klucz = 0;
            if (generowane.size() == 1) {
                const QString gen = generowane.first()->generator.toUpper();
                QSqlQuery g(d);
                if (baza().isServer()) {
                    EXPECT_TRUE(g.exec(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(gen).arg(c.wierszy)) && g.next());
                } else {
                    EXPECT_TRUE(g.prepare(QStringLiteral("UPDATE GEN_VALUES SET VAL = VAL + ? WHERE NAME = ?")));
                    g.addBindValue(c.wierszy);
                    g.addBindValue(gen);
                    EXPECT_TRUE(g.exec() && g.numRowsAffected() == 1) << "generator " << gen.toStdString();
                    EXPECT_TRUE(g.prepare(QStringLiteral("SELECT VAL FROM GEN_VALUES WHERE NAME = ?")));
                    g.addBindValue(gen);
                    EXPECT_TRUE(g.exec() && g.next());
                }
                klucz = g.value(0).toLongLong() - c.wierszy + 1;
                kolumny.prepend(kluczGeneratora);
            }
            QSqlQuery jb(d), nag(d), wiersz(d);
            EXPECT_TRUE(jb.prepare(QStringLiteral("INSERT INTO BUF_JBOBS (BUF_ID, ID_JB, ID_JST, ROK, OKRES, OKRES2, REGON) "
                                                  "VALUES (?, ?, ?, ?, ?, 0, ?)")));
            EXPECT_TRUE(nag.prepare(QStringLiteral("INSERT INTO BUF_JBSPRAWOZD (IDSPRAW, BUF_ID, ID_JB, ID_JST, ROK, OKRES, OKRES2, "
                                                   "TYPSPR, PODTYP, WERSJA, CZAST) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0)")));
            EXPECT_TRUE(wiersz.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(c.tabela, kolumny.join(QLatin1Char(',')),
                                                QStringList(kolumny.size(), QStringLiteral("?")).join(QLatin1Char(',')))))
                << wiersz.lastError().text().toStdString();
            const auto tekst = [h](int r, int p) { return QString::fromLatin1(DBFReadStringAttribute(h, r, p)).trimmed(); };
            int ostatniaJb = 0, idSpraw = 0;
            for (int r = 0; r < DBFGetRecordCount(h); ++r) {
                if (DBFIsRecordDeleted(h, r))
                    continue;
                const int idJb = DBFReadIntegerAttribute(h, r, poleJb);
                if (idJb != ostatniaJb) {
                    ostatniaJb = idJb;
                    ++idSpraw;
                    const QString rok = tekst(r, poleRok), okres = tekst(r, poleKwartal);
                    for (const QVariant &v : QVariantList{kBuf, idJb, kJst, rok, okres, tekst(r, poleRegon)})
                        jb.addBindValue(v);
                    EXPECT_TRUE(jb.exec()) << jb.lastError().text().toStdString();
                    for (const QVariant &v : QVariantList{idSpraw, kBuf, idJb, kJst, rok, okres, c.typ})
                        nag.addBindValue(v);
                    EXPECT_TRUE(nag.exec()) << nag.lastError().text().toStdString();
                }
                if (klucz)
                    wiersz.addBindValue(klucz++);
                wiersz.addBindValue(kBuf);
                wiersz.addBindValue(idSpraw);
                wiersz.addBindValue(idJb);
                wiersz.addBindValue(kJst);
                for (const Pole &p : pola) {
                    if (DBFIsAttributeNULL(h, r, p.indeks)) {
                        wiersz.addBindValue(QVariant());
                        continue;
                    }
                    switch (p.typ) {
                    case FTDouble:
                        wiersz.addBindValue(DBFReadDoubleAttribute(h, r, p.indeks));
                        break;
                    case FTInteger:
                        wiersz.addBindValue(DBFReadIntegerAttribute(h, r, p.indeks));
                        break;
                    case FTDate:
                        wiersz.addBindValue(QDate::fromString(tekst(r, p.indeks), QStringLiteral("yyyyMMdd")));
                        break;
                    default:
                        wiersz.addBindValue(tekst(r, p.indeks));
                    }
                }
                if (polePar >= 0) {
                    const QString par = tekst(r, polePar);
                    wiersz.addBindValue(par.left(3));
                    wiersz.addBindValue(par.mid(3));
                }
                EXPECT_TRUE(wiersz.exec()) << wiersz.lastError().text().toStdString();
            }
            DBFClose(h);
            EXPECT_TRUE(d.commit()) << d.lastError().text().toStdString();
            ms = t.nsecsElapsed() / 1e6;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("GOLE_CZYTANIE"));
        EXPECT_EQ(bufor(c.tabela), c.wierszy);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), c.jednostek);
        return ms;
    };

    const int rundy = rund();
    QList<double> wczytania, gola;
    QMap<QString, QList<double>> czlonow;
    for (int r = 0; r < rundy; ++r) {
        double w = 0, g = 0;
        for (const Czlon &c : czlony) {
            const double ms = wczytaj(c);
            czlonow[c.katalog] << ms;
            w += ms;
            if (HasFailure())
                return;
            g += gole(c);
            if (HasFailure())
                return;
        }
        wczytania << w;
        gola << g;
    }
    int wierszy = 0;
    for (const Czlon &c : czlony) {
        wierszy += c.wierszy;
        std::printf("[ bench    ] bench_import_wczytanie: read %s member %s of %s, %d units, %d rows: %.0f ms (median)\n",
                    testing_support::engineName().toUtf8().constData(), c.typ.toUtf8().constData(),
                    QFileInfo(c.katalog).fileName().toUtf8().constData(), c.jednostek, c.wierszy, mediana(czlonow.value(c.katalog)));
    }
    std::printf("[ bench    ] bench_import_wczytanie: read %s, the emptied buffer read once before each member: %.0f ms "
                "(median, outside both times)\n",
                testing_support::engineName().toUtf8().constData(), mediana(sprzatania));
    const double ms = mediana(wczytania), mg = mediana(gola);
    std::printf("[ bench    ] bench_import_wczytanie: read %s ratio %.2f (%d units, %d members, %d rows: the engine %.0f ms / "
                "bare shapelib loop and prepared inserts %.0f ms, medians of %d turns: %s / %s ms)\n",
                testing_support::engineName().toUtf8().constData(), ms / mg, jednostek, int(czlony.size()), wierszy, ms,
                mg, rundy, lista(wczytania).toUtf8().constData(), lista(gola).toUtf8().constData());
}

} // namespace
