// The picture in a scaled or full-screen window on real SDL and GL: the
// window's size, the mouse mapped back, the viewport and clip rectangle,
// render targets that keep one texel per picture pixel, textures that live
// through a resize, and screenshots at the window's real size. The test X
// screen is 2560 x 1440, wider than 4:3, so full screen has bars.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace enginetest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// The back buffer of the whole window, rows from the top.
std::vector<Rgba> ReadWindow(int width, int height) {
    std::vector<Rgba> bottomUp(static_cast<size_t>(width) * height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<Rgba> topDown(bottomUp.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * width], &bottomUp[static_cast<size_t>(height - 1 - y) * width],
                    static_cast<size_t>(width) * sizeof(Rgba));
    return topDown;
}

bool IsWhite(const std::vector<Rgba>& window, int width, int x, int y) {
    const Rgba& p = window[static_cast<size_t>(y) * width + x];
    return p.r > 250 && p.g > 250 && p.b > 250;
}

class ScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.PretendMissing(0);
        engine.Render_SetClip(0, 0, 0, 0);
    }
    void TearDown() override {
        engine.FlushBatch();
        engine.Render_SetClip(0, 0, 0, 0);
        engine.System_SetFlag(STATE_WINDOWED, true);
        engine.System_SetNumber(STATE_SCREEN_SCALE, 100);
    }
    // The cursor after one event pass with a motion to window pixel (x, y).
    // What the X server sent first (the real pointer entering or leaving a
    // window that moved) is taken in earlier passes.
    std::pair<float, float> CursorAfterMotion(int x, int y) {
        for (int pass = 0; pass < 5; ++pass) {
            engine.RunEventPass();
            SDL_Delay(10);
        }
        PushMotion(static_cast<Uint16>(x), static_cast<Uint16>(y));
        engine.RunEventPass();
        float cx = -1, cy = -1;
        engine.Input_GetCursor(&cx, &cy);
        return {cx, cy};
    }

    QVX_main& engine = Engine();
};

TEST_F(ScaleTest, WindowFollowsTheScaleAndTheMouseMapsBack) {
    struct Case {
        int percent;
        int width, height;
        int windowX, windowY;
        float x, y;
    } cases[] = {
        {100, 800, 600, 120, 45, 120, 45},
        {150, 1200, 900, 300, 450, 200, 300},
        {150, 1200, 900, 1199, 899, 799.333313f, 599.333313f},
        {200, 1600, 1200, 922, 1122, 461, 561},
    };
    for (const Case& c : cases) {
        engine.System_SetNumber(STATE_SCREEN_SCALE, c.percent);
        EXPECT_EQ(c.percent, engine.System_GetNumber(STATE_SCREEN_SCALE));
        EXPECT_EQ(c.percent, engine.System_GetNumber(STATE_PIXEL_SCALE));
        const SDL_Surface* screen = SDL_GetVideoSurface();
        ASSERT_NE(nullptr, screen);
        EXPECT_EQ(c.width, screen->w) << c.percent;
        EXPECT_EQ(c.height, screen->h) << c.percent;
        // The application still sees its own 800 x 600.
        EXPECT_EQ(kWidth, engine.System_GetNumber(STATE_SCREEN_WIDTH));
        auto [x, y] = CursorAfterMotion(c.windowX, c.windowY);
        EXPECT_FLOAT_EQ(c.x, x) << c.percent;
        EXPECT_FLOAT_EQ(c.y, y) << c.percent;
    }
}

TEST_F(ScaleTest, TooLargeAScaleIsReducedToTheLargestStepThatFitsWithALogLine) {
    const size_t mark = LogMark();
    engine.System_SetNumber(STATE_SCREEN_SCALE, 300);  // 2400 x 1800 on a 1440-row screen
    EXPECT_EQ(225, engine.System_GetNumber(STATE_SCREEN_SCALE));
    EXPECT_EQ(1800, SDL_GetVideoSurface()->w);
    EXPECT_TRUE(LogHasLine(LogSince(mark), "(WW) Scale 3.00 does not fit the 2560 x 1440 desktop: using 2.25"));
    // Nonsense is scale 1.
    for (int bad : {0, -100, 99, 301, 1000000}) {
        engine.System_SetNumber(STATE_SCREEN_SCALE, 200);
        engine.System_SetNumber(STATE_SCREEN_SCALE, bad);
        EXPECT_EQ(100, engine.System_GetNumber(STATE_SCREEN_SCALE)) << bad;
        EXPECT_EQ(800, SDL_GetVideoSurface()->w) << bad;
    }
}

