// Square1State: which piece fills each 30-degree slot of a Square-1, and
// whether its middle layer is turned over; the moves of the WCA notation on it.
//
// Conventions (those of the WCA scrambles "(x,y)/ (x,y)/ ..."):
// - each layer has 12 slots of 30 degrees, numbered clockwise as seen from
//   above; slots[0..11] are the top layer, slots[12..23] the bottom layer,
//   and bottom slot 12 + k lies right under top slot k;
// - the slice cuts both layers between slots 11 and 0 and between slots 5
//   and 6, and "/" turns the half made of slots 0..5 over: top slot k and
//   bottom slot 12 + (5 - k) change places, and the middle layer turns over;
// - a twist (x,y) turns the top layer x slots clockwise seen from above and
//   the bottom layer y slots clockwise seen from below (so counter-clockwise
//   in the numbering above);
// - corners are pieces 0..7 and fill two neighbouring slots of one layer,
//   both holding the corner's number; edges are pieces 8..15, one slot each;
// - solved, the top layer holds corner 0 in slots 0-1, edge 8 in slot 2,
//   corner 1 in slots 3-4, edge 9 in slot 5, and so on to edge 11 in slot 11;
//   the bottom layer holds corner 4 in slots 12-13, edge 12 in slot 14, and so
//   on to edge 15 in slot 23; the middle layer is not turned over. From there
//   (1,0) and (0,-1) leave the slice free, (2,0) and (0,1) do not.
#pragma once

#include <array>
#include <cstdint>

struct Square1State {
    static constexpr int kSlots = 24;
    static constexpr int kLayerSlots = 12;
    static constexpr int kCorners = 8;  // pieces 0..7
    static constexpr int kPieces = 16;  // edges are 8..15

    std::array<uint8_t, kSlots> slots{};
    bool middleFlipped = false;

    static Square1State Solved();

    bool operator==(const Square1State& other) const {
        return slots == other.slots && middleFlipped == other.middleFlipped;
    }
    bool operator!=(const Square1State& other) const { return !(*this == other); }
};

// True when every corner fills two neighbouring slots of one layer (slot 11
// and slot 0 are neighbours) and every edge one slot.
bool IsSquare1Arrangement(const Square1State& state);

// A layer's shape as 12 bits: bit k is set when a piece begins at slot k (an
// edge, or a corner's first slot clockwise). `layer` is 0 for the top, 1 for
// the bottom; the state must be an arrangement.
unsigned Square1LayerShape(const Square1State& state, int layer);

// True when some arrangement of a layer has this shape: every slot without a
// beginning follows one with a beginning (a corner's second slot).
bool IsSquare1LayerShape(unsigned shape);

// The corners of a layer shape: its slots without a beginning.
int Square1LayerCorners(unsigned shape);

// A layer shape turned `steps` slots clockwise as seen from above.
unsigned RotateSquare1Layer(unsigned shape, int steps);

// True when a layer shape lets the slice through: pieces begin at slots 0 and 6.
inline bool IsSliceableLayer(unsigned shape) { return (shape & 1u) && (shape & (1u << 6)); }

// True when no corner lies across the slice's cut in either layer.
bool CanSliceSquare1(const Square1State& state);

// The twist (x,y) in the notation's directions; any whole numbers.
void TwistSquare1(Square1State& state, int top, int bottom);

// "/": whether it is legal is the caller's business (CanSliceSquare1).
void SliceSquare1(Square1State& state);

// The parity (0 even, 1 odd) of the pieces read top slots 0..11 then bottom
// slots 0..11, each piece once where it begins, as a permutation of 0..15.
int Square1ReadingParity(const Square1State& state);
