// The prepared Square-1 scrambles. Each row is a line of 15 to 19 twists
// "(t,b)" separated by single spaces; tools/square1 generates the table and
// checks that every twist leaves the slice free.
#pragma once

constexpr int kSquare1ScrambleCount = 99;
extern const char* const kSquare1Scrambles[kSquare1ScrambleCount];
