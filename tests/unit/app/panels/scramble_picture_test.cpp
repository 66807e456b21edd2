// The scramble's picture: which texts give one, where each puzzle's stickers
// lie in its net and what colour they show, and how the panel fits a net into
// its box on whole window pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "app/panels/puzzle_nets.h"
#include "app/panels/scramble_picture.h"
#include "puzzles/catalogue.h"
#include "puzzles/cube_model.h"
#include "puzzles/megaminx_model.h"
#include "puzzles/square1_state.h"
#include "support/panel_test_support.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kYellow = 0xFFFFD500u, kGreen = 0xFF009E60u, kBlue = 0xFF0051BAu;
constexpr uint32_t kOrange = 0xFFFF5800u, kRed = 0xFFC41E3Au;

bool Contains(const PicturePolygon& polygon, float x, float y) {
    // Inside a convex polygon: on the same side of every edge.
    int sign = 0;
    for (int i = 0; i < polygon.count; ++i) {
        const int j = (i + 1) % polygon.count;
        const float cross =
            (polygon.x[j] - polygon.x[i]) * (y - polygon.y[i]) - (polygon.y[j] - polygon.y[i]) * (x - polygon.x[i]);
        const int side = cross > 0.0f ? 1 : cross < 0.0f ? -1 : 0;
        if (side == 0) continue;
        if (sign != 0 && side != sign) return false;
        sign = side;
    }
    return true;
}

// The colour drawn at (x, y), 0 for the background.
uint32_t ColourAt(const PuzzlePicture& picture, float x, float y) {
    for (const PicturePolygon& polygon : picture.polygons)
        if (Contains(polygon, x, y)) return polygon.argb;
    return 0;
}

void Centroid(const PicturePolygon& polygon, float* x, float* y) {
    *x = *y = 0.0f;
    for (int i = 0; i < polygon.count; ++i) *x += polygon.x[i], *y += polygon.y[i];
    *x /= static_cast<float>(polygon.count);
    *y /= static_cast<float>(polygon.count);
}

std::map<uint32_t, int> ColourCounts(const PuzzlePicture& picture) {
    std::map<uint32_t, int> counts;
    for (const PicturePolygon& polygon : picture.polygons) ++counts[polygon.argb];
    return counts;
}

TEST(PuzzlePicture, EachPuzzleDrawsItsScramblesAndRefusesWhatItCannotRead) {
    struct Case {
        int puzzle;
        const char* scramble;
        PictureOutcome outcome;
        size_t polygons;
    } cases[] = {
        {PUZZLE_2X2X2, "R U' F2", PICTURE_DRAWN, 24},
        {PUZZLE_3X3X3, "R U R' U'", PICTURE_DRAWN, 54},
        {PUZZLE_7X7X7, "3Rw 2U' Lw2", PICTURE_DRAWN, 294},
        {PUZZLE_3X3X3, "R U X", PICTURE_UNREADABLE, 0},
        {PUZZLE_2X2X2, "Rw", PICTURE_UNREADABLE, 0},
        {PUZZLE_MASTER_PYRAMORPHINX, "R U F'", PICTURE_DRAWN, 54},
        {PUZZLE_MASTER_PYRAMORPHINX, "n/a", PICTURE_NONE, 0},
        {PUZZLE_PYRAMINX, "U L' r b'", PICTURE_DRAWN, 36},
        {PUZZLE_PYRAMINX, "F", PICTURE_UNREADABLE, 0},
        {PUZZLE_MEGAMINX, "R++ D-- U'", PICTURE_DRAWN, 132},
        {PUZZLE_MEGAMINX, "n/a", PICTURE_NONE, 0},
        {PUZZLE_SQUARE_1, "(1,0)/ (0,-1)/", PICTURE_DRAWN, 0},
        {PUZZLE_SQUARE_1, "(2,0)/", PICTURE_UNREADABLE, 0},  // the slice through a corner
        {PUZZLE_MEGA, "n/a", PICTURE_NONE, 0},
        {PUZZLE_3X3X3, "", PICTURE_DRAWN, 54},  // solved
    };
    for (const Case& c : cases) {
        PuzzlePicture picture;
        EXPECT_EQ(c.outcome, MakePuzzlePicture(c.puzzle, c.scramble, &picture)) << c.puzzle << " " << c.scramble;
        if (c.outcome != PICTURE_DRAWN) {
            EXPECT_TRUE(picture.polygons.empty()) << c.scramble;
            continue;
        }
        if (c.polygons) {
            EXPECT_EQ(c.polygons, picture.polygons.size()) << c.scramble;
        }
        EXPECT_GT(picture.width, 0.0f);
        EXPECT_GT(picture.height, 0.0f);
        for (const PicturePolygon& polygon : picture.polygons)
            for (int i = 0; i < polygon.count; ++i) {
                EXPECT_GE(polygon.x[i], -0.001f) << c.scramble;
                EXPECT_LE(polygon.x[i], picture.width + 0.001f) << c.scramble;
                EXPECT_GE(polygon.y[i], -0.001f) << c.scramble;
                EXPECT_LE(polygon.y[i], picture.height + 0.001f) << c.scramble;
            }
    }
}

