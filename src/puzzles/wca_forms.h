// The scrambles competitions use for puzzles that are scrambled by random
// moves rather than from a random state: the Megaminx in its seven rows and
// the 4x4x4 to 7x7x7 in the WCA's notation.
#pragma once

#include <string>

#include "puzzles/random_int.h"

// Seven rows of ten moves alternating R and D, each "++" or "--", every row
// ending with "U" after a "D++" and "U'" after a "D--"; the 77 moves on one
// line, separated by single spaces.
std::string MegaminxScramble(const RandomInt& random);

// Random moves for a cube of `size` 4 to 7 (other sizes give ""): a face of
// U D L R F B; "w" turns the two outer layers and "3...w" the three outer ones
// (6x6x6 and 7x7x7 only); then "", "'" or "2". 40, 60, 80 and 100 moves.
// A move never turns the same layers as the move before it on the same axis
// (that pair would cancel or merge), and no three moves in a row share an
// axis.
std::string BigCubeScramble(int size, const RandomInt& random);

// The text as the scramble box shows it: a Megaminx scramble (type 9) with a
// line break after each row's U move; any other text as it is.
std::string ScrambleForDisplay(unsigned type, const std::string& text);
