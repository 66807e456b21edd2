// Square-1 scramble texts read onto a Square1State, for the picture of a
// scrambled Square-1. Two forms:
// - the WCA's: "(x,y)/ (x,y)/ ... (x,y)", each "/" a turn of the slice where it
//   is written (a scramble may end with one);
// - the classic list of twists, "(x,y) (x,y) ...", without slashes: each twist
//   is followed by a turn of the slice, the last one too.
// A text is in the classic form when it holds no "/".
#pragma once

#include <string>

#include "puzzles/square1_state.h"

// Applies `text` to `state` and answers true; false, with `state` as it was,
// for a text it cannot read or one that turns the slice while a corner lies
// across it. An empty text turns nothing.
bool ApplySquare1Scramble(const std::string& text, Square1State* state);
