// What the exports to other programs (csTimer JSON, CSV) share: which
// puzzles they cover, and the time in milliseconds as they write it.
#pragma once

#include <cstddef>
#include <string>

#include "session/session_records.h"

// Every puzzle that has solves, rather than one.
constexpr int kAllPuzzles = -1;

// Whether `puzzle` is in an export of `only` (a catalogue index or
// kAllPuzzles).
inline bool Exported(int puzzle, int only) { return only == kAllPuzzles || puzzle == only; }

// The solves an export of `only` holds.
size_t ExportedSolves(const PuzzleSessions& sessions, int only);

// A solve's time (seconds, without the +2) in milliseconds, as few digits as
// it takes for the import to read back exactly the same time: 12.345 s is
// 12345, but a time the timer measured, kept as 12.3457 s, is 12345.7.
double ExportedMilliseconds(float seconds);

// The same as the shortest decimal text: "12345", "12345.7".
std::string ExportedMillisecondsText(float seconds);
