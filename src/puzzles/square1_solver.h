// CSquare1Solver: the WCA scramble "(x,y)/ (x,y)/ ... (x,y)" that brings a
// solved Square-1 to a given state (see square1_state.h for the directions).
//
// It solves the state in two phases, each a depth-first search bounded by
// its own tables: the first brings the shape to a cube with the pieces'
// parity right (CSquare1ShapeTables), the second solves the pieces with
// twists and slices that keep the cube (CSquare1CubeTables). The first phase
// takes the fewest slices its shape needs; the total of slices grows two at
// a time (the middle layer fixes its parity) until the second phase finishes
// from one of the first phase's ends, of which each total tries up to 64.
// Scrambles come out at about 12 slices, from 9 to 15.
//
// The tables (about 4 MB, built in about a third of a second) are built on
// the first Scramble and belong to the object; one thread at a time may use
// it. The scramble depends only on the state, so a seeded state gives the
// same text every time.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "puzzles/square1_cube_tables.h"
#include "puzzles/square1_random_state.h"
#include "puzzles/square1_state.h"

class CSquare1ShapeTables;

class CSquare1Solver {
public:
    CSquare1Solver();
    ~CSquare1Solver();
    CSquare1Solver(const CSquare1Solver&) = delete;
    CSquare1Solver& operator=(const CSquare1Solver&) = delete;

    // Turns in twelfths from -5 to 6, tokens "(x,y)/" separated by single
    // spaces; only the first twist may be (0,0). When the last twist would be
    // (0,0) it is left out and the scramble ends with "/". The solved state
    // gives "", and so does a state that is no arrangement of the pieces
    // (IsSquare1Arrangement) or whose layers no turn makes sliceable.
    std::string Scramble(const Square1State& state);

    // The bytes the tables hold: 0 before the first Scramble.
    size_t TableBytes() const;

private:
    struct Twist {
        int top;
        int bottom;
    };

    bool SearchShape(int shape, int parity, int depth, int cubeDepth);
    bool StartCube(int shape, int cubeDepth);
    bool SearchCube(const CSquare1CubeTables::Node& node, int depth);
    std::string Write() const;

    std::unique_ptr<CSquare1ShapeTables> m_shapes;
    std::unique_ptr<CSquare1CubeTables> m_cube;

    // The search in progress.
    Square1State m_start;              // the state turned until the slice can turn
    Twist m_startTwist{0, 0};          // that turn
    std::vector<Twist> m_shapeTwists;  // each followed by "/"
    Twist m_entryTwist{0, 0};          // from the first phase's end into the second's frame 0
    std::vector<Twist> m_cubeTwists;   // each followed by "/"
    Twist m_finalTwist{0, 0};          // to the solved puzzle
    int m_cubeStartsLeft = 0;          // second phase searches this total may still run
};
