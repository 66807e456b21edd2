// The fuzzing seeds are real files of the three formats; these checks keep
// them what they claim to be, read from disk as a pack would serve them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "helpers/qvxFont.h"
#include "helpers/qvxParticleSystem.h"
#include "helpers/qvxSprite.h"
#include "helpers/qvxStringTable.h"
#include "support/fake_engine.h"

namespace {

// A missing seed reads as an empty string, which Serve then reports as a failure.
std::string ReadSeed(const std::string& relative) {
    std::ifstream in(std::string(LAPVANE_SOURCE_DIR) + "/tests/fuzz/corpus/" + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class CorpusSeedsTest : public ::testing::Test {
protected:
    void SetUp() override { engine.Install(); }

    // Serves the seed under its own name.
    const char* Serve(const std::string& relative) {
        std::string bytes = ReadSeed(relative);
        EXPECT_FALSE(bytes.empty()) << relative;
        engine.files[relative] = bytes;
        // Hands back the key stored in engine.files rather than relative, which callers build as a
        // temporary from a literal.
        return engine.files.find(relative)->first.c_str();
    }

    FakeEngine engine;
};

TEST_F(CorpusSeedsTest, FontSeeds) {
    engine.textureSizes["font/digits.png"] = {256, 32};
    engine.textureSizes["font/glyphs.png"] = {64, 64};
    qvxFont digits(Serve("font/digits.fnt"));
    for (char c : std::string("0123456789:.?")) EXPECT_NE(digits.GetSprite(c), nullptr) << c;
    // Six digits at 12 each plus the ':' and '.' at 7 each: 72 + 14 = 86.
    EXPECT_FLOAT_EQ(digits.GetTextWidth("12:34.56", false), 12 * 6 + 7 * 2);

    qvxFont windows(Serve("font/windows_hex.fnt"));
    EXPECT_NE(windows.GetSprite('A'), nullptr);
    EXPECT_NE(windows.GetSprite('a'), nullptr);
    EXPECT_NE(windows.GetSprite(' '), nullptr);
    EXPECT_NE(windows.GetSprite(0xFF), nullptr);
    EXPECT_FLOAT_EQ(windows.GetHeight(), 16);

    qvxFont partial(Serve("font/partial.fnt"));
    // 'A' still has a sprite, but one with no texture.
    EXPECT_EQ(partial.GetSprite('A')->GetTexture(), nullptr);
    EXPECT_NE(partial.GetSprite('"'), nullptr);
    EXPECT_NE(partial.GetSprite(' '), nullptr);
    // None of the three fonts wrote to the log.
    EXPECT_TRUE(engine.log.empty());
}

TEST_F(CorpusSeedsTest, StringTableSeeds) {
    qvxStringTable menu(Serve("stringtable/menu.tbl"));
    EXPECT_STREQ(menu.GetString("start"), "Begin");
    EXPECT_STREQ(menu.GetString("quit"), "Quit \"now\"");
    EXPECT_STREQ(menu.GetString("help"), "Press space to start, any key to stop.\nGood luck!");

    qvxStringTable windows(Serve("stringtable/windows.tbl"));
    EXPECT_STREQ(windows.GetString("title"), "Lapvane");
    EXPECT_STREQ(windows.GetString("long"), "first second\\path");
    EXPECT_TRUE(engine.log.empty());

    qvxStringTable unfinished(Serve("stringtable/unfinished.tbl"));
    // The entry before the broken one, with a 64-character key of 'n', is still read.
    EXPECT_STREQ(unfinished.GetString(std::string(64, 'n').c_str()), "value");
    EXPECT_EQ(unfinished.GetString("last"), nullptr) << "reading stops at the broken entry";
    // The log was still empty after the first two tables, so exactly one message comes from the
    // unfinished one.
    EXPECT_EQ(engine.log.size(), 1u);
}

TEST_F(CorpusSeedsTest, ParticleSeeds) {
    // Each check reads one field of the loaded info: an integer, several floats and, for trail, a
    // flag.
    qvxParticleSystem sparks(Serve("particle/sparks.psi"), nullptr);
    EXPECT_EQ(sparks.GetInfo().emission, 120);
    EXPECT_FLOAT_EQ(sparks.GetInfo().lifetime, -1.0f);
    EXPECT_FLOAT_EQ(sparks.GetInfo().gravityMax, 260.0f);
    EXPECT_FLOAT_EQ(sparks.GetInfo().alphaVar, 0.1f);

    qvxParticleSystem trail(Serve("particle/trail.psi"), nullptr);
    EXPECT_TRUE(trail.GetInfo().relative);
    EXPECT_FLOAT_EQ(trail.GetInfo().colorEnd[2], 0.5f);

    // short.psi is shorter than the full info block: the fields it holds are read and the rest
    // stay zero.
    qvxParticleSystem shortFile(Serve("particle/short.psi"), nullptr);
    EXPECT_EQ(shortFile.GetInfo().emission, 10);
    EXPECT_FLOAT_EQ(shortFile.GetInfo().sizeStart, 0.0f) << "past the 37 bytes everything is zero";
}

}  // namespace
