// RandomSquare1State: the state a WCA Square-1 scramble brings the puzzle to.
#pragma once

#include "puzzles/random_int.h"
#include "puzzles/square1_state.h"

// Every arrangement of the 16 pieces in which the slice can turn, with the
// middle layer either way up, is equally likely; the solved state is drawn
// again. Every shape allows the same 8! x 8! arrangements, so the shape is
// drawn first, uniformly, then the pieces.
//
// The draws, in this order (a seeded generator gives the same state):
// - random(0, shapes - 1): the shape, where shapes are the pairs (top, bottom)
//   of sliceable layer shapes with 8 corners between them, ordered by the top
//   layer's shape as a number (Square1LayerShape), then the bottom's;
// - random(i, 7) for i = 0..6: corner i of the list 0..7 changes place with
//   corner j, the number drawn; then the same for the edges 8..15;
// - random(0, 1): 1 turns the middle layer over.
// Corners then fill the shape's corner places in slot order (top slots 0..11,
// then bottom slots), edges the edge places. A number outside its range is
// taken as the nearest end; after 64 solved draws in a row the last is kept.
Square1State RandomSquare1State(const RandomInt& random);
