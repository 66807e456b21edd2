// Which big cube a scramble was written for, told from its moves alone: the
// scrambles of older csTimer sessions carry no puzzle name. The usual
// scramblers write wide moves that turn two layers as "Rw" (4x4x4 in about
// 40 to 47 moves, 5x5x5 in about 60) and those of three layers with a layer
// digit, "3Rw" (6x6x6 in about 80 moves, 7x7x7 in about 100).
#pragma once

#include <string>
#include <vector>

// The catalogue index of the cube `scramble` fits, or -1 when it fits none
// of them: no wide move, a move no cube has, or a count of moves far from
// what a scrambler writes (a 3x3x3 blindfolded scramble ends with a wide
// move or two but is only some 20 moves long).
int CubeOfWideMoves(const std::string& scramble);

// The cube most of `scrambles` fit; -1 when most fit none (ties go to none).
int CubeOfScrambles(const std::vector<std::string>& scrambles);
