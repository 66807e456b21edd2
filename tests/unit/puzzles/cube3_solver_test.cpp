// The 3x3x3 random states and the scrambles that make them, checked against
// a cube of this file's own: 54 stickers turned in space, read back as
// cubies by their colours.
#include "puzzles/cube3_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/test_random.h"

// Shows a state in failures as its four arrays.
void PrintTo(const Cube3State& state, std::ostream* out) {
    auto print = [out](const char* name, const uint8_t* values, int n) {
        *out << name << " {";
        for (int i = 0; i < n; ++i) *out << (i ? " " : "") << int(values[i]);
        *out << "} ";
    };
    print("cp", state.cp.data(), 8);
    print("co", state.co.data(), 8);
    print("ep", state.ep.data(), 12);
    print("eo", state.eo.data(), 12);
}

namespace {

const char kFaces[] = "URFDLB";
// Positions and cubies, named by their facelets' faces (clockwise for corners).
const char* const kCorners[8] = {"URF", "UFL", "ULB", "UBR", "DFR", "DLF", "DBL", "DRB"};
const char* const kEdges[12] = {"UR", "UF", "UL", "UB", "DR", "DF",
                                "DL", "DB", "FR", "FL", "BL", "BR"};

struct Vec {
    int x, y, z;
    bool operator==(const Vec& o) const { return x == o.x && y == o.y && z == o.z; }
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
int Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// x points to R, y to U, z to F.
Vec Normal(char face) {
    switch (face) {
        case 'U':
            return {0, 1, 0};
        case 'D':
            return {0, -1, 0};
        case 'R':
            return {1, 0, 0};
        case 'L':
            return {-1, 0, 0};
        case 'F':
            return {0, 0, 1};
        default:
            return {0, 0, -1};  // B
    }
}

// A quarter turn clockwise as seen from the tip of `axis`: v' = a(a.v) - a x v.
Vec TurnClockwise(Vec v, Vec axis) {
    const Vec cross = Cross(axis, v);
    const int along = Dot(axis, v);
    return {axis.x * along - cross.x, axis.y * along - cross.y, axis.z * along - cross.z};
}

// The test's cube. A sticker sits on the cubie at `at` (coordinates -1, 0,
// 1), faces `normal` and shows the colour of the face it faced when solved.
class ModelCube {
public:
    ModelCube() {
        for (int x = -1; x <= 1; ++x) {
            for (int y = -1; y <= 1; ++y) {
                for (int z = -1; z <= 1; ++z) {
                    for (char face : std::string(kFaces)) {
                        if (Dot({x, y, z}, Normal(face)) == 1)
                            m_stickers.push_back({{x, y, z}, Normal(face), face});
                    }
                }
            }
        }
    }

    // Moves separated by single spaces; false at the first that is not a move.
    bool Apply(const std::string& text) {
        if (text.empty()) return true;
        size_t start = 0;
        while (true) {
            const size_t space = text.find(' ', start);
            const std::string move = text.substr(start, space - start);
            if (move.empty() || move.size() > 2 ||
                std::string(kFaces).find(move[0]) == std::string::npos ||
                (move.size() == 2 && move[1] != '2' && move[1] != '\'')) {
                return false;
            }
            const int quarters = move.size() == 1 ? 1 : move[1] == '2' ? 2 : 3;
            for (int q = 0; q < quarters; ++q) Turn(move[0]);
            if (space == std::string::npos) return true;
            start = space + 1;
        }
    }

    // Reads every position's colours and names the cubie that shows them.
    Cube3State ToState() const {
        Cube3State state{};
        for (int i = 0; i < 8; ++i) Read(kCorners[i], kCorners, 8, &state.cp[i], &state.co[i]);
        for (int i = 0; i < 12; ++i) Read(kEdges[i], kEdges, 12, &state.ep[i], &state.eo[i]);
        return state;
    }

private:
    struct Sticker {
        Vec at, normal;
        char colour;
    };

    void Turn(char face) {
        const Vec axis = Normal(face);
        for (Sticker& sticker : m_stickers) {
            if (Dot(sticker.at, axis) != 1) continue;
            sticker.at = TurnClockwise(sticker.at, axis);
            sticker.normal = TurnClockwise(sticker.normal, axis);
        }
    }

    char Colour(Vec at, Vec normal) const {
        for (const Sticker& sticker : m_stickers) {
            if (sticker.at == at && sticker.normal == normal) return sticker.colour;
        }
        return '?';
    }

