// A county's quarter loaded from the import buffer: units, each with a
// revenue report (Rb-27S) and an expenditure report (Rb-28S) in the buffer
// tables, loaded by the engine (the version choice, the copy, the chapter
// sums, the registry) against a bare Qt SQL program on its own connection
// that copies the same headers and rows with one INSERT ... SELECT per table
// in one transaction. The two run in turns, three times each on emptied
// tables, and the medians are compared. Prints both times and their ratio (a
// measurement, not a limit: a loaded machine moves it).
//
// The same fixture, small, in the normal run: the progress names the unit,
// the report and the count, and a cancel between reports leaves every
// finished report loaded whole and nothing of the others.
//
// The read half: the county's revenue and expenditure members (the writer's
// layouts, every unit's rows in one member of its type) read into the buffer.
//
// The benchmark's size: ORVENA_BENCH_JEDNOSTKI units (300 unless set).
#include "support/GolePolaczenie.h"
#include "../ArchiwumImportu.h"
#include "../BazaImportu.h"
#include "import/wczytanie/KopiaSprawozdania.h"
#include "import/wczytanie/WczytanieDoBazy.h"

#include "platform/db/Statement.h"
#include "platform/ui/ScriptedDialogService.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

using namespace import;
using ui::Button;

namespace {

constexpr int kBuf = 7;
constexpr int kPierwszaJb = 1000;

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
    EXPECT_EQ(postep, (QStringList{QStringLiteral("Jednostka 001|D wersja 0|1/10"), QStringLiteral("Jednostka 001|W wersja 0|2/10"),
                                   QStringLiteral("Jednostka 002|D wersja 0|3/10"), QStringLiteral("Jednostka 002|W wersja 0|4/10"),
                                   QStringLiteral("Jednostka 003|D wersja 0|5/10"), QStringLiteral("Jednostka 003|W wersja 0|6/10")}));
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
    if (qEnvironmentVariableIsEmpty("ORVENA_BENCH"))
        GTEST_SKIP() << "benchmark: set ORVENA_BENCH=1 (the bench label does)";
    const int jednostek = qEnvironmentVariableIntValue("ORVENA_BENCH_JEDNOSTKI") > 0
        ? qEnvironmentVariableIntValue("ORVENA_BENCH_JEDNOSTKI")
        : 300;
    constexpr int wierszyD = 200, wierszyW = 400;
    bufor(jednostek, wierszyD, wierszyW);
    const int wierszy = jednostek * (wierszyD + wierszyW);

