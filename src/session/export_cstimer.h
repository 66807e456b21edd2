// The sessions as csTimer's "Import from file" reads them: a JSON object
// with one "sessionN" per puzzle that has solves, in catalogue order, each
// an array of solves [[penalty, ms], scramble, comment, date] (penalty 0,
// 2000 or -1 for DNF; ms without the +2; date in Unix seconds), and
// "properties" whose "sessionData" is a JSON string, as csTimer writes it,
// naming each session after its puzzle with the scramble type that
// Lapvane's import maps back to the same puzzle (import_cstimer.h).
#pragma once

#include <string>

#include "session/session_records.h"

// The file's text; `only` is a catalogue index or kAllPuzzles. Text that is
// no valid UTF-8 is written with U+FFFD in its place, as the import reads it.
std::string ComposeCsTimer(const PuzzleSessions& sessions, int only);
