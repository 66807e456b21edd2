/*
 * Three name tables, each entry at a puzzle type's catalogue index, and the clamp that brings any
 * int into 0..10 before a table is read.
 */
#include "puzzles/catalogue.h"

const char* const kPuzzleShortNames[kPuzzleCount] = {
    "2x2x2", "3x3x3", "4x4x4", "5x5x5", "6x6x6", "7x7x7",
    "Square-1", "Pyraminx", "Master Pyramorphinx", "Megaminx", "Mega",
};

const char* const kPuzzleFullNames[kPuzzleCount] = {
    "Pocket Cube (2x2x2)", "Rubik's Cube (3x3x3)", "Rubik's Revenge (4x4x4)",
    "Professor's Cube (5x5x5)", "V-Cube 6 (6x6x6)", "V-Cube 7 (7x7x7)",
    "Square-1", "Pyraminx", "Master Pyramorphinx", "Megaminx", "Mega",
};

// These name the sections and lines of stored profiles: never change them.
const char* const kPuzzleProfileKeys[kPuzzleCount] = {
    "2X2X2", "3X3X3", "4X4X4", "5X5X5", "6X6X6", "7X7X7",
    "SQUARE_1", "PYRAMINX", "MASTER_PYRAMORPHINX", "MEGAMINX", "MEGA",
};

int ClampPuzzleIndex(int index) {
    if (index < 0) return 0;
    // kNoPuzzle, 11, also clamps to 10, the last type, so it must be checked before clamping.
    if (index > kPuzzleCount - 1) return kPuzzleCount - 1;
    return index;
}
