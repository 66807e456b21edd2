// The nets of each kind of puzzle, from their models (see puzzle_picture.h).
#pragma once

#include "app/panels/puzzle_picture.h"

class CCubeModel;
class CPyraminxModel;
class CMegaminxModel;
struct Square1State;

// The WCA's colours: U white, R red, F green, D yellow, L orange, B blue.
extern const uint32_t kCubeColours[6];

// The standard net: U above F; L, F, R, B left to right; D below F. One unit
// per cell; the cell of (face, row, column) begins at CubeNetCell.
PuzzlePicture CubeNet(const CCubeModel& cube);
void CubeNetCell(int size, int face, int row, int column, int* x, int* y);

// The flat triangle: F pointing up in the middle, L and R beside it, D below.
PuzzlePicture PyraminxNet(const CPyraminxModel& pyraminx);

// Two flowers of six faces: U's, then D's seen from below.
PuzzlePicture MegaminxNet(const CMegaminxModel& megaminx);

// The top layer seen from above, the bottom layer seen from below (the front
// nearest in both), and the middle layer's front under them.
PuzzlePicture Square1Net(const Square1State& state);