    // The cubie's orientation is the facelet of the position, in the name's
    // order, that shows the cubie's first colour; the cyclic order must hold.
    void Read(const std::string& position, const char* const* names, int count, uint8_t* cubie,
              uint8_t* orientation) const {
        const int n = static_cast<int>(position.size());
        Vec at{0, 0, 0};
        for (char face : position) at = at + Normal(face);
        std::string colours;
        for (char face : position) colours += Colour(at, Normal(face));
        *cubie = 255;  // no cubie has these colours: the model is broken
        for (int j = 0; j < count; ++j) {
            for (int o = 0; o < n; ++o) {
                bool match = true;
                for (int k = 0; k < n; ++k) match = match && names[j][k] == colours[(k + o) % n];
                if (match) {
                    *cubie = static_cast<uint8_t>(j);
                    *orientation = static_cast<uint8_t>(o);
                }
            }
        }
    }

    std::vector<Sticker> m_stickers;
};

Cube3State StateOf(const std::string& moves) {
    ModelCube cube;
    EXPECT_TRUE(cube.Apply(moves)) << moves;
    return cube.ToState();
}

// Uniform draws from a seeded generator: the same on every run.
class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed) : m_engine(seed) {}
    RandomInt Function() {
        return [this](int min, int max) {
            return std::uniform_int_distribution<int>(min, max)(m_engine);
        };
    }

private:
    std::mt19937 m_engine;
};

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> moves;
    size_t start = 0;
    while (!text.empty()) {
        const size_t space = text.find(' ', start);
        moves.push_back(text.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return moves;
}

int Parity(const uint8_t* values, int n) {
    int inversions = 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) inversions += values[j] < values[i];
    }
    return inversions % 2;
}

// ---- The model against the product's moves --------------------------------

TEST(Cube3State, MovesTurnTheCubeAsTheModelDoes) {
    for (int move = 0; move < kCube3Moves; ++move) {
        const std::string name = std::string(1, kFaces[move / 3]) + (move % 3 == 1   ? "2"
                                                                     : move % 3 == 2 ? "'"
                                                                                     : "");
        Cube3State state = SolvedCube3State();
        ApplyCube3Move(state, move);
        EXPECT_EQ(state, StateOf(name)) << name;
    }
    const std::string first = "R U F' D2 L B' R2 U'";
    const std::string second = "F2 D L' B2 U R' F D'";
    Cube3State turned = SolvedCube3State();
    for (const std::string& move : Split(first + " " + second)) {
        const int face = static_cast<int>(std::string(kFaces).find(move[0]));
        ApplyCube3Move(turned, face * 3 + (move.size() == 1 ? 0 : move[1] == '2' ? 1 : 2));
    }
    EXPECT_EQ(turned, StateOf(first + " " + second));
    EXPECT_EQ(Cube3Multiply(StateOf(first), StateOf(second)), turned);
    EXPECT_EQ(Cube3Multiply(turned, Cube3Inverse(turned)), SolvedCube3State());
    EXPECT_EQ(Cube3Multiply(Cube3Inverse(turned), turned), SolvedCube3State());
}

// ---- Random states ---------------------------------------------------------

// The draws that make RandomCube3State give `state`, in its documented order.
std::deque<int> DrawsFor(const Cube3State& state) {
    std::deque<int> draws;
    auto permutation = [&draws](const uint8_t* values, int n) {
        std::vector<int> left;
        for (int i = 0; i < n; ++i) left.push_back(i);
        for (int position = 0; position < n - 1; ++position) {
            const auto at = std::find(left.begin(), left.end(), values[position]);
            draws.push_back(static_cast<int>(at - left.begin()));
            left.erase(at);
        }
    };
    auto orientations = [&draws](const uint8_t* values, int n, int base) {
        int number = 0;
        for (int i = 0; i < n - 1; ++i) number = number * base + values[i];
        draws.push_back(number);
    };
    permutation(state.cp.data(), 8);
    orientations(state.co.data(), 8, 3);
    permutation(state.ep.data(), 12);
    orientations(state.eo.data(), 12, 2);
    return draws;
}

using Ranges = std::vector<std::pair<int, int>>;

TEST(Cube3Random, DrawsInTheStatedOrder) {
    Ranges expected;
    for (int max = 7; max >= 1; --max) expected.emplace_back(0, max);
    expected.emplace_back(0, 2186);
    for (int max = 11; max >= 1; --max) expected.emplace_back(0, max);
    expected.emplace_back(0, 2047);
    TestRandom random;
    random.Seed(12345);
    RandomCube3State(random.Function());
    EXPECT_EQ(random.ranges, expected);
}

