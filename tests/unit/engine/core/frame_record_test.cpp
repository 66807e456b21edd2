// A recorded screen frame: the same calls compare equal, any difference in a
// call, a value or a vertex does not, and runs of one state share a command.
#include "engine/core/frame_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

Vertex V(float x, float y, uint32_t col = 0xFFFFFFFFu) { return Vertex{x, y, 0.0f, col, 0.0f, 0.0f}; }

struct Calls {
    float x = 10.0f;
    uint32_t col = 0xFF00FF00u;
    unsigned texture = 7;
    int blend = BLEND_DEFAULT;
    int kind = PRIM_QUADS;
    uint32_t clear = 0xFF000000u;
    int clipWidth = 100;
    float lineWidth = 1.0f;
    bool perspective = false;
    int batchCount = 1;
    bool bindGiven = true;
};

FrameRecord Record(const Calls& c) {
    FrameRecord r;
    r.AddClear(c.clear);
    if (c.perspective) r.AddPerspective3D();
    else r.AddOrtho2D();
    r.AddClip(0, 0, c.clipWidth, 50);
    const Vertex quad[8] = {V(c.x, 0, c.col), V(c.x + 5, 0, c.col), V(c.x + 5, 5, c.col), V(c.x, 5, c.col),
                            V(1, 1),          V(2, 1),              V(2, 2),              V(1, 2)};
    r.AddPrimitive(c.kind, c.texture, c.blend, quad, c.kind == PRIM_QUADS ? 4 : 3);
    r.AddLineWidth(c.lineWidth);
    r.AddBindTexture(c.texture, c.bindGiven);
    r.AddOpenBatch(PRIM_QUADS, 0, BLEND_DEFAULT);
    r.AddCloseBatch(c.batchCount, quad, 4 * c.batchCount);
    return r;
}

TEST(FrameRecord, TheSameCallsCompareEqualAndAnyDifferenceDoesNot) {
    const FrameRecord reference = Record(Calls{});
    EXPECT_TRUE(Record(Calls{}).SameAs(reference));

    Calls zero;
    zero.x = 0.0f;
    const FrameRecord zeroRecord = Record(zero);
    struct Case {
        const char* what;
        std::function<void(Calls&)> change;
        const FrameRecord* against;
    };
    const Case cases[] = {
        {"a vertex position", [](Calls& c) { c.x = 10.5f; }, &reference},
        {"a vertex colour", [](Calls& c) { c.col = 0xFE00FF00u; }, &reference},
        {"the texture", [](Calls& c) { c.texture = 8; }, &reference},
        {"the blend mode", [](Calls& c) { c.blend = BLEND_COLORADD; }, &reference},
        {"the primitive kind", [](Calls& c) { c.kind = PRIM_TRIPLES; }, &reference},
        {"the clear colour", [](Calls& c) { c.clear = 0xFF000001u; }, &reference},
        {"the clip", [](Calls& c) { c.clipWidth = 101; }, &reference},
        {"the line width", [](Calls& c) { c.lineWidth = 1.5f; }, &reference},
        {"the projection", [](Calls& c) { c.perspective = true; }, &reference},
        {"a batch's count", [](Calls& c) { c.batchCount = 2; }, &reference},
        {"a bind without a texture", [](Calls& c) { c.bindGiven = false; }, &reference},
        // Bit for bit: a needless present at worst, never a missed one.
        {"minus zero against zero", [](Calls& c) { c.x = -0.0f; }, &zeroRecord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls changed;
        c.change(changed);
        const FrameRecord other = Record(changed);
        EXPECT_FALSE(other.SameAs(*c.against));
        EXPECT_TRUE(other.SameAs(Record(changed)));
    }

    // One call more, or the same calls in another order.
    FrameRecord longer = Record(Calls{});
    longer.AddOrtho2D();
    EXPECT_FALSE(longer.SameAs(reference));
    FrameRecord a, b;
    a.AddClear(1);
    a.AddOrtho2D();
    b.AddOrtho2D();
    b.AddClear(1);
    EXPECT_FALSE(a.SameAs(b));
    // A NaN width compares by its bits like any other value.
    FrameRecord nan1, nan2;
    nan1.AddLineWidth(std::numeric_limits<float>::quiet_NaN());
    nan2.AddLineWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(nan1.SameAs(nan2));  // same bits: the same call
}

TEST(FrameRecord, RunsOfOneStateShareACommandAndAnyOtherCallEndsThem) {
    FrameRecord r;
    const Vertex quad[4] = {V(0, 0), V(1, 0), V(1, 1), V(0, 1)};
    for (int i = 0; i < 3; ++i) r.AddPrimitive(PRIM_QUADS, 5, BLEND_DEFAULT, quad, 4);
    ASSERT_EQ(1u, r.Commands().size());
    EXPECT_EQ(12u, r.Commands()[0].vertexCount);
    r.AddPrimitive(PRIM_QUADS, 6, BLEND_DEFAULT, quad, 4);  // another texture
    r.AddPrimitive(PRIM_QUADS, 6, 0, quad, 4);              // another blend mode
    r.AddPrimitive(PRIM_LINES, 6, 0, quad, 2);              // another kind
    r.AddClear(0);
    r.AddPrimitive(PRIM_LINES, 6, 0, quad, 2);              // after another call
    ASSERT_EQ(6u, r.Commands().size());
    EXPECT_EQ(12u, r.Commands()[1].firstVertex);
    EXPECT_EQ(2u, r.Commands()[5].vertexCount);
    EXPECT_EQ(r.VertexAt(r.Commands()[5].firstVertex)->x, 0.0f);

    // Once sent to GL, a run is not grown any more.
    r.CloseRuns();
    r.AddPrimitive(PRIM_LINES, 6, 0, quad, 2);
    ASSERT_EQ(7u, r.Commands().size());

    FrameRecord empty;
    EXPECT_FALSE(r.SameAs(empty));
    r.Clear();
    EXPECT_TRUE(r.Empty());
    EXPECT_TRUE(r.SameAs(empty));
}

}  // namespace
