// Where the 800 x 600 picture lands in a scaled or full-screen window, and
// back: the mouse, the viewport, the clip rectangle and the scale setting's
// limits.
#include "engine/core/view_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(ViewTransform, WindowedAndFullScreenPlaceThePicture) {
    struct Case {
        const char* name;
        ViewTransform view;
        int windowWidth, windowHeight;
        float scale;
        int offsetX, offsetY;
        bool bars;
    } cases[] = {
        {"scale 1", ViewTransform::Windowed(800, 600, 1.0f), 800, 600, 1.0f, 0, 0, false},
        {"scale 1.5", ViewTransform::Windowed(800, 600, 1.5f), 1200, 900, 1.5f, 0, 0, false},
        {"scale 2", ViewTransform::Windowed(800, 600, 2.0f), 1600, 1200, 2.0f, 0, 0, false},
        // Wider than 4:3: bars left and right.
        {"1920 x 1080", ViewTransform::Fitted(800, 600, 1920, 1080), 1920, 1080, 1.8f, 240, 0, true},
        // Taller than 4:3: bars above and below.
        {"1280 x 1024", ViewTransform::Fitted(800, 600, 1280, 1024), 1280, 1024, 1.6f, 0, 32, true},
        // A desktop of the picture's own shape: no bars.
        {"1600 x 1200", ViewTransform::Fitted(800, 600, 1600, 1200), 1600, 1200, 2.0f, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.view.windowWidth, c.windowWidth) << c.name;
        EXPECT_EQ(c.view.windowHeight, c.windowHeight) << c.name;
        EXPECT_FLOAT_EQ(c.view.scale, c.scale) << c.name;
        EXPECT_EQ(c.view.offsetX, c.offsetX) << c.name;
        EXPECT_EQ(c.view.offsetY, c.offsetY) << c.name;
        EXPECT_EQ(c.view.HasBars(), c.bars) << c.name;
    }
}

TEST(ViewTransform, MouseMapsBackToPictureCoordinatesAndStaysOnThePicture) {
    const ViewTransform one = ViewTransform::Windowed(800, 600, 1.0f);
    const ViewTransform oneAndHalf = ViewTransform::Windowed(800, 600, 1.5f);
    const ViewTransform two = ViewTransform::Windowed(800, 600, 2.0f);
    const ViewTransform full = ViewTransform::Fitted(800, 600, 1920, 1080);
    struct Case {
        const char* name;
        const ViewTransform& view;
        float windowX, windowY;
        float x, y;
    } cases[] = {
        {"scale 1", one, 120, 45, 120, 45},
        {"scale 1, beyond the window", one, 5000, 700, 800, 600},
        {"scale 1.5", oneAndHalf, 300, 450, 200, 300},
        {"scale 1.5, odd pixel", oneAndHalf, 301, 1, 200.666672f, 0.666666687f},
        {"scale 2", two, 922, 1122, 461, 561},
        {"scale 2, corner", two, 1600, 1200, 800, 600},
        {"full screen", full, 240 + 922 * 0.9f, 1010, 461, 561.111084f},
        {"full screen, left bar", full, 100, 540, 0, 300},
        {"full screen, right bar", full, 1900, 0, 800, 0},
    };
    for (const Case& c : cases) {
        float x = -1, y = -1;
        c.view.ToPicture(c.windowX, c.windowY, &x, &y);
        EXPECT_FLOAT_EQ(x, c.x) << c.name;
        EXPECT_FLOAT_EQ(y, c.y) << c.name;
        // And forth again, where the point is on the picture.
        if (c.x > 0 && c.x < 800 && c.y > 0 && c.y < 600) {
            float wx = -1, wy = -1;
            c.view.ToWindow(x, y, &wx, &wy);
            EXPECT_NEAR(wx, c.windowX, 0.01f) << c.name;
            EXPECT_NEAR(wy, c.windowY, 0.01f) << c.name;
        }
    }
}

TEST(ViewTransform, ViewportAndClipRectangleFollowTheScaleWithRowsFromTheBottom) {
    struct Case {
        const char* name;
        ViewTransform view;
        PixelRect viewport;
        PixelRect clip;  // of the picture rectangle 10, 20, 100 x 50
    } cases[] = {
        // At scale 1 the clip is what it always was: x, height - y - h.
        {"scale 1", ViewTransform::Windowed(800, 600, 1.0f), {0, 0, 800, 600}, {10, 530, 100, 50}},
        {"scale 1.5", ViewTransform::Windowed(800, 600, 1.5f), {0, 0, 1200, 900}, {15, 795, 150, 75}},
        {"scale 2", ViewTransform::Windowed(800, 600, 2.0f), {0, 0, 1600, 1200}, {20, 1060, 200, 100}},
        {"1920 x 1080", ViewTransform::Fitted(800, 600, 1920, 1080), {240, 0, 1440, 1080}, {258, 954, 180, 90}},
        {"1280 x 1024", ViewTransform::Fitted(800, 600, 1280, 1024), {0, 32, 1280, 960}, {16, 880, 160, 80}},
    };
    for (const Case& c : cases) {
        const PixelRect viewport = c.view.Viewport();
        EXPECT_EQ(viewport.x, c.viewport.x) << c.name;
        EXPECT_EQ(viewport.y, c.viewport.y) << c.name;
        EXPECT_EQ(viewport.width, c.viewport.width) << c.name;
        EXPECT_EQ(viewport.height, c.viewport.height) << c.name;
        const PixelRect clip = c.view.Scissor(10, 20, 100, 50);
        EXPECT_EQ(clip.x, c.clip.x) << c.name;
        EXPECT_EQ(clip.y, c.clip.y) << c.name;
        EXPECT_EQ(clip.width, c.clip.width) << c.name;
        EXPECT_EQ(clip.height, c.clip.height) << c.name;
    }
    // Neighbouring clip rectangles at a scale with fractions neither overlap
    // nor leave a gap.
    const ViewTransform odd = ViewTransform::Windowed(800, 600, 1.25f);
    const PixelRect left = odd.Scissor(0, 0, 33, 10), right = odd.Scissor(33, 0, 33, 10);
    EXPECT_EQ(left.x + left.width, right.x);
}

TEST(ViewTransform, BadScalesGiveOneAndLargeOnesAreReducedToFit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {0.0f, -1.0f, nan, 1e9f, inf, -inf, 0.99f, 3.01f}) EXPECT_EQ(SanitizedScale(bad), 1.0f) << bad;
    for (float good : {1.0f, 1.25f, 2.0f, 3.0f}) EXPECT_EQ(SanitizedScale(good), good);

    struct Case {
        float asked;
        int desktopWidth, desktopHeight;
        float fitting;
    } cases[] = {
        {2.0f, 2560, 1440, 2.0f},   // 1600 x 1200 fits
        {3.0f, 1920, 1080, 1.75f},  // 1400 x 1050 is the largest step that fits
        {2.6f, 2048, 1536, 2.5f},   // off the steps: the step below it
        {2.5f, 1920, 1200, 2.0f},
        {2.0f, 1024, 768, 1.25f},   // 1000 x 750 just fits
        {2.0f, 640, 480, 1.0f},     // nothing fits: 1 all the same
        {nan, 1920, 1080, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.asked, 800, 600, c.desktopWidth, c.desktopHeight), c.fitting)
            << c.asked << " on " << c.desktopWidth << " x " << c.desktopHeight;
}

}  // namespace
