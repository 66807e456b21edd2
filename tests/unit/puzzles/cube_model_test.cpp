// The N x N x N cube model: turns checked against facts about real cubes (the
// orders of known sequences, where a face's stickers go), against each other
// (a wide move is its layers), against the 3x3x3 and 2x2x2 solvers' cubie
// states, and against the texts the scramble generators write.
#include "puzzles/cube_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/catalogue.h"
#include "puzzles/cube2_solver.h"
#include "puzzles/cube3_solver.h"
#include "puzzles/scramble.h"
#include "puzzles/wca_forms.h"
#include "support/test_random.h"

namespace {

std::vector<int> Colours(const CCubeModel& cube) {
    std::vector<int> colours;
    for (int face = 0; face < CUBE_FACES; ++face)
        for (int row = 0; row < cube.Size(); ++row)
            for (int column = 0; column < cube.Size(); ++column)
                colours.push_back(cube.Sticker(face, row, column));
    return colours;
}

bool IsSolved(const CCubeModel& cube) { return Colours(cube) == Colours(CCubeModel(cube.Size())); }

// The moves that undo `text`: reversed, each quarter turn the other way.
std::string Inverse(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> moves;
    std::string move;
    while (in >> move) {
        if (move.back() == '\'') {
            move.pop_back();
        } else if (move.back() != '2') {
            move += '\'';
        }
        moves.push_back(move);
    }
    std::string inverse;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) inverse += *it + " ";
    return inverse;
}

const char kFaces[] = "URFDLB";

// Every move the model must read on a cube of `n`: the outer faces, every
// slice and every wide move that leaves a layer unturned, each in its three
// turns.
std::vector<std::string> AllMoves(int n) {
    std::vector<std::string> moves;
    for (const char* turn : {"", "'", "2"}) {
        for (int f = 0; f < CUBE_FACES; ++f) {
            const std::string face(1, kFaces[f]);
            moves.push_back(face + turn);
            if (n >= 3) moves.push_back(face + "w" + turn);
            for (int k = 2; k < n; ++k) {
                moves.push_back(std::to_string(k) + face + turn);
                moves.push_back(std::to_string(k) + face + "w" + turn);
            }
        }
    }
    return moves;
}

class CubeModelSizes : public ::testing::TestWithParam<int> {};

TEST_P(CubeModelSizes, EveryMoveChangesTheCubeAndItsInverseUndoesIt) {
    const int n = GetParam();
    for (const std::string& move : AllMoves(n)) {
        CCubeModel cube(n);
        ASSERT_TRUE(cube.Apply(move)) << move;
        EXPECT_FALSE(IsSolved(cube)) << move;
        ASSERT_TRUE(cube.Apply(Inverse(move))) << move;
        EXPECT_TRUE(IsSolved(cube)) << move;
    }
}

// Orders by colour: a big cube's centres of one face look alike, so R U
// comes back after 105 on every cube but the 2x2x2, which has no edges.
TEST_P(CubeModelSizes, KnownSequencesHaveTheirOrders) {
    struct Case {
        const char* moves;
        int order;     // on N >= 3
        int order2x2;  // on the 2x2x2
    };
    const Case cases[] = {{"R", 4, 4}, {"R U R' U'", 6, 6}, {"F2", 2, 2}, {"R U", 105, 15}};
    const int n = GetParam();
    for (const Case& c : cases) {
        const int order = n == 2 ? c.order2x2 : c.order;
        CCubeModel cube(n);
        for (int time = 1; time < order; ++time) {
            ASSERT_TRUE(cube.Apply(c.moves));
            EXPECT_FALSE(IsSolved(cube)) << c.moves << " x" << time;
        }
        ASSERT_TRUE(cube.Apply(c.moves));
        EXPECT_TRUE(IsSolved(cube)) << c.moves << " x" << order;
    }
}

