// The Megaminx model: orders of its moves, WCA scrambles undone by their
// inverse, pieces that stay pieces, and where single moves send stickers,
// worked out by hand from the header's layout (which face is where in the
// flowers, which stickers touch which neighbour).
#include "puzzles/megaminx_model.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/catalogue.h"
#include "puzzles/wca_forms.h"
#include "support/test_random.h"

namespace {

std::vector<int> Colours(const CMegaminxModel& puzzle) {
    std::vector<int> colours;
    for (int face = 0; face < MEGAMINX_FACES; ++face)
        for (int index = 0; index < CMegaminxModel::kStickers; ++index)
            colours.push_back(puzzle.Sticker(face, index));
    return colours;
}

bool IsSolved(const CMegaminxModel& puzzle) { return Colours(puzzle) == Colours(CMegaminxModel()); }

std::string Inverse(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> moves;
    std::string move;
    while (in >> move) {
        if (move == "U") {
            move = "U'";
        } else if (move == "U'") {
            move = "U";
        } else {
            move = move.substr(0, 1) + (move.substr(1) == "++" ? "--" : "++");
        }
        moves.push_back(move);
    }
    std::string inverse;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) inverse += *it + " ";
    return inverse;
}

TEST(MegaminxModel, EachMoveComesBackAfterFiveAndIsUndoneByItsInverse) {
    for (const std::string move : {"R++", "R--", "D++", "D--", "U", "U'"}) {
        CMegaminxModel puzzle;
        for (int time = 1; time < 5; ++time) {
            ASSERT_TRUE(puzzle.Apply(move));
            EXPECT_FALSE(IsSolved(puzzle)) << move << " x" << time;
        }
        ASSERT_TRUE(puzzle.Apply(move));
        EXPECT_TRUE(IsSolved(puzzle)) << move << " x5";

        ASSERT_TRUE(puzzle.Apply(move + " " + Inverse(move)));
        EXPECT_TRUE(IsSolved(puzzle)) << move;
    }
}

// After one move, a face shows `kept` on the stickers `keptAt` (those of the
// layer that stays, or the face's own) and `rest` on all its others.
TEST(MegaminxModel, OneMoveSendsEachFaceWhereTheGeometrySays) {
    struct Case {
        const char* move;
        int face;
        std::set<int> keptAt;
        int kept, rest;
    };
    const std::set<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::set<int> nextToMiddle = {5, 6, 7};
    const Case cases[] = {
        // U, clockwise from above: each upper petal's edge with U takes the
        // colour of the petal anticlockwise from it.
        {"U", MEGAMINX_U, all, MEGAMINX_U, -1},
        {"U", MEGAMINX_F, nextToMiddle, MEGAMINX_R, MEGAMINX_F},
        {"U", MEGAMINX_R, nextToMiddle, MEGAMINX_BR, MEGAMINX_R},
        {"U", MEGAMINX_L, nextToMiddle, MEGAMINX_F, MEGAMINX_L},
        {"U", MEGAMINX_D, all, MEGAMINX_D, -1},
        {"U", MEGAMINX_B, all, MEGAMINX_B, -1},
        // D++, clockwise from below by two fifths: every face but U's layer
        // goes two places anticlockwise seen from above (F to BR).
        {"D++", MEGAMINX_U, all, MEGAMINX_U, -1},
        {"D++", MEGAMINX_BR, nextToMiddle, MEGAMINX_BR, MEGAMINX_F},
        {"D++", MEGAMINX_F, nextToMiddle, MEGAMINX_F, MEGAMINX_BL},
        {"D++", MEGAMINX_B, all, MEGAMINX_DR, -1},
        {"D++", MEGAMINX_D, all, MEGAMINX_D, -1},
        // R++, clockwise from DBR: seen from L the faces round it (U, F, DL,
        // DBL, BL clockwise) go two places anticlockwise. U touches L along
        // its corners 3 and 4, F along its corners 1 and 2, DL along its
        // corners 4 and 0.
        {"R++", MEGAMINX_L, all, MEGAMINX_L, -1},
        {"R++", MEGAMINX_U, {7, 8, 9}, MEGAMINX_U, MEGAMINX_DL},
        {"R++", MEGAMINX_F, {3, 4, 5}, MEGAMINX_F, MEGAMINX_DBL},
        {"R++", MEGAMINX_DL, {9, 10, 1}, MEGAMINX_DL, MEGAMINX_BL},
        {"R++", MEGAMINX_DBR, all, MEGAMINX_DBR, -1},
    };
    for (const Case& c : cases) {
        CMegaminxModel puzzle;
        ASSERT_TRUE(puzzle.Apply(c.move));
        for (int index = 0; index < CMegaminxModel::kStickers; ++index)
            EXPECT_EQ(puzzle.Sticker(c.face, index), c.keptAt.count(index) ? c.kept : c.rest)
                << c.move << ", face " << c.face << ", sticker " << index;
    }
}

