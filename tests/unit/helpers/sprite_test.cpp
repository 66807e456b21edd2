// qvxSprite and qvxRect: geometry is read back from the quads the fake
// engine recorded.
#include <gtest/gtest.h>

#include <cmath>

#include "helpers/qvxRect.h"
#include "helpers/qvxSprite.h"
#include "support/fake_engine.h"

namespace {

// Plain pair used as an expected corner position or texture coordinate in the tables below.
struct Point { float x, y; };

// Each test gets a freshly installed fake engine and a texture the fake reports as 128 x 64, so
// texture coordinates come out as pixel position divided by 128 horizontally and 64 vertically.
class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        engine.textureSizes["sheet.png"] = {128, 64};
        tex = engine.Texture_LoadFile("sheet.png", 0, false);
        // An assertion in SetUp stops the test before any sprite is built on a null texture.
        ASSERT_NE(tex, nullptr);
    }
    // Every render call appends a quad to the fake, so this is always the quad from the most
    // recent call; the reference goes stale once another quad is appended.
    const Quad& Drawn() const { return engine.quads.back(); }
    // Corners are checked in quad order top-left, top-right, bottom-right, bottom-left, with a
    // small tolerance because rotated corners come from sine and cosine.
    void ExpectCorners(const Quad& q, const Point (&expected)[4]) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q.v[i].x, expected[i].x, 1e-4f) << "corner " << i;
            EXPECT_NEAR(q.v[i].y, expected[i].y, 1e-4f) << "corner " << i;
        }
    }
    // Texture coordinates are plain divisions with no trigonometry, so they are compared to float
    // precision rather than with a tolerance.
    void ExpectTexCoords(const Quad& q, const Point (&expected)[4]) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(q.v[i].tx, expected[i].x) << "corner " << i;
            EXPECT_FLOAT_EQ(q.v[i].ty, expected[i].y) << "corner " << i;
        }
    }

    FakeEngine engine;
    qvxTexture* tex = nullptr;
};

TEST_F(SpriteTest, ConstructionSetsTexCoordsColourDepthAndBlend) {
    qvxSprite s(tex, 32, 16, 64, 32);
    const Quad& q = s.GetQuad();
    EXPECT_EQ(q.tex, tex);
    EXPECT_EQ(q.blend, BLEND_ALPHABLEND);
    // Pixels 32..96 of 128 and 16..48 of 64 give 0.25..0.75 on both axes.
    ExpectTexCoords(q, {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}});
    for (const Vertex& v : q.v) {
        EXPECT_EQ(v.col, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(v.z, 0.5f);
    }
}

TEST_F(SpriteTest, WithoutTextureTexCoordsArePixels) {
    qvxSprite s(nullptr, 3, 4, 10, 20);
    // Texture coordinates are the rectangle itself: x 3..13 (3 + 10) and y 4..24 (4 + 20).
    ExpectTexCoords(s.GetQuad(), {{3, 4}, {13, 4}, {13, 24}, {3, 24}});
    s.RenderAt(0, 0);
    ASSERT_EQ(engine.quads.size(), 1u);
    EXPECT_EQ(Drawn().tex, nullptr);
}

TEST_F(SpriteTest, RenderAtPutsTheHotSpotOnThePoint) {
    qvxSprite s(tex, 10, 20, 32, 16);
    s.SetHotSpot(8, 4);
    s.RenderAt(100, 50);
    // The top-left corner is the point minus the hot spot, (100 - 8, 50 - 4), and the far corner
    // adds the 32 x 16 size.
    ExpectCorners(Drawn(), {{92, 46}, {124, 46}, {124, 62}, {92, 62}});

    s.SetPosition(10, 10);
    s.RenderAtPosition();
    // The stored position (10, 10) is used like a RenderAt point, giving (2, 6) as the top-left
    // corner.
    ExpectCorners(Drawn(), {{2, 6}, {34, 6}, {34, 22}, {2, 22}});
}

