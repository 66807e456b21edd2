// csTimer's "Export to file": a JSON object whose keys "session1",
// "session2", ... hold arrays of solves (older exports hold each array as a
// JSON string), and "properties"."sessionData" (an object, or a JSON string
// of one) maps the session number to its name and scramble type.
// A solve is [[penalty, ms, splits...], scramble, comment, date, ...]:
// penalty 0, 2000 (+2) or -1 (DNF); ms without the +2; date in Unix seconds.
// A session without a scramble type is csTimer's default, the 3x3x3, unless
// its scrambles have the wide moves of a bigger cube (see wide_moves.h). A
// 3x3x3 session named "Master Pyramorphinx" or "Mega" goes to that puzzle,
// which csTimer has no type for.
#pragma once

#include <string>

struct ImportResult;

// Whether `text` looks like JSON (its first non-blank character is '{').
bool LooksLikeCsTimer(const std::string& text);

// False, with `error`, when the text is not a csTimer export.
bool ReadCsTimer(const std::string& text, int forcedPuzzle, ImportResult* result, std::string* error);

// The catalogue index for a csTimer scramble type ("333oh", "222so",
// "sqrs", ...); -1 for a puzzle Lapvane does not time.
int PuzzleOfCsTimerType(const std::string& type);

// The scramble type Lapvane's export writes for a catalogue index, which
// PuzzleOfCsTimerType maps back to it (for the Master Pyramorphinx and the
// Mega, csTimer's default "333", told apart by the session's name).
const char* CsTimerTypeOfPuzzle(int puzzle);
