// Recalculate of one puzzle session with many notches (best, worst, overall
// average and the four rolling averages), and the WCA statistics of the same
// session: counted from scratch, and one solve added; and what the frame in
// which a solve stops asks of both blocks (CProfileData::SolveAdded).
#include <benchmark/benchmark.h>

#include <random>

#include "session/profile_data.h"
#include "session/wca_statistics.h"

namespace {

// One solve in `dnfEvery` is a DNF: at 17, more than the 5 % an ao1000 drops.
PuzzleSession MakeSession(int count, int dnfEvery = 17) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> time(8.0f, 40.0f);
    PuzzleSession session;
    session.notches.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Notch& notch = session.notches[static_cast<size_t>(i)];
        notch.date = 1700000000 + i;
        notch.time = time(random);
        notch.flag = i % dnfEvery == 0 ? FLAG_DNF : (i % 11 == 0 ? FLAG_PLUS2 : FLAG_NONE);
    }
    return session;
}

void BM_Recalculate(benchmark::State& state) {
    PuzzleSession session = MakeSession(static_cast<int>(state.range(0)));
    CProfileData data;
    data.Attach(&session);
    for (auto _ : state) {
        data.Recalculate();
        benchmark::DoNotOptimize(session.stats);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Recalculate)->Arg(100)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A solve stops: the notch joins the list and both statistics blocks take
// it in, as the stop frame does. The list grows by one per iteration from
// the size given.
void BM_SolveAdded(benchmark::State& state) {
    PuzzleSession session = MakeSession(static_cast<int>(state.range(0)), 40);
    session.notches.reserve(session.notches.size() + 1000000);
    const PuzzleSession more = MakeSession(1000, 40);
    CProfileData data;
    data.Attach(&session);
    data.Recalculate();
    benchmark::DoNotOptimize(data.GetWca().Summary());
    size_t next = 0;
    for (auto _ : state) {
        session.notches.push_back(more.notches[next++ % more.notches.size()]);
        data.SolveAdded();
        benchmark::DoNotOptimize(session.stats);
        benchmark::DoNotOptimize(data.GetWca().Summary());
    }
}
BENCHMARK(BM_SolveAdded)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_WcaRebuild(benchmark::State& state) {
    const PuzzleSession session = MakeSession(static_cast<int>(state.range(0)));
    CWcaStatistics statistics;
    for (auto _ : state) {
        statistics.Rebuild(session.notches);
        benchmark::DoNotOptimize(statistics.Summary());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WcaRebuild)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The list grows by one solve per iteration from 100,000 on; what an
// Append costs does not depend on the length of the list. Few enough DNFs
// that the ao1000 is a time, the costlier case: its window is sorted.
void BM_WcaAppend(benchmark::State& state) {
    const PuzzleSession session = MakeSession(static_cast<int>(state.range(0)), 40);
    const PuzzleSession more = MakeSession(1000, 40);
    CWcaStatistics statistics;
    statistics.Rebuild(session.notches);
    size_t next = 0;
    for (auto _ : state) {
        statistics.Append(more.notches[next++ % more.notches.size()]);
        benchmark::DoNotOptimize(statistics.Summary());
    }
}
BENCHMARK(BM_WcaAppend)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