TEST(CubeNet, FacesLieAsTheStandardNetAndATurnMovesItsColumns) {
    // U above F; L, F, R, B left to right; D under F.
    struct Place {
        int face, x, y;
    } places[] = {{CUBE_U, 3, 0}, {CUBE_L, 0, 3}, {CUBE_F, 3, 3}, {CUBE_R, 6, 3}, {CUBE_B, 9, 3}, {CUBE_D, 3, 6}};
    for (const Place& p : places) {
        int x = -1, y = -1;
        CubeNetCell(3, p.face, 0, 0, &x, &y);
        EXPECT_EQ(p.x, x) << p.face;
        EXPECT_EQ(p.y, y) << p.face;
    }

    // R: F's right column shows D's yellow, U's the green of F, B's left
    // column (next to R) the white of U, D's right column the blue of B.
    CCubeModel cube(3);
    ASSERT_TRUE(cube.Apply("R"));
    const PuzzlePicture picture = CubeNet(cube);
    EXPECT_TRUE(picture.cells);
    EXPECT_EQ(12.0f, picture.width);
    EXPECT_EQ(9.0f, picture.height);
    struct Cell {
        int face, row, column;
        uint32_t colour;
    } cells[] = {{CUBE_F, 1, 2, kYellow}, {CUBE_F, 1, 1, kGreen}, {CUBE_U, 0, 2, kGreen}, {CUBE_U, 0, 0, kWhite},
                 {CUBE_B, 2, 0, kWhite},  {CUBE_B, 2, 1, kBlue},  {CUBE_D, 2, 2, kBlue},  {CUBE_R, 0, 0, kRed},
                 {CUBE_L, 1, 1, kOrange}};
    for (const Cell& c : cells) {
        int x = 0, y = 0;
        CubeNetCell(3, c.face, c.row, c.column, &x, &y);
        EXPECT_EQ(c.colour, ColourAt(picture, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f))
            << c.face << " " << c.row << " " << c.column;
    }
}

TEST(PyraminxNet, SolvedTopRowReadsLeftFaceTipOfFrontThenRightFace) {
    PuzzlePicture picture;
    ASSERT_EQ(PICTURE_DRAWN, MakePuzzlePicture(PUZZLE_PYRAMINX, "", &picture));
    for (const auto& [colour, count] : ColourCounts(picture)) EXPECT_EQ(9, count) << std::hex << colour;
    // The top third of the big triangle: L's five, F's tip, R's five.
    std::vector<std::pair<float, uint32_t>> top;
    for (const PicturePolygon& polygon : picture.polygons) {
        float x, y;
        Centroid(polygon, &x, &y);
        if (y < picture.height / 6.0f) top.push_back({x, polygon.argb});
    }
    std::sort(top.begin(), top.end());
    ASSERT_EQ(11u, top.size());
    const uint32_t red = 0xFFD0202Au;
    for (int i = 0; i < 11; ++i) EXPECT_EQ(i < 5 ? red : i == 5 ? kGreen : kBlue, top[static_cast<size_t>(i)].second) << i;
}

