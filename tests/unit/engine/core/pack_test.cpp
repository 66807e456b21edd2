// Resource packs and files without a window: zip archives made by the real
// `zip` tool (stored, deflated, with and without `-P`), the search order of
// packs and disk, and damaged archives.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/qvx_main.h"
#include "engine/core/zip_crypt.h"
#include "platform/folders.h"
#include "support/temp_files.h"

namespace {

// The same password is written out in the -P options below, so changing it here means changing
// those strings as well.
constexpr const char* kPassword = "Qm1gHi4sVl4Zv3Cq";

// Text that compresses well, and bytes that do not.
std::string Compressible(size_t size) {
    std::string text;
    while (text.size() < size) text += "Lapvane resource line " + std::to_string(text.size()) + "\n";
    text.resize(size);
    return text;
}
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed makes the bytes the same on every run. Each byte is taken from the top bits of
    // the state because the low bits of a generator of this form repeat with short periods.
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

// A private folder beside the test executable, since every relative resource
// name is resolved against the executable's folder. Removed afterwards.
class PackTest : public ::testing::Test {
protected:
    void SetUp() override {
        exeFolder = platform::ExecutableFolder();
        ASSERT_FALSE(exeFolder.empty());
        // The process id and the test name keep concurrent runs and tests apart. Any '/' inside
        // the name becomes '_', except the trailing one, so the result is a single folder.
        folder = "pack_tests_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + "/";
        for (char& c : folder)
            if (c == '/' && &c != &folder.back()) c = '_';
        // Abs("") is the private folder itself. It is removed first so leftovers from an earlier
        // run cannot be found by a load.
        ASSERT_EQ(0, std::system(("rm -rf '" + Abs("") + "' && mkdir -p '" + Abs("staging") + "'").c_str()));
    }
    void TearDown() override { std::system(("rm -rf '" + Abs("") + "'").c_str()); }

    // Full path of `name` inside the private folder.
    std::string Abs(const std::string& name) const { return exeFolder + folder + name; }
    // Name as the engine takes it: relative to the executable's folder.
    std::string Rel(const std::string& name) const { return folder + name; }

    // Builds archive `zipName` holding `files` (name -> content) with the
    // real zip tool. `options` is e.g. "-0" or "-9 -P secret".
    void MakeZip(const std::string& zipName, const std::vector<std::pair<std::string, std::string>>& files,
                 const std::string& options) {
        // Each archive gets its own staging folder, so files for one zip never end up in another.
        std::string staging = Abs("staging_" + zipName);
        std::string command = "rm -rf '" + staging + "' && mkdir -p '" + staging + "'";
        ASSERT_EQ(0, std::system(command.c_str()));
        std::string list;
        for (const auto& [name, content] : files) {
            std::string dir = name.find('/') == std::string::npos ? "" : name.substr(0, name.rfind('/'));
            if (!dir.empty()) {
                ASSERT_EQ(0, std::system(("mkdir -p '" + staging + "/" + dir + "'").c_str()));
            }
            WriteFile(staging + "/" + name, content);
            list += " '" + name + "'";
        }
        // Running zip from inside the staging folder makes the entry names relative, exactly as
        // listed in `files`. -X leaves out extra file attributes.
        command = "cd '" + staging + "' && zip -q -X " + options + " '" + Abs(zipName) + "'" + list;
        ASSERT_EQ(0, std::system(command.c_str())) << command;
    }

    // Data_Load as a string; `found` tells whether a buffer came back.
    std::string Load(const std::string& name, bool* found = nullptr) {
        // Starts at a value other than 0, so the check below proves that a failed Data_Load sets
        // the size to 0.
        uint32_t size = 12345;
        void* data = engine.Data_Load(name.c_str(), &size);
        if (found) *found = data != nullptr;
        std::string content = data ? std::string(static_cast<char*>(data), size) : std::string();
        if (!data) {
            EXPECT_EQ(0u, size);
        }
        // Called even when data is null; the disk-file test shows Data_Free accepts null.
        engine.Data_Free(data);
        return content;
    }