// A face turned in place moves its stickers round the order they are
// numbered in: a fifth clockwise takes each one two places on.
TEST(MegaminxModel, AFaceTurnedInPlaceMovesItsStickersClockwiseAsNumbered) {
    struct Case {
        const char* move;
        int face;
        int places;
    };
    const Case cases[] = {{"U", MEGAMINX_U, 2},
                          {"U'", MEGAMINX_U, 8},
                          {"D++", MEGAMINX_D, 4},
                          {"D--", MEGAMINX_D, 6},
                          {"R++", MEGAMINX_DBR, 4}};
    for (const Case& c : cases) {
        CMegaminxModel puzzle;
        // Mixed colours on every face first, so that a turn shows.
        ASSERT_TRUE(puzzle.Apply("R++ D-- R-- U D++ R++ U' D++"));
        CMegaminxModel turned = puzzle;
        ASSERT_TRUE(turned.Apply(c.move));
        EXPECT_EQ(turned.Sticker(c.face, 0), puzzle.Sticker(c.face, 0));
        for (int index = 1; index <= 10; ++index)
            EXPECT_EQ(turned.Sticker(c.face, (index - 1 + c.places) % 10 + 1),
                      puzzle.Sticker(c.face, index))
                << c.move << ", sticker " << index;
    }
}

// Centres stay centres, corners corners and edges edges: after any scramble
// each colour is on one centre, five corner stickers and five edge stickers.
void ExpectPiecesKeptTheirKinds(const CMegaminxModel& puzzle, const std::string& scramble) {
    std::vector<int> centres(MEGAMINX_FACES), corners(MEGAMINX_FACES), edges(MEGAMINX_FACES);
    for (int face = 0; face < MEGAMINX_FACES; ++face) {
        for (int index = 0; index < CMegaminxModel::kStickers; ++index) {
            const int colour = puzzle.Sticker(face, index);
            ASSERT_GE(colour, 0);
            ASSERT_LT(colour, MEGAMINX_FACES);
            std::vector<int>& kind = index == 0 ? centres : index % 2 ? corners : edges;
            ++kind[colour];
        }
    }
    for (int colour = 0; colour < MEGAMINX_FACES; ++colour) {
        EXPECT_EQ(centres[colour], 1) << "colour " << colour << " after " << scramble;
        EXPECT_EQ(corners[colour], 5) << "colour " << colour << " after " << scramble;
        EXPECT_EQ(edges[colour], 5) << "colour " << colour << " after " << scramble;
    }
}

TEST(MegaminxModel, AWcaScrambleKeepsEveryPieceAndItsInverseSolvesIt) {
    TestRandom random;
    random.Seed(9);
    for (int i = 0; i < 4; ++i) {
        const std::string scramble = MegaminxScramble(random.Function());
        CMegaminxModel puzzle;
        ASSERT_TRUE(puzzle.Apply(scramble)) << scramble;
        EXPECT_FALSE(IsSolved(puzzle));
        ExpectPiecesKeptTheirKinds(puzzle, scramble);
        ASSERT_TRUE(puzzle.Apply(Inverse(scramble)));
        EXPECT_TRUE(IsSolved(puzzle)) << scramble;
    }
}

TEST(MegaminxModel, ReadsTheScrambleAsTheBoxShowsItOnSevenLines) {
    TestRandom random;
    random.Seed(10);
    const std::string scramble = MegaminxScramble(random.Function());
    CMegaminxModel oneLine, sevenLines;
    ASSERT_TRUE(oneLine.Apply(scramble));
    ASSERT_TRUE(sevenLines.Apply(ScrambleForDisplay(PUZZLE_MEGAMINX, scramble)));
    EXPECT_EQ(Colours(sevenLines), Colours(oneLine));
}

TEST(MegaminxModel, ATextItCannotReadIsRefusedAndChangesNothing) {
    for (const char* text :
         {"n/a", "R+", "R+++", "D-", "U2", "U''", "L++", "F", "R++ D-- X", "r++", "R ++"}) {
        CMegaminxModel puzzle;
        ASSERT_TRUE(puzzle.Apply("R++ D--"));
        const std::vector<int> before = Colours(puzzle);
        EXPECT_FALSE(puzzle.Apply(text)) << text;
        EXPECT_EQ(Colours(puzzle), before) << text;
    }
    CMegaminxModel puzzle;
    EXPECT_TRUE(puzzle.Apply(""));
    EXPECT_TRUE(IsSolved(puzzle));
    EXPECT_EQ(puzzle.Sticker(MEGAMINX_FACES, 0), -1);
    EXPECT_EQ(puzzle.Sticker(0, CMegaminxModel::kStickers), -1);
    EXPECT_EQ(puzzle.Sticker(-1, 0), -1);
}

}  // namespace