TEST(MegaminxNet, TwoFlowersWithFrontUnderUpAndBackUnderDown) {
    CMegaminxModel solved;
    const PuzzlePicture picture = MegaminxNet(solved);
    ASSERT_EQ(132u, picture.polygons.size());
    for (const auto& [colour, count] : ColourCounts(picture)) EXPECT_EQ(11, count) << std::hex << colour;
    // Faces are drawn centre first: U's flower (U, then BR, R, F, L, BL),
    // then D's (D, then DR, DBR, B, DBL, DL).
    auto centre = [&](int face) {
        float x, y;
        Centroid(picture.polygons[static_cast<size_t>(face * 11)], &x, &y);
        return std::make_pair(x, y);
    };
    const auto u = centre(0), f = centre(3), d = centre(6), b = centre(9), r = centre(2), dbr = centre(8);
    EXPECT_NEAR(u.first, f.first, 1e-4f);
    EXPECT_GT(f.second, u.second);  // F under U
    EXPECT_NEAR(u.second, d.second, 1e-4f);
    EXPECT_GT(d.first, u.first);  // D's flower to the right
    EXPECT_NEAR(d.first, b.first, 1e-4f);
    EXPECT_GT(b.second, d.second);  // B under D
    EXPECT_GT(r.first, u.first);    // R right of U
    EXPECT_GT(dbr.first, d.first);  // DBR right of D
    EXPECT_EQ(kWhite, picture.polygons[0].argb);
    EXPECT_EQ(0xFF008A3Eu, picture.polygons[33].argb);  // F green
}

TEST(Square1Net, SidesShowTheirColoursAndTheBottomIsSeenFromBelow) {
    const PuzzlePicture solved = Square1Net(Square1State::Solved());
    // The layers' centres: a layer reaches sqrt(2) x 1.22 from its centre,
    // and the second one begins 0.3 after the first.
    const float reach = std::sqrt(2.0f) * 1.22f;
    const float topX = reach, bottomX = 3.0f * reach + 0.3f, y = reach;
    struct Probe {
        float x, y;
        uint32_t colour;
        const char* where;
    } probes[] = {
        {topX, y - 0.5f, kYellow, "top layer, face"},
        {topX, y + 1.1f, kGreen, "top layer, front side"},
        {topX + 1.1f, y, kOrange, "top layer, right side"},
        {topX, y - 1.1f, kBlue, "top layer, back side"},
        {topX - 1.1f, y, kRed, "top layer, left side"},
        {bottomX, y - 0.5f, kWhite, "bottom layer, face"},
        {bottomX, y + 1.1f, kGreen, "bottom layer, front side"},
        {bottomX + 1.1f, y, kRed, "bottom layer seen from below: left side on the right"},
        {bottomX - 1.1f, y, kOrange, "bottom layer seen from below: right side on the left"},
    };
    for (const Probe& p : probes) EXPECT_EQ(p.colour, ColourAt(solved, p.x, p.y)) << p.where;

    // "/" turns the right half over: the top layer's right shows bottom
    // pieces, and the middle layer's front shows the back's colour there.
    Square1State turned = Square1State::Solved();
    SliceSquare1(turned);
    const PuzzlePicture sliced = Square1Net(turned);
    EXPECT_EQ(kWhite, ColourAt(sliced, topX + 0.5f, y)) << "top layer, right half";
    EXPECT_EQ(kYellow, ColourAt(sliced, topX - 0.5f, y)) << "top layer, left half";
    const float bar = sliced.height - 0.12f;
    EXPECT_EQ(kGreen, ColourAt(solved, topX + 0.8f, bar));
    EXPECT_EQ(kBlue, ColourAt(sliced, topX + 0.8f, bar));
    EXPECT_EQ(kGreen, ColourAt(sliced, topX - 0.8f, bar));
    // Its size does not follow the layers' shapes.
    EXPECT_EQ(solved.width, sliced.width);
    EXPECT_EQ(solved.height, sliced.height);
}

