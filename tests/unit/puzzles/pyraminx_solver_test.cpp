// Pyraminx random-state scrambles, checked on a sticker model written here:
// every sticker is a point of its own, turned about its vertex by the
// rotation formula, and the state is read back from the stickers' colours.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/pyraminx_solver.h"
#include "support/test_random.h"

namespace {

struct V3 {
    int x, y, z;
    bool operator<(const V3& o) const { return x != o.x ? x < o.x : y != o.y ? y < o.y : z < o.z; }
    bool operator==(const V3& o) const { return x == o.x && y == o.y && z == o.z; }
};
V3 Add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 Scale(int k, V3 a) { return {k * a.x, k * a.y, k * a.z}; }
int Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Vertices U L R B as the solver names them; a face is named by the vertex it
// faces away from, its outward normal the negated vertex.
const V3 kVertex[4] = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
const V3 kPlace[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

// A third of a turn clockwise seen from the vertex v: a rotation by -120
// degrees about v / |v| (Rodrigues), which for these vectors stays integral.
V3 Clockwise(V3 v, V3 p) {
    const V3 sum = Add(Add(Scale(-1, p), Scale(-1, Cross(v, p))), Scale(Dot(v, p), v));
    return {sum.x / 2, sum.y / 2, sum.z / 2};
}

// The faces (0..3, by the vertex they face away from) of an edge place, in
// the order the solver calls first and second: the two it does not touch.
std::array<int, 2> PlaceFaces(int place) {
    std::array<int, 2> faces{};
    int n = 0;
    for (int f = 0; f < 4; ++f)
        if (Dot(kVertex[f], kPlace[place]) <= 0) faces[static_cast<size_t>(n++)] = f;
    return faces;
}

class PyraminxModel {
public:
    // Each sticker: the piece it belongs to (its position), its normal, its
    // colour (the face it began on). Kinds: 0 edge, 1 axis, 2 tip.
    struct Sticker {
        int kind;
        V3 piece;
        V3 normal;
        int colour;
    };

    PyraminxModel() {
        for (int place = 0; place < 6; ++place)
            for (int f : PlaceFaces(place)) m_stickers.push_back({0, kPlace[place], Scale(-1, kVertex[f]), f});
        for (int v = 0; v < 4; ++v)
            for (int f = 0; f < 4; ++f) {
                if (f == v) continue;
                m_stickers.push_back({1, Scale(3, kVertex[v]), Scale(-1, kVertex[f]), f});
                m_stickers.push_back({2, Scale(5, kVertex[v]), Scale(-1, kVertex[f]), f});
            }
    }
    void Turn(int vertex, bool tipOnly, int thirds) {
        const V3 v = kVertex[vertex];
        for (Sticker& s : m_stickers) {
            const bool inLayer = s.kind == 2 ? Dot(s.piece, v) > 3 * 3 - 1  // the tip of this vertex only
                                             : Dot(s.piece, v) > 0;
            if (!inLayer || (tipOnly && s.kind != 2)) continue;
            for (int t = 0; t < thirds; ++t) {
                s.piece = Clockwise(v, s.piece);
                s.normal = Clockwise(v, s.normal);
            }
        }
    }
    bool Apply(const std::string& text) {
        std::istringstream in(text);
        const std::string names = "ULRB", tips = "ulrb";
        for (std::string move; in >> move;) {
            const size_t big = names.find(move[0]), tip = tips.find(move[0]);
            if ((big == std::string::npos && tip == std::string::npos) || move.size() > 2) return false;
            if (move.size() == 2 && move[1] != '\'') return false;
            Turn(static_cast<int>(big != std::string::npos ? big : tip), tip != std::string::npos,
                 move.size() == 2 ? 2 : 1);
        }
        return true;
    }
    // Thirds clockwise that take `from` to `to` about vertex v.
    static int Thirds(int vertex, V3 from, V3 to) {
        for (int t = 0; t < 3; ++t) {
            if (from == to) return t;
            from = Clockwise(kVertex[vertex], from);
        }
        return -1;
    }
    PyraminxState State() const {
        PyraminxState state{};
        std::map<V3, std::map<V3, int>> colours;  // piece -> normal -> colour
        for (const Sticker& s : m_stickers) colours[s.piece][s.normal] = s.colour;
        for (int v = 0; v < 4; ++v) {
            const int first = v == 0 ? 1 : 0;  // the first face the vertex touches
            for (int kind : {1, 2}) {
                const V3 piece = Scale(kind == 1 ? 3 : 5, kVertex[v]);
                for (const auto& [normal, colour] : colours[piece])
                    if (colour == first) {
                        const int thirds = Thirds(v, Scale(-1, kVertex[first]), normal);
                        (kind == 1 ? state.axis : state.tip)[static_cast<size_t>(v)] = static_cast<uint8_t>(thirds);
                    }
            }
        }
        for (int place = 0; place < 6; ++place) {
            const std::array<int, 2> faces = PlaceFaces(place);
            const int atFirst = colours[kPlace[place]][Scale(-1, kVertex[faces[0]])];
            const int atSecond = colours[kPlace[place]][Scale(-1, kVertex[faces[1]])];
            for (int home = 0; home < 6; ++home) {
                const std::array<int, 2> homeFaces = PlaceFaces(home);
                if (homeFaces[0] == atFirst && homeFaces[1] == atSecond) {
                    state.edge[static_cast<size_t>(place)] = static_cast<uint8_t>(home);
                    state.flip[static_cast<size_t>(place)] = 0;
                } else if (homeFaces[0] == atSecond && homeFaces[1] == atFirst) {
                    state.edge[static_cast<size_t>(place)] = static_cast<uint8_t>(home);
                    state.flip[static_cast<size_t>(place)] = 1;
                }
            }
        }
        return state;
    }

private:
    std::vector<Sticker> m_stickers;
};

bool Same(const PyraminxState& a, const PyraminxState& b) {
    return a.axis == b.axis && a.tip == b.tip && a.edge == b.edge && a.flip == b.flip;
}

std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

TEST(PyraminxSolverTest, EveryScrambleMakesItsStateInElevenMovesThenTheTips) {
    TestRandom random;
    random.Seed(31);
    CPyraminxSolver solver;
    for (int i = 0; i < 300; ++i) {
        const PyraminxState state = RandomPyraminxState(random.Function());
        const std::string scramble = solver.Scramble(state);
        PyraminxModel model;
        ASSERT_TRUE(model.Apply(scramble)) << scramble;
        ASSERT_TRUE(Same(model.State(), state)) << scramble;
        int big = 0;
        std::string tipOrder;
        for (const std::string& token : Tokens(scramble)) {
            if (std::isupper(static_cast<unsigned char>(token[0]))) {
                EXPECT_TRUE(tipOrder.empty()) << "a big move after a tip: " << scramble;
                ++big;
            } else {
                tipOrder += token[0];
            }
        }
        EXPECT_LE(big, 11) << scramble;
        // Each tip once at most, in the order u l r b.
        size_t at = 0;
        for (char t : tipOrder) {
            at = std::string("ulrb").find(t, at);
            ASSERT_NE(at, std::string::npos) << scramble;
            ++at;
        }
    }
}

TEST(PyraminxSolverTest, AStateMadeByAFewMovesIsUndoneInNoMore) {
    TestRandom random;
    random.Seed(12);
    CPyraminxSolver solver;
    const char* const names[] = {"U", "U'", "L", "L'", "R", "R'", "B", "B'"};
    for (int i = 0; i < 200; ++i) {
        const int length = 1 + i % 6;
        std::string made;
        for (int k = 0; k < length; ++k) made += std::string(k ? " " : "") + names[random.Next(0, 7)];
        PyraminxModel model;
        model.Apply(made);
        const PyraminxState state = model.State();
        const std::string scramble = solver.Scramble(state);
        int big = 0;
        for (const std::string& token : Tokens(scramble)) big += std::isupper(static_cast<unsigned char>(token[0])) != 0;
        EXPECT_LE(big, length) << made << " -> " << scramble;
        PyraminxModel check;
        check.Apply(scramble);
        EXPECT_TRUE(Same(check.State(), state)) << made << " -> " << scramble;
    }
}

TEST(PyraminxSolverTest, DrawnStatesAreSpreadAsRandomStatesAre) {
    TestRandom random;
    random.Seed(5);
    const int draws = 4000;
    std::array<int, 3> axis{}, tip{};
    std::array<int, 2> flip{};
    std::array<int, 6> place{};
    for (int i = 0; i < draws; ++i) {
        const PyraminxState state = RandomPyraminxState(random.Function());
        ++axis[state.axis[2]];
        ++tip[state.tip[1]];
        ++flip[state.flip[3]];
        for (int p = 0; p < 6; ++p)
            if (state.edge[static_cast<size_t>(p)] == 0) ++place[static_cast<size_t>(p)];
    }
    auto chiSquare = [](const int* counts, int n) {
        const double expected = static_cast<double>(draws) / n;
        double sum = 0.0;
        for (int k = 0; k < n; ++k) sum += (counts[k] - expected) * (counts[k] - expected) / expected;
        return sum;
    };
    EXPECT_LT(chiSquare(axis.data(), 3), 13.82);   // 2 degrees of freedom, 0.1 %
    EXPECT_LT(chiSquare(tip.data(), 3), 13.82);
    EXPECT_LT(chiSquare(flip.data(), 2), 10.83);   // 1
    EXPECT_LT(chiSquare(place.data(), 6), 20.52);  // 5
}

TEST(PyraminxSolverTest, TheSolvedPuzzleIsDrawnAgain) {
    TestRandom random;
    random.Seed(8);
    // Axes 0, the edges in order, no flips, tips 0: solved.
    random.script = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const PyraminxState state = RandomPyraminxState(random.Function());
    EXPECT_EQ(random.ranges.size(), 30u);
    CPyraminxSolver solver;
    EXPECT_FALSE(solver.Scramble(state).empty());
}

}  // namespace
