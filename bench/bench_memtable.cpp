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
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The rows of a run (few in the short run of the test suite).
int wierszy() { return bench::wierszy(10000); }

struct Srodowisko {
    explicit Srodowisko(db::Engine silnik) : baza(silnik)
    {
        bench::wypelnijW2(mem, wierszy());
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
        if (s.mem.recordCount() != wierszy())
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
        if (int(st.rows().size()) != wierszy())
            state.SkipWithError("the statement did not read every row");
    }
}

void BM_GolaPetla(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    QSqlDatabase polaczenie = s.baza.gola();
    for (auto _ : state) {
        const auto wiersze = bench::czytajGolo(polaczenie, s.baza.idSpraw, wierszy());
        if (int(wiersze.size()) != wierszy())
            state.SkipWithError("the bare loop did not read every row");
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The expenditure report's code "W" and its tables, as the program declares them.
    ZadeklarujTypyDW();
    return bench::uruchom<Srodowisko>(argc, argv, {{"GolaPetla", BM_GolaPetla}, {"SamaInstrukcja", BM_SamaInstrukcja}, {"WczytanieWierszy", BM_WczytanieWierszy}}, "WczytanieWierszy", "GolaPetla");
}
