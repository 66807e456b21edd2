// WCA Square-1 scrambles, checked against a Square-1 written here from the
// notation alone: the scramble's text is parsed, every "/" must find the
// slice free, and the twists and slices from the solved puzzle must reach
// exactly the state that was drawn. The drawn states are checked against the
// counts of a uniform draw with chi-square bounds.
#include "puzzles/square1_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "support/test_random.h"

namespace {

// ---------------------------------------------------------------------------
// The model. Slots of 30 degrees numbered clockwise seen from above, bottom
// slot k under top slot k; the slice cuts between slots 11|0 and 5|6 and turns
// slots 0..5 over; (x,y) turns the top x slots clockwise seen from above and
// the bottom y slots clockwise seen from below. A corner fills two slots.

struct Model {
    std::array<int, 12> top{};
    std::array<int, 12> bottom{};
    bool middleFlipped = false;

    // Corner, edge, corner, edge... from slot 0 in each layer: corners
    // 0-3 and edges 8-11 on top, corners 4-7 and edges 12-15 below.
    static Model Solved() {
        Model model;
        for (int k = 0; k < 4; ++k) {
            model.top[3 * k] = model.top[3 * k + 1] = k;
            model.top[3 * k + 2] = 8 + k;
            model.bottom[3 * k] = model.bottom[3 * k + 1] = 4 + k;
            model.bottom[3 * k + 2] = 12 + k;
        }
        return model;
    }

    bool SliceIsFree() const {
        return top[11] != top[0] && top[5] != top[6] && bottom[11] != bottom[0] &&
               bottom[5] != bottom[6];
    }

    void Twist(int x, int y) {
        std::array<int, 12> newTop{};
        std::array<int, 12> newBottom{};
        for (int k = 0; k < 12; ++k) {
            newTop[((k + x) % 12 + 12) % 12] = top[k];
            newBottom[((k - y) % 12 + 12) % 12] = bottom[k];  // clockwise from below
        }
        top = newTop;
        bottom = newBottom;
    }

    void Slice() {
        for (int k = 0; k < 6; ++k) std::swap(top[k], bottom[5 - k]);
        middleFlipped = !middleFlipped;
    }

