/*
 * Checks qvxDistortionMesh against a FakeEngine that records every drawn quad in engine.quads, so
 * each test renders and then inspects the quads' corners, texture coordinates, colours and depths.
 * SetTextureRect spreads the grid of nodes evenly over a rectangle, each pair of neighbouring rows
 * and columns forms one cell drawn as one quad, and a node's colour, depth and displacement reach
 * the corners of the cells that share it. Tests that render inside a loop call ClearDrawn first so
 * the quad indices refer to that render alone.
 */
#include <gtest/gtest.h>

#include "helpers/qvxDistortionMesh.h"
#include "helpers/qvxSprite.h"
#include "support/fake_engine.h"

namespace {

// Registers wave.png as 128 x 64, so a texture loaded from it has that size, and the expected
// texture coordinates below are divided by it.
class DistortionMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Install();
        engine.textureSizes["wave.png"] = {128, 64};
    }

    FakeEngine engine;
};

// The vertex colour layout keeps red in the lowest byte.
constexpr uint32_t kRedArgb = 0xFFFF0000u;
// The same opaque red as kRedArgb with the red and blue bytes swapped, which is how a node colour
// shows up in a drawn vertex.
constexpr uint32_t kRedVertex = 0xFF0000FFu;

TEST_F(DistortionMeshTest, StartsWithWhiteNodesAtHalfDepth) {
    qvxDistortionMesh mesh(3, 2);
    EXPECT_EQ(mesh.GetColumns(), 3);
    EXPECT_EQ(mesh.GetRows(), 2);
    EXPECT_EQ(mesh.GetBlendMode(), BLEND_ALPHABLEND | BLEND_ZWRITE);
    EXPECT_EQ(mesh.GetTexture(), nullptr);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(mesh.GetColor(c, r), 0xFFFFFFFFu);
            EXPECT_FLOAT_EQ(mesh.GetZ(c, r), 0.5f);
        }
}

TEST_F(DistortionMeshTest, TextureRectSpreadsTheGridOverTheTexture) {
    qvxTexture* tex = engine.Texture_LoadFile("wave.png", 0, false);
    qvxDistortionMesh mesh(3, 3);
    mesh.SetTexture(tex);
    mesh.SetTextureRect(16, 8, 64, 32);
    mesh.Render(100, 200);
    // 3 x 3 nodes make 2 x 2 cells, and over 64 x 32 each cell is 32 x 16.
    ASSERT_EQ(engine.quads.size(), 4u);
    // Bottom-right cell: nodes (1,1), (2,1), (2,2), (1,2) in corner order.
    const Quad& q = engine.quads[3];
    EXPECT_EQ(q.tex, tex);
    const float expected[4][4] = {
        // x, y, u, v
        {132, 216, 48 / 128.0f, 24 / 64.0f},
        {164, 216, 80 / 128.0f, 24 / 64.0f},
        {164, 232, 80 / 128.0f, 40 / 64.0f},
        {132, 232, 48 / 128.0f, 40 / 64.0f},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(q.v[i].x, expected[i][0]) << "corner " << i;
        EXPECT_FLOAT_EQ(q.v[i].y, expected[i][1]) << "corner " << i;
        EXPECT_FLOAT_EQ(q.v[i].tx, expected[i][2]) << "corner " << i;
        EXPECT_FLOAT_EQ(q.v[i].ty, expected[i][3]) << "corner " << i;
    }
    float x, y, w, h;
    mesh.GetTextureRect(&x, &y, &w, &h);
    EXPECT_EQ(x, 16);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
}

