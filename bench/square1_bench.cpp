// WCA Square-1 scrambles: building the solver's tables (time and bytes), one
// scramble of a random state, and drawing the random state itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "puzzles/square1_solver.h"

namespace {

std::vector<Square1State> RandomStates(int count) {
    std::mt19937 engine(4242u);
    const RandomInt random = [&engine](int min, int max) {
        return std::uniform_int_distribution<int>(min, max)(engine);
    };
    std::vector<Square1State> states;
    for (int i = 0; i < count; ++i) states.push_back(RandomSquare1State(random));
    return states;
}

int Slices(const std::string& scramble) {
    int slices = 0;
    for (char c : scramble) slices += c == '/' ? 1 : 0;
    return slices;
}

// The first Scramble builds the tables; a state one twist from solved costs
// next to nothing to solve, so the time is the build's.
void BM_Square1Tables(benchmark::State& state) {
    Square1State oneTwist = Square1State::Solved();
    TwistSquare1(oneTwist, 1, 0);
    size_t bytes = 0;
    for (auto _ : state) {
        CSquare1Solver solver;
        benchmark::DoNotOptimize(solver.Scramble(oneTwist));
        bytes = solver.TableBytes();
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Square1Tables)->Unit(benchmark::kMillisecond)->Iterations(5);

// One scramble after another over the same 500 random states, the tables built beforehand.
void BM_Square1Scramble(benchmark::State& state) {
    const std::vector<Square1State> states = RandomStates(500);
    CSquare1Solver solver;
    solver.Scramble(states.front());
    size_t next = 0;
    long slices = 0;
    long worst = 0;
    for (auto _ : state) {
        const std::string scramble = solver.Scramble(states[next]);
        next = (next + 1) % states.size();
        slices += Slices(scramble);
        worst = std::max<long>(worst, Slices(scramble));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["slices_mean"] =
        static_cast<double>(slices) / static_cast<double>(state.iterations());
    state.counters["slices_max"] = static_cast<double>(worst);
}
BENCHMARK(BM_Square1Scramble)->Unit(benchmark::kMillisecond)->Iterations(500);

void BM_Square1RandomState(benchmark::State& state) {
    std::mt19937 engine(7u);
    const RandomInt random = [&engine](int min, int max) {
        return std::uniform_int_distribution<int>(min, max)(engine);
    };
    for (auto _ : state) benchmark::DoNotOptimize(RandomSquare1State(random));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Square1RandomState)->Unit(benchmark::kMicrosecond);

}  // namespace
