// The 3x3x3 scramble: drawing a random state (on the screen's thread, no
// tables), building the solver's tables, and scrambles once they are built.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>

#include "puzzles/cube3_solver.h"
#include "puzzles/cube3_tables.h"

namespace {

RandomInt SeededFunction(std::mt19937& engine) {
    return [&engine](int min, int max) {
        return std::uniform_int_distribution<int>(min, max)(engine);
    };
}

void BM_Cube3RandomState(benchmark::State& state) {
    std::mt19937 engine(1);
    const RandomInt random = SeededFunction(engine);
    for (auto _ : state) benchmark::DoNotOptimize(RandomCube3State(random));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Cube3RandomState)->Unit(benchmark::kMicrosecond);

// The tables alone, as the first Scramble builds them.
void BM_Cube3TableBuild(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const cube3::CCube3Tables tables;
        bytes = tables.Bytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Cube3TableBuild)->Unit(benchmark::kMillisecond)->Iterations(10);

// A new solver's first scramble: what the program waits for once.
void BM_Cube3FirstScramble(benchmark::State& state) {
    std::mt19937 engine(2);
    const RandomInt random = SeededFunction(engine);
    size_t bytes = 0;
    for (auto _ : state) {
        CCube3Solver solver;
        benchmark::DoNotOptimize(solver.Scramble(RandomCube3State(random)));
        bytes = solver.TableBytes();
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Cube3FirstScramble)->Unit(benchmark::kMillisecond)->Iterations(10);

// Random states drawn and scrambled by a solver whose tables are built.
void BM_Cube3Scramble(benchmark::State& state) {
    std::mt19937 engine(3);
    const RandomInt random = SeededFunction(engine);
    CCube3Solver solver;
    solver.Scramble(RandomCube3State(random));
    long long moves = 0;
    long long longest = 0;
    long long over21 = 0;
    double slowest = 0;  // ms: the rare state that meets the search's budget
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string text = solver.Scramble(RandomCube3State(random));
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        slowest = std::max(slowest, took.count());
        const long long length = text.empty() ? 0 : 1 + std::count(text.begin(), text.end(), ' ');
        moves += length;
        longest = std::max(longest, length);
        over21 += length > 21;
    }
    state.counters["scrambles_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["mean_moves"] =
        static_cast<double>(moves) / static_cast<double>(state.iterations());
    state.counters["longest"] = static_cast<double>(longest);
    state.counters["over_21"] = static_cast<double>(over21);
    state.counters["slowest_ms"] = slowest;
    state.counters["table_bytes"] = static_cast<double>(solver.TableBytes());
}
BENCHMARK(BM_Cube3Scramble)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
