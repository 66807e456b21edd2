// The profile: loading the session at start, timing solves into the current
// puzzle, new sessions, and the saves at exit and after every change.
#include <ctime>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/profile.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/session_test_support.h"
#include "support/wca_test_support.h"

namespace {

// The value a statistic holds when there is nothing to compute it from, as the empty-session
// checks and the not-yet-recalculated best expect.
const float NA = -1.0f;

// Each test gets its own temporary folder, a log sink and a fake clock in milliseconds; the shared
// CProfileData instance is destroyed before and after every test so that no session attached by
// one test is seen by the next.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        CProfileData::DestroyInstance();
        m_userFolder = m_folder.Path();
    }
    void TearDown() override { CProfileData::DestroyInstance(); }

    // The lambda reads m_nowMs at each call, so a test moves the profile's recorded time only by
    // adding to m_nowMs, apart from the frame deltas given to Advance.
    CProfile::Clock Clock() {
        return [this] { return m_nowMs; };
    }
    std::string ProfilePath() const { return m_folder.File("spinlap.profile"); }

    // The file is written before a CProfile is built, so that the constructor loads these
    // sessions; an ASSERT failing here returns only from this helper.
    void WriteProfile(const PuzzleSessions& sessions) {
        CStorage storage;
        ASSERT_TRUE(storage.Save(ProfilePath(), sessions));
    }

    // One solve of `seconds` whole seconds, in one-second frames on both clocks.
    void Solve(CProfile& profile, float seconds, const char* scramble = "R U") {
        // Each pass adds one second to both the frame time and the clock, so 10 gives ten frames
        // and 10000 ms; a fraction rounds up, so 2.5 runs three passes (0, 1, 2) and records 3 s.
        profile.SetRunning(true, scramble);
        for (float done = 0; done < seconds; done += 1.0f) {
            profile.Advance(1.0f);
            m_nowMs += 1000.0;
        }
        profile.SetRunning(false, nullptr);
    }

    static CProfileData* Data() { return CProfileData::Instance(); }

    TempFolder m_folder;
    std::string m_userFolder;  // the profile's folder
    LogLines m_log;
    double m_nowMs = 1000.0;
};

TEST_F(ProfileTest, FirstStartWithoutAFileIsANewEmptySession) {
    // Reading the wall clock before and after the constructor brackets the session start it must
    // pick for an empty profile.
    const int64_t before = std::time(nullptr);
    testing::internal::CaptureStdout();
    {
        CProfile profile(m_userFolder, m_log.Sink(), Clock());
        const int64_t after = std::time(nullptr);
        EXPECT_GE(profile.GetSessionStart(), before);
        EXPECT_LE(profile.GetSessionStart(), after);
        EXPECT_EQ(profile.GetPath(), ProfilePath());
        EXPECT_EQ(profile.GetCurrent(), kNoPuzzle);
        profile.SelectPuzzle(1);
        EXPECT_EQ(Data()->GetCount(), 0);
        for (unsigned kind = STAT_BEST; kind <= STAT_AVERAGE; ++kind) EXPECT_EQ(Data()->GetStat(kind), NA);
        EXPECT_FALSE(std::filesystem::exists(ProfilePath())) << "nothing is written before a change";
    }
    // The save at exit prints exactly one timing line to stdout, which the capture must match
    // whole.
    EXPECT_THAT(testing::internal::GetCapturedStdout(), testing::MatchesRegex("Saved in: [0-9]+ milliseconds\n"));
    // The file written at exit has all eleven sections, even empty.
    EXPECT_EQ(ReadFile(ProfilePath()), CStorage::Compose(PuzzleSessions()));
}

