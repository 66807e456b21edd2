// The importers of other timers' files (csTimer JSON, Twisty Timer CSV) and
// of a copy of the profile, on arbitrary bytes, then the merge into sessions
// and a save and reload: every solve a reader accepts must be one the
// profile can hold, and importing the same solves again must add nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "session/solve_import.h"
#include "session/storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ImportResult result;
    std::string error;
    // The first byte picks whether a puzzle is forced, so both paths run.
    const int forced = size > 0 && data[0] % 4 == 0 ? data[0] % kPuzzleCount : kPuzzleFromFile;
    if (!ReadImport(text, forced, &result, &error)) {
        if (error.empty()) fuzz::Fail("a refused file gives no reason");
        return 0;
    }
    for (const ImportedSolve& solve : result.solves) {
        const Notch& notch = solve.notch;
        if (solve.puzzle < 0 || solve.puzzle >= kPuzzleCount) fuzz::Fail("a solve of no puzzle");
        if (!std::isfinite(notch.time) || notch.time < 0.0f) fuzz::Fail("an impossible time was accepted");
        if (notch.date < 0 || notch.date > importing::kMaxDate) fuzz::Fail("an impossible date was accepted");
        if (notch.scramble.str().find_first_of("\r\n") != std::string::npos ||
            notch.comments.str().find_first_of("\r\n") != std::string::npos)
            fuzz::Fail("a text keeps a line break");
    }

    PuzzleSessions sessions;
    const PuzzleMergeCounts first = MergeImport(result.solves, sessions);
    size_t added = 0;
    for (const MergeCounts& count : first) added += count.added;

    // What the profile file gives back must count as the same solves.
    PuzzleSessions reloaded;
    CStorage().Parse(CStorage::Compose(sessions), reloaded);
    size_t stored = 0;
    for (const PuzzleSession& session : reloaded) stored += session.notches.size();
    if (stored != added) fuzz::Fail("a saved import reloads with a different number of solves");
    const PuzzleMergeCounts again = MergeImport(result.solves, reloaded);
    for (const MergeCounts& count : again)
        if (count.added != 0) fuzz::Fail("importing the same solves again added some");
    return 0;
}
