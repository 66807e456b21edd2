// 2x2x2 random-state scrambles, checked on a model of the cube's corners
// written here: each corner a cubie at (x, y, z) in {-1, 1}^3 that remembers
// its home and where its U/D sticker points, turned by rotating coordinates.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/cube2_solver.h"
#include "support/test_random.h"

namespace {

struct Vec {
    int x, y, z;
    bool operator==(const Vec& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Positions URF UFL ULB UBR DFR DLF DBL DRB; x points right, y up, z front.
const Vec kPositions[8] = {{1, 1, 1},  {-1, 1, 1},  {-1, 1, -1},  {1, 1, -1},
                           {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}};
// Each position's facelets clockwise from its U or D one, as directions.
const Vec kUp{0, 1, 0}, kDown{0, -1, 0}, kRight{1, 0, 0}, kLeft{-1, 0, 0}, kFront{0, 0, 1}, kBack{0, 0, -1};
const Vec kFacelets[8][3] = {{kUp, kRight, kFront},   {kUp, kFront, kLeft},   {kUp, kLeft, kBack},
                             {kUp, kBack, kRight},    {kDown, kFront, kRight}, {kDown, kLeft, kFront},
                             {kDown, kBack, kLeft},   {kDown, kRight, kBack}};

struct Cubie {
    int home;
    Vec at;
    Vec sticker;  // where its U or D sticker points
};

class CornerModel {
public:
    CornerModel() {
        for (int i = 0; i < 8; ++i) m_cubies[i] = {i, kPositions[i], kPositions[i].y > 0 ? kUp : kDown};
    }
    // One quarter turn clockwise of the layer facing `face` ('U', 'R' or 'F').
    void Quarter(char face) {
        for (Cubie& c : m_cubies) {
            if (face == 'U' && c.at.y == 1) {
                c.at = TurnU(c.at);
                c.sticker = TurnU(c.sticker);
            } else if (face == 'R' && c.at.x == 1) {
                c.at = TurnR(c.at);
                c.sticker = TurnR(c.sticker);
            } else if (face == 'F' && c.at.z == 1) {
                c.at = TurnF(c.at);
                c.sticker = TurnF(c.sticker);
            }
        }
    }
    // Applies a scramble's text; false for a move it does not know.
    bool Apply(const std::string& text) {
        std::istringstream in(text);
        for (std::string move; in >> move;) {
            if (move.empty() || (move[0] != 'U' && move[0] != 'R' && move[0] != 'F')) return false;
            const std::string suffix = move.substr(1);
            const int quarters = suffix.empty() ? 1 : suffix == "2" ? 2 : suffix == "'" ? 3 : 0;
            if (quarters == 0) return false;
            for (int q = 0; q < quarters; ++q) Quarter(move[0]);
        }
        return true;
    }
    // The state as the solver writes it.
    Cube2State State() const {
        Cube2State state{};
        for (const Cubie& c : m_cubies) {
            for (int i = 0; i < 8; ++i) {
                if (!(kPositions[i] == c.at)) continue;
                state.cp[i] = static_cast<uint8_t>(c.home);
                for (int k = 0; k < 3; ++k)
                    if (kFacelets[i][k] == c.sticker) state.co[i] = static_cast<uint8_t>(k);
            }
        }
        return state;
    }

private:
    // Front goes to left under U, front to up under R, up to right under F.
    static Vec TurnU(Vec v) { return {-v.z, v.y, v.x}; }
    static Vec TurnR(Vec v) { return {v.x, v.z, -v.y}; }
    static Vec TurnF(Vec v) { return {v.y, -v.x, v.z}; }

    std::array<Cubie, 8> m_cubies;
};

bool Same(const Cube2State& a, const Cube2State& b) { return a.cp == b.cp && a.co == b.co; }

int Moves(const std::string& text) {
    std::istringstream in(text);
    int count = 0;
    for (std::string move; in >> move;) ++count;
    return count;
}

TEST(Cube2SolverTest, EveryScrambleMakesItsStateInElevenMovesAtMost) {
    TestRandom random;
    random.Seed(2024);
    CCube2Solver solver;
    int longest = 0;
    for (int i = 0; i < 300; ++i) {
        const Cube2State state = RandomCube2State(random.Function());
        const std::string scramble = solver.Scramble(state);
        CornerModel model;
        ASSERT_TRUE(model.Apply(scramble)) << scramble;
        ASSERT_TRUE(Same(model.State(), state)) << scramble;
        EXPECT_GT(Moves(scramble), 3) << scramble;
        longest = std::max(longest, Moves(scramble));
        EXPECT_EQ(scramble.find("  "), std::string::npos);
    }
    EXPECT_LE(longest, 11);
    EXPECT_GT(solver.TableBytes(), 0u);
}

// Optimal: a state that k moves make takes k moves or fewer.
TEST(Cube2SolverTest, AStateMadeByAFewMovesIsUndoneInNoMore) {
    TestRandom random;
    random.Seed(9);
    CCube2Solver solver;
    const char* const names[] = {"U", "U2", "U'", "R", "R2", "R'", "F", "F2", "F'"};
    for (int i = 0; i < 200; ++i) {
        const int length = 1 + i % 6;
        std::string made;
        int lastFace = -1;
        for (int k = 0; k < length; ++k) {
            int move = random.Next(0, 8);
            while (move / 3 == lastFace) move = random.Next(0, 8);
            lastFace = move / 3;
            made += std::string(k ? " " : "") + names[move];
        }
        CornerModel model;
        model.Apply(made);
        const Cube2State state = model.State();
        const std::string scramble = solver.Scramble(state);
        EXPECT_LE(Moves(scramble), length) << made << " -> " << scramble;
        CornerModel check;
        check.Apply(scramble);
        EXPECT_TRUE(Same(check.State(), state)) << made << " -> " << scramble;
    }
}

TEST(Cube2SolverTest, ASolvedOrNearlySolvedDrawIsDrawnAgain) {
    TestRandom random;
    random.Seed(4);
    // Seven picks of the first corner left and no twist: the solved cube.
    random.script = {0, 0, 0, 0, 0, 0, 0, 0};
    const Cube2State state = RandomCube2State(random.Function());
    EXPECT_FALSE(IsCube2WithinThreeMoves(state));
    EXPECT_GE(random.ranges.size(), 16u);
    CornerModel twoMoves;
    twoMoves.Apply("R U'");
    EXPECT_TRUE(IsCube2WithinThreeMoves(twoMoves.State()));
    CornerModel fourMoves;
    fourMoves.Apply("R U R' U'");
    EXPECT_FALSE(IsCube2WithinThreeMoves(fourMoves.State()));
}

// Every state is as likely as any other: one corner's twist and the place of
// one cubie are spread evenly (chi-square at the 0.1 % level).
TEST(Cube2SolverTest, DrawnStatesAreSpreadAsRandomStatesAre) {
    TestRandom random;
    random.Seed(77);
    const int draws = 4000;
    std::array<int, 3> twist{};
    std::array<int, 8> place{};
    for (int i = 0; i < draws; ++i) {
        const Cube2State state = RandomCube2State(random.Function());
        ++twist[state.co[0]];
        for (int p = 0; p < 8; ++p)
            if (state.cp[p] == 0) ++place[p];
    }
    auto chiSquare = [](const int* counts, int n, double expected) {
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += (counts[k] - expected) * (counts[k] - expected) / expected;
        return sum;
    };
    EXPECT_LT(chiSquare(twist.data(), 3, draws / 3.0), 13.82);  // 2 degrees of freedom
    EXPECT_EQ(place[6], 0);                                       // DBL's place is DBL's
    const int moving[7] = {place[0], place[1], place[2], place[3], place[4], place[5], place[7]};
    EXPECT_LT(chiSquare(moving, 7, draws / 7.0), 22.46);          // 6 degrees of freedom
}

}  // namespace