TEST_F(ProfileTest, SessionStartIsTheOldestNotchLoaded) {
    const int64_t now = std::time(nullptr);
    PuzzleSessions stored;
    Notch threeDays;
    threeDays.date = now - 3 * 86400;
    threeDays.time = 10;
    Notch fiveDays = threeDays;
    fiveDays.date = now - 5 * 86400;
    fiveDays.time = 20;
    stored[3].notches = {threeDays};
    stored[8].notches = {fiveDays, threeDays};
    WriteProfile(stored);

    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    // The five-day-old notch of puzzle 8 is older than any three-day one, so the start is now
    // minus 432000 s; puzzle 8 then holds 10 and 20, giving best 10 and worst 20.
    EXPECT_EQ(profile.GetSessionStart(), now - 5 * 86400);
    profile.SelectPuzzle(8);
    EXPECT_EQ(Data()->GetCount(), 2);
    EXPECT_EQ(Data()->GetStat(STAT_BEST), 10);
    EXPECT_EQ(Data()->GetStat(STAT_WORST), 20);
}

TEST_F(ProfileTest, SelectPuzzleClampsAttachesAndRecalculates) {
    PuzzleSessions stored;
    for (int index = 0; index < kPuzzleCount; ++index) {
        Notch notch;
        notch.date = 1700000000;
        notch.time = 10.0f + index;
        stored[index].notches = {notch};
    }
    WriteProfile(stored);
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    struct Case {
        int asked;
        int current;
    } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {10, 10}, {11, 10}, {99, 10}};
    for (const Case& c : cases) {
        // Set before every selection so that each case shows that selecting a puzzle ends a solve
        // in progress.
        Data()->SetSolving(true);
        profile.SelectPuzzle(c.asked);
        EXPECT_EQ(profile.GetCurrent(), c.current);
        EXPECT_EQ(Data()->GetSession(), &profile.GetSessions()[c.current]);
        EXPECT_FALSE(Data()->IsSolving());
        // Each puzzle holds one notch of 10 plus its index, so the best names the session that was
        // actually attached.
        EXPECT_EQ(Data()->GetStat(STAT_BEST), 10.0f + c.current);
    }
}

TEST_F(ProfileTest, ARunningSolvePassingTheWorstTimeBecomesTheWorst) {
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    profile.SelectPuzzle(1);
    Solve(profile, 10);
    Solve(profile, 20);
    EXPECT_EQ(Data()->GetStat(STAT_WORST), 20);
    EXPECT_EQ(Data()->GetStat(STAT_AVERAGE), 15);

    // Starting adds the running notch at once, so the count is 3 and the last time is 0 before any
    // frame.
    profile.SetRunning(true, "F");
    EXPECT_EQ(Data()->GetCount(), 3);
    EXPECT_EQ(Data()->GetStat(STAT_LAST), 0);
    // After 15 one-second frames the running 15 s is still under the worst of 20; six more make
    // 21, which takes over the worst at index 2 while the average waits.
    for (int frame = 0; frame < 15; ++frame) profile.Advance(1.0f);
    EXPECT_EQ(Data()->GetStat(STAT_WORST), 20) << "15 s has not passed the worst yet";
    for (int frame = 0; frame < 6; ++frame) profile.Advance(1.0f);
    EXPECT_EQ(Data()->GetStat(STAT_WORST), 21);
    EXPECT_EQ(Data()->GetSession()->stats.worstIndex, 2);
    EXPECT_EQ(Data()->GetStat(STAT_AVERAGE), 15) << "the rest waits for the stop";
    EXPECT_EQ(Data()->GetStat(STAT_LAST), 21);

    // The clock gets the same 21 s as the frames, so the stop records 21 and the average becomes
    // (10 + 20 + 21) / 3 = 17.
    m_nowMs += 21000.0;
    profile.SetRunning(false, nullptr);
    EXPECT_FALSE(Data()->IsSolving());
    EXPECT_EQ(Data()->GetStat(STAT_WORST), 21);
    EXPECT_EQ(Data()->GetStat(STAT_BEST), 10);
    EXPECT_EQ(Data()->GetStat(STAT_AVERAGE), 17);
}