TEST_F(SpriteTest, RenderTransformedRotatesAndScalesAboutTheHotSpot) {
    qvxSprite s(tex, 0, 0, 20, 10);
    s.SetHotSpot(10, 5);

    s.RenderTransformed(100, 100, 0.0f, 2.0f, 3.0f);
    // Offsets from the hot spot are scaled separately: x 100 ± 10 x 2 and y 100 ± 5 x 3.
    ExpectCorners(Drawn(), {{80, 85}, {120, 85}, {120, 115}, {80, 115}});

    // A quarter turn clockwise on screen (y down): the top-left corner goes
    // to the top-right.
    s.RenderTransformed(100, 100, static_cast<float>(M_PI / 2), 1.0f, 1.0f);
    // The top-left offset (-10, -5) rotated by a quarter turn becomes (5, -10), landing at (105,
    // 90).
    ExpectCorners(Drawn(), {{105, 90}, {105, 110}, {95, 110}, {95, 90}});

    // Vertical scale 0 means the horizontal scale on both axes.
    s.RenderTransformed(100, 100, 0.3f, 2.0f, 0.0f);
    // Copied rather than referenced, because the next render replaces what Drawn() returns.
    Quad zero = Drawn();
    s.RenderTransformed(100, 100, 0.3f, 2.0f, 2.0f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(zero.v[i].x, Drawn().v[i].x);
        EXPECT_FLOAT_EQ(zero.v[i].y, Drawn().v[i].y);
    }
}

TEST_F(SpriteTest, StretchedIgnoresHotSpotAndCornersMapToTheQuadOrder) {
    qvxSprite s(tex, 0, 0, 20, 10);
    s.SetHotSpot(5, 5);
    s.RenderStretched(1, 2, 30, 40);
    ExpectCorners(Drawn(), {{1, 2}, {30, 2}, {30, 40}, {1, 40}});

    // Points are given top-left, top-right, bottom-left, bottom-right.
    s.RenderCorners(0, 0, 10, 1, 2, 20, 12, 21);
    // The third argument pair (2, 20) ends up as quad corner 3, because quad corners run clockwise
    // while the arguments give the bottom row left to right.
    ExpectCorners(Drawn(), {{0, 0}, {10, 1}, {12, 21}, {2, 20}});
}

TEST_F(SpriteTest, DrawingKeepsTexCoordsColoursAndDepth) {
    qvxSprite s(tex, 32, 16, 64, 32);
    s.SetColor(0x80FF0000);
    s.SetZ(0.1f);
    s.RenderTransformed(5, 5, 1.0f, 2.0f);
    for (const Vertex& v : Drawn().v) {
        EXPECT_EQ(v.col, 0x800000FFu);  // red byte first in memory
        EXPECT_FLOAT_EQ(v.z, 0.1f);
    }
    // Moving and colouring the sprite leaves its source rectangle's coordinates as they were at
    // construction.
    ExpectTexCoords(Drawn(), {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}});
}

