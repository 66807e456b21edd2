// csTimer's "Export to file": a JSON object whose keys "session1",
// "session2", ... hold arrays of solves (older exports hold each array as a
// JSON string), and "properties"."sessionData" (an object, or a JSON string
// of one) maps the session number to its name and scramble type.
// A solve is [[penalty, ms, splits...], scramble, comment, date, ...]:
// penalty 0, 2000 (+2) or -1 (DNF); ms without the +2; date in Unix seconds.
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
