// The Megaminx and big cube scrambles in the WCA's form, and how the scramble
// box shows a Megaminx scramble.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "puzzles/catalogue.h"
#include "puzzles/wca_forms.h"
#include "support/test_random.h"

namespace {

// Splits text on any run of whitespace, so "R++  D--\n" gives two tokens and empty text gives
// none.
std::vector<std::string> Tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    return tokens;
}

// A Megaminx scramble must be 77 tokens: 7 rows of 11, each row being 10 moves where even
// positions are R and odd ones D, each with ++ or --, and position 10 being U after D++ and U'
// after D--. Seed 3 fixes which 200 scrambles are drawn.
TEST(WcaFormsTest, MegaminxHasSevenRowsOfAlternatingRAndDEachEndedByTheRightU) {
    TestRandom random;
    random.Seed(3);
    for (int i = 0; i < 200; ++i) {
        const std::string text = MegaminxScramble(random.Function());
        const std::vector<std::string> tokens = Tokens(text);
        ASSERT_EQ(tokens.size(), 77u) << text;
        // Tokens would hide a doubled space, so the raw text is searched for one.
        EXPECT_EQ(text.find("  "), std::string::npos);
        for (int row = 0; row < 7; ++row) {
            for (int move = 0; move < 10; ++move) {
                // Row r starts at token r * 11; for example, row 2, move 3 is token 25, an odd
                // position, so it must be D++ or D--.
                const std::string& token = tokens[static_cast<size_t>(row * 11 + move)];
                EXPECT_TRUE(token == (move % 2 ? "D++" : "R++") || token == (move % 2 ? "D--" : "R--")) << token;
            }
            // Position 9 is odd, so this is the row's last D, and it decides the closing U.
            const std::string& lastD = tokens[static_cast<size_t>(row * 11 + 9)];
            EXPECT_EQ(tokens[static_cast<size_t>(row * 11 + 10)], lastD == "D++" ? "U" : "U'") << text;
        }
    }
}

// Splitting the scramble into lines must give 7 lines of 11 tokens, each ending in U or U'. A
// 3x3x3 scramble is returned unchanged.
TEST(WcaFormsTest, MegaminxIsShownAsSevenRows) {
    TestRandom random;
    const std::string text = MegaminxScramble(random.Function());
    const std::string shown = ScrambleForDisplay(PUZZLE_MEGAMINX, text);
    std::istringstream lines(shown);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_EQ(Tokens(line).size(), 11u) << line;
        EXPECT_TRUE(line.back() == 'U' || line.substr(line.size() - 2) == "U'") << line;
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(ScrambleForDisplay(PUZZLE_3X3X3, "R U R' U'"), "R U R' U'");
}

// A move of the big cubes, read back from its text: the axis, the face and
// the layers it turns, from the outside.
struct ReadMove {
    // axis is the pair's index in "UDLRFB" taken two at a time, face is 0 or 1 within the pair,
    // and layers is 1, 2 for w, or 3 for a leading 3.
    int axis, face, layers;
};

// Returns false unless the token is an optional 3, a face letter, an optional w and an optional '
// or 2. A leading 3 also needs w and a cube of size 6 or more. "3Fw'" on a 6x6x6 gives axis 2,
// face 0, layers 3; "Rw2" gives axis 1, face 1, layers 2.
bool Read(const std::string& token, int size, ReadMove* move) {
    static const std::regex form("(3?)([UDLRFB])(w?)('|2)?");
    std::smatch m;
    if (!std::regex_match(token, m, form)) return false;
    // Group 1 can match an empty string, so its length decides whether a 3 was written.
    if (m[1].matched && m[1].length() > 0 && (m[3].length() == 0 || size < 6)) return false;
    const std::string faces = "UDLRFB";
    const int index = static_cast<int>(faces.find(m[2].str()[0]));
    move->axis = index / 2;
    move->face = index % 2;
    move->layers = m[1].length() > 0 ? 3 : m[3].length() > 0 ? 2 : 1;
    return true;
}

TEST(WcaFormsTest, BigCubesUseTheWcaNotationAndNeverTurnTheSameLayersTwiceInARow) {
    TestRandom random;
    random.Seed(11);
    const struct {
        int size;
        size_t length;
    } cubes[] = {{4, 40}, {5, 60}, {6, 80}, {7, 100}};
    for (const auto& cube : cubes) {
        bool sawWide = false, sawThree = false;
        for (int i = 0; i < 300; ++i) {
            const std::vector<std::string> tokens = Tokens(BigCubeScramble(cube.size, random.Function()));
            ASSERT_EQ(tokens.size(), cube.length) << cube.size;
            std::vector<ReadMove> moves;
            for (const std::string& token : tokens) {
                ReadMove move{};
                ASSERT_TRUE(Read(token, cube.size, &move)) << cube.size << ": " << token;
                sawWide |= move.layers == 2;
                sawThree |= move.layers == 3;
                moves.push_back(move);
            }
            for (size_t k = 1; k < moves.size(); ++k) {
                const ReadMove& a = moves[k - 1];
                const ReadMove& b = moves[k];
                if (a.axis != b.axis) continue;
                // Same axis: never the same layers from the same side, never
                // the whole cube's worth from both sides, never a third.
                EXPECT_FALSE(a.face == b.face && a.layers == b.layers) << cube.size << " at " << k;
                // Opposite faces whose layers add up to the cube size or more are refused. On a
                // 4x4x4, Rw then Lw (2 + 2 = 4) fails, while R then Lw (1 + 2 = 3) passes.
                EXPECT_FALSE(a.face != b.face && a.layers + b.layers >= cube.size) << cube.size << " at " << k;
                // Reached only when moves k - 1 and k share an axis, so three moves in a row on
                // one axis fail.
                if (k >= 2) {
                    EXPECT_NE(moves[k - 2].axis, b.axis) << cube.size << " at " << k;
                }
            }
        }
        EXPECT_TRUE(sawWide) << cube.size;
        // Every size shows wide moves; 3-layer moves appear exactly on sizes 6 and 7.
        EXPECT_EQ(sawThree, cube.size >= 6) << cube.size;
    }
    // Sizes outside 4 to 7 give empty text.
    EXPECT_EQ(BigCubeScramble(3, random.Function()), "");
    EXPECT_EQ(BigCubeScramble(8, random.Function()), "");
}

}  // namespace
