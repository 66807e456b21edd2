// The catalogue of puzzle types. Everywhere in the program a puzzle type is
// its index here, 0 to 10, in this fixed order; 11 stands for "no puzzle".
#pragma once

constexpr int kPuzzleCount = 11;
constexpr int kNoPuzzle = 11;  // one past the last index: nothing selected yet

enum PuzzleType {
    PUZZLE_2X2X2 = 0,
    PUZZLE_3X3X3 = 1,
    PUZZLE_4X4X4 = 2,
    PUZZLE_5X5X5 = 3,
    PUZZLE_6X6X6 = 4,
    PUZZLE_7X7X7 = 5,
    PUZZLE_SQUARE_1 = 6,
    PUZZLE_PYRAMINX = 7,
    PUZZLE_MASTER_PYRAMORPHINX = 8,
    PUZZLE_MEGAMINX = 9,
    PUZZLE_MEGA = 10,
};

// Indexed by catalogue index 0..10; callers clamp first (ClampPuzzleIndex).
extern const char* const kPuzzleShortNames[kPuzzleCount];   // heads of the HTML tables
extern const char* const kPuzzleFullNames[kPuzzleCount];    // selector tooltips
extern const char* const kPuzzleProfileKeys[kPuzzleCount];  // keys of the profile file

// Below 0 gives 0, above 10 gives 10.
int ClampPuzzleIndex(int index);
