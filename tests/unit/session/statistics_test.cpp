// Statistics of a puzzle session: best, worst, overall average and the
// trimmed rolling averages, with penalties, DNF rules and ties.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "session/profile_data.h"

namespace {

struct Solve {
    float time;
    int flag;
};

PuzzleSession MakeSession(const std::vector<Solve>& solves) {
    PuzzleSession session;
    for (const Solve& solve : solves) {
        Notch notch;
        notch.time = solve.time;
        notch.flag = solve.flag;
        session.notches.push_back(notch);
    }
    return session;
}

std::vector<Solve> Ascending(int count, float first) {
    std::vector<Solve> solves;
    for (int i = 0; i < count; ++i) solves.push_back({first + static_cast<float>(i), FLAG_NONE});
    return solves;
}

struct StatsCase {
    const char* name;
    std::vector<Solve> solves;
    float best;
    int bestIndex;
    float worst;
    int worstIndex;
    float average;
    float avg5, avg10, avg15, avg30;
};

const float NA = -1.0f;
const int N = FLAG_NONE, P = FLAG_PLUS2, D = FLAG_DNF;

std::vector<StatsCase> StatsCases() {
    std::vector<StatsCase> cases = {
        {"empty list", {}, NA, -1, NA, -1, NA, NA, NA, NA, NA},
        {"one notch", {{12.5f, N}}, 12.5f, 0, NA, -1, NA, NA, NA, NA, NA},
        {"one notch with +2", {{12.5f, P}}, 14.5f, 0, NA, -1, NA, NA, NA, NA, NA},
        {"one DNF notch", {{12.5f, D}}, NA, -1, NA, -1, NA, NA, NA, NA, NA},
        {"two notches, the second DNF", {{10, N}, {20, D}}, 10, 0, 20, 1, 10, NA, NA, NA, NA},
        {"every notch DNF", {{10, D}, {30, D}, {20, D}}, NA, -1, NA, 1, NA, NA, NA, NA, NA},
        {"five notches", Ascending(5, 10), 10, 0, 14, 4, 12, 12, NA, NA, NA},
        // The DNF enters the window with its recorded 12 s and is not the one
        // dropped as worst: treating it as the worst would give 12.67.
        {"one DNF in a window of 5", {{10, N}, {11, N}, {12, D}, {13, N}, {14, N}}, 10, 0, 14, 4, 12, 12, NA, NA, NA},
        {"two DNFs in a window of 5", {{10, N}, {11, D}, {12, N}, {13, D}, {14, N}}, 10, 0, 14, 4, 12, NA, NA, NA, NA},
        // Only the last five take part: the 100 s first solve is outside.
        {"six notches", {{100, N}, {10, N}, {11, N}, {12, N}, {13, N}, {14, N}}, 10, 1, 100, 0, 160.0f / 6, 12, NA,
         NA, NA},
        {"+2 changes the order", {{11, P}, {12, N}, {12.5f, N}}, 12, 1, 13, 0, 37.5f / 3, NA, NA, NA, NA},
        {"a DNF competes for worst with its time", {{10, N}, {30, D}, {12, N}}, 10, 0, 30, 1, 11, NA, NA, NA, NA},
        {"ties keep the earliest index", {{12, N}, {13, N}, {10, N}, {20, N}, {11, N}, {10, N}, {20, N}}, 10, 2, 20,
         3, 96.0f / 7, 41.0f / 3, NA, NA, NA},
        // Two DNFs early in the list spoil the window of 10 only.
        {"two DNFs outside the last five",
         {{1, D}, {2, D}, {10, N}, {11, N}, {12, N}, {13, N}, {14, N}, {15, N}, {16, N}, {17, N}}, 10, 2, 17, 9,
         13.5f, 15, NA, NA, NA},
        // An inspection that ran out is a DNF of 0 s: it takes no part, so
        // it is neither trimmed as the best of the window (which gave 11)
        // nor counted as one of its two allowed DNFs.
        {"a timed-out attempt takes no part", {{30, N}, {0, D}, {10, N}, {11, N}, {12, N}, {13, N}}, 10, 2, 30, 0,
         15.2f, 12, NA, NA, NA},
        {"two timed-out attempts in a window of 5",
         {{10, N}, {0, D}, {11, N}, {0, D}, {12, N}, {13, N}, {14, N}}, 10, 0, 14, 6, 12, 12, NA, NA, NA},
        {"one solve and a timed-out attempt", {{12, N}, {0, D}}, 12, 0, NA, -1, NA, NA, NA, NA, NA},
        {"only timed-out attempts", {{0, D}, {0, D}}, NA, -1, NA, -1, NA, NA, NA, NA, NA},
        // 1..30: every window is full.
        {"thirty notches", Ascending(30, 1), 1, 0, 30, 29, 15.5f, 28, 25.5f, 23, 15.5f},
    };
    return cases;
}

TEST(Statistics, WorkedCases) {
    for (const StatsCase& c : StatsCases()) {
        SCOPED_TRACE(c.name);
        PuzzleSession session = MakeSession(c.solves);
        CProfileData data;
        data.Attach(&session);
        data.Recalculate();
        const SessionStats& s = session.stats;
        EXPECT_FLOAT_EQ(s.best, c.best);
        EXPECT_EQ(s.bestIndex, c.bestIndex);
        EXPECT_FLOAT_EQ(s.worst, c.worst);
        EXPECT_EQ(s.worstIndex, c.worstIndex);
        EXPECT_FLOAT_EQ(s.average, c.average);
        EXPECT_FLOAT_EQ(s.averages[0], c.avg5);
        EXPECT_FLOAT_EQ(s.averages[1], c.avg10);
        EXPECT_FLOAT_EQ(s.averages[2], c.avg15);
        EXPECT_FLOAT_EQ(s.averages[3], c.avg30);
    }
}

TEST(Statistics, RecalculateStartsFromScratch) {
    PuzzleSession session = MakeSession(Ascending(5, 10));
    CProfileData data;
    data.Attach(&session);
    data.Recalculate();
    session.notches.resize(1);
    data.Recalculate();
    EXPECT_FLOAT_EQ(session.stats.best, 10);
    EXPECT_EQ(session.stats.worst, NA);
    EXPECT_EQ(session.stats.worstIndex, -1);
    EXPECT_EQ(session.stats.average, NA);
    EXPECT_EQ(session.stats.averages[0], NA);
}

// 2^24 + 1 rounds back to 2^24 in single precision, so a float sum of
// 16777216, 1, 1 stays 16777216 and the average is 5592405.5; summing in
// double would give 5592406.
TEST(Statistics, SumsAccumulateInSinglePrecision) {
    PuzzleSession session = MakeSession({{16777216.0f, N}, {1, N}, {1, N}});
    CProfileData data;
    data.Attach(&session);
    data.Recalculate();
    EXPECT_EQ(session.stats.average, 5592405.5f);
}

// A solve added at the end is taken in by a step, not a count from the
// first solve: the block must be bit for bit what a count from scratch
// gives, through DNFs, +2s, equal times, a first all-DNF stretch, sums past
// single precision's exact range, and the penalty changes and deletions
// between the steps.
TEST(Statistics, ASolveAddedGivesWhatACountFromScratchGives) {
    std::vector<Solve> pattern = {{5, D}, {5, D}, {9.25f, N}, {9.25f, P}, {7.25f, N}, {16777216.0f, N}, {1, N},
                                  {0, D},  {3, N}, {3, N},     {12, P},     {2, D},    {11.5f, N}};
    for (int i = 0; i < 80; ++i) pattern.push_back({static_cast<float>((i * 37) % 23) + 0.125f, i % 11 == 0 ? D : N});
    PuzzleSession grown;
    CProfileData data;
    data.Attach(&grown);
    data.Recalculate();
    auto expectScratch = [&](size_t step) {
        PuzzleSession copy;
        copy.notches = grown.notches;
        CProfileData scratch;
        scratch.Attach(&copy);
        scratch.Recalculate();
        const SessionStats& a = grown.stats;
        const SessionStats& b = copy.stats;
        EXPECT_EQ(a.best, b.best) << step;
        EXPECT_EQ(a.bestIndex, b.bestIndex) << step;
        EXPECT_EQ(a.worst, b.worst) << step;
        EXPECT_EQ(a.worstIndex, b.worstIndex) << step;
        EXPECT_EQ(a.average, b.average) << step;
        EXPECT_EQ(a.averages, b.averages) << step;
    };
    for (size_t step = 0; step < pattern.size(); ++step) {
        Notch notch;
        notch.time = pattern[step].time;
        notch.flag = pattern[step].flag;
        grown.notches.push_back(notch);
        data.SolveAdded();
        expectScratch(step);
        if (step % 7 == 6) {
            data.SetFlag(-1);
            expectScratch(step);
            data.SolveAdded();  // not one more solve: counted afresh
            expectScratch(step);
        }
        if (step % 13 == 12) {
            data.DeleteLast();
            expectScratch(step);
        }
    }
}

TEST(Statistics, GetStatReadsTheStoredBlock) {
    PuzzleSession session = MakeSession({{9.5f, P}});
    session.stats.best = 1;
    session.stats.worst = 2;
    session.stats.averages = {3, 4, 5, 6};
    session.stats.average = 7;
    CProfileData data;
    data.Attach(&session);
    // Kinds 1..7 come from the block as it is (no recalculation); the last
    // time is raw, without the +2.
    const float expected[] = {9.5f, 1, 2, 3, 4, 5, 6, 7, 0};
    for (unsigned kind = 0; kind < 9; ++kind) EXPECT_EQ(data.GetStat(kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(data.GetStat(1000), 0.0f);

    PuzzleSession empty;
    data.Attach(&empty);
    EXPECT_EQ(data.GetStat(STAT_LAST), 0.0f);
    EXPECT_EQ(data.GetCount(), 0);
}

TEST(Statistics, AttachClearsSolvingWithoutRecalculating) {
    PuzzleSession session = MakeSession(Ascending(5, 10));
    CProfileData data;
    data.SetSolving(true);
    data.Attach(&session);
    EXPECT_FALSE(data.IsSolving());
    EXPECT_EQ(session.stats.best, NA);
    EXPECT_EQ(data.GetCount(), 5);
}

// Whoever attaches a session reads its WCA statistics next, without a
// Recalculate (the export attaches each session in turn).
TEST(Statistics, TheWcaStatisticsAreOfTheSessionAttached) {
    PuzzleSession five = MakeSession(Ascending(5, 10));
    PuzzleSession one = MakeSession({{20, FLAG_NONE}});
    CProfileData data;
    data.Attach(&five);
    EXPECT_EQ(data.GetWca().Summary().current[WCA_AO5].Millis(), 12000);
    data.Attach(&one);
    EXPECT_EQ(data.GetWca().Count(), 1);
    EXPECT_EQ(data.GetWca().Summary().best[WCA_SINGLE].Millis(), 20000);
    data.Attach(nullptr);
    EXPECT_EQ(data.GetWca().Count(), 0);
}

TEST(Statistics, OperationsWithoutASessionAreHarmless) {
    CProfileData data;
    data.Recalculate();
    data.SetFlag(-1);
    data.SolveAdded();
    EXPECT_FALSE(data.DeleteLast());
    EXPECT_EQ(data.GetCount(), 0);
    EXPECT_EQ(data.GetStat(STAT_BEST), 0.0f);
    EXPECT_EQ(data.GetWca().Count(), 0);
}

TEST(SetFlag, StepsAndToggles) {
    struct Case {
        int before;
        int value;
        int after;
    } cases[] = {
        {N, -1, P}, {P, -1, D}, {D, -1, N},  // the cycle key
        {N, P, P},  {P, P, N},  {D, P, P},   // the +2 button
        {N, D, D},  {D, D, N},  {P, D, D},   // the DNF button
        {P, 0, P},  {N, 3, N},  {D, 7, D},   // values that are no flag change nothing
    };
    for (const Case& c : cases) {
        PuzzleSession session = MakeSession({{10, N}, {20, c.before}});
        CProfileData data;
        data.Attach(&session);
        data.SetFlag(c.value);
        EXPECT_EQ(session.notches[1].flag, c.after) << "flag " << c.before << " value " << c.value;
        EXPECT_EQ(session.notches[0].flag, N) << "only the last notch changes";
    }
}

// D, +2 or DNF on a timed-out attempt would turn it into a solve of 0.00 or
// 2.00, the best of the session.
TEST(SetFlag, AnAttemptWithoutATimeStaysDnf) {
    for (int value : {-1, P, D}) {
        PuzzleSession session = MakeSession({{10, N}, {0, D}});
        CProfileData data;
        data.Attach(&session);
        data.Recalculate();
        data.SetFlag(value);
        EXPECT_EQ(session.notches[1].flag, D) << "value " << value;
        EXPECT_FLOAT_EQ(session.stats.best, 10) << "value " << value;
    }
}

TEST(SetFlag, RepeatedPressesComeBack) {
    for (int start : {N, P, D}) {
        PuzzleSession session = MakeSession({{10, start}});
        CProfileData data;
        data.Attach(&session);
        for (int i = 0; i < 3; ++i) data.SetFlag(-1);
        EXPECT_EQ(session.notches[0].flag, start);
        const int button = start == N ? P : start;
        data.SetFlag(button);
        data.SetFlag(button);
        EXPECT_EQ(session.notches[0].flag, start);
    }
}

TEST(SetFlag, RecalculatesAndIgnoresAnEmptyList) {
    PuzzleSession session = MakeSession({{10, N}, {11, N}});
    CProfileData data;
    data.Attach(&session);
    data.SetFlag(FLAG_DNF);
    EXPECT_FLOAT_EQ(session.stats.best, 10);
    EXPECT_FLOAT_EQ(session.stats.average, 10);
    data.SetFlag(FLAG_PLUS2);
    EXPECT_FLOAT_EQ(session.stats.worst, 13);

    PuzzleSession empty;
    empty.stats.best = 99;  // a stale block shows that nothing was recomputed
    data.Attach(&empty);
    data.SetFlag(-1);
    EXPECT_EQ(empty.stats.best, 99);
}

TEST(DeleteLast, RemovesTheLastNotchAndRecalculates) {
    PuzzleSession session = MakeSession({{10, N}, {30, N}});
    CProfileData data;
    data.Attach(&session);
    data.Recalculate();
    EXPECT_TRUE(data.DeleteLast());
    ASSERT_EQ(data.GetCount(), 1);
    EXPECT_EQ(session.notches[0].time, 10);
    EXPECT_EQ(session.stats.worst, NA);
    EXPECT_TRUE(data.DeleteLast());
    EXPECT_FALSE(data.DeleteLast());
    EXPECT_EQ(session.stats.best, NA);
}

// Any solve of the list, not only the last: its new penalty or its absence
// gives the block a count from scratch of the changed list gives, and
// nothing else changes.
TEST(SetFlagAt, ChangesThatSolveOnlyAndRecalculates) {
    struct Case {
        const char* what;
        int index;
        int32_t flag;
        bool changed;
        float avg5;  // of the list afterwards
    } cases[] = {
        // 10 11 12 13 14 15: ao5 of 11..15 is 13.
        {"+2 in the middle", 3, P, true, 13.6666667f},  // 11 12 15 14 15
        {"DNF in the middle", 2, D, true, 13.0f},        // a DNF keeps its recorded time in these averages
        {"+2 on the last", 5, P, true, 13.0f},           // 11 12 13 14 (17)
        {"the first solve, outside the window", 0, D, true, 13.0f},
        {"the flag it has already", 1, N, false, 13.0f},
        {"no flag", 2, 3, false, 13.0f},
        {"before the list", -1, P, false, 13.0f},
        {"past the list", 6, P, false, 13.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleSession session = MakeSession(Ascending(6, 10));
        CProfileData data;
        data.Attach(&session);
        data.Recalculate();
        EXPECT_EQ(data.SetFlagAt(c.index, c.flag), c.changed);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(session.notches[static_cast<size_t>(i)].flag, c.changed && i == c.index ? c.flag : N) << i;
        EXPECT_FLOAT_EQ(session.stats.averages[0], c.avg5);
        PuzzleSession copy;
        copy.notches = session.notches;
        CProfileData scratch;
        scratch.Attach(&copy);
        scratch.Recalculate();
        EXPECT_EQ(session.stats.averages, copy.stats.averages);
        EXPECT_EQ(session.stats.best, copy.stats.best);
        EXPECT_EQ(session.stats.worstIndex, copy.stats.worstIndex);
    }
}

// An attempt whose clock never started has no time to give back: it stays
// DNF; a DNF that was timed gets its time back.
TEST(SetFlagAt, AnUntimedDnfStaysDnf) {
    PuzzleSession session = MakeSession({{0.0f, D}, {9.0f, D}, {10.0f, N}});
    CProfileData data;
    data.Attach(&session);
    for (int32_t flag : {N, P}) EXPECT_FALSE(data.SetFlagAt(0, flag));
    EXPECT_EQ(session.notches[0].flag, D);
    EXPECT_TRUE(data.SetFlagAt(1, P));
    EXPECT_FLOAT_EQ(session.stats.best, 10.0f);
    EXPECT_FLOAT_EQ(session.stats.worst, 11.0f);
}

// A deletion anywhere in the list: the later solves move up, and the ao5
// is then of the five solves that end the shortened list.
TEST(DeleteAt, RemovesThatSolveAndTheAveragesCloseUp) {
    struct Case {
        const char* what;
        int index;
        bool deleted;
        std::vector<float> left;
        float avg5, best, worst;
    } cases[] = {
        // 10 11 20 13 14 15: ao5 of 11 20 13 14 15 is 14.
        {"the slow one in the middle", 2, true, {10, 11, 13, 14, 15}, 12.6666667f, 10, 15},
        {"one inside the window", 4, true, {10, 11, 20, 13, 15}, 13.0f, 10, 20},
        {"the first, outside the window", 0, true, {11, 20, 13, 14, 15}, 14.0f, 11, 20},
        {"the last", 5, true, {10, 11, 20, 13, 14}, 12.6666667f, 10, 20},
        {"past the list", 6, false, {10, 11, 20, 13, 14, 15}, 14.0f, 10, 20},
        {"before the list", -1, false, {10, 11, 20, 13, 14, 15}, 14.0f, 10, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzleSession session = MakeSession({{10, N}, {11, N}, {20, N}, {13, N}, {14, N}, {15, N}});
        CProfileData data;
        data.Attach(&session);
        data.Recalculate();
        EXPECT_EQ(data.DeleteAt(c.index), c.deleted);
        std::vector<float> left;
        for (const Notch& notch : session.notches) left.push_back(notch.time);
        EXPECT_EQ(left, c.left);
        EXPECT_FLOAT_EQ(session.stats.averages[0], c.avg5);
        EXPECT_FLOAT_EQ(session.stats.best, c.best);
        EXPECT_FLOAT_EQ(session.stats.worst, c.worst);
        EXPECT_EQ(session.notches[static_cast<size_t>(session.stats.worstIndex)].time, c.worst);
    }
}

TEST(ProfileDataInstance, IsSharedUntilDestroyed) {
    CProfileData::DestroyInstance();
    CProfileData* first = CProfileData::Instance();
    EXPECT_EQ(first, CProfileData::Instance());
    EXPECT_EQ(first->GetSession(), nullptr);
    EXPECT_FALSE(first->IsSolving());
    first->SetSolving(true);
    CProfileData::DestroyInstance();
    EXPECT_FALSE(CProfileData::Instance()->IsSolving());
    CProfileData::DestroyInstance();
}

}  // namespace
