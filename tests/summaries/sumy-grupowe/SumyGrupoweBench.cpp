// The group sums of a group of 500 units with 300 revenue rows each (the
// engine's whole computation: the members' names, the rows read, summed by
// key, the summary and the 150,000 unit rows in their tables, ordered by unit
// name) against a bare Qt SQL program on its own connection that sums the
// same rows with one GROUP BY and reads the sums. The sums themselves are
// compared, paragraph by paragraph and amount by amount to the cent, after
// each turn. Prints both medians and their ratio (a measurement, not a
// limit: a loaded machine moves it). Its short run in the normal suite
// (ORVENA_BENCH_KROTKO=1): 10 units, one turn, and the value check shown to
// tell a sum of the engine's moved by a cent.
#include "support/GolePolaczenie.h"
#include "support/Pomiar.h"
#include "SumyGrupSprFixture.h"

#include "platform/db/Statement.h"
#include "support/TestDb.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const int liczbaJednostek = testing_support::wielkoscPomiaru(500, 10);
constexpr int wierszyJednostki = 300;

// The amounts the bare program sums, in its order.
const QStringList kKwoty = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"),  QStringLiteral("R4"),
                            QStringLiteral("R9"), QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6"),
                            QStringLiteral("R7"), QStringLiteral("R8"), QStringLiteral("R11Z"), QStringLiteral("R11R")};

