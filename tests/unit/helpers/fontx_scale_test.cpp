// Glyphs of a scaled font keep their places on the baseline.
#include <gtest/gtest.h>

#include <algorithm>

#include "helpers/qvxxFont/qvxFontX.h"
#include "fontx_test_support.h"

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