TEST_F(ProfileTest, AStartedSolveIsANewNotchDatedNow) {
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    profile.SelectPuzzle(7);
    const int64_t before = std::time(nullptr);
    profile.SetRunning(true, "r' U");
    // A second start while running is ignored: the count stays at 1 and the first scramble is
    // kept.
    profile.SetRunning(true, "ignored while running");
    const int64_t after = std::time(nullptr);
    ASSERT_EQ(Data()->GetCount(), 1);
    const Notch& notch = Data()->GetSession()->notches[0];
    EXPECT_GE(notch.date, before);
    EXPECT_LE(notch.date, after);
    EXPECT_EQ(notch.time, 0.0f);
    EXPECT_EQ(notch.flag, FLAG_NONE);
    EXPECT_EQ(notch.scramble, "r' U");
    EXPECT_EQ(notch.comments, "");
    EXPECT_TRUE(Data()->IsSolving());
    EXPECT_EQ(Data()->GetSession()->stats.best, NA) << "starting does not recalculate";

    // Stopping twice is harmless, and frames after a stop add no time; the next start with a null
    // scramble makes a second notch with an empty scramble.
    profile.SetRunning(false, nullptr);
    profile.SetRunning(false, nullptr);
    profile.Advance(5.0f);
    EXPECT_EQ(Data()->GetStat(STAT_LAST), 0.0f) << "no time is added to a stopped solve";
    profile.SetRunning(true, nullptr);
    EXPECT_EQ(Data()->GetSession()->notches.back().scramble, "");
    EXPECT_EQ(Data()->GetCount(), 2);
}

// Competition inspection: a late start is penalised while the clock runs; an
// attempt that never started is a DNF of time 0, and never disturbs a solve.
TEST_F(ProfileTest, AnAttemptThatNeverStartedIsADnfAndALateStartAPlusTwo) {
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    profile.SelectPuzzle(1);
    // With no notch to mark, the penalty changes nothing and adds no notch.
    profile.PenaliseRunning(FLAG_PLUS2);  // no solve: nothing to mark
    EXPECT_EQ(Data()->GetCount(), 0);

    Solve(profile, 10.0f);
    profile.RecordDnf("F2 B");
    ASSERT_EQ(Data()->GetCount(), 2);
    const Notch& dnf = Data()->GetSession()->notches[1];
    EXPECT_EQ(dnf.time, 0.0f);
    EXPECT_EQ(dnf.flag, FLAG_DNF);
    EXPECT_EQ(dnf.scramble, "F2 B");
    EXPECT_FALSE(Data()->IsSolving());
    EXPECT_FLOAT_EQ(Data()->GetStat(STAT_BEST), 10.0f) << "the 0 of a DNF is never a best";

    profile.SetRunning(true, "U");
    profile.PenaliseRunning(FLAG_PLUS2);
    EXPECT_EQ(Data()->GetSession()->notches.back().flag, FLAG_PLUS2);
    // An unknown flag value leaves the +2 already set on the running notch.
    profile.PenaliseRunning(7);  // no reader knows this flag
    EXPECT_EQ(Data()->GetSession()->notches.back().flag, FLAG_PLUS2);
    // A DNF asked for while a solve runs is dropped, so the count stays at 3.
    profile.RecordDnf("ignored while a solve runs");
    EXPECT_EQ(Data()->GetCount(), 3);
    EXPECT_TRUE(Data()->IsSolving());
    profile.Advance(4.0f);
    m_nowMs += 4000.0;
    profile.SetRunning(false, nullptr);
    EXPECT_FLOAT_EQ(Data()->GetStat(STAT_LAST), 4.0f);
    // The last time shows the 4 s as timed, while the best counts the penalty: 4 + 2 = 6, under
    // the earlier 10.
    EXPECT_FLOAT_EQ(Data()->GetStat(STAT_BEST), 6.0f) << "4 s and +2";
}

