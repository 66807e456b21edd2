// Replacing the user's files: through symbolic links, keeping permission
// bits, and cleaning up only what an interrupted write of ours left.
#include "platform/safe_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/ini_file.h"
#include "support/temp_files.h"

namespace {

namespace fs = std::filesystem;

// Keeps the setuid, setgid and sticky bits along with the permission bits. A failed stat fails the
// test and gives 0, because the struct starts zeroed.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Wall-clock time, the clock that file modification times use, taken as the cut-off for
// RemoveStaleTemporaries.
timespec Now() {
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

TEST(SafeFile, ALinkStaysALinkAndItsTargetKeepsItsMode) {
    TempFolder folder;
    fs::create_directory(folder.File("synced"));
    const std::string target = folder.File("synced/spinlap.profile");
    const std::string link = folder.File("spinlap.profile");
    WriteFile(target, "old");
    ::chmod(target.c_str(), 0640);
    fs::create_symlink("synced/spinlap.profile", link);  // relative, as people make them

    // Replace writes through the link: the link stays a link, and the target gets the new text and
    // keeps mode 0640.
    ASSERT_TRUE(safefile::Replace(link, "new"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ModeOf(target), 0640u);
    // The temporary went beside the target and is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.File("synced")), fs::directory_iterator()), 1);

    // A dangling link is written through too: the target appears, private.
    fs::remove(target);
    ASSERT_TRUE(safefile::Replace(link, "first"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "first");
    // A target that had to be created gets mode 0600.
    EXPECT_EQ(ModeOf(target), 0600u);
}

TEST(SafeFile, TheSettingsFileIsReplacedThroughItsLinkToo) {
    TempFolder folder;
    const std::string target = folder.File("real.ini");
    const std::string link = folder.File("spinlap.ini");
    WriteFile(target, "[general]\nwindowed = false\n");
    ::chmod(target.c_str(), 0644);
    fs::create_symlink(target, link);
    CIniFile ini;
    ini.Load(link);
    ini.SetText("general", "last_puzzle_type", "3");
    // Saving the settings through a link also keeps the link and the target's 0644 mode.
    ASSERT_TRUE(ini.Save(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(ReadFile(target).find("last_puzzle_type = 3"), std::string::npos) << ReadFile(target);
    EXPECT_EQ(ModeOf(target), 0644u);
}

TEST(SafeFile, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
    TempFolder folder;
    const std::string path = folder.File("spinlap.profile");
    fs::create_directory(path);  // a folder in the way: the rename must fail
    // errno is cleared first, so a nonzero value afterwards shows that the failed replace set it.
    errno = 0;
    EXPECT_FALSE(safefile::Replace(path, "text"));
    EXPECT_NE(errno, 0);
    // Only the folder in the way remains in the directory: no temporary was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

TEST(SafeFile, PublishNewNeverReplacesAnything) {
    TempFolder folder;
    std::string temporary;
    ASSERT_TRUE(safefile::WriteTemporary(folder.File("page.html"), "page", &temporary));
    WriteFile(folder.File("taken.html"), "earlier");
    fs::create_directory(folder.File("folder.html"));
    fs::create_symlink(folder.File("nowhere"), folder.File("dangling.html"));
    // PublishNew refuses every existing name, including a folder or a dangling link, with EEXIST.
    // It creates no link target, and the temporary stays until a free name takes it.
    for (const char* name : {"taken.html", "folder.html", "dangling.html"}) {
        errno = 0;
        EXPECT_FALSE(safefile::PublishNew(temporary, folder.File(name))) << name;
        EXPECT_EQ(errno, EEXIST) << name;
    }
    EXPECT_EQ(ReadFile(folder.File("taken.html")), "earlier");
    EXPECT_FALSE(fs::exists(folder.File("nowhere")));
    ASSERT_TRUE(safefile::PublishNew(temporary, folder.File("free.html")));
    EXPECT_EQ(ReadFile(folder.File("free.html")), "page");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST(SafeFile, OnlyOurOwnOldTemporariesAreRemoved) {
    TempFolder folder;
    const std::string profile = folder.File("spinlap.profile");
    // Ours are the profile name, then .tmp- and exactly six letters or digits. Three or seven
    // characters, a dot or a dash, another file's name, folders and links are all left alone.
    const char* ours[] = {"spinlap.profile.tmp-a1B2c3", "spinlap.profile.tmp-ZZZZZZ"};
    const char* others[] = {"spinlap.profile",           "spinlap.profile.tmp-abc",  "spinlap.profile.tmp-abcdefg",
                            "spinlap.profile.tmp-ab.c-1", "spinlap.ini.tmp-a1B2c3",  "notes.txt",
                            "spinlap.profile.damaged"};
    for (const char* name : ours) WriteFile(folder.File(name), "x");
    for (const char* name : others) WriteFile(folder.File(name), "x");
    fs::create_directory(folder.File("spinlap.profile.tmp-folder"));
    fs::create_symlink(folder.File("notes.txt"), folder.File("spinlap.profile.tmp-linked"));
    ::usleep(20000);
    const timespec start = Now();
    ::usleep(20000);
    // This name fits our pattern but was written after start, so it must survive.
    WriteFile(folder.File("spinlap.profile.tmp-fresh1"), "written after the start");

    // Returns how many were removed: the two of ours.
    EXPECT_EQ(safefile::RemoveStaleTemporaries(profile, start), 2);
    for (const char* name : ours) EXPECT_FALSE(fs::exists(folder.File(name))) << name;
    for (const char* name : others) EXPECT_TRUE(fs::exists(folder.File(name))) << name;
    EXPECT_TRUE(fs::exists(folder.File("spinlap.profile.tmp-fresh1")));
    EXPECT_TRUE(fs::is_directory(folder.File("spinlap.profile.tmp-folder")));
    EXPECT_TRUE(fs::is_symlink(folder.File("spinlap.profile.tmp-linked")));
}

}  // namespace