TEST_F(ScaleTest, ClipRectangleAndDrawingCoverTheScaledPixels) {
    engine.System_SetNumber(STATE_SCREEN_SCALE, 200);
    engine.Render_Clear(kBlack);
    engine.Render_SetClip(10, 20, 100, 50);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(20, box[0]);
    EXPECT_EQ(1200 - 140, box[1]);
    EXPECT_EQ(200, box[2]);
    EXPECT_EQ(100, box[3]);
    Quad everything = MakeQuad(nullptr, 0, 0, kWidth, kHeight, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&everything);
    engine.FlushBatch();
    std::vector<Rgba> window = ReadWindow(1600, 1200);
    // Window columns 20..219 and rows 40..139, nothing around them.
    EXPECT_TRUE(IsWhite(window, 1600, 20, 40));
    EXPECT_TRUE(IsWhite(window, 1600, 219, 139));
    EXPECT_FALSE(IsWhite(window, 1600, 19, 40));
    EXPECT_FALSE(IsWhite(window, 1600, 20, 39));
    EXPECT_FALSE(IsWhite(window, 1600, 220, 139));
    EXPECT_FALSE(IsWhite(window, 1600, 219, 140));
}

TEST_F(ScaleTest, RenderTargetsKeepOneTexelPerPicturePixelAndTheScreenItsScale) {
    engine.System_SetNumber(STATE_SCREEN_SCALE, 200);
    const int target = engine.RenderTarget_Create(64, 32);
    ASSERT_NE(0, target);
    qvxTexture* texture = engine.RenderTarget_Texture(target);
    engine.Render_Begin(target);
    engine.Render_Clear(0xFF00FF00u);
    engine.Render_SetClip(0, 0, 0, 0);
    Quad corner = MakeQuad(nullptr, 0, 0, 8, 8, kRed, BLEND_DEFAULT);
    engine.Render_Quad(&corner);
    engine.Render_End();
    auto* pixels = reinterpret_cast<uint8_t*>(engine.Texture_LockPixels(texture, true, 0, 0, 0, 0));
    ASSERT_NE(nullptr, pixels);
    auto red = [pixels](int x, int y) { return pixels[(static_cast<size_t>(y) * 64 + x) * 4] == 255; };
    // 8 x 8 texels, as at scale 1: neither doubled nor moved.
    EXPECT_TRUE(red(0, 0));
    EXPECT_TRUE(red(7, 7));
    EXPECT_FALSE(red(8, 7));
    EXPECT_FALSE(red(7, 8));
    engine.Texture_UnlockPixels(texture);
    engine.RenderTarget_Delete(target);

    // Back on the screen, drawing is scaled again.
    engine.Render_Clear(kBlack);
    Quad square = MakeQuad(nullptr, 0, 0, 10, 10, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&square);
    engine.FlushBatch();
    std::vector<Rgba> window = ReadWindow(1600, 1200);
    EXPECT_TRUE(IsWhite(window, 1600, 19, 19));
    EXPECT_FALSE(IsWhite(window, 1600, 20, 0));
}

TEST_F(ScaleTest, TexturesLiveThroughAResizeAndScreenshotsHaveTheWindowsSize) {
    qvxTexture* blue = engine.Texture_CreateBlank(4, 4);
    ASSERT_NE(nullptr, blue);
    uint32_t* texels = engine.Texture_LockPixels(blue, false, 0, 0, 4, 4);
    ASSERT_NE(nullptr, texels);
    for (int i = 0; i < 16; ++i) texels[i] = 0xFFFF0000u;  // bytes R, G, B, A: opaque blue
    engine.Texture_UnlockPixels(blue);

    engine.System_SetNumber(STATE_SCREEN_SCALE, 150);
    engine.Render_Clear(kBlack);
    Quad quad = MakeQuad(blue, 100, 100, 40, 40, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&quad);
    engine.FlushBatch();
    std::vector<Rgba> window = ReadWindow(1200, 900);
    const Rgba& inside = window[static_cast<size_t>(180) * 1200 + 180];
    EXPECT_EQ(0, inside.r);
    EXPECT_EQ(255, inside.b);

    ScratchFolder folder("scale_shot");
    engine.System_SaveScreenshot(folder.Abs("shot.bmp").c_str());
    SDL_Surface* shot = SDL_LoadBMP(folder.Abs("shot.bmp").c_str());
    ASSERT_NE(nullptr, shot);
    EXPECT_EQ(1200, shot->w);
    EXPECT_EQ(900, shot->h);
    SDL_FreeSurface(shot);
    engine.Texture_Delete(blue);
}

