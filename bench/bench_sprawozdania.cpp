// Saving and reloading a version of 3,000 expenditure rows (the JBW2 layout)
// through the report module (one transaction: delete, inserts; then the load
// into the family's memory table), against bare Qt SQL on a connection of its
// own doing the same delete, inserts and select of the same rows into plain
// vectors. Both storages in one run (SQLite, embedded Firebird), with
// repetitions; at the end the ratio module / bare of each storage (medians).
#include "BazaBench.h"
#include "reports/framework/RodzinaSprawozdan.h"
#include "reports/framework/TabeleSprawozdan.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "reports/framework/dmSprawJB.h"
#include "platform/db/MemTable.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>
#include <map>

namespace {

// The rows of a run (few in the short run of the test suite).
int wierszy() { return bench::wierszy(3000); }

// The expenditure family as the report module sees it: one memory table
// "MemW2", loaded and saved by position.
class RodzinaW : public RodzinaSprawozdan {
public:
    QVector<Tabela> UkladPamieci() const override
    {
        return {{QStringLiteral("MemW2"), TabeleSprawozdan::PolaPamieci(QStringLiteral("JBW2")), QStringLiteral("SrcW2")}};
    }
    void Wczytaj(TdtmSprawJB &modul, const QString &, int IDSPRAW) override
    {
        modul.Wiersze().wczytaj(IDSPRAW, *modul.Pamiec(QStringLiteral("MemW2")), QStringLiteral("W"));
    }
    void Zapisz(TdtmSprawJB &modul, int IDSPRAW, bool LiczSume, const KluczSprawozdania &klucz) override
    {
        modul.SumaKwot = 0;
        modul.DodajDoSumyKwot(modul.Wiersze().zapiszWiersze(
            {.kod = QStringLiteral("W"),
             .IDSPRAW = IDSPRAW,
             .klucz = klucz,
             .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(QStringLiteral("JBW2")),
             .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBW2")),
             .LiczSume = LiczSume},
            *modul.Pamiec(QStringLiteral("MemW2"))));
    }
};

struct Srodowisko {
    explicit Srodowisko(db::Engine silnik) : baza(silnik)
    {
        kontekst = bench::kontekst(baza.baza);
        modul = std::make_unique<TdtmSprawJB>(nullptr, std::make_unique<RodzinaW>(), &kontekst);
        mem = modul->Pamiec(QStringLiteral("MemW2"));
        bench::wypelnijW2(*mem, wierszy());
    }
    bench::Baza baza;
    KontekstSesji kontekst;
    std::unique_ptr<TdtmSprawJB> modul;
    db::MemTable *mem = nullptr;
};

Srodowisko &srodowisko(db::Engine silnik)
{
    return bench::srodowisko<Srodowisko>(silnik);
}

void zapisModulu(Srodowisko &s, benchmark::State &state)
{
    if (!s.modul->ZapiszWTransakcji(s.baza.idSpraw, true, bench::kluczW()))
        state.SkipWithError(s.modul->OstatniBlad().toUtf8().constData());
}

void BM_ZapisIWczytanieModulu(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    for (auto _ : state) {
        zapisModulu(s, state);
        s.modul->Wczytaj(QStringLiteral("W"), s.baza.idSpraw);
        if (s.mem->recordCount() != wierszy())
            state.SkipWithError("the module did not load every row");
    }
}

void BM_TylkoZapisModulu(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    for (auto _ : state)
        zapisModulu(s, state);
}

void BM_TylkoWczytanieModulu(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    zapisModulu(s, state);
    for (auto _ : state) {
        s.modul->Wczytaj(QStringLiteral("W"), s.baza.idSpraw);
        if (s.mem->recordCount() != wierszy())
            state.SkipWithError("the module did not load every row");
    }
}

void BM_GoleZapytaniaQtSql(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    const QStringList kolumny = [] {
        QStringList k;
        const auto pola = TabeleSprawozdan::PolaPamieci(QStringLiteral("JBW2"));
        for (int i = 1; i < pola.size() - 1; ++i)
            k << pola.at(i).name;
        return k;
    }();
    // The rows to write are the module's memory rows, as the family holds them.
    std::vector<QVector<QVariant>> doZapisu;
    for (int r = 0; r < wierszy(); ++r) {
        QVector<QVariant> w(kolumny.size());
        for (int i = 0; i < kolumny.size(); ++i)
            w[i] = s.mem->rowValue(r, i + 1);
        w[0] = s.baza.idSpraw;
        doZapisu.push_back(std::move(w));
    }
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    const QString wstaw = QStringLiteral("INSERT INTO JBW2 (%1) VALUES (%2)")
                              .arg(kolumny.join(QLatin1Char(',')), znaki.join(QLatin1Char(',')));
    const bool sqlite = silnik == db::Engine::SQLite;
    QSqlDatabase q = s.baza.gola();
    for (auto _ : state) {
        q.transaction();
        {
            QSqlQuery usun(q);
            usun.prepare(QStringLiteral("DELETE FROM JBW2 WHERE IDSPRAW=?"));
            usun.addBindValue(s.baza.idSpraw);
            usun.exec();
            QSqlQuery ins(q);
            ins.prepare(wstaw);
            for (const QVector<QVariant> &w : doZapisu) {
                for (int i = 0; i < w.size(); ++i) {
                    const QVariant &v = w.at(i);
                    ins.bindValue(i, sqlite && v.typeId() == QMetaType::QDate ? QVariant(v.toDate().toString(Qt::ISODate))
                                                                              : v);
                }
                ins.exec();
            }
        }
        q.commit();
        const auto wiersze = bench::czytajGolo(q, s.baza.idSpraw, wierszy());
        if (int(wiersze.size()) != wierszy())
            state.SkipWithError("the bare loop did not read back every row");
        benchmark::DoNotOptimize(wiersze.size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The expenditure report's code "W" and its tables, as the program declares them.
    ZadeklarujTypyDW();
    return bench::uruchom<Srodowisko>(argc, argv, {{"TylkoZapisModulu", BM_TylkoZapisModulu},
                                                       {"TylkoWczytanieModulu", BM_TylkoWczytanieModulu},
                                                       {"GoleZapytaniaQtSql", BM_GoleZapytaniaQtSql},
                                                       {"ZapisIWczytanieModulu", BM_ZapisIWczytanieModulu}}, "ZapisIWczytanieModulu", "GoleZapytaniaQtSql");
}
