// The 2x2x2 and Pyraminx random-state scramblers: building their tables once,
// and one scramble (a draw and an optimal solution) after that.
#include <benchmark/benchmark.h>

#include <random>

#include "puzzles/cube2_solver.h"
#include "puzzles/pyraminx_solver.h"

namespace {

// Generator wraps the engine by reference in a RandomInt that draws uniformly from min to max,
// both included; the engine has to outlive the function, which holds here because both callers
// keep it as a local for the whole benchmark.
RandomInt Generator(std::mt19937& engine) {
    return [&engine](int min, int max) { return std::uniform_int_distribution<int>(min, max)(engine); };
}

// Each iteration builds a fresh solver, so its first Scramble pays for the tables; the puzzle is
// drawn once with seed 1 outside the loop, so every iteration solves the same state, and bytes
// keeps the last solver's table size for the counter.
template <typename Solver, typename Draw>
void Build(benchmark::State& state, Draw draw) {
    std::mt19937 engine(1);
    const auto puzzle = draw(Generator(engine));
    size_t bytes = 0;
    for (auto _ : state) {
        Solver solver;
        benchmark::DoNotOptimize(solver.Scramble(puzzle));
        bytes = solver.TableBytes();
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}

template <typename Solver, typename Draw>
void Scramble(benchmark::State& state, Draw draw) {
    std::mt19937 engine(2);
    const RandomInt random = Generator(engine);
    Solver solver;
    // This untimed call builds the tables, so the loop times only a draw plus a solve with tables
    // already built, each iteration on a new state from the seed-2 stream.
    solver.Scramble(draw(random));  // the tables
    for (auto _ : state) benchmark::DoNotOptimize(solver.Scramble(draw(random)));
    // kIsRate divides the iteration count by the elapsed time, which gives scrambles per second.
    state.counters["scrambles_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                                benchmark::Counter::kIsRate);
}

void BM_Cube2Tables(benchmark::State& state) { Build<CCube2Solver>(state, RandomCube2State); }
void BM_Cube2Scramble(benchmark::State& state) { Scramble<CCube2Solver>(state, RandomCube2State); }
void BM_PyraminxTables(benchmark::State& state) { Build<CPyraminxSolver>(state, RandomPyraminxState); }
void BM_PyraminxScramble(benchmark::State& state) { Scramble<CPyraminxSolver>(state, RandomPyraminxState); }

BENCHMARK(BM_Cube2Tables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cube2Scramble)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PyraminxTables)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PyraminxScramble)->Unit(benchmark::kMicrosecond);

}  // namespace