// Where each face's turn sends the rows and columns next to it, read in the
// net: these fix the orientation of every face's rows and columns.
TEST_P(CubeModelSizes, AQuarterTurnMovesTheNeighboursRowsAsOnARealCube) {
    struct Case {
        const char* move;
        int face;
        bool row;   // a row of `face`, else a column
        bool last;  // the last row or column, else the first
        int colour;
    };
    const Case cases[] = {
        {"R", CUBE_U, false, true, CUBE_F},  {"R", CUBE_F, false, true, CUBE_D},
        {"R", CUBE_D, false, true, CUBE_B},  {"R", CUBE_B, false, false, CUBE_U},
        {"U", CUBE_F, true, false, CUBE_R},  {"U", CUBE_L, true, false, CUBE_F},
        {"U", CUBE_B, true, false, CUBE_L},  {"U", CUBE_R, true, false, CUBE_B},
        {"F", CUBE_U, true, true, CUBE_L},   {"F", CUBE_R, false, false, CUBE_U},
        {"F", CUBE_D, true, false, CUBE_R},  {"F", CUBE_L, false, true, CUBE_D},
        {"D", CUBE_F, true, true, CUBE_L},   {"D", CUBE_R, true, true, CUBE_F},
        {"L", CUBE_F, false, false, CUBE_U}, {"L", CUBE_D, false, false, CUBE_F},
        {"L", CUBE_B, false, true, CUBE_D},  {"L", CUBE_U, false, false, CUBE_B},
        {"B", CUBE_U, true, false, CUBE_R},  {"B", CUBE_R, false, true, CUBE_D},
        {"B", CUBE_D, true, true, CUBE_L},   {"B", CUBE_L, false, false, CUBE_U},
    };
    const int n = GetParam();
    for (const Case& c : cases) {
        CCubeModel cube(n);
        ASSERT_TRUE(cube.Apply(c.move));
        const int line = c.last ? n - 1 : 0;
        for (int i = 0; i < n; ++i) {
            const int row = c.row ? line : i, column = c.row ? i : line;
            EXPECT_EQ(cube.Sticker(c.face, row, column), c.colour)
                << c.move << " face " << c.face << " at " << row << "," << column;
        }
    }
}

TEST_P(CubeModelSizes, AWideMoveIsItsOuterLayerAndItsSlices) {
    const int n = GetParam();
    for (int f = 0; f < CUBE_FACES; ++f) {
        const std::string face(1, kFaces[f]);
        for (int k = 2; k < n; ++k) {
            for (const std::string turn : {"", "'", "2"}) {
                std::string layers = face + turn;
                for (int slice = 2; slice <= k; ++slice)
                    layers.append(" ").append(std::to_string(slice)).append(face).append(turn);
                std::string wide = k == 2 ? face : std::to_string(k) + face;
                wide.append("w").append(turn);
                CCubeModel byWide(n), byLayers(n);
                ASSERT_TRUE(byWide.Apply("F U2 " + wide));
                ASSERT_TRUE(byLayers.Apply("F U2 " + layers));
                EXPECT_EQ(Colours(byWide), Colours(byLayers)) << wide << " against " << layers;
            }
        }
    }
}

// "2R" turns the slice next to R alone, the way R turns it: F's colour comes
// up into that column of U and nowhere else, and R and L keep their colours.
TEST_P(CubeModelSizes, ANumberedMoveTurnsOnlyThatLayer) {
    const int n = GetParam();
    for (int k = 2; k < n; ++k) {
        CCubeModel cube(n);
        ASSERT_TRUE(cube.Apply(std::to_string(k) + "R"));
        const int sliceColumn = n - k;
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                EXPECT_EQ(cube.Sticker(CUBE_U, row, column),
                          column == sliceColumn ? CUBE_F : CUBE_U)
                    << k << "R at " << row << "," << column;
                EXPECT_EQ(cube.Sticker(CUBE_R, row, column), CUBE_R);
                EXPECT_EQ(cube.Sticker(CUBE_L, row, column), CUBE_L);
            }
        }
    }
}

