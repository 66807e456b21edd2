// Save and Load of a profile of many notches spread over the eleven puzzles,
// through the real file system (Save includes its flush to disk), and the
// journal's line for one solve, flushed, which is what a stopped solve now
// writes instead of the whole profile.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <string>

#include "puzzles/catalogue.h"
#include "session/journal.h"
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
        unlink((File() + ".journal").c_str());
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
BENCHMARK(BM_Save)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_Load)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One solve's line appended to the journal and flushed to disk; the
// session's size plays no part, so there is no size to give.
void BM_JournalAppend(benchmark::State& state) {
    ProfileFolder folder;
    CJournal journal(folder.File() + ".journal", {});
    if (!journal.Begin(ProfileStamp())) {
        state.SkipWithError("no journal");
        return;
    }
    JournalRecord record;
    record.kind = JournalRecord::Kind::Add;
    record.puzzle = 1;
    record.notch = MakeSessions(2)[1].notches[0];
    size_t bytes = 0;
    for (auto _ : state) {
        bytes += EncodeJournalRecord(record).size();
        if (!journal.Append(record)) state.SkipWithError("append failed");
    }
    state.counters["bytes_per_solve"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_JournalAppend)->Unit(benchmark::kMicrosecond);

}  // namespace