    KopiaSprawozdania kopia(baza(), kBuf);
    const QStringList kolNag = kopia.WspolneKolumny(QStringLiteral("BUF_JBSPRAWOZD"), QStringLiteral("JBSPRAWOZD"), {});
    const QStringList kolD = kopia.WspolneKolumny(QStringLiteral("BUF_JBD2"), QStringLiteral("JBD2"), {QStringLiteral("IDD")});
    const QStringList kolW = kopia.WspolneKolumny(QStringLiteral("BUF_JBW2"), QStringLiteral("JBW2"), {QStringLiteral("IDD")});
    const auto wyczysc = [this] {
        for (const QString &tab : {QStringLiteral("JBD2SUM"), QStringLiteral("JBW2SUM"), QStringLiteral("JBD2"), QStringLiteral("JBW2"),
                                   QStringLiteral("JBSPRAWAKT"), QStringLiteral("JBSPRAWOZDPARAMS"), QStringLiteral("JBSPRAWOZD")})
            if (baza().tableExists(tab))
                sql(QStringLiteral("DELETE FROM %1").arg(tab));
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

    // The bare program: the same headers and rows, one INSERT ... SELECT per
    // table, on its own connection.
    const db::ConnectionSettings s = baza().settings();
    const auto kopiuj = [&]() -> double {
        double ms = 0;
        {
            QSqlDatabase d = testing_support::golePolaczenie(s, QStringLiteral("GOLE_KOPIOWANIE"));
            EXPECT_TRUE(d.open()) << d.lastError().text().toStdString();
            QElapsedTimer t;
            t.start();
            EXPECT_TRUE(d.transaction()) << d.lastError().text().toStdString();
            for (const auto &[cel, kol] : {std::pair{QStringLiteral("JBSPRAWOZD"), kolNag}, std::pair{QStringLiteral("JBD2"), kolD},
                                           std::pair{QStringLiteral("JBW2"), kolW}}) {
                QSqlQuery q(d);
                q.prepare(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM BUF_%1 WHERE BUF_ID=?").arg(cel, kol.join(QLatin1Char(','))));
                q.addBindValue(kBuf);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            EXPECT_TRUE(d.commit()) << d.lastError().text().toStdString();
            ms = t.nsecsElapsed() / 1e6;
        }
        QSqlDatabase::removeDatabase(QStringLiteral("GOLE_KOPIOWANIE"));
        EXPECT_EQ(liczba(QStringLiteral("SELECT COUNT(*) FROM JBD2")) + liczba(QStringLiteral("SELECT COUNT(*) FROM JBW2")), wierszy);
        return ms;
    };

    // Both in turns on the same emptied tables, so that both meet the
    // machine as it is at the time; the median of each is compared.
    constexpr int kRund = 3;
    QList<double> wczytania, kopie;
    for (int r = 0; r < kRund; ++r) {
        wyczysc();
        wczytania << wczytaj();
        if (HasFailure())
            return;
        wyczysc();
        kopie << kopiuj();
        if (HasFailure())
            return;
    }
    const auto mediana = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    };
    const auto lista = [](const QList<double> &v) {
        QStringList t;
        for (double x : v)
            t << QString::number(x, 'f', 0);
        return t.join(QLatin1Char('/'));
    };
    const double ms = mediana(wczytania), mg = mediana(kopie);
    std::printf("[ bench    ] bench_import_wczytanie: load %s ratio %.2f (%d units, %d reports, %d rows: the load %.0f ms / "
                "bare INSERT ... SELECT %.0f ms, medians of %d turns: %s / %s ms)\n",
                testing_support::engineName().toUtf8().constData(), ms / mg, jednostek, 2 * jednostek, wierszy, ms, mg, kRund,
                lista(wczytania).toUtf8().constData(), lista(kopie).toUtf8().constData());
}

class OdczytBench : public ArchiwumImportu {};

TEST_F(OdczytBench, PowiatZaKwartalWczytanyDoBufora)
{
    if (qEnvironmentVariableIsEmpty("ORVENA_BENCH"))
        GTEST_SKIP() << "benchmark: set ORVENA_BENCH=1 (the bench label does)";
    const int jednostek = qEnvironmentVariableIntValue("ORVENA_BENCH_JEDNOSTKI") > 0
        ? qEnvironmentVariableIntValue("ORVENA_BENCH_JEDNOSTKI")
        : 300;
    const QString k = katalog(QStringLiteral("powiat"));
    double razemMs = 0;
    for (const auto &[typ, naJednostke] : {std::pair{QStringLiteral("D"), 200}, std::pair{QStringLiteral("W"), 400}}) {
        QList<QVariantMap> rekordy;
        for (int j = 0; j < jednostek; ++j) {
            const QString regon = QStringLiteral("%1").arg(100000000 + j, 9, 10, QLatin1Char('0'));
            for (int r = 0; r < naJednostke; ++r)
                rekordy << wspolne({{"DZIAL", QStringLiteral("%1").arg(600 + r / 40)}, {"ROZDZIAL", QStringLiteral("%1").arg(60000 + r / 4)},
                                    {"STATUS", "0"}, {"PAR", QStringLiteral("%1").arg(r % 4 * 10 + 4000, 4, 10, QLatin1Char('0'))},
                                    {"R1", (j * 7 + r * 13) / 100.0}, {"R4", (j + r) / 100.0}},
                                   kPierwszaJb + j, regon);
        }
        const QString plik = typ + QStringLiteral("9456101JB.DBF");
        czlon(k, plik, polaCzlonu(typ), rekordy);
        auto s = silnik();
        QElapsedTimer t;
        t.start();
        ASSERT_TRUE(s->WczytajDoBufora(plik, k)) << dialogs->texts().join(u'\n').toStdString();
        const double ms = t.nsecsElapsed() / 1e6;
        razemMs += ms;
        EXPECT_EQ(bufor(QStringLiteral("BUF_JB") + typ + QStringLiteral("2")), jednostek * naJednostke);
        EXPECT_EQ(bufor(QStringLiteral("BUF_JBSPRAWOZD")), jednostek);
        std::printf("[ bench    ] bench_import_wczytanie: read %s member %s, %d units, %d rows: %.0f ms\n",
                    testing_support::engineName().toUtf8().constData(), typ.toUtf8().constData(), jednostek,
                    jednostek * naJednostke, ms);
    }
    std::printf("[ bench    ] bench_import_wczytanie: read %s both members %.0f ms\n",
                testing_support::engineName().toUtf8().constData(), razemMs);
}

} // namespace
