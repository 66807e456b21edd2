// The journal when the file system fails: a change the journal cannot take
// (the disk fills up in the middle of its line, the descriptor is closed
// under it, the flush fails) is saved whole instead or waits for the next
// save that works, and never leaves half a line for the next to join; a fold
// that stops at any of its steps (the new profile cannot be written or
// flushed, cannot take the profile's name, or no new journal can be
// started) leaves files from which a start finds every change exactly once.
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "io_faults.h"
#include "session/journal.h"
#include "session/profile.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/faults_support.h"
#include "support/session_test_support.h"

namespace {

using iofault::Fault;

class JournalFaults : public ::testing::Test {
protected:
    void SetUp() override {
        CProfileData::DestroyInstance();
        testing::internal::CaptureStderr();  // the profile reports failures there too
    }
    void TearDown() override {
        testing::internal::GetCapturedStderr();
        CProfileData::DestroyInstance();
    }

    void Solve(CProfile& profile, const std::string& scramble) {
        profile.SetRunning(true, scramble.c_str());
        m_nowMs += 9000.0;
        profile.SetRunning(false, nullptr);
    }
    std::string StartAfterKill() { return SessionsAfterKill(m_folder.Path()); }

    faults::TempFolder m_folder;
    LogLines m_log;
    double m_nowMs = 5000.0;
};

class JournalAppendFaults : public JournalFaults, public ::testing::WithParamInterface<Fault> {};

TEST_P(JournalAppendFaults, AChangeTheJournalCannotTakeIsStoredByTheNextThatWorks) {
    CProfile profile(m_folder.Path(), m_log.Sink(), [this] { return m_nowMs; });
    profile.SelectPuzzle(1);
    for (int i = 0; i < 5; ++i) {
        Solve(profile, "R U " + std::to_string(i));
        ASSERT_TRUE(profile.SaveLastSolve());
    }
    const std::string stored = StartAfterKill();

    Solve(profile, "the solve made while the disk was failing");
    {
        iofault::Scoped fault(GetParam());
        // The whole save it falls back to fails the same way.
        EXPECT_FALSE(profile.SaveLastSolve());
        EXPECT_GT(iofault::Fired(), 0) << "the fault was never reached";
    }
    EXPECT_THAT(m_log.lines, testing::Contains(testing::HasSubstr("(EE) Journal: could not write")));
    // What was stored before is all still there, and nothing half written
    // spoils it.
    EXPECT_EQ(StartAfterKill(), stored);

    // The next change, with the disk working again, stores both.
    Solve(profile, "the next solve");
    EXPECT_TRUE(profile.SaveLastSolve());
    const std::string now = StartAfterKill();
    EXPECT_EQ(now, CStorage::Compose(profile.GetSessions()));
    EXPECT_THAT(now, testing::HasSubstr("the solve made while the disk was failing"));
    // And the journal goes on taking changes one line at a time.
    Solve(profile, "one more");
    const uint64_t before = std::filesystem::file_size(m_folder.File("spinlap.profile"));
    EXPECT_TRUE(profile.SaveLastSolve());
    EXPECT_EQ(std::filesystem::file_size(m_folder.File("spinlap.profile")), before);
    EXPECT_EQ(StartAfterKill(), CStorage::Compose(profile.GetSessions()));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, JournalAppendFaults,
                         ::testing::Values(Fault::DiskFullHalfway, Fault::DescriptorClosed, Fault::SyncFails),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             switch (info.param) {
                                 case Fault::DiskFullHalfway: return "DiskFullHalfway";
                                 case Fault::DescriptorClosed: return "DescriptorClosed";
                                 default: return "SyncFails";
                             }
                         });

// Each row stops a fold at one step; `saved` is what Save then says. The
// renames of a fold are the new profile's, then the new journal's; its
// flushes the new profile's, the fold line's, the folder's, then the new
// journal's.
struct FoldStop {
    const char* name;
    Fault fault;
    int spared;
    bool saved;
};

class FoldFaults : public JournalFaults, public ::testing::WithParamInterface<FoldStop> {};

TEST_P(FoldFaults, AFoldStoppedAtAnyStepLosesNothingAndCountsNothingTwice) {
    const FoldStop stop = GetParam();
    {
        CProfile profile(m_folder.Path(), m_log.Sink(), [this] { return m_nowMs; });
        profile.SelectPuzzle(1);
        for (int i = 0; i < 30; ++i) {
            Solve(profile, "R U R' U' " + std::to_string(i));
            ASSERT_TRUE(profile.SaveLastSolve());
        }
        ASSERT_TRUE(profile.Save());  // a profile to replace
        for (int i = 0; i < 3; ++i) {
            Solve(profile, "since the last fold " + std::to_string(i));
            ASSERT_TRUE(profile.SaveLastSolve());
        }
        {
            iofault::Scoped fault(stop.fault, stop.spared);
            EXPECT_EQ(profile.Save(), stop.saved);
            EXPECT_GT(iofault::Fired(), 0) << "the fault was never reached";
        }
        const std::string memory = CStorage::Compose(profile.GetSessions());
        EXPECT_EQ(StartAfterKill(), memory);
        // The run goes on storing its changes, wherever the fold stopped.
        CProfileData::Instance()->SetFlag(FLAG_DNF);
        EXPECT_TRUE(profile.SavePenalty());
        Solve(profile, "after the fold");
        EXPECT_TRUE(profile.SaveLastSolve());
        EXPECT_EQ(StartAfterKill(), CStorage::Compose(profile.GetSessions()));
    }
    // No temporary is left once the run ends.
    EXPECT_EQ(faults::Names(m_folder.Path()),
              (std::vector<std::string>{"spinlap.profile", "spinlap.profile.journal"}));
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FoldFaults,
                         ::testing::Values(FoldStop{"ProfileWriteFails", Fault::DiskFullHalfway, 0, false},
                                           FoldStop{"ProfileFlushFails", Fault::SyncFails, 0, false},
                                           FoldStop{"FoldLineFails", Fault::SyncFails, 1, true},
                                           FoldStop{"ProfileRenameFails", Fault::RenameFails, 0, false},
                                           FoldStop{"NewJournalFlushFails", Fault::SyncFails, 3, true},
                                           FoldStop{"NewJournalRenameFails", Fault::RenameFails, 1, true}),
                         [](const ::testing::TestParamInfo<FoldStop>& info) { return info.param.name; });

}  // namespace
