// Opening a revenue report (Rb-27S) of 1,500 rows, editing one cell and
// saving it through the D/W module (load with the sum rows, the rozdział's
// sums recomputed after the edit, the whole report's sums before the save,
// the save of rows, manual sums and computed sums in one transaction),
// against bare Qt SQL on a connection of its own loading the same rows into
// plain vectors and writing them back (delete, inserts) in one transaction.
// Both storages in one run (SQLite, embedded Firebird), with repetitions; at
// the end the ratio module / bare of each storage (medians).
#include "BazaBench.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"
#include "platform/db/MemTable.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

namespace {

// The rows of a run (few in the short run of the test suite).
int wierszy() { return bench::wierszy(1500); }

KluczSprawozdania kluczD()
{
    KluczSprawozdania k = bench::kluczW();
    k.TYPSPR = QStringLiteral("D");
    return k;
}

struct Srodowisko {
    explicit Srodowisko(db::Engine silnik) : baza(silnik)
    {
        kontekst = bench::kontekst(baza.baza);
        idSpraw = NaglowkiSprawozdan(baza.baza).dodajNaglowek(kluczD(), false);
        modul = std::make_unique<TdtmSprawJB_DW>(nullptr, &kontekst);
        // 1,500 rows in 150 rozdziały of 15 działy, every fiftieth with a remark.
        db::MemTable &m = *modul->MemD2;
        for (int i = 0; i < wierszy(); ++i) {
            m.append();
            m.fieldByName(QStringLiteral("DZIAL")).setValue(QString::number(600 + i / 100));
            m.fieldByName(QStringLiteral("ROZDZIAL")).setValue(QString::number(60000 + i / 10));
            m.fieldByName(QStringLiteral("PAR")).setValue(QString::number(i % 10 * 10 + 10).rightJustified(3, u'0'));
            m.fieldByName(QStringLiteral("PAR4")).setValue(QStringLiteral("0"));
            int k = 0;
            for (const QString &kw : TdtmSprawJB_DW::Kwoty(QStringLiteral("D")))
                m.fieldByName(kw).setValue(i * 10.25 + ++k);
            if (i % 50 == 0)
                m.fieldByName(QStringLiteral("UWAGI")).setValue(QStringLiteral("uwaga do wiersza %1").arg(i));
            m.post();
        }
        modul->PrzeliczSumyD2();
        if (!modul->ZapiszWTransakcji(idSpraw, false, kluczD()))
            std::fprintf(stderr, "%s\n", modul->OstatniBlad().toUtf8().constData());
    }
    bench::Baza baza;
    KontekstSesji kontekst;
    int idSpraw = 0;
    std::unique_ptr<TdtmSprawJB_DW> modul;
};

Srodowisko &srodowisko(db::Engine silnik)
{
    return bench::srodowisko<Srodowisko>(silnik);
}

void BM_OtwarcieEdycjaZapisModulu(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    TdtmSprawJB_DW &m = *s.modul;
    double kwota = 1.0;
    for (auto _ : state) {
        if (!m.Wczytaj(QStringLiteral("D"), s.idSpraw))
            state.SkipWithError(m.OstatniBlad().toUtf8().constData());
        db::MemTable &w = *m.MemD2;
        w.setRecNo(wierszy() / 2);
        w.edit();
        w.fieldByName(QStringLiteral("R4")).setValue(kwota += 1.0);
        w.post();
        m.PrzeliczRozdzial(QStringLiteral("D"), w.fieldByName(QStringLiteral("DZIAL")).asString(),
                           w.fieldByName(QStringLiteral("ROZDZIAL")).asString(), true);
        m.PrzeliczSumy(QStringLiteral("D"), true);
        if (!m.ZapiszWTransakcji(s.idSpraw, true, kluczD()))
            state.SkipWithError(m.OstatniBlad().toUtf8().constData());
        benchmark::DoNotOptimize(m.SumaKontrolna());
    }
}

void BM_GoleZapytaniaQtSql(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    const bool sqlite = silnik == db::Engine::SQLite;
    QSqlDatabase q = s.baza.gola();
    auto czytaj = [&](const char *tabela) {
        QSqlQuery z(q);
        z.setForwardOnly(true);
        z.prepare(QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW=? ORDER BY IDD").arg(QLatin1String(tabela)));
        z.addBindValue(s.idSpraw);
        z.exec();
        const int n = z.record().count();
        QStringList kolumny;
        for (int i = 1; i < n; ++i)
            kolumny << z.record().fieldName(i);
        std::vector<QVector<QVariant>> wiersze;
        wiersze.reserve(wierszy() + 200);
        while (z.next()) {
            QVector<QVariant> w(n - 1);
            for (int i = 1; i < n; ++i)
                w[i - 1] = z.value(i);
            wiersze.push_back(std::move(w));
        }
        return std::pair{kolumny, std::move(wiersze)};
    };
    auto zapisz = [&](const char *tabela, const QStringList &kolumny, const std::vector<QVector<QVariant>> &wiersze) {
        QSqlQuery usun(q);
        usun.prepare(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=?").arg(QLatin1String(tabela)));
        usun.addBindValue(s.idSpraw);
        usun.exec();
        QStringList znaki;
        for (int i = 0; i < kolumny.size(); ++i)
            znaki << QStringLiteral("?");
        QSqlQuery ins(q);
        ins.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(QLatin1String(tabela), kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(','))));
        for (const QVector<QVariant> &w : wiersze) {
            for (int i = 0; i < w.size(); ++i) {
                const QVariant &v = w.at(i);
                ins.bindValue(i, sqlite && v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate)) : v);
            }
            ins.exec();
        }
    };
    for (auto _ : state) {
        auto [kolumnyD2, wierszeD2] = czytaj("JBD2");
        auto [kolumnySum, wierszeSum] = czytaj("JBD2SUM");
        if (int(wierszeD2.size()) < wierszy())
            state.SkipWithError("the bare loop did not read back every row");
        q.transaction();
        zapisz("JBD2", kolumnyD2, wierszeD2);
        zapisz("JBD2SUM", kolumnySum, wierszeSum);
        q.commit();
        benchmark::DoNotOptimize(wierszeD2.size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::uruchom<Srodowisko>(argc, argv, {{"OtwarcieEdycjaZapisModulu", BM_OtwarcieEdycjaZapisModulu}, {"GoleZapytaniaQtSql", BM_GoleZapytaniaQtSql}}, "OtwarcieEdycjaZapisModulu", "GoleZapytaniaQtSql");
}
