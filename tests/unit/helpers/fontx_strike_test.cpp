// Fonts made only of embedded bitmaps (the fuzzing seeds, one 12-pixel strike
// of 1, 2, 4 or 8 bits a pixel): every depth puts the same glyph shapes into
// the atlas, with the levels the depth can express.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/texture_list.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "support/fontx_test_support.h"

namespace {

// The atlas's alpha bytes after the font built it for `text`.
std::vector<uint8_t> AtlasAlpha(FakeEngine& engine, int depth, const char16_t* text) {
    const std::string name = "strike" + std::to_string(depth) + ".ttf";
    engine.files[name] =
        ReadFile((std::string(LAPVANE_SOURCE_DIR) + "/tests/fuzz/corpus/fontx_file/" + name).c_str());
    EXPECT_GT(engine.files[name].size(), 1000u) << name;
    qvxFontX font(name.c_str(), 12, text);
    qvxTexture* atlas = font.GetTexture();
    EXPECT_NE(atlas, nullptr) << name;
    std::vector<uint8_t> alpha;
    if (!atlas) return alpha;
    for (int i = 0; i < atlas->width * atlas->height; ++i) alpha.push_back(atlas->pixels[4 * i + 3]);
    return alpha;
}

TEST(FontXStrikes, EveryBitDepthGivesTheSameShapesWithItsOwnLevels) {
    FakeEngine engine;
    engine.Install();
    const char16_t* text = u"AMW#@gj0";
    const std::vector<uint8_t> mono = AtlasAlpha(engine, 1, text);
    ASSERT_FALSE(mono.empty());
    struct Depth {
        int bits;
        std::set<uint8_t> levels;  // every coverage value the depth can give
    };
    const Depth depths[] = {
        {1, {0, 255}},
        {2, {0, 85, 170, 255}},
        {4, {0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255}},
        {8, {}},
    };
    for (const Depth& d : depths) {
        const std::vector<uint8_t> alpha = AtlasAlpha(engine, d.bits, text);
        ASSERT_EQ(alpha.size(), mono.size()) << d.bits << " bits";
        std::set<uint8_t> seen;
        size_t differentShape = 0;
        for (size_t i = 0; i < alpha.size(); ++i) {
            seen.insert(alpha[i]);
            if ((alpha[i] != 0) != (mono[i] != 0)) ++differentShape;
        }
        EXPECT_EQ(differentShape, 0u) << d.bits << " bits";
        if (!d.levels.empty()) {
            for (uint8_t level : seen) EXPECT_TRUE(d.levels.count(level)) << d.bits << " bits: " << int(level);
        }
        // Levels beyond on and off really arrive.
        if (d.bits > 1) {
            EXPECT_GT(seen.size(), 3u) << d.bits << " bits";
        }
    }
}

}  // namespace
