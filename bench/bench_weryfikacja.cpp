// Verifying an expenditure report (Rb-28S) of 3,000 rows against 50 rules
// that compare two amounts of every row, the way the program does it (the
// verification module: the rules of the dictionary, the script functions,
// the findings and counts written in one transaction), against the same 50
// comparisons on amounts rounded to the cent written as a plain C++ loop
// over the same memory table. Both storages, with repetitions; at the end the
// ratio module / plain loop of each storage (medians). The rules are plain
// column comparisons, which the module works out without the script engine;
// the measured runs find nothing, so they write no counts that stand.
//
// The report type is declared as the program declares it (the revenue and
// expenditure family's declaration). Before the measured runs each storage
// has a check run with one planted failing row, which must give exactly the
// findings the plain loop counts; every measured run must evaluate all the
// rules. A run that verified nothing fails the program instead of showing a
// ratio.
#include "BazaBench.h"
#include "core/StanSesji.h"
#include "platform/db/Statement.h"
#include "reports/framework/weryfikacja/bladDMJB.h"
#include "reports/revenue/revenue-expenditure/dmSprawJB_DW.h"

#include <QApplication>
#include <QFile>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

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
        modul.UstawPostep([this](int zrobione, int wszystkie) {
            ocenionych = zrobione;
            regul = wszystkie;
        });
        sprawdzPrzebieg();
    }

    // The plain loop's count of failed comparisons over the rows as they stand.
    int bledyPetli();
    // One run of the module; the reason when it failed or did not evaluate
    // every rule, else empty.
    std::string przebieg();
    // The check run: one row made to fail, the findings stored must be those
    // the plain loop counts (and there must be some), then the row put back
    // and a run without findings. Throws when the module did not verify.
    void sprawdzPrzebieg();

    ~Srodowisko() { UstawStanSesji(TStanSesji()); }

    bench::Baza baza;
    db::MemTable mem;
    QTemporaryDir katalog;
    QString plik;
    TDataModule1JB modul;
    int ocenionych = 0, regul = 0;
};

std::string Srodowisko::przebieg()
{
    ocenionych = regul = 0;
    const bool ok = modul.SprawdzFormularz(baza.idSpraw, QStringLiteral("W"), QStringLiteral("G"), QStringLiteral("JB"), plik);
    if (!ok || !modul.OstatniBlad().isEmpty())
        return "the verification failed: " + modul.OstatniBlad().toStdString();
    if (regul != kRegul || ocenionych != kRegul)
        return "the verification evaluated " + std::to_string(ocenionych) + " of " + std::to_string(regul)
               + " rules, expected " + std::to_string(kRegul);
    return {};
}

void Srodowisko::sprawdzPrzebieg()
{
    UstawStanSesji([&] {
        TStanSesji t;
        t.DB_JB = &baza.baza;
        t.DBi_JB = &baza.baza;
        return t;
    }());
    auto znalezione = [&] {
        return db::scalar(baza.baza, QStringLiteral("SELECT COUNT(*) FROM JBBLEDY WHERE IDSPRAW = ?"), {baza.idSpraw}).toInt();
    };
    auto blad = [](const std::string &t) { throw std::runtime_error("bench_weryfikacja: " + t); };
    // R1 of one row between its R10 and R4: the rule R1 <= R10 fails there.
    constexpr int kWiersz = kWierszy / 2;
    mem.setRecNo(kWiersz + 1);
    const QVariant stara = mem.fieldByName(QStringLiteral("R1")).value();
    mem.edit();
    mem.fieldByName(QStringLiteral("R1")).setValue(kWiersz * 10.25 + 2.5);
    mem.post();
    const int oczekiwane = bledyPetli();
    if (oczekiwane == 0)
        blad("the planted row does not fail");
    if (const std::string b = przebieg(); !b.empty())
        blad(b);
    if (znalezione() != oczekiwane)
        blad("the check run stored " + std::to_string(znalezione()) + " findings, the plain loop counts "
             + std::to_string(oczekiwane));
    mem.setRecNo(kWiersz + 1);
    mem.edit();
    mem.fieldByName(QStringLiteral("R1")).setValue(stara);
    mem.post();
    if (const std::string b = przebieg(); !b.empty())
        blad(b);
    if (bledyPetli() != 0 || znalezione() != 0)
        blad("the findings of the check run stayed");
}

// The environment of a storage; null (and the benchmark stopped with the
// reason) when its check run failed.
Srodowisko *srodowisko(benchmark::State &state, db::Engine silnik)
{
    try {
        return &bench::srodowisko<Srodowisko>(silnik);
    } catch (const std::exception &e) {
        bench::srodowiska<Srodowisko>().erase(silnik);
        std::fprintf(stderr, "%s\n", e.what());
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void BM_Weryfikacja(benchmark::State &state, db::Engine silnik)
{
    Srodowisko *srodowiskoBench = srodowisko(state, silnik);
    if (!srodowiskoBench)
        return;
    Srodowisko &s = *srodowiskoBench;
    UstawStanSesji([&] {
        TStanSesji t;
        t.DB_JB = &s.baza.baza;
        t.DBi_JB = &s.baza.baza;
        return t;
    }());
    for (auto _ : state) {
        if (const std::string blad = s.przebieg(); !blad.empty()) {
            state.SkipWithError(blad.c_str());
            break;
        }
    }
}

double naKwote(double v) { return std::round(v * 100.0) / 100.0; }

int Srodowisko::bledyPetli()
{
    int bledy = 0;
    mem.first();
    while (!mem.eof()) {
        for (const Regula &r : reguly()) {
            const double l = naKwote(mem.fieldByName(QLatin1String(r.lewa)).asFloat());
            const double p = naKwote(mem.fieldByName(QLatin1String(r.prawa)).asFloat());
            if (!(r.rowne ? l <= p : l < p))
                ++bledy;
        }
        mem.next();
    }
    return bledy;
}

void BM_ZwyklaPetla(benchmark::State &state, db::Engine silnik)
{
    Srodowisko *srodowiskoBench = srodowisko(state, silnik);
    if (!srodowiskoBench)
        return;
    Srodowisko &s = *srodowiskoBench;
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
    ZadeklarujTypyDW();
    return bench::uruchom<Srodowisko>(argc, argv, {{"ZwyklaPetla", BM_ZwyklaPetla}, {"Weryfikacja", BM_Weryfikacja}}, "Weryfikacja", "ZwyklaPetla");
}
