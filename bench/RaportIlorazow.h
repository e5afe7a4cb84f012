#pragma once
// The console report of a benchmark program, then for each pair of
// benchmarks the ratio of their median times, and at the end every ratio of
// the program in one line:
//   [ bench    ] bench_d2: ratio sqlite 1.23, firebird 1.41 (A / B, medians of 5 interleaved turns)
// The benchmarks run in turns (zarejestrujTurami): each benchmark once per
// turn, the order reversed every other turn, so that a load that changes
// during the run weighs on both sides of a ratio alike; the median is taken
// over the turns. A pair with a side missing or stopped with an error shows
// "n/a" there, and a benchmark that stopped with an error, or a missing ratio
// when no filter left benchmarks out, makes the run fail: a ratio is printed
// only when both sides did their work.
//
// Options of the programs themselves, taken out of the command line before
// Google Benchmark reads it:
//   --krotko   the short run of the test suite: few rows, one turn, one
//              iteration of each benchmark (no time is judged)
//   --silnik=sqlite|firebird   one storage only (programs that run both)
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The program's own name: the last part of its path.
inline std::string nazwaProgramu(const char *argv0)
{
    const std::string s(argv0 ? argv0 : "");
    const size_t ukosnik = s.find_last_of('/');
    return ukosnik == std::string::npos ? s : s.substr(ukosnik + 1);
}

// Takes the option `--<nazwa>` or `--<nazwa>=<value>` out of the command
// line: its value ("" for a bare option), or nothing when it was not given.
inline std::optional<std::string> wyjmijOpcje(int &argc, char **argv, const char *nazwa)
{
    const std::string przed = std::string("--") + nazwa;
    std::optional<std::string> wartosc;
    int j = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a(argv[i]);
        if (a == przed)
            wartosc = std::string();
        else if (a.rfind(przed + "=", 0) == 0)
            wartosc = a.substr(przed.size() + 1);
        else
            argv[j++] = argv[i];
    }
    argc = j;
    return wartosc;
}

// The short run of the test suite (--krotko).
inline bool &krotko()
{
    static bool k = false;
    return k;
}

// The number of rows of a benchmark: `pelne`, or `krotkie` in the short run.
inline int wierszy(int pelne, int krotkie = 60)
{
    return krotko() ? krotkie : pelne;
}

// Turns of a full run.
constexpr int kTur = 5;

struct Pomiar {
    std::string nazwa;
    std::function<void(benchmark::State &)> fn;
};

// Registers the benchmarks in turns: turn after turn each benchmark once,
// in the given order and in the reverse order every other turn; one turn of
// one iteration each in the short run.
inline void zarejestrujTurami(const std::vector<Pomiar> &pomiary)
{
    const int tur = krotko() ? 1 : kTur;
    const size_t n = pomiary.size();
    for (int t = 0; t < tur; ++t)
        for (size_t i = 0; i < n; ++i) {
            const Pomiar &p = pomiary[t % 2 ? n - 1 - i : i];
            auto *b = benchmark::RegisterBenchmark(p.nazwa.c_str(), p.fn)->Unit(benchmark::kMillisecond);
            if (krotko())
                b->Iterations(1);
        }
}

class RaportIlorazow : public benchmark::ConsoleReporter {
public:
    struct Para {
        std::string etykieta, licznik, mianownik;
    };

    RaportIlorazow(std::string program, std::vector<Para> pary, std::string opis)
        : m_program(std::move(program)), m_pary(std::move(pary)), m_opis(std::move(opis))
    {
    }
    // Reads the program's name and whether a filter was given; before benchmark::Initialize.
    RaportIlorazow(int argc, char **argv, std::vector<Para> pary, std::string opis)
        : RaportIlorazow(nazwaProgramu(argc > 0 ? argv[0] : nullptr), std::move(pary), std::move(opis))
    {
        for (int i = 1; i < argc; ++i)
            if (std::string(argv[i]).rfind("--benchmark_filter", 0) == 0)
                m_filtr = true;
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string nazwa = r.run_name.function_name;
            if (r.error_occurred) {
                m_bledy = true;
                m_zBledem.insert(nazwa);
            } else if (r.run_type == Run::RT_Iteration) {
                m_czasy[nazwa].push_back(r.GetAdjustedRealTime());
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::string ilorazy;
        for (const Para &p : m_pary) {
            const double l = mediana(p.licznik), m = mediana(p.mianownik);
            char tekst[64];
            if (l > 0 && m > 0) {
                std::printf("%s / %s = %.2f (%.2f / %.2f)\n", p.licznik.c_str(), p.mianownik.c_str(), l / m, l, m);
                std::snprintf(tekst, sizeof tekst, "%.2f", l / m);
            } else {
                std::snprintf(tekst, sizeof tekst, "n/a");
                m_bledy = m_bledy || !m_filtr;
            }
            if (!ilorazy.empty())
                ilorazy += ", ";
            ilorazy += p.etykieta.empty() ? std::string(tekst) : p.etykieta + " " + tekst;
        }
        std::printf("[ bench    ] %s: ratio %s (%s)\n", m_program.c_str(), ilorazy.c_str(), m_opis.c_str());
        std::fflush(stdout);
    }

    // A benchmark stopped with an error, or a ratio is missing from a full run.
    bool bledy() const { return m_bledy; }

private:
    // The median time of a benchmark over its turns; 0 when it has none or
    // one of its turns stopped with an error.
    double mediana(const std::string &nazwa) const
    {
        const auto c = m_czasy.find(nazwa);
        if (c == m_czasy.end() || c->second.empty() || m_zBledem.count(nazwa))
            return 0;
        std::vector<double> v = c->second;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::string m_program;
    std::vector<Para> m_pary;
    std::string m_opis;
    std::map<std::string, std::vector<double>> m_czasy;
    std::set<std::string> m_zBledem;
    bool m_bledy = false, m_filtr = false;
};

// What a program's ratio line says of its turns: "<what>, medians of 5 interleaved
// turns" (in the short run "<what>, short run").
inline std::string opisIlorazow(const std::string &co)
{
    return co + (krotko() ? ", short run" : ", medians of " + std::to_string(kTur) + " interleaved turns");
}

} // namespace bench
