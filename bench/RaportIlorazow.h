#pragma once
// The console report of a benchmark program, then for each pair of
// benchmarks the ratio of their median times (run with repetitions), and at
// the end every ratio of the program in one line:
//   [ bench    ] bench_d2: ratio sqlite 1.23, firebird 1.41 (A / B, medians of 5)
// A pair whose median is missing shows "n/a" there; a benchmark that stopped
// with an error, or a missing ratio when no filter left benchmarks out, makes
// the run fail.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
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
            if (r.error_occurred)
                m_bledy = true;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_mediany[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::string ilorazy;
        for (const Para &p : m_pary) {
            const auto l = m_mediany.find(p.licznik), m = m_mediany.find(p.mianownik);
            char tekst[64];
            if (l != m_mediany.end() && m != m_mediany.end() && m->second > 0) {
                std::printf("%s / %s = %.2f (%.2f / %.2f)\n", p.licznik.c_str(), p.mianownik.c_str(), l->second / m->second,
                            l->second, m->second);
                std::snprintf(tekst, sizeof tekst, "%.2f", l->second / m->second);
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
    std::string m_program;
    std::vector<Para> m_pary;
    std::string m_opis;
    std::map<std::string, double> m_mediany;
    bool m_bledy = false, m_filtr = false;
};

} // namespace bench
