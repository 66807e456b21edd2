/*
 * Builds the text of a csTimer import file from the puzzle sessions. Each puzzle that passes
 * `Exported` and has solves becomes the next numbered "sessionN" array, built by SolvesOf. It also
 * gets an entry under the same number in `sessionData` with its name, scramble type and rank.
 * Because `ordered_json` keeps insertion order, the session keys come out before "properties", and
 * `sessionData` is stored as a string.
 */
#include "session/export_cstimer.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "puzzles/catalogue.h"
#include "session/import_cstimer.h"
#include "session/solve_export.h"

namespace {

using nlohmann::ordered_json;

const int kPenaltyPlus2 = 2000;
const int kPenaltyDnf = -1;

int PenaltyOf(const Notch& notch) {
    if (notch.flag == FLAG_PLUS2) return kPenaltyPlus2;
    if (notch.flag == FLAG_DNF) return kPenaltyDnf;
    return 0;
}

// Whole milliseconds as integers, as csTimer writes them; a fraction only
// where the time has one.
ordered_json MillisecondsValue(float seconds) {
    const double milliseconds = ExportedMilliseconds(seconds);
    // Whole values below the bound become integers and anything else stays a double: 12340.0
    // writes 12340, 12340.5 writes 12340.5, and a NaN fails the equality and stays a double.
    if (milliseconds == std::floor(milliseconds) && milliseconds < 9007199254740992.0)
        return static_cast<int64_t>(milliseconds);
    return milliseconds;
}

ordered_json SolvesOf(const PuzzleSession& session) {
    ordered_json solves = ordered_json::array();
    for (const Notch& notch : session.notches)
        solves.push_back(ordered_json::array(
            {ordered_json::array({PenaltyOf(notch), MillisecondsValue(notch.time)}),
             notch.scramble.str(), notch.comments.str(), notch.date}));
    return solves;
}

}  // namespace

std::string ComposeCsTimer(const PuzzleSessions& sessions, int only) {
    ordered_json root = ordered_json::object();
    ordered_json sessionData = ordered_json::object();
    int number = 0;
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle) {
        if (!Exported(puzzle, only) || sessions[puzzle].notches.empty()) continue;
        // Only puzzles that are written advance `number`, so the keys stay consecutive: if only
        // puzzles 0 and 2 have solves, they become session1 and session2, and sessionN is 2.
        ++number;
        root["session" + std::to_string(number)] = SolvesOf(sessions[puzzle]);
        sessionData[std::to_string(number)] = {{"name", kPuzzleShortNames[puzzle]},
                                               {"opt", {{"scrType", CsTimerTypeOfPuzzle(puzzle)}}},
                                               {"rank", number}};
    }
    // With `replace`, invalid UTF-8 in a scramble, comment or name is written as U+FFFD instead of
    // making dump throw.
    const auto replace = ordered_json::error_handler_t::replace;
    root["properties"] = {{"sessionN", number},
                          {"sessionData", sessionData.dump(-1, ' ', false, replace)}};
    return root.dump(-1, ' ', false, replace);
}