TEST_F(ScaleTest, ASpriteDrawnLargerThanItsImageKeepsItsColourToItsEdge) {
    // An opaque 3 x 3 image (not a power of two) drawn at scale 2: every
    // window pixel of the quad, the outermost ones too, is the image's colour
    // (a border colour bled into the edge would draw a faint outline).
    qvxTexture* red = engine.Texture_CreateBlank(3, 3);
    ASSERT_NE(nullptr, red);
    uint32_t* texels = engine.Texture_LockPixels(red, false, 0, 0, 3, 3);
    ASSERT_NE(nullptr, texels);
    for (int i = 0; i < 9; ++i) texels[i] = 0xFF0000FFu;  // bytes R, G, B, A: opaque red
    engine.Texture_UnlockPixels(red);

    engine.System_SetNumber(STATE_SCREEN_SCALE, 200);
    engine.Render_Clear(kBlack);
    Quad quad = MakeQuad(red, 100, 100, 30, 30, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&quad);
    engine.FlushBatch();
    std::vector<Rgba> window = ReadWindow(1600, 1200);
    for (auto [x, y] : {std::pair{200, 200}, {259, 200}, {200, 259}, {259, 259}, {230, 200}, {200, 230}}) {
        const Rgba& p = window[static_cast<size_t>(y) * 1600 + x];
        EXPECT_EQ(255, p.r) << x << "," << y;
        EXPECT_EQ(0, p.g) << x << "," << y;
    }
    engine.Texture_Delete(red);
}

TEST_F(ScaleTest, FullScreenCoversTheDesktopWithThePictureCentredAndKeepsTheWindowScale) {
    engine.System_SetNumber(STATE_SCREEN_SCALE, 150);
    const size_t mark = LogMark();
    engine.System_SetFlag(STATE_WINDOWED, false);
    EXPECT_TRUE(LogHasLine(LogSince(mark), "Set fullscreen mode 2560 x 1440 x 32bpx"));
    const ViewTransform& view = engine.View();
    EXPECT_EQ(2560, SDL_GetVideoSurface()->w);
    EXPECT_EQ(1440, SDL_GetVideoSurface()->h);
    EXPECT_FLOAT_EQ(2.4f, view.scale);
    EXPECT_EQ(320, view.offsetX);
    EXPECT_EQ(240, engine.System_GetNumber(STATE_PIXEL_SCALE));
    EXPECT_EQ(150, engine.System_GetNumber(STATE_SCREEN_SCALE));

    // The mouse, through the same transform; over a bar it is at the edge.
    struct Case {
        int windowX, windowY;
        float x, y;
    } cases[] = {{320 + 240, 120, 100, 50}, {100, 720, 0, 300}, {2500, 1439, 800, 599.583313f}};
    for (const Case& c : cases) {
        auto [x, y] = CursorAfterMotion(c.windowX, c.windowY);
        EXPECT_FLOAT_EQ(c.x, x) << c.windowX;
        EXPECT_FLOAT_EQ(c.y, y) << c.windowX;
    }
    // Drawing the whole picture leaves the bars as cleared.
    engine.Render_Clear(kBlack);
    Quad everything = MakeQuad(nullptr, 0, 0, kWidth, kHeight, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&everything);
    engine.FlushBatch();
    std::vector<Rgba> window = ReadWindow(2560, 1440);
    EXPECT_FALSE(IsWhite(window, 2560, 319, 700));
    EXPECT_TRUE(IsWhite(window, 2560, 320, 700));
    EXPECT_TRUE(IsWhite(window, 2560, 2239, 0));
    EXPECT_FALSE(IsWhite(window, 2560, 2240, 700));

    // Back to a window at the scale it had.
    engine.System_SetFlag(STATE_WINDOWED, true);
    EXPECT_EQ(1200, SDL_GetVideoSurface()->w);
    EXPECT_EQ(900, SDL_GetVideoSurface()->h);
    EXPECT_EQ(150, engine.System_GetNumber(STATE_PIXEL_SCALE));
}

}  // namespace
}  // namespace enginetest
