#pragma once
// Times that tests measure. A shared or slow machine stretches any time, so
// a limit on one is held only in a run of the benchmarks (ORVENA_BENCH=1, the
// ctest label "bench"); the suite's own run reports the time and goes on.
#include <gtest/gtest.h>

#include <QList>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>

namespace testing_support {

inline bool pomiarCzasu()
{
    return qEnvironmentVariableIntValue("ORVENA_BENCH") != 0;
}

// The short run of a benchmark in the normal suite (ORVENA_BENCH_KROTKO=1,
// the ctest tests *_krotko): few rows, one turn, no time judged, so that a
// benchmark that crashes or whose subject stops doing its work fails there.
inline bool krotkiPomiar()
{
    return qEnvironmentVariableIntValue("ORVENA_BENCH_KROTKO") != 0;
}

// A benchmark's size: `pelna`, or `krotka` in its short run.
inline int wielkoscPomiaru(int pelna, int krotka)
{
    return krotkiPomiar() ? krotka : pelna;
}

// `ms` of `co` kept under `limitMs` in a benchmark run; printed in every run.
inline void czasPonizej(const char *co, qint64 ms, qint64 limitMs)
{
    std::printf("[ czas     ] %s: %lld ms (limit %lld ms%s)\n", co, static_cast<long long>(ms), static_cast<long long>(limitMs),
                pomiarCzasu() ? "" : ", held in the benchmark run");
    if (pomiarCzasu())
        EXPECT_LT(ms, limitMs) << co;
}

// The median of the ratios of paired turns (a[i] / b[i], the two sides of
// one turn run one right after the other): a load that comes and goes weighs
// on both sides of a pair alike, where a ratio of the two sides' medians
// taken apart mixes turns of different loads. 0 without pairs.
inline double medianaIlorazow(const QList<qint64> &a, const QList<qint64> &b)
{
    QList<double> ilorazy;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (b.at(i) > 0)
            ilorazy << double(a.at(i)) / double(b.at(i));
    if (ilorazy.isEmpty())
        return 0;
    std::sort(ilorazy.begin(), ilorazy.end());
    const qsizetype n = ilorazy.size();
    return n % 2 ? ilorazy.at(n / 2) : (ilorazy.at(n / 2 - 1) + ilorazy.at(n / 2)) / 2;
}

} // namespace testing_support