TEST_F(SpriteTest, ColourAndDepthPerCorner) {
    qvxSprite s(tex, 0, 0, 8, 8);
    s.SetColor(0x11223344, 2);
    s.SetZ(0.25f, 2);
    for (int i = 0; i < 4; ++i) {
        bool bottomRight = i == 2;
        // The quad stores the colour with red and blue bytes swapped, while GetColor returns the
        // ARGB value as it was set, so the getter swaps them back.
        EXPECT_EQ(s.GetQuad().v[i].col, bottomRight ? 0x11443322u : 0xFFFFFFFFu) << i;
        EXPECT_EQ(s.GetColor(i), bottomRight ? 0x11223344u : 0xFFFFFFFFu) << i;
        EXPECT_FLOAT_EQ(s.GetZ(i), bottomRight ? 0.25f : 0.5f) << i;
    }
    // Indices outside the quad change nothing.
    s.SetColor(0, 4);
    s.SetZ(0, -2);
    EXPECT_EQ(s.GetColor(0), 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(s.GetZ(3), 0.5f);
}

TEST_F(SpriteTest, SetTextureKeepsTheShownPixels) {
    qvxSprite s(tex, 32, 16, 64, 32);  // 128 x 64 texture
    engine.textureSizes["big.png"] = {256, 32};
    qvxTexture* big = engine.Texture_LoadFile("big.png", 0, false);
    s.SetTexture(big);
    EXPECT_EQ(s.GetTexture(), big);
    // The pixel rectangle 32..96 x 16..48 is kept and divided by the new 256 x 32 size, so y runs
    // to 1.5, past the texture's edge.
    ExpectTexCoords(s.GetQuad(), {{32.f / 256, 16.f / 32}, {96.f / 256, 16.f / 32},
                                  {96.f / 256, 48.f / 32}, {32.f / 256, 48.f / 32}});
    // Without texture the size is 1 x 1: coordinates become pixels.
    s.SetTexture(nullptr);
    ExpectTexCoords(s.GetQuad(), {{32, 16}, {96, 16}, {96, 48}, {32, 48}});
}

TEST_F(SpriteTest, SetTextureRectAdjustsSizeOnlyWhenAskedAndUnmirrors) {
    qvxSprite s(tex, 0, 0, 16, 16);
    s.SetFlip(true, true, true);
    s.SetTextureRect(64, 32, 32, 8, false);
    float x, y, w, h;
    s.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 64);
    EXPECT_EQ(y, 32);
    // With the last argument false, the size stays at 16 x 16 although the rectangle was given as
    // 32 x 8.
    EXPECT_EQ(w, 16);  // kept
    EXPECT_EQ(h, 16);
    bool fx, fy;
    s.GetFlip(&fx, &fy);
    EXPECT_FALSE(fx);
    EXPECT_FALSE(fy);
    EXPECT_TRUE(s.GetHotSpotFlip());
    // The coordinates come from the given size even when the size is kept.
    ExpectTexCoords(s.GetQuad(), {{0.5f, 0.5f}, {0.75f, 0.5f}, {0.75f, 0.625f}, {0.5f, 0.625f}});

    s.SetTextureRect(0, 0, 32, 8, true);
    // Null pointers skip the outputs the caller does not want.
    s.GetTextureRect(nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 8);
}