// Outer turns move a big cube's corners (and, when N is odd, its centres and
// middle edges) as they move a 3x3x3's.
TEST_P(CubeModelSizes, OuterTurnsMoveCornersAndMiddlesAsOnThe3x3x3) {
    const int n = GetParam();
    const std::string scramble = "R U2 F' D L2 B R' U F2 D' L B2 U' R2 F";
    CCubeModel big(n), small(3);
    ASSERT_TRUE(big.Apply(scramble));
    ASSERT_TRUE(small.Apply(scramble));
    std::vector<int> lines = {0, n - 1};
    if (n % 2) lines.push_back(n / 2);
    for (int face = 0; face < CUBE_FACES; ++face) {
        for (int row : lines) {
            for (int column : lines) {
                const int smallRow = row == 0 ? 0 : row == n - 1 ? 2 : 1;
                const int smallColumn = column == 0 ? 0 : column == n - 1 ? 2 : 1;
                EXPECT_EQ(big.Sticker(face, row, column),
                          small.Sticker(face, smallRow, smallColumn))
                    << "face " << face << " at " << row << "," << column;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TwoToSeven, CubeModelSizes, ::testing::Range(2, 8));

// Where a facelet of the 3x3x3 (or 2x2x2) cubie model lies in the net: the
// face and the neighbours it touches. Which neighbour is at each side of a
// face follows the net: U's top edge touches B, D's top edge F, and so on.
struct Sides {
    char top, bottom, left, right;
};

Sides SidesOf(char face) {
    switch (face) {
        case 'U':
            return {'B', 'F', 'L', 'R'};
        case 'R':
            return {'U', 'D', 'F', 'B'};
        case 'F':
            return {'U', 'D', 'L', 'R'};
        case 'D':
            return {'F', 'B', 'L', 'R'};
        case 'L':
            return {'U', 'D', 'B', 'F'};
        default:
            return {'U', 'D', 'R', 'L'};
    }
}

int FaceIndex(char face) { return static_cast<int>(std::string(kFaces).find(face)); }

// The colour at the facelet of `face` on the cubie touching `others`.
int Facelet(const CCubeModel& cube, char face, const std::string& others) {
    const Sides sides = SidesOf(face);
    const int n = cube.Size();
    const auto touches = [&others](char side) { return others.find(side) != std::string::npos; };
    const int row = touches(sides.top) ? 0 : touches(sides.bottom) ? n - 1 : n / 2;
    const int column = touches(sides.left) ? 0 : touches(sides.right) ? n - 1 : n / 2;
    return cube.Sticker(FaceIndex(face), row, column);
}

const char* const kCorners[8] = {"URF", "UFL", "ULB", "UBR", "DFR", "DLF", "DBL", "DRB"};
const char* const kEdges[12] = {"UR", "UF", "UL", "UB", "DR", "DF",
                                "DL", "DB", "FR", "FL", "BL", "BR"};

// The cubie `cubie` at `position`, its first colour on the position's facelet
// `twist`, the others following round the corner (or along the edge).
void ExpectCubie(const CCubeModel& cube, const std::string& position, const std::string& cubie,
                 int twist) {
    const size_t size = position.size();
    for (size_t k = 0; k < size; ++k) {
        const char face = position[(static_cast<size_t>(twist) + k) % size];
        std::string others = position;
        others.erase(others.find(face), 1);
        EXPECT_EQ(Facelet(cube, face, others), FaceIndex(cubie[k]))
            << "cubie " << cubie << " at " << position << " twist " << twist << ", facelet on "
            << face;
    }
}

TEST(CubeModel, A3x3x3RandomStateScrambleShowsThatStatesCubies) {
    CCube3Solver solver;
    for (uint32_t seed : {7u, 1234u, 99991u}) {
        TestRandom random;
        random.Seed(seed);
        const Cube3State state = RandomCube3State(random.Function());
        CCubeModel cube(3);
        ASSERT_TRUE(cube.Apply(solver.Scramble(state)));
        for (int face = 0; face < CUBE_FACES; ++face) EXPECT_EQ(cube.Sticker(face, 1, 1), face);
        for (int i = 0; i < 8; ++i)
            ExpectCubie(cube, kCorners[i], kCorners[state.cp[i]], state.co[i]);
        for (int i = 0; i < 12; ++i) ExpectCubie(cube, kEdges[i], kEdges[state.ep[i]], state.eo[i]);
    }
}

TEST(CubeModel, A2x2x2RandomStateScrambleShowsThatStatesCorners) {
    CCube2Solver solver;
    for (uint32_t seed : {3u, 4242u}) {
        TestRandom random;
        random.Seed(seed);
        const Cube2State state = RandomCube2State(random.Function());
        CCubeModel cube(2);
        ASSERT_TRUE(cube.Apply(solver.Scramble(state)));
        for (int i = 0; i < 8; ++i)
            ExpectCubie(cube, kCorners[i], kCorners[state.cp[i]], state.co[i]);
    }
}

// Every text the generators write for a cube is read, and undone by its
// inverse; slices and wide moves included.
TEST(CubeModel, ReadsEveryGeneratorsScrambles) {
    TestRandom random;
    random.Seed(2024);
    CScramble classic(random.Function());
    for (int n = 2; n <= 7; ++n) {
        std::vector<std::string> texts = {
            classic.Generate(static_cast<unsigned>(PUZZLE_2X2X2 + n - 2))};
        if (n >= 4) texts.push_back(BigCubeScramble(n, random.Function()));
        for (const std::string& text : texts) {
            CCubeModel cube(n);
            ASSERT_TRUE(cube.Apply(text)) << n << ": " << text;
            EXPECT_FALSE(IsSolved(cube)) << text;
            ASSERT_TRUE(cube.Apply(Inverse(text)));
            EXPECT_TRUE(IsSolved(cube)) << text;
        }
    }
}

TEST(CubeModel, ATextItCannotReadIsRefusedAndChangesNothing) {
    struct Case {
        int n;
        const char* text;
    };
    const Case cases[] = {
        {3, "n/a"}, {3, "X"},    {3, "r"},      {3, "R3"},  {3, "R2'"},   {3, "R''"},
        {3, "R++"}, {3, "Rw'2"}, {3, "w"},      {3, "2"},   {3, "R U X"}, {3, "R U 2"},
        {3, "0R"},  {5, "1R"},   {2, "Rw"},     {2, "2R"},  {3, "3R"},    {3, "3Rw"},
        {4, "4Rw"}, {4, "4R"},   {7, "R U 7R"}, {7, "8Rw"}, {3, "R\xC2"}, {6, "22R"},
    };
    for (const Case& c : cases) {
        CCubeModel cube(c.n);
        ASSERT_TRUE(cube.Apply("R U"));
        const std::vector<int> before = Colours(cube);
        EXPECT_FALSE(cube.Apply(c.text)) << c.n << ": " << c.text;
        EXPECT_EQ(Colours(cube), before) << c.n << ": " << c.text;
    }
}

TEST(CubeModel, AnEmptyTextAndAnyWhitespaceAreRead) {
    CCubeModel cube(3), spaced(3), plain(3);
    EXPECT_TRUE(cube.Apply(""));
    EXPECT_TRUE(cube.Apply("   "));
    EXPECT_TRUE(IsSolved(cube));
    ASSERT_TRUE(spaced.Apply("  R\tU'\n F2 "));
    ASSERT_TRUE(plain.Apply("R U' F2"));
    EXPECT_EQ(Colours(spaced), Colours(plain));
}

TEST(CubeModel, SizesOutsideTwoToSevenAreBroughtIntoRangeAndPlacesOffTheCubeAnswerMinusOne) {
    EXPECT_EQ(CCubeModel(1).Size(), 2);
    EXPECT_EQ(CCubeModel(-5).Size(), 2);
    EXPECT_EQ(CCubeModel(8).Size(), 7);
    const CCubeModel cube(4);
    EXPECT_EQ(cube.Sticker(CUBE_B, 3, 3), CUBE_B);
    for (auto place :
         {std::vector<int>{-1, 0, 0}, {6, 0, 0}, {0, 4, 0}, {0, 0, 4}, {0, -1, 0}, {0, 0, -1}})
        EXPECT_EQ(cube.Sticker(place[0], place[1], place[2]), -1);
}

}  // namespace