// The frame deltas are capped after a stall; the record comes from the
// monotonic clock, so it keeps the real duration.
TEST_F(ProfileTest, TheRecordedTimeIsTheRealTimeOfTheSolve) {
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    profile.SelectPuzzle(1);

    profile.SetRunning(true, "R");
    // Sixty frames of 1/60 s with the clock moved 1000/60 ms each both add up to one second.
    for (int frame = 0; frame < 60; ++frame) {
        profile.Advance(1.0f / 60.0f);
        m_nowMs += 1000.0 / 60.0;
    }
    profile.SetRunning(false, nullptr);
    EXPECT_FLOAT_EQ(Data()->GetStat(STAT_LAST), 1.0f) << "without a stall the clock agrees with the frames";

    // During the stall the frames add only 0.2 + 0.2 = 0.4 s to the screen, but the clock moves
    // 7500 + 500 = 8000 ms, and the stop records 8 s, which also becomes the worst.
    profile.SetRunning(true, "R");
    profile.Advance(0.2f);  // a 7.5 s stall arrives as a capped delta
    m_nowMs += 7500.0;
    profile.Advance(0.2f);
    m_nowMs += 500.0;
    EXPECT_FLOAT_EQ(Data()->GetStat(STAT_LAST), 0.4f) << "the screen grows by frame deltas";
    profile.SetRunning(false, nullptr);
    EXPECT_FLOAT_EQ(Data()->GetStat(STAT_LAST), 8.0f);
    EXPECT_FLOAT_EQ(Data()->GetStat(STAT_WORST), 8.0f);
}

TEST_F(ProfileTest, NewSessionEmptiesEveryListAndRestartsTheClock) {
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    profile.SelectPuzzle(2);
    Solve(profile, 3);
    profile.SelectPuzzle(5);
    Solve(profile, 4);
    Solve(profile, 5);
    const int64_t before = std::time(nullptr);
    // Solves on two puzzles, 2 and 5, show that a new session empties all of them and not only the
    // attached one.
    profile.NewSession();
    EXPECT_GE(profile.GetSessionStart(), before);
    for (const PuzzleSession& session : profile.GetSessions()) EXPECT_TRUE(session.notches.empty());
    EXPECT_EQ(Data()->GetCount(), 0);
    for (unsigned kind = STAT_BEST; kind <= STAT_AVERAGE; ++kind) EXPECT_EQ(Data()->GetStat(kind), NA);
}

TEST_F(ProfileTest, SaveWritesEveryNotchAndReportsFailure) {
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    profile.SelectPuzzle(0);
    Solve(profile, 2, "U R");
    Data()->SetFlag(FLAG_PLUS2);
    ASSERT_TRUE(profile.Save());

    PuzzleSessions loaded;
    CStorage storage;
    ASSERT_TRUE(storage.Load(ProfilePath(), loaded));
    ASSERT_EQ(loaded[0].notches.size(), 1u);
    EXPECT_EQ(loaded[0].notches[0].scramble, "U R");
    EXPECT_EQ(loaded[0].notches[0].flag, FLAG_PLUS2);
    EXPECT_EQ(loaded[0].notches[0].time, 2.0f);

    // With the folder gone the save has nowhere to write and reports false.
    std::filesystem::remove_all(m_folder.Path());
    EXPECT_FALSE(profile.Save());
}

