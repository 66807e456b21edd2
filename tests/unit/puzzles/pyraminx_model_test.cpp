// The Pyraminx model: orders of known sequences, tips that turn alone, and
// agreement with the random-state scrambler's pieces, read through a table of
// where each piece's stickers lie in the net (the header's layout).
#include "puzzles/pyraminx_model.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "puzzles/pyraminx_solver.h"
#include "puzzles/scramble.h"
#include "support/test_random.h"

namespace {

std::vector<int> Colours(const CPyraminxModel& puzzle) {
    std::vector<int> colours;
    for (int face = 0; face < PYRAMINX_FACES; ++face)
        for (int index = 0; index < CPyraminxModel::kStickers; ++index)
            colours.push_back(puzzle.Sticker(face, index));
    return colours;
}

bool IsSolved(const CPyraminxModel& puzzle) { return Colours(puzzle) == Colours(CPyraminxModel()); }

std::string Inverse(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> moves;
    std::string move;
    while (in >> move) moves.push_back(move.size() == 2 ? move.substr(0, 1) : move + "'");
    std::string inverse;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) inverse += *it + " ";
    return inverse;
}

// Orders worked out by following the pieces: R U cycles five edges (and
// turns two axes), R U R' U' cycles three edges, R U R' U swaps two pairs of
// edges while U's axis turns twice.
TEST(PyraminxModel, KnownSequencesHaveTheirOrders) {
    struct Case {
        const char* moves;
        int order;
    };
    const Case cases[] = {{"U", 3},  {"L'", 3},   {"R", 3},         {"B", 3},       {"u", 3},
                          {"b'", 3}, {"R U", 15}, {"R U R' U'", 3}, {"R U R' U", 6}};
    for (const Case& c : cases) {
        CPyraminxModel puzzle;
        for (int time = 1; time < c.order; ++time) {
            ASSERT_TRUE(puzzle.Apply(c.moves));
            EXPECT_FALSE(IsSolved(puzzle)) << c.moves << " x" << time;
        }
        ASSERT_TRUE(puzzle.Apply(c.moves));
        EXPECT_TRUE(IsSolved(puzzle)) << c.moves << " x" << c.order;
    }
}

TEST(PyraminxModel, EveryMoveIsUndoneByItsInverse) {
    for (const char* move :
         {"U", "L", "R", "B", "u", "l", "r", "b", "U'", "L'", "R'", "B'", "u'", "l'", "r'", "b'"}) {
        CPyraminxModel puzzle;
        ASSERT_TRUE(puzzle.Apply(move));
        EXPECT_FALSE(IsSolved(puzzle)) << move;
        ASSERT_TRUE(puzzle.Apply(Inverse(move)));
        EXPECT_TRUE(IsSolved(puzzle)) << move;
    }
}

// A tip moves its three stickers and nothing else, so it can be turned
// before or after any other move and gives the same puzzle.
TEST(PyraminxModel, TipsTurnAloneAndCommuteWithEveryMove) {
    const char* const scramble = "R U' L B' U R' B L' U";
    for (const char* tip : {"u", "l", "r", "b"}) {
        CPyraminxModel turned;
        ASSERT_TRUE(turned.Apply(tip));
        int moved = 0;
        for (int face = 0; face < PYRAMINX_FACES; ++face)
            for (int index = 0; index < CPyraminxModel::kStickers; ++index)
                moved += turned.Sticker(face, index) != face;
        EXPECT_EQ(moved, 3) << tip;

        CPyraminxModel before, after;
        ASSERT_TRUE(before.Apply(std::string(tip) + " " + scramble));
        ASSERT_TRUE(after.Apply(std::string(scramble) + " " + tip));
        EXPECT_EQ(Colours(before), Colours(after)) << tip;
    }
}

// U turns clockwise seen from U: F's top third goes to L, R's to F.
TEST(PyraminxModel, UTurnsTheTopClockwiseSeenFromAbove) {
    CPyraminxModel puzzle;
    ASSERT_TRUE(puzzle.Apply("U"));
    for (int index : {0, 1, 2, 3})
        EXPECT_EQ(puzzle.Sticker(PYRAMINX_F, index), PYRAMINX_R) << index;
    for (int index : {4, 5, 6, 7, 8})
        EXPECT_EQ(puzzle.Sticker(PYRAMINX_F, index), PYRAMINX_F) << index;
    for (int index : {3, 4, 2, 7})
        EXPECT_EQ(puzzle.Sticker(PYRAMINX_L, index), PYRAMINX_F) << index;
    for (int index = 0; index < CPyraminxModel::kStickers; ++index)
        EXPECT_EQ(puzzle.Sticker(PYRAMINX_D, index), PYRAMINX_D) << index;
}

// Where each piece's stickers are, by the header's layout, for the solver's
// pieces (pyraminx_solver.h).
struct Slot {
    int face, index;
};