class ScramblePictureTest : public PanelTest {};

TEST_F(ScramblePictureTest, AnUnreadableScrambleIsLoggedOnceAndShowsNothing) {
    std::vector<std::string> lines;
    CScramblePicture picture([&lines](const std::string& line) { lines.push_back(line); });
    for (int frame = 0; frame < 3; ++frame) picture.Follow(PUZZLE_3X3X3, "R Q");
    EXPECT_FALSE(picture.HasPicture());
    ASSERT_EQ(1u, lines.size());
    EXPECT_EQ("(WW) Scramble picture: the 3x3x3 scramble \"R Q\" has a move the picture cannot follow; no picture",
              lines[0]);
    picture.Render(171, 194, 458, 144);
    EXPECT_TRUE(engine.quads.empty());
    picture.Follow(PUZZLE_MEGAMINX, "n/a");
    EXPECT_FALSE(picture.HasPicture());
    EXPECT_EQ(1u, lines.size());
    picture.Follow(PUZZLE_3X3X3, "R U");
    EXPECT_TRUE(picture.HasPicture());
}

TEST_F(ScramblePictureTest, ANetsCellsAreWholeWindowPixelsCentredInTheBox) {
    struct Case {
        int puzzle, scalePercent;
        float unit, x, y;
    } cases[] = {
        {PUZZLE_3X3X3, 100, 16.0f, 304.0f, 194.0f},  // 144 / 9 = 16 exactly
        {PUZZLE_7X7X7, 100, 6.0f, 316.0f, 203.0f},   // 144 / 21 = 6.86: 6 pixels
        {PUZZLE_7X7X7, 200, 6.5f, 309.0f, 198.0f},   // 13 window pixels; 197.75 to the pixel
        {PUZZLE_2X2X2, 150, 24.0f, 304.0f, 194.0f},
    };
    for (const Case& c : cases) {
        engine.numbers[STATE_PIXEL_SCALE] = c.scalePercent;
        CScramblePicture picture(nullptr);
        picture.Follow(c.puzzle, "R U");
        const CScramblePicture::Placement place = picture.Place(171, 194, 458, 144);
        EXPECT_FLOAT_EQ(c.unit, place.unit) << c.puzzle << " at " << c.scalePercent;
        EXPECT_FLOAT_EQ(c.x, place.x) << c.puzzle << " at " << c.scalePercent;
        EXPECT_FLOAT_EQ(c.y, place.y) << c.puzzle << " at " << c.scalePercent;
    }

    // Drawn: one untextured square per sticker, the cell less a gap of
    // two pixels (a tenth of 16, rounded) on its right and bottom.
    engine.numbers[STATE_PIXEL_SCALE] = 100;
    engine.quads.clear();
    CScramblePicture picture(nullptr);
    picture.Follow(PUZZLE_3X3X3, "");
    picture.Render(171, 194, 458, 144);
    ASSERT_EQ(54u, engine.quads.size());
    for (const Quad& quad : engine.quads) {
        EXPECT_EQ(nullptr, quad.tex);
        EXPECT_FLOAT_EQ(14.0f, quad.v[1].x - quad.v[0].x);
        EXPECT_FLOAT_EQ(14.0f, quad.v[2].y - quad.v[1].y);
    }
    EXPECT_FLOAT_EQ(304.0f + 48.0f, engine.quads[0].v[0].x);  // U's first sticker, one face in
    EXPECT_FLOAT_EQ(194.0f, engine.quads[0].v[0].y);
}

}  // namespace
