// Glyphs of a scaled font keep their places on the baseline, and a scaled
// window gets glyphs rasterised for its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "helpers/qvxSprite.h"
#include "helpers/qvxxFont/qvxFontX.h"
#include "support/fontx_test_support.h"

namespace {

// Bottom edge of the quad drawn for one glyph.
float Bottom(const Quad& quad) {
    float bottom = quad.v[0].y;
    for (const Vertex& v : quad.v) bottom = std::max(bottom, v.y);
    return bottom;
}

TEST(FontXScale, DigitsAndThePointShareTheBaselineAtAnyScale) {
    FakeEngine engine;
    engine.Install();
    ServeFonts(engine);
    qvxFontX font("fonts/sans.ttf", 120);
    for (float scale : {1.0f, 0.75f, 0.5f}) {
        font.SetScale(scale);
        engine.ClearDrawn();
        font.RenderText(0.0f, 0.0f, 0, "1.5");
        ASSERT_GE(engine.quads.size(), 3u);
        // "1", "." and "5" all sit on the baseline in DejaVu Sans (their
        // bitmaps end at it), so their bottoms agree within a pixel.
        float one = Bottom(engine.quads[engine.quads.size() - 3]);
        float point = Bottom(engine.quads[engine.quads.size() - 2]);
        EXPECT_NEAR(point, one, 1.5f) << "scale " << scale;
        // The baseline is one line height below y.
        EXPECT_NEAR(one, static_cast<float>(static_cast<int>(scale * 120.0f)), 2.0f) << scale;
    }
}

}  // namespace

namespace {

// Left, top, right, bottom of everything drawn.
struct Extent {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};
Extent Drawn(const std::vector<Quad>& quads) {
    Extent e;
    for (const Quad& quad : quads)
        for (const Vertex& v : quad.v) {
            e.left = std::min(e.left, v.x);
            e.top = std::min(e.top, v.y);
            e.right = std::max(e.right, v.x);
            e.bottom = std::max(e.bottom, v.y);
        }
    return e;
}

TEST(FontXScale, AScaledWindowGetsGlyphsRasterisedAtItsPixelsInTheSamePlaces) {
    FakeEngine engine;
    engine.Install();
    ServeFonts(engine);
    qvxFontX font("fonts/sans.ttf", 16);
    font.RenderText(100.0f, 50.0f, 0, "R2 U' F2");
    const Extent one = Drawn(engine.quads);
    const float widthOne = font.GetTextWidth("R2 U' F2", false);
    const int atlasOne = engine.Texture_QueryHeight(font.GetTexture(), false);
    qvxSprite* glyphOne = font.GetSprite(u'R');
    ASSERT_NE(glyphOne, nullptr);
    const float glyphHeightOne = glyphOne->GetHeight();

    for (int percent : {200, 150, 300, 100}) {
        engine.numbers[STATE_PIXEL_SCALE] = percent;
        const float scale = percent / 100.0f;
        engine.ClearDrawn();
        const int builds = font.GetAtlasBuilds();
        font.RenderText(100.0f, 50.0f, 0, "R2 U' F2");
        // Rebuilt once for the new scale, with bitmaps of the window's size...
        EXPECT_EQ(font.GetAtlasBuilds(), builds + 1) << percent;
        qvxSprite* glyph = font.GetSprite(u'R');
        ASSERT_NE(glyph, nullptr);
        EXPECT_NEAR(glyph->GetHeight(), glyphHeightOne * scale, 1.5f * scale) << percent;
        // ...drawn where the text stood at scale 1, within a pixel or so of
        // hinting, so that layout and hit areas do not move.
        const Extent scaled = Drawn(engine.quads);
        EXPECT_NEAR(scaled.left, one.left, 1.0f) << percent;
        EXPECT_NEAR(scaled.top, one.top, 1.0f) << percent;
        EXPECT_NEAR(scaled.right, one.right, 2.0f) << percent;
        EXPECT_NEAR(scaled.bottom, one.bottom, 1.0f) << percent;
        EXPECT_NEAR(font.GetTextWidth("R2 U' F2", false), widthOne, 2.0f) << percent;
        // Glyph corners sit on whole window pixels.
        for (const Quad& quad : engine.quads) {
            const float x = quad.v[0].x * scale, y = quad.v[0].y * scale;
            EXPECT_NEAR(x, std::round(x), 0.01f) << percent;
            EXPECT_NEAR(y, std::round(y), 0.01f) << percent;
        }
        // Drawing again at the same scale builds nothing.
        font.RenderText(100.0f, 50.0f, 0, "R2 U' F2");
        EXPECT_EQ(font.GetAtlasBuilds(), builds + 1) << percent;
    }
    // Back at scale 1, the atlas is as small as it was at first.
    EXPECT_EQ(engine.Texture_QueryHeight(font.GetTexture(), false), atlasOne);
}

}  // namespace
