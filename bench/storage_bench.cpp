// Save and Load of a profile of many notches spread over the eleven puzzles,
// through the real file system (Save includes its flush to disk).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>

#include "puzzles/catalogue.h"
#include "session/storage.h"

namespace {

const char* const kScramble = "R U2 F' L D2 B R' U F2 L' D B2 R U' F L2 D' B' R2 U2 F L' D B";

PuzzleSessions MakeSessions(int count) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> time(8.0f, 120.0f);
    PuzzleSessions sessions;
    for (int i = 0; i < count; ++i) {
        Notch notch;
        notch.date = 1700000000 + i;
        notch.time = time(random);
        notch.flag = i % 13 == 0 ? FLAG_PLUS2 : FLAG_NONE;
        notch.scramble = kScramble;
        notch.comments = i % 5 == 0 ? "a short note" : "";
        sessions[static_cast<size_t>(i % kPuzzleCount)].notches.push_back(notch);
    }
    return sessions;
}

class ProfileFolder {
public:
    ProfileFolder() {
        char pattern[] = "/tmp/lapvane-bench-XXXXXX";
        m_path = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~ProfileFolder() {
        unlink(File().c_str());
        rmdir(m_path.c_str());
    }
    std::string File() const { return m_path + "/spinlap.profile"; }

private:
    std::string m_path;
};

void BM_Save(benchmark::State& state) {
    const PuzzleSessions sessions = MakeSessions(static_cast<int>(state.range(0)));
    ProfileFolder folder;
    for (auto _ : state) {
        CStorage storage;
        if (!storage.Save(folder.File(), sessions)) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Save)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state) {
    ProfileFolder folder;
    {
        CStorage storage;
        if (!storage.Save(folder.File(), MakeSessions(static_cast<int>(state.range(0))))) {
            state.SkipWithError("save failed");
            return;
        }
    }
    for (auto _ : state) {
        PuzzleSessions sessions;
        CStorage storage;
        if (!storage.Load(folder.File(), sessions)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(sessions);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Load)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
