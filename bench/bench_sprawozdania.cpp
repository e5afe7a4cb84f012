// Saving and reloading a version of 3,000 expenditure rows (the JBW2 layout)
// through the report module (one transaction: delete, inserts; then the load
// into the memory table), against the bare Qt SQL doing the same delete,
// inserts and select of the same rows.
//
// Storage: a pre-built SQLite file; ORVENA_BENCH_ENGINE=firebird for an
// embedded Firebird database.
#include "dbupgrade/BudowaBazy.h"
#include "reports/framework/KontekstSesji.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/Database.h"
#include "platform/db/MemTable.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kWierszy = 3000;

class ModulW : public TdtmSprawJB {
public:
    explicit ModulW(const KontekstSesji *k) : TdtmSprawJB(nullptr, k)
    {
        Mem = new db::MemTable(this);
        Mem->setObjectName(QStringLiteral("MemW2"));
        Mem->addFieldDefs(TabeleSprawozdan::PolaPamieci(QStringLiteral("JBW2")));
    }
    bool Wczytaj(const QString &, int id) override { return WczytajWiersze(id, Mem, QStringLiteral("W")); }
    bool Zapisz(const QString &, int id, bool licz, int okres2, const QString &okres, const QString &rok, int jb,
                int jst) override
    {
        SumaKwot = 0;
        return ZapiszWiersze(QStringLiteral("W"), id, licz, TabeleSprawozdan::TekstWstawiania(QStringLiteral("JBW2")),
                             TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBW2")), Mem, okres2, okres, rok, jb, jst);
    }
    db::MemTable *Mem;
};

struct Srodowisko {
    QTemporaryDir katalog;
    db::Database baza{QStringLiteral("DBi_JB")};
    KontekstSesji kontekst;
    int idSpraw = 0;
    std::unique_ptr<ModulW> modul;

    Srodowisko()
    {
        db::ConnectionSettings s;
        if (qEnvironmentVariable("ORVENA_BENCH_ENGINE") == QLatin1String("firebird")) {
            s.engine = db::Engine::Firebird;
            s.path = katalog.filePath(QStringLiteral("bench.fdb"));
            s.userName = QStringLiteral("SYSDBA");
            s.password = QStringLiteral("masterkey");
            db::createFirebirdDatabase(s);
        } else {
            s.path = katalog.filePath(QStringLiteral("bench.sqlite"));
        }
        baza.setSettings(s);
        baza.open();
        BudowaBazy().zbuduj(baza);
        baza.execute(QStringLiteral("INSERT INTO JBOBS (ROK, OKRES, OKRES2, ID_JST, ID_JB, REGON, REGON_2, WK, PK, GK, "
                                    "GT, PT, TYPJST, TYP_JB) VALUES ('19','4',0,1,100,'123456789','00001','02','61','01',"
                                    "'1','2','G','B')"));
        kontekst.DBi_JB = &baza;
        kontekst.DB_JB = &baza;
        kontekst.ROK = QStringLiteral("19");
        kontekst.OKRES = QStringLiteral("4");
        kontekst.DKON = QDate(2019, 12, 31);
        kontekst.ID_JB = 100;
        kontekst.ID_JST = 1;
        modul = std::make_unique<ModulW>(&kontekst);
        idSpraw = modul->DodajNaglowekBiezacy(QStringLiteral("W"), 0);
        db::MemTable *m = modul->Mem;
        m->open();
        for (int i = 0; i < kWierszy; ++i) {
            m->append();
            m->fieldByName(QStringLiteral("DZIAL")).setValue(QString::number(600 + i % 150));
            m->fieldByName(QStringLiteral("ROZDZIAL")).setValue(QString::number(60000 + i % 1000));
            m->fieldByName(QStringLiteral("STATUS")).setValue(QStringLiteral("0"));
            m->fieldByName(QStringLiteral("PAR")).setValue(QString::number(i).rightJustified(3, u'0'));
            m->fieldByName(QStringLiteral("PAR4")).setValue(QString::number(i % 10));
            int k = 0;
            for (const char *n : {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"})
                m->fieldByName(QString::fromLatin1(n)).setValue(i * 10.25 + ++k);
            if (i % 50 == 0)
                m->fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("uwaga do wiersza %1").arg(i));
            m->post();
        }
    }
};

Srodowisko &srodowisko()
{
    static Srodowisko s;
    return s;
}

void BM_ZapisIWczytanieModulu(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    for (auto _ : state) {
        if (!s.modul->ZapiszWTransakcji(QStringLiteral("W"), s.idSpraw, true, 0, QStringLiteral("4"),
                                        QStringLiteral("19"), 100, 1))
            state.SkipWithError(s.modul->OstatniBlad().toUtf8().constData());
        s.modul->Wczytaj(QStringLiteral("W"), s.idSpraw);
        benchmark::DoNotOptimize(s.modul->Mem->recordCount());
    }
}

void BM_GoleZapytaniaQtSql(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    db::MemTable *m = s.modul->Mem;
    const QStringList kolumny = [] {
        QStringList k;
        const auto pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBW2"));
        for (int i = 1; i < pola.size() - 1; ++i)
            k << pola.at(i).name;
        return k;
    }();
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    const QString wstaw = QStringLiteral("INSERT INTO JBW2 (%1) VALUES (%2)")
                              .arg(kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(',')));
    const bool sqlite = s.baza.engine() == db::Engine::SQLite;
    for (auto _ : state) {
        QSqlDatabase q = s.baza.qdb();
        q.transaction();
        QSqlQuery usun(q);
        usun.prepare(QStringLiteral("DELETE FROM JBW2 WHERE IDSPRAW=?"));
        usun.addBindValue(s.idSpraw);
        usun.exec();
        QSqlQuery ins(q);
        ins.prepare(wstaw);
        for (int r = 0; r < kWierszy; ++r) {
            for (int i = 0; i < kolumny.size(); ++i) {
                QVariant v = m->rowValue(r, i + 1);
                if (i == 0)
                    v = s.idSpraw;
                else if (sqlite && v.typeId() == QMetaType::QDate)
                    v = v.toDate().toString(Qt::ISODate);
                ins.bindValue(i, v);
            }
            ins.exec();
        }
        q.commit();
        QSqlQuery sel(q);
        sel.setForwardOnly(true);
        sel.prepare(QStringLiteral("SELECT * FROM JBW2 WHERE IDSPRAW=? ORDER BY IDD"));
        sel.addBindValue(s.idSpraw);
        sel.exec();
        const int n = sel.record().count();
        std::vector<QVector<QVariant>> wiersze;
        wiersze.reserve(kWierszy);
        while (sel.next()) {
            QVector<QVariant> w(n);
            for (int i = 0; i < n; ++i)
                w[i] = sel.value(i);
            wiersze.push_back(std::move(w));
        }
        benchmark::DoNotOptimize(wiersze.size());
    }
}

void BM_TylkoZapis(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    for (auto _ : state)
        s.modul->ZapiszWTransakcji(QStringLiteral("W"), s.idSpraw, true, 0, QStringLiteral("4"), QStringLiteral("19"),
                                   100, 1);
}

void BM_TylkoWczytanie(benchmark::State &state)
{
    Srodowisko &s = srodowisko();
    for (auto _ : state) {
        s.modul->Wczytaj(QStringLiteral("W"), s.idSpraw);
    }
}

} // namespace

BENCHMARK(BM_TylkoZapis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TylkoWczytanie)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoleZapytaniaQtSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZapisIWczytanieModulu)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