    Square1State AsState() const {
        Square1State state;
        for (int k = 0; k < 12; ++k) {
            state.slots[k] = static_cast<uint8_t>(top[k]);
            state.slots[12 + k] = static_cast<uint8_t>(bottom[k]);
        }
        state.middleFlipped = middleFlipped;
        return state;
    }
};

struct Replay {
    std::string problem;  // empty when the scramble is well formed and legal
    Model model = Model::Solved();
    int slices = 0;
};

// Parses "(x,y)/ (x,y)/ ... (x,y)" and plays it on the solved model.
Replay Play(const std::string& scramble) {
    Replay replay;
    if (scramble.empty()) return replay;
    std::vector<std::string> tokens;
    size_t start = 0;
    while (true) {
        const size_t space = scramble.find(' ', start);
        tokens.push_back(
            scramble.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    const std::regex form(R"(\((-?[0-9]+),(-?[0-9]+)\)(/?))");
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::smatch match;
        if (!std::regex_match(tokens[i], match, form)) {
            replay.problem = "token '" + tokens[i] + "'";
            return replay;
        }
        const int x = std::stoi(match[1]);
        const int y = std::stoi(match[2]);
        const bool slash = match[3].length() == 1;
        const bool last = i + 1 == tokens.size();
        if (x < -5 || x > 6 || y < -5 || y > 6) replay.problem = "out of range: " + tokens[i];
        if (x == 0 && y == 0 && i > 0) replay.problem = "(0,0) after the first twist: " + tokens[i];
        if (!slash && !last) replay.problem = "no slash before the end: " + tokens[i];
        if (!replay.problem.empty()) return replay;
        replay.model.Twist(x, y);
        if (slash) {
            if (!replay.model.SliceIsFree()) {
                replay.problem = "slice blocked after token " + std::to_string(i);
                return replay;
            }
            replay.model.Slice();
            ++replay.slices;
        }
    }
    return replay;
}

// ---------------------------------------------------------------------------
// Shapes counted independently of the product: a layer is two halves, each a
// sequence of corners (2 slots) and edges (1 slot) filling 6 slots.

struct LayerShape {
    unsigned beginnings;  // bit k: a piece begins at slot k
    int corners;
};

std::vector<LayerShape> SliceableLayers() {
    std::vector<std::pair<unsigned, int>> halves;  // beginnings in 6 slots, corners
    std::function<void(int, unsigned, int)> grow = [&](int filled, unsigned bits, int corners) {
        if (filled == 6) {
            halves.push_back({bits, corners});
            return;
        }
        grow(filled + 1, bits | 1u << filled, corners);
        if (filled + 2 <= 6) grow(filled + 2, bits | 1u << filled, corners + 1);
    };
    grow(0, 0, 0);
    std::vector<LayerShape> layers;
    for (const auto& first : halves)
        for (const auto& second : halves)
            layers.push_back({first.first | second.first << 6, first.second + second.second});
    std::sort(layers.begin(), layers.end(),
              [](const LayerShape& a, const LayerShape& b) { return a.beginnings < b.beginnings; });
    return layers;
}

// The shapes in the order RandomSquare1State numbers them.
std::vector<std::pair<unsigned, unsigned>> Shapes() {
    const std::vector<LayerShape> layers = SliceableLayers();
    std::vector<std::pair<unsigned, unsigned>> shapes;
    for (const LayerShape& top : layers)
        for (const LayerShape& bottom : layers)
            if (top.corners + bottom.corners == 8)
                shapes.push_back({top.beginnings, bottom.beginnings});
    return shapes;
}

unsigned Beginnings(const std::array<int, 12>& layer) {
    unsigned bits = 0;
    for (int k = 0; k < 12; ++k)
        if (layer[k] != layer[(k + 11) % 12]) bits |= 1u << k;
    return bits;
}

Model ModelOf(const Square1State& state) {
    Model model;
    for (int k = 0; k < 12; ++k) {
        model.top[k] = state.slots[k];
        model.bottom[k] = state.slots[12 + k];
    }
    model.middleFlipped = state.middleFlipped;
    return model;
}

double ChiSquare(const std::vector<int>& counts, const std::vector<double>& probabilities) {
    int total = 0;
    for (int count : counts) total += count;
    double chi = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        const double expected = total * probabilities[i];
        chi += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    return chi;
}

// Upper 0.1 % points of the chi-square distribution: a fair draw fails one
// bound in a thousand, and the seed is fixed.
double ChiSquareBound(int freedom) {
    const std::map<int, double> bounds = {{1, 10.83}, {4, 18.47}, {7, 24.32}};
    return bounds.at(freedom);
}

RandomInt Generator(std::mt19937& engine) {
    return [&engine](int min, int max) {
        return std::uniform_int_distribution<int>(min, max)(engine);
    };
}

// ---------------------------------------------------------------------------

class Square1Solver : public ::testing::Test {
protected:
    // One solver for the suite: its tables are built once.
    static void SetUpTestSuite() { solver = new CSquare1Solver(); }
    static void TearDownTestSuite() {
        delete solver;
        solver = nullptr;
    }
    static CSquare1Solver* solver;
};
CSquare1Solver* Square1Solver::solver = nullptr;

TEST(Square1SolverModel, AgreesWithTheNotationAndTheState) {
    // From solved, an edge reaches the cut after (1,0) or (0,-1); a corner
    // straddles it after (2,0) or (0,1).
    const struct {
        int x, y;
        bool free;
    } twists[] = {{1, 0, true},  {0, -1, true}, {1, -1, true},  {3, 3, true},  {4, 2, true},
                  {2, 0, false}, {0, 1, false}, {-1, 0, false}, {0, -2, false}};
    for (const auto& twist : twists) {
        Model model = Model::Solved();
        model.Twist(twist.x, twist.y);
        EXPECT_EQ(model.SliceIsFree(), twist.free) << "(" << twist.x << "," << twist.y << ")";
    }
    EXPECT_EQ(Model::Solved().AsState(), Square1State::Solved());
    // From solved, "/" breaks the cube: the bottom gets two corners side by side.
    Model sliced = Model::Solved();
    sliced.Slice();
    EXPECT_EQ(sliced.bottom[4], sliced.bottom[5]);
    EXPECT_EQ(sliced.bottom[6], sliced.bottom[7]);
    EXPECT_NE(sliced.bottom[5], sliced.bottom[6]);
}

TEST_F(Square1Solver, RandomStatesAreReachedExactlyByLegalScrambles) {
    std::mt19937 engine(20240611u);
    const RandomInt random = Generator(engine);
    std::map<int, int> bySlices;
    for (int i = 0; i < 200; ++i) {
        const Square1State state = RandomSquare1State(random);
        const std::string scramble = solver->Scramble(state);
        SCOPED_TRACE("state " + std::to_string(i) + ": " + scramble);
        const Replay replay = Play(scramble);
        ASSERT_EQ(replay.problem, "");
        EXPECT_EQ(replay.model.AsState(), state);
        // A middle layer turned over takes an odd number of slices.
        EXPECT_EQ(replay.slices % 2 == 1, state.middleFlipped);
        EXPECT_LE(replay.slices, 16);
        ++bySlices[replay.slices];
    }
    std::string lengths;
    for (const auto& [slices, count] : bySlices)
        lengths += std::to_string(slices) + ":" + std::to_string(count) + " ";
    RecordProperty("slices", lengths);
}

TEST_F(Square1Solver, HandMadeStates) {
    Model flipped = Model::Solved();
    flipped.middleFlipped = true;
    Model blocked = Model::Solved();  // a corner across the cut
    blocked.Twist(2, -4);
    Model edgesSwapped = Model::Solved();  // the parity of the cube shape
    std::swap(edgesSwapped.top[2], edgesSwapped.top[5]);
    Model cornersSwapped = Model::Solved();  // a top corner and a bottom one
    std::swap(cornersSwapped.top[0], cornersSwapped.bottom[0]);
    std::swap(cornersSwapped.top[1], cornersSwapped.bottom[1]);
    Model oneTwist = Model::Solved();
    oneTwist.Twist(1, 0);
    Model oneSlice = Model::Solved();
    oneSlice.Slice();
    const struct {
        const char* name;
        Model model;
    } cases[] = {{"middle layer turned over", flipped},
                 {"corners across the cut", blocked},
                 {"two edges swapped", edgesSwapped},
                 {"two corners swapped", cornersSwapped},
                 {"one twist", oneTwist},
                 {"one slice", oneSlice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Square1State state = c.model.AsState();
        const std::string scramble = solver->Scramble(state);
        SCOPED_TRACE(scramble);
        ASSERT_FALSE(scramble.empty());
        const Replay replay = Play(scramble);
        ASSERT_EQ(replay.problem, "");
        EXPECT_EQ(replay.model.AsState(), state);
    }
    // The shortest ways where there is no doubt.
    EXPECT_EQ(solver->Scramble(oneTwist.AsState()), "(1,0)");
    EXPECT_EQ(Play(solver->Scramble(oneSlice.AsState())).slices, 1);
    EXPECT_EQ(solver->Scramble(Square1State::Solved()), "");
}

TEST(Square1SolverAlone, BadStatesGiveNoScrambleAndBuildNoTables) {
    auto withSlot = [](int slot, int piece) {
        Square1State state = Square1State::Solved();
        state.slots[slot] = static_cast<uint8_t>(piece);
        return state;
    };
    Square1State acrossLayers =
        Square1State::Solved();  // corner 0 in top slot 0 and bottom slot 12
    std::swap(acrossLayers.slots[1], acrossLayers.slots[13]);
    Square1State apart = Square1State::Solved();  // corner 0 in slots 0 and 2
    std::swap(apart.slots[1], apart.slots[2]);
    const struct {
        const char* name;
        Square1State state;
    } cases[] = {{"an edge twice", withSlot(5, 8)},
                 {"a piece number past 15", withSlot(2, 16)},
                 {"a corner in one slot", withSlot(0, 8)},
                 {"a corner over two layers", acrossLayers},
                 {"a corner in slots apart", apart}};
    CSquare1Solver solver;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(IsSquare1Arrangement(c.state));
        EXPECT_EQ(solver.Scramble(c.state), "");
    }
    EXPECT_EQ(solver.TableBytes(), 0u);

    Model model = Model::Solved();
    model.Twist(1, 0);
    model.Slice();
    EXPECT_EQ(Play(solver.Scramble(model.AsState())).model.AsState(), model.AsState());
    EXPECT_GT(solver.TableBytes(), 0u);
}

TEST_F(Square1Solver, TheSameSeedGivesTheSameStateAndScramble) {
    std::mt19937 first(99u);
    std::mt19937 second(99u);
    const Square1State state = RandomSquare1State(Generator(first));
    EXPECT_EQ(RandomSquare1State(Generator(second)), state);
    CSquare1Solver other;
    EXPECT_EQ(other.Scramble(state), solver->Scramble(state));
}

TEST(Square1RandomState, DrawsInTheStatedOrder) {
    const std::vector<std::pair<unsigned, unsigned>> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3678u);
    const unsigned solvedLayer = Beginnings(Model::Solved().top);
    const int solvedShape = static_cast<int>(
        std::find(shapes.begin(), shapes.end(), std::make_pair(solvedLayer, solvedLayer)) -
        shapes.begin());
    std::vector<std::pair<int, int>> round = {{0, 3677}};
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 7; ++i) round.push_back({i, 7});
    round.push_back({0, 1});