TEST(Cube3Random, StatesTwoMovesOrFewerFromSolvedAreDrawnAgain) {
    // Corners solved, BL and BR swapped: the parities differ, and the swap
    // that evens them gives the solved cube.
    std::deque<int> swappedEdges = DrawsFor(SolvedCube3State());
    swappedEdges[8 + 10] = 1;
    const struct Case {
        const char* moves;  // the state the draws give, or null for `draws`
        std::deque<int> draws;
        bool drawnAgain;
    } cases[] = {
        {"", {}, true},       {"R", {}, true},
        {"B'", {}, true},     {"R U", {}, true},
        {"F2 B'", {}, true},  // one axis
        {"D' L2", {}, true},  {nullptr, swappedEdges, true},
        {"R U F", {}, false}, {"U D R", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves ? "moves '" + std::string(c.moves) + "'" : "BL BR swapped");
        TestRandom rigged;
        rigged.Seed(77);
        rigged.script = c.moves ? DrawsFor(StateOf(c.moves)) : c.draws;
        const Cube3State state = RandomCube3State(rigged.Function());
        if (c.drawnAgain) {
            // The second draw comes from the generator alone, as a first draw would.
            TestRandom plain;
            plain.Seed(77);
            EXPECT_EQ(rigged.ranges.size(), 40u);
            EXPECT_EQ(state, RandomCube3State(plain.Function()));
        } else {
            EXPECT_EQ(rigged.ranges.size(), 20u);
            EXPECT_EQ(state, StateOf(c.moves));
        }
    }
}

TEST(Cube3Random, AFunctionThatGivesOnlySolvedCubesStillEnds) {
    const struct Case {
        const char* name;
        RandomInt random;
    } cases[] = {
        {"always the lowest", [](int min, int) { return min; }},
        {"above the range", [](int, int max) { return max + 1; }},
        {"below the range", [](int min, int) { return min - 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RandomCube3State(c.random), StateOf("R U F"));
    }
}

// The chi-square statistic of the counts against equal shares.
double ChiSquare(const std::vector<int>& counts) {
    int total = 0;
    for (int count : counts) total += count;
    const double expected = static_cast<double>(total) / counts.size();
    double sum = 0;
    for (int count : counts) sum += (count - expected) * (count - expected) / expected;
    return sum;
}

TEST(Cube3Random, DrawnStatesAreSpreadAsRandomStatesAre) {
    // Each aspect is equally likely over its values in a uniform state; the
    // bounds are chi-square's 0.1 % points for the degrees of freedom.
    const struct Aspect {
        const char* name;
        int values;
        double bound;
        std::function<int(const Cube3State&)> value;
    } aspects[] = {
        {"twist at DRB (made by the sum)", 3, 13.82,
         [](const Cube3State& s) { return int(s.co[7]); }},
        {"twist at URF", 3, 13.82, [](const Cube3State& s) { return int(s.co[0]); }},
        {"flip at BR (made by the sum)", 2, 10.83,
         [](const Cube3State& s) { return int(s.eo[11]); }},
        {"permutation parity", 2, 10.83,
         [](const Cube3State& s) { return Parity(s.cp.data(), 8); }},
        {"where the URF corner is", 8, 24.32,
         [](const Cube3State& s) {
             return int(std::find(s.cp.begin(), s.cp.end(), 0) - s.cp.begin());
         }},
        {"where the BR edge is", 12, 31.26,
         [](const Cube3State& s) {
             return int(std::find(s.ep.begin(), s.ep.end(), 11) - s.ep.begin());
         }},
    };
    std::vector<std::vector<int>> counts;
    for (const Aspect& aspect : aspects) counts.emplace_back(aspect.values, 0);

    SeededRandom random(2024);
    const RandomInt function = random.Function();
    for (int draw = 0; draw < 6000; ++draw) {
        const Cube3State state = RandomCube3State(function);
        // Every draw is a state a cube can be in.
        std::vector<uint8_t> corners(state.cp.begin(), state.cp.end()),
            edges(state.ep.begin(), state.ep.end());
        std::sort(corners.begin(), corners.end());
        std::sort(edges.begin(), edges.end());
        int twists = 0, flips = 0;
        for (int i = 0; i < 8; ++i) twists += state.co[i];
        for (int i = 0; i < 12; ++i) flips += state.eo[i];
        ASSERT_TRUE(
            corners == std::vector<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7}) &&
            edges == std::vector<uint8_t>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) &&
            std::all_of(state.co.begin(), state.co.end(), [](uint8_t t) { return t < 3; }) &&
            std::all_of(state.eo.begin(), state.eo.end(), [](uint8_t f) { return f < 2; }) &&
            twists % 3 == 0 && flips % 2 == 0 &&
            Parity(state.cp.data(), 8) == Parity(state.ep.data(), 12))
            << ::testing::PrintToString(state);
        for (size_t a = 0; a < std::size(aspects); ++a) ++counts[a][aspects[a].value(state)];
    }
    for (size_t a = 0; a < std::size(aspects); ++a) {
        EXPECT_LT(ChiSquare(counts[a]), aspects[a].bound) << aspects[a].name;
    }
}

