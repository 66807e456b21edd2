// The cache of decoded pack entries: it serves only what a fresh read would
// give (same archive state, same password), hands out copies, and stays
// within its budget. Then through the engine: a pack rewritten on
// disk is read afresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/core/pack_cache.h"
#include "engine/core/qvx_main.h"
#include "platform/folders.h"

namespace {

std::string Served(pack::EntryCache& cache, const pack::ArchiveStamp& stamp, const std::string& name,
                   const std::string& password = "pw", bool* hit = nullptr) {
    size_t size = 99;
    pack::HeapBlock block = cache.Find("/packs/a.pak", stamp, password, name, size);
    if (hit) *hit = block != nullptr;
    if (!block) {
        EXPECT_EQ(size, 0u);
        return "";
    }
    return std::string(reinterpret_cast<const char*>(block.get()), size);
}

void Offer(pack::EntryCache& cache, const pack::ArchiveStamp& stamp, const std::string& name,
           const std::string& bytes, const std::string& password = "pw") {
    cache.Offer("/packs/a.pak", stamp, password, name, reinterpret_cast<const unsigned char*>(bytes.data()),
                bytes.size());
}

pack::ArchiveStamp Stamp(uint64_t size, int64_t nanoseconds = 0) {
    pack::ArchiveStamp stamp;
    stamp.device = 1;
    stamp.inode = 2;
    stamp.size = size;
    stamp.modifiedSeconds = 1700000000;
    stamp.modifiedNanoseconds = nanoseconds;
    return stamp;
}

TEST(PackEntryCache, KeepsWhatWasReadAndHandsOutCopies) {
    pack::EntryCache cache(1000);
    const pack::ArchiveStamp stamp = Stamp(5000);
    bool hit = true;
    EXPECT_EQ(Served(cache, stamp, "font.ttf", "pw", &hit), "");
    EXPECT_FALSE(hit);
    Offer(cache, stamp, "font.ttf", "glyphs");
    EXPECT_EQ(Served(cache, stamp, "font.ttf"), "glyphs");
    Offer(cache, stamp, "font.ttf", "glyphs");  // offered again: kept once
    EXPECT_EQ(cache.KeptEntries(), 1u);
    EXPECT_EQ(cache.KeptBytes(), 6u);

    // Each read is the caller's own block, to change and free.
    size_t size = 0;
    pack::HeapBlock first = cache.Find("/packs/a.pak", stamp, "pw", "font.ttf", size);
    pack::HeapBlock second = cache.Find("/packs/a.pak", stamp, "pw", "font.ttf", size);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    first.get()[0] = 'X';
    EXPECT_EQ(Served(cache, stamp, "font.ttf"), "glyphs");

    // An empty entry is served as an empty, non-null block, as a read gives it.
    Offer(cache, stamp, "empty", "");
    EXPECT_EQ(Served(cache, stamp, "empty", "pw", &hit), "");
    EXPECT_TRUE(hit);
}

TEST(PackEntryCache, ServesNothingForAnotherArchiveStateOrPassword) {
    pack::EntryCache cache(1000);
    const pack::ArchiveStamp stamp = Stamp(5000);
    Offer(cache, stamp, "font.ttf", "glyphs");
    bool hit = true;
    Served(cache, stamp, "font.ttf", "other password", &hit);
    EXPECT_FALSE(hit);
    size_t size = 0;
    EXPECT_EQ(cache.Find("/packs/b.pak", stamp, "pw", "font.ttf", size), nullptr);
    EXPECT_EQ(cache.Find("/packs/a.pak", stamp, "pw", "Font.ttf", size), nullptr);

    // The archive was rewritten: same size, later modification time.
    Served(cache, Stamp(5000, 1), "font.ttf", "pw", &hit);
    EXPECT_FALSE(hit);
    EXPECT_EQ(cache.KeptEntries(), 0u);  // and the stale bytes are dropped
    EXPECT_EQ(cache.KeptBytes(), 0u);
}

TEST(PackEntryCache, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
    pack::EntryCache cache(10);
    const pack::ArchiveStamp stamp = Stamp(5000);
    for (const char* name : {"a", "b", "c"}) Offer(cache, stamp, name, "1234");
    // a and b fitted (8 bytes); c pushed a, the oldest, out.
    EXPECT_EQ(cache.KeptBytes(), 8u);
    bool hit = true;
    Served(cache, stamp, "a", "pw", &hit);
    EXPECT_FALSE(hit);
    EXPECT_EQ(Served(cache, stamp, "b"), "1234");  // b is now the most recent
    Offer(cache, stamp, "d", "1234");
    EXPECT_EQ(Served(cache, stamp, "b"), "1234");
    Served(cache, stamp, "c", "pw", &hit);
    EXPECT_FALSE(hit);

    // An entry larger than the whole budget is never kept.
    Offer(cache, stamp, "big", std::string(11, 'x'));
    Served(cache, stamp, "big", "pw", &hit);
    EXPECT_FALSE(hit);
    EXPECT_LE(cache.KeptBytes(), 10u);
}

TEST(PackEntryCache, StampFollowsTheFileOnDisk) {
    char pattern[] = "/tmp/lapvane-stamp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/pack.zip";
    pack::ArchiveStamp stamp;
    EXPECT_FALSE(pack::StampArchive(path, stamp));
    { std::ofstream(path) << "first"; }
    pack::ArchiveStamp first, again, changed;
    ASSERT_TRUE(pack::StampArchive(path, first));
    ASSERT_TRUE(pack::StampArchive(path, again));
    EXPECT_TRUE(first == again);
    { std::ofstream(path) << "second!"; }
    ASSERT_TRUE(pack::StampArchive(path, changed));
    EXPECT_TRUE(first != changed);
    std::system(("rm -rf " + std::string(pattern)).c_str());
}

// Through the engine: the same entry read many times, then the pack rebuilt
// with other content under the same name.
TEST(PackEntryCache, EngineReadsARewrittenPackAfresh) {
    const std::string exeFolder = platform::ExecutableFolder();
    const std::string folder = "pack_cache_test_" + std::to_string(getpid()) + "/";
    const std::string abs = exeFolder + folder;
    ASSERT_EQ(0, std::system(("rm -rf '" + abs + "' && mkdir -p '" + abs + "staging'").c_str()));
    auto makeZip = [&](const std::string& content) {
        { std::ofstream(abs + "staging/font.ttf", std::ios::binary | std::ios::trunc) << content; }
        std::string command = "cd '" + abs + "staging' && rm -f '" + abs + "p.zip' && zip -q -X -9 -P secret '" +
                              abs + "p.zip' font.ttf";
        ASSERT_EQ(0, std::system(command.c_str()));
    };
    auto load = [](QVX_main& engine) {
        uint32_t size = 0;
        void* data = engine.Data_Load("font.ttf", &size);
        std::string bytes = data ? std::string(static_cast<char*>(data), size) : "(none)";
        engine.Data_Free(data);
        return bytes;
    };
    std::string first(200000, 'a'), second(200000, 'b');
    for (size_t i = 0; i < first.size(); i += 7) first[i] = static_cast<char>('0' + i % 10);
    {
        QVX_main engine;
        makeZip(first);
        ASSERT_TRUE(engine.Pack_Attach((folder + "p.zip").c_str(), "secret"));
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(load(engine) == first) << "read " << i;
        makeZip(second);
        EXPECT_TRUE(load(engine) == second);
        EXPECT_TRUE(load(engine) == second);

        // Attached again with a wrong password: nothing from memory either.
        engine.Pack_DetachAll();
        ASSERT_TRUE(engine.Pack_Attach((folder + "p.zip").c_str(), "wrong"));
        EXPECT_EQ(load(engine), "(none)");
    }
    std::system(("rm -rf '" + abs + "'").c_str());
}

}  // namespace