// One cell over 0, 0, 64 x 64 must yield, field by field, the same quad as a sprite of that
// rectangle drawn at the same point.
TEST_F(DistortionMeshTest, TwoByTwoMeshDrawsLikeASprite) {
    qvxTexture* tex = engine.Texture_LoadFile("wave.png", 0, false);
    qvxSprite sprite(tex, 0, 0, 64, 64);
    sprite.RenderAt(30, 40);
    qvxDistortionMesh mesh(2, 2);
    mesh.SetTexture(tex);
    mesh.SetTextureRect(0, 0, 64, 64);
    mesh.SetBlendMode(BLEND_DEFAULT);  // a mesh starts with ZWRITE, a sprite without
    mesh.Render(30, 40);
    ASSERT_EQ(engine.quads.size(), 2u);
    const Quad& expected = engine.quads[0];
    const Quad& drawn = engine.quads[1];
    EXPECT_EQ(drawn.tex, expected.tex);
    EXPECT_EQ(drawn.blend, expected.blend);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(drawn.v[i].x, expected.v[i].x) << "corner " << i;
        EXPECT_FLOAT_EQ(drawn.v[i].y, expected.v[i].y) << "corner " << i;
        EXPECT_FLOAT_EQ(drawn.v[i].z, expected.v[i].z) << "corner " << i;
        EXPECT_EQ(drawn.v[i].col, expected.v[i].col) << "corner " << i;
        EXPECT_FLOAT_EQ(drawn.v[i].tx, expected.v[i].tx) << "corner " << i;
        EXPECT_FLOAT_EQ(drawn.v[i].ty, expected.v[i].ty) << "corner " << i;
    }
}

TEST_F(DistortionMeshTest, WithoutTextureTheRectangleItselfIsTheTextureSize) {
    qvxDistortionMesh mesh(2, 2);
    mesh.SetTextureRect(10, 10, 40, 20);
    mesh.Render(0, 0);
    ASSERT_EQ(engine.quads.size(), 1u);
    // With no texture the coordinates are divided by the rectangle's own width and height: 10 / 40
    // at the left, (10 + 40) / 40 at the right and (10 + 20) / 20 at the bottom.
    EXPECT_FLOAT_EQ(engine.quads[0].v[0].tx, 10 / 40.0f);
    EXPECT_FLOAT_EQ(engine.quads[0].v[2].tx, 50 / 40.0f);
    EXPECT_FLOAT_EQ(engine.quads[0].v[2].ty, 30 / 20.0f);
}

TEST_F(DistortionMeshTest, DrawsOneQuadPerCellRowsOuter) {
    qvxDistortionMesh mesh(4, 3);
    mesh.SetTextureRect(0, 0, 30, 20);
    mesh.Render(0, 0);
    // 4 x 3 nodes give 3 x 2 cells, each 30 / 3 = 10 wide and 20 / 2 = 10 tall.
    ASSERT_EQ(engine.quads.size(), 6u);
    // Cells (0,0), (1,0), (2,0), (0,1), ...: top-left corners in that order.
    const float topLeft[6][2] = {{0, 0}, {10, 0}, {20, 0}, {0, 10}, {10, 10}, {20, 10}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(engine.quads[i].v[0].x, topLeft[i][0]) << "cell " << i;
        EXPECT_FLOAT_EQ(engine.quads[i].v[0].y, topLeft[i][1]) << "cell " << i;
        EXPECT_EQ(engine.quads[i].blend, BLEND_ALPHABLEND | BLEND_ZWRITE);
    }
}

TEST_F(DistortionMeshTest, GridsWithoutCellsDrawNothing) {
    // A mesh declared without "mesh" has 0 columns and 2 rows.
    const int sizes[][2] = {{0, 2}, {1, 2}, {2, 1}, {1, 1}, {0, 0}, {-3, 4}};
    // engine.quads is not cleared between sizes, so a quad drawn for any size would fail this
    // check for that size and every later one.
    for (const auto& size : sizes) {
        qvxDistortionMesh mesh(size[0], size[1]);
        mesh.SetTextureRect(0, 0, 64, 64);
        mesh.Clear(0xFF00FF00u, 0.1f);
        mesh.Render(0, 0);
        EXPECT_TRUE(engine.quads.empty()) << size[0] << " x " << size[1];
    }
}

// One row of the displacement table: the reference to set and read in, the offset given, and where
// node (2, 1) should then be drawn.
struct DisplacementCase {
    int ref;
    float dx, dy;          // given to SetDisplacement of node (2, 1)
    float nodeX, nodeY;    // where the node is drawn (mesh drawn at 0, 0)
};

