// Verifying an expenditure report (Rb-28S) of 3,000 rows against 50 rules
// that compare two amounts of every row, the way the program does it (the
// verification module: the rules of the dictionary, the script functions,
// the findings and counts written in one transaction), against the same 50
// comparisons on amounts rounded to the cent written as a plain C++ loop
// over the same memory table. Both storages, with repetitions; at the end the
// ratio module / plain loop of each storage (medians).
#include "BazaBench.h"
#include "core/StanSesji.h"
#include "reports/framework/weryfikacja/bladDMJB.h"

#include <QApplication>
#include <QFile>
#include <cmath>

namespace {

constexpr int kWierszy = 3000;
constexpr int kRegul = 50;

// The amount columns of a row, in increasing order of their values; every
// rule compares an earlier one with a later one, so that the report passes.
const char *const kKolumny[] = {"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"};

struct Regula {
    const char *lewa, *prawa;
    bool rowne;   // "<=" or "<"
};

std::vector<Regula> reguly()
{
    std::vector<Regula> r;
    for (int i = 0; int(r.size()) < kRegul; ++i) {
        const int a = i % 8;
        const int b = a + 1 + (i / 8) % (8 - a);
        r.push_back({kKolumny[a], kKolumny[b], i % 2 == 0});
    }
    return r;
}

struct Srodowisko {
    explicit Srodowisko(db::Engine silnik) : baza(silnik)
    {
        bench::wypelnijW2(mem, kWierszy);
        TStanSesji s;
        s.DB_JB = &baza.baza;
        s.DBi_JB = &baza.baza;
        UstawStanSesji(s);
        baza.baza.execute(QStringLiteral("DELETE FROM JBS_BLEDY WHERE TYPSPR = 'W'"));
        baza.baza.execute(QStringLiteral("DELETE FROM JBS_BLEDYPL WHERE TYPSPR = 'W'"));
        QString skrypt;
        int n = 0;
        for (const Regula &r : reguly()) {
            const QString nazwa = QStringLiteral("W_R%1").arg(++n, 2, 10, QLatin1Char('0'));
            skrypt += QStringLiteral("function %1() { sprawdzWiersze(W2, \"%2\", \"%3\", \"%4\"); }\n")
                          .arg(nazwa, QLatin1String(r.lewa), QLatin1String(r.rowne ? "<=" : "<"), QLatin1String(r.prawa));
            baza.baza.execute(QStringLiteral("INSERT INTO JBS_BLEDY (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, WYRAZENIE, "
                                             "SPRAWOZDAN, TYP, PRZEKAZ, DPOCZ, DKON) VALUES ('W', ?, ?, ?, ?, ?, ?, 'GMPW', 'B', "
                                             "'1', ?, ?)"),
                              {QLatin1String(r.lewa), n, nazwa, QLatin1String(r.lewa), nazwa, nazwa, QDate(2001, 1, 1),
                               QDate(2080, 12, 31)});
        }
        plik = katalog.filePath(QStringLiteral("definicjaJB.pas"));
        QFile f(plik);
        f.open(QIODevice::WriteOnly);
        f.write(skrypt.toUtf8());
        f.close();
        modul.UstawOkres(bench::kluczW().okres);
        modul.PodlaczZrodlo(QStringLiteral("W2"), &mem);
    }
    ~Srodowisko() { UstawStanSesji(TStanSesji()); }

    bench::Baza baza;
    db::MemTable mem;
    QTemporaryDir katalog;
    QString plik;
    TDataModule1JB modul;
};

Srodowisko &srodowisko(db::Engine silnik) { return bench::srodowisko<Srodowisko>(silnik); }

void BM_Weryfikacja(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    UstawStanSesji([&] {
        TStanSesji t;
        t.DB_JB = &s.baza.baza;
        t.DBi_JB = &s.baza.baza;
        return t;
    }());
    for (auto _ : state) {
        const bool ok = s.modul.SprawdzFormularz(s.baza.idSpraw, QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("JB"), s.plik);
        if (!ok || !s.modul.OstatniBlad().isEmpty())
            state.SkipWithError(("the verification failed: " + s.modul.OstatniBlad().toStdString()).c_str());
    }
}

double naKwote(double v) { return std::round(v * 100.0) / 100.0; }

void BM_ZwyklaPetla(benchmark::State &state, db::Engine silnik)
{
    Srodowisko &s = srodowisko(silnik);
    const std::vector<Regula> r = reguly();
    std::vector<std::pair<const db::Field *, const db::Field *>> pola;
    for (const Regula &x : r)
        pola.emplace_back(&s.mem.fieldByName(QLatin1String(x.lewa)), &s.mem.fieldByName(QLatin1String(x.prawa)));
    for (auto _ : state) {
        int bledy = 0;
        s.mem.first();
        while (!s.mem.eof()) {
            for (size_t i = 0; i < r.size(); ++i) {
                const double l = naKwote(pola[i].first->asFloat());
                const double p = naKwote(pola[i].second->asFloat());
                if (!(r[i].rowne ? l <= p : l < p))
                    ++bledy;
            }
            s.mem.next();
        }
        if (bledy != 0)
            state.SkipWithError("the plain loop found errors");
        benchmark::DoNotOptimize(bledy);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Runs without a display, as the other benchmarks do.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::uruchom<Srodowisko>(argc, argv, {{"ZwyklaPetla", BM_ZwyklaPetla}, {"Weryfikacja", BM_Weryfikacja}}, "Weryfikacja", "ZwyklaPetla");
}
