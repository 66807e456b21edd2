// `spinlap --scrambles PUZZLE [--count N] [--kind classic|wca]`: prints N
// scrambles of one puzzle, one a line, without a window; for a tournament's
// sheets or a look at what the timer would show.
#pragma once

#include <cstdio>
#include <string>

#include "puzzles/random_int.h"

constexpr int kMostScrambles = 100000;

// `kind` empty takes the `scrambles` setting from spinlap.ini in `folder`
// (classic when it is missing or holds no known kind); `folder` may be empty.
// Exit codes: 0 when printed, 2 for an unknown puzzle or kind (with the
// names there are) or a count outside 1 .. kMostScrambles.
int PrintScrambles(const std::string& folder, const std::string& puzzleName, int count, const std::string& kind,
                   const RandomInt& random, std::FILE* out, std::FILE* err);