TEST_F(ProfileTest, AFailedSaveAtExitPrintsNothing) {
    testing::internal::CaptureStdout();
    {
        CProfile profile(m_userFolder, m_log.Sink(), Clock());
        // Removing the folder makes the save at exit fail, and the timing line is then left out.
        std::filesystem::remove_all(m_folder.Path());
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(ProfileTest, TheSharedDataForgetsADestroyedProfile) {
    testing::internal::CaptureStdout();
    {
        CProfile profile(m_userFolder, m_log.Sink(), Clock());
        profile.SelectPuzzle(1);
    }
    testing::internal::GetCapturedStdout();
    // After the profile is destroyed the shared data holds no session pointer and counts no
    // solves.
    EXPECT_EQ(Data()->GetSession(), nullptr);
    EXPECT_EQ(Data()->GetCount(), 0);
}

// A profile with lines that make no solve is copied aside, byte for byte
// however big, before any save could drop those lines; a second damaged
// start takes the next free name.
TEST_F(ProfileTest, AProfileWithUnusedLinesIsKeptAsideWhole) {
    PuzzleSessions stored;
    for (int i = 0; i < 6000; ++i) stored[1].notches.push_back(MakeNotch(1700000000 + i, 9.5f, FLAG_NONE, "R U", ""));
    // The five lines appended make no solve, which the log reports as 18000 of 18005 lines.
    const std::string text =
        CStorage::Compose(stored) + "CLOCK = 5 1 0\nCLOCK = s\nCLOCK = c\n3X3X3 = 6 x 0\n3X3X3 = s\n";
    // The text is longer than three times 65536 bytes, so a copy that stopped at any such size
    // would fail the comparison.
    ASSERT_GT(text.size(), 3u * 65536);
    // The damaged text is written again on each pass because the exit save leaves a clean profile;
    // the second start finds the first copy's name taken and uses the .2 name.
    for (const char* copy : {"spinlap.profile.damaged", "spinlap.profile.damaged.2"}) {
        WriteFile(ProfilePath(), text);
        m_log.lines.clear();
        {
            CProfile profile(m_userFolder, m_log.Sink(), Clock());
            profile.SelectPuzzle(1);
            EXPECT_EQ(Data()->GetCount(), 6000);
            // Capturing starts inside the scope so that the timing line printed by the
            // destructor's save is caught.
            testing::internal::CaptureStdout();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(ReadFile(m_folder.File(copy)), text) << copy;
        // The journal of the run before followed the clean profile written
        // at its exit, and held no change: it is removed, and says so.
        ASSERT_EQ(m_log.lines.size(), copy == std::string("spinlap.profile.damaged") ? 1u : 2u);
        EXPECT_THAT(m_log.lines[0], testing::HasSubstr("(18000 of 18005 lines make solves)"));
        EXPECT_THAT(m_log.lines[0], testing::EndsWith(m_folder.File(copy)));
        if (m_log.lines.size() == 2) {
            EXPECT_THAT(m_log.lines[1], testing::HasSubstr("held no change; it was removed"));
        }
    }
    // The profile saved at exit holds the solves; read again, it is whole.
    m_log.lines.clear();
    {
        CProfile profile(m_userFolder, m_log.Sink(), Clock());
        testing::internal::CaptureStdout();
    }
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_log.lines.empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder.File("spinlap.profile.damaged.3")));
}

// The WCA statistics are those of the attached session's solves, a running
// solve left out, through every change the timing screen makes: each is
// compared with a count from scratch of the same solves.
TEST_F(ProfileTest, TheWcaStatisticsFollowTheAttachedSession) {
    PuzzleSessions stored;
    // Puzzles 0, 1 and 7 hold 6, 12 and 4 solves; every solve whose index modulo 5 is 3 is a DNF,
    // so puzzle 1 starts with DNFs at indices 3 and 8.
    const int sizes[kPuzzleCount] = {6, 12, 0, 0, 0, 0, 0, 4, 0, 0, 0};
    for (int puzzle = 0; puzzle < kPuzzleCount; ++puzzle)
        for (int i = 0; i < sizes[puzzle]; ++i)
            stored[puzzle].notches.push_back(MakeNotch(1700000000 + 100 * puzzle + i, 8.0f + 0.37f * i,
                                                       i % 5 == 3 ? FLAG_DNF : FLAG_NONE, "R", ""));
    WriteProfile(stored);
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    // The expected figures come from a fresh rebuild over a copy of the attached notches, leaving
    // out the last one while a solve runs, since that one is still timing.
    auto expectCounted = [](int solves, const std::string& where) {
        std::vector<Notch> counted = Data()->GetSession()->notches;
        if (Data()->IsSolving()) counted.pop_back();
        CWcaStatistics fresh;
        fresh.Rebuild(counted);
        EXPECT_EQ(Data()->GetWca().Count(), solves) << where;
        ExpectSameWcaSummary(Data()->GetWca().Summary(), fresh.Summary(), where);
    };
    auto lastSingle = [] { return Data()->GetWca().Summary().current[WCA_SINGLE]; };

    profile.SelectPuzzle(1);
    expectCounted(12, "selected");
    // Explicit times set the recorded duration: the 30 s of frames do not count, and the stop 7250
    // ms after the start gives a single of 7250 ms.
    profile.SetRunningAt(true, "F", m_nowMs);
    profile.Advance(30.0f);
    expectCounted(12, "while a solve runs");
    profile.SetRunningAt(false, nullptr, m_nowMs + 7250.0);
    expectCounted(13, "the solve stopped");
    EXPECT_EQ(lastSingle().Millis(), 7250);

    Data()->SetFlag(FLAG_PLUS2);
    expectCounted(13, "+2");
    // The +2 adds 2000 ms, so the single becomes 9250.
    EXPECT_EQ(lastSingle().Millis(), 9250);
    Data()->SetFlag(FLAG_DNF);
    expectCounted(13, "DNF");
    EXPECT_EQ(lastSingle().kind, WcaValue::Kind::Dnf);
    profile.RecordDnf("U");
    expectCounted(14, "an attempt that never started");
    // Two stored DNFs, the last solve turned into a DNF and the attempt that never started make
    // four.
    EXPECT_EQ(Data()->GetWca().Summary().dnfs, 4);
    ASSERT_TRUE(Data()->DeleteLast());
    expectCounted(13, "deleted");
    // A solve before the last one, read before each change, so that a
    // change left unseen would show.
    ASSERT_TRUE(Data()->SetFlagAt(4, FLAG_PLUS2));
    expectCounted(13, "+2 in the middle");
    ASSERT_TRUE(Data()->SetFlagAt(9, FLAG_DNF));
    expectCounted(13, "DNF in the middle");
    ASSERT_TRUE(Data()->DeleteAt(2));
    expectCounted(12, "deleted in the middle");
    // After the deletion puzzle 1 holds 12 solves, so index 11 is the last one.
    ASSERT_TRUE(Data()->SetFlagAt(11, FLAG_NONE));  // the last one, by its index
    expectCounted(12, "the last one's penalty taken away");

    // The export attaches every session with solves in turn, 3x3x3 before
    // Pyraminx, and attaches 3x3x3 again.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(profile.ExportHtml());
    testing::internal::GetCapturedStdout();
    expectCounted(12, "exported");
    // A tap: started and stopped by one frame's events.
    profile.SetRunningAt(true, "B", m_nowMs);
    profile.SetRunningAt(false, nullptr, m_nowMs);
    expectCounted(13, "a solve after the export");
    // Started and stopped at the same millisecond, the solve counts with a single of 0 ms.
    EXPECT_EQ(lastSingle().Millis(), 0);

    profile.SelectPuzzle(7);
    expectCounted(4, "another puzzle");
    // Read first while a solve runs on a puzzle just selected.
    profile.SelectPuzzle(0);
    profile.SetRunningAt(true, "U", m_nowMs);
    // Puzzle 0 holds six stored solves, and the one just started is left out until it stops, which
    // makes seven.
    expectCounted(6, "selected while a solve starts");
    profile.SetRunningAt(false, nullptr, m_nowMs + 2500.0);
    expectCounted(7, "and stopped");
    profile.NewSession();
    expectCounted(0, "a new session");
}

TEST_F(ProfileTest, NoUserFolderMeansNothingIsStored) {
    // An empty folder path leaves the profile with nowhere to store anything; each failure is
    // logged, and the last log line starts with "(EE)".
    m_userFolder.clear();
    CProfile profile(m_userFolder, m_log.Sink(), Clock());
    profile.SelectPuzzle(1);
    Solve(profile, 1);
    EXPECT_FALSE(profile.Save());
    EXPECT_FALSE(profile.ExportHtml());
    ASSERT_FALSE(m_log.lines.empty());
    EXPECT_THAT(m_log.lines.back(), testing::StartsWith("(EE)"));
}

}  // namespace
