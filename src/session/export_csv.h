// The sessions as a spreadsheet reads them: CSV as RFC 4180 has it (fields
// separated by commas, a field holding a comma, a quote or a line break in
// double quotes with its quotes doubled, CR LF after each record), UTF-8,
// under the header
//     puzzle,date,time_ms,penalty,scramble,comment
// puzzle is the short name ("3x3x3", "Square-1"), date the local time in
// ISO 8601 with its offset, time_ms the time without the +2, penalty empty,
// "+2" or "DNF". Puzzles come in catalogue order, each one's solves in the
// session's order.
#pragma once

#include <cstdint>
#include <string>

#include "session/session_records.h"

// The file's text; `only` is a catalogue index or kAllPuzzles.
std::string ComposeCsv(const PuzzleSessions& sessions, int only);

// `date` (Unix seconds) in the local time zone, as 2026-12-13T15:04:05+01:00.
// A zone whose offset is no whole number of minutes (some zones' local mean
// time) gives the time in UTC, +00:00, which ISO 8601 can write.
std::string IsoLocalDate(int64_t date);