TEST_F(SpriteTest, FlipSwapsTexCoords) {
    qvxSprite s(tex, 0, 0, 64, 32);
    s.SetFlip(true, false);
    // Mirroring swaps the left and right coordinates 0 and 64 / 128 = 0.5 within each row; the
    // vertical flip swaps the rows.
    ExpectTexCoords(s.GetQuad(), {{0.5f, 0}, {0, 0}, {0, 0.5f}, {0.5f, 0.5f}});
    s.SetFlip(true, true);
    ExpectTexCoords(s.GetQuad(), {{0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {0.5f, 0}});
    s.SetFlip(false, false);
    ExpectTexCoords(s.GetQuad(), {{0, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 0.5f}});
}

TEST_F(SpriteTest, FlipMirrorsTheHotSpotByTheRuleOfTheFlagBefore) {
    struct Call { bool x, y, hs; };
    struct Case {
        const char* what;
        std::vector<Call> calls;
        float hotX, hotY;
    };
    // Sprite 40 x 20 with hot spot (10, 4).
    const Case cases[] = {
        {"first mirrored call keeps the hot spot", {{true, false, true}}, 10, 4},
        {"hot-spot flag set while already mirrored", {{true, false, false}, {true, false, true}}, 30, 4},
        {"repeating the call keeps it", {{true, false, false}, {true, false, true}, {true, false, true}}, 30, 4},
        {"unmirroring keeps the mirrored value", {{true, false, false}, {true, false, true}, {false, false, true}}, 30, 4},
        {"dropping the flag undoes it", {{true, false, false}, {true, false, true}, {true, false, false}}, 10, 4},
        {"vertical", {{false, true, false}, {false, true, true}}, 10, 16},
        {"without the flag nothing moves", {{true, true, false}, {false, false, false}}, 10, 4},
    };
    for (const Case& c : cases) {
        qvxSprite s(tex, 0, 0, 40, 20);
        s.SetHotSpot(10, 4);
        for (const Call& call : c.calls) s.SetFlip(call.x, call.y, call.hs);
        float hx, hy;
        s.GetHotSpot(&hx, &hy);
        EXPECT_FLOAT_EQ(hx, c.hotX) << c.what;
        EXPECT_FLOAT_EQ(hy, c.hotY) << c.what;
    }
}

TEST_F(SpriteTest, BoundingBoxMatchesTheDrawnQuad) {
    qvxSprite s(tex, 0, 0, 20, 10);
    s.SetHotSpot(4, 2);
    qvxRect box;
    s.GetBoundingBox(50, 60, 0.7f, 1.5f, 2.0f, &box);
    s.RenderTransformed(50, 60, 0.7f, 1.5f, 2.0f);
    // Sentinels far outside any corner, so the first vertex sets both the minimum and the maximum.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const Vertex& v : Drawn().v) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(box.x1, minX);
    EXPECT_FLOAT_EQ(box.x2, maxX);
    EXPECT_FLOAT_EQ(box.y1, minY);
    EXPECT_FLOAT_EQ(box.y2, maxY);

    // Vertical scale 0 is taken as given here: a flat box.
    s.GetBoundingBox(50, 60, 0.0f, 2.0f, 0.0f, &box);
    EXPECT_FLOAT_EQ(box.x1, 42);
    EXPECT_FLOAT_EQ(box.x2, 82);
    EXPECT_FLOAT_EQ(box.y1, 60);
    EXPECT_FLOAT_EQ(box.y2, 60);
}

TEST_F(SpriteTest, EverySpriteHoldsItsOwnEngineReference) {
    int before = Engine_ReferenceCount();
    {
        qvxSprite a(tex, 0, 0, 8, 8);
        EXPECT_EQ(Engine_ReferenceCount(), before + 1);
        qvxSprite b(a);
        EXPECT_EQ(Engine_ReferenceCount(), before + 2);
        EXPECT_EQ(b.GetTexture(), tex);
        // Assignment keeps the count unchanged: b already holds a reference and neither gains nor
        // loses one.
        b = a;
        EXPECT_EQ(Engine_ReferenceCount(), before + 2);
    }
    EXPECT_EQ(Engine_ReferenceCount(), before);
    // The texture is still live after both sprites are destroyed, so sprites never free the
    // texture they draw.
    EXPECT_EQ(engine.liveTextures().size(), 1u);  // the texture is not the sprite's
}

TEST(RectTest, EncapsulateStartsFromTheFirstPoint) {
    qvxRect r;
    EXPECT_TRUE(r.IsClean());
    // The first point becomes both corners of the rectangle instead of stretching a box that
    // starts at zero.
    r.Encapsulate(5, 7);
    EXPECT_FALSE(r.IsClean());
    EXPECT_EQ(r.x1, 5);
    EXPECT_EQ(r.x2, 5);
    r.Encapsulate(-1, 9);
    r.Encapsulate(3, -2);
    EXPECT_EQ(r.x1, -1);
    EXPECT_EQ(r.y1, -2);
    EXPECT_EQ(r.x2, 5);
    EXPECT_EQ(r.y2, 9);
    // Clear makes the rectangle clean again, so the next point starts a new box instead of
    // extending the old one.
    r.Clear();
    r.Encapsulate(100, 100);
    EXPECT_EQ(r.x1, 100);
    EXPECT_EQ(r.y1, 100);
}

// The left and top edges count as inside; the right and bottom edges do not.
TEST(RectTest, TestPointIsHalfOpen) {
    qvxRect r(10, 20, 30, 40);
    struct Case { float x, y; bool inside; };
    const Case cases[] = {
        {10, 20, true}, {29.99f, 39.99f, true}, {30, 25, false}, {15, 40, false},
        {9.99f, 25, false}, {15, 19.99f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.TestPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(RectTest, IntersectNeedsOverlap) {
    qvxRect r(0, 0, 10, 10);
    struct Case { qvxRect other; bool overlaps; };
    const Case cases[] = {
        {qvxRect(10, 0, 20, 10), false},  // touches the right edge
        {qvxRect(0, 10, 10, 20), false},  // touches the bottom edge
        {qvxRect(9, 9, 20, 20), true},
        {qvxRect(2, 2, 3, 3), true},      // inside
        {qvxRect(-5, -5, 20, 20), true},  // around
        {qvxRect(0, 11, 10, 20), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.Intersect(c.other), c.overlaps) << c.other.x1 << "," << c.other.y1;
        // Overlap is checked in both directions, so the result must not depend on which rectangle
        // is tested against which.
        EXPECT_EQ(c.other.Intersect(r), c.overlaps);
    }
}

}  // namespace