    {
        SCOPED_TRACE("corners 0 and 1 swapped, middle turned over");
        TestRandom random;
        random.script = {solvedShape, 1, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 1};
        Model expected = Model::Solved();
        std::swap(expected.top[0], expected.top[3]);
        std::swap(expected.top[1], expected.top[4]);
        expected.middleFlipped = true;
        EXPECT_EQ(RandomSquare1State(random.Function()), expected.AsState());
        EXPECT_EQ(random.ranges, round);
    }
    {
        SCOPED_TRACE("the solved state is drawn again");
        TestRandom random;
        random.Seed(5);
        random.script = {solvedShape, 0, 1, 2, 3, 4, 5, 6, 0, 1, 2, 3, 4, 5, 6, 0};
        const Square1State state = RandomSquare1State(random.Function());
        EXPECT_NE(state, Square1State::Solved());
        ASSERT_GE(random.ranges.size(), 2 * round.size());
        const std::vector<std::pair<int, int>> second(random.ranges.begin() + 16,
                                                      random.ranges.begin() + 32);
        EXPECT_EQ(second, round);
    }
}

TEST(Square1RandomState, BrokenRandomFunctionsStillGiveArrangements) {
    const struct {
        const char* name;
        RandomInt random;
    } cases[] = {{"always the lowest", [](int min, int) { return min; }},
                 {"always the highest", [](int, int max) { return max; }},
                 {"far out of range", [](int, int) { return 1000000; }},
                 {"negative", [](int, int) { return -7; }},
                 {"no function", RandomInt()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Square1State state = RandomSquare1State(c.random);
        EXPECT_TRUE(IsSquare1Arrangement(state));
        const Model model = ModelOf(state);
        EXPECT_TRUE(model.SliceIsFree());
    }
}

// Counts over many draws against the exact probabilities of a uniform draw
// over every arrangement in which the slice is free, the middle either way.
TEST(Square1RandomState, DrawsAreUniform) {
    const std::vector<std::pair<unsigned, unsigned>> shapes = Shapes();
    std::map<unsigned, int> cornersOf;
    for (const LayerShape& layer : SliceableLayers()) cornersOf[layer.beginnings] = layer.corners;
    // Every shape holds 8! x 8! arrangements, so shapes are equally likely.
    // A layer of the cube lets the slice through with a corner or an edge first.
    const unsigned cornerFirst = Beginnings(Model::Solved().top);
    const unsigned edgeFirst = ((cornerFirst << 1) | (cornerFirst >> 11)) & 0xfffu;
    auto isCube = [&](unsigned top, unsigned bottom) {
        return (top == cornerFirst || top == edgeFirst) &&
               (bottom == cornerFirst || bottom == edgeFirst);
    };
    std::vector<double> topCorners(5, 0.0);  // 2 to 6 corners on top
    int cubes = 0;
    for (const auto& [top, bottom] : shapes) {
        topCorners[cornersOf[top] - 2] += 1.0 / shapes.size();
        if (isCube(top, bottom)) ++cubes;
    }
    ASSERT_EQ(cubes, 4);
    const double cubeShare = static_cast<double>(cubes) / shapes.size();

    std::mt19937 engine(31337u);
    const RandomInt random = Generator(engine);
    const int draws = 10000;
    std::vector<int> cubeCounts(2, 0);
    std::vector<int> topCornerCounts(5, 0);
    std::vector<int> cornerAtSlot0(8, 0);
    std::vector<int> middleCounts(2, 0);
    std::vector<int> parityCounts(2, 0);
    for (int i = 0; i < draws; ++i) {
        const Model model = ModelOf(RandomSquare1State(random));
        ASSERT_TRUE(model.SliceIsFree());
        const unsigned top = Beginnings(model.top);
        const unsigned bottom = Beginnings(model.bottom);
        ASSERT_EQ(cornersOf.count(top) + cornersOf.count(bottom), 2u);
        ++topCornerCounts[cornersOf[top] - 2];
        ++cubeCounts[isCube(top, bottom) ? 1 : 0];
        if (model.top[0] < 8) ++cornerAtSlot0[model.top[0]];
        ++middleCounts[model.middleFlipped ? 1 : 0];
        // The pieces read slot by slot, each once: an odd or even permutation.
        std::vector<int> read;
        for (const auto* layer : {&model.top, &model.bottom})
            for (int k = 0; k < 12; ++k)
                if (Beginnings(*layer) >> k & 1u) read.push_back((*layer)[k]);
        int inversions = 0;
        for (size_t a = 0; a < read.size(); ++a)
            for (size_t b = a + 1; b < read.size(); ++b) inversions += read[a] > read[b] ? 1 : 0;
        ++parityCounts[inversions % 2];
    }
    EXPECT_LT(ChiSquare(cubeCounts, {1 - cubeShare, cubeShare}), ChiSquareBound(1));
    EXPECT_LT(ChiSquare(topCornerCounts, topCorners), ChiSquareBound(4));
    EXPECT_LT(ChiSquare(cornerAtSlot0, std::vector<double>(8, 1.0 / 8)), ChiSquareBound(7));
    EXPECT_LT(ChiSquare(middleCounts, {0.5, 0.5}), ChiSquareBound(1));
    EXPECT_LT(ChiSquare(parityCounts, {0.5, 0.5}), ChiSquareBound(1));
}

}  // namespace
