// A per-user folder the program cannot use as it expects: unreadable (mode
// 000) or read-only (mode 500). The real engine and the profile start all the
// same with defaults or with what they can read, solves are timed, the
// files already in the folder are never damaged or replaced, and the solves
// of the run go to the fallback folder under $HOME, named in the log; with
// no fallback either, nothing is saved and nothing says it was.
//
// Permission bits do not stop root, and CI runs as root: each scenario runs
// in a child process that gives up root for the "nobody" user first.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/qvx.h"
#include "platform/folder_lock.h"
#include "session/profile.h"
#include "session/profile_data.h"
#include "session/storage.h"
#include "support/faults_support.h"

namespace {

constexpr uid_t kNobody = 65534;

// In the child: become an ordinary user when running as root.
bool DropRoot() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && geteuid() == kNobody;
}

struct Expectation {
    size_t solvesLoaded;          // solves the profile finds at start
    bool logging;                 // the log file could be opened
    const char* windowedAtStart;  // value of [general] windowed read from the INI
    bool fallback;                // $HOME can take the solves
};

size_t SolvesIn(const PuzzleSessions& sessions) {
    size_t count = 0;
    for (const PuzzleSession& session : sessions) count += session.notches.size();
    return count;
}

// The program's start, a solve and its saves, in the child, twice: the
// second run must not write over the first run's fallback file. Returns what
// went wrong, empty when everything behaved.
std::string RunProgram(const std::string& base, const Expectation& expected) {
    std::string problems;
    auto check = [&problems](bool ok, const std::string& what) {
        if (!ok) problems += what + "\n";
    };
    setenv("USERPROFILE", base.c_str(), 1);
    setenv("HOME", (base + "/home").c_str(), 1);
    setenv("TMPDIR", (base + "/no-such-folder/x").c_str(), 1);  // only $HOME may take them
    QVX* engine = Engine_Acquire();
    engine->System_SetText(STATE_USER_FOLDER, "spinlap");
    const std::string folder = engine->System_GetText(STATE_USER_FOLDER);
    check(folder == base + "/spinlap", "the per-user folder is not the one under USERPROFILE");
    engine->System_SetText(STATE_LOG_FILE, (folder + "/spinlap.log").c_str());
    check(!std::string(engine->System_GetText(STATE_LOG_FILE)).empty() == expected.logging,
          "logging is not in the expected state");
    engine->Log_Write("a line for the log");
    engine->System_SetText(STATE_INI_FILE, (folder + "/spinlap.ini").c_str());
    check(std::string(engine->Ini_ReadText("general", "windowed", "default")) == expected.windowedAtStart,
          "the setting read at start is not the expected one");
    engine->Ini_WriteText("general", "windowed", "false");
    const std::string fallback = base + "/home/lapvane-fallback";
    for (int run = 1; run <= 2; ++run) {
        double nowMs = 0.0;
        std::string log;
        {
            CProfile profile(
                folder, [&log](const std::string& line) { log += line + "\n"; }, [&nowMs] { return nowMs; });
            check(SolvesIn(profile.GetSessions()) == expected.solvesLoaded, "the profile did not load the expected solves");
            check(profile.GetWriteProblem() == "Permission denied",
                  "the reason is not the real one: \"" + profile.GetWriteProblem() + "\"");
            check(profile.GetOutsideFolder() == (expected.fallback ? fallback : ""), "not the expected fallback folder");
            profile.SelectPuzzle(1);
            profile.SetRunning(true, "R U");
            nowMs += 12340.0;
            profile.SetRunning(false, nullptr);
            check(profile.SaveLastSolve() == expected.fallback, "the solve's save did not answer as expected");
            check(profile.ExportHtml() == expected.fallback, "the export did not answer as expected");
            if (expected.fallback)
                check(profile.GetExportedPath().rfind(fallback + "/session-", 0) == 0, "the page is not in the fallback");
        }
        const std::string saved = fallback + (run == 1 ? "/spinlap.profile" : "/spinlap.profile.2");
        PuzzleSessions sessions;
        const bool found = CStorage().Load(saved, sessions);
        check(found == expected.fallback, "the fallback file " + saved + " is not as expected");
        if (found) check(SolvesIn(sessions) == expected.solvesLoaded + 1, "the fallback lacks the run's solve");
        check((log.find(expected.fallback ? saved : "will not be saved") != std::string::npos),
              "the log does not say where the solves are: " + log);
    }
    CProfileData::DestroyInstance();
    engine->System_SetText(STATE_INI_FILE, nullptr);  // writes the INI: must fail quietly
    engine->Engine_Release();
    return problems;
}

class UserFolderFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The base must be open to the unprivileged child; the folder under it is what fails.
        ASSERT_EQ(chmod(m_base.Path().c_str(), 0755), 0);
        ASSERT_EQ(mkdir(Folder().c_str(), 0700), 0);
        ASSERT_EQ(mkdir(m_base.File("home").c_str(), 0700), 0);
        PuzzleSessions sessions;
        Notch notch;
        notch.date = 1781000000;
        notch.time = 9.5f;
        notch.scramble = "F2 U'";
        sessions[1].notches.push_back(notch);
        ASSERT_TRUE(CStorage().Save(Folder() + "/spinlap.profile", sessions));
        faults::WriteFile(Folder() + "/spinlap.ini", "[general]\nwindowed = true\n");
        m_profileBefore = faults::ReadFile(Folder() + "/spinlap.profile");
        if (geteuid() == 0) {
            // The unprivileged child owns the folder, as a user owns theirs,
            // so its owner bits are what the test changes; the files stay
            // readable to it.
            ASSERT_EQ(chown(Folder().c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chown(m_base.File("home").c_str(), kNobody, kNobody), 0);
            ASSERT_EQ(chmod((Folder() + "/spinlap.profile").c_str(), 0644), 0);
            ASSERT_EQ(chmod((Folder() + "/spinlap.ini").c_str(), 0644), 0);
        }
    }

    void ExpectFolderUntouched() {
        ASSERT_EQ(chmod(Folder().c_str(), 0700), 0);
        EXPECT_EQ(faults::ReadFile(Folder() + "/spinlap.profile"), m_profileBefore);
        EXPECT_EQ(faults::ReadFile(Folder() + "/spinlap.ini"), "[general]\nwindowed = true\n");
        std::vector<std::string> names = {"spinlap.ini", "spinlap.profile"};
        if (!m_journalBefore.empty()) {
            names.push_back("spinlap.profile.journal");
            EXPECT_EQ(faults::ReadFile(Folder() + "/spinlap.profile.journal"), m_journalBefore);
        }
        EXPECT_EQ(faults::Names(Folder()), names);
    }

    // The last run was killed after one more solve: its journal follows the
    // profile with that solve in it.
    void LeaveAJournal() {
        faults::TempFolder scratch;
        std::filesystem::copy_file(Folder() + "/spinlap.profile", scratch.File("spinlap.profile"));
        {
            CProfile profile(scratch.Path(), {}, [] { return 0.0; });
            profile.SelectPuzzle(1);
            profile.RecordDnf("B2");
            ASSERT_TRUE(profile.SaveLastSolve());
            std::filesystem::copy_file(scratch.File("spinlap.profile.journal"), Folder() + "/spinlap.profile.journal");
        }
        CProfileData::DestroyInstance();
        m_journalBefore = faults::ReadFile(Folder() + "/spinlap.profile.journal");
        if (geteuid() == 0) {
            ASSERT_EQ(chmod((Folder() + "/spinlap.profile.journal").c_str(), 0644), 0);
        }
    }

    std::string Folder() const { return m_base.File("spinlap"); }

    faults::TempFolder m_base;
    std::string m_profileBefore;
    std::string m_journalBefore;
};

void RunInChild(const std::string& base, const Expectation& expected) {
    if (!DropRoot()) {
        std::fprintf(stderr, "cannot give up root\n");
        std::_Exit(2);
    }
    std::string problems = RunProgram(base, expected);
    std::fprintf(stderr, "%s", problems.c_str());
    std::_Exit(problems.empty() ? 0 : 1);
}

TEST_F(UserFolderFaults, AnUnreadableFolderStartsWithDefaultsAndSavesTheRunInTheFallback) {
    ASSERT_EQ(chmod(Folder().c_str(), 0), 0);
    EXPECT_EXIT(RunInChild(m_base.Path(), {0, false, "default", true}), ::testing::ExitedWithCode(0), "");
    ExpectFolderUntouched();
}

TEST_F(UserFolderFaults, AReadOnlyFolderLoadsTheSessionAndSavesItWithTheRunInTheFallback) {
    ASSERT_EQ(chmod(Folder().c_str(), 0500), 0);
    EXPECT_EXIT(RunInChild(m_base.Path(), {1, false, "true", true}), ::testing::ExitedWithCode(0), "");
    ExpectFolderUntouched();
}

TEST_F(UserFolderFaults, TheLastRunsJournalIsAppliedAndLeftAsItIs) {
    LeaveAJournal();
    ASSERT_EQ(chmod(Folder().c_str(), 0500), 0);
    EXPECT_EXIT(RunInChild(m_base.Path(), {2, false, "true", true}), ::testing::ExitedWithCode(0), "");
    ExpectFolderUntouched();
}

TEST_F(UserFolderFaults, WithoutAFallbackNothingIsSavedAndNothingSaysItWas) {
    ASSERT_EQ(chmod(Folder().c_str(), 0500), 0);
    ASSERT_EQ(chmod(m_base.File("home").c_str(), 0500), 0);
    EXPECT_EXIT(RunInChild(m_base.Path(), {1, false, "true", false}), ::testing::ExitedWithCode(0), "");
    ExpectFolderUntouched();
}

TEST_F(UserFolderFaults, TheLockOfAReadOnlyFolderSaysPermissionDeniedNotNoSuchFile) {
    ASSERT_EQ(chmod(Folder().c_str(), 0500), 0);
    const std::string folder = Folder();
    EXPECT_EXIT(
        {
            if (!DropRoot()) std::_Exit(2);
            CFolderLock lock(folder);
            std::fprintf(stderr, "%s\n", lock.GetMessage().c_str());
            std::_Exit(lock.GetState() == CFolderLock::State::Unwritable ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "Permission denied");
    ExpectFolderUntouched();
}

}  // namespace
