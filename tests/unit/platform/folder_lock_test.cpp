// One copy of the program per data folder.
#include "platform/folder_lock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;
using State = CFolderLock::State;

TEST(FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempFolder folder;
    {
        CFolderLock first(folder.Path());
        ASSERT_EQ(first.GetState(), State::Held) << first.GetMessage();
        // A second lock is refused even from the same process, and its message says a copy is
        // already running.
        CFolderLock second(folder.Path());
        EXPECT_EQ(second.GetState(), State::HeldByOther);
        EXPECT_FALSE(second.MayRun());
        EXPECT_NE(second.GetMessage().find("already running"), std::string::npos) << second.GetMessage();
    }
    CFolderLock again(folder.Path());
    EXPECT_EQ(again.GetState(), State::Held);
    // Only the permission bits are compared: the lock file must allow owner read and write and
    // nothing else.
    EXPECT_EQ(fs::status(again.GetPath()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A copy that crashes never runs its destructor; the system still lets go.
TEST(FolderLock, TheHolderLeavesALineForASecondCopyAndOnlyTheHolderMayWriteIt) {
    TempFolder folder;
    CFolderLock first(folder.Path());
    ASSERT_EQ(first.GetState(), State::Held) << first.GetMessage();
    // The line a holder publishes is what a refused copy reads back; each publish replaces the
    // whole earlier line.
    EXPECT_TRUE(first.Publish("window 12345\n"));
    EXPECT_TRUE(first.Publish("window 7\n"));  // a shorter line replaces a longer one whole
    CFolderLock second(folder.Path());
    ASSERT_EQ(second.GetState(), State::HeldByOther);
    EXPECT_EQ("window 7\n", second.ReadPublished());
    // A copy that does not hold the lock cannot publish, and its attempt leaves the holder's line
    // intact.
    EXPECT_FALSE(second.Publish("window 1\n"));
    EXPECT_EQ("window 7\n", second.ReadPublished());
}

// The child takes the lock and reports the result through a pipe. Killed with SIGKILL, it never
// runs its destructor, yet afterwards a new lock is Held.
TEST(FolderLock, ACrashedHolderLeavesNoStaleLock) {
    TempFolder folder;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CFolderLock lock(folder.Path());
        char state = lock.GetState() == State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &state, 1);
        // Pausing forever keeps the child, and the lock it holds, alive until the parent kills it.
        for (;;) ::pause();
    }
    char state = 0;
    // Blocks until the child has tried the lock, so the checks below cannot run before the child
    // holds it.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');
    EXPECT_EQ(CFolderLock(folder.Path()).GetState(), State::HeldByOther);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(CFolderLock(folder.Path()).GetState(), State::Held);
}

// Something else under the lock's name: refused with a clear message, and
// nothing is created or followed.
TEST(FolderLock, ALockFileThatIsNotARegularFileIsRefused) {
    enum Kind { kFolder, kLinkToFile, kDanglingLink, kPipe };
    // Each kind is placed under the lock file's name in a fresh folder. The lock must report
    // Unusable, follow no link, create no missing target and leave the linked file unchanged.
    for (Kind kind : {kFolder, kLinkToFile, kDanglingLink, kPipe}) {
        SCOPED_TRACE(kind);
        TempFolder folder;
        const std::string lockPath = folder.File("spinlap.lock");
        WriteFile(folder.File("elsewhere"), "untouched");
        if (kind == kFolder) fs::create_directory(lockPath);
        if (kind == kLinkToFile) fs::create_symlink(folder.File("elsewhere"), lockPath);
        if (kind == kDanglingLink) fs::create_symlink(folder.File("missing"), lockPath);
        if (kind == kPipe) {
            ASSERT_EQ(::mkfifo(lockPath.c_str(), 0600), 0);
        }
        CFolderLock lock(folder.Path());
        EXPECT_EQ(lock.GetState(), State::Unusable);
        EXPECT_FALSE(lock.MayRun());
        EXPECT_NE(lock.GetMessage().find("regular file"), std::string::npos) << lock.GetMessage();
        EXPECT_EQ(ReadFile(folder.File("elsewhere")), "untouched");
        EXPECT_FALSE(fs::exists(folder.File("missing")));
    }
}

// Where nothing can be written, no copy can overwrite another's files: the
// program may run, and it says that the folder is only read.
TEST(FolderLock, AFolderThatCannotBeWrittenLetsTheProgramRunWithAWarning) {
    TempFolder base;
    WriteFile(base.File("not-a-folder"), "x");
    // A missing folder and a path that names a regular file both give Unwritable, which still lets
    // the program run.
    for (const std::string& folder : {base.File("missing"), base.File("not-a-folder")}) {
        CFolderLock lock(folder);
        EXPECT_EQ(lock.GetState(), State::Unwritable) << folder;
        EXPECT_TRUE(lock.MayRun());
        EXPECT_NE(lock.GetMessage().find("the folder is only read"), std::string::npos) << lock.GetMessage();
    }
    // The lock does not create a missing folder.
    EXPECT_FALSE(fs::exists(base.File("missing")));
}

}  // namespace