// The vertices U L R B: the faces round each, clockwise seen from it, with
// the tip's and the centre's sticker on each.
struct Corner {
    Slot tip[3];
    Slot centre[3];
};
const Corner kCorners[4] = {
    {{{PYRAMINX_F, 0}, {PYRAMINX_L, 4}, {PYRAMINX_R, 0}},
     {{PYRAMINX_F, 2}, {PYRAMINX_L, 3}, {PYRAMINX_R, 1}}},
    {{{PYRAMINX_F, 4}, {PYRAMINX_D, 0}, {PYRAMINX_L, 8}},
     {{PYRAMINX_F, 5}, {PYRAMINX_D, 1}, {PYRAMINX_L, 6}}},
    {{{PYRAMINX_F, 8}, {PYRAMINX_R, 8}, {PYRAMINX_D, 4}},
     {{PYRAMINX_F, 7}, {PYRAMINX_R, 6}, {PYRAMINX_D, 3}}},
    {{{PYRAMINX_L, 0}, {PYRAMINX_D, 8}, {PYRAMINX_R, 4}},
     {{PYRAMINX_L, 1}, {PYRAMINX_D, 6}, {PYRAMINX_R, 3}}},
};

// The edge places UL, RB, UR, LB, UB, LR: their stickers on the place's
// first and second face (the faces away from the vertices it does not touch,
// in the order U L R B).
const Slot kEdges[6][2] = {
    {{PYRAMINX_L, 7}, {PYRAMINX_F, 1}}, {{PYRAMINX_D, 7}, {PYRAMINX_R, 7}},
    {{PYRAMINX_R, 5}, {PYRAMINX_F, 3}}, {{PYRAMINX_D, 5}, {PYRAMINX_L, 5}},
    {{PYRAMINX_R, 2}, {PYRAMINX_L, 2}}, {{PYRAMINX_D, 2}, {PYRAMINX_F, 6}},
};

// A part turned by `thirds` clockwise: the sticker now on the k-th face
// round the vertex came from the face `thirds` before it.
void ExpectTurned(const CPyraminxModel& puzzle, const Slot (&slots)[3], int thirds,
                  const char* what, int vertex) {
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(puzzle.Sticker(slots[k].face, slots[k].index),
                  slots[(k - thirds % 3 + 3) % 3].face)
            << what << " of vertex " << vertex << " on face " << slots[k].face;
}

TEST(PyraminxModel, ARandomStateScrambleShowsThatStatesPieces) {
    CPyraminxSolver solver;
    for (uint32_t seed : {5u, 808u, 31337u, 4u}) {
        TestRandom random;
        random.Seed(seed);
        const PyraminxState state = RandomPyraminxState(random.Function());
        CPyraminxModel puzzle;
        ASSERT_TRUE(puzzle.Apply(solver.Scramble(state)));
        for (int vertex = 0; vertex < 4; ++vertex) {
            ExpectTurned(puzzle, kCorners[vertex].tip, state.tip[vertex], "tip", vertex);
            ExpectTurned(puzzle, kCorners[vertex].centre, state.axis[vertex], "centre", vertex);
        }
        for (int place = 0; place < 6; ++place) {
            const int edge = state.edge[place], flip = state.flip[place];
            const Slot first = kEdges[place][flip], second = kEdges[place][1 - flip];
            EXPECT_EQ(puzzle.Sticker(first.face, first.index), kEdges[edge][0].face)
                << "place " << place;
            EXPECT_EQ(puzzle.Sticker(second.face, second.index), kEdges[edge][1].face)
                << "place " << place;
        }
    }
}

TEST(PyraminxModel, ReadsTheClassicGeneratorsScrambles) {
    TestRandom random;
    random.Seed(77);
    CScramble classic(random.Function());
    for (int i = 0; i < 5; ++i) {
        const std::string text = classic.Generate(7);  // the Pyraminx
        CPyraminxModel puzzle;
        ASSERT_TRUE(puzzle.Apply(text)) << text;
        ASSERT_TRUE(puzzle.Apply(Inverse(text)));
        EXPECT_TRUE(IsSolved(puzzle)) << text;
    }
}

TEST(PyraminxModel, ATextItCannotReadIsRefusedAndChangesNothing) {
    for (const char* text : {"n/a", "F", "U2", "U''", "u '", "Uw", "R U x", "l r D", "'", "UL"}) {
        CPyraminxModel puzzle;
        ASSERT_TRUE(puzzle.Apply("R u'"));
        const std::vector<int> before = Colours(puzzle);
        EXPECT_FALSE(puzzle.Apply(text)) << text;
        EXPECT_EQ(Colours(puzzle), before) << text;
    }
    CPyraminxModel puzzle;
    EXPECT_TRUE(puzzle.Apply(""));
    EXPECT_TRUE(IsSolved(puzzle));
    EXPECT_EQ(puzzle.Sticker(4, 0), -1);
    EXPECT_EQ(puzzle.Sticker(0, 9), -1);
    EXPECT_EQ(puzzle.Sticker(-1, 0), -1);
}

}  // namespace
