// Square-1 scramble texts read onto the puzzle: both forms the program
// writes, and texts it must refuse.
#include <gtest/gtest.h>

#include <string>

#include "puzzles/square1_notation.h"
#include "puzzles/square1_random_state.h"
#include "puzzles/square1_solver.h"
#include "puzzles/square1_table.h"
#include "support/test_random.h"

namespace {

TEST(Square1NotationTest, EveryPreparedScrambleReadsWithALegalSliceAfterEachTwist) {
    for (int row = 0; row < kSquare1ScrambleCount; ++row) {
        Square1State state = Square1State::Solved();
        ASSERT_TRUE(ApplySquare1Scramble(kSquare1Scrambles[row], &state)) << kSquare1Scrambles[row];
        EXPECT_TRUE(IsSquare1Arrangement(state)) << row;
    }
}

TEST(Square1NotationTest, AWcaScrambleReachesTheStateItWasWrittenFor) {
    TestRandom random;
    random.Seed(21);
    CSquare1Solver solver;
    for (int i = 0; i < 30; ++i) {
        const Square1State drawn = RandomSquare1State(random.Function());
        const std::string scramble = solver.Scramble(drawn);
        Square1State state = Square1State::Solved();
        ASSERT_TRUE(ApplySquare1Scramble(scramble, &state)) << scramble;
        EXPECT_EQ(state, drawn) << scramble;
    }
}

TEST(Square1NotationTest, TheSameTwistsReadTheSameInBothForms) {
    Square1State classic = Square1State::Solved(), wca = Square1State::Solved();
    ASSERT_TRUE(ApplySquare1Scramble("(1,0) (3,3) (-1,2)", &classic));
    ASSERT_TRUE(ApplySquare1Scramble("(1,0)/ (3,3)/ (-1,2)/", &wca));
    EXPECT_EQ(classic, wca);
    Square1State empty = Square1State::Solved();
    EXPECT_TRUE(ApplySquare1Scramble("", &empty));
    EXPECT_EQ(empty, Square1State::Solved());
}

TEST(Square1NotationTest, TextsThatCannotBeReadOrSliceThroughACornerChangeNothing) {
    // From solved, (2,0) leaves a corner across the cut: a slice after it is
    // illegal, in either form; a bad token anywhere spoils the whole text.
    for (const char* text : {"(2,0)/", "(2,0)", "(0,3)/ (2,0)/", "(1,0)/ (x,3)/", "(1,0", "(1;0)/", "R U",
                             "(1000,0)", "(1,0)/ (3,3) Q"}) {
        Square1State state = Square1State::Solved();
        EXPECT_FALSE(ApplySquare1Scramble(text, &state)) << text;
        EXPECT_EQ(state, Square1State::Solved()) << text;
    }
}

}  // namespace
