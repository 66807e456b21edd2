// Scrambles: the exact order of the random draws, and the rules every
// scramble of every type keeps over many seeds.
#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "puzzles/catalogue.h"
#include "puzzles/scramble.h"
#include "puzzles/square1_table.h"
#include "support/test_random.h"

namespace {

// Splits on every single space, so doubled, leading or trailing spaces give empty moves rather
// than being skipped. For example "R  U" gives "R", "" and "U", and an empty text gives one empty
// move.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> moves;
    size_t start = 0;
    while (true) {
        size_t space = text.find(' ', start);
        // When no space is left, space - start is still huge, so substr takes the rest of the text
        // as the last move.
        moves.push_back(text.substr(start, space - start));
        if (space == std::string::npos) return moves;
        start = space + 1;
    }
}

using Ranges = std::vector<std::pair<int, int>>;

// The random function records each (min, max) it is asked for, refused draws included. In the
// 3x3x3 case, the second F costs a {0, 5} request before B is drawn, and so does the third.
TEST(Scramble, DrawsInTheStatedOrder) {
    struct Case {
        const char* name;
        unsigned type;
        std::deque<int> script;
        const char* prefix;  // the moves the script decides
        Ranges ranges;       // the first ranges asked for
    } cases[] = {
        // face, suffix; a face equal to the last or the one before is drawn again
        {"3x3x3", 1, {2, 0, 2, 3, 2, 2, 4, 1}, "F2 B U'", {{0, 5}, {0, 2}, {0, 5}, {0, 5}, {0, 2}, {0, 5}, {0, 5}, {0, 2}}},
        // L is refused first (its index is next to last = -1), then F after R
        {"2x2x2", 0, {0, 1, 0, 2, 3, 1}, "R2 B'", {{0, 5}, {0, 5}, {0, 2}, {0, 5}, {0, 5}, {0, 2}}},
        // face, wide, suffix
        {"4x4x4", 2, {1, 0, 0, 5, 1, 2}, "Rw2 D", {{0, 5}, {0, 2}, {0, 2}, {0, 5}, {0, 2}, {0, 2}}},
        {"5x5x5", 3, {4, 0, 1}, "Uw'", {{0, 5}, {0, 2}, {0, 2}}},
        // face, layer digit, suffix
        {"6x6x6", 4, {0, 2, 2, 3, 1, 0}, "2L B2", {{0, 5}, {0, 3}, {0, 2}, {0, 5}, {0, 3}, {0, 2}}},
        {"7x7x7", 5, {1, 3, 1, 1, 0, 1, 0}, "3R' L2", {{0, 5}, {0, 3}, {0, 2}, {0, 5}, {0, 5}, {0, 3}, {0, 2}}},
        // tip, case, prime; the same tip twice is drawn again
        {"Pyraminx", 7, {1, 7, 4, 1, 2, 6, 5}, "r' U", {{0, 3}, {0, 9}, {0, 9}, {0, 3}, {0, 3}, {0, 9}, {0, 9}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRandom random;
        random.script = c.script;
        CScramble scramble(random.Function());
        const std::string text = scramble.Generate(c.type);
        // The text must begin with the prefix followed by a space, so further moves are required
        // after the scripted ones.
        EXPECT_EQ(text.compare(0, std::string(c.prefix).size() + 1, std::string(c.prefix) + " "), 0) << text;
        ASSERT_GE(random.ranges.size(), c.ranges.size());
        EXPECT_EQ(Ranges(random.ranges.begin(), random.ranges.begin() + c.ranges.size()), c.ranges);
        EXPECT_EQ(scramble.GetText(), text);
    }
}

TEST(Scramble, Square1PicksARowOfTheTable) {
    // Row 0, a middle row and the last row check both ends of the single draw's range.
    for (int row : {0, 42, kSquare1ScrambleCount - 1}) {
        TestRandom random;
        random.script = {row};
        CScramble scramble(random.Function());
        EXPECT_EQ(scramble.Generate(PUZZLE_SQUARE_1), kSquare1Scrambles[row]);
        EXPECT_EQ(random.ranges, (Ranges{{0, kSquare1ScrambleCount - 1}}));
    }
}

TEST(Scramble, TypesWithoutAGeneratorReadNotAvailable) {
    for (unsigned type : {8u, 9u, 10u, 11u, 1000u, 0xFFFFFFFFu}) {
        TestRandom random;
        CScramble scramble(random.Function());
        // A real scramble first leaves text behind, so GetText reading "n/a" proves the old text
        // was replaced.
        scramble.Generate(PUZZLE_3X3X3);
        EXPECT_EQ(scramble.Generate(type), "n/a") << type;
        EXPECT_EQ(scramble.GetText(), "n/a");
        // The ranges from the first two calls are dropped; only the repeated call for the unknown
        // type must make no request.
        random.ranges.clear();
        scramble.Generate(type);
        EXPECT_TRUE(random.ranges.empty()) << "no draw for type " << type;
    }
}

// Splits a cube move into its parts; false when it has another shape.
bool ParseCubeMove(const std::string& move, char* digit, int* face, bool* wide) {
    static const std::string faces = "LRFBUD";
    size_t at = 0;
    *digit = 0;
    // An optional layer digit comes first: "3R'" gives digit '3' and face 1.
    if (at < move.size() && (move[at] == '2' || move[at] == '3')) *digit = move[at++];
    if (at >= move.size() || faces.find(move[at]) == std::string::npos) return false;
    *face = static_cast<int>(faces.find(move[at++]));
    *wide = at < move.size() && move[at] == 'w';
    if (*wide) ++at;
    // At most one suffix is accepted, either "2" or a prime. Anything after it makes the final
    // check fail.
    if (at < move.size() && (move[at] == '2' || move[at] == '\'')) ++at;
    return at == move.size();
}

// Type numbers 0 to 5 follow the cases above, from 2x2x2 to 7x7x7, and lengths is indexed by them.
// One CScramble is reused for every type and seed.
TEST(Scramble, CubeScramblesKeepTheirRulesOverManySeeds) {
    const size_t lengths[] = {15, 25, 40, 60, 80, 100};
    TestRandom random;
    CScramble scramble(random.Function());
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        // Reseeding restarts the sequence, so each seed gives the same six scrambles on every run.
        random.Seed(seed);
        for (unsigned type = 0; type <= 5; ++type) {
            const std::string text = scramble.Generate(type);
            SCOPED_TRACE("type " + std::to_string(type) + ": " + text);
            const std::vector<std::string> moves = Split(text);  // empty moves reveal doubled or outer spaces
            ASSERT_EQ(moves.size(), lengths[type]);
            int last = -1, previous = -1;
            bool sawDigit = false, sawWide = false;
            for (const std::string& move : moves) {
                char digit;
                int face;
                bool wide;
                ASSERT_TRUE(ParseCubeMove(move, &digit, &face, &wide)) << "move '" << move << "'";
                sawDigit |= digit != 0;
                sawWide |= wide;
                if (type == 0) {
                    // Faces neighbouring in "LRFBUD" are refused. Because last starts at -1, face
                    // 0 counts as a neighbour of the start, so no 2x2x2 scramble may open with L.
                    ASSERT_FALSE(face - last >= -1 && face - last <= 1) << "neighbour faces in " << move;
                } else {
                    // On larger cubes a face may not repeat either of the two faces before it.
                    ASSERT_NE(face, last);
                    ASSERT_NE(face, previous);
                }
                // The history shifts by one move, so previous always holds the face two moves
                // back.
                previous = last;
                last = face;
            }
            const bool digitsAllowed = type == 4 || type == 5;
            const bool wideAllowed = type == 2 || type == 3;
            // Long scrambles show what they may carry, and nothing else.
            EXPECT_EQ(sawDigit, digitsAllowed);
            EXPECT_EQ(sawWide, wideAllowed);
        }
    }
}

TEST(Scramble, PyraminxScramblesKeepTheirRulesOverManySeeds) {
    TestRandom random;
    CScramble scramble(random.Function());
    // The two strings list the same tips in the same order, so a letter's index is its tip
    // whatever its case.
    const std::string upper = "LRUB", lower = "lrub";
    int lowerCount = 0, total = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        random.Seed(seed);
        const std::string text = scramble.Generate(PUZZLE_PYRAMINX);
        SCOPED_TRACE(text);
        const std::vector<std::string> moves = Split(text);
        ASSERT_EQ(moves.size(), 25u);
        int last = -1;
        for (const std::string& move : moves) {
            ASSERT_TRUE(move.size() == 1 || (move.size() == 2 && move[1] == '\'')) << move;
            size_t tip = upper.find(move[0]);
            if (tip == std::string::npos) {
                tip = lower.find(move[0]);
                ++lowerCount;
            }
            ASSERT_NE(tip, std::string::npos) << move;
            // The tip index is compared across cases, so "r" directly after "R" fails just as "R
            // R" would.
            ASSERT_NE(static_cast<int>(tip), last) << "same letter twice, ignoring case";
            last = static_cast<int>(tip);
            ++total;
        }
    }
    // Three in ten moves are tips: far from none and far from all.
    EXPECT_GT(lowerCount, total / 5);
    EXPECT_LT(lowerCount, total * 2 / 5);
}

TEST(Scramble, Square1ScramblesAreRowsOfTheTable) {
    TestRandom random;
    CScramble scramble(random.Function());
    // Rows are compared as strings, so a text that matches no row exactly fails.
    const std::set<std::string> rows(kSquare1Scrambles, kSquare1Scrambles + kSquare1ScrambleCount);
    std::set<std::string> seen;
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        random.Seed(seed);
        const std::string text = scramble.Generate(PUZZLE_SQUARE_1);
        EXPECT_EQ(rows.count(text), 1u) << text;
        seen.insert(text);
    }
    // More than 50 distinct rows in 500 draws rules out a draw stuck on a few rows.
    EXPECT_GT(seen.size(), 50u) << "the rows are drawn from the whole table";
}

TEST(Catalogue, IndexesAreClamped) {
    // Indexes below 0 become 0, and those above 10 become 10; kNoPuzzle also ends at 10.
    const int cases[][2] = {{-100, 0}, {-1, 0}, {0, 0}, {6, 6}, {10, 10}, {kNoPuzzle, 10}, {1000, 10}};
    for (const auto& c : cases) EXPECT_EQ(ClampPuzzleIndex(c[0]), c[1]) << c[0];
}

}  // namespace
