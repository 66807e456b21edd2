// The Pyraminx in random state, as competitions scramble it: the four axes
// and the six edges drawn so that every position is as likely as any other,
// written as the inverse of an optimal solution in moves of U, L, R and B,
// then the four tips.
//
// The puzzle as a tetrahedron with its vertices at U (1, 1, 1), L (1, -1, -1),
// R (-1, 1, -1) and B (-1, -1, 1): seen from the front face (the one facing
// away from B) U is on top, L bottom left and R bottom right. The six edges
// sit at the midpoints of its sides, (±1, 0, 0), (0, ±1, 0), (0, 0, ±1), in
// that order: UL, RB, UR, LB, UB, LR. A move turns the third of the puzzle at
// its vertex a third of a turn clockwise, seen from the vertex.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzles/distance_table.h"
#include "puzzles/random_int.h"

struct PyraminxState {
    std::array<uint8_t, 4> axis;   // U L R B: clockwise thirds each axis is turned from solved
    std::array<uint8_t, 4> tip;    // the same for the tips, whatever their axis did
    std::array<uint8_t, 6> edge;   // which edge sits at each edge place
    std::array<uint8_t, 6> flip;   // 1: its first sticker is on the place's second face
};

// Draws, in this order: random(0, 2) for each axis U L R B; for the edge
// places in order, random(0, 5 - k): which of the edges not placed yet goes
// there (an odd permutation then swaps the last two places, so each even one
// comes from two draws); random(0, 31): the flips of the first five places
// as bits, the first the highest (the sixth makes them even); random(0, 2)
// for each tip. The solved puzzle is drawn again, up to 16 draws.
PyraminxState RandomPyraminxState(const RandomInt& random);

class CPyraminxSolver {
public:
    CPyraminxSolver() = default;

    // The moves that bring a solved Pyraminx to `state`: the inverse of an
    // optimal solution of the axes and edges (at most 11 moves of U, L, R,
    // B, each with or without "'"), then the tips that are turned, in the
    // order u, l, r, b. Tables are built on the first call (a fraction of a
    // second; 2.2 MB).
    std::string Scramble(const PyraminxState& state);
    size_t TableBytes() const;

private:
    void Build();

    CDistanceTable m_distances;  // over the edges (permutation * 32 + flips) and the axes (3^4)
};
