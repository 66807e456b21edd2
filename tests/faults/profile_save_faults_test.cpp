// Saving the profile when the file system fails part way: the disk fills up
// in the middle of the text, the descriptor is closed under the writer, the
// flush to disk, the close or the final rename fail. Each time the save
// reports failure, the previous file stays byte for byte, no temporary file
// is left behind, and the solves held in memory are all stored by the next
// save that works.
#include <string>

#include <gtest/gtest.h>

#include "io_faults.h"
#include "session/profile.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/faults_support.h"
#include "support/session_test_support.h"

namespace {

using iofault::Fault;

class ProfileSaveFaults : public ::testing::TestWithParam<Fault> {
protected:
    void SetUp() override {
        CProfileData::DestroyInstance();
    }
    void TearDown() override { CProfileData::DestroyInstance(); }

    void Solve(CProfile& profile, double seconds, const char* scramble) {
        profile.SetRunning(true, scramble);
        m_nowMs += seconds * 1000.0;
        profile.SetRunning(false, nullptr);
    }
    std::string ProfilePath() const { return m_folder.File("spinlap.profile"); }

    faults::TempFolder m_folder;
    LogLines m_log;
    double m_nowMs = 5000.0;
};

TEST_P(ProfileSaveFaults, AFailedSaveKeepsThePreviousFileAndLosesNoSolve) {
    CProfile profile(m_folder.Path(), m_log.Sink(), [this] { return m_nowMs; });
    profile.SelectPuzzle(1);
    // Enough solves that the text is written in more than one piece.
    for (int i = 0; i < 40; ++i) Solve(profile, 10.0 + i, "R U R' U' F2 B2 L2 D2 Rw Uw' Fw");
    ASSERT_TRUE(profile.Save());
    const std::string before = faults::ReadFile(ProfilePath());
    ASSERT_FALSE(before.empty());

    Solve(profile, 7.5, "the solve made while the disk was failing");
    {
        iofault::Scoped fault(GetParam());
        EXPECT_FALSE(profile.Save());
        EXPECT_GT(iofault::Fired(), 0) << "the fault was never reached";
    }
    EXPECT_EQ(faults::ReadFile(ProfilePath()), before);
    EXPECT_EQ(faults::Names(m_folder.Path()),
              (std::vector<std::string>{"spinlap.profile", "spinlap.profile.journal"}));

    // Once the file system works again, nothing is missing.
    ASSERT_TRUE(profile.Save());
    PuzzleSessions stored;
    ASSERT_TRUE(CStorage().Load(ProfilePath(), stored));
    ASSERT_EQ(stored[1].notches.size(), 41u);
    EXPECT_EQ(stored[1].notches.back().scramble, "the solve made while the disk was failing");
    EXPECT_FLOAT_EQ(stored[1].notches.back().time, 7.5f);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ProfileSaveFaults,
                         ::testing::Values(Fault::DiskFullHalfway, Fault::DescriptorClosed, Fault::SyncFails,
                                           Fault::CloseFails, Fault::RenameFails),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             switch (info.param) {
                                 case Fault::DiskFullHalfway: return "DiskFullHalfway";
                                 case Fault::DescriptorClosed: return "DescriptorClosed";
                                 case Fault::SyncFails: return "SyncFails";
                                 case Fault::CloseFails: return "CloseFails";
                                 case Fault::RenameFails: return "RenameFails";
                                 default: return "None";
                             }
                         });

}  // namespace
