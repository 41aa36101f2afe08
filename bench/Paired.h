#pragma once
// Timing the two sides of a ratio together. On a shared machine the load changes from one second
// to the next, so two benchmarks run one after the other can differ by a factor of two for no
// reason of their own. Here every iteration runs each side in turn (the order turned at each
// iteration, so that no side always comes first), times each run by the clock, and reports each
// side's median and the ratios of the medians as counters of the one benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Side
{
    std::string name; // the counter that holds its median, in microseconds
    std::function<void()> run;
    std::function<void()> prepare = {}; // run before the clock starts, when given
};

// The ratio counter `name` is the median of side `over` divided by the median of side `under`.
struct Ratio
{
    std::string name;
    size_t over;
    size_t under;
};

inline double median(std::vector<double> &samples)
{
    if (samples.empty())
        return 0;
    const auto middle = samples.begin() + std::ptrdiff_t(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// Use with UseManualTime(): the time of an iteration is the sum of its sides. Each side runs
// `burst` times in a row at its turn: a side that leaves the caches full of its own data slows
// down the first run of the next, and the median of a burst leaves that run out.
inline void runPaired(
    benchmark::State &state, const std::vector<Side> &sides, const std::vector<Ratio> &ratios, int burst = 1)
{
    std::vector<std::vector<double>> samples(sides.size());
    size_t turn = 0;
    for (auto _ : state) {
        double total = 0;
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t i = (turn + k) % sides.size();
            for (int n = 0; n < burst; ++n) {
                if (sides[i].prepare)
                    sides[i].prepare();
                const auto start = std::chrono::steady_clock::now();
                sides[i].run();
                const double s
                    = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                samples[i].push_back(s);
                total += s;
            }
        }
        ++turn;
        state.SetIterationTime(total);
    }
    std::vector<double> medians(sides.size());
    for (size_t i = 0; i < sides.size(); ++i) {
        medians[i] = median(samples[i]);
        state.counters[sides[i].name] = medians[i] * 1e6;
    }
    for (const Ratio &r : ratios) {
        if (medians[r.under] > 0)
            state.counters[r.name] = medians[r.over] / medians[r.under];
    }
}

} // namespace bench
