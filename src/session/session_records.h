// The records of a session: a solve (Notch), a puzzle's statistics block
// (SessionStats) and a puzzle's session (PuzzleSession). Times are seconds in
// 32-bit floats; -1 marks a statistic that is not available.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "puzzles/catalogue.h"
#include "session/notch_text.h"

enum NotchFlag {
    FLAG_NONE = 0,
    FLAG_PLUS2 = 1,  // two seconds are added in every statistic, never to `time`
    FLAG_DNF = 2,    // did not finish
};

enum StatKind {
    STAT_LAST = 0,  // raw time of the last notch, 0 for an empty list
    STAT_BEST = 1,
    STAT_WORST = 2,
    STAT_AVG5 = 3,
    STAT_AVG10 = 4,
    STAT_AVG15 = 5,
    STAT_AVG30 = 6,
    STAT_AVERAGE = 7,
};

struct Notch {
    int64_t date = 0;     // calendar seconds since 1970-01-01 UTC when the solve started
    float time = 0.0f;    // measured seconds, without the +2 penalty
    int32_t flag = FLAG_NONE;
    NotchText scramble;   // may be empty
    NotchText comments;   // empty when none
};

constexpr float kPlusTwoSeconds = 2.0f;

// The time a solve counts for, wherever it is shown or counted: a +2 adds
// two seconds to the recorded time. A DNF keeps its recorded time; what a DNF
// counts for is up to each reader.
inline float PenalisedTime(const Notch& notch) {
    return notch.flag == FLAG_PLUS2 ? notch.time + kPlusTwoSeconds : notch.time;
}

// An attempt whose clock never started (competition inspection ran out) is
// stored as a DNF of time 0. It has no time, so no penalty change may take
// its DNF away.
inline bool IsUntimedDnf(const Notch& notch) { return notch.flag == FLAG_DNF && notch.time == 0.0f; }

// Sizes of the rolling averages; entry k of SessionStats::averages belongs to
// entry k here.
constexpr std::array<int, 4> kAverageWindows = {5, 10, 15, 30};

struct SessionStats {
    float best = -1.0f;
    int32_t bestIndex = -1;
    float worst = -1.0f;
    int32_t worstIndex = -1;
    float average = -1.0f;  // of every notch that is not DNF
    std::array<float, kAverageWindows.size()> averages = {-1.0f, -1.0f, -1.0f, -1.0f};
};

// One puzzle's list of solves, oldest first. The statistics are valid only
// after CProfileData::Recalculate on it.
struct PuzzleSession {
    SessionStats stats;
    std::vector<Notch> notches;
};

// The session of every puzzle type, by catalogue index.
using PuzzleSessions = std::array<PuzzleSession, kPuzzleCount>;
