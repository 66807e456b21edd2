// The data paths when the disk fails under them: a profile whose reading
// fails part way is never saved over, and an export cut short by a full disk
// neither leaves a page nor ends the session.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "io_faults.h"
#include "session/profile.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/faults_support.h"
#include "support/session_test_support.h"

namespace {

using iofault::Fault;

class DataPathFaults : public ::testing::Test {
protected:
    // The singleton is destroyed so that each test builds its profile data afresh. The earlier
    // profile of 30 solves for puzzle 1 is written, and its bytes are kept in m_before for
    // comparison.
    void SetUp() override {
        CProfileData::DestroyInstance();
        PuzzleSessions earlier;
        for (int i = 0; i < 30; ++i) {
            Notch notch;
            // Dates differ per solve, and times run from 10 to 39 seconds.
            notch.date = 1781000000 + i;
            notch.time = 10.0f + i;
            notch.scramble = "R U R' U' F2 B2 L2 D2 Rw Uw' Fw";
            earlier[1].notches.push_back(notch);
        }
        ASSERT_TRUE(CStorage().Save(ProfilePath(), earlier));
        m_before = faults::ReadFile(ProfilePath());
    }
    void TearDown() override { CProfileData::DestroyInstance(); }

    // CProfile reads the time through the lambda that returns m_nowMs. Starting, adding 7.5 s
    // (7500 ms) and stopping therefore records a 7.5-second solve.
    void Solve(CProfile& profile, double seconds, const char* scramble) {
        profile.SetRunning(true, scramble);
        m_nowMs += seconds * 1000.0;
        profile.SetRunning(false, nullptr);
    }
    std::string ProfilePath() const { return m_folder.File("spinlap.profile"); }
    bool Logged(const std::string& text) const {
        for (const std::string& line : m_log.lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    faults::TempFolder m_folder;
    LogLines m_log;
    double m_nowMs = 5000.0;
    std::string m_before;
};

TEST_F(DataPathFaults, AProfileWhoseReadingFailsPartWayIsNeverSavedOver) {
    testing::internal::CaptureStderr();
    std::string savedTo;
    {
        std::unique_ptr<CProfile> profile;
        {
            // The fault covers only the construction, which reads the profile. At least two fired
            // faults show that the read really failed.
            iofault::Scoped fault(Fault::ReadFailsHalfway);
            profile = std::make_unique<CProfile>(m_folder.Path(), m_log.Sink(), [this] { return m_nowMs; });
            EXPECT_GE(iofault::Fired(), 2) << "the read never failed";
        }
        profile->SelectPuzzle(1);
        Solve(*profile, 7.5, "the solve of this run");
        EXPECT_TRUE(profile->Save());
        savedTo = profile->GetSavePath();
    }  // the save at exit goes to the same place
    const std::string errors = testing::internal::GetCapturedStderr();

    // The unread original keeps its bytes, and the save went to the same path with ".new" added.
    EXPECT_EQ(faults::ReadFile(ProfilePath()), m_before);
    ASSERT_NE(savedTo, ProfilePath());
    EXPECT_EQ(savedTo, ProfilePath() + ".new");
    // The log and standard error both say what happened and where the solves are.
    EXPECT_TRUE(Logged("could not be read (Input/output error)")) << errors;
    EXPECT_TRUE(Logged(savedTo));
    EXPECT_NE(errors.find(savedTo), std::string::npos) << errors;

    // The .new file holds only this run's solve, not the 30 that could not be read.
    PuzzleSessions kept;
    ASSERT_TRUE(CStorage().Load(savedTo, kept));
    ASSERT_EQ(kept[1].notches.size(), 1u);
    EXPECT_EQ(kept[1].notches[0].scramble, "the solve of this run");
    EXPECT_FLOAT_EQ(kept[1].notches[0].time, 7.5f);
}

TEST_F(DataPathFaults, AnExportCutShortByAFullDiskKeepsTheSessionAndLeavesNoPage) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The output streams are captured so that the expected error messages are not printed.
        CProfile profile(m_folder.Path(), m_log.Sink(), [this] { return m_nowMs; });
        profile.SelectPuzzle(1);
        Solve(profile, 7.5, "one more");
        ASSERT_TRUE(profile.Save());
        const std::string saved = faults::ReadFile(ProfilePath());
        {
            // The fault covers only the export, so the save before it and the export after it run
            // on a healthy disk.
            iofault::Scoped fault(Fault::DiskFullHalfway);
            EXPECT_FALSE(profile.ExportHtml());
            EXPECT_GT(iofault::Fired(), 0) << "the fault was never reached";
        }
        EXPECT_NE(profile.GetExportError().find("No space left on device"), std::string::npos)
            << profile.GetExportError();
        EXPECT_TRUE(Logged("(EE) Export: could not write"));
        // 30 earlier solves plus the one added here.
        EXPECT_EQ(CProfileData::Instance()->GetCount(), 31);
        EXPECT_EQ(faults::ReadFile(ProfilePath()), saved);
        // Neither a page nor its temporary file is left.
        EXPECT_EQ(faults::Names(m_folder.Path()),
                  (std::vector<std::string>{"spinlap.profile", "spinlap.profile.journal"}));

        // With room again the same session exports whole.
        EXPECT_TRUE(profile.ExportHtml());
        // The file ends with "</html>\n", whose eight characters start at size - 8.
        EXPECT_EQ(faults::ReadFile(profile.GetExportedPath()).rfind("</html>\n"),
                  faults::ReadFile(profile.GetExportedPath()).size() - 8);
    }
    // The captured output is discarded; only the log is checked.
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
}

}  // namespace
