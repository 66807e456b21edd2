// Presenting only what changed, on a real GL context: a screen frame that
// draws exactly what the frame on screen drew is neither sent to GL nor
// swapped; any other frame, and any frame after something changed under the
// same calls (a texture, an exposed window, a screenshot), is.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "platform/clock.h"
#include "support/engine_fixture.h"

namespace enginetest {
namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kClearColour = 0xFF102030u;

// Everything a test frame can vary.
struct Scene {
    qvxTexture* texture = nullptr;
    float x = 100.0f;
    uint32_t colour = 0xFF80C040u;
    int blend = BLEND_DEFAULT;
    uint32_t clear = kClearColour;
    int clipWidth = 0;  // 0: no clip
    float lineWidth = 1.0f;
    bool perspective = false;
    float batchY = 300.0f;  // the caller-filled batch's top
};

class PresentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.PretendMissing(0);
        texA = engine.Texture_CreateBlank(16, 16);
        texB = engine.Texture_CreateBlank(16, 16);
        ASSERT_NE(nullptr, texA);
        ASSERT_NE(nullptr, texB);
        base.texture = texA;
    }
    void TearDown() override {
        engine.Texture_Delete(texA);
        engine.Texture_Delete(texB);
    }

    void Draw(const Scene& scene) {
        engine.Render_Begin(0);
        if (scene.perspective) engine.Render_Perspective3D();
        engine.Render_Ortho2D();
        engine.Render_Clear(scene.clear);
        engine.Render_SetClip(0, 0, scene.clipWidth, scene.clipWidth ? 600 : 0);
        Quad quad = MakeQuad(scene.texture, scene.x, 100, 200, 150, scene.colour, scene.blend);
        engine.Render_Quad(&quad);
        engine.Render_SetLineWidth(scene.lineWidth);
        engine.Render_Line(10, 10, 300, 10, kWhite, 0);
        int max = 0;
        Vertex* batch = engine.Render_OpenBatch(PRIM_QUADS, nullptr, BLEND_DEFAULT, &max);
        if (batch) {
            Quad filled = MakeQuad(nullptr, 400, scene.batchY, 50, 50, kWhite, BLEND_DEFAULT);
            std::memcpy(batch, filled.v, sizeof filled.v);
        }
        engine.Render_CloseBatch(1);
        engine.Render_SetClip(0, 0, 0, 0);
        engine.Render_End();
    }
    // Presents made by one frame of `scene`: 0 or 1.
    uint64_t Presents(const Scene& scene) {
        uint64_t before = engine.PresentedFrameCount();
        Draw(scene);
        return engine.PresentedFrameCount() - before;
    }
    // The scene drawn until the screen shows it and the next frame is not presented.
    void Settle(const Scene& scene) {
        Draw(scene);
        ASSERT_EQ(0u, Presents(scene));
    }

    QVX_main& engine = Engine();
    qvxTexture* texA = nullptr;
    qvxTexture* texB = nullptr;
    Scene base;
};

TEST_F(PresentTest, AnUnchangedFrameReachesNeitherGlNorTheScreen) {
    Draw(base);
    uint64_t presents = engine.PresentedFrameCount();
    uint64_t drawCalls = engine.DrawCallCount();
    for (int i = 0; i < 5; ++i) Draw(base);
    EXPECT_EQ(presents, engine.PresentedFrameCount());
    EXPECT_EQ(drawCalls, engine.DrawCallCount());
    // Still counted as drawn: the quad and the line it recorded.
    EXPECT_EQ(2, engine.Render_PrimitiveCount());
}

