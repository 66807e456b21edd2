// The 2x2x2 in random state, as competitions scramble it: a state drawn so
// that every position is as likely as any other, then written as the inverse
// of an optimal solution in moves of U, R and F.
//
// A 2x2x2 is the eight corners of a 3x3x3 (see cube3_state.h for the
// numbering and the twist convention); U, R and F never move the DBL corner,
// so it stays in place and the others give the 7! x 3^6 = 3,674,160 states.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzles/distance_table.h"
#include "puzzles/random_int.h"

struct Cube2State {
    std::array<uint8_t, 8> cp, co;  // cp[6] == 6 and co[6] == 0: DBL stays home
};

// Draws, in this order: for the positions URF, UFL, ULB, UBR, DFR, DLF, DRB,
// random(0, 6 - k) at the k-th of them: which of the corners not placed yet
// (all but DBL, counted in their order) goes there; then random(0, 728): the
// twists of URF to DLF as base-3 digits, URF's the highest (DRB's makes the
// sum 0 mod 3). A state that three moves or fewer solve (the solved one
// included) is drawn again, up to 16 draws; a function that gives only such
// states then gets the state that R U F R makes.
Cube2State RandomCube2State(const RandomInt& random);

// Whether three moves of U, R, F or fewer make this state from the solved one.
bool IsCube2WithinThreeMoves(const Cube2State& state);

class CCube2Solver {
public:
    CCube2Solver() = default;

    // The moves that bring a solved 2x2x2 to `state`: the inverse of an
    // optimal solution (at most 11 moves), as "U R2 F' ..." with single
    // spaces. The tables are built on the first call (about a fifth of a
    // second; 3.7 MB).
    std::string Scramble(const Cube2State& state);
    // Bytes held by the tables once built (0 before).
    size_t TableBytes() const;

private:
    void Build();

    CDistanceTable m_distances;  // over permutation (7!) and twist (3^6)
};