QStringList kwotyIKlucz()
{
    return QStringList{QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL"), QStringLiteral("PAR"), QStringLiteral("PAR4")} + kKwoty;
}

// Sums by section, chapter and paragraph: the amounts in cents.
using Sumy = QMap<QString, QList<qint64>>;

qint64 grosze(const QVariant &v) { return std::llround(v.toDouble() * 100.0); }

Sumy sumySilnika(const db::MemTable &t)
{
    Sumy s;
    QList<int> kol;
    for (const QString &k : kwotyIKlucz())
        kol << t.fieldByName(k).index();
    for (int r = 0; r < t.recordCount(); ++r) {
        QStringList klucz;
        for (int i = 0; i < 4; ++i)
            klucz << t.rowValue(r, kol.at(i)).toString().trimmed();
        QList<qint64> &kwoty = s[klucz.join(QLatin1Char('|'))];
        for (int i = 4; i < kol.size(); ++i)
            kwoty << grosze(t.rowValue(r, kol.at(i)));
    }
    return s;
}

Sumy sumyGole(const std::vector<QVector<QVariant>> &wynik)
{
    Sumy s;
    for (const QVector<QVariant> &w : wynik) {
        QStringList klucz;
        for (int i = 0; i < 4; ++i)
            klucz << w.at(i).toString().trimmed();
        QList<qint64> &kwoty = s[klucz.join(QLatin1Char('|'))];
        for (int i = 4; i < w.size(); ++i)
            kwoty << grosze(w.at(i));
    }
    return s;
}

// The first paragraphs whose sums differ, empty when all agree.
QStringList roznice(const Sumy &silnik, const Sumy &gole)
{
    QStringList r;
    QStringList klucze = silnik.keys() + gole.keys();
    klucze.removeDuplicates();
    for (const QString &k : klucze)
        if (silnik.value(k) != gole.value(k) && r.size() < 5) {
            QStringList a, b;
            for (qint64 x : silnik.value(k))
                a << QString::number(x);
            for (qint64 x : gole.value(k))
                b << QString::number(x);
            r << QStringLiteral("%1: the engine %2, bare %3").arg(k, a.join(u' '), b.join(u' '));
        }
    return r;
}

qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

class SumyGrupoweBench : public SumyGrupSprFixture {
protected:
    void wstawWiele()
    {
        db::Database &b = baza();
        b.startTransaction();
        db::Statement jb(b, QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, TYP_JB, NAZWA) "
                                           "VALUES ('19', '4', 0, ?, ?, '123456789', '00001', 'B', ?)"));
        db::Statement gr(b, QStringLiteral("INSERT INTO JBGRUPS (ID_GRUPY, ID_JB, ID_JST, ROK, OKRES, OKRES2) VALUES (?, ?, ?, '19', '4', 0)"));
        db::Statement akt(b, QStringLiteral("INSERT INTO JBSPRAWAKT (ID_JB, ID_JST, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                            "VALUES (?, ?, '19', '4', 0, 'D', 0, 1, ?, 0)"));
        db::Statement w(b, QStringLiteral("INSERT INTO JBD2 (IDSPRAW, ID_JB, ID_JST, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4, STATUS, "
                                          "R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11Z, R11R) VALUES "
                                          "(?, ?, ?, '19', '4', ?, ?, ?, '0', '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int j = 1; j <= liczbaJednostek; ++j) {
            const int id = 10000 + j;
            jb.bindAll({kJst, 1000 + j, QStringLiteral("Jednostka %1").arg(liczbaJednostek - j, 4, 10, QLatin1Char('0'))}).execute();
            gr.bindAll({kGrupa, 1000 + j, kJst}).execute();
            akt.bindAll({1000 + j, kJst, id}).execute();
            for (int r = 0; r < wierszyJednostki; ++r) {
                QVariantList v{id, 1000 + j, kJst, QStringLiteral("%1").arg(600 + r / 30), QStringLiteral("%1").arg(60000 + r / 3),
                               QStringLiteral("%1").arg(r % 3 + 10, 3, 10, QLatin1Char('0'))};
                for (int k = 0; k < 12; ++k)
                    v << (j * 7 + r * 13 + k) / 100.0;
                w.bindAll(v).execute();
            }
        }
        b.commit();
    }

    // The bare program: one GROUP BY over the same rows, its sums read and kept.
    static qint64 golySql(const QSqlDatabase &b, std::vector<QVector<QVariant>> &wynik)
    {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(b);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral(
            "SELECT db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4, SUM(db.R1), SUM(db.R2), SUM(db.R3), SUM(db.R4), SUM(db.R9), "
            "SUM(db.R10), SUM(db.R5), SUM(db.R6), SUM(db.R7), SUM(db.R8), SUM(db.R11Z), SUM(db.R11R) "
            "FROM JBD2 db JOIN JBSPRAWAKT a ON db.IDSPRAW = a.IDSPRAW "
            "WHERE db.STATUS = ? AND db.ID_JST = ? AND db.ROK = ? AND db.KWARTAL = ? AND a.CZAST = ? "
            "AND a.ID_JST = ? AND a.ROK = ? AND a.OKRES = ? AND db.ID_JB = a.ID_JB "
            "AND a.ID_JB IN (SELECT g.ID_JB FROM JBGRUPS g WHERE g.ID_GRUPY = ? AND g.ROK = ? AND g.OKRES = ?) "
            "GROUP BY db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4"));
        for (const QVariant &v : QVariantList{QStringLiteral("0"), kJst, QStringLiteral("19"), QStringLiteral("4"), 0, kJst,
                                              QStringLiteral("19"), QStringLiteral("4"), kGrupa, QStringLiteral("19"),
                                              QStringLiteral("4")})
            q.addBindValue(v);
        if (!q.exec())
            ADD_FAILURE() << q.lastError().text().toStdString();
        wynik.clear();
        const int k = q.record().count();
        while (q.next()) {
            QVector<QVariant> r(k);
            for (int i = 0; i < k; ++i)
                r[i] = q.value(i);
            wynik.push_back(std::move(r));
        }
        return t.nsecsElapsed();
    }
};

TEST_F(SumyGrupoweBench, SummingAGroupAgainstOneBareGroupBy)
{
    wstawWiele();
    const db::ConnectionSettings s = baza().settings();
    {
        QSqlDatabase d = testing_support::golePolaczenie(s, QStringLiteral("GOLE_SQL"));
        ASSERT_TRUE(d.open()) << d.lastError().text().toStdString();
    }
    {
        QSqlDatabase gole = QSqlDatabase::database(QStringLiteral("GOLE_SQL"), false);
        TSumyGrupSpr sumy;
        std::vector<QVector<QVariant>> wynik;
        // Warm-up, and the same sums both ways.
        sumy.Licz(baza(), QStringLiteral("D"), parametry());
        golySql(gole, wynik);
        ASSERT_EQ(sumy.tblSprS->recordCount(), int(wynik.size()));
        ASSERT_EQ(sumy.Jednostki(0)->recordCount(), liczbaJednostek * wierszyJednostki);
        const auto sprawdz = [&] {
            const QStringList r = roznice(sumySilnika(*sumy.tblSprS), sumyGole(wynik));
            EXPECT_TRUE(r.isEmpty()) << "the sums differ:\n" << r.join(u'\n').toStdString();
        };
        sprawdz();
        if (testing_support::krotkiPomiar()) {
            // The engine's sums broken on purpose (one amount a cent off, one
            // paragraph missing): the check tells each.
            Sumy grosz = sumySilnika(*sumy.tblSprS), brak = grosz;
            grosz.first()[3] += 1;
            brak.remove(brak.lastKey());
            EXPECT_EQ(roznice(grosz, sumyGole(wynik)).size(), 1);
            EXPECT_EQ(roznice(brak, sumyGole(wynik)).size(), 1);
        }

        QList<qint64> silnik, goly;
        const int przebiegi = testing_support::wielkoscPomiaru(7, 1);
        for (int i = 0; i < przebiegi; ++i) {
            QElapsedTimer t;
            t.start();
            sumy.Licz(baza(), QStringLiteral("D"), parametry());
            silnik << t.nsecsElapsed();
            goly << golySql(gole, wynik);
            sprawdz();
        }
        const double ms = mediana(silnik) / 1e6, mg = mediana(goly) / 1e6;
        std::printf("[ bench    ] bench_sumy_grupowe: ratio %s %.2f (the sums of %d units x %d rows %.2f ms / bare GROUP BY "
                    "%.2f ms, sums checked to the cent, medians of %d)\n",
                    testing_support::engineName().toUtf8().constData(), ms / mg, liczbaJednostek, wierszyJednostki, ms, mg,
                    przebiegi);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("GOLE_SQL"));
}

} // namespace
