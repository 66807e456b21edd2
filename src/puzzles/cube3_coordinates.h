// The two-phase solver's coordinates: numbers that stand for one aspect of a
// 3x3x3 state (cube3_state.h), each 0 on the solved cube. Setting one writes
// that aspect into a state and leaves the rest as it was, so that the move
// tables can turn every value once.
//
// Phase 1 brings twist, flip and the middle-layer edges' positions to 0; the
// cube is then in the group that U, D and the half turns of R F L B keep, where
// phase 2 solves the corner permutation, the eight U and D edges' permutation
// and the four middle edges' order.
#pragma once

#include "puzzles/cube3_state.h"

namespace cube3 {

constexpr int kTwistCount = 2187;     // 3^7: the twists of URF..DBL
constexpr int kFlipCount = 2048;      // 2^11: the flips of UR..BL
constexpr int kSliceCount = 495;      // C(12,4): where FR FL BL BR are
constexpr int kSliceOrderCount = 24;  // 4!: their order there
constexpr int kSliceSortedCount = kSliceCount * kSliceOrderCount;
constexpr int kCornerPermCount = 40320;  // 8!
constexpr int kUdEdgePermCount = 40320;  // 8!: UR..DB in positions UR..DB

int Twist(const Cube3State& state);
void SetTwist(Cube3State& state, int twist);

int Flip(const Cube3State& state);
void SetFlip(Cube3State& state, int flip);

// Where FR FL BL BR are (times 24) and in which order they come, position by
// position. Below 24 exactly when all four are in the middle layer; it is
// then their order alone, phase 2's third coordinate. The other eight edges
// are set in their own order.
int SliceSorted(const Cube3State& state);
void SetSliceSorted(Cube3State& state, int sliceSorted);

int CornerPerm(const Cube3State& state);
void SetCornerPerm(Cube3State& state, int perm);

// Meaningful only when UR..DB are all in positions UR..DB; setting it puts
// FR FL BL BR in their own places.
int UdEdgePerm(const Cube3State& state);
void SetUdEdgePerm(Cube3State& state, int perm);

}  // namespace cube3
