// Filling a memory table with a version's rows the way the report module
// does it (the row loader, WierszeSprawozdania::wczytaj: the statement, then
// the rows by position into the family's memory table), against a bare Qt
// SQL loop on a connection of its own reading the same rows into plain
// vectors; and, to show where the time goes, the data layer's statement
// alone reading the rows converted. 10,000 expenditure rows (the JBW2
// layout), on both storages, with repetitions; at the end the ratio loader /
// bare loop of each storage (medians).
#include "BazaBench.h"
#include "reports/framework/WierszeSprawozdania.h"
#include "platform/db/Statement.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

constexpr int kWierszy = 10000;

struct Srodowisko {
    explicit Srodowisko(db::Engine silnik) : baza(silnik)
    {
        bench::wypelnijW2(mem, kWierszy);
        WierszeSprawozdania(baza.baza)
            .zapiszWiersze({.kod = QStringLiteral("W"),
                            .IDSPRAW = baza.idSpraw,
                            .klucz = bench::kluczW(),
                            .tekstWstawiania = TabeleSprawozdan::TekstWstawiania(QStringLiteral("JBW2")),
                            .tekstUsuwania = TabeleSprawozdan::TekstUsuwania(QStringLiteral("JBW2")),
                            .LiczSume = false},
                           mem);
        mem.setObjectName(QStringLiteral("MemW2"));
    }
    bench::Baza baza;
    db::MemTable mem;
};

Srodowisko &srodowisko(db::Engine silnik)
{
    return bench::srodowisko<Srodowisko>(silnik);
}

void BM_WczytanieWierszy(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    const WierszeSprawozdania wiersze(s.baza.baza);
    for (auto _ : state) {
        wiersze.wczytaj(s.baza.idSpraw, s.mem, QStringLiteral("W"));
        if (s.mem.recordCount() != kWierszy)
            state.SkipWithError("the loader did not load every row");
    }
}

void BM_SamaInstrukcja(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    db::Statement st(s.baza.baza, WierszeSprawozdania(s.baza.baza).zapytanie(QStringLiteral("W")));
    for (auto _ : state) {
        st.bind(0, s.baza.idSpraw);
        st.exec();
        benchmark::DoNotOptimize(st.rows().size());
    }
}

void BM_GolaPetla(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    QSqlDatabase polaczenie = s.baza.gola();
    for (auto _ : state) {
        const auto wiersze = bench::czytajGolo(polaczenie, s.baza.idSpraw, kWierszy);
        if (int(wiersze.size()) != kWierszy)
            state.SkipWithError("the bare loop did not read every row");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return bench::uruchom<Srodowisko>(argc, argv, {{"GolaPetla", BM_GolaPetla}, {"SamaInstrukcja", BM_SamaInstrukcja}, {"WczytanieWierszy", BM_WczytanieWierszy}}, "WczytanieWierszy", "GolaPetla");
}