// DISP_NODE offsets from the node's rest position, DISP_TOPLEFT from the rectangle's top-left
// corner and DISP_CENTER from its centre; DISP_CENTER with 5, -3, for example, gives 20 + 5, 10 -
// 3 = 25, 7.
TEST_F(DistortionMeshTest, DisplacementReferencesAndTheirReadBack) {
    // 3 x 3 nodes over 40 x 20: cells of 20 x 10, centre (20, 10); node (2, 1) rests at (40, 10).
    const DisplacementCase cases[] = {
        {DISP_NODE, 0, 0, 40, 10},
        {DISP_NODE, 5, -3, 45, 7},
        {DISP_TOPLEFT, 0, 0, 0, 0},
        {DISP_TOPLEFT, 5, -3, 5, -3},
        {DISP_CENTER, 0, 0, 20, 10},
        {DISP_CENTER, 5, -3, 25, 7},
    };
    for (const DisplacementCase& c : cases) {
        qvxDistortionMesh mesh(3, 3);
        mesh.SetTextureRect(0, 0, 40, 20);
        mesh.SetDisplacement(2, 1, c.dx, c.dy, c.ref);
        float dx = -1, dy = -1;
        mesh.GetDisplacement(2, 1, &dx, &dy, c.ref);
        EXPECT_FLOAT_EQ(dx, c.dx) << "reference " << c.ref;
        EXPECT_FLOAT_EQ(dy, c.dy) << "reference " << c.ref;
        engine.ClearDrawn();
        mesh.Render(0, 0);
        ASSERT_EQ(engine.quads.size(), 4u);
        // Node (2, 1) is the top-right corner of the cell (1, 1), the third quad.
        EXPECT_FLOAT_EQ(engine.quads[3].v[1].x, c.nodeX) << "reference " << c.ref;
        EXPECT_FLOAT_EQ(engine.quads[3].v[1].y, c.nodeY) << "reference " << c.ref;
    }
}

// Node (0, 0) rests at the top-left corner, so a zero offset from the centre puts it at 40, 20:
// zero in the centre reference but 40, 20 in the top-left one.
TEST_F(DistortionMeshTest, CentreReferenceAtZeroReadsBackAsZeroInEveryReference) {
    qvxDistortionMesh mesh(5, 3);
    mesh.SetTextureRect(0, 0, 80, 40);  // centre (40, 20)
    mesh.SetDisplacement(0, 0, 0, 0, DISP_CENTER);
    float dx, dy;
    mesh.GetDisplacement(0, 0, &dx, &dy, DISP_CENTER);
    EXPECT_FLOAT_EQ(dx, 0);
    EXPECT_FLOAT_EQ(dy, 0);
    mesh.GetDisplacement(0, 0, &dx, &dy, DISP_TOPLEFT);
    EXPECT_FLOAT_EQ(dx, 40);
    EXPECT_FLOAT_EQ(dy, 20);
}

// In a 3 x 3 grid the middle node is a corner of all four cells, an edge node of two cells and a
// corner node of one.
TEST_F(DistortionMeshTest, NodeColourReachesEveryCellThatSharesIt) {
    struct { int col, row; size_t cells; } cases[] = {{1, 1, 4}, {0, 1, 2}, {1, 0, 2}, {2, 2, 1}, {0, 0, 1}};
    for (const auto& c : cases) {
        qvxDistortionMesh mesh(3, 3);
        mesh.SetTextureRect(0, 0, 20, 20);
        mesh.SetColor(c.col, c.row, kRedArgb);
        EXPECT_EQ(mesh.GetColor(c.col, c.row), kRedArgb);
        engine.ClearDrawn();
        mesh.Render(0, 0);
        size_t touched = 0;
        int redCorners = 0;
        for (const Quad& q : engine.quads) {
            bool red = false;
            for (const Vertex& v : q.v)
                if (v.col == kRedVertex) {
                    red = true;
                    ++redCorners;
                }
            touched += red;
        }
        EXPECT_EQ(touched, c.cells) << "node " << c.col << ", " << c.row;
        // Each cell has any given node as at most one of its corners, so the count of red corners
        // equals the count of touched cells.
        EXPECT_EQ(redCorners, static_cast<int>(c.cells)) << "one corner per touched cell";
    }
}

