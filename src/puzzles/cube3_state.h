// The 3x3x3 at cubie level, and its eighteen outer-face moves.
//
// Faces are U R F D L B. Corner positions and corner cubies are both numbered
// URF UFL ULB UBR DFR DLF DBL DRB (0..7), edges UR UF UL UB DR DF DL DB FR FL
// BL BR (0..11). A name lists the faces of its facelets; for corners they go
// clockwise round the corner, seen from outside.
//
// cp[i] is the cubie at corner position i, co[i] its twist there: the index,
// in the position's name, of the facelet that shows the cubie's first colour
// (its U or D colour). ep[i] and eo[i] say the same of edges: eo[i] is 1 when
// the cubie's first colour (U or D, or F or B for the four middle edges) lies
// on the position's second facelet.
//
// A move index is face * 3 + quarter turns - 1: 0 U, 1 U2, 2 U', 3 R, ... 17 B'.
// Quarter turns go clockwise, seen from outside the face.
#pragma once

#include <array>
#include <cstdint>

struct Cube3State {
    std::array<uint8_t, 8> cp, co;
    std::array<uint8_t, 12> ep, eo;
};

bool operator==(const Cube3State& a, const Cube3State& b);
inline bool operator!=(const Cube3State& a, const Cube3State& b) { return !(a == b); }

constexpr int kCube3Faces = 6;
constexpr int kCube3Moves = 18;

Cube3State SolvedCube3State();

// Whether a real cube can be in this state: both permutations are
// permutations with the same parity, twists sum to 0 mod 3 and flips to 0 mod 2.
bool IsCube3StateValid(const Cube3State& state);

// a then b: the state that b makes of a cube that a made; turns and whole-cube
// rotations both combine this way.
Cube3State Cube3Multiply(const Cube3State& a, const Cube3State& b);
// The state that undoes `state`: Cube3Multiply(state, Cube3Inverse(state)) is
// solved. The solved state for one that is not valid (IsCube3StateValid).
Cube3State Cube3Inverse(const Cube3State& state);

// Turns the cube of `state` by `move` (0..17): the move comes after the state.
void ApplyCube3Move(Cube3State& state, int move);

// The parity of a permutation of 0..n-1: 0 even, 1 odd.
int PermutationParity(const uint8_t* permutation, int n);