    std::string exeFolder, folder;
    QVX_main engine;
};

TEST_F(PackTest, ReadsEveryKindOfEntryWithTheRightPassword) {
    struct Case {
        const char* what;
        const char* options;
        const char* password;
        std::string content;
    };
    const std::vector<Case> cases = {
        {"stored", "-0", "", Compressible(1000)},
        {"deflated", "-9", "", Compressible(50000)},
        {"stored, encrypted", "-0 -P Qm1gHi4sVl4Zv3Cq", kPassword, Noise(777)},
        {"deflated, encrypted", "-9 -P Qm1gHi4sVl4Zv3Cq", kPassword, Compressible(300000)},
        {"deflated noise, encrypted", "-6 -P Qm1gHi4sVl4Zv3Cq", kPassword, Noise(70000)},
        {"empty entry, encrypted", "-P Qm1gHi4sVl4Zv3Cq", kPassword, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        std::string zipName = "case" + std::to_string(i) + ".zip";
        MakeZip(zipName, {{"res/data.bin", c.content}, {"other.txt", "other"}}, c.options);
        // Detaching first means only this case's pack is searched.
        engine.Pack_DetachAll();
        ASSERT_TRUE(engine.Pack_Attach(Rel(zipName).c_str(), c.password));
        bool found = false;
        std::string loaded = Load("res/data.bin", &found);
        EXPECT_TRUE(found);
        EXPECT_EQ(c.content.size(), loaded.size());
        EXPECT_TRUE(loaded == c.content);
        // A second entry in the same archive must also be readable, not just the first one.
        EXPECT_EQ("other", Load("other.txt"));
    }
}

TEST_F(PackTest, WrongPasswordSkipsThePackAndFallsBackToDisk) {
    // The shared entry is named with the private folder's prefix, so the same relative name looks
    // in the pack first and then on disk.
    MakeZip("secret.zip", {{Rel("shared.txt"), "from the pack"}, {"only-in-pack.txt", Compressible(4000)}},
            "-P Qm1gHi4sVl4Zv3Cq");
    WriteFile(Abs("shared.txt"), "from the disk");
    // Several wrong passwords, so that one passing the header's check byte by
    // chance would still have to pass the CRC.
    for (const char* wrong : {"", "wrong", "Qm4rTz8vKp2Wn6Y", "Qm1gHi4sVl4Zv3Cq!", "qm4rtz8vkp2wn6yd", "a", "b",
                              "c", "d", "e", "f", "g", "h"}) {
        SCOPED_TRACE(wrong);
        engine.Pack_DetachAll();
        // Attach succeeds even with a wrong password; only the entries stay unreadable.
        ASSERT_TRUE(engine.Pack_Attach(Rel("secret.zip").c_str(), wrong));
        EXPECT_EQ("from the disk", Load(Rel("shared.txt")));
        bool found = true;
        Load("only-in-pack.txt", &found);
        EXPECT_FALSE(found);
    }
    engine.Pack_DetachAll();
    ASSERT_TRUE(engine.Pack_Attach(Rel("secret.zip").c_str(), kPassword));
    EXPECT_EQ("from the pack", Load(Rel("shared.txt")));
}

TEST_F(PackTest, DamagedArchivesAreSkippedWithoutHarm) {
    const std::string content = Compressible(20000);
    MakeZip("good.zip", {{"data.txt", content}}, "-0");
    const std::string good = ReadFile(Abs("good.zip"));
    // The text can only be found in plain form in the stored, unencrypted archive. Its offset is
    // reused for the other two archives.
    const size_t dataAt = good.find("Lapvane resource line");
    ASSERT_NE(std::string::npos, dataAt);

    MakeZip("good-encrypted.zip", {{"data.txt", content}}, "-0 -P Qm1gHi4sVl4Zv3Cq");
    const std::string goodEncrypted = ReadFile(Abs("good-encrypted.zip"));

    MakeZip("good-deflated.zip", {{"data.txt", content}}, "-9 -P Qm1gHi4sVl4Zv3Cq");
    const std::string goodDeflated = ReadFile(Abs("good-deflated.zip"));

    auto flipByte = [](std::string bytes, size_t at) {
        // Any nonzero mask changes the byte, so every flipped case really differs from the good
        // archive.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"stored data changed: CRC mismatch", flipByte(good, dataAt + 100)},
        {"encrypted data changed: CRC mismatch", flipByte(goodEncrypted, dataAt + 200)},
        {"deflated stream changed", flipByte(goodDeflated, dataAt + 50)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"directory cut off", good.substr(0, good.size() - 10)},
        {"not a zip at all", Noise(5000)},
        {"empty file", ""},
    };
    // The disk copy sits in the private folder, so the bare "data.txt" can only come from the
    // pack, while Rel("data.txt") reaches the disk copy.
    WriteFile(Abs("data.txt"), "disk copy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(Abs("damaged.zip"), c.bytes);
        engine.Pack_DetachAll();
        // A damaged archive still attaches; its entries are simply never served.
        ASSERT_TRUE(engine.Pack_Attach(Rel("damaged.zip").c_str(), kPassword));
        bool found = true;
        Load("data.txt", &found);
        EXPECT_FALSE(found);
        EXPECT_EQ("disk copy", Load(Rel("data.txt")));
    }
}

TEST_F(PackTest, SearchOrderFollowsAttachingAndDetaching) {
    MakeZip("a.zip", {{"x.txt", "A"}, {"only-a.txt", "a"}}, "-P Qm1gHi4sVl4Zv3Cq");
    MakeZip("b.zip", {{"x.txt", "B"}}, "-0");
    MakeZip("c.zip", {{"x.txt", "C"}}, "-9");
    ASSERT_TRUE(engine.Pack_Attach(Rel("a.zip").c_str(), kPassword));
    // Unencrypted packs accept either a null or an empty password.
    ASSERT_TRUE(engine.Pack_Attach(Rel("b.zip").c_str(), nullptr));
    ASSERT_TRUE(engine.Pack_Attach(Rel("c.zip").c_str(), ""));
    EXPECT_EQ("A", Load("x.txt"));

    // The last pack takes the detached one's place: C is searched before B.
    engine.Pack_Detach(Rel("a.zip").c_str());
    EXPECT_EQ("C", Load("x.txt"));
    bool found = true;
    Load("only-a.txt", &found);
    EXPECT_FALSE(found);

    engine.Pack_Detach(Rel("c.zip").c_str());
    EXPECT_EQ("B", Load("x.txt"));
    // Detaching a pack that was never attached changes nothing.
    engine.Pack_Detach(Rel("never-attached.zip").c_str());
    EXPECT_EQ("B", Load("x.txt"));

    engine.Pack_DetachAll();
    Load("x.txt", &found);
    EXPECT_FALSE(found);

    EXPECT_FALSE(engine.Pack_Attach(Rel("missing.zip").c_str(), kPassword));
    // A missing archive file or a null path makes Attach return false.
    EXPECT_FALSE(engine.Pack_Attach(nullptr, kPassword));
}

TEST_F(PackTest, NamesAreExactAndCaseSensitive) {
    MakeZip("names.zip", {{"res/Sprite.png", "pack sprite"}}, "-P Qm1gHi4sVl4Zv3Cq");
    ASSERT_TRUE(engine.Pack_Attach(Rel("names.zip").c_str(), kPassword));
    EXPECT_EQ("pack sprite", Load("res/Sprite.png"));
    // Backslashes, a leading slash and case are not normalised, so none of these names matches the
    // entry.
    for (const char* other : {"res/sprite.png", "RES/Sprite.png", "Sprite.png", "res\\Sprite.png", "/res/Sprite.png"}) {
        SCOPED_TRACE(other);
        bool found = true;
        Load(other, &found);
        EXPECT_FALSE(found);
    }
}

TEST_F(PackTest, DiskFilesAreFoundBesideTheExecutableFromAnyDirectory) {
    WriteFile(Abs("disk.txt"), "on disk");
    WriteFile(Abs("empty.txt"), "");
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    // Working from "/" proves that relative names are resolved against the executable's folder,
    // not the current directory. The old directory is restored before any EXPECT runs.
    ASSERT_EQ(0, chdir("/"));
    std::string loaded = Load(Rel("disk.txt"));
    ASSERT_EQ(0, chdir(previous));
    EXPECT_EQ("on disk", loaded);

    // No size wanted.
    void* data = engine.Data_Load(Rel("disk.txt").c_str(), nullptr);
    ASSERT_NE(nullptr, data);
    // With no size handed back, only the known first 7 bytes are compared.
    EXPECT_EQ(0, std::string(static_cast<char*>(data), 7).compare("on disk"));
    engine.Data_Free(data);

    // An empty file is found, with size 0.
    uint32_t size = 99;
    data = engine.Data_Load(Rel("empty.txt").c_str(), &size);
    EXPECT_NE(nullptr, data);
    EXPECT_EQ(0u, size);
    engine.Data_Free(data);

    // Neither missing files nor folders give a buffer.
    for (std::string name : {Rel("absent.txt"), Rel("staging"), std::string("")}) {
        SCOPED_TRACE(name);
        bool found = true;
        Load(name, &found);
        EXPECT_FALSE(found);
    }
    size = 99;
    EXPECT_EQ(nullptr, engine.Data_Load(nullptr, &size));
    EXPECT_EQ(0u, size);
    engine.Data_Free(nullptr);
}

TEST_F(PackTest, ShortDiskReadIsLoggedAndTheBufferKept) {
    // sysfs files claim 4096 bytes and hold a few: a real short read.
    const std::string source = "/sys/devices/system/cpu/online";
    // The file's stated size is larger than what a read actually returns, which forces the
    // short-read path.
    struct stat info {};
    if (stat(source.c_str(), &info) != 0 || info.st_size <= 0) GTEST_SKIP() << source << " is not available";
    const std::string actual = ReadFile(source);
    ASSERT_LT(actual.size(), static_cast<size_t>(info.st_size));
    // The symlink lets the engine read the sysfs file through a name inside its own folder.
    ASSERT_EQ(0, symlink(source.c_str(), Abs("short.txt").c_str()));
    const std::string logPath = Abs("engine.log");
    engine.System_SetText(STATE_LOG_FILE, logPath.c_str());

    uint32_t size = 0;
    void* data = engine.Data_Load(Rel("short.txt").c_str(), &size);
    ASSERT_NE(nullptr, data);
    // The size handed back is the stated size, not the number of bytes actually read.
    EXPECT_EQ(static_cast<uint32_t>(info.st_size), size);
    EXPECT_EQ(actual, std::string(static_cast<char*>(data), actual.size()));
    // The unread rest is zeroed, not left as it was.
    const size_t rest = size - actual.size();
    EXPECT_EQ(std::string(rest, '\0'), std::string(static_cast<char*>(data) + actual.size(), rest));
    engine.Data_Free(data);
    // Logging is switched off before the log file is read back.
    engine.System_SetText(STATE_LOG_FILE, nullptr);
    EXPECT_EQ("Readed " + std::to_string(actual.size()) + " butes instead " + std::to_string(info.st_size) + "\n",
              ReadFile(logPath));
}

TEST_F(PackTest, MakePathAppendsToTheExecutableFolder) {
    EXPECT_EQ(exeFolder + "spinlap.pak", engine.Data_MakePath("spinlap.pak"));
    // The name is simply appended, even an absolute one, which gives a doubled slash.
    EXPECT_EQ(exeFolder + "/abs/path", engine.Data_MakePath("/abs/path"));
    // Loading does not overwrite the text a caller got from Data_MakePath.
    const char* made = engine.Data_MakePath("kept.txt");
    Load(Rel("whatever.txt"));
    EXPECT_EQ(exeFolder + "kept.txt", made);
}

// Entries that the directory describes badly.
TEST(ZipCryptTest, RejectsEntriesThatCannotBeDecoded) {
    struct Case {
        const char* what;
        zipcrypt::EntryInfo info;
        std::vector<uint8_t> raw;
    };
    // Bit 0 of the flags marks an encrypted entry. Classic zip encryption puts a 12-byte header in
    // front of the data, so 11 raw bytes are one too few.
    zipcrypt::EntryInfo encrypted;
    encrypted.flags = 0x01;
    encrypted.uncompressedSize = 0;
    zipcrypt::EntryInfo bzip2;
    // Method 12 is one the decoder does not handle.
    bzip2.method = 12;
    bzip2.uncompressedSize = 3;
    zipcrypt::EntryInfo storedTooShort;
    storedTooShort.uncompressedSize = 10;
    zipcrypt::EntryInfo deflatedGarbage;
    deflatedGarbage.method = 8;
    deflatedGarbage.uncompressedSize = 10;
    const std::vector<Case> cases = {
        {"encryption header cut short", encrypted, std::vector<uint8_t>(11, 0)},
        {"unknown method", bzip2, {1, 2, 3}},
        {"stored size differs from the directory", storedTooShort, std::vector<uint8_t>(9, 'x')},
        {"deflate stream of garbage", deflatedGarbage, std::vector<uint8_t>(40, 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied because DecodeEntry is handed a writable pointer to the raw bytes.
        std::vector<uint8_t> raw = c.raw;
        // One byte more than the stated size, so even the size-0 case gets a non-empty buffer.
        std::vector<uint8_t> out(c.info.uncompressedSize + 1);
        EXPECT_FALSE(zipcrypt::DecodeEntry(c.info, raw.data(), raw.size(), "pw", out.data()));
    }
}

}  // namespace
