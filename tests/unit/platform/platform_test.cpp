#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/spawn.h"
#include "platform/stop_signal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <string>
#include <thread>

namespace {

// Sets or clears environment variables for one test and restores them after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_had) setenv(m_name.c_str(), m_old.c_str(), 1);
        else unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

TEST(Platform, ExecutableFolderEndsWithSeparatorAndHoldsThisProgram) {
    std::string folder = platform::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    struct stat st;
    EXPECT_EQ(stat((folder + "unit_platform").c_str(), &st), 0);
}

TEST(Platform, UserDataBaseFollowsTheOverrideOrder) {
    struct Case {
        const char* profile;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/p", "/x", "/h", "/p"},
        {"", "/x", "/h", "/x"},          // an empty USERPROFILE does not count
        {nullptr, "/x", "/h", "/x"},
        {nullptr, nullptr, "/h", "/h/.local/share"},
        {nullptr, "", "/h", "/h/.local/share"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        ScopedEnv profile("USERPROFILE", c.profile);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::UserDataBase(), c.expected)
            << (c.profile ? c.profile : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

TEST(Platform, PicturesFolderIsTheDesktopsChoiceOrNone) {
    char pattern[] = "/tmp/lapvane-pictures-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string config = pattern;
    auto write = [&config](const std::string& text) {
        std::FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(text.c_str(), f);
        std::fclose(f);
    };
    struct Case {
        const char* file;  // null: no file at all
        const char* expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
         "/home/cuber/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder/\"\n", "/home/cuber/Bilder"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},        // turned off: the home folder itself
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},  // not a path the desktop writes
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {nullptr, ""},
    };
    ScopedEnv home("HOME", "/home/cuber");
    ScopedEnv xdg("XDG_CONFIG_HOME", pattern);
    for (const Case& c : cases) {
        std::remove((config + "/user-dirs.dirs").c_str());
        if (c.file) write(c.file);
        EXPECT_EQ(c.expected, platform::PicturesFolder()) << (c.file ? c.file : "no file");
    }
    std::system(("rm -rf " + config).c_str());
}

TEST(Platform, MakeFoldersCreatesParentsPrivatelyAndAcceptsExisting) {
    char pattern[] = "/tmp/lapvane-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string deep = std::string(pattern) + "/a/b/spinlap";
    EXPECT_TRUE(platform::MakeFolders(deep));
    EXPECT_TRUE(platform::MakeFolders(deep));  // existing folder is no error
    struct stat st;
    ASSERT_EQ(stat(deep.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A file in the way is a failure, not a crash.
    std::string file = std::string(pattern) + "/file";
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_FALSE(platform::MakeFolders(file + "/below"));
    std::system(("rm -rf " + std::string(pattern)).c_str());
}

// Decides where an unnamed screenshot goes: an installed program's folder is
// read-only for its user.
TEST(Platform, CanWriteInAnExistingFolderThatAllowsIt) {
    char pattern[] = "/tmp/lapvane-platform-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    EXPECT_TRUE(platform::CanWriteIn(folder));
    EXPECT_TRUE(platform::CanWriteIn(folder + "/"));
    EXPECT_FALSE(platform::CanWriteIn(folder + "/missing"));
    EXPECT_FALSE(platform::CanWriteIn(""));
    // Read-only to everyone but root, who may still write there.
    ASSERT_EQ(chmod(pattern, 0500), 0);
    EXPECT_EQ(platform::CanWriteIn(folder), geteuid() == 0);
    chmod(pattern, 0700);
    rmdir(pattern);
}

// A started program is never this process's child once Spawn returns, so
// however often the logos are clicked, no finished child is left behind as a
// zombie. A program that cannot be started is reported as such.
TEST(Platform, SpawnLeavesNoChildBehind) {
    char folder[] = "/tmp/lapvane-spawn-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = folder;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(platform::Spawn("touch", base + "/" + std::to_string(i)));
    EXPECT_FALSE(platform::Spawn("lapvane-no-such-program", "x"));
    // The started programs did run: each left its file.
    for (int i = 0; i < 3; ++i) {
        const std::string file = base + "/" + std::to_string(i);
        struct stat st;
        for (int wait = 0; wait < 1000 && stat(file.c_str(), &st) != 0; ++wait) usleep(10000);
        EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
        std::remove(file.c_str());
    }
    rmdir(folder);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(Platform, WaitForDeadlineEndsAtTheDeadlineOrWhenTheDescriptorHasData) {
    int fds[2];
    ASSERT_EQ(0, pipe(fds));
    // Never before the deadline, with or without a descriptor to watch.
    for (int wake : {-1, fds[0]}) {
        SCOPED_TRACE(wake);
        const uint64_t deadline = platform::MonotonicNs() + 2000000u;
        EXPECT_EQ(platform::WaitEnd::kDeadline, platform::WaitForDeadline(deadline, wake));
        EXPECT_GE(platform::MonotonicNs(), deadline);
        // A deadline already past returns at once.
        EXPECT_EQ(platform::WaitEnd::kDeadline, platform::WaitForDeadline(deadline - 1000000u, wake));
    }
    // Data to read ends a wait a minute long.
    const uint64_t far = platform::MonotonicNs() + 60000000000u;
    ASSERT_EQ(1, write(fds[1], "x", 1));
    EXPECT_EQ(platform::WaitEnd::kWoken, platform::WaitForDeadline(far, fds[0]));
    char byte = 0;
    ASSERT_EQ(1, read(fds[0], &byte, 1));
    // A descriptor that can never wake anyone again is reported, not spun on.
    close(fds[1]);
    EXPECT_EQ(platform::WaitEnd::kBrokenWake, platform::WaitForDeadline(far, fds[0]));
    close(fds[0]);
}

TEST(Platform, WaitForInputEndsForAnyDescriptorTheDeadlineOrAStopSignal) {
    int first[2], second[2];
    ASSERT_EQ(0, pipe(first));
    ASSERT_EQ(0, pipe(second));
    const int watched[] = {-1, first[0], second[0]};
    // Nothing to read: the deadline, never before it; one already past returns at once.
    const uint64_t deadline = platform::MonotonicNs() + 2000000u;
    EXPECT_EQ(platform::WaitEnd::kDeadline, platform::WaitForInput(deadline, watched, 3));
    EXPECT_GE(platform::MonotonicNs(), deadline);
    EXPECT_EQ(platform::WaitEnd::kDeadline, platform::WaitForInput(deadline - 1000000u, watched, 3));
    // Any one of the descriptors wakes a wait without a deadline.
    ASSERT_EQ(1, write(second[1], "x", 1));
    EXPECT_EQ(platform::WaitEnd::kWoken, platform::WaitForInput(platform::kNoDeadline, watched, 3));
    char byte = 0;
    ASSERT_EQ(1, read(second[0], &byte, 1));

    // A stop signal wakes it, whichever thread the signal lands on and even
    // when it lands before the wait began: its descriptor stays readable.
    InstallStopSignalHandlers();
    ASSERT_GE(StopSignalWakeFd(), 0);
    std::thread([] { std::raise(SIGHUP); }).join();
    EXPECT_TRUE(StopSignalReceived());
    const int withStop[] = {first[0], StopSignalWakeFd()};
    const uint64_t minute = platform::MonotonicNs() + 60000000000u;
    EXPECT_EQ(platform::WaitEnd::kWoken, platform::WaitForInput(minute, withStop, 2));

    close(second[1]);
    EXPECT_EQ(platform::WaitEnd::kBrokenWake, platform::WaitForInput(minute, watched, 3));
    for (int fd : {first[0], first[1], second[0]}) close(fd);
}

}  // namespace
