// A random 3x3x3 state, every reachable state as likely as any other, as
// competitions scramble: the state comes first, the moves that make it later
// (CCube3Solver).
#pragma once

#include "puzzles/cube3_state.h"
#include "puzzles/random_int.h"

// Draws, in this order (a seeded function gives the same state again):
//   for corner positions URF to DBL, random(0, 7 - position): which of the
//     cubies not placed yet, counted in their order, goes there (DRB takes
//     the last one);
//   random(0, 2186): the twists of URF to DBL as base-3 digits, URF's the
//     highest (DRB's makes the sum 0 mod 3);
//   for edge positions UR to BL, random(0, 11 - position), as for corners;
//   random(0, 2047): the flips of UR to BL as bits, UR's the highest (BR's
//     makes the sum even).
// When the two permutations' parities differ, the cubies at BL and BR swap:
// each pair of permutations of equal parity is then reached from exactly two
// draws, so all stay equally likely. A state that two moves or fewer solve
// (the solved one included) is no scramble: it is drawn again, up to 16
// draws in all; a function that gives only such states (a broken one) then
// gets the state that R U F makes.
Cube3State RandomCube3State(const RandomInt& random);

// Whether the solved state, or one or two moves, make this state.
bool IsCube3WithinTwoMoves(const Cube3State& state);