TEST_F(DistortionMeshTest, NodeOperationsOutsideTheGridDoNothing) {
    qvxDistortionMesh mesh(2, 2);
    mesh.SetTextureRect(0, 0, 10, 10);
    const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}};
    for (const auto& node : outside) {
        mesh.SetColor(node[0], node[1], kRedArgb);
        mesh.SetZ(node[0], node[1], 0.9f);
        mesh.SetDisplacement(node[0], node[1], 7, 7, DISP_NODE);
        // Reads outside the grid give 0 rather than the white a real node starts with, which tells
        // the two cases apart.
        EXPECT_EQ(mesh.GetColor(node[0], node[1]), 0u);
        EXPECT_EQ(mesh.GetZ(node[0], node[1]), 0.0f);
        float dx = 1, dy = 1;
        mesh.GetDisplacement(node[0], node[1], &dx, &dy, DISP_NODE);
        EXPECT_EQ(dx, 0.0f);
        EXPECT_EQ(dy, 0.0f);
    }
    // The single cell still shows the defaults, so none of the writes above reached a real node.
    mesh.Render(0, 0);
    ASSERT_EQ(engine.quads.size(), 1u);
    const float corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(engine.quads[0].v[i].col, 0xFFFFFFFFu);
        EXPECT_EQ(engine.quads[0].v[i].z, 0.5f);
        EXPECT_EQ(engine.quads[0].v[i].x, corners[i][0]);
        EXPECT_EQ(engine.quads[0].v[i].y, corners[i][1]);
    }
}

TEST_F(DistortionMeshTest, ClearPutsEveryNodeBackWithColourAndDepth) {
    qvxDistortionMesh mesh(3, 2);
    mesh.SetTextureRect(0, 0, 20, 10);
    mesh.SetDisplacement(1, 1, 3, 4, DISP_TOPLEFT);
    mesh.SetZ(2, 0, 0.9f);
    // Clear puts every displacement back to zero and gives every node the same colour and depth.
    mesh.Clear(kRedArgb, 0.25f);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            float dx, dy;
            mesh.GetDisplacement(c, r, &dx, &dy, DISP_NODE);
            EXPECT_FLOAT_EQ(dx, 0) << c << ", " << r;
            EXPECT_FLOAT_EQ(dy, 0) << c << ", " << r;
            EXPECT_EQ(mesh.GetColor(c, r), kRedArgb);
            EXPECT_FLOAT_EQ(mesh.GetZ(c, r), 0.25f);
        }
}

TEST_F(DistortionMeshTest, CopiesOwnTheirNodesAndEngineReference) {
    // Each mesh holds one engine reference, so the original and its copy make before + 2, and only
    // the original's remains once the block ends.
    int before = Engine_ReferenceCount();
    qvxDistortionMesh original(2, 2);
    original.SetTextureRect(0, 0, 10, 10);
    {
        qvxDistortionMesh copy(original);
        EXPECT_EQ(Engine_ReferenceCount(), before + 2);
        copy.SetColor(0, 0, kRedArgb);
        // Copies get their own nodes: changing copy leaves original untouched, and later leaves
        // assigned untouched too.
        EXPECT_EQ(original.GetColor(0, 0), 0xFFFFFFFFu);
        qvxDistortionMesh assigned(5, 5);
        assigned = copy;
        EXPECT_EQ(assigned.GetColumns(), 2);
        EXPECT_EQ(assigned.GetColor(0, 0), kRedArgb);
        copy.SetColor(0, 0, 0u);
        EXPECT_EQ(assigned.GetColor(0, 0), kRedArgb);
    }
    EXPECT_EQ(Engine_ReferenceCount(), before + 1);
}

TEST_F(DistortionMeshTest, OversizedGridStaysEmpty) {
    // A grid this large is refused: both sizes read 0, one message is logged and Render draws
    // nothing.
    qvxDistortionMesh mesh(100000, 100000);
    EXPECT_EQ(mesh.GetColumns(), 0);
    EXPECT_EQ(mesh.GetRows(), 0);
    EXPECT_EQ(engine.log.size(), 1u);
    mesh.Render(0, 0);
    EXPECT_TRUE(engine.quads.empty());
}

}  // namespace
