// The prepared Square-1 table, replayed on the puzzle model: every twist must
// leave the slice free, and the rows keep their agreed lengths.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../../tools/square1/square1_model.h"
#include "puzzles/square1_table.h"

namespace {

TEST(Square1Model, TellsLegalFromIllegalRows) {
    struct Case {
        const char* row;
        bool legal;
    } cases[] = {
        {"(0,-4) (0,-2) (6,0)", true},
        {"(1,0)", true},          // corner, edge, corner...: one step brings an edge to the cut
        {"(3,0)", true},
        {"(2,0)", false},         // a corner across the cut
        {"(0,1)", false},         // the bottom turns the other way round
        {"(0,2)", true},
        {"(1,0) (1,0)", false},   // after the slice the shapes have changed
        {"(1,0) (2,0)", true},
        {"(0,0)", false},         // no twist at all
        {"(1,0) (0,0)", false},
        {"(7,0)", false},         // out of range
        {"(-6,0)", false},
        {"(0, 1)", false},        // malformed
        {"(1,0)  (1,0)", false},
        {"(1,0) ", false},
        {"(-0,1)", false},
        {"(10,1)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(square1::CheckRow(c.row).empty(), c.legal) << "'" << c.row << "'";
}

TEST(Square1Model, TwelveStepsAndTwoSlicesComeBack) {
    square1::Puzzle solved;
    square1::Puzzle puzzle;
    puzzle.Turn({6, 6});
    EXPECT_FALSE(puzzle == solved);
    puzzle.Turn({6, -6});
    EXPECT_TRUE(puzzle == solved);
    puzzle.Slice();
    EXPECT_FALSE(puzzle == solved);
    puzzle.Slice();
    EXPECT_TRUE(puzzle == solved);
}

TEST(Square1Table, EveryRowIsALegalScramble) {
    const std::string first =
        "(0,-4) (0,-2) (6,0) (6,3) (0,2) (-3,1) (0,1) (3,2) (0,2) (-5,0) (0,2) (3,4) (0,4) (0,2) (2,0) (-2,3) "
        "(-3,0) (-4,0)";
    EXPECT_EQ(kSquare1Scrambles[0], first);

    std::map<size_t, int> rowsByTwists;
    std::set<std::string> distinct;
    for (int i = 0; i < kSquare1ScrambleCount; ++i) {
        const std::string row = kSquare1Scrambles[i];
        SCOPED_TRACE("row " + std::to_string(i) + ": " + row);
        EXPECT_EQ(square1::CheckRow(row), "");
        EXPECT_LE(row.size(), 118u);
        std::vector<square1::Twist> twists;
        ASSERT_TRUE(square1::ParseRow(row, &twists));
        ++rowsByTwists[twists.size()];
        distinct.insert(row);
    }
    const std::map<size_t, int> expected = {{15, 5}, {16, 25}, {17, 40}, {18, 25}, {19, 4}};
    EXPECT_EQ(rowsByTwists, expected);
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kSquare1ScrambleCount));
}

}  // namespace