// ---- Scrambles -------------------------------------------------------------

// The rules every scramble keeps, and the state it makes of a solved cube.
void ExpectScrambleMakes(const std::string& text, const Cube3State& state, size_t maxMoves = 21) {
    SCOPED_TRACE("scramble '" + text + "'");
    ModelCube cube;
    ASSERT_TRUE(cube.Apply(text)) << "not moves of single letters, 2 or ', single spaces";
    EXPECT_EQ(cube.ToState(), state);
    const std::vector<std::string> moves = Split(text);
    EXPECT_LE(moves.size(), maxMoves);
    auto axis = [](const std::string& move) { return std::string(kFaces).find(move[0]) % 3; };
    for (size_t i = 1; i < moves.size(); ++i) {
        EXPECT_NE(moves[i][0], moves[i - 1][0]) << "one face twice at move " << i;
        if (i >= 2) {
            EXPECT_FALSE(axis(moves[i]) == axis(moves[i - 1]) &&
                         axis(moves[i]) == axis(moves[i - 2]))
                << "three moves on one axis at move " << i;
        }
    }
}

TEST(Cube3Solver, ScramblesMakeTheDrawnStates) {
    const int kStates = 250;
    SeededRandom random(31);
    const RandomInt function = random.Function();
    std::vector<Cube3State> states;
    for (int i = 0; i < kStates; ++i) states.push_back(RandomCube3State(function));

    CCube3Solver solver;
    EXPECT_EQ(solver.TableBytes(), 0u);
    std::vector<std::string> texts;
    std::map<size_t, int> lengths;
    for (const Cube3State& state : states) {
        texts.push_back(solver.Scramble(state));
        ExpectScrambleMakes(texts.back(), state);
        ++lengths[Split(texts.back()).size()];
    }
    EXPECT_GT(solver.TableBytes(), 1000000u);
    EXPECT_LT(solver.TableBytes(), 5000000u);

    // Another solver, fed the states in another order, writes the same: a
    // scramble depends on its state alone.
    CCube3Solver other;
    for (int i = 9; i >= 0; --i) EXPECT_EQ(other.Scramble(states[i]), texts[i]) << i;

    std::string report;
    for (const auto& [length, count] : lengths) {
        report += " " + std::to_string(length) + ":" + std::to_string(count);
    }
    std::printf("scramble lengths (moves:count):%s\n", report.c_str());
}

TEST(Cube3Solver, StatesFromShortAndHardSequences) {
    const struct Case {
        const char* moves;
        size_t maxMoves;
    } cases[] = {
        {"R", 21},
        {"U D'", 21},
        {"R U R' U'", 21},
        {"F2 B2 L2 R2 U2 D2", 21},
        // The superflip (every edge flipped in place) looks the same from
        // every side and undone, and needs some 200 million nodes for 21
        // moves: the search stops at its budget with a longer scramble.
        {"U R2 F B R B2 R U2 L B2 R U' D' R2 F R' L B2 U2 F2", 24},
    };
    CCube3Solver solver;
    EXPECT_EQ(solver.Scramble(SolvedCube3State()), "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        const Cube3State state = StateOf(c.moves);
        ExpectScrambleMakes(solver.Scramble(state), state, c.maxMoves);
    }
}

TEST(Cube3Solver, StatesNoCubeCanBeInGetNotAvailable) {
    const Cube3State solved = SolvedCube3State();
    const struct Case {
        const char* name;
        std::function<void(Cube3State&)> spoil;
    } cases[] = {
        {"one corner twisted", [](Cube3State& s) { s.co[0] = 1; }},
        {"one edge flipped", [](Cube3State& s) { s.eo[5] = 1; }},
        {"two edges swapped", [](Cube3State& s) { std::swap(s.ep[0], s.ep[1]); }},
        {"two corners swapped", [](Cube3State& s) { std::swap(s.cp[2], s.cp[6]); }},
        {"a corner twice", [](Cube3State& s) { s.cp[1] = 0; }},
        {"an edge twice", [](Cube3State& s) { s.ep[11] = 3; }},
        {"corner number 8", [](Cube3State& s) { s.cp[7] = 8; }},
        {"edge number 200", [](Cube3State& s) { s.ep[4] = 200; }},
        {"twist 3", [](Cube3State& s) { s.co[2] = 3; }},
        {"flip 2", [](Cube3State& s) { s.eo[0] = 2; }},
    };
    CCube3Solver solver;
    for (const Case& c : cases) {
        Cube3State state = solved;
        c.spoil(state);
        EXPECT_EQ(solver.Scramble(state), "n/a") << c.name;
    }
    EXPECT_EQ(solver.TableBytes(), 0u) << "no tables for states no cube can be in";
}

}  // namespace
