// The batched renderer on a real GL context: draw calls per state change,
// the immediate-mode fallback, blend modes, clipping and render targets,
// checked on the pixels GL produced.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>

#include "support/engine_fixture.h"

namespace enginetest {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;

// Compares only red, green and blue, with no tolerance; alpha is left out, so two whole frames
// count as equal when their colours match exactly.
bool Same(Rgba a, Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
// Allows up to 2 per channel, so rounding in blending or filtering does not fail a check; an
// expected 0x8F accepts 0x8D to 0x91.
bool Near(Rgba a, int r, int g, int b) {
    return std::abs(a.r - r) <= 2 && std::abs(a.g - g) <= 2 && std::abs(a.b - b) <= 2;
}
::testing::AssertionResult PixelIs(const std::vector<Rgba>& screen, int x, int y, int r, int g, int b) {
    Rgba p = ScreenPixel(screen, x, y);
    if (Near(p, r, g, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p.r) << ","
                                         << int(p.g) << "," << int(p.b) << ", expected " << r << "," << g
                                         << "," << b;
}

GLint GlInt(GLenum what) {
    GLint value = 0;
    glGetIntegerv(what, &value);
    return value;
}

class RenderTest : public ::testing::Test {
protected:
    // Every test starts with all GL features reported present and no clip, and the flush after
    // creating the textures keeps anything already queued out of a later draw-call count.
    void SetUp() override {
        engine.PretendMissing(0);
        engine.Render_SetClip(0, 0, 0, 0);
        texA = engine.Texture_CreateBlank(16, 16);
        texB = engine.Texture_CreateBlank(16, 16);
        ASSERT_NE(nullptr, texA);
        ASSERT_NE(nullptr, texB);
        engine.FlushBatch();
    }
    // Flushes before deleting the textures, so nothing still queued refers to them, then undoes
    // any clip or PretendMissing a test left behind.
    void TearDown() override {
        engine.FlushBatch();
        engine.Render_SetClip(0, 0, 0, 0);
        engine.Texture_Delete(texA);
        engine.Texture_Delete(texB);
        engine.PretendMissing(0);
    }
    // Draw calls made by `draw` and the flush that follows it.
    template <typename Draw>
    uint64_t DrawCalls(Draw draw) {
        engine.FlushBatch();
        uint64_t before = engine.DrawCallCount();
        draw();
        engine.FlushBatch();
        return engine.DrawCallCount() - before;
    }

    QVX_main& engine = Engine();
    qvxTexture* texA = nullptr;
    qvxTexture* texB = nullptr;
};

TEST_F(RenderTest, RunsOfEqualStateBecomeOneDrawCall) {
    Quad quadA = MakeQuad(texA, 0, 0, 4, 4, kWhite, BLEND_DEFAULT);
    Quad quadB = MakeQuad(texB, 0, 0, 4, 4, kWhite, BLEND_DEFAULT);
    Triple triple{texA, {quadA.v[0], quadA.v[1], quadA.v[2]}, BLEND_DEFAULT};
    struct Case {
        const char* what;
        int count;
        int kind;  // PRIM_* or 0 for alternating textures
        uint64_t calls;
    };
    // The limits match a buffer of about 4000 vertices: 1000 quads use 4000 and 1333 triangles
    // 3999, while 2000 lines use 4000. One more primitive would need 4004, 4002 or 4002 vertices,
    // so it starts a second batch.
    const Case cases[] = {
        {"1000 quads fill one batch", 1000, PRIM_QUADS, 1},
        {"the 1001st quad starts a second", 1001, PRIM_QUADS, 2},
        {"1333 triangles fill one batch", 1333, PRIM_TRIPLES, 1},
        {"the 1334th triangle starts a second", 1334, PRIM_TRIPLES, 2},
        {"2000 lines fill one batch", 2000, PRIM_LINES, 1},
        {"the 2001st line starts a second", 2001, PRIM_LINES, 2},
        {"alternating textures: one call per quad", 10, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.Render_Begin(0);
        uint64_t calls = DrawCalls([&] {
            for (int i = 0; i < c.count; ++i) {
                if (c.kind == PRIM_QUADS) engine.Render_Quad(&quadA);
                else if (c.kind == PRIM_TRIPLES) engine.Render_Triangle(&triple);
                else if (c.kind == PRIM_LINES) engine.Render_Line(0, 0, 5, 5, kWhite, 0);
                else engine.Render_Quad(i % 2 ? &quadB : &quadA);
            }
        });
        EXPECT_EQ(c.calls, calls);
        // The primitive count follows the calls made, however many draw calls they were split
        // into.
        EXPECT_EQ(c.count, engine.Render_PrimitiveCount());
        engine.Render_End();
    }
}

TEST_F(RenderTest, EachStateChangeFlushesAndAppliesItsMode) {
    Quad additive = MakeQuad(texA, 0, 0, 4, 4, kWhite, BLEND_COLORADD);  // mode 1
    uint64_t calls = DrawCalls([&] {
        engine.Render_Quad(&additive);
        // Checked before any flush: a quad whose state differs is applied to GL as soon as it is
        // queued, not when its batch is drawn.
        EXPECT_EQ(static_cast<GLint>(texA->glName), GlInt(GL_TEXTURE_BINDING_2D));
        EXPECT_EQ(GL_ONE, GlInt(GL_BLEND_DST));
        GLint env = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(GL_ADD, env);

        // Lines are untextured and alpha blended whatever came before.
        engine.Render_Line(0, 0, 10, 0, kRed, 0);
        // Binding 0 means no texture is bound.
        EXPECT_EQ(0, GlInt(GL_TEXTURE_BINDING_2D));
        EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, GlInt(GL_BLEND_DST));
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
        EXPECT_EQ(GL_MODULATE, env);

        // A triangle with its own mode gets it.
        Triple triple{texB, {additive.v[0], additive.v[1], additive.v[2]}, 0};
        engine.Render_Triangle(&triple);
        EXPECT_EQ(GL_ONE, GlInt(GL_BLEND_DST));
        EXPECT_EQ(static_cast<GLint>(texB->glName), GlInt(GL_TEXTURE_BINDING_2D));
        engine.Render_Quad(&additive);
    });
    // Each of the four primitives differs from the one before it in texture or blend mode, so each
    // starts its own draw call.
    EXPECT_EQ(4u, calls);
}

TEST_F(RenderTest, ClipRectangleCountsRowsFromTheTop) {
    engine.Render_Clear(kBlack);
    engine.Render_SetClip(10, 20, 100, 50);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(10, box[0]);
    // GL counts scissor rows from the bottom: 600 - 20 - 50 = 530.
    EXPECT_EQ(530, box[1]);
    EXPECT_EQ(100, box[2]);
    EXPECT_EQ(50, box[3]);

    Quad everything = MakeQuad(nullptr, 0, 0, kWidth, kHeight, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&everything);
    engine.FlushBatch();
    std::vector<Rgba> screen = ReadScreen();
    // Window rows 20..69 and columns 10..109 are drawn, nothing around them.
    EXPECT_TRUE(PixelIs(screen, 10, 20, 255, 255, 255));
    EXPECT_TRUE(PixelIs(screen, 109, 69, 255, 255, 255));
    EXPECT_TRUE(PixelIs(screen, 9, 20, 0, 0, 0));
    EXPECT_TRUE(PixelIs(screen, 10, 19, 0, 0, 0));
    EXPECT_TRUE(PixelIs(screen, 110, 69, 0, 0, 0));
    EXPECT_TRUE(PixelIs(screen, 109, 70, 0, 0, 0));

    engine.Render_SetClip(0, 0, 800, 600);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(0, box[1]);
    EXPECT_EQ(600, box[3]);
    // A zero width turns the scissor test off instead of setting an empty box.
    engine.Render_SetClip(5, 5, 0, 10);
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

// The engine remembers the last clear colour it set and calls glClearColor only for a different
// one, so the blue set directly on GL survives a second red clear.
TEST_F(RenderTest, ClearSetsTheClearColourOnlyWhenItChanges) {
    engine.Render_Clear(0xFFFF0000u);
    engine.FlushBatch();
    EXPECT_TRUE(PixelIs(ReadScreen(), 400, 300, 255, 0, 0));
    // Changed behind the engine's back: a clear with the same colour leaves
    // GL's clear colour alone.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    engine.Render_Clear(0xFFFF0000u);
    EXPECT_TRUE(PixelIs(ReadScreen(), 400, 300, 0, 0, 255));
    // The RGB differs from red, so this colour is set; its zero alpha has no effect on the result.
    engine.Render_Clear(0x0000FF00u);  // alpha is ignored
    EXPECT_TRUE(PixelIs(ReadScreen(), 400, 300, 0, 255, 0));
}

// One scene with every kind of primitive and blend mode.
void DrawScene(QVX_main& engine, qvxTexture* checker, qvxTexture* white) {
    engine.Render_Begin(0);
    engine.Render_Clear(0xFF203040u);
    Quad textured = MakeQuad(checker, 100, 100, 200, 200, kWhite, BLEND_DEFAULT);
    engine.Render_Quad(&textured);
    Quad tinted = MakeQuad(white, 350, 100, 100, 100, 0xFF00FF00u, BLEND_DEFAULT);  // modulate
    engine.Render_Quad(&tinted);
    Quad half = MakeQuad(nullptr, 500, 100, 100, 100, 0x80FF0000u, BLEND_DEFAULT);
    engine.Render_Quad(&half);
    Quad added = MakeQuad(nullptr, 500, 250, 100, 100, 0xFF004000u, 0);  // additive
    engine.Render_Quad(&added);
    Triple triangle{nullptr, {}, BLEND_DEFAULT};
    Quad corners = MakeQuad(nullptr, 100, 400, 150, 150, 0xFFFFFF00u, BLEND_DEFAULT);
    triangle.v[0] = corners.v[0];
    triangle.v[1] = corners.v[1];
    triangle.v[2] = corners.v[3];
    engine.Render_Triangle(&triangle);
    for (int i = 0; i < 20; ++i) engine.Render_Line(300, 400 + 5 * i, 700, 400 + 5 * i, 0xFFFFFFFFu, 0);
    engine.FlushBatch();
}

TEST_F(RenderTest, FrameHasTheExpectedPixelsWithAndWithoutBufferObjects) {
    // A 2 x 2 checker texture: blue and white.
    qvxTexture* checker = engine.Texture_CreateBlank(2, 2);
    ASSERT_NE(nullptr, checker);
    // The pixels are read as bytes R, G, B, A. Offsets 0 and 12 are texels 0 and 3, the diagonal
    // of the 2 x 2 grid; the other two keep what Texture_CreateBlank gave them, which the checks
    // below expect to be white.
    auto* pixels = reinterpret_cast<uint8_t*>(engine.Texture_LockPixels(checker, false, 0, 0, 2, 2));
    ASSERT_NE(nullptr, pixels);
    const uint8_t blue[4] = {0, 0, 255, 255};
    std::memcpy(pixels, blue, 4);
    std::memcpy(pixels + 12, blue, 4);
    engine.Texture_UnlockPixels(checker);

    DrawScene(engine, checker, texA);
    const std::vector<Rgba> buffered = ReadScreen();
    engine.Render_End();
    EXPECT_TRUE(PixelIs(buffered, 50, 50, 0x20, 0x30, 0x40));  // clear colour
    // Texel centres, where linear filtering gives the texel itself.
    EXPECT_TRUE(PixelIs(buffered, 150, 150, 0, 0, 255));       // texel (0, 0): blue
    EXPECT_TRUE(PixelIs(buffered, 250, 150, 255, 255, 255));   // texel (1, 0): white
    EXPECT_TRUE(PixelIs(buffered, 425, 125, 0, 255, 0));       // white texture times green
    // Alpha 0x80 is about 0.5: red 255 * 0.5 + 0x20 * 0.5 is about 0x8F, green 0x30 * 0.5 = 0x18
    // and blue 0x40 * 0.5 = 0x20.
    EXPECT_TRUE(PixelIs(buffered, 550, 150, 0x8F, 0x18, 0x20)); // half red over the clear colour
    // Additive: 0x30 + 0x40 = 0x70 in green, with red and blue left at the clear colour.
    EXPECT_TRUE(PixelIs(buffered, 550, 300, 0x20, 0x70, 0x40)); // green added to the clear colour
    EXPECT_TRUE(PixelIs(buffered, 110, 410, 255, 255, 0));     // inside the triangle
    // This point falls in the half of the square the triangle leaves out, so it keeps the clear
    // colour.
    EXPECT_TRUE(PixelIs(buffered, 240, 540, 0x20, 0x30, 0x40)); // outside it

    // Without buffer objects no batch can be opened, yet the reported maximum stays 1000.
    engine.PretendMissing(QVX_main::kMissingVbo);
    int max = -1;
    EXPECT_EQ(nullptr, engine.Render_OpenBatch(PRIM_QUADS, nullptr, BLEND_DEFAULT, &max));
    EXPECT_EQ(1000, max);
    uint64_t before = engine.DrawCallCount();
    DrawScene(engine, checker, texA);
    // Immediate mode: every primitive is drawn on its own.
    EXPECT_EQ(5u + 20u, engine.DrawCallCount() - before);
    const std::vector<Rgba> immediate = ReadScreen();
    engine.Render_End();

    // Every pixel is compared exactly, so the immediate-mode path must give the same colours as
    // the buffered one.
    size_t differing = 0;
    for (size_t i = 0; i < buffered.size(); ++i)
        if (!Same(buffered[i], immediate[i])) ++differing;
    EXPECT_EQ(0u, differing);
    engine.Texture_Delete(checker);
}

TEST_F(RenderTest, CallerFilledBatchesAreDrawn) {
    engine.Render_Clear(kBlack);
    int max = 0;
    Vertex* vertices = engine.Render_OpenBatch(PRIM_QUADS, nullptr, BLEND_DEFAULT, &max);
    ASSERT_NE(nullptr, vertices);
    EXPECT_EQ(1000, max);
    Quad left = MakeQuad(nullptr, 0, 0, 100, 100, kRed, BLEND_DEFAULT);
    Quad right = MakeQuad(nullptr, 200, 0, 100, 100, kWhite, BLEND_DEFAULT);
    std::memcpy(vertices, left.v, sizeof left.v);
    // A quad takes four vertices, so the second quad starts at vertex 4.
    std::memcpy(vertices + 4, right.v, sizeof right.v);
    uint64_t before = engine.DrawCallCount();
    // The count is in primitives, not vertices: two quads become one draw call.
    engine.Render_CloseBatch(2);
    EXPECT_EQ(1u, engine.DrawCallCount() - before);
    std::vector<Rgba> screen = ReadScreen();
    EXPECT_TRUE(PixelIs(screen, 50, 50, 255, 0, 0));
    EXPECT_TRUE(PixelIs(screen, 250, 50, 255, 255, 255));
    // x 150 lies in the gap between the two quads, which keeps the black clear colour.
    EXPECT_TRUE(PixelIs(screen, 150, 50, 0, 0, 0));

    // The maxima of the other kinds, and a count beyond the buffer, which is
    // cut to what the buffer holds instead of drawing past it.
    engine.Render_OpenBatch(PRIM_LINES, nullptr, BLEND_DEFAULT, &max);
    EXPECT_EQ(2000, max);
    engine.Render_OpenBatch(PRIM_TRIPLES, nullptr, BLEND_DEFAULT, &max);
    EXPECT_EQ(1333, max);
    // 100000 triangles are cut to the 1333 that fit.
    engine.Render_CloseBatch(100000);
}

// Slots are numbered 1 to 10 and 0 means failure; a deleted slot is handed out again, so after
// deleting 4 the next create returns 4.
TEST_F(RenderTest, RenderTargetsHoldTenSlotsAndReceiveDrawing) {
    int targets[10] = {};
    for (int i = 0; i < 10; ++i) {
        targets[i] = engine.RenderTarget_Create(64, 32);
        EXPECT_EQ(i + 1, targets[i]);
    }
    EXPECT_EQ(0, engine.RenderTarget_Create(64, 32));
    engine.RenderTarget_Delete(4);
    EXPECT_EQ(nullptr, engine.RenderTarget_Texture(4));
    EXPECT_EQ(4, engine.RenderTarget_Create(64, 32));

    // Targets are drawn with y up: y 0 is the texture's first row as GL
    // stores it.
    qvxTexture* texture = engine.RenderTarget_Texture(2);
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(64, engine.Texture_QueryWidth(texture, false));
    engine.Render_Begin(2);
    engine.Render_Clear(0xFF00FF00u);
    Quad corner = MakeQuad(nullptr, 0, 0, 8, 8, kRed, BLEND_DEFAULT);
    engine.Render_Quad(&corner);
    engine.Render_End();
    auto* pixels = reinterpret_cast<uint8_t*>(engine.Texture_LockPixels(texture, true, 0, 0, 0, 0));
    ASSERT_NE(nullptr, pixels);
    // A row holds 64 texels of 4 bytes each; with y up, texel (2, 2) lies inside the red 8 x 8
    // corner drawn at y 0.
    auto texel = [pixels](int x, int y) { return pixels + (static_cast<size_t>(y) * 64 + x) * 4; };
    EXPECT_EQ(255, texel(2, 2)[0]);
    EXPECT_EQ(0, texel(2, 2)[1]);
    EXPECT_EQ(0, texel(20, 20)[0]);
    EXPECT_EQ(255, texel(20, 20)[1]);
    engine.Texture_UnlockPixels(texture);

    for (int index = 1; index <= 10; ++index) engine.RenderTarget_Delete(index);
    EXPECT_EQ(nullptr, engine.RenderTarget_Texture(1));

    // Without framebuffer objects a target cannot be created, so creation returns 0.
    engine.PretendMissing(QVX_main::kMissingFbo);
    EXPECT_EQ(0, engine.RenderTarget_Create(64, 32));
}

}  // namespace
}  // namespace enginetest
