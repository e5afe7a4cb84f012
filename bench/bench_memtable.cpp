// Loading report rows from the local database into a memory table and locating
// keys in it, against a bare QSqlQuery loop over the same rows.
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

struct Fixture {
    QTemporaryDir dir;
    db::Database database{QStringLiteral("BENCH")};
    Fixture()
    {
        db::ConnectionSettings s;
        s.path = dir.filePath(QStringLiteral("bench.sqlite"));
        database.setSettings(s);
        database.open();
        database.execute(QStringLiteral(
            "CREATE TABLE JBD2 (IDD INTEGER NOT NULL PRIMARY KEY, IDSPRAW INTEGER, ROK CHAR(2), KWARTAL CHAR(1), "
            "DZIAL VARCHAR(3), ROZDZIAL VARCHAR(5), PAR VARCHAR(4), NAZWA VARCHAR(60), "
            "R1 DOUBLE PRECISION, R2 DOUBLE PRECISION, R3 DOUBLE PRECISION, R4 DOUBLE PRECISION, DATAWPR DATE)"));
        database.startTransaction();
        QSqlQuery q(database.qdb());
        q.prepare(QStringLiteral("INSERT INTO JBD2 VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        for (int i = 1; i <= kRows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, 1000 + i / 100);
            q.bindValue(2, QStringLiteral("19"));
            q.bindValue(3, QStringLiteral("4"));
            q.bindValue(4, QString::number(600 + i % 100));
            q.bindValue(5, QString::number(60000 + i % 1000));
            q.bindValue(6, QString::number(i % 10000).rightJustified(4, QLatin1Char('0')));
            q.bindValue(7, QStringLiteral("Pozycja sprawozdania nr %1 – dochody bieżące").arg(i));
            q.bindValue(8, i * 1.25);
            q.bindValue(9, i * 2.5);
            q.bindValue(10, i * 0.01);
            q.bindValue(11, 0.0);
            q.bindValue(12, QStringLiteral("2019-12-31"));
            q.exec();
        }
        database.commit();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

const char *kSelect = "SELECT * FROM JBD2 ORDER BY IDD";

void BM_BareQSqlQuery(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        QSqlQuery q(f.database.qdb());
        q.setForwardOnly(true);
        q.exec(QLatin1String(kSelect));
        const int n = q.record().count();
        std::vector<QVector<QVariant>> rows;
        rows.reserve(kRows);
        QHash<QString, int> index;
        while (q.next()) {
            QVector<QVariant> r(n);
            for (int i = 0; i < n; ++i)
                r[i] = q.value(i);
            index.insert(r[6].toString() + QLatin1Char('|') + r[0].toString(), int(rows.size()));
            rows.push_back(std::move(r));
        }
        long found = 0;
        for (int i = 1; i <= kRows; ++i)
            found += index.contains(QString::number(i % 10000).rightJustified(4, QLatin1Char('0')) + QLatin1Char('|') + QString::number(i));
        benchmark::DoNotOptimize(found);
    }
}

void BM_QueryIntoMemTableAndLocate(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        db::Query q(nullptr, &f.database);
        q.setSql(QLatin1String(kSelect));
        q.open();
        db::MemTable m;
        m.loadFromDataSet(q, true);
        long found = 0;
        for (int i = 1; i <= kRows; ++i)
            found += m.locate(QStringLiteral("PAR;IDD"),
                              QVariantList{QString::number(i % 10000).rightJustified(4, QLatin1Char('0')), i}, 0);
        benchmark::DoNotOptimize(found);
    }
}

void BM_QueryAndLocate(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        db::Query q(nullptr, &f.database);
        q.setSql(QLatin1String(kSelect));
        q.open();
        long found = 0;
        for (int i = 1; i <= kRows; ++i)
            found += q.locate(QStringLiteral("PAR;IDD"),
                              QVariantList{QString::number(i % 10000).rightJustified(4, QLatin1Char('0')), i}, 0);
        benchmark::DoNotOptimize(found);
    }
}

} // namespace

BENCHMARK(BM_BareQSqlQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryAndLocate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryIntoMemTableAndLocate)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