TEST_F(PresentTest, AnyChangeOfTheCallsIsPresented) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    qvxTexture* other = texB;
    const Case cases[] = {
        {"a vertex moved by one pixel", [](Scene& s) { s.x += 1.0f; }},
        {"a vertex colour", [](Scene& s) { s.colour ^= 0x00000100u; }},
        {"another texture", [other](Scene& s) { s.texture = other; }},
        {"no texture", [](Scene& s) { s.texture = nullptr; }},
        {"the blend mode", [](Scene& s) { s.blend = BLEND_COLORADD; }},
        {"the clear colour", [](Scene& s) { s.clear = 0xFF102031u; }},
        {"a clip", [](Scene& s) { s.clipWidth = 700; }},
        {"the line width", [](Scene& s) { s.lineWidth = 2.0f; }},
        {"a projection call", [](Scene& s) { s.perspective = true; }},
        {"a vertex of a caller-filled batch", [](Scene& s) { s.batchY += 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle(base);
        Scene changed = base;
        c.change(changed);
        EXPECT_EQ(1u, Presents(changed));
        EXPECT_EQ(0u, Presents(changed));
        EXPECT_EQ(1u, Presents(base));  // and back
    }
}

TEST_F(PresentTest, TexturesChangedUnderTheSameCallsArePresented) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    qvxTexture* drawn = texA;
    qvxTexture* extra = nullptr;
    const Case cases[] = {
        {"pixels uploaded to a texture the frame draws",
         [this, drawn] {
             uint32_t* pixels = engine.Texture_LockPixels(drawn, false, 0, 0, 16, 16);
             ASSERT_NE(nullptr, pixels);
             pixels[0] = 0xFF0000FFu;
             engine.Texture_UnlockPixels(drawn);
         }},
        {"a texture created", [this, &extra] { extra = engine.Texture_CreateBlank(8, 8); }},
        {"a texture deleted", [this, &extra] { engine.Texture_Delete(extra); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle(base);
        c.change();
        EXPECT_EQ(1u, Presents(base));
        EXPECT_EQ(0u, Presents(base));
    }
    // Read back only: nothing changed.
    Settle(base);
    ASSERT_NE(nullptr, engine.Texture_LockPixels(texA, true, 0, 0, 16, 16));
    engine.Texture_UnlockPixels(texA);
    EXPECT_EQ(0u, Presents(base));
}

TEST_F(PresentTest, ExposedOrRefocusedWindowGetsAFreshFrame) {
    struct Case {
        const char* what;
        SDL_Event event;
    };
    SDL_Event expose{};
    expose.type = SDL_VIDEOEXPOSE;
    SDL_Event restored{};
    restored.type = SDL_ACTIVEEVENT;
    restored.active.gain = 1;
    restored.active.state = SDL_APPACTIVE | SDL_APPINPUTFOCUS;
    const Case cases[] = {{"exposed", expose}, {"restored", restored}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settle(base);
        SDL_Event event = c.event;
        ASSERT_EQ(0, SDL_PushEvent(&event));
        engine.RunEventPass();
        EXPECT_EQ(1u, Presents(base));
        EXPECT_EQ(0u, Presents(base));
    }
}

TEST_F(PresentTest, ATextureChangedInsideAFrameLeavesWhatWasDrawnBeforeAsItWas) {
    // White texture left, then the same texture turned red and drawn right:
    // the left quad keeps the content it was drawn with.
    qvxTexture* tex = engine.Texture_CreateBlank(4, 4);
    ASSERT_NE(nullptr, tex);
    engine.Render_Begin(0);
    engine.Render_Clear(0xFF000000u);
    Quad left = MakeQuad(tex, 100, 100, 100, 100, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&left);
    uint32_t* pixels = engine.Texture_LockPixels(tex, false, 0, 0, 4, 4);
    ASSERT_NE(nullptr, pixels);
    for (int i = 0; i < 16; ++i) pixels[i] = 0xFF0000FFu;  // bytes R, G, B, A: red
    engine.Texture_UnlockPixels(tex);
    Quad right = MakeQuad(tex, 300, 100, 100, 100, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&right);
    engine.FlushBatch();
    const std::vector<Rgba> screen = ReadScreen();
    engine.Render_End();
    engine.Texture_Delete(tex);
    Rgba l = ScreenPixel(screen, 150, 150), r = ScreenPixel(screen, 350, 150);
    EXPECT_TRUE(l.r == 255 && l.g == 255 && l.b == 255) << int(l.r) << "," << int(l.g) << "," << int(l.b);
    EXPECT_TRUE(r.r == 255 && r.g == 0 && r.b == 0) << int(r.r) << "," << int(r.g) << "," << int(r.b);
}

TEST_F(PresentTest, AScreenshotBetweenFramesSavesThePictureOnScreen) {
    Scene plain = base;
    plain.texture = nullptr;
    plain.colour = 0xFF3366CCu;
    Settle(plain);
    // The back buffer is no copy of the screen between frames; here it holds
    // something else altogether.
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f);  // the engine's, put back
    const std::string path = std::string(LAPVANE_BINARY_DIR) + "/present_test_shot.bmp";
    engine.System_SaveScreenshot(path.c_str());
    SDL_Surface* image = SDL_LoadBMP(path.c_str());
    std::remove(path.c_str());
    ASSERT_NE(nullptr, image);
    SDL_LockSurface(image);
    auto pixel = [image](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(image->pixels) + y * image->pitch + x * 3;
        return Rgba{p[2], p[1], p[0], 255};  // stored blue, green, red
    };
    Rgba quad = pixel(150, 150), background = pixel(50, 400);
    SDL_UnlockSurface(image);
    SDL_FreeSurface(image);
    EXPECT_TRUE(quad.r == 0x33 && quad.g == 0x66 && quad.b == 0xCC)
        << int(quad.r) << "," << int(quad.g) << "," << int(quad.b);
    EXPECT_TRUE(background.r == 0x10 && background.g == 0x20 && background.b == 0x30)
        << int(background.r) << "," << int(background.g) << "," << int(background.b);
    // The frame after a screenshot is drawn afresh.
    EXPECT_EQ(1u, Presents(plain));
}

TEST_F(PresentTest, AFrameThatDrawsIntoATargetIsPresented) {
    int target = engine.RenderTarget_Create(32, 32);
    ASSERT_NE(0, target);
    qvxTexture* targetTexture = engine.RenderTarget_Texture(target);
    auto frame = [&] {
        uint64_t before = engine.PresentedFrameCount();
        engine.Render_Begin(0);
        engine.Render_Clear(kClearColour);
        engine.Render_Begin(target);
        engine.Render_Clear(0xFF00FF00u);
        engine.Render_End();
        Quad quad = MakeQuad(targetTexture, 100, 100, 64, 64, kWhite, BLEND_DEFAULT);
        engine.Render_Quad(&quad);
        engine.Render_End();
        return engine.PresentedFrameCount() - before;
    };
    EXPECT_EQ(1u, frame());
    EXPECT_EQ(1u, frame());
    engine.RenderTarget_Delete(target);
}

// The loop at rest: a frame that says nothing is due until a moment is still
// followed by one more frame while its picture changed, so that what settles
// a frame late reaches the screen before the loop sleeps.
struct SettlingLoop {
    int frames = 0;
    int framesBeforeDue = 0;
    uint64_t presentedBeforeDue = 0;
    double dueMs = 0.0;
};
SettlingLoop* g_settling = nullptr;

bool SettlingFrame() {
    SettlingLoop& loop = *g_settling;
    const double now = platform::MonotonicMs();
    if (loop.dueMs > 0.0 && now >= loop.dueMs) return true;  // the moment named came: done
    loop.frames += 1;
    loop.framesBeforeDue = loop.frames;
    loop.presentedBeforeDue = Engine().PresentedFrameCount();
    if (loop.dueMs == 0.0) loop.dueMs = now + 300.0;
    Engine().System_NothingDueBefore(loop.dueMs);
    return false;
}

bool SettlingRender() {
    // The first frame draws one picture, every later one another: the
    // picture settles a frame late.
    QVX_main& engine = Engine();
    engine.Render_Begin(0);
    engine.Render_Clear(g_settling->frames == 1 ? 0xFF400000u : 0xFF004000u);
    engine.Render_End();
    return false;
}

TEST_F(PresentTest, ARestBeginsAfterAFrameThatDrewWhatTheScreenShows) {
    SettlingLoop loop;
    g_settling = &loop;
    const int fps = engine.System_GetNumber(STATE_FPS);
    engine.System_SetNumber(STATE_FPS, 60);
    engine.System_SetHandler(STATE_FRAME_FUNC, SettlingFrame);
    engine.System_SetHandler(STATE_RENDER_FUNC, SettlingRender);
    const uint64_t presented = engine.PresentedFrameCount();
    EXPECT_TRUE(engine.System_Start());
    engine.System_SetHandler(STATE_FRAME_FUNC, nullptr);
    engine.System_SetHandler(STATE_RENDER_FUNC, nullptr);
    engine.System_SetNumber(STATE_FPS, fps);
    engine.EndFrameInput();
    g_settling = nullptr;
    // The first picture, the settled one, then one frame drawing the same:
    // only then the rest, which the moment due ended.
    EXPECT_EQ(3, loop.framesBeforeDue);
    EXPECT_EQ(presented + 2, loop.presentedBeforeDue);
}

}  // namespace
}  // namespace enginetest
